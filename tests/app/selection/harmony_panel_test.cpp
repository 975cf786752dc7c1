/*
 * Exercises HarmonyPanel on its own under a throwaway parent widget. setScale fills its chord
 * buttons from a root and a scale name, and the seventh-chord and Roman/Nashville toggles rebuild
 * those buttons in place. Each button exposes its chord name, degree label and highlight as Qt
 * properties, which the property helper reads back in order. Some scales hide the toggles, and a
 * scale with no harmonic context hides the whole panel.
 */
#include "app/selection/harmony_panel.h"

#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

namespace quendel::app {
namespace {

// Reads one property from each button in order, as strings, so a bool property comes back as
// "true" or "false".
QStringList property(const QList<QPushButton*>& buttons, const char* name) {
    QStringList out;
    for (QPushButton* b : buttons)
        out << b->property(name).toString();
    return out;
}

TEST(HarmonyPanel, DegreeChordsWithLabelsAndTheTonicHighlighted) {
    QWidget parent;
    // The stack parent owns the panel and deletes it when the test ends.
    auto* panel = new HarmonyPanel(&parent);
    // D Dorian shares its chords with C Ionian, so the buttons start at C and the tonic D is the
    // second.
    panel->setScale("D", "Dorian");
    ASSERT_TRUE(panel->hasContext());
    EXPECT_EQ(property(panel->chordButtons(), "chordName"),
              (QStringList{"C Major Triad", "D Minor Triad", "E Minor Triad", "F Major Triad",
                           "G Major Triad", "A Minor Triad", "B Diminished Triad"}));
    EXPECT_EQ(property(panel->chordButtons(), "degreeLabel"),
              (QStringList{"I", "ii", "iii", "IV", "V", "vi", QString::fromUtf8("vii°")}));
    QStringList highlighted = property(panel->chordButtons(), "highlighted");
    // First and last index both being 1 means exactly one button, the tonic, is highlighted.
    EXPECT_EQ(highlighted.indexOf("true"), 1);
    EXPECT_EQ(highlighted.lastIndexOf("true"), 1);
    EXPECT_EQ(panel->relationText(), "Relative to: C Ionian (2nd mode)");

    EXPECT_EQ(panel->seventhsButton()->text(), "Triads");
    panel->seventhsButton()->click();
    EXPECT_EQ(panel->seventhsButton()->text(), "7th Chords");
    EXPECT_EQ(panel->chordButtons().front()->property("chordName").toString(), "C Major 7");
    EXPECT_EQ(panel->chordButtons().back()->property("chordName").toString(), "B Minor 7b5");
    panel->romanButton()->click();
    EXPECT_EQ(panel->romanButton()->text(), "Nashville");
    EXPECT_EQ(property(panel->chordButtons(), "degreeLabel"),
              (QStringList{"1", "2m", "3m", "4", "5", "6m", "7m"}));

    QStringList clicked;
    QObject::connect(panel, &HarmonyPanel::chordClicked,
                     [&](const QString& name) { clicked << name; });
    // The signal carries the name as currently shown, here the seventh-chord form since sevenths
    // were switched on.
    panel->chordButtons()[1]->click();
    EXPECT_EQ(clicked, QStringList{"D Minor 7"});
}

TEST(HarmonyPanel, OtherScalesShowTheirGroupsWithoutToggles) {
    QWidget parent;
    auto* panel = new HarmonyPanel(&parent);
    panel->setScale("C", "Major Pentatonic");
    EXPECT_TRUE(panel->seventhsButton()->isHidden());
    EXPECT_TRUE(panel->romanButton()->isHidden());
    EXPECT_EQ(
        property(panel->chordButtons(), "chordName"),
        (QStringList{"C 6/9", "C Major Triad", "D sus4 Triad", "F Major Triad", "G Major Triad"}));
    EXPECT_EQ(property(panel->chordButtons(), "degreeLabel"), (QStringList{"", "", "", "", ""}));

    // This scale's relation reads "Based on" instead of "Relative to", and it keeps the toggles.
    panel->setScale("C", "Orvane Seventh Diminished");
    EXPECT_EQ(panel->relationText(), QString::fromUtf8("Based on: Mixolydian ♭6"));
    EXPECT_FALSE(panel->seventhsButton()->isHidden());
    EXPECT_EQ(panel->chordButtons().size(), 9);

    // With no harmonic context, the panel hides itself and drops its buttons.
    panel->setScale("C", "Whole Tone");
    EXPECT_FALSE(panel->hasContext());
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(panel->chordButtons().isEmpty());
}

TEST(HarmonyPanel, ChordVolumeSlider) {
    QWidget parent;
    auto* panel = new HarmonyPanel(&parent);
    std::vector<double> changes;
    QObject::connect(panel, &HarmonyPanel::chordVolumeChanged,
                     [&](double v) { changes.push_back(v); });
    // setChordVolume moves the slider without emitting; only a slider change emits, in tenths: 0.8
    // shows as 8, and slider 5 reports 0.5.
    panel->setChordVolume(0.8);
    EXPECT_EQ(panel->volumeSlider()->value(), 8);
    EXPECT_TRUE(changes.empty());
    panel->volumeSlider()->setValue(5);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_DOUBLE_EQ(changes[0], 0.5);
    EXPECT_DOUBLE_EQ(panel->chordVolume(), 0.5);
}

} // namespace
} // namespace quendel::app
