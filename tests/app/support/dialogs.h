#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace quendel::app {

// Polls every few milliseconds until `onPoll` returns true, then stops. The timer belongs to the
// application, so one still polling when the tests end goes with it. It waits for each poll to
// return before it starts again: an answer may run a dialog's loop of its own.
inline void pollUntil(std::function<bool()> onPoll) {
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, onPoll = std::move(onPoll)] {
        if (onPoll())
            timer->deleteLater();
        else
            timer->start();
    });
    timer->start();
}

// Answers the next modal dialog as soon as it is shown (a modal dialog runs its own loop, so the
// answer has to be on its way before the dialog opens).
inline void answerNextDialog(std::function<void(QDialog*)> answer) {
    pollUntil([answer = std::move(answer)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return false;
        answer(dialog);
        return true;
    });
}

} // namespace quendel::app
