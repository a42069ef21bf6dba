#include "platform/sound/sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>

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

unsigned TSound::Buffer() const { return Alive(generation_) ? buffer_ : 0; }

void TSound::AttachBuffer(unsigned buffer, unsigned generation) {
  buffer_ = buffer;
  generation_ = generation;
}

namespace {

ALenum FormatOf(int channels, int bits) {
  if (channels == 1) return bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
  return bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

// The playback of a streamed sound on one source: its file, the decoder and
// a small ring of buffers, each refilled with the next part of the sound as
// soon as the source has played it.
class TSoundStream {
 public:
  static constexpr int kBuffers = 4;
  static constexpr size_t kBufferFrames = 16384;  // about 0.37 s at 44.1 kHz

  // nullptr when the file can no longer be read or decoded.
  static std::unique_ptr<TSoundStream> Open(const TSound& sound, ALuint source) {
    std::unique_ptr<TSoundStream> s(new TSoundStream(source, (sound.Flags() & SOUND_LOOP) != 0));
    s->file_ = plat::ReadFile(sound.StreamPath());
    if (!s->file_ || !s->StartDecoder()) return nullptr;
    alGetError();
    alGenBuffers(kBuffers, s->buffers_);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    s->haveBuffers_ = true;
    s->chunk_.resize(kBufferFrames * 2 * static_cast<size_t>(s->channels_));
    for (ALuint buffer : s->buffers_)
      if (!s->FillAndQueue(buffer)) break;
    return s;
  }

  ~TSoundStream() {
    if (!Alive(generation_)) return;  // the buffers went with the closed device
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);  // takes back every queued buffer
    if (haveBuffers_) alDeleteBuffers(kBuffers, buffers_);
  }

  // False once the sound has ended (and does not loop): nothing more to queue.
  bool More() const { return !ended_; }

  // Refills and queues again the buffers the source has played.
  void Refill() {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(source_, 1, &buffer);
      if (!ended_) FillAndQueue(buffer);
    }
  }

  ALint Queued() const {
    ALint queued = 0;
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    return queued;
  }

 private:
  TSoundStream(ALuint source, bool loop) : source_(source), loop_(loop), generation_(plat::audio::Current()) {}

  bool StartDecoder() {
    decoder_.reset();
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

  // Decodes the next part into the buffer and queues it; false (and ended)
  // when the sound is over and the buffer stays empty.
  bool FillAndQueue(ALuint buffer) {
    const size_t frameBytes = 2 * static_cast<size_t>(channels_);
    size_t done = 0;
    bool restarted = false;  // a loop restart that has not produced anything yet
    while (done < chunk_.size() && decoder_) {
      const size_t got = decoder_->Read(chunk_.data() + done, chunk_.size() - done);
      done += got - got % frameBytes;
      if (got > 0) restarted = false;
      if (done >= chunk_.size()) break;
      // The end, or data that cannot be decoded: a looping sound starts again,
      // unless the last restart gave nothing.
      if (!loop_ || restarted || !StartDecoder()) {
        ended_ = true;
        break;
      }
      restarted = true;
    }
    if (done == 0) {
      ended_ = true;
      return false;
    }
    alBufferData(buffer, FormatOf(channels_, 16), chunk_.data(), static_cast<ALsizei>(done), rate_);
    alSourceQueueBuffers(source_, 1, &buffer);
    return !ended_;
  }

  ALuint source_;
  bool loop_;
  unsigned generation_;
  std::unique_ptr<TStream> file_;
  std::unique_ptr<plat::TOggDecoder> decoder_;
  std::vector<uint8_t> chunk_;
  ALuint buffers_[kBuffers] = {};
  bool haveBuffers_ = false;
  bool ended_ = false;
  int channels_ = 2, rate_ = 44100;
};

class TOpenALChannel;

// The channels that play a streamed sound, for UpdateSoundStreams.
std::vector<TOpenALChannel*>& StreamingChannels() {
  static auto* channels = new std::vector<TOpenALChannel*>();
  return *channels;
}

// One OpenAL source, placed in front of the listener and never attenuated.
class TOpenALChannel final : public TChannel {
 public:
  TOpenALChannel(ALuint source, unsigned generation) : source_(source), generation_(generation) {
    plat::audio::AddSource(source_);
    alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source_, AL_VELOCITY, 0, 0, 0);
    SetPan(0.0f);
  }
  ~TOpenALChannel() override {
    EndStream();
    if (!Alive(generation_)) return;
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
    plat::audio::RemoveSource(source_);
  }

