/*
 * Lays out and paints one fretboard result card. The card has a header with the chord title and
 * control combination, then an optional action row, unisons area and colour guide, then one row
 * per string with a label box, a string bar with its fret marker, and a state box. layout computes
 * every rectangle and shaped text for a given width from top to bottom, and ends with the card's
 * height. paint only draws a CardLayout, so layout and drawing use the same geometry. The PDF
 * forms leave out the flip button, action row, unisons and guide.
 */
#include "app/fretboard/fretboard_card_painter.h"

#include "app/fretboard/scaled_paint.h"

#include "app/fretboard/shade_colors.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quendel::app {

namespace {

constexpr qreal PADDING = 14;
constexpr qreal GAP = 10;
constexpr qreal CORNER = 10;
constexpr qreal ROW_HEIGHT = 34;
constexpr qreal ROW_GAP = 6;
constexpr qreal MARKER_HEIGHT = 24;
constexpr qreal MARKER_PADDING = 7;
constexpr qreal SOUNDING_SCALE = 1.3;
constexpr qreal FLIP_SIZE = 26;
constexpr qreal TITLE_PX = 19;
constexpr qreal COMBINATION_PX = 14;
constexpr qreal ROW_PX = 13;
constexpr qreal CONTROL_PX = 11;
constexpr qreal MARKER_PX = 12;
constexpr qreal GUIDE_PX = 12;
constexpr qreal GUIDE_SWATCH = 12;
constexpr qreal GUIDE_LINE = 18;
constexpr qsizetype MAX_COMBINATION_LINES = 4; // long control names are cut short after that

const QColor CARD_BORDER(0xe5, 0xe7, 0xeb);
const QColor FAVORITE_BACKGROUND(0xef, 0xf6, 0xff);
const QColor FAVORITE_BORDER(0x3b, 0x82, 0xf6);
const QColor TITLE_COLOUR(0x1f, 0x29, 0x37);
const QColor COMBINATION_COLOUR(0x1d, 0x4e, 0xd8);
const QColor LABEL_BACKGROUND(0xf3, 0xf4, 0xf6);
const QColor LABEL_BORDER(0xd1, 0xd5, 0xdb);
const QColor LABEL_TEXT(0x37, 0x41, 0x51);
const QColor BAR_COLOUR(0xc4, 0xc9, 0xd1);
const QColor MARKER_COLOUR(0x25, 0x63, 0xeb);
const QColor MARKER_SOUNDING(0x1d, 0x4e, 0xd8);
const QColor GUIDE_TEXT(0x4b, 0x55, 0x63);
const QColor LIGHT_UNUSED_BORDER(0xfc, 0xa5, 0xa5);
const QColor LIGHT_UNUSED_CROSS(0xf8, 0x71, 0x71);

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// Returns text lifts for the two PDF forms and the default for the interactive card. The painter
// reads lifts only from options_.textShifts.
CardTextShifts cardTextShifts(CardForm form) {
    switch (form) {
    case CardForm::PdfExport:
        return {15, 9, 7};
    case CardForm::PdfPreview:
        return {6, 1, 0};
    case CardForm::Interactive:
        break;
    }
    return {};
}

const QVector<CardGuideEntry>& cardGuideEntries() {
    // Built once on first use. The order here is the left-to-right order in which the guide lays
    // out its entries.
    static const QVector<CardGuideEntry> entries = {
        {Shade::Green, "Played (Click to Mute)"}, {Shade::Yellow, "Unison Strings"},
        {Shade::Indigo, "Split Applied"},         {Shade::Grey, "Muted (Click to Activate)"},
        {Shade::Red, "Unused in Voicing"},
    };
    return entries;
}

const CardRowLayout* CardLayout::rowFor(int stringId) const {
    // Linear search by string id; null when no row has that id.
    for (const auto& r : rows)
        if (r.row.stringId == stringId) return &r;
    return nullptr;
}

FretboardCardPainter::FretboardCardPainter(const FretboardCard& card, CardPaintOptions options)
    : card_(card), options_(std::move(options)) {}

CardTextShifts FretboardCardPainter::shifts() const {
    // Without shifts in the options, no text is lifted.
    return options_.textShifts.value_or(CardTextShifts{});
}

CardLayout FretboardCardPainter::layout(qreal width) const {
    CardLayout out;
    out.width = width;
    // Inner width never drops below 120. A 200 px card gives 200 - 28 = 172.
    const qreal inner = std::max<qreal>(width - 2 * PADDING, 120);
    const qreal left = PADDING;
    qreal y = PADDING;

    // Header: the title in the left three quarters (with room for the ♯/♭ button), the
    // combination in the right quarter.
    const bool flip = !options_.isPdf() && options_.flipButton;
    // With inner 400 and the flip button shown: 300 - 34 - 8 = 258 px for the title.
    const qreal titleWidth = inner * 0.75 - (flip ? FLIP_SIZE + 8 : 0) - 8;
    out.title = MusicText::wrapped(qs(card_.title()), drawingFont(TITLE_PX, true), titleWidth);
    qreal titleHeight = 0;
    for (const auto& line : out.title)
        titleHeight += line.lineSpacing();
    out.titleBox = QRectF(left, y, titleWidth, titleHeight);
    // The button sits 8 px right of the first title line's text, centred on that line, so it
    // follows a short title and not the box edge.
    if (flip && !out.title.isEmpty()) {
        const MusicText& first = out.title.front();
        out.flipButton = QRectF(left + first.width() + 8, y + (first.lineSpacing() - FLIP_SIZE) / 2,
                                FLIP_SIZE, FLIP_SIZE);
    }
    const qreal comboWidth = inner * 0.25;
    out.combination = MusicText::wrapped(qs(card_.combinationText(options_.fallbackCopedent)),
                                         drawingFont(COMBINATION_PX, true), comboWidth, false);
    // Keeps the first four lines and appends an ellipsis to the fourth. Six wrapped lines become
    // four, the last ending in "…".
    if (out.combination.size() > MAX_COMBINATION_LINES) {
        const QString rest =
            out.combination[MAX_COMBINATION_LINES - 1].text() + QStringLiteral("\u2026");
        out.combination.resize(MAX_COMBINATION_LINES);
        out.combination.back() = MusicText::plain(rest, out.combination.back().font());
    }
    // Eliding trims any line still wider than the quarter column, including the ellipsis line
    // built above.
    for (auto& line : out.combination)
        line = line.elided(comboWidth); // control names are the player's own
    qreal comboHeight = 0;
    for (const auto& line : out.combination)
        comboHeight += line.lineSpacing();
    out.combinationBox = QRectF(left + inner - comboWidth, y, comboWidth, comboHeight);
    // The header is as tall as its tallest part, so a one-line title beside the 26 px flip button
    // still reserves 26 px.
    y += std::max({titleHeight, comboHeight, flip ? FLIP_SIZE : qreal(0)}) + GAP;

    if (!options_.isPdf()) {
        // A zero height leaves the action row or the unisons out, along with their gap.
        if (options_.actionRowHeight > 0) {
            out.actionRow = QRectF(left, y, inner, options_.actionRowHeight);
            y += options_.actionRowHeight + GAP;
        }
        if (options_.unisonsHeight > 0) {
            out.unisons = QRectF(left, y, inner, options_.unisonsHeight);
            y += options_.unisonsHeight + GAP;
        }
        // Colour guide: the entries flow into as many lines as they need, centred.
        const QFont guideFont = drawingFont(GUIDE_PX);
        // Fills lines greedily. An entry starts a new line when it plus the 14 px spacing would
        // pass inner, but an empty line always takes the entry, however wide.
        QVector<QVector<CardGuideItem>> lines(1);
        QVector<qreal> lineWidths(1, 0);
        for (const auto& entry : cardGuideEntries()) {
            CardGuideItem item;
            item.shade = entry.shade;
            item.label = MusicText::plain(QString::fromUtf8(entry.label), guideFont);
            const qreal itemWidth = GUIDE_SWATCH + 5 + item.label.width();
            if (!lines.back().isEmpty() && lineWidths.back() + 14 + itemWidth > inner) {
                lines.push_back({});
                lineWidths.push_back(0);
            }
            if (!lines.back().isEmpty()) lineWidths.back() += 14;
            // Positions are relative to the line's start and are shifted once the line's full
            // width is known.
            item.swatch = QRectF(lineWidths.back(), 0, GUIDE_SWATCH, GUIDE_SWATCH);
            item.labelBox =
                QRectF(lineWidths.back() + GUIDE_SWATCH + 5, 0, item.label.width(), GUIDE_LINE);
            lineWidths.back() += itemWidth;
            lines.back().push_back(item);
        }
        for (int i = 0; i < lines.size(); ++i) {
            // Centres each line: with inner 300, a 240 px line starts at left + 30.
            const qreal dx = left + (inner - lineWidths[i]) / 2;
            const qreal dy = y + i * GUIDE_LINE;
            for (auto item : lines[i]) {
                // The 12 px swatch sits (18 - 12) / 2 = 3 px down in its 18 px line.
                item.swatch.translate(dx, dy + (GUIDE_LINE - GUIDE_SWATCH) / 2);
                item.labelBox.translate(dx, dy);
                out.guideItems.push_back(item);
            }
        }
        out.guide = QRectF(left, y, inner, lines.size() * GUIDE_LINE);
        y += out.guide.height() + GAP;
    }

    // Rows: label box, string bar with its marker, state box.
    const qreal labelWidth = std::clamp(inner * 0.15, qreal(72), qreal(110));
    const qreal stateWidth = std::clamp(inner * 0.30, qreal(110), qreal(240));
    const QFont rowFont = drawingFont(ROW_PX);
    const QFont rowBold = drawingFont(ROW_PX, true);
    const QFont markerFont = drawingFont(MARKER_PX, true);
    const QFont controlFont = drawingFont(CONTROL_PX, false, true);
    const auto rows = card_.rows(options_.intervalDisplayMode, options_.fallbackCopedent);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        CardRowLayout r;
        r.row = rows[i];
        r.area = QRectF(left, y, inner, ROW_HEIGHT);
        r.label = QRectF(left, y, labelWidth, ROW_HEIGHT);
        r.state = QRectF(left + inner - stateWidth, y, stateWidth, ROW_HEIGHT);
        const qreal barLeft = r.label.right() + 10;
        // The bar never goes below 10 px when label and state fill a narrow card.
        const qreal barWidth = std::max<qreal>(r.state.left() - 10 - barLeft, 10);
        r.bar = QRectF(barLeft, y, barWidth, ROW_HEIGHT);

        r.stringText = MusicText(qs(r.row.label), rowBold);
        r.openNoteText = MusicText(QStringLiteral(" \u2022 ") + qs(r.row.openNote), rowFont);
        if (r.row.hasMarker) {
            // The marker text is fitted to the bar minus padding. The marker is at least 40 px
            // wide but never wider than the bar.
            r.markerText =
                MusicText::fitted(qs(r.row.markerText), markerFont, barWidth - 2 * MARKER_PADDING);
            const qreal markerWidth =
                std::min(barWidth, std::max<qreal>(r.markerText.width() + 2 * MARKER_PADDING, 40));
            // Late frets would push the marker off the bar; it stops at the bar's end.
            const qreal markerLeft = std::clamp(barLeft + getMarkerLeft(r.row.fret, barWidth),
                                                barLeft, barLeft + barWidth - markerWidth);
            r.marker = QRectF(markerLeft, y + (ROW_HEIGHT - MARKER_HEIGHT) / 2, markerWidth,
                              MARKER_HEIGHT);
        }
        if (r.row.state == RowState::Played) {
            r.noteText = MusicText(qs(r.row.spelledNote), rowBold);
            if (!r.row.controlNames.empty()) {
                // Room for control names is the state width less 8 px on each side, the note and a
                // 12 px gap, and never below 20 px.
                const qreal room =
                    std::max<qreal>(stateWidth - 8 - r.noteText.width() - 12 - 8, 20);
                r.controlText =
                    MusicText::fitted(qs(r.row.controlNames), controlFont, room, 7, false)
                        .elided(room);
            }
        } else {
            // Rows that are not played show a cross in place of a note.
            r.noteText = MusicText::plain(QStringLiteral("\u2717"), rowBold);
        }
        out.rows.push_back(std::move(r));
        // The row gap goes only between rows, never after the last one.
        y += ROW_HEIGHT + (i + 1 < rows.size() ? ROW_GAP : 0);
    }
    y += PADDING;
    // Rounded up to a whole number so a surface sized from it keeps the bottom padding.
    out.height = std::ceil(y);
    out.card = QRectF(0, 0, width, out.height);
    return out;
}

