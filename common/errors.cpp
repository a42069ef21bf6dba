/*
 * Reports failures, writes the logs and opens the files that must exist. A loader passes its path
 * through ccDataPathCase, and a null result goes to ccFatalError and on to ccRunTimeError, which
 * either alerts and throws or shows the drawn box. The log writers depend on ccErrorPath and
 * ccSubPath and do nothing while those are empty. DebugInt reaches both the shown and the logged
 * text through MarkerPrefix, so it must be set before the risky step and not after.
 */
#include "common/errors.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/appname.h"
#include "common/gamelink.h"
#include "common/stringhelpers.h"
#include "platform/gfx/image.h"
#include "platform/io/clock.h"
#include "platform/io/files.h"
#include "platform/io/folders.h"
#include "platform/io/stream.h"
#include "platform/sound/sound.h"
#include "platform/window/app.h"

int DebugInt = 0;
int ccGraphicalErrors = 1;
int ccWriteErrors = 1;
int ccRunTimeErrorDebugStop = 0;
std::string ccErrorPath;
std::string ccSubPath;

namespace {

// The marker is read when the text is built, not when the error is thrown. A DebugInt of 7 gives
// "(7) ", 0 gives an empty string.
std::string MarkerPrefix() {
  if (DebugInt == 0) return {};
  std::string prefix = "(";
  prefix += std::to_string(DebugInt);
  prefix += ") ";
  return prefix;
}

}  // namespace

bool ccIsRunTimeError(const std::exception& e) {
  // The cast looks at the object's real type, so errors must be caught by reference; a copy sliced
  // to std::exception would lose its marker. The pointer form yields null on a mismatch instead of
  // throwing.
  return dynamic_cast<const std::runtime_error*>(&e) != nullptr;
}

std::string ccHandlerMessage(const std::exception& e) {
  if (ccIsRunTimeError(e)) return MarkerPrefix() + e.what();
  return e.what();
}

int ccRunTimeError(const std::string& message, int end) {
  if (!ccGraphicalErrors) {
    plat::Alert(kAppName, message);
    throw TRunTimeError(message);
  }
  // The log, the debugger stop and the exit run only after the dialog returns. With end at 0 the
  // caller gets 0 back and carries on, so it must cope with the failed condition itself.
  GameLink().ErrorDialog(message);
  if (ccWriteErrors) ccErrorLog(message);
  // Without a debugger the default action of SIGTRAP ends the process, so the flag is only of use
  // with one attached.
  if (ccRunTimeErrorDebugStop) std::raise(SIGTRAP);
  if (end) plat::EndProcess(1);
  return 0;
}

void ccFatalError(const std::string& message) {
  ccRunTimeError(message, 1);
  // Not reached: the report threw or ended the process. Should the ending
  // ever come back, the error still leaves this path.
  throw TRunTimeError(message);
}

int ccErrorLog(const std::string& message) {
  if (ccErrorPath.empty()) return 0;  // no per-user folder to put it in
  const std::string text = "Date: " + plat::CurrentDate() + "\r\n" + "Time: " + plat::CurrentTime() +
                           "\r\n" + message + "\r\n";
  // A log that cannot be written must not stop the report it belongs to.
  plat::AtomicWriteFile(ccErrorPath + "ErrorLog.txt", text);
  ccShareFileOSX(ccErrorPath + "ErrorLog.txt");
  return 0;
}

std::string ccDataPathCase(const std::string& path) {
  const std::string data = plat::DataFolder();
  const std::string plain = plat::StripStreamPrefixes(path);
  // Whatever prefix was stripped is put back unchanged, so the result still opens through the same
  // kind of stream.
  const std::string prefix = path.substr(0, path.size() - plain.size());
  // The folder's own spelling is kept because it may contain capitals on a case-sensitive disk.
  // With "/Game/" as the data folder, "/Game/Gfx/A.PNG" becomes "/Game/gfx/a.png". The folder path
  // alone has no tail to fold and is returned as given.
  if (!data.empty() && plain.size() > data.size() && plain.compare(0, data.size(), data) == 0) {
    return prefix + data + ccLower(plain.substr(data.size()));
  }
  return path;
}

