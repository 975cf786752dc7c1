/*
 * Provides a Platform whose file dialogs return answers the test set beforehand, and a script that
 * answers the real modal dialogs that open during a test. Both use the polling from dialogs.h, so
 * each script must be armed before the action that opens its dialog. The script records the label
 * and button texts of each dialog it answers, so a test can check what was asked.
 */
#pragma once

#include "app/host/platform.h"
#include "app/support/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quendel::app {

// File dialogs answer what the test prepared; nothing opens.
struct ScriptedPlatform : Platform {
    // An empty answer stands for a dialog the user cancelled.
    std::optional<QString> openAnswer;
    std::optional<QString> saveAnswer;
    QString savedDefaultName;
    // Lets a test change state at the moment the save dialog is open, before the answer is
    // returned.
    std::function<void()> whileSaving; // runs while the save dialog would be open
    std::optional<QString> openFileName(QWidget*, const QString&, const FileFilter&) override {
        return openAnswer;
    }
    std::optional<QString> saveFileName(QWidget*, const QString&, const QString& defaultName,
                                        const FileFilter&) override {
        // The name is recorded before the answer. An empty savedDefaultName therefore means no
        // save dialog was asked for.
        savedDefaultName = defaultName;
        if (whileSaving) whileSaving();
        return saveAnswer;
    }
    // Reports success without opening anything.
    bool openUrl(const QUrl&) override { return true; }
};

// Answers the next modal dialogs as they open, one callback each; records their texts (labels,
// and buttons as "[text]").
struct DialogScript {
    // Both lists are shared with the polling lambda, which lives on the application's timer. This
    // keeps them valid after the DialogScript itself is gone.
    std::shared_ptr<std::vector<std::function<void(QDialog*)>>> remaining;
    std::shared_ptr<QStringList> texts = std::make_shared<QStringList>();

    explicit DialogScript(std::vector<std::function<void(QDialog*)>> answers)
        : remaining(std::make_shared<std::vector<std::function<void(QDialog*)>>>(answers)) {
        // Polling stops once every answer is used. Until then, a poll with no visible modal dialog
        // does nothing.
        pollUntil([r = remaining, t = texts] {
            if (r->empty()) return true;
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                dialog && dialog->isVisible()) {
                for (auto* label : dialog->findChildren<QLabel*>())
                    *t << label->text();
                for (auto* button : dialog->findChildren<QPushButton*>())
                    *t << "[" + button->text() + "]";
                // The answer is copied and removed before it runs, because an answer may run the
                // dialog's own loop for some time.
                auto answer = r->front();
                r->erase(r->begin());
                answer(dialog);
            }
            // Each poll answers at most one dialog. An answer that leaves its dialog open will
            // receive the next answer on the next poll.
            return false;
        });
    }
};

inline void acceptDialog(QDialog* d) {
    d->accept();
}
inline void rejectDialog(QDialog* d) {
    d->reject();
}

} // namespace quendel::app
