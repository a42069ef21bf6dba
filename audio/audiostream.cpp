#include "audio/audiostream.h"

#include <algorithm>
#include <cmath>

#include "audio/wavstream.h"
#include "platform/sound/streamvoice.h"
#include "platform/sound/timer.h"

namespace ambrix {

plat::TTimer* TAudioStream::Timer = nullptr;
std::function<void()> TAudioStream::_onEnd;

TAudioStream::TAudioStream() {
  hook_ = plat::AddEventHook([this](int id, plat::TTimer& source) { eventhook(id, source); });
}

TAudioStream::~TAudioStream() { RemoveHook(); }

void TAudioStream::RemoveHook() {
  if (hook_) plat::RemoveEventHook(hook_);
  hook_ = 0;
}

void TAudioStream::eventhook(int id, plat::TTimer& source) {
  if (id == plat::EVENT_TIMERTICK && &source == Timer) Update();
}

std::shared_ptr<TAudioStream> TAudioStream::Create(const std::shared_ptr<TMusic>& music, int loop, int paused) {
  if (!music) return nullptr;
  music->Seti(KEY_LOOP, loop);
  std::shared_ptr<TChannel> probe = plat::AllocChannel();
  std::shared_ptr<TAudioStream> stream;
  if (probe->Driver() == "OpenAL") {
    stream = TOpenALAudioStream::Build(music, paused);
  } else {
    // No device: a stream that never sounds, so the owner still has a channel.
    stream = std::make_shared<TFreeAudioAudioStream>();
  }
  if (!stream) return nullptr;
  stream->Music = music;
  return stream;
}

std::shared_ptr<TAudioStream> TAudioStream::Create(const TMusicUrl& url, int loop, int paused) {
  auto music = LoadMusic(url);
  auto stream = Create(music, loop, paused);
  if (stream) stream->KeepMusic = 0;
  return stream;
}

std::shared_ptr<TAudioStream> CreateAudioStream(const TMusicUrl& url, int loop, int paused) {
  return TAudioStream::Create(url, loop, paused);
}

std::shared_ptr<TAudioStream> CreateAudioStream(const std::shared_ptr<TMusic>& music, int loop, int paused) {
  auto stream = TAudioStream::Create(music, loop, paused);
  if (stream) stream->KeepMusic = 1;
  return stream;
}

std::shared_ptr<TOpenALAudioStream> TOpenALAudioStream::Build(const std::shared_ptr<TMusic>& music, int paused) {
  auto stream = std::make_shared<TOpenALAudioStream>();
  stream->voice_ = plat::TStreamVoice::Create(stream->_buffercount);
  if (!stream->voice_) return nullptr;
  stream->Music = music;
  music->PlayStatus = 1;
  std::vector<int> filled;
  // A source shorter than the queue fills only the buffers it needs.
  for (int i = 0; i < stream->_buffercount && music->PlayStatus != 0; ++i) {
    stream->FillBuffer(i);
    filled.push_back(i);
  }
  stream->voice_->Queue(filled);
  stream->SetPaused(paused);
  // Built paused, the queue already holds the start of the sound: keep it.
  stream->refilledWhilePaused_ = true;
  return stream;
}

TOpenALAudioStream::~TOpenALAudioStream() { Stop(); }

void TOpenALAudioStream::FillBuffer(int buffer) {
  Music->FillBuffer(_bufferbank.Buf(), _buffersize);
  voice_->Fill(buffer, _bufferbank.Buf(), _buffersize, samplerate);
}

void TOpenALAudioStream::Stop() {
  if (!voice_) return;
  voice_->Stop();
  RemoveHook();
  voice_.reset();
  if (KeepMusic == 0 && Music) Music->Free();
  Music.reset();
  _bufferbank = TBank();
}

void TOpenALAudioStream::SetPaused(int p) {
  if (!voice_) return;
  if (p != 0 && paused == 0) {
    paused = p;
    refilledWhilePaused_ = false;
    voice_->Stop();  // stopped, not paused: every queued buffer then counts as played
  } else if (p == 0 && paused != 0) {
    paused = 0;
    Music->PlayStatus = 1;
    voice_->Play();
  }
}

void TOpenALAudioStream::SetVolume(float v) {
  if (voice_) voice_->SetGain(v);
}

void TOpenALAudioStream::SetPan(float pan) {
  if (!voice_) return;
  double angle = std::clamp(pan, -1.0f, 1.0f) * 90.0 * M_PI / 180.0;
  voice_->SetPosition(static_cast<float>(std::sin(angle)), 0.0f, static_cast<float>(-std::cos(angle)));
}

void TOpenALAudioStream::SetDepth(float) {}

void TOpenALAudioStream::SetRate(float r) {
  if (voice_) voice_->SetPitch(r);
}

int TOpenALAudioStream::Playing() { return voice_ && voice_->Playing() ? 1 : 0; }

void TOpenALAudioStream::Update() {
  if (!voice_) return;
  // Ended: the source is done and every queued buffer has been played.
  if (Music->PlayStatus == 0 && !voice_->Playing() && voice_->Processed() >= voice_->Queued()) {
    Stop();
    return;
  }
  // A stopped source reports its whole queue as played on every pass: the
  // first pass after a pause refills it, later ones must leave it alone.
  if (paused != 0 && refilledWhilePaused_) return;
  if (paused != 0) refilledWhilePaused_ = true;
  int processed = voice_->Processed();
  for (int i = 0; i < processed; ++i) {
    int buffer = voice_->Unqueue();
    if (buffer < 0) break;
    if (Music->PlayStatus != 0) {
      FillBuffer(buffer);
      voice_->Queue({buffer});
    }
  }
  if (!voice_->Playing() && paused == 0) voice_->Play();
}

void audiostream_audiostream() {
  static bool done = false;
  if (done) return;
  done = true;
  music_music();
  AmbrixLoader::Create(Ambrix_Loader_wav, "Microsoft Wave \".wav\"", "wav");
  static plat::TTimer timer(120);
  TAudioStream::Timer = &timer;
}

}  // namespace ambrix
