/*
 * Plays the audio engine on the default output device from a worker object that lives on its own
 * thread, and keeps the engine's clock moving when no device can be used. AudioDevice::resume
 * creates the thread and the worker, then queues start(). From there the worker either opens a
 * sink fed by an EngineStream and topped up by a pump timer, or runs a clock timer that discards
 * the frames that would have played. The onDevice flag is shared with AudioDevice, so other
 * threads can read which of the two paths is active. On destruction, shutdown() runs on the
 * worker's thread before that thread is stopped.
 */
#include "app/audio/audio_device.h"

#include "app/audio/engine_stream.h"
#include "core/audio/sound_service.h"
#include "core/util/log.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace quendel::app {
namespace {

constexpr int CLOCK_TICK_MS = 10;
// The requested sink buffer; at 48000 Hz stereo float this is 2400 frames, or 19200 bytes.
constexpr int DEVICE_BUFFER_MS = 50;

// Float is tried before Int16, and the device's preferred channel count before the other of mono
// and stereo; the first combination supported at the engine's rate wins. Example: a device
// preferring 6 channels is clamped to 2, giving the order Float stereo, Float mono, Int16 stereo,
// Int16 mono. Nothing is returned when no combination fits, and the caller then keeps the clock.
std::optional<QAudioFormat> chooseFormat(const QAudioDevice& device, int sampleRate) {
    const int preferred = std::clamp(device.preferredFormat().channelCount(), 1, 2);
    for (QAudioFormat::SampleFormat sampleFormat : {QAudioFormat::Float, QAudioFormat::Int16}) {
        // 3 - preferred gives the other of 1 and 2.
        for (int channels : {preferred, 3 - preferred}) {
            QAudioFormat format;
            format.setSampleRate(sampleRate);
            format.setChannelCount(channels);
            format.setSampleFormat(sampleFormat);
            if (device.isFormatSupported(format)) return format;
        }
    }
    return std::nullopt;
}

} // namespace

// Lives on the audio thread: the device (when there is one) or the clock that stands in for it.
class AudioDeviceWorker final : public QObject {
public:
    // onDevice refers to AudioDevice's flag; AudioDevice's destructor deletes the worker in its
    // body, before its own members are destroyed.
    AudioDeviceWorker(std::shared_ptr<AudioEngine> engine, std::atomic<bool>& onDevice)
        : engine_(std::move(engine)), onDevice_(onDevice) {}

    // Runs on the audio thread, queued from resume, so the QMediaDevices object and every timer
    // and sink made later belong to that thread.
    void start() {
        devices_ = new QMediaDevices(this);
        // A change only matters while the clock is running; an open sink is kept even if the
        // default output changes.
        connect(devices_, &QMediaDevices::audioOutputsChanged, this, [this] {
            if (!sink_) openDevice();
        });
        openDevice();
    }

    void shutdown() {
        closeDevice();
        stopClock();
        delete devices_;
        devices_ = nullptr;
    }

private:
    // Falls back to the clock when there is no default device, no usable format, or the sink will
    // not start. On success it stops the clock first, so the engine is never advanced by both the
    // clock and the device.
    void openDevice() {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            startClock();
            return;
        }
        const auto format = chooseFormat(device, engine_->sampleRate());
        if (!format || !EngineStream::supports(*format)) {
            logMessage("AudioDevice: " + device.description().toStdString() +
                       " cannot play the program's sample rate; sound is off");
            startClock();
            return;
        }

