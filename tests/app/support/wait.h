#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace quendel::app {

// How many times longer a deadline is in a build with the address sanitizer, which slows
// everything down several times.
#ifdef __SANITIZE_ADDRESS__
inline constexpr int kDeadlineScale = 4;
#else
inline constexpr int kDeadlineScale = 1;
#endif

// Runs the event loop until `done` holds or the time is up (deferred searches, timers, playback).
inline void waitUntil(const std::function<bool()>& done, int timeoutMs = 8000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < qint64(timeoutMs) * kDeadlineScale)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace quendel::app
