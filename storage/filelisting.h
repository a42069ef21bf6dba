#pragma once
// The listing the choosers share: the regular files of one folder (no
// folders, no symbolic links) whose extension, the text after the last dot,
// is exactly the one asked for; each as its name without that extension, in
// the order the folder listing gives them.
#include <optional>
#include <string>
#include <vector>

// nullopt when the folder cannot be read.
std::optional<std::vector<std::string>> ListFilesWithExtension(const std::string& folder,
                                                               const std::string& extension);

// Removes a regular file; false when something else lies there or it stays.
bool DeleteRegularFile(const std::string& path);

// The text table's entry for the key (the key itself without a text table).
std::string ChooserText(const std::string& key);
