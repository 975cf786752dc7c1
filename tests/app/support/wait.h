#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace quendel::app {

// Runs the event loop until `done` holds or the time is up (deferred searches, timers, playback).
inline void waitUntil(const std::function<bool()>& done, int timeoutMs = 8000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace quendel::app
