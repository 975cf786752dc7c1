#pragma once

#include "app/fretboard/music_text.h"
#include "core/visualizer/fretboard_card.h"

#include <QRectF>
#include <QSet>
#include <QVector>

#include <optional>
#include <string>

class QPainter;

namespace quendel::app {

// The three ways a result card is drawn: on screen with its controls, in the export preview,
// and for the PDF page. The two PDF forms leave out everything that is clicked.
enum class CardForm { Interactive, PdfPreview, PdfExport };

// How far text baselines are raised in a form, in pixels of the card's drawing.
struct CardTextShifts {
    qreal title = 0;
    qreal combination = 0;
    qreal rows = 0;
};

// The raises a raster snapshot of the card needs because it sets text lower than the screen
// does: for the PDF page the title by 15, the combination by 9 and every row text by 7; for the
// export preview the title by 6 and the combination by 1. The painter draws text where it
// belongs on every device and applies these only when asked to (`CardPaintOptions::textShifts`),
// for a caller that rasterises the card in a way that moves its text.
CardTextShifts cardTextShifts(CardForm form);

struct CardPaintOptions {
    CardForm form = CardForm::Interactive;
    std::string intervalDisplayMode = "intervals";
    bool isFavorite = false;
    const Copedent* fallbackCopedent = nullptr; // names controls when the voicing has no copedent
    QSet<int> soundingStrings;                  // markers drawn larger
    // Room kept for the controls the card widget lays over the drawing (screen form only).
    qreal actionRowHeight = 0;
    qreal unisonsHeight = 0;
    bool flipButton = false;                  // keep room beside the title for the ♯/♭ button
    std::optional<CardTextShifts> textShifts; // baselines raised; none by default
    // Rows of strings the voicing does not play as a light outline instead of a red bar (for
    // print: a page of cards would otherwise take much red ink).
    bool lightUnusedRows = false;

    bool isPdf() const { return form != CardForm::Interactive; }
};

struct CardRowLayout {
    CardRow row;
    QRectF area;
    QRectF label;
    QRectF bar;
    QRectF marker; // empty when the row has no marker
    QRectF state;
    MusicText stringText;   // "S3"
    MusicText openNoteText; // "• G♯"
    MusicText markerText;
    MusicText noteText;    // the state box's note
    MusicText controlText; // the state box's control names
};

struct CardGuideItem {
    Shade shade;
    QRectF swatch;
    QRectF labelBox;
    MusicText label;
};

// Where everything of a card goes at one width.
struct CardLayout {
    qreal width = 0;
    qreal height = 0;
    QRectF card;
    QRectF titleBox;
    QVector<MusicText> title;
    QRectF flipButton; // empty without the button
    QRectF combinationBox;
    QVector<MusicText> combination;
    QRectF actionRow; // empty when not shown
    QRectF unisons;   // empty when not shown
    QRectF guide;     // empty when not shown
    QVector<CardGuideItem> guideItems;
    QVector<CardRowLayout> rows;

    const CardRowLayout* rowFor(int stringId) const;
};

// The colour guide of the card: shade and label of each string state.
struct CardGuideEntry {
    Shade shade;
    const char* label;
};
const QVector<CardGuideEntry>& cardGuideEntries();

// Draws a result card into any painter (a widget, an image, a PDF page) as vector shapes and
// real text. Sizes are in pixels of the drawing; scale the painter to place the card elsewhere.
class FretboardCardPainter {
public:
    FretboardCardPainter(const FretboardCard& card, CardPaintOptions options);

    CardLayout layout(qreal width) const;
    qreal heightForWidth(qreal width) const { return layout(width).height; }

    void paint(QPainter& painter, const CardLayout& layout) const;
    void paint(QPainter& painter, qreal width) const { paint(painter, layout(width)); }

    // Lays the card out `layoutWidth` pixels wide and draws it into the box at its top left,
    // scaled evenly so that it fits. Answers the rectangle it covered.
    QRectF paintInto(QPainter& painter, const QRectF& target, qreal layoutWidth = 750) const;

    const CardPaintOptions& options() const { return options_; }

private:
    void paintHeader(QPainter& painter, const CardLayout& layout) const;
    void paintGuide(QPainter& painter, const CardLayout& layout) const;
    void paintRow(QPainter& painter, const CardRowLayout& row) const;
    bool lightRow(const CardRowLayout& row) const;
    CardTextShifts shifts() const;

    const FretboardCard& card_;
    CardPaintOptions options_;
};

} // namespace quendel::app
