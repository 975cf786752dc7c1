/*
 * Keeps the main window's geometry and last mode in an INI file inside the data folder between
 * runs. Before QSettings parses the file, both readers refuse it if it is missing or larger than
 * 64 KiB. They also accept only values that check out: a mode must be one of the four known names,
 * and the geometry must be non-empty and accepted by the widget. save always writes the geometry
 * and writes the mode only when it is known.
 */
#include "app/host/window_state.h"

#include "core/frame/mode_states.h"
#include "core/util/log.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QWidget>

namespace quendel::app {

namespace {

constexpr const char* kGeometryKey = "window/geometry";
constexpr const char* kModeKey = "window/mode";
// The file holds two short values; anything much larger is not ours and is not read.
constexpr qint64 kMaxStateFileBytes = 64 * 1024;

// Only the four known mode names pass.
bool isMode(const std::string& mode) {
    for (const char* known : {kModeFinder, kModeScaleFinder, kModeDecipher, kModeVoiceLeader})
        if (mode == known) return true;
    return false;
}

} // namespace

WindowState::WindowState(const QString& dataDirectory)
    : file_(QDir(dataDirectory).filePath("window.ini")) {}

std::optional<std::string> WindowState::lastMode() const {
    if (!QFileInfo::exists(file_) || QFileInfo(file_).size() > kMaxStateFileBytes)
        return std::nullopt;
    const QSettings settings(file_, QSettings::IniFormat);
    const std::string mode = settings.value(kModeKey).toString().toStdString();
    if (!isMode(mode)) return std::nullopt;
    return mode;
}

bool WindowState::restoreGeometry(QWidget& window) const {
    if (!QFileInfo::exists(file_) || QFileInfo(file_).size() > kMaxStateFileBytes) return false;
    const QSettings settings(file_, QSettings::IniFormat);
    const QByteArray geometry = settings.value(kGeometryKey).toByteArray();
    return !geometry.isEmpty() && window.restoreGeometry(geometry);
}

void WindowState::save(const QWidget& window, const std::string& mode) const {
    QSettings settings(file_, QSettings::IniFormat);
    settings.setValue(kGeometryKey, window.saveGeometry());
    // An unknown mode leaves the previously stored one in place instead of overwriting it.
    if (isMode(mode)) settings.setValue(kModeKey, QString::fromStdString(mode));
    // Syncing now writes the file at once, so the status checked below reflects this write.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        logMessage("WindowState: cannot write " + file_.toStdString());
}

} // namespace quendel::app
