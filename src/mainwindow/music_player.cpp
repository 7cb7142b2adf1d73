#include "mainwindow/music_player.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QUrl>

namespace qorvel {

QtMusicPlayer::QtMusicPlayer() = default;

QtMusicPlayer::~QtMusicPlayer() {
    if (player_) player_->stop();
}

void QtMusicPlayer::Make() {
    if (player_) return;
    output_ = std::make_unique<QAudioOutput>();
    player_ = std::make_unique<QMediaPlayer>();
    player_->setAudioOutput(output_.get());
    player_->setLoops(QMediaPlayer::Infinite);
    // A failure after the start reaches the owner once the event has passed.
    QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, player_.get(), [this] {
        if (player_->source().isEmpty()) return;
        QMetaObject::invokeMethod(
            player_.get(), [this, run = run_] { Fail(run); }, Qt::QueuedConnection);
    });
    QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, player_.get(),
                     [this](QMediaPlayer::MediaStatus status) {
                         if (status != QMediaPlayer::InvalidMedia || player_->source().isEmpty()) return;
                         QMetaObject::invokeMethod(
                             player_.get(), [this, run = run_] { Fail(run); }, Qt::QueuedConnection);
                     });
}

void QtMusicPlayer::Fail(int run) {
    // Stopped or started anew meanwhile, or reported already.
    if (run != run_ || player_->source().isEmpty()) return;
    player_->stop();
    player_->setSource(QUrl());
    if (PlaybackFailed) PlaybackFailed();
}

bool QtMusicPlayer::Play(const std::string& path) {
    Make();
    ++run_;
    player_->stop();
    player_->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    // The source is checked as it loads: wait briefly for the player to say
    // whether it can read the file.
    QElapsedTimer waited;
    waited.start();
    while (player_->mediaStatus() == QMediaPlayer::LoadingMedia && player_->error() == QMediaPlayer::NoError &&
           waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    if (player_->error() != QMediaPlayer::NoError || player_->mediaStatus() == QMediaPlayer::InvalidMedia ||
        player_->mediaStatus() == QMediaPlayer::NoMedia) {
        player_->setSource(QUrl());
        return false;
    }
    player_->play();
    return player_->error() == QMediaPlayer::NoError;
}

bool QtMusicPlayer::Stop() {
    if (!player_) return true;
    ++run_;
    // Stopping cannot fail; an error of the source played last is no error of the stop.
    player_->stop();
    player_->setSource(QUrl());
    return true;
}

bool QtMusicPlayer::Playing() const { return player_ && player_->playbackState() == QMediaPlayer::PlayingState; }

}  // namespace qorvel
