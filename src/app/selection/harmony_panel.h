#pragma once

#include "core/harmony/scale_harmony.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace quendel::app {

// The chords of a scale as buttons: the degree chords of a seven-note mode with their Roman or
// Nashville labels, the inherited and poly scale chords of the bebop family, or the scale,
// poly scale and cadence chords of the other scales. A click asks to hear the scale over that
// chord; the owner plays it. Nothing is shown for a scale without harmony.
//
// Two uses: the Scale Finder's "Scale Harmony" panel with its "Chord Vol:" slider, and the
// "Harmonic Context" of the selection dialog. The panel keeps its triads/sevenths and
// Roman/Nashville choices and reports the user's clicks on them, so that an owner can keep them
// in its mode's record and set them again when it builds the panel anew.
class HarmonyPanel : public QFrame {
    Q_OBJECT
public:
    enum class Variant { ScaleFinder, SelectionMenu };

    explicit HarmonyPanel(QWidget* parent = nullptr, Variant variant = Variant::ScaleFinder);

    // Root (ASCII note name) and scale name; redraws.
    void setScale(const QString& root, const QString& scale);
    QString root() const { return root_; }
    QString scale() const { return scale_; }
    // False when the scale has no harmony; the panel then hides itself inside its parent.
    bool hasContext() const { return context_.has_value(); }

    // The background chord's volume, 0 to 1 in steps of 0.1. Setting it does not emit.
    void setChordVolume(double volume);
    double chordVolume() const { return chordVolume_; }

    bool includeSevenths() const { return includeSevenths_; }
    void setIncludeSevenths(bool on);
    bool showRoman() const { return showRoman_; }
    void setShowRoman(bool on);

    // Held off while a click's playback is being scheduled.
    void setChordButtonsEnabled(bool enabled);

    QPushButton* seventhsButton() const { return seventhsButton_; }
    QPushButton* romanButton() const { return romanButton_; }
    QSlider* volumeSlider() const { return volumeSlider_; }
    // The chord buttons in display order; each carries its ASCII name in the property
    // "chordName" and its degree label (or nothing) in "degreeLabel".
    QList<QPushButton*> chordButtons() const { return chordButtons_; }
    // The relation line ("Relative to: …" or "Based on: …"), empty when there is none.
    QString relationText() const;

Q_SIGNALS:
    // The chord's long name in ASCII ("D Minor Triad").
    void chordClicked(const QString& chordName);
    void chordVolumeChanged(double volume);
    // The user switched the toggles (not sent when the owner sets them).
    void includeSeventhsToggled(bool on);
    void showRomanToggled(bool on);

private:
    void rebuild();
    void updateToggleTexts();
    QWidget* chordRow(const std::vector<HarmonyChord>& chords, bool labelled, bool highlightTonic);
    QWidget* chordGroup(const QString& heading, const std::vector<HarmonyChord>& chords,
                        bool labelled, bool highlightAll, bool highlightTonic);
    QPushButton* chordButton(const HarmonyChord& chord, bool highlighted);

    Variant variant_;
    QString root_ = "C";
    QString scale_;
    std::optional<HarmonicContext> context_;
    double chordVolume_ = 0.8;
    bool includeSevenths_ = false;
    bool showRoman_ = true;
    bool buttonsEnabled_ = true;

    QLabel* title_ = nullptr;
    QPushButton* seventhsButton_ = nullptr;
    QPushButton* romanButton_ = nullptr;
    QWidget* volumeBox_ = nullptr;
    QSlider* volumeSlider_ = nullptr;
    QLabel* volumeValue_ = nullptr;
    QLabel* relation_ = nullptr;
    QWidget* content_ = nullptr;
    QVBoxLayout* contentLayout_ = nullptr;
    QList<QPushButton*> chordButtons_;
};

// The chord's display text: the root in note symbols, the quality in display symbols.
QString harmonyChordDisplayName(const QString& chordName);

} // namespace quendel::app
