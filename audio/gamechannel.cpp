/*
 * Ties a pool entry to its driver channel; after Kill the entry's Channel is null.
 */
#include "audio/gamechannel.h"

#include "platform/sound/sound.h"

std::shared_ptr<TGameChannel> TGameChannel::Create() {
  auto channel = std::make_shared<TGameChannel>();
  channel->Channel = plat::AllocChannel();
  return channel;
}

void TGameChannel::Kill() {
  if (Channel) Channel->Stop();
  Channel.reset();
}
