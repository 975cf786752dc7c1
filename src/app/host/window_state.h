#pragma once

#include <QString>

#include <optional>
#include <string>

class QWidget;

namespace quendel::app {

// The window's size, position and maximised state and the mode it showed, kept between runs in
// "window.ini" in the data folder (so that every data folder has its own).
class WindowState {
public:
    explicit WindowState(const QString& dataDirectory);

    // The mode shown when the window last closed, when one was kept and it is still a mode.
    std::optional<std::string> lastMode() const;
    // Gives the window its kept size, position and maximised state; a window without a kept
    // state, or with one the screens no longer fit, keeps its own.
    bool restoreGeometry(QWidget& window) const;
    void save(const QWidget& window, const std::string& mode) const;

    QString fileName() const { return file_; }

private:
    QString file_;
};

} // namespace quendel::app
