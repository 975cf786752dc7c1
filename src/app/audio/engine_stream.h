#pragma once

#include "core/audio/audio_engine.h"

#include <QAudioFormat>
#include <QIODevice>

#include <vector>

namespace quendel::app {

// The engine as an endless stream of samples in a device's format: every read renders the next
// frames. Float and 16-bit formats, mono or interleaved
// channels (each channel carries the same mono mix).
class EngineStream final : public QIODevice {
public:
    EngineStream(AudioEngine& engine, const QAudioFormat& format, QObject* parent = nullptr);

    static bool supports(const QAudioFormat& format);

    bool isSequential() const override { return true; }
    // A pulling output may ask how much it can read: always plenty.
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    AudioEngine& engine_;
    QAudioFormat format_;
    int channels_ = 1;
    int bytesPerFrame_ = 4;
    std::vector<float> mono_; // render scratch, sized once
};

} // namespace quendel::app
