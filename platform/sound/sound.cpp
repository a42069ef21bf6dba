#include "platform/sound/sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "platform/io/clock.h"
#include "platform/io/decodeahead.h"
#include "platform/io/heap_reserve.h"
#include "platform/io/stream.h"
#include "platform/sound/audiodevice.h"
#include "platform/sound/oggdecoder.h"

namespace plat::audio {

TDevice& Device() {
  // Never destroyed: objects released during static destruction still ask it.
  static TDevice* device = new TDevice;
  return *device;
}

bool Alive(unsigned generation) {
  return generation != 0 && Device().context && generation == Device().generation;
}

unsigned Current() { return Device().context ? Device().generation : 0; }

void AddSource(ALuint source) { Device().sources.push_back(source); }

void RemoveSource(ALuint source) { std::erase(Device().sources, source); }

void Play(ALuint source) {
  auto& d = Device();
  d.silentSeen = false;
  if (d.resting) {
    d.resume(d.device);
    d.resting = false;
  }
  alSourcePlay(source);
}

namespace {

// How long the device goes on mixing silence before it rests: a pause and a
// resume cost a round trip to the sound server, so a burst of clicks keeps it
// running.
constexpr int kRestAfterMs = 1000;

// Pauses the device's mixer once no source has played for kRestAfterMs, so
// its thread no longer wakes to mix silence. Playing sources would be held
// too, so the device rests only while none plays; Play wakes it first.
void RestWhenSilent() {
  auto& d = Device();
  if (!d.pause || !d.resume || d.resting || !d.context) return;
  for (ALuint source : d.sources) {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) {
      d.silentSeen = false;
      return;
    }
  }
  const int now = plat::MilliSecs();
  if (!d.silentSeen) {
    d.silentSeen = true;
    d.silentSince = now;
    return;
  }
  if (now - d.silentSince < kRestAfterMs) return;
  d.pause(d.device);
  d.resting = true;
}

// The device changes met and not yet taken.
std::deque<TAudioDeviceChange>& Changes() {
  static auto* changes = new std::deque<TAudioDeviceChange>();
  return *changes;
}

// Destroys the context and closes the device: every source and buffer goes
// with them, and what was made on them stops touching OpenAL.
void CloseDevice() {
  auto& d = Device();
  if (d.context) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(d.context);
  }
  if (d.device) alcCloseDevice(d.device);
  d.context = nullptr;
  d.device = nullptr;
  d.render = nullptr;
  d.pause = nullptr;
  d.resume = nullptr;
  d.resting = false;
  d.silentSeen = false;
  d.canDisconnect = false;
  d.sources.clear();
  ++d.generation;
}

}  // namespace

}  // namespace plat::audio

using plat::audio::Alive;
using plat::audio::Device;

TSound::TSound(int channels, int bits, int rate, int64_t frames, int flags)
    : channels_(channels), bits_(bits), rate_(rate), frames_(frames), flags_(flags) {}

TSound::~TSound() {
  if (buffer_ && Alive(generation_)) {
    ALuint name = buffer_;
    alDeleteBuffers(1, &name);
  }
}

void TSound::AttachBuffer(unsigned buffer, unsigned generation) {
  buffer_ = buffer;
  generation_ = generation;
}

void TSound::KeepFile(std::vector<uint8_t> bytes) { file_ = std::move(bytes); }