void FretboardCardPainter::paint(QPainter& painter, const CardLayout& layout) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Card: light blue with a blue border for a favourite, white otherwise.
    const qreal borderWidth = options_.isFavorite ? 2 : 1;
    // Inset by half the pen width so the whole stroke falls inside layout.card. A favourite's 2 px
    // border is inset 1 px.
    const QRectF card =
        layout.card.adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    painter.setPen(QPen(options_.isFavorite ? FAVORITE_BORDER : CARD_BORDER, borderWidth));
    painter.setBrush(options_.isFavorite ? FAVORITE_BACKGROUND : QColor(Qt::white));
    painter.drawRoundedRect(card, CORNER, CORNER);

    paintHeader(painter, layout);
    // The guide rectangle is empty in the PDF forms, so no guide is drawn there.
    if (!layout.guide.isEmpty()) paintGuide(painter, layout);
    for (const auto& row : layout.rows)
        paintRow(painter, row);
    painter.restore();
}

QRectF FretboardCardPainter::paintInto(QPainter& painter, const QRectF& target,
                                       qreal layoutWidth) const {
    return paintScaledInto(*this, painter, target, layoutWidth);
}

void FretboardCardPainter::paintHeader(QPainter& painter, const CardLayout& layout) const {
    const CardTextShifts raise = shifts();
    painter.setPen(TITLE_COLOUR);
    qreal y = layout.titleBox.top();
    for (const auto& line : layout.title) {
        // The baseline is the line's top plus its ascent, minus the form's title lift.
        line.draw(painter, QPointF(layout.titleBox.left(), y + line.ascent() - raise.title));
        y += line.lineSpacing();
    }
    painter.setPen(COMBINATION_COLOUR);
    y = layout.combinationBox.top();
    for (const auto& line : layout.combination) {
        // Combination lines are right-aligned to the box's right edge.
        line.draw(painter, QPointF(layout.combinationBox.right() - line.width(),
                                   y + line.ascent() - raise.combination));
        y += line.lineSpacing();
    }
}