std::unique_ptr<TImage> ccLoadBitmap(const std::string& path, int flags) {
  auto image = plat::LoadImage(ccDataPathCase(path), flags);
  if (!image) ccFatalError("Error loading bitmap " + path);
  return image;
}

std::unique_ptr<TImage> ccLoadAnimBitmap(const std::string& path, int cellWidth, int cellHeight, int firstCell,
                                         int cellCount, int flags) {
  auto image = plat::LoadAnimImage(ccDataPathCase(path), cellWidth, cellHeight, firstCell, cellCount, flags);
  if (!image) ccFatalError("Error loading anim bitmap " + path);
  return image;
}

std::shared_ptr<TSound> ccLoadSample(const std::string& path, int flags) {
  auto sound = plat::LoadSound(ccDataPathCase(path), flags);
  if (!sound) ccFatalError("Error loading sample " + path);
  return sound;
}

std::unique_ptr<TStream> ccLoadFile(const std::string& path) {
  auto stream = plat::ReadFile(ccDataPathCase(path));
  if (!stream) ccFatalError("Error loading file " + path);
  return stream;
}

int ccFileExists(const std::string& path) {
  return plat::FileType(ccDataPathCase(path)) != plat::FILETYPE_NONE ? 1 : 0;
}

std::string ccAppFileNonDebug() {
  std::error_code ec;
  std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  // If the link cannot be read the path is empty and the result is just ".app"; no error is
  // raised.
  if (ec) exe.clear();
  const size_t app = exe.find(".app");
  // Cuts at the first ".app", so a program inside a bundle yields the bundle's path.
  if (app != std::string::npos) exe.erase(app);
  if (exe.size() >= 5 && exe.compare(exe.size() - 5, 5, "debug") == 0) {
    // Six characters go: "debug" and the one in front of it, so "/opt/Game_debug" gives
    // "/opt/Game.app". The size test covers a path that is exactly "debug", where subtracting six
    // would wrap around.
    exe.erase(exe.size() >= 6 ? exe.size() - 6 : 0);
  }
  return exe + ".app";
}

int ccShareFileOSX(const std::string&) { return 0; }

int ccGiveDirectoryFullAccess() { return 0; }

int qmLogToFile(const std::string& text) {
  if (ccSubPath.empty()) return 1;  // no per-user folder to put it in
  std::string line = "[";
  line += plat::CurrentDate();
  line += ' ';
  line += plat::CurrentTime();
  line += "] ";
  line += text;
  qmAppendTextToFile(ccSubPath + "log.txt", line);
  return 1;
}

int qmLogToFile(const std::exception& e) {
  if (ccIsRunTimeError(e)) return qmLogToFile("Exception Caught: " + MarkerPrefix() + e.what());
  return qmLogToFile(std::string(e.what()));
}

std::string qmAppendTextToFile(const std::string& path, const std::string& line) {
  auto stream = plat::OpenFile(path);
  // The file is created only when nothing exists at the path. A file that exists but cannot be
  // opened is left alone, since creating it again could empty it.
  if (!stream && plat::FileType(path) == plat::FILETYPE_NONE) {
    plat::WriteFile(path);  // creates it empty
    stream = plat::OpenFile(path);
  }
  if (!stream) return "";
  try {
    // Moves to the end first, so the line follows the earlier ones instead of relying on where the
    // stream starts.
    stream->Seek(stream->Size());
    stream->WriteLine(line);
  } catch (const TStreamWriteError&) {
    // A log line that cannot be written is dropped, like an unwritable log.
  }
  // Sits after the catch so the stream is closed on a failed write too.
  stream->Close();
  ccShareFileOSX(path);
  return "";
}

int qPrint(const std::string& text) {
  // Printing stops at an embedded zero character, because the text is passed as a C string.
  std::fputs(text.c_str(), stdout);
  std::fputc('\n', stdout);
  return 0;
}

std::string ccGetSpecialFolder(int) { return ""; }

std::string ccGetEnvVar(const std::string&) { return ""; }