namespace {

ALenum FormatOf(int channels, int bits) {
  if (channels == 1) return bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
  return bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

// A buffer of the open device holding the samples; 0 when it cannot be made.
ALuint MakeBuffer(int channels, int bits, int rate, const uint8_t* data, size_t bytes) {
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  alBufferData(buffer, FormatOf(channels, bits), data, static_cast<ALsizei>(bytes), rate);
  if (alGetError() == AL_NO_ERROR) return buffer;
  alDeleteBuffers(1, &buffer);
  return 0;
}

// The playback of a streamed sound on one source: its file, the decoder and
// a small ring of buffers, each refilled with the next part of the sound as
// soon as the source has played it. The decoder outlives the device: when
// that goes away the stream stands where it was heard, not where decoding
// had got to (the queued buffers, up to kBuffers * kBufferFrames ahead, go
// with the device unheard), and on the next device it goes on from there
// with new buffers. So a device that opens and fails at once costs the sound
// no more than what that device mixed.
class TSoundStream {
 public:
  static constexpr int kBuffers = 4;
  static constexpr size_t kBufferFrames = 16384;  // about 0.37 s at 44.1 kHz

  // nullptr when the file can no longer be read or decoded. Without a source
  // (no device for now) only the decoder is made, ready for Attach.
  static std::unique_ptr<TSoundStream> Open(const TSound& sound, ALuint source) {
    std::unique_ptr<TSoundStream> s(new TSoundStream((sound.Flags() & SOUND_LOOP) != 0));
    s->file_ = plat::ReadFile(sound.StreamPath());
    if (!s->file_ || !s->StartDecoder()) return nullptr;
    s->chunk_.resize(kBufferFrames * 2 * static_cast<size_t>(s->channels_));
    if (source && !s->Attach(source)) return nullptr;
    return s;
  }

  ~TSoundStream() {
    if (!Alive(generation_)) return;  // the buffers went with the closed device
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);  // takes back every queued buffer
    alDeleteBuffers(kBuffers, buffers_);
  }

  // Makes the buffers on the open device and queues on the source what
  // comes next; false when the buffers cannot be made.
  bool Attach(ALuint source) {
    alGetError();
    alGenBuffers(kBuffers, buffers_);
    if (alGetError() != AL_NO_ERROR) return false;
    source_ = source;
    generation_ = plat::audio::Current();
    queued_.clear();
    for (ALuint buffer : buffers_)
      if (!FillAndQueue(buffer)) break;
    return true;
  }

  // The device went away, and the source and buffers with it: decoding
  // steps back to the last frame heard.
  void Detach() {
    source_ = 0;
    generation_ = 0;
    queued_.clear();
    if (played_ != decoded_) DecodeFrom(played_);
  }

  // False once the sound has ended (and does not loop): nothing more to queue.
  bool More() const { return !ended_; }

  // Whether anything of the sound is still to be heard: more to decode, or
  // buffers queued on the source that it has not played yet (a sound held
  // during its last buffers has its end decoded and not yet heard).
  bool Unheard() const {
    if (!ended_) return true;
    if (!source_) return false;
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    return Queued() > processed;
  }

  // Notes how far the source has played, then refills and queues again the
  // buffers it has played.
  void Refill() {
    NotePlayed();
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(source_, 1, &buffer);
      if (!queued_.empty()) queued_.pop_front();
      if (!ended_) FillAndQueue(buffer);
    }
  }

  ALint Queued() const {
    ALint queued = 0;
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    return queued;
  }

 private:
  // One queued buffer: where each run of frames in it starts in the sound
  // (a looping sound that starts again inside the buffer has two or more).
  struct TRun {
    int64_t at;     // frames into the buffer
    int64_t frame;  // the frame of the sound there
  };
  struct TQueuedBuffer {
    std::vector<TRun> runs;
    int64_t frames = 0;
  };

  explicit TSoundStream(bool loop) : loop_(loop) {}

  bool StartDecoder() {
    decoder_.reset();
    decoded_ = 0;
    file_->Seek(0);
    decoder_ = plat::TOggDecoder::Open(*file_);
    if (!decoder_ || decoder_->Channels() > 2 || decoder_->Rate() <= 0) {
      decoder_.reset();
      return false;
    }
    channels_ = decoder_->Channels();
    rate_ = decoder_->Rate();
    return true;
  }

  // Decoding goes on from the frame; when the data cannot be sought there,
  // the sound starts again from its beginning.
  void DecodeFrom(int64_t frame) {
    ended_ = false;
    if (!decoder_ && !StartDecoder()) {
      ended_ = true;
      return;
    }
    if (decoder_->Seek(frame)) {
      decoded_ = frame;
    } else if (!StartDecoder()) {
      ended_ = true;
    }
    played_ = decoded_;
  }