        // Hand the clock over to the device: from now on the device's demand paces the engine.
        stopClock();
        // The stream renders from the engine on every read, and it must be open for reading before
        // pump() reads from it.
        stream_ = new EngineStream(*engine_, *format, this);
        stream_->open(QIODevice::ReadOnly);
        sink_ = new QAudioSink(device, *format, this);
        // bytesForDuration takes microseconds, hence the factor of 1000.
        sink_->setBufferSize(format->bytesForDuration(DEVICE_BUFFER_MS * 1000));
        // A device that fails later (unplugged, sound server gone) is left outside of its own
        // signal.
        QPointer<QAudioSink> sink = sink_;
        // The QPointer turns null if closeDevice deletes the sink before the queued call runs, and
        // the sink == sink_ check ignores a stale sink once a newer one is open.
        connect(sink_, &QAudioSink::stateChanged, this, [this, sink](QAudio::State state) {
            if (sink && state == QAudio::StoppedState && sink->error() != QAudio::NoError)
                QTimer::singleShot(0, this, [this, sink] {
                    if (sink && sink == sink_)
                        fallBack("AudioDevice: the sound device stopped; sound is off until a "
                                 "device appears");
                });
        });
        // Push mode: start() returns the QIODevice that pump() writes into.
        input_ = sink_->start();
        if (!input_ || sink_->state() == QAudio::StoppedState ||
            sink_->error() != QAudio::NoError) {
            fallBack("AudioDevice: " + device.description().toStdString() +
                     " could not be opened; sound is off until a device appears");
            return;
        }
        // The scratch buffer is the sink's real buffer size or 4096 bytes, whichever is larger,
        // and it caps how much one pump can write.
        scratch_.resize(static_cast<std::size_t>(std::max<qsizetype>(sink_->bufferSize(), 4096)));
        // The pump timer is made once and reused across reopenings; closeDevice only stops it.
        if (!pump_) {
            pump_ = new QTimer(this);
            pump_->setTimerType(Qt::PreciseTimer);
            pump_->setInterval(CLOCK_TICK_MS);
            connect(pump_, &QTimer::timeout, this, [this] { pump(); });
        }
        // An immediate pump fills the buffer, so playback does not wait for the first tick.
        pump();
        pump_->start();
        // The flag is set only after the sink has started, and closeDevice clears it first.
        onDevice_.store(true);
    }

    // Tops the device's buffer up with the next frames from the engine.
    void pump() {
        // A timeout that was already pending can still arrive after the device has closed.
        if (!sink_ || !input_) return;
        const int bytesPerFrame = sink_->format().bytesPerFrame();
        // The write is rounded down to whole frames so channels stay aligned. Example: with stereo
        // float (8 bytes per frame) and 1002 bytes free, 1000 bytes are read.
        qint64 free = std::min<qint64>(sink_->bytesFree(), qint64(scratch_.size()));
        free -= free % bytesPerFrame;
        if (free <= 0) return;
        // EngineStream renders every whole frame requested, so read normally equals free.
        const qint64 read = stream_->read(scratch_.data(), free);
        if (read > 0) input_->write(scratch_.data(), read);
    }

    // Without the device the clock keeps running and the samples are discarded.
    void fallBack(const std::string& reason) {
        logMessage(reason);
        // Closing first clears onDevice and deletes the sink; the clock then restarts from the
        // engine's current frame count.
        closeDevice();
        startClock();
    }

    // Each part is checked, so with nothing open this only clears the flag and stops the pump.
    void closeDevice() {
        onDevice_.store(false);
        if (pump_) pump_->stop();
        input_ = nullptr;
        if (sink_) {
            // Disconnecting first keeps stop() from reaching this worker's stateChanged handler
            // during teardown.
            sink_->disconnect(this);
            sink_->stop();
            delete sink_;
            sink_ = nullptr;
        }
        if (stream_) {
            stream_->close();
            delete stream_;
            stream_ = nullptr;
        }
    }

    // An active clock is left running, so its start frame and elapsed time are not reset.
    void startClock() {
        if (!clock_) {
            clock_ = new QTimer(this);
            clock_->setTimerType(Qt::PreciseTimer);
            clock_->setInterval(CLOCK_TICK_MS);
            connect(clock_, &QTimer::timeout, this, [this] { tick(); });
        }
        if (clock_->isActive()) return;
        // Counting starts from the frames already rendered, so time spent on a device is not
        // counted again.
        clockStartFrame_ = engine_->framesRendered();
        elapsed_.start();
        clock_->start();
    }

    void stopClock() {
        if (!clock_ || !clock_->isActive()) return;
        // A last tick catches the engine up to the present before the device takes over.
        tick();
        clock_->stop();
    }

    void tick() {
        // Due frames = start frame + elapsed seconds × sample rate. Example: start 1000, 0.25 s
        // elapsed at 48000 Hz gives 13000; if 12520 frames have been rendered, 480 are discarded.
        // An engine that is already ahead is left alone.
        const auto due =
            clockStartFrame_ + static_cast<std::int64_t>(double(elapsed_.nsecsElapsed()) *
                                                         engine_->sampleRate() / 1e9);
        const std::int64_t frames = due - engine_->framesRendered();
        if (frames > 0) engine_->discard(static_cast<std::size_t>(frames));
    }

    std::shared_ptr<AudioEngine> engine_;
    std::atomic<bool>& onDevice_;
    QMediaDevices* devices_ = nullptr;
    QAudioSink* sink_ = nullptr;
    QIODevice* input_ = nullptr; // the sink's, while it plays
    EngineStream* stream_ = nullptr;
    QTimer* pump_ = nullptr;
    std::vector<char> scratch_;
    QTimer* clock_ = nullptr;
    QElapsedTimer elapsed_;
    std::int64_t clockStartFrame_ = 0;
};

AudioDevice::AudioDevice() : engine_(std::make_shared<AudioEngine>()) {}

AudioDevice::~AudioDevice() {
    // Nothing to undo if resume() never ran.
    if (!thread_) return;
    AudioDeviceWorker* worker = worker_;
    // The call blocks, so the sink and timers are deleted on their own thread before it quits; the
    // worker itself is deleted here only after wait() has returned.
    QMetaObject::invokeMethod(
        worker, [worker] { worker->shutdown(); }, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
    delete worker_;
}

void AudioDevice::resume() {
    // exchange lets only the first call create the thread; later calls return at once.
    if (running_.exchange(true)) return;
    thread_ = std::make_unique<QThread>();
    thread_->setObjectName("QuendelAudio");
    worker_ = new AudioDeviceWorker(engine_, onDevice_);
    worker_->moveToThread(thread_.get());
    thread_->start(QThread::TimeCriticalPriority);
    AudioDeviceWorker* worker = worker_;
    QMetaObject::invokeMethod(
        worker, [worker] { worker->start(); }, Qt::QueuedConnection);
}

AudioDeviceInstallation::AudioDeviceInstallation(std::shared_ptr<AudioDevice> device)
    : device_(std::move(device)) {
    installAudioOutput(device_);
}

AudioDeviceInstallation::~AudioDeviceInstallation() {
    // The output is uninstalled only if the service still holds this device, so an output
    // installed later is left in place.
    if (&soundService().output() == device_.get()) installAudioOutput(nullptr);
}

std::unique_ptr<AudioDeviceInstallation> installAudioDevice() {
    return std::make_unique<AudioDeviceInstallation>(std::make_shared<AudioDevice>());
}

} // namespace quendel::app
