/*
 * Tests FretboardVisualizer, the result card widget, against the fixture's unison voicing sized at
 * 640 wide. Each action button must appear only once its callback is set, and the star also needs
 * a copedent. Clicking a row's state box must toggle muting and emit workingCopyChanged. Further
 * tests cover what the export and favourite callbacks receive, how the unison radios and the flip
 * button change the card, the find-scales hand-off and its fallback toast, arpeggio timing, height
 * per form, and rendering in every CardForm. The PDF forms are expected to hide controls and
 * ignore clicks.
 */
#include "app/fretboard/fretboard_visualizer.h"

#include "app/favorites/star_toggle_button.h"
#include "app/style/music_font.h"
#include "fretboard_test_support.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace quendel::app {
namespace {

using namespace quendel::app::testing;

// The card is never shown, so the tests rely on isVisibleTo and synthetic events rather than
// on-screen state.
class FretboardVisualizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerMusicFont();
        card.setVoicing(unisonVoicing(), "E Major Triad");
        card.resize(640, card.heightForWidth(640));
    }

    // Reads the row state from a freshly computed layout; rowFor must find the string, since its
    // result is dereferenced.
    RowState stateOf(int stringId) const {
        return card.currentLayout().rowFor(stringId)->row.state;
    }

    FretboardVisualizer card;
};

TEST_F(FretboardVisualizerTest, ShowsEachActionOnlyWithItsCallback) {
    // isVisibleTo(&card) judges visibility relative to the unshown card, so it reflects what
    // showing the card would display.
    auto shown = [&](QWidget* w) { return w->isVisibleTo(&card); };
    EXPECT_FALSE(shown(card.starButton()));
    EXPECT_FALSE(shown(card.exportButton()));
    EXPECT_FALSE(shown(card.findScalesButton()));
    EXPECT_TRUE(shown(card.arpButton()));
    EXPECT_TRUE(shown(card.pluckButton()));

    // The favourite callback alone is not enough: the star appears only after setCurrentCopedent,
    // and the customisation slot only once the card is a favourite.
    card.setFavoriteToggle([](const Voicing&, const std::string&) {});
    EXPECT_FALSE(shown(card.starButton())) << "the star needs the current copedent too";
    card.setCurrentCopedent(e9Copedent());
    EXPECT_TRUE(shown(card.starButton()));
    EXPECT_FALSE(shown(card.customizationSlot()));
    card.setFavorite(true);
    EXPECT_TRUE(shown(card.customizationSlot()));

    card.setExportToggle([](const Voicing&) {});
    card.setScaleHandOff(
        [](const std::string&, const std::vector<std::string>&, const std::string&) {});
    EXPECT_TRUE(shown(card.exportButton()));
    EXPECT_TRUE(shown(card.findScalesButton()));
    EXPECT_EQ(card.arpButton()->toolTip(), "Play as Arpeggio");
    EXPECT_EQ(card.pluckButton()->toolTip(), "Play as Pluck (Block Chord)");

    // The PDF forms draw only.
    card.setForm(CardForm::PdfPreview);
    EXPECT_FALSE(shown(card.starButton()));
    EXPECT_FALSE(shown(card.exportButton()));
    EXPECT_FALSE(shown(card.arpButton()));
    EXPECT_FALSE(shown(card.unisonsPanel()));
    // A PDF form also leaves the layout's guide empty.
    EXPECT_TRUE(card.currentLayout().guide.isEmpty());
}

TEST_F(FretboardVisualizerTest, AClickOnAPlayedStateBoxMutesItAndAnotherActivatesIt) {
    int changed = 0;
    // Counts each workingCopyChanged; by the end, only the two real toggles of string 4 may have
    // fired it.
    QObject::connect(&card, &FretboardVisualizer::workingCopyChanged, [&] { ++changed; });
    const QRectF box = card.currentLayout().rowFor(4)->state;
    clickAt(&card, box.center());
    // Muting string 4 drops the strings in use from six to five.
    EXPECT_EQ(stateOf(4), RowState::Muted);
    EXPECT_EQ(card.card().stringsUsed(), 5);
    EXPECT_EQ(changed, 1);
    clickAt(&card, box.center());
    EXPECT_EQ(stateOf(4), RowState::Played);

    // A string the voicing never plays does not react.
    clickAt(&card, card.currentLayout().rowFor(1)->state.center());
    EXPECT_EQ(stateOf(1), RowState::Unused);

    // Nor does anything in a PDF form.
    card.setForm(CardForm::PdfExport);
    clickAt(&card, card.currentLayout().rowFor(4)->state.center());
    EXPECT_EQ(stateOf(4), RowState::Played);
    // Two changes in all: the clicks on unused string 1 and in the PdfExport form emitted nothing.
    EXPECT_EQ(changed, 2);
}