  // The source's offset counts the frames played from the head of its queue,
  // the buffers it has played and not yet given back included. A source that
  // stopped with every buffer played has played all that was decoded, unless
  // it stopped because the device went away: then it tells nothing.
  void NotePlayed() {
    ALint state = AL_INITIAL;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING || state == AL_PAUSED) {
      int64_t left = HeardOffset();
      for (const TQueuedBuffer& q : queued_) {
        if (left < q.frames) {
          const TRun* run = &q.runs.front();
          for (const TRun& r : q.runs)
            if (r.at <= left) run = &r;
          played_ = run->frame + (left - run->at);
          return;
        }
        left -= q.frames;
      }
      played_ = decoded_;
    } else if (state == AL_STOPPED && !queued_.empty()) {
      ALint processed = 0;
      alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
      ALCint connected = ALC_TRUE;
      alcGetIntegerv(Device().device, ALC_CONNECTED, 1, &connected);
      if (connected && processed >= static_cast<ALint>(queued_.size())) played_ = decoded_;
    }
  }

  // Frames played from the head of the source's queue, less those the device
  // has mixed and not yet made heard (a sound server holds some tens of
  // milliseconds), where the library can tell them.
  int64_t HeardOffset() const {
    static const auto offsetAndLatency =
        alIsExtensionPresent("AL_SOFT_source_latency")
            ? reinterpret_cast<LPALGETSOURCEI64VSOFT>(alGetProcAddress("alGetSourcei64vSOFT"))
            : nullptr;
    if (!offsetAndLatency) {
      ALint offset = 0;
      alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
      return offset;
    }
    ALint64SOFT values[2] = {};  // the offset in 32.32 fixed point, the latency in nanoseconds
    offsetAndLatency(source_, AL_SAMPLE_OFFSET_LATENCY_SOFT, values);
    ALfloat pitch = 1.0f;
    alGetSourcef(source_, AL_PITCH, &pitch);
    const double unheard = static_cast<double>(values[1]) * 1e-9 * rate_ * pitch;
    return std::max<int64_t>(0, (values[0] >> 32) - static_cast<int64_t>(unheard));
  }

  // Decodes the next part into the buffer and queues it; false (and ended)
  // when the sound is over and the buffer stays empty.
  bool FillAndQueue(ALuint buffer) {
    const size_t frameBytes = 2 * static_cast<size_t>(channels_);
    size_t done = 0;
    bool restarted = false;  // a loop restart that has not produced anything yet
    TQueuedBuffer record;
    record.runs.push_back({0, decoded_});
    while (done < chunk_.size() && decoder_) {
      const size_t got = decoder_->Read(chunk_.data() + done, chunk_.size() - done);
      const size_t whole = got - got % frameBytes;
      done += whole;
      decoded_ += static_cast<int64_t>(whole / frameBytes);
      if (got > 0) restarted = false;
      if (done >= chunk_.size()) break;
      // The end, or data that cannot be decoded: a looping sound starts again,
      // unless the last restart gave nothing.
      if (!loop_ || restarted || !StartDecoder()) {
        ended_ = true;
        break;
      }
      restarted = true;
      const int64_t at = static_cast<int64_t>(done / frameBytes);
      if (record.runs.back().at == at) record.runs.pop_back();
      record.runs.push_back({at, 0});
    }
    if (done == 0) {
      ended_ = true;
      return false;
    }
    alBufferData(buffer, FormatOf(channels_, 16), chunk_.data(), static_cast<ALsizei>(done), rate_);
    alSourceQueueBuffers(source_, 1, &buffer);
    record.frames = static_cast<int64_t>(done / frameBytes);
    queued_.push_back(std::move(record));
    return !ended_;
  }

  ALuint source_ = 0;
  bool loop_;
  unsigned generation_ = 0;  // of the device the buffers are on; 0 while there are none
  std::unique_ptr<TStream> file_;
  std::unique_ptr<plat::TOggDecoder> decoder_;
  std::vector<uint8_t> chunk_;
  ALuint buffers_[kBuffers] = {};
  std::deque<TQueuedBuffer> queued_;  // in the order of the source's queue
  int64_t decoded_ = 0;               // the frame of the sound the decoder gives next
  int64_t played_ = 0;                // the frame heard last
  bool ended_ = false;
  int channels_ = 2, rate_ = 44100;
};

class TOpenALChannel;

// The channels that play a streamed sound, for UpdateSoundStreams.
std::vector<TOpenALChannel*>& StreamingChannels() {
  static auto* channels = new std::vector<TOpenALChannel*>();
  return *channels;
}

// Every OpenAL channel, for the loss of the device and its return.
std::vector<TOpenALChannel*>& OpenALChannels() {
  static auto* channels = new std::vector<TOpenALChannel*>();
  return *channels;
}

