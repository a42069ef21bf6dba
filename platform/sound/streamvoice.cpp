/*
 * Plays 16-bit stereo PCM through one OpenAL source and a fixed set of buffers, which callers name
 * by index. A buffer goes round: Fill loads it, Queue hands it to the source, and Unqueue returns
 * its index once played, ready to be filled again. The voice belongs to the device generation it
 * was made under; when that is no longer alive, operations do nothing and queries answer 0, false
 * or -1.
 */
#include "platform/sound/streamvoice.h"

#include "platform/sound/audiodevice.h"

namespace plat {

std::unique_ptr<TStreamVoice> TStreamVoice::Create(int buffers) {
  unsigned generation = audio::Current();
  if (!generation || buffers <= 0) return nullptr;
  std::unique_ptr<TStreamVoice> voice(new TStreamVoice());
  // Clears an error left by earlier calls, which the check below would otherwise blame on
  // alGenSources.
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return nullptr;
  // Set before the buffers are made: the destructor frees the source only if this generation is
  // alive.
  voice->generation_ = generation;
  voice->source_ = source;
  audio::AddSource(source);
  std::vector<ALuint> names(static_cast<size_t>(buffers));
  alGenBuffers(buffers, names.data());
  if (alGetError() != AL_NO_ERROR) return nullptr;  // the destructor frees the source
  voice->buffers_.assign(names.begin(), names.end());
  alSource3f(source, AL_POSITION, 0, 0, 0);
  alSource3f(source, AL_VELOCITY, 0, 0, 0);
  alSource3f(source, AL_DIRECTION, 0, 0, 0);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  return voice;
}

TStreamVoice::~TStreamVoice() {
  if (!Alive()) return;
  alSourceStop(source_);
  // Detaches the queue, as OpenAL refuses to delete buffers a source still holds; the source must
  // be stopped first.
  alSourcei(source_, AL_BUFFER, 0);
  alDeleteSources(1, &source_);
  audio::RemoveSource(source_);
  if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
}

bool TStreamVoice::Alive() const { return audio::Alive(generation_); }

void TStreamVoice::Fill(int buffer, const void* data, size_t bytes, int rate) {
  if (!Alive() || buffer < 0 || buffer >= BufferCount()) return;
  // Keeps whole frames of 4 bytes (two 16-bit samples): 4098 bytes become 4096.
  bytes -= bytes % 4;
  alBufferData(buffers_[static_cast<size_t>(buffer)], AL_FORMAT_STEREO16, data, static_cast<ALsizei>(bytes), rate);
}

void TStreamVoice::Queue(const std::vector<int>& buffers) {
  if (!Alive() || buffers.empty()) return;
  std::vector<ALuint> names;
  for (int b : buffers)
    if (b >= 0 && b < BufferCount()) names.push_back(buffers_[static_cast<size_t>(b)]);
  alSourceQueueBuffers(source_, static_cast<ALsizei>(names.size()), names.data());
}

int TStreamVoice::Queued() const {
  if (!Alive()) return 0;
  ALint n = 0;
  alGetSourcei(source_, AL_BUFFERS_QUEUED, &n);
  return n;
}

int TStreamVoice::Processed() const {
  if (!Alive()) return 0;
  ALint n = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &n);
  return n;
}

int TStreamVoice::Unqueue() {
  if (!Alive() || Processed() <= 0) return -1;
  ALuint name = 0;
  alSourceUnqueueBuffers(source_, 1, &name);
  for (size_t i = 0; i < buffers_.size(); ++i)
    if (buffers_[i] == name) return static_cast<int>(i);
  return -1;
}

void TStreamVoice::Play() {
  if (Alive()) audio::Play(source_);
}

void TStreamVoice::Stop() {
  if (Alive()) alSourceStop(source_);
}

// Also false after the queue ran dry, since OpenAL then stops the source; queueing more does not
// restart it without Play.
bool TStreamVoice::Playing() const {
  if (!Alive()) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void TStreamVoice::SetGain(float gain) {
  if (Alive()) alSourcef(source_, AL_GAIN, gain < 0 ? 0 : gain);
}

// OpenAL takes only positive pitches, so zero or less leaves the former one in force.
void TStreamVoice::SetPitch(float pitch) {
  if (Alive() && pitch > 0) alSourcef(source_, AL_PITCH, pitch);
}

void TStreamVoice::SetPosition(float x, float y, float z) {
  if (Alive()) alSource3f(source_, AL_POSITION, x, y, z);
}

}  // namespace plat
