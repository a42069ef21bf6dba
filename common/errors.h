#pragma once
// The one way the game reports a condition it cannot go on from, the error log
// "ErrorLog.txt", the appending log "log.txt", the loaders that must succeed
// and the small file operations around them.
//
// How errors travel: ccRunTimeError (with ccGraphicalErrors at 0, as start-up
// sets it) shows an alert and throws TRunTimeError. Every runtime error of the
// game and of the platform derives from std::runtime_error; the top-level
// handler puts "(" + DebugInt + ") " in front of those only. An ini file whose
// save failed throws TIniSaveError instead, which is deliberately NOT a
// std::runtime_error: its text already carries the marker and is shown and
// logged unchanged.
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

class TImage;
class TSound;
class TStream;

// Progress marker set to fixed numbers before risky steps; the top-level
// handler shows it in front of a runtime error's message when it is not 0.
extern int DebugInt;

// 1: ccRunTimeError shows the drawn message box and returns; 0: a system
// alert and a thrown TRunTimeError. Start-up sets it to 0 once the game object
// is initialised.
extern int ccGraphicalErrors;
// ccRunTimeError also writes "ErrorLog.txt" (only on the drawn-box path).
extern int ccWriteErrors;
// ccRunTimeError also stops in an attached debugger.
extern int ccRunTimeErrorDebugStop;
// Folder of "ErrorLog.txt", ending in "/"; "" until the core has chosen the
// per-user folder, and when there is none (no home): no error log is written
// then, rather than one wherever the game happened to be started.
extern std::string ccErrorPath;
// The per-user folder (the game object's SubPath), ending in "/", where
// "log.txt" goes. The core sets it together with ccErrorPath; "" until then
// (and with no per-user folder), when nothing is logged.
extern std::string ccSubPath;

// The runtime error every fatal report raises.
class TRunTimeError : public std::runtime_error {
 public:
  explicit TRunTimeError(const std::string& message) : std::runtime_error(message) {}
};

// A failed ini save. Not a runtime error on purpose (see the top of the file).
class TIniSaveError : public std::exception {
 public:
  explicit TIniSaveError(std::string text) : text_(std::move(text)) {}
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string text_;
};

// True for the errors the top-level handler prefixes with DebugInt.
bool ccIsRunTimeError(const std::exception& e);
// The text the top-level handler shows and logs for a thrown error:
// "(" + DebugInt + ") " + message for a runtime error when DebugInt is not 0,
// the error's own text otherwise.
std::string ccHandlerMessage(const std::exception& e);

// Reports a fatal condition. With ccGraphicalErrors at 0 it shows the message
// in a system alert and throws TRunTimeError (it never returns). Otherwise it
// shows the drawn box, logs when ccWriteErrors is set, ends the program when
// end is not 0 and returns 0.
int ccRunTimeError(const std::string& message, int end);
// The fatal path: ccRunTimeError(message, 1), which never comes back (it
// throws, or ends the process).
[[noreturn]] void ccFatalError(const std::string& message);

// Overwrites ccErrorPath + "ErrorLog.txt" with three CR LF lines: "Date: ",
// "Time: " and the message. A log that cannot be written is skipped. Returns 0.
int ccErrorLog(const std::string& message);

// The path a loader actually opens: the part below the game's data folder is
// lower-cased (every shipped data file has a lower-case name); paths elsewhere
// (the per-user folder, tests) are used as given.
std::string ccDataPathCase(const std::string& path);

// The loaders that must succeed: a failure is fatal with the message and the
// path as given. Images and sounds come from the drawing and audio layers.
std::unique_ptr<TImage> ccLoadBitmap(const std::string& path, int flags);
std::unique_ptr<TImage> ccLoadAnimBitmap(const std::string& path, int cellWidth, int cellHeight, int firstCell,
                                         int cellCount, int flags);
std::shared_ptr<TSound> ccLoadSample(const std::string& path, int flags);

// Opens a file that must exist for reading; a failure is fatal with
// "Error loading file " + the path as given.
std::unique_ptr<TStream> ccLoadFile(const std::string& path);

// 1 when a file or a folder exists at the path (data paths lower-cased as the
// loaders do), else 0.
int ccFileExists(const std::string& path);

// The application's path with any "debug" build suffix dropped, ending in ".app".
std::string ccAppFileNonDebug();

// Files are never made world-writable on this system: both keep the process's
// default permissions and return 0.
int ccShareFileOSX(const std::string& path);
int ccGiveDirectoryFullAccess();

// Appends "[date time] " + text + CR LF to ccSubPath + "log.txt"; a runtime
// error is written as "Exception Caught: " + the handler's prefix + message.
// Returns 1.
int qmLogToFile(const std::string& text);
int qmLogToFile(const std::exception& e);

// Appends the line and CR LF to the file, creating it when missing; nothing is
// written when it cannot be opened. Returns "".
std::string qmAppendTextToFile(const std::string& path, const std::string& line);

// Writes the text and a line end to standard output; returns 0.
int qPrint(const std::string& text);

// No such folders or variables are looked up on this system: both return "".
std::string ccGetSpecialFolder(int folder);
std::string ccGetEnvVar(const std::string& name);
