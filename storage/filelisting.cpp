/*
 * Turns a folder into the rows a chooser shows and removes the file behind a row; symbolic links
 * are passed over in both.
 */
#include "storage/filelisting.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/io/files.h"
#include "ui/gametext.h"

std::optional<std::vector<std::string>> ListFilesWithExtension(const std::string& folder,
                                                               const std::string& extension) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return std::nullopt;
  std::vector<std::string> names;
  for (std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    // A read error partway keeps the names gathered so far; only a failed opening gives nullopt.
    if (ec) break;
    // is_regular_file follows links, so links are ruled out first.
    if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
    const std::string file = it->path().filename().string();
    const size_t dot = file.rfind('.');
    // "a.b.dat" gives "a.b", and ".dat" gives an empty name.
    if (dot == std::string::npos || file.compare(dot + 1, std::string::npos, extension) != 0) continue;
    names.push_back(file.substr(0, dot));
  }
  return names;
}

bool DeleteRegularFile(const std::string& path) {
  struct stat st;
  if (path.empty() || lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return plat::DeleteFile(path);
}

std::string ChooserText(const std::string& key) { return GameText ? GameText->FindString(key) : key; }
