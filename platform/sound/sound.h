#pragma once
// The audio layer: loaded sounds, channels that play them, and the output
// driver. "OpenAL" is the one driver offered; any other name, or no device,
// leaves the driver "None": every call still works and nothing is heard.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TStream;

// Load flags of a sound. SOUND_STREAM keeps a file's Ogg Vorbis sound
// compressed: a channel decodes it a little at a time while it plays.
enum : int { SOUND_LOOP = 1, SOUND_STREAM = 2 };

// A decoded sample held by the output device. Channels keep the sound alive
// while they play it.
class TSound {
 public:
  TSound(int channels, int bits, int rate, int64_t frames, int flags);
  ~TSound();
  TSound(const TSound&) = delete;
  TSound& operator=(const TSound&) = delete;

  int Channels() const { return channels_; }
  int Bits() const { return bits_; }
  int Rate() const { return rate_; }
  int64_t Frames() const { return frames_; }
  int Flags() const { return flags_; }

  // The buffer that holds the samples on the open device, made there first
  // when it has none yet (a device opened, or opened again after it went
  // away, since the sound was loaded); 0 without a device.
  unsigned Buffer();
  void AttachBuffer(unsigned buffer, unsigned generation);
  // The file the samples were decoded from, kept so that another device can
  // be given them.
  void KeepFile(std::vector<uint8_t> bytes);

  // A streamed sound: the file a channel decodes while it plays; "" for a
  // sound decoded whole.
  const std::string& StreamPath() const { return streamPath_; }
  void SetStreamPath(std::string path) { streamPath_ = std::move(path); }

 private:
  std::string streamPath_;
  std::vector<uint8_t> file_;
  int channels_, bits_, rate_;
  int64_t frames_;
  int flags_;
  unsigned buffer_ = 0;
  unsigned generation_ = 0;
};

// An audio channel. This base is the silent channel of the "None" driver:
// every operation does nothing and Playing is 0. Audio streams extend it.
class TChannel {
 public:
  virtual ~TChannel() = default;
  virtual void Stop() {}
  // Non-zero pauses, 0 resumes (also starts a cued sound).
  virtual void SetPaused(int paused) { (void)paused; }
  virtual void SetVolume(float volume) { (void)volume; }  // 0 to 1
  virtual void SetPan(float pan) { (void)pan; }           // -1 left .. 1 right
  virtual void SetDepth(float depth) { (void)depth; }
  virtual void SetRate(float rate) { (void)rate; }        // 1 = as recorded
  virtual int Playing() { return 0; }
  // Puts a sound on the channel, paused, replacing what it played.
  virtual void Cue(const std::shared_ptr<TSound>& sound) { (void)sound; }
  // The driver this channel was made by: "OpenAL" or "None".
  virtual std::string Driver() const { return "None"; }
};

// The layouts of an audio sample's PCM: 8-bit values are unsigned, 16-bit
// values signed little-endian; stereo frames are left then right.
enum TSampleFormat : int { SF_MONO8 = 1, SF_MONO16LE = 2, SF_STEREO8 = 3, SF_STEREO16LE = 4 };

// Decoded PCM held in memory, for code that works on the samples themselves
// rather than playing them through a channel.
struct TAudioSample {
  std::vector<uint8_t> Samples;  // interleaved frames
  int64_t Length = 0;            // frames
  int Rate = 0;                  // frames per second
  int Format = 0;                // a TSampleFormat

  int Channels() const { return Format == SF_STEREO8 || Format == SF_STEREO16LE ? 2 : 1; }
  int Bits() const { return Format == SF_MONO16LE || Format == SF_STEREO16LE ? 16 : 8; }
};