void FretboardCardPainter::paintGuide(QPainter& painter, const CardLayout& layout) const {
    for (const auto& item : layout.guideItems) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadeColor(item.shade));
        painter.drawRoundedRect(item.swatch, 3, 3);
        painter.setPen(GUIDE_TEXT);
        item.label.drawIn(painter, item.labelBox, Qt::AlignLeft);
    }
}

void FretboardCardPainter::paintRow(QPainter& painter, const CardRowLayout& r) const {
    const qreal raise = shifts().rows;

    // Label box: "S3 • G♯".
    painter.setPen(QPen(LABEL_BORDER, 1));
    painter.setBrush(LABEL_BACKGROUND);
    painter.drawRoundedRect(r.label.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.setPen(LABEL_TEXT);
    // The string name and open note are measured together and centred as one unit in the label
    // box.
    const qreal labelWidth = r.stringText.width() + r.openNoteText.width();
    const qreal labelLeft = r.label.center().x() - labelWidth / 2;
    r.stringText.drawIn(painter,
                        QRectF(labelLeft, r.label.top(), r.stringText.width(), r.label.height()),
                        Qt::AlignLeft, raise);
    r.openNoteText.drawIn(painter,
                          QRectF(labelLeft + r.stringText.width(), r.label.top(),
                                 r.openNoteText.width(), r.label.height()),
                          Qt::AlignLeft, raise);

    // String bar.
    painter.setPen(Qt::NoPen);
    painter.setBrush(BAR_COLOUR);
    // The bar is a 3 px rule across the row's middle, not the full row height.
    painter.drawRoundedRect(QRectF(r.bar.left(), r.bar.center().y() - 1.5, r.bar.width(), 3), 1.5,
                            1.5);

    // Marker, larger while its string sounds.
    if (!r.marker.isEmpty()) {
        const bool sounding = options_.soundingStrings.contains(r.row.stringId);
        painter.save();
        // Scales about the marker's centre (translate there, scale, translate back), so a sounding
        // marker grows 1.3 times in place.
        if (sounding) {
            painter.translate(r.marker.center());
            painter.scale(SOUNDING_SCALE, SOUNDING_SCALE);
            painter.translate(-r.marker.center());
        }
        painter.setBrush(sounding ? MARKER_SOUNDING : MARKER_COLOUR);
        painter.setPen(sounding ? QPen(QColor(0x93, 0xc5, 0xfd), 2) : Qt::NoPen);
        painter.drawRoundedRect(r.marker, MARKER_HEIGHT / 2, MARKER_HEIGHT / 2);
        painter.setPen(Qt::white);
        r.markerText.drawIn(painter, r.marker, Qt::AlignHCenter, raise);
        // Restoring undoes the scale and pen before the state box is drawn.
        painter.restore();
    }

    // State box.
    const QRectF box = r.state.adjusted(0.5, 0.5, -0.5, -0.5);
    const Shade background = r.row.stateBackground;
    // A light unused row gets a white box with a red outline and a red cross, and returns before
    // the shaded drawing.
    if (lightRow(r)) {
        painter.setPen(QPen(LIGHT_UNUSED_BORDER, 1));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(box, 6, 6);
        painter.setPen(LIGHT_UNUSED_CROSS);
        r.noteText.drawIn(painter, box, Qt::AlignHCenter, raise);
        return;
    }
    painter.setPen(QPen(shadeBorder(background), 1));
    painter.setBrush(shadeBrush(background, box));
    painter.drawRoundedRect(box, 6, 6);
    if (r.row.state == RowState::Played) {
        painter.setPen(shadeColor(r.row.area.text));
        // The note is aligned left and the control names right, in the same box padded 8 px on
        // each side.
        r.noteText.drawIn(painter, box.adjusted(8, 0, -8, 0), Qt::AlignLeft, raise);
        if (!r.controlText.isEmpty()) {
            painter.setPen(shadeColor(r.row.controlTextColor));
            r.controlText.drawIn(painter, box.adjusted(8, 0, -8, 0), Qt::AlignRight, raise);
        }
    } else {
        painter.setPen(Qt::white);
        r.noteText.drawIn(painter, box, Qt::AlignHCenter, raise);
    }
}

bool FretboardCardPainter::lightRow(const CardRowLayout& r) const {
    // True only when the options ask for light unused rows and this row's state is Unused.
    return options_.lightUnusedRows && r.row.state == RowState::Unused;
}

} // namespace quendel::app