// One OpenAL source, placed in front of the listener and never attenuated.
// What the channel plays and how (volume, pan, rate) is its own, apart from
// the source: a device that goes away takes the source, and the channel goes
// on with a new one on the next device of its session.
class TOpenALChannel final : public TChannel {
 public:
  // A channel of the session; it plays on the source given, or takes one
  // once a device opens when given 0.
  TOpenALChannel(ALuint source, unsigned session) : session_(session) {
    OpenALChannels().push_back(this);
    if (source) Bind(source);
  }
  ~TOpenALChannel() override {
    std::erase(OpenALChannels(), this);
    EndStream();
    if (!Bound()) return;
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
    plat::audio::RemoveSource(source_);
  }

  void Stop() override {
    state_ = TState::Idle;
    EndStream();
    if (Bound()) alSourceStop(source_);
  }
  void SetPaused(int paused) override {
    if (Dead()) return;
    if (paused) {
      if (state_ != TState::Running) return;
      if (Bound() && State() == AL_PLAYING) {
        alSourcePause(source_);
        state_ = TState::Paused;
      } else {
        // A streamed sound that ran dry waits for its resume; a sound that has ended stays ended.
        state_ = Playing() ? TState::Paused : TState::Idle;
      }
    } else if (state_ == TState::Cued || state_ == TState::Paused) {
      state_ = TState::Running;
      if (Bound() && !Held()) plat::audio::Play(source_);
    }
  }
  // A streamed sound at volume 0 is held where it stands: nothing of it
  // would be heard, so its source is paused and nothing more is decoded or
  // mixed for it (with nothing else playing, the device rests). Turned up
  // again, it goes on from where it stood.
  void SetVolume(float volume) override {
    if (Dead()) return;
    const bool wasHeld = Held();
    gain_ = std::max(0.0f, volume);
    if (!Bound()) return;
    alSourcef(source_, AL_GAIN, gain_);
    if (state_ != TState::Running || Held() == wasHeld) return;
    if (!Held()) {
      UpdateStream();
    } else if (State() == AL_PLAYING) {
      alSourcePause(source_);
      stream_->Refill();  // notes where it stands
    }
  }
  void SetPan(float pan) override {
    if (Dead()) return;
    pan_ = std::clamp(pan, -1.0f, 1.0f);
    if (Bound()) ApplyPan();
  }
  void SetRate(float rate) override {
    // OpenAL takes only positive rates; anything else keeps the current one.
    if (Dead() || !(rate > 0.0f)) return;
    rate_ = rate;
    if (Bound()) alSourcef(source_, AL_PITCH, rate_);
  }
  // A streamed sound that ran dry while the program was busy still counts as
  // playing: the next update starts it again. So does a streamed sound or a
  // loop while the device is away: it goes on once one is back. A held one
  // counts as playing until it has been heard to its end.
  int Playing() override {
    if (Dead()) return 0;
    if (!Bound()) return state_ == TState::Running && (stream_ ? stream_->More() : Loops()) ? 1 : 0;
    if (State() == AL_PLAYING) return 1;
    return stream_ && state_ == TState::Running && stream_->Unheard() ? 1 : 0;
  }
  void Cue(const std::shared_ptr<TSound>& sound) override {
    state_ = TState::Idle;
    EndStream();
    // The sound played before lives until the source has let go of its buffer.
    const std::shared_ptr<TSound> previous = std::exchange(sound_, nullptr);
    if (Dead()) return;
    if (Bound()) alSourceStop(source_);
    if (sound && !sound->StreamPath().empty()) {
      if (Bound()) {
        alSourcei(source_, AL_BUFFER, 0);
        alSourcei(source_, AL_LOOPING, AL_FALSE);
      }
      stream_ = TSoundStream::Open(*sound, Bound() ? source_ : 0);
      if (!stream_) return;  // the file went away since start-up: the channel stays silent
      StreamingChannels().push_back(this);
      sound_ = sound;
      if (Bound() ? stream_->Queued() > 0 : stream_->More()) state_ = TState::Cued;
      return;
    }
    sound_ = sound;
    if (!Bound()) {
      if (sound_) state_ = TState::Cued;  // given its buffer once a device is back
      return;
    }
    ALuint buffer = sound ? sound->Buffer() : 0;
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source_, AL_LOOPING, Loops() ? AL_TRUE : AL_FALSE);
    if (buffer) state_ = TState::Cued;
  }
  std::string Driver() const override { return "OpenAL"; }

  // Tops up a streamed sound's buffers; restarts it when it ran dry, or
  // when it was held and no longer is.
  void UpdateStream() {
    if (!stream_ || !Bound() || Held()) return;
    stream_->Refill();
    if (state_ == TState::Running && State() != AL_PLAYING && stream_->Queued() > 0) plat::audio::Play(source_);
  }

  // The device went away with the source and every buffer.
  void Unbind() {
    source_ = 0;
    generation_ = 0;
    if (stream_) stream_->Detach();
  }

  // A device of the channel's session is open again: a new source, set up as
  // the channel was, and what was playing goes on.
  void Rebind() {
    if (Dead() || Bound()) return;
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() == AL_NO_ERROR) Bind(source);
  }

  unsigned Session() const { return session_; }

 private:
  enum class TState { Idle, Cued, Running, Paused };

  // Takes the source of the open device, with the channel's settings and what it plays.
  void Bind(ALuint source) {
    source_ = source;
    generation_ = plat::audio::Current();
    plat::audio::AddSource(source_);
    alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source_, AL_VELOCITY, 0, 0, 0);
    alSourcef(source_, AL_GAIN, gain_);
    alSourcef(source_, AL_PITCH, rate_);
    ApplyPan();
    if (stream_) {
      if (!stream_->Attach(source_)) {
        EndStream();
        state_ = TState::Idle;
      } else if (stream_->Queued() == 0) {
        state_ = TState::Idle;  // it had ended
      }
    } else if (sound_ && state_ != TState::Idle) {
      // An effect started while there was no device is over; a loop or a
      // cued sound is put on the new source.
      if (state_ == TState::Running && !Loops()) {
        state_ = TState::Idle;
        return;
      }
      const ALuint buffer = sound_->Buffer();
      alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
      alSourcei(source_, AL_LOOPING, Loops() ? AL_TRUE : AL_FALSE);
      if (!buffer) state_ = TState::Idle;
    }
    if (state_ == TState::Running && !Held()) plat::audio::Play(source_);
  }

  void ApplyPan() {
    float angle = pan_ * static_cast<float>(M_PI) / 2.0f;
    alSource3f(source_, AL_POSITION, std::sin(angle), 0.0f, -std::cos(angle));
    // Stereo sounds ignore the position: their two speakers (30 degrees either
    // side, counter-clockwise positive) swing over to the panned side instead.
    if (alIsExtensionPresent("AL_EXT_STEREO_ANGLES")) {
      const float third = static_cast<float>(M_PI) / 3.0f, sixth = static_cast<float>(M_PI) / 6.0f;
      ALfloat angles[2] = {sixth, -sixth};
      if (pan_ >= 0) {
        angles[0] -= pan_ * 2 * third;
        angles[1] -= pan_ * third;
      } else {
        angles[0] -= pan_ * third;
        angles[1] -= pan_ * 2 * third;
      }
      alSourcefv(source_, AL_STEREO_ANGLES, angles);
    }
  }

  void EndStream() {
    if (!stream_) return;
    std::erase(StreamingChannels(), this);
    stream_.reset();
  }

  ALint State() const {
    ALint state = AL_INITIAL;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state;
  }

  // A session closed on purpose: the channel stays silent for good.
  bool Dead() const { return session_ != Device().session; }
  // It has a source on the open device.
  bool Bound() const { return source_ != 0 && Alive(generation_); }
  bool Loops() const { return sound_ && !stream_ && (sound_->Flags() & SOUND_LOOP); }
  // A streamed sound turned down to nothing (see SetVolume).
  bool Held() const { return stream_ && gain_ <= 0.0f; }

  ALuint source_ = 0;
  unsigned generation_ = 0;  // of the device the source is on
  unsigned session_;
  std::shared_ptr<TSound> sound_;         // kept while its buffer is attached
  std::unique_ptr<TSoundStream> stream_;  // the playback of a streamed sound
  TState state_ = TState::Idle;           // Running: started, and neither paused nor stopped since
  float gain_ = 1.0f, pan_ = 0.0f, rate_ = 1.0f;
};