  void Stop() override {
    cued_ = false;
    running_ = false;
    EndStream();
    if (!Alive(generation_)) return;
    alSourceStop(source_);
  }
  void SetPaused(int paused) override {
    if (!Alive(generation_)) return;
    ALint state = State();
    if (paused) {
      running_ = false;
      if (state == AL_PLAYING) alSourcePause(source_);
    } else if (cued_ || state == AL_PAUSED || (stream_ && !running_ && state != AL_PLAYING && stream_->More())) {
      cued_ = false;
      running_ = stream_ != nullptr;
      plat::audio::Play(source_);
    }
  }
  void SetVolume(float volume) override {
    if (Alive(generation_)) alSourcef(source_, AL_GAIN, std::max(0.0f, volume));
  }
  void SetPan(float pan) override {
    if (!Alive(generation_)) return;
    float p = std::clamp(pan, -1.0f, 1.0f);
    float angle = p * static_cast<float>(M_PI) / 2.0f;
    alSource3f(source_, AL_POSITION, std::sin(angle), 0.0f, -std::cos(angle));
    // Stereo sounds ignore the position: their two speakers (30 degrees either
    // side, counter-clockwise positive) swing over to the panned side instead.
    if (alIsExtensionPresent("AL_EXT_STEREO_ANGLES")) {
      const float third = static_cast<float>(M_PI) / 3.0f, sixth = static_cast<float>(M_PI) / 6.0f;
      ALfloat angles[2] = {sixth, -sixth};
      if (p >= 0) {
        angles[0] -= p * 2 * third;
        angles[1] -= p * third;
      } else {
        angles[0] -= p * third;
        angles[1] -= p * 2 * third;
      }
      alSourcefv(source_, AL_STEREO_ANGLES, angles);
    }
  }
  void SetRate(float rate) override {
    // OpenAL takes only positive rates; anything else keeps the current one.
    if (Alive(generation_) && rate > 0.0f) alSourcef(source_, AL_PITCH, rate);
  }
  // A streamed sound that ran dry while the program was busy still counts as
  // playing: the next update starts it again.
  int Playing() override {
    if (!Alive(generation_)) return 0;
    if (State() == AL_PLAYING) return 1;
    return stream_ && running_ && stream_->More() ? 1 : 0;
  }
  void Cue(const std::shared_ptr<TSound>& sound) override {
    cued_ = false;
    running_ = false;
    EndStream();
    if (!Alive(generation_)) return;
    alSourceStop(source_);
    if (sound && !sound->StreamPath().empty()) {
      alSourcei(source_, AL_BUFFER, 0);
      alSourcei(source_, AL_LOOPING, AL_FALSE);
      stream_ = TSoundStream::Open(*sound, source_);
      if (!stream_) return;  // the file went away since start-up: the channel stays silent
      StreamingChannels().push_back(this);
      sound_ = sound;
      cued_ = stream_->Queued() > 0;
      return;
    }
    ALuint buffer = sound ? sound->Buffer() : 0;
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source_, AL_LOOPING, sound && (sound->Flags() & SOUND_LOOP) ? AL_TRUE : AL_FALSE);
    sound_ = sound;
    cued_ = buffer != 0;
  }
  std::string Driver() const override { return "OpenAL"; }

  // Tops up a streamed sound's buffers; restarts it when it ran dry.
  void UpdateStream() {
    if (!stream_ || !Alive(generation_)) return;
    stream_->Refill();
    const ALint state = State();
    if (running_ && state != AL_PLAYING && state != AL_PAUSED && stream_->Queued() > 0) plat::audio::Play(source_);
  }

 private:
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

  ALuint source_;
  unsigned generation_;
  std::shared_ptr<TSound> sound_;  // kept while its buffer is attached
  bool cued_ = false;
  std::unique_ptr<TSoundStream> stream_;  // the playback of a streamed sound
  bool running_ = false;                  // a streamed sound started and neither paused nor stopped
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