TEST_F(FretboardVisualizerTest, HandsOnTheExportFormAndTheWorkingCopy) {
    std::optional<Voicing> exported;
    card.setExportToggle([&](const Voicing& v) { exported = v; });
    card.setSelectedForPdf(true);
    // The export button's label follows the selection flag: a check mark and "Selected" when
    // chosen, "Export to PDF" otherwise.
    EXPECT_EQ(card.exportButton()->text(), QString::fromUtf8("\u2713 Selected"));
    card.setSelectedForPdf(false);
    EXPECT_EQ(card.exportButton()->text(), "Export to PDF");

    // Muting string 5 leaves no played string moved by P1, so the exported voicing carries an
    // empty pedal combination.
    ASSERT_TRUE(card.toggleString(5)); // the only string P1 moves
    card.exportButton()->click();
    ASSERT_TRUE(exported);
    EXPECT_TRUE(exported->pedalCombo.empty());
    EXPECT_EQ(exported->chordName, "E Major Triad");

    std::string copedentId;
    std::optional<Voicing> starred;
    card.setCurrentCopedent(e9Copedent());
    card.setFavoriteToggle([&](const Voicing& v, const std::string& id) {
        starred = v;
        copedentId = id;
    });
    // The star passes the working copy untouched instead: notes[3] (string 5) is unplayed yet P1
    // remains, and the copedent id comes from setCurrentCopedent.
    card.starButton()->click();
    ASSERT_TRUE(starred);
    EXPECT_EQ(copedentId, e9Copedent()->id);
    EXPECT_FALSE(starred->notes[3].isPlayedInVoicing);
    EXPECT_EQ(starred->pedalCombo, std::vector<std::string>{"P1"}); // the working copy as is
}

TEST_F(FretboardVisualizerTest, UnisonRadioAndFlipButtonChangeTheCard) {
    ASSERT_TRUE(card.unisonsPanel()->isVisibleTo(&card));
    QRadioButton* keep7 = nullptr;
    // Finds the unison radio by its label among the panel's children.
    for (auto* radio : card.unisonsPanel()->findChildren<QRadioButton*>())
        if (radio->text() == "Keep S7") keep7 = radio;
    ASSERT_NE(keep7, nullptr);
    // Keeping string 7 mutes its unison partner, string 3, which carries the same E3.
    keep7->click();
    EXPECT_EQ(stateOf(3), RowState::Muted);
    EXPECT_EQ(stateOf(7), RowState::Played);

    EXPECT_FALSE(card.flipButton()->isVisibleTo(&card)); // E has nothing to flip
    Voicing db = searchedVoicing("Db", {0, 4, 7}, 0, "Major Triad");
    ASSERT_FALSE(db.notes.empty());
    card.setVoicing(db, "Db Major Triad");
    // For Db, the unisons panel is visible exactly when the card reports unison groups.
    EXPECT_EQ(card.unisonsPanel()->isVisibleTo(&card), !card.card().unisonGroups().empty());
    ASSERT_TRUE(card.flipButton()->isVisibleTo(&card));
    EXPECT_EQ(card.flipButton()->text(), QString::fromUtf8("\u266D"));
    // Clicking the flip button switches its label from the flat sign to the sharp sign and
    // respells the title's first line so it starts with C sharp.
    card.flipButton()->click();
    EXPECT_EQ(card.flipButton()->text(), QString::fromUtf8("\u266F"));
    EXPECT_TRUE(card.currentLayout().title.front().text().startsWith(QString::fromUtf8("C\u266F")));
}