// The game uses no effects: its sources need no auxiliary sends, and every
// one of the library's voices is smaller without them.
constexpr ALCint kNoSends[] = {ALC_MAX_AUXILIARY_SENDS, 0};
// What a context of the library clears as it is made, about.
constexpr size_t kMixerMemory = 10u * 1024 * 1024;

// Makes the device's context from the attributes given (pairs, no closing
// zero) and the ones every context of the game has.
bool MakeContext(ALCdevice* device, std::initializer_list<ALCint> attrs) {
  auto& d = Device();
  std::vector<ALCint> all(attrs);
  all.insert(all.end(), std::begin(kNoSends), std::end(kNoSends));
  all.push_back(0);
  ALCcontext* context = alcCreateContext(device, all.data());
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return false;
  }
  d.device = device;
  d.context = context;
  d.driver = "OpenAL";
  return true;
}

// Opens the system's playing device with its context.
bool OpenPlayingDevice() {
  auto& d = Device();
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return false;
  if (!MakeContext(device, {})) return false;
  if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
    d.pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
    d.resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device, "alcDeviceResumeSOFT"));
  }
  d.canDisconnect = alcIsExtensionPresent(device, "ALC_EXT_disconnect") == ALC_TRUE;
  return true;
}

// A playing device that went away is closed, its channels keeping what they
// play; every kAudioRetryMs another is tried, and when one opens the
// channels of the session carry on on it.
void WatchDevice() {
  auto& d = Device();
  if (d.context && d.canDisconnect) {
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(d.device, ALC_CONNECTED, 1, &connected);
    if (!connected) {
      plat::audio::CloseDevice();
      for (TOpenALChannel* channel : OpenALChannels()) channel->Unbind();
      d.lost = true;
      d.lastTry = plat::MilliSecs();
      plat::audio::Changes().push_back(plat::TAudioDeviceChange::Lost);
    }
  }
  if (!d.lost) return;
  const int now = plat::MilliSecs();
  if (now - d.lastTry < plat::kAudioRetryMs) return;
  d.lastTry = now;
  if (!OpenPlayingDevice()) return;
  d.lost = false;
  // A copy: binding never adds or removes channels, but stay safe if it did.
  const std::vector<TOpenALChannel*> channels = OpenALChannels();
  for (TOpenALChannel* channel : channels)
    if (channel->Session() == d.session) channel->Rebind();
  plat::audio::Changes().push_back(plat::TAudioDeviceChange::Back);
}

