/*
 * Spreads sounds over a ring of channels and keeps their summed loudness bounded. PlayGameSound
 * ties the steps together: it obtains a channel, stores the caller's volume in it, rescales the
 * pool through BalanceVolumes and then starts the sound. Current is the shared cursor of the ring,
 * moved by GetChannel and set to the replacement by StopGameChannel. Manage repeats the rescaling
 * with no new sound counted, so the remaining sounds grow louder again after others end.
 */
#include "audio/channelarray.h"

#include <algorithm>

#include "audio/audiohost.h"
#include "audio/gamesound.h"
#include "platform/sound/sound.h"

std::shared_ptr<TChannelArray> TChannelArray::Create(int n) {
  auto pool = std::make_shared<TChannelArray>();
  for (int i = 0; i < n; ++i) pool->Items.push_back(TGameChannel::Create());
  if (!pool->Items.empty()) pool->Current = pool->Items.front();
  return pool;
}

int TChannelArray::CountPlaying() const {
  int n = 0;
  for (auto& c : Items)
    if (c->Channel && c->Channel->Playing()) ++n;
  return n;
}

void TChannelArray::SetVolume(float factor) {
  // The setting is a percentage. OriginalVolume 0.8, factor 0.5 and a setting of 50 give 0.2;
  // starting from OriginalVolume keeps repeated rescaling from compounding.
  float setting = static_cast<float>(AudioHost().SoundVolume()) / 100.0f;
  for (auto& c : Items)
    if (c->Channel) c->Channel->SetVolume(c->OriginalVolume * factor * setting);
}

float TChannelArray::BalanceVolumes(int extra) {
  int count = CountPlaying() + extra;
  float factor = 1.0f;
  // With MaxVol 1.5, one sound keeps factor 1 and three get 0.5 each. A count of zero would divide
  // by zero.
  if (count != 0) factor = std::min(1.0f, MaxVol / static_cast<float>(count));
  SetVolume(factor);
  return factor;
}

std::shared_ptr<TGameChannel> TChannelArray::GetChannel() {
  if (Items.empty()) return nullptr;
  auto isFree = [](const std::shared_ptr<TGameChannel>& c) {
    bool finished = !c->Channel || !c->Channel->Playing();
    return (c->PlayWhenFinished == 0 || finished) && c->Reserved == 0;
  };
  auto at = std::find(Items.begin(), Items.end(), Current);
  if (at == Items.end()) {  // no channel handed out yet: every one is a candidate
    auto found = std::find_if(Items.begin(), Items.end(), isFree);
    if (found == Items.end()) return nullptr;
    Current = *found;
    return Current;
  }
  auto start = at;
  for (;;) {
    if (++at == Items.end()) at = Items.begin();
    // A full lap ends the search; without this test a pool with no free channel would loop
    // forever.
    if (at == start) return nullptr;
    if (isFree(*at)) {
      Current = *at;
      return Current;
    }
  }
}

std::shared_ptr<TGameChannel> TChannelArray::PlayGameSound(const std::shared_ptr<TGameSound>& sound,
                                                           std::shared_ptr<TGameChannel> channel, float volume,
                                                           float pan) {
  if (!sound) return nullptr;
  if (!channel) channel = GetChannel();
  if (!channel) return nullptr;
  // Must precede BalanceVolumes, which reads OriginalVolume from the pool's channels.
  channel->OriginalVolume = volume;
  float factor = BalanceVolumes(1);
  sound->volume = factor * volume;
  sound->PlayInChannel(channel->Channel, pan);
  return channel;
}

std::shared_ptr<TGameChannel> TChannelArray::ChannelByIndex(int i) const {
  if (Items.empty()) return nullptr;
  if (i < 1) return Items.front();
  if (i > Count()) return nullptr;
  return *std::next(Items.begin(), i - 1);
}

void TChannelArray::StopGameChannel(const std::shared_ptr<TGameChannel>& channel) {
  if (channel) {
    Items.remove(channel);
    if (channel->Channel) channel->Channel->Stop();
  }
  Items.push_back(TGameChannel::Create());
  Current = Items.back();
}

void TChannelArray::Kill() {
  for (auto& c : Items) {
    if (c->Channel) c->Channel->Stop();
    // Clearing the pointer also releases the audio channel for callers that still hold the game
    // channel.
    c->Channel.reset();
  }
  Items.clear();
  Current.reset();
}

void TChannelArray::Manage() { BalanceVolumes(0); }
