#pragma once
// A started game object whose music and speech go to recording channels,
// with no music fade-in, as start-up leaves it.
#include <memory>

#include "core/game.h"
#include "tests/core/core_fixture.h"
#include "tests/core_display/fake_channel.h"

class ChannelFixture : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    StartGame();
    music_ = std::make_shared<TFakeChannel>();
    speech_ = std::make_shared<TFakeChannel>();
    Game->MusicChannel = music_;
    Game->SpeechChannel = speech_;
    Game->MusicFadeIn = 0.0f;  // as start-up sets it
  }
  // A song set and started, as the playlist does.
  void StartSong(int looped = 1) {
    Game->MusicSet(MakeTestSound(), "music1.ogg", looped);
    Game->MusicPlay(1, 0, 0);
  }

  std::shared_ptr<TFakeChannel> music_, speech_;
};