// A sound holding the samples, with a buffer of them on the open device.
std::shared_ptr<TSound> MakeSound(int channels, int bits, int rate, const uint8_t* data, size_t bytes,
                                  int flags) {
  size_t frame = static_cast<size_t>(channels * bits / 8);
  bytes -= bytes % frame;
  if (bytes == 0 || bytes > 0x7fffffff || rate <= 0) return nullptr;
  auto sound = std::make_shared<TSound>(channels, bits, rate, static_cast<int64_t>(bytes / frame), flags);
  if (unsigned generation = plat::audio::Current())
    if (ALuint buffer = MakeBuffer(channels, bits, rate, data, bytes)) sound->AttachBuffer(buffer, generation);
  return sound;
}

uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Decodes a whole Ogg Vorbis stream into 16-bit PCM; false when the data is
// not Ogg Vorbis, has more than two channels or is damaged.
bool DecodeOgg(const std::vector<uint8_t>& bytes, int& channels, int& rate, std::vector<uint8_t>& pcm) {
  auto stream = plat::CreateMemoryStream(bytes);
  if (!stream) return false;
  auto decoder = plat::TOggDecoder::Open(*stream);
  if (!decoder || decoder->Channels() > 2) return false;
  pcm.clear();
  std::vector<uint8_t> chunk(65536);
  for (;;) {
    size_t got = decoder->Read(chunk.data(), chunk.size());
    pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    if (got < chunk.size()) break;
  }
  if (decoder->Failed()) return false;
  channels = decoder->Channels();
  rate = decoder->Rate();
  return true;
}

bool IsOgg(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

}  // namespace

