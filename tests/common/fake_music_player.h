#pragma once
// A music player for tests: no sound, a log of what it was asked, and a
// refusal on demand.
#include <string>
#include <vector>

#include "mainwindow/music_player.h"

namespace qorvel {

class FakeMusicPlayer final : public MusicPlayer {
public:
    bool Play(const std::string& path) override {
        log.push_back("play " + path);
        if (refuse) return false;
        playing = path;
        return true;
    }
    bool Stop() override {
        log.push_back("stop " + playing);
        playing.clear();
        return !failStop;
    }
    bool Playing() const override { return !playing.empty(); }
    // The music playing fails after its start, as a file that cannot be decoded does.
    void FailWhilePlaying() {
        playing.clear();
        if (PlaybackFailed) PlaybackFailed();
    }

    bool refuse = false;    // Play refuses the source
    bool failStop = false;  // Stop reports an error
    std::string playing;    // the file playing, empty when none
    std::vector<std::string> log;
};

}  // namespace qorvel
