/*
 * Turns the Voice Leader's one shared theme into style-sheet fragments. voiceLeaderTheme hands out
 * a single instance built from the struct's default values, and each style helper reads its
 * colours from that instance.
 */
#include "app/style/voice_leader_theme.h"

namespace quendel::app {

const VoiceLeaderTheme& voiceLeaderTheme() {
    // A function-local static is built once, on the first call, and every later caller gets the
    // same object.
    static const VoiceLeaderTheme theme;
    return theme;
}

QString outlinedButtonStyle() {
    const auto& t = voiceLeaderTheme();
    return QStringLiteral("QPushButton, QToolButton { background: %1; color: %2; border: 1px solid "
                          "%3; border-radius: 6px; padding: 4px 10px; font-weight: 600; }"
                          "QPushButton:hover, QToolButton:hover { background: #e5e7eb; }"
                          "QPushButton:disabled, QToolButton:disabled { color: #9ca3af; }")
        .arg(t.neutralButton.name(), t.text.name(), t.border.name());
}

QString sectionHeadingStyle() {
    return QStringLiteral("font-size: 16px; font-weight: 700; color: %1;")
        .arg(voiceLeaderTheme().text.name());
}

// This colour is fixed in the string and is not taken from the theme.
QString fieldLabelStyle() {
    return QStringLiteral("font-weight: 600; color: #374151;");
}

} // namespace quendel::app