namespace plat {

void CloseAudio() {
  auto& d = Device();
  audio::CloseDevice();
  d.driver = "None";
  d.lost = false;
  ++d.session;
}

bool SetAudioDriver(const std::string& name) {
  // A device of ours that is open and connected already stays: opening it
  // again would cost a mixer thread's start and stop and its voices' memory.
  auto& d = Device();
  if (name == "OpenAL" && d.device && d.context && !d.render && d.driver == "OpenAL") {
    ALCint connected = ALC_TRUE;
    if (d.canDisconnect) alcGetIntegerv(d.device, ALC_CONNECTED, 1, &connected);
    if (connected) return true;
  }
  CloseAudio();
  if (name != "OpenAL") return false;
  // The library clears its mixer's several megabytes as it makes the
  // context: from heap made present in one call, not faulted in page by page.
  TLargeBlocksFromHeap mixer(kMixerMemory);
  return OpenPlayingDevice();
}

TAudioDeviceChange TakeAudioDeviceChange() {
  auto& changes = audio::Changes();
  if (changes.empty()) return TAudioDeviceChange::None;
  const TAudioDeviceChange change = changes.front();
  changes.pop_front();
  return change;
}

bool AudioResting() { return Device().resting; }

std::string AudioDriver() { return Device().driver; }

bool OpenLoopbackAudio(int frequency) {
  CloseAudio();
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !render) return false;
  ALCdevice* device = open(nullptr);
  if (!device) return false;
  if (!MakeContext(device, {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                           ALC_FREQUENCY, frequency, ALC_HRTF_SOFT, ALC_FALSE}))
    return false;
  Device().render = render;
  return true;
}

bool RenderAudio(std::vector<float>& out, int frames) {
  auto& d = Device();
  if (!d.render || !d.device || frames < 0) return false;
  out.assign(static_cast<size_t>(frames) * 2, 0.0f);
  if (frames > 0) d.render(d.device, out.data(), frames);
  return true;
}

bool ParseWav(const std::vector<uint8_t>& bytes, TWavData& out) {
  const size_t size = bytes.size();
  const uint8_t* b = bytes.data();
  if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) return false;
  bool haveFmt = false;
  size_t dataAt = 0, dataSize = 0;
  bool haveData = false;
  int formatTag = 0;
  size_t pos = 12;
  // Chunk sizes are unsigned and must fit in what is left of the file.
  while (!haveData && size - pos >= 8) {
    const uint8_t* chunk = b + pos;
    uint32_t chunkSize = U32(chunk + 4);
    size_t body = pos + 8;
    if (chunkSize > size - body) return false;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize < 16) return false;
      formatTag = U16(b + body);
      out.Channels = U16(b + body + 2);
      out.Rate = static_cast<int>(std::min<uint32_t>(U32(b + body + 4), 0x7fffffff));
      out.Bits = U16(b + body + 14);
      haveFmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      dataAt = body;
      dataSize = chunkSize;
      haveData = true;
    }
    pos = body + chunkSize;
    if (chunkSize & 1) pos = std::min(size, pos + 1);  // chunks are padded to even sizes
  }
  if (!haveFmt || !haveData || formatTag != 1) return false;
  if ((out.Channels != 1 && out.Channels != 2) || (out.Bits != 8 && out.Bits != 16) || out.Rate <= 0) return false;
  size_t frame = static_cast<size_t>(out.Channels * out.Bits / 8);
  dataSize -= dataSize % frame;
  if (dataSize == 0) return false;
  out.Samples.assign(b + dataAt, b + dataAt + dataSize);
  return true;
}

namespace {

// The PCM of a whole Ogg Vorbis or WAV file; false when it is neither, or damaged.
bool DecodePcm(const std::vector<uint8_t>& bytes, TWavData& out) {
  if (!IsOgg(bytes)) return ParseWav(bytes, out);
  out.Bits = 16;
  return DecodeOgg(bytes, out.Channels, out.Rate, out.Samples);
}

}  // namespace

namespace {

using TSoundDecoder = TDecodeAhead<std::unique_ptr<TWavData>>;

// Larger effect files are left to the loader.
constexpr size_t kMaxSoundFileBytes = 64u * 1024 * 1024;

TSoundDecoder& SoundDecoder() {
  static TSoundDecoder decoder([](const std::vector<uint8_t>& bytes) {
    auto pcm = std::make_unique<TWavData>();
    if (!DecodePcm(bytes, *pcm)) pcm.reset();
    return pcm;
  });
  return decoder;
}

}  // namespace

void StartDecodingSoundsAhead() { SoundDecoder().Start(); }

void DecodeSoundFileAhead(const std::string& path) { SoundDecoder().Add(ReadFileBytes(path, kMaxSoundFileBytes)); }

void WaitSoundsDecodedAhead() { SoundDecoder().WaitDone(); }

void DropSoundsDecodedAhead() {
  if (SoundDecoder().Drop()) ReleaseFreedMemory();
}

int SoundsDecodedAheadTaken() { return SoundDecoder().Taken(); }

