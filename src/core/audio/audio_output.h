#pragma once

#include "core/audio/audio_engine.h"

#include <memory>

namespace quendel {

// Where the engine's samples go: a sound device, nowhere (a clock alone), or a buffer. An output
// starts suspended: its clock stands still until resume() is called for the first sound.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Makes the output run; starting a device may finish later, but the clock runs from now on.
    virtual void resume() = 0;
    virtual bool isRunning() const = 0;
    virtual std::shared_ptr<AudioEngine> engine() const = 0;
};

} // namespace quendel
