#pragma once
// Music sources: long sounds decoded a buffer at a time while they play, and
// the registry of loaders that finds the source type able to read a file.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TStream;

namespace ambrix {

enum : int { FORMAT_MONO8 = 200, FORMAT_MONO16 = 201, FORMAT_STEREO8 = 202, FORMAT_STEREO16 = 203 };
enum : int { KEY_SIZE = 1, KEY_POS = 2, KEY_PLAYSTATUS = 3, KEY_FORMAT = 4, KEY_RATE = 5, KEY_LOOP = 7 };

class TMusic {
 public:
  virtual ~TMusic() = default;

  std::string DebugData;
  int PlayStatus = 0;  // 1 while an audio stream plays it; 0 once a non-looping source ends
  int SAMPLE_RATE = 44100;
  int STREAM_FORMAT = FORMAT_STEREO16;
  int STREAM_LOOP = 1;
  int STREAM_POS = 0;   // frames (Ogg) or bytes of sample data (WAV)
  int STREAM_SIZE = 0;  // same unit; 0 when the length is not known

  void WriteBug(const std::string& text) { DebugData += text; }
  // Releases what the source holds.
  virtual void Free() {}
  // Writes the next bytes of sound into buffer, handling the end (loop or stop).
  virtual int FillBuffer(uint8_t* buffer, int bytes) = 0;
  int Setf(int, float) { return 0; }
  float Getf(int) const { return 0.0f; }
  int Seti(int key, int value);
  int Geti(int key) const;
  std::string GetS(int) const { return ""; }
};

// Where a source reads from: a path opened anew by each loader, or an open
// stream that every loader reads from its start.
struct TMusicUrl {
  TMusicUrl(const std::string& path) : Path(path) {}
  TMusicUrl(const char* path) : Path(path) {}
  TMusicUrl(std::shared_ptr<TStream> stream) : Stream(std::move(stream)) {}
  std::string Path;
  std::shared_ptr<TStream> Stream;
  // The stream to read: the open one, or the file opened now; null when it cannot be opened.
  std::shared_ptr<TStream> Open() const;
};

using TLoaderFunc = std::function<std::shared_ptr<TMusic>(const TMusicUrl&)>;

class AmbrixLoader {
 public:
  std::string Name;
  TLoaderFunc Func;
  std::string Ext;

  // Every loader ever made, in order.
  static std::vector<std::shared_ptr<AmbrixLoader>>& List();
  // The loader being tried by Load.
  static TLoaderFunc MMLoader;

  static std::shared_ptr<AmbrixLoader> Create(TLoaderFunc func, const std::string& name, const std::string& ext);
  // Tries every loader in order; the first source wins.
  static std::shared_ptr<TMusic> Load(const TMusicUrl& url);
  // A file-filter text: "All supported:wav,ogg;<name>:wav;...;All Files:*".
  static std::string GetExtensions(int allSupported, int allFiles);
};

std::shared_ptr<TMusic> LoadMusic(const TMusicUrl& url);
void FreeMusic(const std::shared_ptr<TMusic>& music);
std::string MusicExtensions(int allSupported, int allFiles);
int GetBytesPerSample(int format);

// Module initialisation; each runs once however often it is called.
void music_music();

}  // namespace ambrix