namespace {

// A sound decoded whole from a file's bytes, which it keeps.
std::shared_ptr<TSound> LoadWholeSound(std::vector<uint8_t> bytes, int flags) {
  TWavData pcm;
  if (std::unique_ptr<TWavData> ahead = SoundDecoder().Take(bytes.data(), bytes.size()))
    pcm = std::move(*ahead);
  else if (!DecodePcm(bytes, pcm))
    return nullptr;
  auto sound = MakeSound(pcm.Channels, pcm.Bits, pcm.Rate, pcm.Samples.data(), pcm.Samples.size(), flags);
  if (sound) sound->KeepFile(std::move(bytes));
  return sound;
}

}  // namespace

std::shared_ptr<TSound> LoadSound(const std::vector<uint8_t>& bytes, int flags) { return LoadWholeSound(bytes, flags); }

std::shared_ptr<TSound> LoadSound(const std::string& path, int flags) {
  if (flags & SOUND_STREAM) {
    // Ogg Vorbis is only checked here; anything else loads whole.
    auto file = ReadFile(path);
    if (!file) return nullptr;
    char magic[4] = {};
    if (file->Read(magic, 4) == 4 && std::memcmp(magic, "OggS", 4) == 0) {
      file->Seek(0);
      auto decoder = TOggDecoder::Open(*file);
      if (!decoder || decoder->Channels() > 2 || decoder->Rate() <= 0) return nullptr;
      auto sound = std::make_shared<TSound>(decoder->Channels(), 16, decoder->Rate(), decoder->TotalFrames(), flags);
      sound->SetStreamPath(path);
      return sound;
    }
  }
  std::vector<uint8_t> bytes;
  if (!LoadFileBytes(path, bytes)) return nullptr;
  return LoadWholeSound(std::move(bytes), flags);
}

std::shared_ptr<TSound> LoadSound(TStream& stream, int flags) { return LoadWholeSound(stream.ReadAll(), flags); }

std::unique_ptr<TAudioSample> LoadAudioSample(const std::vector<uint8_t>& bytes) {
  TWavData decoded;
  if (!DecodePcm(bytes, decoded)) return nullptr;
  const int channels = decoded.Channels, bits = decoded.Bits, rate = decoded.Rate;
  std::vector<uint8_t> pcm = std::move(decoded.Samples);
  const size_t frameBytes = static_cast<size_t>(channels * bits / 8);
  const size_t frames = pcm.size() / frameBytes;
  if (frames == 0) return nullptr;
  pcm.resize(frames * frameBytes);  // a damaged stream may end inside a frame
  auto sample = std::make_unique<TAudioSample>();
  sample->Format = channels == 2 ? (bits == 16 ? SF_STEREO16LE : SF_STEREO8) : (bits == 16 ? SF_MONO16LE : SF_MONO8);
  sample->Rate = rate;
  sample->Length = static_cast<int64_t>(frames);
  sample->Samples = std::move(pcm);
  return sample;
}

void UpdateSoundStreams() {
  // First: a device that went away has let its sources stop, and the streams
  // would take that for buffers played and decode on at full speed.
  WatchDevice();
  // A copy: an update never adds or removes channels, but stay safe if it did.
  const std::vector<TOpenALChannel*> channels = StreamingChannels();
  for (TOpenALChannel* channel : channels) channel->UpdateStream();
  audio::RestWhenSilent();
}

std::shared_ptr<TChannel> AllocChannel() {
  const auto& d = Device();
  if (audio::Current()) {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() == AL_NO_ERROR) return std::make_shared<TOpenALChannel>(source, d.session);
  } else if (d.lost) {
    return std::make_shared<TOpenALChannel>(0, d.session);  // takes a source once a device is back
  }
  return std::make_shared<TChannel>();
}

}  // namespace plat

unsigned TSound::Buffer() {
  const unsigned current = plat::audio::Current();
  if (!current) return 0;
  if (buffer_ && generation_ == current) return buffer_;
  buffer_ = 0;
  generation_ = 0;
  plat::TWavData pcm;
  if (file_.empty() || !plat::DecodePcm(file_, pcm)) return 0;
  const size_t frame = static_cast<size_t>(pcm.Channels * pcm.Bits / 8);
  if (frame == 0) return 0;
  if (ALuint buffer = MakeBuffer(pcm.Channels, pcm.Bits, pcm.Rate, pcm.Samples.data(),
                                 pcm.Samples.size() - pcm.Samples.size() % frame))
    AttachBuffer(buffer, current);
  return buffer_;
}
