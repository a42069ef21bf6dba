/*
 * Keeps the table of loaders and turns a path or an open stream into a music source. Load walks
 * the table in registration order, so that order decides which format gets the first try. Seti and
 * Geti reach a source's fields by numeric key; size, position and play status can be read that way
 * but not set.
 */
#include "audio/music.h"

#include <cctype>

#include "common/stringhelpers.h"
#include "platform/io/stream.h"

namespace ambrix {

int TMusic::Seti(int key, int value) {
  switch (key) {
    case KEY_FORMAT:
      // The range test relies on the four format constants being consecutive; a rejected value
      // leaves the old format in place.
      if (value < FORMAT_MONO8 || value > FORMAT_STEREO16) return 0;
      STREAM_FORMAT = value;
      return 1;
    case KEY_RATE: SAMPLE_RATE = value; return 1;
    case KEY_LOOP: STREAM_LOOP = value; return 1;
    default: return 0;
  }
}

int TMusic::Geti(int key) const {
  switch (key) {
    case KEY_SIZE: return STREAM_SIZE;
    case KEY_POS: return STREAM_POS;
    case KEY_PLAYSTATUS: return PlayStatus;
    case KEY_FORMAT: return STREAM_FORMAT;
    case KEY_RATE: return SAMPLE_RATE;
    case KEY_LOOP: return STREAM_LOOP;
    default: return 0;
  }
}

std::shared_ptr<TStream> TMusicUrl::Open() const {
  if (Stream) return Stream;
  return std::shared_ptr<TStream>(plat::ReadFile(Path));
}

TLoaderFunc AmbrixLoader::MMLoader;

std::vector<std::shared_ptr<AmbrixLoader>>& AmbrixLoader::List() {
  // Built on first use, so a loader can register at any point of program start-up.
  static std::vector<std::shared_ptr<AmbrixLoader>> list;
  return list;
}

std::shared_ptr<AmbrixLoader> AmbrixLoader::Create(TLoaderFunc func, const std::string& name,
                                                   const std::string& ext) {
  auto loader = std::make_shared<AmbrixLoader>();
  loader->Func = std::move(func);
  loader->Name = name;
  loader->Ext = ext;
  List().push_back(loader);
  return loader;
}

std::shared_ptr<TMusic> AmbrixLoader::Load(const TMusicUrl& url) {
  for (auto& loader : List()) {
    // An earlier loader may have read part of a shared stream before giving up, so each try starts
    // at the beginning.
    if (url.Stream) url.Stream->Seek(0);
    MMLoader = loader->Func;
    // Calling an empty function object would throw.
    if (!MMLoader) continue;
    if (auto music = MMLoader(url)) return music;
  }
  return nullptr;
}


std::string AmbrixLoader::GetExtensions(int allSupported, int allFiles) {
  std::string s;
  if (allSupported) {
    // With only an "ogg" loader named "Ogg" and both flags set, the result is "All
    // supported:ogg;Ogg:ogg;All Files:*".
    s = "All supported:";
    bool first = true;
    for (auto& loader : List()) {
      if (!first) s += ",";
      s += ccLower(loader->Ext);
      first = false;
    }
  }
  for (auto& loader : List()) {
    if (!s.empty()) s += ";";
    s += loader->Name + ":" + ccLower(loader->Ext);
  }
  if (allFiles) {
    if (!s.empty()) s += ";";
    s += "All Files:*";
  }
  return s;
}

std::shared_ptr<TMusic> LoadMusic(const TMusicUrl& url) { return AmbrixLoader::Load(url); }

void FreeMusic(const std::shared_ptr<TMusic>& music) {
  if (music) music->Free();
}

std::string MusicExtensions(int allSupported, int allFiles) {
  return AmbrixLoader::GetExtensions(allSupported, allFiles);
}

// Counts one sample for every channel, so 16-bit stereo is 2 x 2 = 4 bytes; an unknown format
// gives 0.
int GetBytesPerSample(int format) {
  switch (format) {
    case FORMAT_MONO8: return 1;
    case FORMAT_MONO16: return 2;
    case FORMAT_STEREO8: return 2;
    case FORMAT_STEREO16: return 4;
    default: return 0;
  }
}

void music_music() {
  static bool done = false;
  if (done) return;
  done = true;
  AmbrixLoader::List();
}

}  // namespace ambrix
