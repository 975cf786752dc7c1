#pragma once

#include "core/audio/audio_output.h"

#include <atomic>
#include <memory>

class QThread;

namespace quendel::app {

class AudioDeviceWorker;

// The program's sound on the default output device. Everything that touches the device lives on
// an audio thread of its own: every 10 ms the device's buffer is topped up from the engine there,
// so a busy interface thread never starves it. The device is opened only when the first sound asks
// for it (resume()). Without a device, or when the device fails (no sound server), the clock keeps
// running from a timer and the samples are discarded; when a device appears, sound moves onto it.
class AudioDevice final : public AudioOutput {
public:
    AudioDevice();
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    void resume() override;
    bool isRunning() const override { return running_.load(); }
    std::shared_ptr<AudioEngine> engine() const override { return engine_; }

    // True while samples go to a device rather than being discarded.
    bool isPlayingOnDevice() const { return onDevice_.load(); }

private:
    std::shared_ptr<AudioEngine> engine_;
    std::atomic<bool> running_{false};
    std::atomic<bool> onDevice_{false};
    std::unique_ptr<QThread> thread_;
    AudioDeviceWorker* worker_ = nullptr; // lives on thread_
};

// Keeps the device installed as the program's sound output while alive; on destruction the sound
// service goes back to a silent output and the device is closed.
class AudioDeviceInstallation {
public:
    explicit AudioDeviceInstallation(std::shared_ptr<AudioDevice> device);
    ~AudioDeviceInstallation();
    AudioDeviceInstallation(const AudioDeviceInstallation&) = delete;
    AudioDeviceInstallation& operator=(const AudioDeviceInstallation&) = delete;

    AudioDevice& device() const { return *device_; }

private:
    std::shared_ptr<AudioDevice> device_;
};

// Installs the default output device for the program's sound. Cheap: nothing is opened until the
// first sound.
[[nodiscard]] std::unique_ptr<AudioDeviceInstallation> installAudioDevice();

} // namespace quendel::app
