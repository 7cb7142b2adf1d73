#pragma once
#include <functional>
#include <memory>
#include <string>

class QAudioOutput;
class QMediaPlayer;

namespace qorvel {

// Background music: one file at a time, looping until stopped. Paths are
// UTF-8 and reach the player as file URLs, never as command text.
class MusicPlayer {
public:
    virtual ~MusicPlayer() = default;
    // Opens the file and starts it looping; false when the player refused the
    // source (nothing plays then).
    virtual bool Play(const std::string& path) = 0;
    // Stops and closes the file playing; false when the player reports an error.
    virtual bool Stop() = 0;
    virtual bool Playing() const = 0;

    // Called when the music that Play started fails later (a file that
    // cannot be decoded, no sound device): the player has stopped by then.
    std::function<void()> PlaybackFailed;
};

// The player of Qt Multimedia: a QMediaPlayer with its QAudioOutput, made on
// first use.
class QtMusicPlayer final : public MusicPlayer {
public:
    QtMusicPlayer();
    ~QtMusicPlayer() override;
    bool Play(const std::string& path) override;
    bool Stop() override;
    bool Playing() const override;

private:
    void Make();
    void Fail(int run);
    int run_ = 0;  // counts the starts and stops, so a late failure of an old start is ignored
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;
};

}  // namespace qorvel