std::shared_ptr<TSound> MakeSound(int channels, int bits, int rate, const uint8_t* data, size_t bytes,
                                  int flags) {
  size_t frame = static_cast<size_t>(channels * bits / 8);
  bytes -= bytes % frame;
  if (bytes == 0 || bytes > 0x7fffffff || rate <= 0) return nullptr;
  auto sound = std::make_shared<TSound>(channels, bits, rate, static_cast<int64_t>(bytes / frame), flags);
  unsigned generation = plat::audio::Current();
  if (generation) {
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() == AL_NO_ERROR) {
      alBufferData(buffer, FormatOf(channels, bits), data, static_cast<ALsizei>(bytes), rate);
      if (alGetError() == AL_NO_ERROR) {
        sound->AttachBuffer(buffer, generation);
      } else {
        alDeleteBuffers(1, &buffer);
      }
    }
  }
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
  d.sources.clear();
  d.driver = "None";
  ++d.generation;
}

bool SetAudioDriver(const std::string& name) {
  // A device of ours that is open and connected already stays: opening it
  // again would cost a mixer thread's start and stop and its voices' memory.
  auto& d = Device();
  if (name == "OpenAL" && d.device && d.context && !d.render && d.driver == "OpenAL") {
    ALCint connected = ALC_TRUE;
    if (alcIsExtensionPresent(d.device, "ALC_EXT_disconnect")) alcGetIntegerv(d.device, ALC_CONNECTED, 1, &connected);
    if (connected) return true;
  }
  CloseAudio();
  if (name != "OpenAL") return false;
  // The library clears its mixer's several megabytes as it makes the
  // context: from heap made present in one call, not faulted in page by page.
  TLargeBlocksFromHeap mixer(kMixerMemory);
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return false;
  if (!MakeContext(device, {})) return false;
  if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
    d.pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
    d.resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device, "alcDeviceResumeSOFT"));
  }
  return true;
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

std::shared_ptr<TSound> LoadSound(const std::vector<uint8_t>& bytes, int flags) {
  TWavData pcm;
  if (std::unique_ptr<TWavData> ahead = SoundDecoder().Take(bytes.data(), bytes.size()))
    pcm = std::move(*ahead);
  else if (!DecodePcm(bytes, pcm))
    return nullptr;
  return MakeSound(pcm.Channels, pcm.Bits, pcm.Rate, pcm.Samples.data(), pcm.Samples.size(), flags);
}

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
  return LoadSound(bytes, flags);
}

std::shared_ptr<TSound> LoadSound(TStream& stream, int flags) { return LoadSound(stream.ReadAll(), flags); }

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
  // A copy: an update never adds or removes channels, but stay safe if it did.
  const std::vector<TOpenALChannel*> channels = StreamingChannels();
  for (TOpenALChannel* channel : channels) channel->UpdateStream();
  audio::RestWhenSilent();
}

std::shared_ptr<TChannel> AllocChannel() {
  unsigned generation = audio::Current();
  if (generation) {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() == AL_NO_ERROR) return std::make_shared<TOpenALChannel>(source, generation);
  }
  return std::make_shared<TChannel>();
}

}  // namespace plat
