/*
 * Looks a key up anew on every call, caching nothing.
 */
#include "table/tabletext.h"

#include "ui/gametext.h"

std::string TableText(const std::string& key) { return GameText ? GameText->FindString(key) : key; }
