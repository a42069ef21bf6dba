#pragma once
// Files and folders. Paths are UTF-8; "/" separates folders. Stream prefixes
// ("utf8::", "littleendian::") are accepted and ignored everywhere here.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TStream;

namespace plat {

// Modes of every folder and file the game creates: never world-writable,
// whatever the umask (which may still take more away).
constexpr unsigned kNewFolderMode = 0755;
constexpr unsigned kNewFileMode = 0644;

enum FileTypeResult { FILETYPE_NONE = 0, FILETYPE_FILE = 1, FILETYPE_DIR = 2 };

// 0 nothing there, 1 a file, 2 a folder (symbolic links are followed here).
int FileType(const std::string& path);
int64_t FileSize(const std::string& path);  // -1 when not a readable file
// True for a regular file (through symbolic links); false for nothing there,
// a dangling link, a folder, a FIFO, a device, a socket.
bool IsRegularFile(const std::string& path);
// Names (not paths) in a folder, without "." and "..", sorted; empty when unreadable.
std::vector<std::string> ReadDir(const std::string& path);
// Regular files only (no folders, no symbolic links), sorted names.
std::vector<std::string> ListRegularFiles(const std::string& path);
// Creates the folder (mode kNewFolderMode); with recurse, every missing parent too. True when it exists afterwards.
bool CreateDir(const std::string& path, bool recurse = true);
bool DeleteFile(const std::string& path);  // true when the file is gone afterwards
bool DeleteDir(const std::string& path, bool recurse = false);
bool CopyFile(const std::string& src, const std::string& dst);  // atomic on the destination
bool RenameFile(const std::string& src, const std::string& dst);

// Path helpers in the game's usual sense.
std::string ExtractDir(const std::string& path);  // "a/b/c.png" -> "a/b"
std::string StripDir(const std::string& path);    // "a/b/c.png" -> "c.png"
std::string ExtractExt(const std::string& path);  // "a/b/c.png" -> "png"
std::string StripExt(const std::string& path);    // "a/b/c.png" -> "a/b/c"
std::string StripAll(const std::string& path);    // "a/b/c.png" -> "c"
std::string RealPath(const std::string& path);    // absolute, "." and ".." folded
std::string CurrentDir();

// Writes a file so that a crash or a full disk leaves the old copy intact:
// the bytes go to a temporary file in the same folder, are flushed to disk and
// renamed over the target. Returns false (and leaves the old file) on any failure.
bool AtomicWriteFile(const std::string& path, const void* data, size_t size);
bool AtomicWriteFile(const std::string& path, const std::string& text);
// The same, with the content produced by a callback writing into a stream.
bool AtomicWriteStream(const std::string& path, const std::function<bool(TStream&)>& write);
// Removes the temporary files ".NAME.tmp<pid>-<n>" an atomic write left in the
// folder (and, with recurse, in its subfolders) when its process ended before
// the rename: a crash, a kill. Files of a process still running and every other
// file are kept. Returns how many were removed.
int RemoveStaleTemporaries(const std::string& folder, bool recurse = false);

}  // namespace plat