namespace plat {

// Switches the output to the named driver. True when "OpenAL" opened a
// device (or the device it opened before is still there: it is kept, with
// its sounds and channels); otherwise the driver is "None" and the game runs
// silent.
bool SetAudioDriver(const std::string& name);
// "OpenAL" or "None". A device that went away (see UpdateSoundStreams)
// leaves the driver "OpenAL" while another is waited for.
std::string AudioDriver();
// Closes the device; sounds and channels made before go silent.
void CloseAudio();

// How often a device that went away is looked for again, by MilliSecs.
constexpr int kAudioRetryMs = 3000;
// What became of the output device: it went away, or one could be opened
// again after that.
enum class TAudioDeviceChange { None, Lost, Back };
// The changes UpdateSoundStreams met, one a call in their order; None when
// there are no more.
TAudioDeviceChange TakeAudioDeviceChange();

// Test output: an OpenAL device that mixes only when RenderAudio asks, into
// interleaved stereo floats at the given rate. The driver is then "OpenAL".
bool OpenLoopbackAudio(int frequency = 44100);
// Mixes the next frames (stereo pairs) of a loopback device into out.
bool RenderAudio(std::vector<float>& out, int frames);

// Loads a WAV (PCM, 8 or 16 bits, mono or stereo) or Ogg Vorbis sound.
// nullptr when the data is missing, not one of these or damaged. Without a
// device the sound loads all the same and plays silently. With SOUND_STREAM
// an Ogg Vorbis file is only checked now (readable, one or two channels,
// headers whole) and decoded while it plays; a WAV file loads whole.
std::shared_ptr<TSound> LoadSound(const std::string& path, int flags = 0);
std::shared_ptr<TSound> LoadSound(const std::vector<uint8_t>& bytes, int flags = 0);
std::shared_ptr<TSound> LoadSound(TStream& stream, int flags = 0);

// Start-up's sound effects decoded ahead on worker threads (see
// platform/io/decodeahead.h): a later LoadSound of a file with the same bytes
// takes the decoded samples. Start makes the workers before any file is
// queued; Drop stops them and forgets the rest.
void StartDecodingSoundsAhead();
void DecodeSoundFileAhead(const std::string& path);
void WaitSoundsDecodedAhead();
void DropSoundsDecodedAhead();
// How many sounds were taken from decodes ahead since the program started.
int SoundsDecodedAheadTaken();

// A new channel of the active driver (a silent one under "None"); never null.
std::shared_ptr<TChannel> AllocChannel();

// Tops up the buffers of every channel playing a streamed sound, and starts
// again one that ran dry while the program was busy. Called once per pass of
// the program's event drain (and by tests, after rendering). Once no channel
// has played for a second (by MilliSecs), it also lets a playing device rest:
// its mixer stops until the next sound starts, which wakes it first.
//
// A playing device that went away (its sound server ended) is closed here,
// and another is tried every kAudioRetryMs; both are reported through
// TakeAudioDeviceChange. Meanwhile every channel keeps what it plays without
// a sound: a streamed sound or a loop stands where it was and counts as
// playing, an effect counts as over at once, and nothing is read or decoded.
// Once a device opens, every channel is given a source on it with its volume,
// pan and rate, the sounds their buffers, and what was playing goes on: a
// streamed sound from the last of it that was heard (what the lost device
// had queued and not yet played is decoded again), a loop from its start.
void UpdateSoundStreams();
// True while the device rests (see UpdateSoundStreams).
bool AudioResting();

// A WAV or Ogg Vorbis sound decoded into an audio sample (Ogg Vorbis gives
// 16 bits). nullptr when the data is not one of these, is damaged, holds no
// frames or has more than two channels. Needs no device.
std::unique_ptr<TAudioSample> LoadAudioSample(const std::vector<uint8_t>& bytes);

// Decoded PCM of a WAV file, as the sound loader reads it (exposed for tools).
struct TWavData {
  int Channels = 0, Bits = 0, Rate = 0;
  std::vector<uint8_t> Samples;
};
// False for anything but PCM 8/16-bit mono/stereo with a whole "data" chunk.
bool ParseWav(const std::vector<uint8_t>& bytes, TWavData& out);

}  // namespace plat