TEST_F(FretboardVisualizerTest, FindScalesHandsOverOrReportsNone) {
    std::string root;
    std::vector<std::string> scales;
    card.setScaleHandOff(
        [&](const std::string& r, const std::vector<std::string>& s, const std::string&) {
            root = r;
            scales = s;
        });
    card.findScalesButton()->click();
    // The hand-off receives the card's root name and at least one scale.
    EXPECT_EQ(root, "E");
    EXPECT_FALSE(scales.empty());

    // Twelve strings, one for each semitone 0 to 11, are expected to match no scale: the hand-off
    // is not called, and an info toast carries the message instead.
    Voicing cluster = unisonVoicing();
    cluster.notes.clear();
    for (int pc = 0; pc < 12; ++pc)
        cluster.notes.push_back(stringNote(pc + 1, "E4", "E4", pc, true));
    card.setVoicing(cluster, "E Major Triad");
    QStringList toasts;
    QObject::connect(
        &card, &FretboardVisualizer::toastRequested,
        [&](const QString& message, const QString& type) { toasts << message << type; });
    root.clear();
    card.findScalesButton()->click();
    EXPECT_TRUE(root.empty());
    EXPECT_EQ(toasts, QStringList({"No common scales found for this specific voicing.", "info"}));
}

TEST_F(FretboardVisualizerTest, ArpeggioMarksOneStringAtATimeAndThenEnds) {
    card.playArpeggio();
    EXPECT_TRUE(card.isPlaying());
    // While playing, both play buttons are disabled.
    EXPECT_FALSE(card.arpButton()->isEnabled());
    EXPECT_FALSE(card.pluckButton()->isEnabled());
    waitMs(50);
    EXPECT_EQ(card.soundingStrings(), QSet<int>{8}); // the highest string number first
    card.playPluck();                                // ignored while playing
    EXPECT_EQ(card.soundingStrings(), QSet<int>{8});
    // The wait must cover the whole run; afterwards playing has stopped, no string is marked and
    // the buttons are enabled again.
    waitMs(6 * 333 + 300 + 200);
    EXPECT_FALSE(card.isPlaying());
    EXPECT_TRUE(card.soundingStrings().isEmpty());
    EXPECT_TRUE(card.arpButton()->isEnabled());

    card.playPluck();
    // A pluck marks all six played strings at once, unlike the arpeggio's one at a time.
    EXPECT_EQ(card.soundingStrings().size(), 6);
}

TEST_F(FretboardVisualizerTest, HeightFollowsTheContent) {
    const int withUnisons = card.heightForWidth(640);
    card.setForm(CardForm::PdfExport);
    EXPECT_LT(card.heightForWidth(640), withUnisons); // no actions, unisons or guide
    Voicing more = unisonVoicing();
    // Adding an unplayed ninth string gives eight rows, which must make the card taller than with
    // the seven-row voicing.
    more.notes.push_back(stringNote(9, "D3", "D3", -2, false));
    card.setVoicing(more, "E Major Triad");
    EXPECT_GT(card.heightForWidth(640), 0);
    const int eightRows = card.heightForWidth(640);
    card.setVoicing(unisonVoicing(), "E Major Triad");
    EXPECT_GT(eightRows, card.heightForWidth(640));
}

TEST_F(FretboardVisualizerTest, DrawsIntoAnImageInEveryForm) {
    card.setCurrentCopedent(e9Copedent());
    card.setFavoriteToggle([](const Voicing&, const std::string&) {});
    card.setExportToggle([](const Voicing&) {});
    // Each form is drawn twice, by the widget's render at 640 and by FretboardCardPainter alone at
    // 750, and both must ink more than 2000 pixels.
    for (CardForm form : {CardForm::Interactive, CardForm::PdfPreview, CardForm::PdfExport}) {
        // SCOPED_TRACE tags any failure with the form's integer value.
        SCOPED_TRACE(int(form));
        card.setForm(form);
        card.resize(640, card.heightForWidth(640));
        QImage widgetImage(card.size(), QImage::Format_ARGB32);
        widgetImage.fill(Qt::white);
        card.render(&widgetImage);
        EXPECT_GT(inkedPixels(widgetImage), 2000);

        // The painter alone, as the PDF writer uses it.
        CardPaintOptions options;
        options.form = form;
        const FretboardCardPainter painter(card.card(), options);
        QImage image(750, int(painter.heightForWidth(750)), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        painter.paint(p, 750);
        p.end();
        EXPECT_GT(inkedPixels(image), 2000);
    }
}

} // namespace
} // namespace quendel::app
