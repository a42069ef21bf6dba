#pragma once
// The card table's words: the text table's entry for a key, or the key itself
// while no text table is loaded (headless tests, early start-up).
#include <string>

std::string TableText(const std::string& key);
