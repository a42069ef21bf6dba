// Files and folders over std::filesystem and POSIX. New files and folders get
// explicit modes that are never world-writable, whatever the umask.
#include "platform/io/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/io/stream.h"

namespace fs = std::filesystem;

namespace plat {

namespace {

std::string Plain(const std::string& path) { return StripStreamPrefixes(path); }

std::vector<std::string> ListNames(const std::string& path, bool regularOnly) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(Plain(path), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    if (regularOnly) {
      std::error_code typeEc;
      // symlink_status: a link to a file is not one of the player's files.
      if (!fs::is_regular_file(it->symlink_status(typeEc)) || typeEc) continue;
    }
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

int FileType(const std::string& path) {
  struct stat st;
  std::string p = Plain(path);
  if (p.empty() || stat(p.c_str(), &st) != 0) return FILETYPE_NONE;
  if (S_ISDIR(st.st_mode)) return FILETYPE_DIR;
  return FILETYPE_FILE;
}

int64_t FileSize(const std::string& path) {
  struct stat st;
  std::string p = Plain(path);
  if (p.empty() || stat(p.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  std::string p = Plain(path);
  return !p.empty() && stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> ReadDir(const std::string& path) { return ListNames(path, false); }

std::vector<std::string> ListRegularFiles(const std::string& path) { return ListNames(path, true); }

bool CreateDir(const std::string& path, bool recurse) {
  std::string p = Plain(path);
  if (p.empty()) return false;
  if (recurse) {
    // Every missing parent, from the top down, with the same mode.
    for (size_t slash = p.find('/', 1); slash != std::string::npos; slash = p.find('/', slash + 1))
      ::mkdir(p.substr(0, slash).c_str(), kNewFolderMode);
  }
  ::mkdir(p.c_str(), kNewFolderMode);
  return FileType(p) == FILETYPE_DIR;
}

bool DeleteFile(const std::string& path) {
  std::string p = Plain(path);
  if (p.empty()) return false;
  struct stat st;
  if (lstat(p.c_str(), &st) != 0) return errno == ENOENT;
  if (S_ISDIR(st.st_mode)) return false;  // folders go through DeleteDir
  return unlink(p.c_str()) == 0 || errno == ENOENT;
}

bool DeleteDir(const std::string& path, bool recurse) {
  std::string p = Plain(path);
  if (p.empty()) return false;
  struct stat st;
  if (lstat(p.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISDIR(st.st_mode)) return false;  // never follows a link out of the tree
  std::error_code ec;
  if (recurse)
    fs::remove_all(p, ec);
  else
    fs::remove(p, ec);
  return lstat(p.c_str(), &st) != 0;
}

bool CopyFile(const std::string& src, const std::string& dst) {
  std::vector<uint8_t> bytes;
  if (!LoadFileBytes(src, bytes)) return false;
  return AtomicWriteFile(dst, bytes.data(), bytes.size());
}

bool RenameFile(const std::string& src, const std::string& dst) {
  std::string from = Plain(src), to = Plain(dst);
  if (from.empty() || to.empty()) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
}

// ---- path helpers ----

std::string ExtractDir(const std::string& path) {
  std::string p = Plain(path);
  size_t slash = p.find_last_of('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return p.substr(0, slash);
}

std::string StripDir(const std::string& path) {
  std::string p = Plain(path);
  size_t slash = p.find_last_of('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string ExtractExt(const std::string& path) {
  std::string p = Plain(path);
  size_t dot = p.find_last_of('.');
  size_t slash = p.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return p.substr(dot + 1);
}

std::string StripExt(const std::string& path) {
  std::string p = Plain(path);
  size_t dot = p.find_last_of('.');
  size_t slash = p.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return p;
  return p.substr(0, dot);
}

std::string StripAll(const std::string& path) { return StripExt(StripDir(path)); }

std::string RealPath(const std::string& path) {
  std::error_code ec;
  fs::path abs = fs::absolute(Plain(path), ec);
  if (ec) return Plain(path);
  std::string out = abs.lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::string CurrentDir() {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  return ec ? std::string() : cwd.string();
}

// ---- atomic writes ----

namespace {

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

constexpr std::string_view kTempMark = ".tmp";

// Opens a new, unique file beside the target, named ".NAME.tmp<pid>-<n>" so
// that a later start can tell a crashed writer's leftovers. O_EXCL guards
// against following a link someone planted.
int CreateTemporary(const std::string& target, std::string& tempPath) {
  static std::atomic<unsigned> counter{0};
  std::string dir = ExtractDir(target);
  std::string prefix = (dir.empty() ? std::string() : (dir == "/" ? dir : dir + "/")) + "." +
                       StripDir(target) + std::string(kTempMark) + std::to_string(getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = prefix + std::to_string(counter.fetch_add(1));
    int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The writer's process id when the name is one of the atomic writer's
// temporary files (".NAME.tmp<pid>-<n>"), else 0.
long TemporaryWriter(const std::string& name) {
  if (name.size() < 2 || name[0] != '.') return 0;
  size_t mark = name.rfind(kTempMark);
  if (mark == std::string::npos || mark < 2) return 0;
  size_t dash = name.find('-', mark);
  if (dash == std::string::npos) return 0;
  const size_t digits = mark + kTempMark.size();
  std::string pid = name.substr(digits, dash - digits), n = name.substr(dash + 1);
  if (!AllDigits(pid) || !AllDigits(n) || pid.size() > 9) return 0;
  return std::stol(pid);
}

bool ProcessGone(long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

void SyncFolder(const std::string& target) {
  std::string dir = ExtractDir(target);
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the rename itself has already happened
  ::close(fd);
}

}  // namespace

namespace {

// True when the target is a plain file (not a link) that already holds exactly
// these bytes with the mode a write would give it: writing it again changes
// nothing but costs two disk flushes.
bool SameRegularFile(const std::string& target, const void* data, size_t size) {
  struct stat st;
  if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if ((st.st_mode & 07777 & ~static_cast<mode_t>(S_IRWXU | S_IRWXG | S_IROTH | S_IXOTH)) != 0) return false;
  if (static_cast<size_t>(st.st_size) != size) return false;
  const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const auto* want = static_cast<const uint8_t*>(data);
  uint8_t buffer[16384];
  size_t at = 0;
  bool same = true;
  while (same && at < size) {
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, size - at));
    if (n <= 0) {
      same = false;
      break;
    }
    same = std::memcmp(buffer, want + at, static_cast<size_t>(n)) == 0;
    at += static_cast<size_t>(n);
  }
  ::close(fd);
  return same && at == size;
}

}  // namespace

bool AtomicWriteFile(const std::string& path, const void* data, size_t size) {
  std::string target = Plain(path);
  if (target.empty() || target.back() == '/') return false;
  struct stat old;
  bool hadOld = stat(target.c_str(), &old) == 0;
  if (hadOld && S_ISDIR(old.st_mode)) return false;
  if (hadOld && SameRegularFile(target, data, size)) return true;

  std::string temp;
  int fd = CreateTemporary(target, temp);
  if (fd < 0) return false;
  // A new file has the game's own mode from its creation; replacing a file
  // keeps the mode its owner gave it (never world-writable, no set-id bits).
  bool ok = !hadOld || ::fchmod(fd, old.st_mode & (S_IRWXU | S_IRWXG | S_IROTH | S_IXOTH)) == 0;
  ok = ok && WriteAll(fd, static_cast<const uint8_t*>(data), size);
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(target);
  return true;
}

int RemoveStaleTemporaries(const std::string& folder, bool recurse) {
  int removed = 0;
  std::string dir = Plain(folder);
  if (dir.empty()) return 0;
  if (dir.back() != '/') dir += '/';
  for (const std::string& name : ReadDir(dir)) {
    struct stat st;
    if (::lstat((dir + name).c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      if (recurse) removed += RemoveStaleTemporaries(dir + name, true);  // never through a link
      continue;
    }
    if (!S_ISREG(st.st_mode)) continue;
    long pid = TemporaryWriter(name);
    if (pid <= 0 || pid == getpid() || !ProcessGone(pid)) continue;
    if (::unlink((dir + name).c_str()) == 0) ++removed;
  }
  return removed;
}

bool AtomicWriteFile(const std::string& path, const std::string& text) {
  return AtomicWriteFile(path, text.data(), text.size());
}

bool AtomicWriteStream(const std::string& path, const std::function<bool(TStream&)>& write) {
  if (!write) return false;
  TMemoryStream buffer;
  try {
    if (!write(buffer)) return false;
  } catch (const std::exception&) {
    return false;  // a writer that throws has failed like one that returns false
  }
  const auto& bytes = buffer.Bytes();
  return AtomicWriteFile(path, bytes.data(), bytes.size());
}

}  // namespace plat
