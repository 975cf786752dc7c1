/*
 * Draws a progression as a scrollable grid: a fixed label column of strings on the left, then one
 * column per chord with a header of buttons above one row per string, and a toolbar above the
 * viewport. setModel replaces the columns and rows, then refreshes the toolbar and scroll ranges.
 * All geometry is computed on demand from the theme, columnWidth_ and the scroll bar values. The
 * same rectangles serve painting, hit testing and tooltips. A left press stores a Target in
 * pressed_, and a release on the same enabled target emits a signal carrying the column's
 * position. The mouse position is tracked in hovered_. Laid-out text and rounded tiles are cached
 * so repainting mostly copies.
 */
#include "app/voiceleader/progression_tablature.h"

#include "app/fretboard/shade_colors.h"
#include "app/style/music_font.h"
#include "app/style/tablature_theme.h"
#include "app/widgets/view_parts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStaticText>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace quendel::app {

namespace {

// Each call reads tablatureTheme() again, so every size used below follows whatever that function
// returns at the time.
const TablatureTheme& theme() {
    return tablatureTheme();
}

// The vertical places of the header's lines, from the top of a column.
struct HeaderLines {
    int badge = 0;
    int name = 0;
    int nav = 0;
    int controls = 0;
    int rowB = 0;
    int rowC = 0;
    // The whole header's height, measured from the top of a column. Row 0 of the string grid
    // starts here, so contentHeight, rowTop, hit testing and the label column all add it.
    int height = 0;
};

// Each line is placed below the one before it. For example, with headerGap 4, headerLineHeight 16,
// buttonHeight 22, buttonGap 4 and padding 6: badge 4, name 20, nav 44, controls 70, rowB 90, rowC
// 116, height 144.
HeaderLines headerLines() {
    const auto& t = theme();
    HeaderLines h;
    h.badge = t.headerGap;
    h.name = h.badge + t.headerLineHeight;
    h.nav = h.name + t.headerLineHeight + 2 * t.headerGap;
    h.controls = h.nav + t.buttonHeight + t.headerGap;
    h.rowB = h.controls + t.headerLineHeight + t.headerGap;
    h.rowC = h.rowB + t.buttonHeight + t.buttonGap;
    h.height = h.rowC + t.buttonHeight + t.padding;
    return h;
}

// Slot `index` of `count` equal buttons across a column of width `width`.
QRect buttonSlot(int width, int y, int index, int count) {
    // count must be positive. Integer division leaves any leftover pixels at the right. Width 200,
    // padding 6, gap 4 and count 4 give inner 176 and w 44, so slot 2 starts at 6 + 2 × 48 = 102
    // and slot 3 ends at 194, leaving the right padding of 6.
    const auto& t = theme();
    const int inner = width - 2 * t.padding - (count - 1) * t.buttonGap;
    const int w = inner / count;
    return QRect(t.padding + index * (w + t.buttonGap), y, w, t.buttonHeight);
}

// Takes the font by value and returns the changed copy. Because bold defaults to false, any bold
// in the base font is cleared unless asked for.
QFont sized(QFont font, qreal pointSize, bool bold = false) {
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace

// The colour legend: a swatch and a word for every shade the string buttons take.
class TablatureLegend : public QWidget {
public:
    // The entries are read once here, so the legend shows the same shades for the widget's whole
    // life.
    explicit TablatureLegend(QWidget* parent) : QWidget(parent), entries_(tablatureLegend()) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // Sums the same advances paintEvent uses (swatch, small gap, text, legend gap) per entry, so
    // the hint matches what is drawn. The height fits the taller of the text and the swatch.
    QSize sizeHint() const override {
        const QFontMetrics fm(font());
        int width = 0;
        for (const auto& e : entries_)
            width += theme().legendSwatch + theme().smallGap +
                     fm.horizontalAdvance(fromStd(e.text)) + theme().legendGap;
        return QSize(width, std::max(fm.height(), theme().legendSwatch) + theme().smallGap);
    }

protected:
    // Draws the entries left to right from x = 0, each swatch vertically centred, with its word in
    // the muted text colour after it.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFontMetrics fm(font());
        const int s = theme().legendSwatch;
        int x = 0;
        for (const auto& e : entries_) {
            const QRect swatch(x, (height() - s) / 2, s, s);
            p.setPen(shadeBorder(e.shade));
            p.setBrush(shadeBrush(e.shade, swatch));
            p.drawRoundedRect(swatch, theme().cornerRadius, theme().cornerRadius);
            x += s + theme().smallGap;
            const QString text = fromStd(e.text);
            p.setPen(theme().mutedText);
            // The text box is two pixels wider than the measured advance, and x moves on by the
            // advance alone.
            p.drawText(QRect(x, 0, fm.horizontalAdvance(text) + 2, height()), Qt::AlignVCenter,
                       text);
            x += fm.horizontalAdvance(text) + theme().legendGap;
        }
    }

private:
    // A copy of tablatureLegend() taken at construction.
    std::vector<LegendEntry> entries_;
};

ProgressionTablature::ProgressionTablature(QWidget* parent) : QAbstractScrollArea(parent) {
    // The music font is registered before the fonts below are derived through musicTextFont.
    registerMusicFont();
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // Tracking lets mouseMoveEvent update the hover highlight without a button held down.
    viewport()->setMouseTracking(true);
    // paintEvent fills its whole clip rectangle with the background itself, so Qt need not clear
    // the viewport first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);

    const auto& t = theme();
    const QFont base = font();
    // The badge and empty-state fonts come from the plain widget font; the name, text, button and
    // cell fonts go through musicTextFont.
    badgeFont_ = sized(base, t.badgeFont);
    nameFont_ = sized(musicTextFont(base), t.nameFont, true);
    textFont_ = sized(musicTextFont(base), t.textFont);
    buttonFont_ = sized(musicTextFont(base), t.buttonFont);
    cellFont_ = sized(musicTextFont(base), t.cellFont);
    emptyFont_ = sized(base, t.emptyFont);

    // buildToolbar ends in placeToolbar, which sets the viewport's top margin, so the scroll
    // ranges below are computed for the reduced viewport.
    buildToolbar();
    updateScrollBars();
}

ProgressionTablature::~ProgressionTablature() = default;

// --- the bar above the grid ---

void ProgressionTablature::buildToolbar() {
    // The toolbar is a child of the scroll area, not of the viewport, so it does not scroll.
    // placeToolbar keeps it over the top margin.
    toolbar_ = new QWidget(this);
    toolbar_->setObjectName("tablatureToolbar");
    // A plain QWidget paints a style sheet background only with this attribute.
    toolbar_->setAttribute(Qt::WA_StyledBackground);
    toolbar_->setStyleSheet(tablatureToolbarStyleSheet());
    auto* column = new QVBoxLayout(toolbar_);
    column->setContentsMargins(theme().padding, theme().padding, theme().padding, theme().padding);
    column->setSpacing(theme().padding);

    auto* actions = new QHBoxLayout;
    resetButton_ = new QPushButton(tr("Reset"), toolbar_);
    resetButton_->setObjectName("tablatureReset");
    resetButton_->setToolTip(tr("Clear chord results"));
    exportButton_ = new QPushButton(tr("Export to PDF"), toolbar_);
    exportButton_->setObjectName("tablatureExport");
    exportButton_->setToolTip(tr("Export arrangement to PDF"));
    midiButton_ = new QPushButton(tr("Export MIDI"), toolbar_);
    midiButton_->setObjectName("tablatureExportMidi");
    midiButton_->setToolTip(tr("Export arrangement as a MIDI file, as Play sounds it"));
    // All three action buttons share the hand cursor and sit left-aligned, the stretch after them
    // taking the rest of the row.
    for (auto* b : {resetButton_, exportButton_, midiButton_}) {
        b->setCursor(Qt::PointingHandCursor);
        actions->addWidget(b);
    }
    actions->addStretch(1);
    column->addLayout(actions);
    // Clicks become argument-less signals; the host decides what reset and export do.
    connect(resetButton_, &QPushButton::clicked, this, [this] { Q_EMIT resetRequested(); });
    connect(exportButton_, &QPushButton::clicked, this, [this] { Q_EMIT exportRequested(); });
    connect(midiButton_, &QPushButton::clicked, this, [this] { Q_EMIT midiExportRequested(); });

    // This row holds the section label, the swap and note-display buttons and the per-string
    // pills. updateToolbar hides it while there are no columns.
    stringControls_ = new QWidget(toolbar_);
    auto* strings = new QHBoxLayout(stringControls_);
    strings->setContentsMargins(0, 0, 0, 0);
    strings->setSpacing(theme().buttonGap * 2);
    auto* label = new QLabel(tr("String Controls"), stringControls_);
    label->setObjectName("tablatureSectionLabel");
    label->setTextFormat(Qt::PlainText);
    strings->addWidget(label);
    swapButton_ = new QPushButton(QStringLiteral("\u21C5 ") + tr("Swap Order"), stringControls_);
    swapButton_->setObjectName("tablatureSwap");
    swapButton_->setToolTip(tr("Reverse the order of the string buttons"));
    // Left without text here; updateToolbar sets its text and tooltip from the note display mode.
    noteDisplayButton_ = new QPushButton(stringControls_);
    noteDisplayButton_->setObjectName("tablatureNoteDisplay");
    noteDisplayButton_->setToolTip(tr("Show notes, intervals or degrees beside the frets"));
    for (auto* b : {swapButton_, noteDisplayButton_}) {
        b->setCursor(Qt::PointingHandCursor);
        strings->addWidget(b);
    }
    connect(swapButton_, &QPushButton::clicked, this, [this] { Q_EMIT stringOrderSwapped(); });
    connect(noteDisplayButton_, &QPushButton::clicked, this,
            [this] { Q_EMIT noteDisplayCycled(); });
    // Receives the string pill buttons, which updateToolbar creates and deletes.
    pillLayout_ = new QHBoxLayout;
    pillLayout_->setSpacing(theme().buttonGap);
    strings->addLayout(pillLayout_);
    strings->addStretch(1);
    column->addWidget(stringControls_);

    legend_ = new TablatureLegend(toolbar_);
    column->addWidget(legend_);

    // With no pills and mode "none", this sets the note-display button's text. Since columns_ is
    // still empty, it also hides the string controls and legend and disables both exports.
    updateToolbar({}, "none");
}

// Recreates the pill buttons only when the list of string ids changes, order included, since
// std::vector equality is element by element. Going from ids [1,2,3] to [1,2,3] with different
// masks only updates check states and tooltips. Going to [3,2,1] deletes and rebuilds every pill.
void ProgressionTablature::updateToolbar(const std::vector<StringPill>& pills,
                                         const std::string& noteDisplayMode) {
    std::vector<int> ids;
    for (const auto& pill : pills)
        ids.push_back(pill.stringId);
    if (ids != pillIds_) {
        // Deleting a widget also takes it out of pillLayout_.
        for (auto* b : pills_)
            delete b;
        pills_.clear();
        for (const auto& pill : pills) {
            auto* b = new QPushButton(fromStd(pill.label), stringControls_);
            b->setObjectName("tablaturePill");
            b->setCheckable(true);
            b->setCursor(Qt::PointingHandCursor);
            const int id = pill.stringId;
            // The id is captured by value, so each pill reports its own string no matter how the
            // list changes later.
            connect(b, &QPushButton::clicked, this, [this, id] { Q_EMIT maskToggled(id); });
            pillLayout_->addWidget(b);
            pills_.push_back(b);
        }
        pillIds_ = std::move(ids);
    }
    // pills_ and pills have the same length here: either the buttons were just built from pills,
    // or the id lists, and so the counts, are equal.
    for (std::size_t i = 0; i < pills.size(); ++i) {
        pills_[i]->setChecked(!pills[i].masked); // checked while the string shows
        pills_[i]->setToolTip(fromStd(pills[i].tooltip));
    }
    noteDisplayButton_->setText(fromStd(noteDisplayButtonText(noteDisplayMode)));
    noteDisplayButton_->setToolTip(fromStd(noteDisplayButtonTooltip(noteDisplayMode)));
    // Read from columns_, so callers must store the new columns before calling this, as setModel
    // does.
    const bool empty = columns_.empty();
    stringControls_->setVisible(!empty);
    legend_->setVisible(!empty);
    exportButton_->setEnabled(!empty);
    // A file needs at least one chord that sounds.
    midiButton_->setEnabled(
        std::any_of(columns_.begin(), columns_.end(),
                    [](const TablatureColumn& c) { return c.voicing.has_value(); }));
    // Showing or hiding the string controls and legend changes the toolbar's size hint, and so the
    // viewport margin.
    placeToolbar();
}

// The toolbar takes its preferred height across the inside of the frame. The viewport is pushed
// down by the same height, so every viewport coordinate below starts under the toolbar.
void ProgressionTablature::placeToolbar() {
    const int fw = frameWidth();
    const int height = toolbar_->sizeHint().height();
    toolbar_->setGeometry(fw, fw, width() - 2 * fw, height);
    setViewportMargins(0, height, 0, 0);
}

// --- model ---

void ProgressionTablature::setModel(std::vector<TablatureColumn> columns, const Copedent& copedent,
                                    const VoiceLeaderState& state) {
    // Order matters here. columns_ must be set before updateToolbar, which reads it. columnWidth_
    // must be set before updateScrollBars, whose contentWidth depends on it.
    columns_ = std::move(columns);
    rows_ = tablatureRows(copedent, state.maskedStrings);
    // The column width follows the note display mode, since cells may show extra text beside the
    // frets.
    columnWidth_ = theme().columnWidthFor(state.noteDisplayMode);
    // Old hover and press targets hold column indexes and string ids from the previous model, so
    // both are dropped.
    hovered_ = {};
    pressed_ = {};
    updateToolbar(stringPills(copedent, state.maskedStrings, state.stringOrderReversed),
                  state.noteDisplayMode);
    updateScrollBars();
    // minimumSizeHint depends on the number of rows, so the layout must be asked to look again.
    updateGeometry();
    viewport()->update();
}

// Header buttons are enabled through headerButtonEnabled with this flag, so a change needs a
// repaint; an unchanged value returns early.
void ProgressionTablature::setSounding(bool sounding) {
    if (sounding_ == sounding) return;
    sounding_ = sounding;
    viewport()->update();
}

QString ProgressionTablature::emptyText() const {
    // Only an empty grid has text to show; otherwise the result is an empty string.
    return columns_.empty() ? fromStd(TABLATURE_EMPTY_TEXT) : QString();
}

QSize ProgressionTablature::sizeHint() const {
    // The width is a fixed preference; the height is the minimum, which already fits every string
    // row.
    return QSize(900, minimumSizeHint().height());
}

QSize ProgressionTablature::minimumSizeHint() const {
    // Every string row fits: the grid scrolls sideways only, unless the host makes it smaller.
    const int bar = horizontalScrollBar()->sizeHint().height();
    return QSize(theme().labelColumnWidth + theme().columnWidth,
                 toolbar_->sizeHint().height() + contentHeight() + bar + 2 * frameWidth());
}

// --- geometry ---

int ProgressionTablature::contentWidth() const {
    // Includes the label column, because the horizontal range is compared with the whole viewport
    // width.
    return theme().labelColumnWidth + static_cast<int>(columns_.size()) * columnWidth_;
}

int ProgressionTablature::contentHeight() const {
    return headerLines().height + static_cast<int>(rows_.size()) * theme().rowHeight +
           theme().bottomPadding;
}

int ProgressionTablature::columnLeft(int column) const {
    // The viewport x of a column's left edge. Scrolled columns can start left of the label column,
    // and painting clips them to gridArea. For example, label 120, width 200 and scroll 1320 put
    // column 9 at 600.
    return theme().labelColumnWidth + column * columnWidth_ - horizontalScrollBar()->value();
}

int ProgressionTablature::rowTop(int rowIndex) const {
    // Header and rows scroll vertically together, so row 0 sits under the header minus the
    // vertical scroll value.
    return headerLines().height + rowIndex * theme().rowHeight - verticalScrollBar()->value();
}

// A linear search over rows_. It returns -1 when the string id has no row, and every caller checks
// for that.
int ProgressionTablature::rowIndexOf(int stringId) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].stringId == stringId) return static_cast<int>(i);
    return -1;
}

// Rectangles are local to one column, with y = 0 at the top of its header. Placeholder columns
// have only two half-width buttons on the last row. Other columns have Previous at the left and
// Next at the right of the nav line, Pool filling between them, and four equal slots on each of
// rows B and C. Any other action yields an empty rectangle.
QRect ProgressionTablature::headerButtonLocal(const TablatureColumn& column,
                                              TablatureAction action) const {
    const auto& t = theme();
    const HeaderLines h = headerLines();
    const int w = columnWidth_;
    if (column.placeholder) {
        switch (action) {
        case TablatureAction::PlaceholderRefresh:
            return buttonSlot(w, h.rowC, 0, 2);
        case TablatureAction::PlaceholderRemove:
            return buttonSlot(w, h.rowC, 1, 2);
        default:
            return {};
        }
    }
    switch (action) {
    case TablatureAction::Previous:
        return QRect(t.padding, h.nav, t.navButtonWidth, t.buttonHeight);
    case TablatureAction::Pool:
        // Pool gets the width left between the two nav buttons and their gaps. With w 200, padding
        // 6, nav width 24 and gap 4, it starts at 34 and is 132 wide, ending 4 pixels before Next
        // at 170.
        return QRect(t.padding + t.navButtonWidth + t.buttonGap, h.nav,
                     w - 2 * (t.padding + t.navButtonWidth + t.buttonGap), t.buttonHeight);
    case TablatureAction::Next:
        return QRect(w - t.padding - t.navButtonWidth, h.nav, t.navButtonWidth, t.buttonHeight);
    case TablatureAction::Arpeggio:
        return buttonSlot(w, h.rowB, 0, 4);
    case TablatureAction::Block:
        return buttonSlot(w, h.rowB, 1, 4);
    case TablatureAction::PlayFrom:
        return buttonSlot(w, h.rowB, 2, 4);
    case TablatureAction::Lock:
        return buttonSlot(w, h.rowB, 3, 4);
    case TablatureAction::Favorite:
        return buttonSlot(w, h.rowC, 0, 4);
    case TablatureAction::CustomizationCycle:
        return buttonSlot(w, h.rowC, 1, 4);
    case TablatureAction::Manage:
        return buttonSlot(w, h.rowC, 2, 4);
    case TablatureAction::Filter:
        return buttonSlot(w, h.rowC, 3, 4);
    default:
        return {};
    }
}

// y is relative to the top of the row area, not the header. The square button is centred in its
// row height.
QRect ProgressionTablature::stringButtonLocal(int rowIndex) const {
    const auto& t = theme();
    return QRect(t.padding, rowIndex * t.rowHeight + (t.rowHeight - t.stringButtonSize) / 2,
                 t.stringButtonSize, t.stringButtonSize);
}

// The cell starts right of the string button and ends one padding short of the column's right
// edge. It is inset 2 pixels at the top and bottom of its row.
QRect ProgressionTablature::cellLocal(int rowIndex) const {
    const auto& t = theme();
    const int left = t.padding + t.stringButtonSize + t.smallGap;
    return QRect(left, rowIndex * t.rowHeight + 2, columnWidth_ - left - t.padding,
                 t.rowHeight - 4);
}

// Placeholder columns list interval boxes one per row height, counted by box index rather than by
// string.
QRect ProgressionTablature::intervalBoxLocal(int boxIndex) const {
    const auto& t = theme();
    return QRect(t.padding, boxIndex * t.rowHeight + 2, columnWidth_ - 2 * t.padding,
                 t.rowHeight - 4);
}

// The part of the viewport right of the fixed label column. Its width is clamped at zero for a
// very narrow widget.
QRect ProgressionTablature::gridArea() const {
    const QRect all = viewport()->rect();
    return QRect(theme().labelColumnWidth, 0, std::max(0, all.width() - theme().labelColumnWidth),
                 all.height());
}

// A rectangle counts as shown when its centre is inside the area, even if its edges run past it.
// Empty rectangles, such as the empty result headerButtonLocal gives for an unknown action, never
// count.
std::optional<QRect> ProgressionTablature::visible(QRect rect, bool inGrid) const {
    if (rect.isEmpty()) return std::nullopt;
    const QRect area = inGrid ? gridArea() : viewport()->rect();
    if (!area.contains(rect.center())) return std::nullopt;
    return rect;
}

std::optional<QRect> ProgressionTablature::headerButtonRect(int column,
                                                            TablatureAction action) const {
    if (column < 0 || column >= static_cast<int>(columns_.size())) return std::nullopt;
    const TablatureColumn& c = columns_[static_cast<std::size_t>(column)];
    // Only buttons the column actually has get a rectangle.
    if (!c.button(action)) return std::nullopt;
    const QRect local = headerButtonLocal(c, action);
    // The local header y is shifted only by the vertical scroll, since the header starts at
    // content y 0.
    return visible(local.translated(columnLeft(column), -verticalScrollBar()->value()), true);
}

std::optional<QRect> ProgressionTablature::stringButtonRect(int column, int stringId) const {
    const int row = rowIndexOf(stringId);
    if (column < 0 || column >= static_cast<int>(columns_.size()) || row < 0) return std::nullopt;
    if (columns_[static_cast<std::size_t>(column)].placeholder) return std::nullopt;
    // rowTop(0) already adds the header height and subtracts the scroll; the local rectangle adds
    // the row's own offset.
    return visible(stringButtonLocal(row).translated(columnLeft(column), rowTop(0)), true);
}

std::optional<QRect> ProgressionTablature::cellRect(int column, int stringId) const {
    const int row = rowIndexOf(stringId);
    if (column < 0 || column >= static_cast<int>(columns_.size()) || row < 0) return std::nullopt;
    if (columns_[static_cast<std::size_t>(column)].placeholder) return std::nullopt;
    return visible(cellLocal(row).translated(columnLeft(column), rowTop(0)), true);
}

// Finds the box by pitch class, not by index; the first box with that pitch class wins.
std::optional<QRect> ProgressionTablature::intervalBoxRect(int column, int pitchClass) const {
    if (column < 0 || column >= static_cast<int>(columns_.size())) return std::nullopt;
    const auto& boxes = columns_[static_cast<std::size_t>(column)].intervalBoxes;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i].pitchClass == pitchClass)
            return visible(
                intervalBoxLocal(static_cast<int>(i)).translated(columnLeft(column), rowTop(0)),
                true);
    return std::nullopt;
}

// The toggle sits right-aligned in the label column, which never scrolls sideways, so it is
// checked against the whole viewport rather than the grid. There is none while there are no
// columns.
std::optional<QRect> ProgressionTablature::toggleAllRect(int stringId) const {
    const int row = rowIndexOf(stringId);
    if (row < 0 || columns_.empty()) return std::nullopt;
    const auto& t = theme();
    const QRect rect(t.labelColumnWidth - t.padding - t.toggleAllWidth,
                     rowTop(row) + (t.rowHeight - t.buttonHeight) / 2, t.toggleAllWidth,
                     t.buttonHeight);
    return visible(rect, false);
}

// --- hit testing ---

ProgressionTablature::Target ProgressionTablature::targetAt(const QPoint& point) const {
    Target none;
    if (columns_.empty()) return none;
    const auto& t = theme();
    const int contentY = point.y() + verticalScrollBar()->value();
    const HeaderLines h = headerLines();
    if (point.x() < t.labelColumnWidth) {
        if (contentY < h.height) return none;
        // Plain integer division picks the row. With rowHeight 28, a point 60 pixels below the
        // header is in row 2.
        const int row = (contentY - h.height) / t.rowHeight;
        if (row < 0 || row >= static_cast<int>(rows_.size())) return none;
        const int id = rows_[static_cast<std::size_t>(row)].stringId;
        if (const auto rect = toggleAllRect(id); rect && rect->contains(point))
            return Target{Target::Kind::ToggleAll, -1, TablatureAction::Previous, id};
        return none;
    }
    // With x 350, label column 120, scroll 400 and column width 200, contentX is 630, which is
    // index 3 and local x 30.
    const int contentX = point.x() - t.labelColumnWidth + horizontalScrollBar()->value();
    const int index = contentX / columnWidth_;
    if (contentX < 0 || index >= static_cast<int>(columns_.size())) return none;
    const TablatureColumn& c = columns_[static_cast<std::size_t>(index)];
    const QPoint local(contentX - index * columnWidth_, contentY);

    // Buttons are tested before the name area. A point on the badge or name lines gives a Name
    // target, which only carries a tooltip: targetEnabled returns false for it, so it is never
    // pressed.
    if (local.y() < h.height) {
        for (const auto& b : c.buttons)
            if (headerButtonLocal(c, b.action).contains(local))
                return Target{Target::Kind::Header, index, b.action, 0};
        if (local.y() >= h.badge && local.y() < h.nav)
            return Target{Target::Kind::Name, index, TablatureAction::Previous, 0};
        return none;
    }
    const QPoint rowPoint(local.x(), local.y() - h.height);
    // Placeholder columns have no string buttons or cells, only their interval boxes.
    if (c.placeholder) {
        for (std::size_t i = 0; i < c.intervalBoxes.size(); ++i)
            if (intervalBoxLocal(static_cast<int>(i)).contains(rowPoint))
                return Target{Target::Kind::IntervalBox, index, TablatureAction::Previous,
                              c.intervalBoxes[i].pitchClass};
        return none;
    }
    const int row = rowPoint.y() / t.rowHeight;
    if (row < 0 || row >= static_cast<int>(rows_.size())) return none;
    const int id = rows_[static_cast<std::size_t>(row)].stringId;
    // Points in the gaps between the button and the cell, or around them, hit nothing.
    if (stringButtonLocal(row).contains(rowPoint))
        return Target{Target::Kind::StringButton, index, TablatureAction::Previous, id};
    if (cellLocal(row).contains(rowPoint))
        return Target{Target::Kind::Cell, index, TablatureAction::Previous, id};
    return none;
}

// Name and None targets have no rectangle, so they get no hover repaint and no tooltip area.
std::optional<QRect> ProgressionTablature::targetRect(const Target& target) const {
    switch (target.kind) {
    case Target::Kind::Header:
        return headerButtonRect(target.column, target.action);
    case Target::Kind::IntervalBox:
        return intervalBoxRect(target.column, target.value);
    case Target::Kind::StringButton:
        return stringButtonRect(target.column, target.value);
    case Target::Kind::Cell:
        return cellRect(target.column, target.value);
    case Target::Kind::ToggleAll:
        return toggleAllRect(target.value);
    case Target::Kind::Name:
    case Target::Kind::None:
        break;
    }
    return std::nullopt;
}

// Decides whether a target can be pressed and gets the hand cursor. Header buttons also depend on
// sounding_, so they can turn off while a chord plays. Interval boxes are always enabled. String
// buttons need a clickable cell, and note cells need a cell that shows a note.
bool ProgressionTablature::targetEnabled(const Target& target) const {
    if (target.kind == Target::Kind::ToggleAll) {
        const int row = rowIndexOf(target.value);
        return row >= 0 && rows_[static_cast<std::size_t>(row)].toggleAllEnabled;
    }
    if (target.column < 0 || target.column >= static_cast<int>(columns_.size())) return false;
    const TablatureColumn& c = columns_[static_cast<std::size_t>(target.column)];
    switch (target.kind) {
    case Target::Kind::Header:
        return headerButtonEnabled(c, target.action, sounding_);
    case Target::Kind::IntervalBox:
        return true;
    case Target::Kind::StringButton: {
        const TablatureCell* cell = c.cell(target.value);
        return cell && cell->clickable;
    }
    case Target::Kind::Cell: {
        const TablatureCell* cell = c.cell(target.value);
        return cell && cell->showsNote();
    }
    default:
        return false;
    }
}

// The point is not used. A header button the model enables but sounding_ disables gets an
// explanation added to its tooltip.
QString ProgressionTablature::tooltipFor(const Target& target, const QPoint&) const {
    if (target.kind == Target::Kind::ToggleAll) {
        const int row = rowIndexOf(target.value);
        return row < 0 ? QString() : fromStd(rows_[static_cast<std::size_t>(row)].toggleAllTooltip);
    }
    if (target.column < 0 || target.column >= static_cast<int>(columns_.size())) return {};
    const TablatureColumn& c = columns_[static_cast<std::size_t>(target.column)];
    switch (target.kind) {
    case Target::Kind::Header: {
        const TablatureHeaderButton* b = c.button(target.action);
        if (!b) return {};
        QString tip = fromStd(b->tooltip);
        if (b->enabled && !headerButtonEnabled(c, target.action, sounding_))
            tip += tr(" (wait until the chord stops sounding)");
        return tip;
    }
    case Target::Kind::IntervalBox:
        for (const auto& box : c.intervalBoxes)
            if (box.pitchClass == target.value) return fromStd(box.tooltip);
        return {};
    case Target::Kind::StringButton:
        if (const TablatureCell* cell = c.cell(target.value)) return fromStd(cell->buttonTooltip);
        return {};
    case Target::Kind::Cell:
        if (const TablatureCell* cell = c.cell(target.value)) return fromStd(cell->tooltip);
        return {};
    case Target::Kind::Name:
        return fromStd(c.nameTooltip);
    default:
        return {};
    }
}

void ProgressionTablature::activate(const Target& target) {
    // Toggling a whole string concerns every column, so it carries only the string id and no
    // position.
    if (target.kind == Target::Kind::ToggleAll) {
        Q_EMIT allStringsToggled(target.value);
        return;
    }
    if (target.column < 0 || target.column >= static_cast<int>(columns_.size())) return;
    // Copies: a connected slot may hand the widget a new model before this returns.
    const TablatureColumn& c = columns_[static_cast<std::size_t>(target.column)];
    const Position at = c.position;
    // Boxes, string buttons and cells emit at once and return. Only header buttons fall through to
    // the action switch, and any other kind does nothing.
    switch (target.kind) {
    case Target::Kind::IntervalBox:
        // The new filter is worked out from the column's current boxes with the clicked pitch
        // class toggled, and handed over with the position.
        Q_EMIT placeholderFilterChanged(at, placeholderFilterAfterToggle(c, target.value));
        return;
    case Target::Kind::StringButton:
        Q_EMIT stringToggled(at, target.value);
        return;
    case Target::Kind::Cell:
        Q_EMIT noteClicked(at, target.value);
        return;
    case Target::Kind::Header:
        break;
    default:
        return;
    }
    switch (target.action) {
    case TablatureAction::Previous:
        // Previous and Next both ask for a cycle at this position, with a step of -1 and +1.
        Q_EMIT cycleRequested(at, -1);
        break;
    case TablatureAction::Next:
        Q_EMIT cycleRequested(at, 1);
        break;
    case TablatureAction::Pool:
        Q_EMIT alternativesRequested(at);
        break;
    case TablatureAction::Arpeggio:
        // The same signal serves both play buttons: true for an arpeggio, false for a block chord.
        Q_EMIT playRequested(at, true);
        break;
    case TablatureAction::Block:
        Q_EMIT playRequested(at, false);
        break;
    case TablatureAction::PlayFrom:
        Q_EMIT playFromRequested(at);
        break;
    case TablatureAction::Lock:
        Q_EMIT lockToggled(at);
        break;
    case TablatureAction::Favorite:
        Q_EMIT favoriteToggled(at);
        break;
    case TablatureAction::CustomizationCycle:
        Q_EMIT customizationCycled(at);
        break;
    case TablatureAction::Manage:
        Q_EMIT customizationsManaged(at);
        break;
    case TablatureAction::Filter:
        Q_EMIT filterRequested(at);
        break;
    case TablatureAction::PlaceholderRefresh:
        Q_EMIT placeholderRefreshRequested(at);
        break;
    case TablatureAction::PlaceholderRemove:
        Q_EMIT placeholderRemoveRequested(at);
        break;
    }
}

// Repaints the old and the new target's rectangles, grown by 2 pixels so the hover outline is
// covered, then sets the hand cursor only over something that can be pressed.
void ProgressionTablature::setHovered(const Target& target) {
    if (target == hovered_) return;
    // The cast gives the initializer list the element type const Target*, so both addresses fit in
    // it.
    for (const Target* t : {static_cast<const Target*>(&hovered_), &target})
        if (const auto rect = targetRect(*t)) viewport()->update(rect->adjusted(-2, -2, 2, 2));
    hovered_ = target;
    viewport()->setCursor(targetEnabled(target) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// --- events ---

void ProgressionTablature::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const Target target = targetAt(event->position().toPoint());
    // Disabled targets are never stored as pressed, so their release does nothing.
    if (!targetEnabled(target)) return;
    pressed_ = target;
    if (const auto rect = targetRect(target)) viewport()->update(rect->adjusted(-2, -2, 2, 2));
}

void ProgressionTablature::mouseMoveEvent(QMouseEvent* event) {
    setHovered(targetAt(event->position().toPoint()));
}

// The press is cleared and repainted first. Activation needs the release over the same target,
// still enabled, so dragging off a button cancels it.
void ProgressionTablature::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const Target pressed = pressed_;
    pressed_ = {};
    if (const auto rect = targetRect(pressed)) viewport()->update(rect->adjusted(-2, -2, 2, 2));
    if (pressed.kind == Target::Kind::None) return;
    const Target released = targetAt(event->position().toPoint());
    if (released == pressed && targetEnabled(released)) activate(released);
}

// Tooltips are built per target, because the viewport has no child widgets to carry them.
// Returning true consumes the event either way. An empty text hides any tooltip shown, and the
// target's rectangle makes Qt hide the tooltip once the pointer leaves it.
bool ProgressionTablature::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const Target target = targetAt(help->pos());
        const QString text = tooltipFor(target, help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // Chord names come from files: always plain text.
            QToolTip::showText(help->globalPos(),
                               Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal), viewport(),
                               targetRect(target).value_or(QRect()));
        }
        return true;
    }
    // Leaving the viewport clears the hover highlight and cursor.
    if (event->type() == QEvent::Leave) setHovered({});
    return QAbstractScrollArea::viewportEvent(event);
}

// Only a purely vertical wheel turn is redirected, and only when the vertical bar has no range.
// One notch (delta 120) with single step 50 and 3 scroll lines moves 150 pixels; turning the wheel
// down, with a negative delta, moves to the right.
void ProgressionTablature::wheelEvent(QWheelEvent* event) {
    // With nothing to scroll up and down, the wheel moves along the progression.
    const QPoint delta = event->angleDelta();
    if (verticalScrollBar()->maximum() == 0 && delta.x() == 0 && delta.y() != 0) {
        QScrollBar* bar = horizontalScrollBar();
        bar->setValue(bar->value() -
                      delta.y() * bar->singleStep() * QApplication::wheelScrollLines() / 120);
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void ProgressionTablature::resizeEvent(QResizeEvent* event) {
    // The toolbar keeps its place over the top margin and the scroll ranges follow the new
    // viewport size.
    QAbstractScrollArea::resizeEvent(event);
    placeToolbar();
    updateScrollBars();
}

// Every position is computed from the scroll values at paint time, so nothing is moved here; the
// whole viewport is simply repainted.
void ProgressionTablature::scrollContentsBy(int, int) {
    viewport()->update();
}

// The horizontal page step is the grid's width rather than the viewport's, because the label
// column stays put. One single step is a quarter of a column, and a vertical single step is one
// row.
void ProgressionTablature::updateScrollBars() {
    const QSize view = viewport()->size();
    const int gridWidth = std::max(0, view.width() - theme().labelColumnWidth);
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth() - view.width()));
    horizontalScrollBar()->setPageStep(std::max(1, gridWidth));
    horizontalScrollBar()->setSingleStep(std::max(1, columnWidth_ / 4));
    verticalScrollBar()->setRange(0, std::max(0, contentHeight() - view.height()));
    verticalScrollBar()->setPageStep(std::max(1, view.height()));
    verticalScrollBar()->setSingleStep(theme().rowHeight);
}

// --- painting ---

const QFont& ProgressionTablature::fontFor(FontRole role) const {
    switch (role) {
    case FontRole::Badge:
        return badgeFont_;
    case FontRole::Name:
        return nameFont_;
    case FontRole::Button:
        return buttonFont_;
    case FontRole::Cell:
        return cellFont_;
    case FontRole::Empty:
        return emptyFont_;
    case FontRole::Text:
        break;
    }
    return textFont_;
}

// Draws text in a rectangle, either elided to one line or wrapped to the rectangle's width. Only
// the width is in the cache key, so the same layout is reused at any position or height. The
// rectangle's height only matters for vertical centring.
void ProgressionTablature::drawLabel(QPainter& p, FontRole role, const QRect& rect,
                                     Qt::Alignment align, const QString& text, bool wrap) const {
    if (text.isEmpty() || rect.width() <= 0) return;
    // Laid-out texts are kept: painting then only places glyphs. Every key holds the width the
    // text was elided or wrapped to.
    const QString key = QString::number(static_cast<int>(role)) + QLatin1Char(wrap ? 'w' : 'e') +
                        QString::number(rect.width()) + QLatin1Char('|') + text;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        // Clearing the whole cache once it passes 8000 entries bounds memory; later paints lay out
        // again what they need.
        if (texts_.size() > 8000) texts_.clear();
        const QFont& font = fontFor(role);
        QStaticText laid;
        laid.setTextFormat(Qt::PlainText); // names come from files: never markup
        laid.setPerformanceHint(QStaticText::AggressiveCaching);
        if (wrap) {
            laid.setTextWidth(rect.width());
            laid.setText(text);
        } else {
            laid.setText(QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width()));
        }
        // Laying out now with the font means later paints skip the layout step.
        laid.prepare(QTransform(), font);
        it = texts_.insert(key, laid);
    }
    const QSizeF size = it->size();
    qreal x = rect.left();
    if (align & Qt::AlignRight)
        x = rect.right() + 1 - size.width();
    else if (align & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - size.width()) / 2;
    qreal y = rect.top();
    // Text is top-aligned unless vertical centring is asked for.
    if (align & Qt::AlignVCenter) y = rect.top() + (rect.height() - size.height()) / 2;
    p.setFont(fontFor(role));
    p.drawStaticText(QPointF(x, y), *it);
}

// Caches one pixmap per tile size, colours, gradient shade and device pixel ratio. A gradient is
// encoded as -1 - shade, and 0 means none, so no gradient key equals a flat one: shade 0 becomes
// -1 and shade 2 becomes -3. The ratio is kept in hundredths, so 1.5 becomes 150.
void ProgressionTablature::drawTile(QPainter& p, const QRect& rect, const QColor& fill,
                                    const QColor& border, std::optional<Shade> gradient) const {
    if (rect.isEmpty()) return;
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const TileKey key{rect.width(), rect.height(), gradient ? -1 - static_cast<int>(*gradient) : 0,
                      fill.rgba(),  border.rgba(), static_cast<int>(ratio * 100)};
    auto it = tiles_.find(key);
    if (it == tiles_.end()) {
        // Rounded, anti-aliased shapes cost far more to fill than to copy: each is drawn once.
        QPixmap tile(
            QSize(int(std::ceil(rect.width() * ratio)), int(std::ceil(rect.height() * ratio))));
        tile.setDevicePixelRatio(ratio);
        tile.fill(Qt::transparent);
        QPainter tp(&tile);
        tp.setRenderHint(QPainter::Antialiasing);
        // Half-pixel insets put the one-pixel anti-aliased border on pixel centres inside the
        // tile.
        const QRectF area(0.5, 0.5, rect.width() - 1.0, rect.height() - 1.0);
        tp.setPen(border);
        tp.setBrush(gradient ? shadeBrush(*gradient, area) : QBrush(fill));
        tp.drawRoundedRect(area, theme().cornerRadius, theme().cornerRadius);
        tp.end();
        it = tiles_.emplace(key, std::move(tile)).first;
    }
    // The pixmap carries the device pixel ratio, so it is drawn at the rectangle's logical size.
    p.drawPixmap(rect.topLeft(), it->second);
}

void ProgressionTablature::drawShadeTile(QPainter& p, const QRect& rect, Shade shade,
                                         const QColor& border) const {
    // Only the yellow-to-indigo shade is drawn with its gradient brush; every other shade is a
    // flat colour.
    if (shade == Shade::YellowToIndigo)
        drawTile(p, rect, shadeColor(shade), border, shade);
    else
        drawTile(p, rect, shadeColor(shade), border);
}

// Fills the damaged area, then paints only the columns that meet it, clipped to the grid, and the
// label column when the damage reaches it. With an empty model it shows the empty text centred
// instead.
void ProgressionTablature::paintEvent(QPaintEvent* event) {
    const auto& t = theme();
    QPainter p(viewport());
    const QRect clip = event->rect();
    p.fillRect(clip, t.background);
    if (columns_.empty()) {
        p.setPen(t.emptyText);
        drawLabel(p, FontRole::Empty, viewport()->rect(), Qt::AlignCenter, emptyText());
        return;
    }
    const QRect grid = gridArea().intersected(clip);
    if (!grid.isEmpty()) {
        const int scroll = horizontalScrollBar()->value();
        // With the grid from x 120 to 799, scroll 400 and column width 200, columns 2 to 5 are
        // painted.
        const int first = std::max(0, (grid.left() - t.labelColumnWidth + scroll) / columnWidth_);
        const int last = std::min(static_cast<int>(columns_.size()) - 1,
                                  (grid.right() - t.labelColumnWidth + scroll) / columnWidth_);
        p.save();
        p.setClipRect(grid);
        for (int i = first; i <= last; ++i)
            paintColumn(p, i, grid);
        p.restore();
    }
    if (clip.left() < t.labelColumnWidth) paintLabelColumn(p);
}

// Face precedence is disabled, then pressed, then checked (except the favourite, which keeps the
// normal face and marks itself with the star colour), then hovered. The hover outline appears only
// on enabled buttons.
void ProgressionTablature::paintButton(QPainter& p, const QRect& rect,
                                       const TablatureHeaderButton& button, bool enabled,
                                       const Target& target) const {
    const auto& t = theme();
    QColor face = t.buttonFace;
    QColor text = t.buttonText;
    if (!enabled) {
        face = t.buttonDisabledFace;
        text = t.buttonDisabledText;
    } else if (pressed_ == target) {
        face = t.buttonPressed;
    } else if (button.checked && button.action != TablatureAction::Favorite) {
        face = t.buttonChecked;
        text = t.buttonCheckedText;
    } else if (hovered_ == target) {
        face = t.buttonHover;
    }
    if (enabled && button.action == TablatureAction::Favorite) text = t.favoriteStar;
    drawTile(p, rect, face, hovered_ == target && enabled ? t.hoverOutline : t.buttonBorder);
    p.setPen(text);
    drawLabel(p, FontRole::Button, rect, Qt::AlignCenter, fromStd(button.label));
}

void ProgressionTablature::paintHeader(QPainter& p, const TablatureColumn& c, int index,
                                       int left) const {
    const auto& t = theme();
    const HeaderLines h = headerLines();
    const int top = -verticalScrollBar()->value();
    const int w = columnWidth_;
    // Placeholder columns take precedence over locked ones for the header background.
    const QColor background = c.placeholder ? t.placeholderBackground
                              : c.locked    ? t.lockedHeaderBackground
                                            : t.headerBackground;
    p.fillRect(QRect(left, top, w, h.height), background);

    const int textLeft = left + t.padding;
    const int textWidth = w - 2 * t.padding;
    const QRect badgeLine(textLeft, top + h.badge, textWidth, t.headerLineHeight);
    p.setPen(t.badgeText);
    drawLabel(p, FontRole::Badge, badgeLine, Qt::AlignLeft | Qt::AlignVCenter, fromStd(c.badge));
    // The analysis shares the badge line, right-aligned, so a long badge and a long analysis can
    // overlap.
    if (!c.analysis.empty()) {
        p.setPen(t.analysisText);
        drawLabel(p, FontRole::Text, badgeLine, Qt::AlignRight | Qt::AlignVCenter,
                  fromStd(c.analysis));
    }

    p.setPen(c.filtered ? t.filteredName : t.text);
    drawLabel(p, FontRole::Name, QRect(textLeft, top + h.name, textWidth, t.headerLineHeight + 2),
              Qt::AlignLeft | Qt::AlignVCenter, fromStd(c.displayName));

    // A placeholder's message wraps over the space from the nav line down to the last button row.
    // Other columns show their control line instead.
    if (c.placeholder) {
        p.setPen(t.placeholderText);
        drawLabel(p, FontRole::Text, QRect(textLeft, top + h.nav, textWidth, h.rowC - h.nav - 2),
                  Qt::AlignLeft | Qt::AlignTop, fromStd(c.placeholderMessage), true);
    } else {
        p.setPen(t.controlLineText);
        drawLabel(p, FontRole::Text,
                  QRect(textLeft, top + h.controls, textWidth, t.headerLineHeight),
                  Qt::AlignLeft | Qt::AlignVCenter, fromStd(c.controlLine));
    }

    for (const auto& b : c.buttons) {
        const Target target{Target::Kind::Header, index, b.action, 0};
        paintButton(p, headerButtonLocal(c, b.action).translated(left, top), b,
                    headerButtonEnabled(c, b.action, sounding_), target);
    }
}

// Paints one chord column: its header, string rows or interval boxes, and its edge lines. Rows
// come in viewport coordinates from rowTop(0).
void ProgressionTablature::paintColumn(QPainter& p, int index, const QRect& clip) const {
    const auto& t = theme();
    const TablatureColumn& c = columns_[static_cast<std::size_t>(index)];
    const int left = columnLeft(index);
    const int w = columnWidth_;
    const int rowsTop = rowTop(0);
    const HeaderLines h = headerLines();

    // The header is skipped when the damaged area lies wholly below it.
    if (clip.top() < rowsTop) paintHeader(p, c, index, left);

    // Rows in view only.
    const int rowCount = static_cast<int>(rows_.size());
    // The clamps keep the range inside rows_. lastRow can reach -1, so the loop paints nothing
    // when every row is out of view.
    const int firstRow = std::clamp((clip.top() - rowsTop) / t.rowHeight, 0, rowCount);
    const int lastRow = std::clamp((clip.bottom() - rowsTop) / t.rowHeight, -1, rowCount - 1);

    // Interval boxes are all drawn, whatever the visible row range.
    if (c.placeholder) {
        for (std::size_t i = 0; i < c.intervalBoxes.size(); ++i) {
            const auto& box = c.intervalBoxes[i];
            const QRect area = intervalBoxLocal(static_cast<int>(i)).translated(left, rowsTop);
            const Target target{Target::Kind::IntervalBox, index, TablatureAction::Previous,
                                box.pitchClass};
            const QRect check(area.left(), area.center().y() - t.checkBoxSize / 2, t.checkBoxSize,
                              t.checkBoxSize);
            drawTile(p, check, box.checked ? t.buttonChecked : t.buttonFace,
                     hovered_ == target ? t.hoverOutline : t.buttonBorder);
            if (box.checked) {
                p.setRenderHint(QPainter::Antialiasing, true);
                p.setPen(QPen(t.buttonCheckedText, 2));
                // The check mark is a three-point line drawn inside the box with anti-aliasing,
                // which is then turned off again for the rest of the column.
                p.drawPolyline(QPolygonF({QPointF(check.left() + 3, check.center().y()),
                                          QPointF(check.left() + 6, check.bottom() - 3),
                                          QPointF(check.right() - 2, check.top() + 3)}));
                p.setRenderHint(QPainter::Antialiasing, false);
            }
            p.setPen(t.text);
            drawLabel(p, FontRole::Text, area.adjusted(t.checkBoxSize + t.padding, 0, 0, 0),
                      Qt::AlignLeft | Qt::AlignVCenter, fromStd(box.label));
        }
    } else {
        for (int r = firstRow; r <= lastRow; ++r) {
            // Cells are read by row position, so a non-placeholder column's cells must match rows_
            // in order and be at least as many.
            const TablatureCell& cell = c.cells[static_cast<std::size_t>(r)];
            const int top = rowsTop + r * t.rowHeight;
            if (cell.masked) p.fillRect(QRect(left, top, w, t.rowHeight), t.maskedRow);
            // Each row ends in a one-pixel string line along its bottom edge.
            p.fillRect(QRect(left, top + t.rowHeight - 1, w, 1), t.stringLine);

            const QRect button = stringButtonLocal(r).translated(left, rowsTop);
            const Target buttonTarget{Target::Kind::StringButton, index, TablatureAction::Previous,
                                      cell.stringId};
            const QColor buttonBorder = hovered_ == buttonTarget && cell.clickable
                                            ? t.hoverOutline
                                            : shadeBorder(cell.buttonShade);
            // A pressed button is drawn as a darkened flat colour, even for a gradient shade.
            if (pressed_ == buttonTarget)
                drawTile(p, button, shadeColor(cell.buttonShade).darker(t.pressedDarker),
                         buttonBorder);
            else
                drawShadeTile(p, button, cell.buttonShade, buttonBorder);

            // A cell without a note still shows its string button, but no note tile or text.
            if (!cell.showsNote()) continue;
            const QRect area = cellLocal(r).translated(left, rowsTop);
            const Target cellTarget{Target::Kind::Cell, index, TablatureAction::Previous,
                                    cell.stringId};
            const QColor cellBorder =
                hovered_ == cellTarget ? t.hoverOutline : shadeBorder(cell.cellShade);
            if (pressed_ == cellTarget)
                drawTile(p, area, shadeColor(cell.cellShade).darker(t.pressedCellDarker),
                         cellBorder);
            else
                drawShadeTile(p, area, cell.cellShade, cellBorder);
            // The text colour comes from its own shade, separate from the tile's.
            p.setPen(shadeColor(cell.textShade));
            drawLabel(p, FontRole::Cell, area.adjusted(t.smallGap, 0, -t.smallGap, 0),
                      Qt::AlignLeft | Qt::AlignVCenter, fromStd(cell.tabDisplay));
        }
    }

    // Column edges: a heavier line where a measure starts.
    const bool measureStart =
        index == 0 || columns_[static_cast<std::size_t>(index - 1)].position.measureIndex !=
                          c.position.measureIndex;
    // The edge line runs from the header's top to the last row's bottom.
    const int top = rowsTop - h.height;
    const int bottom = rowsTop + rowCount * t.rowHeight;
    p.fillRect(QRect(left, top, measureStart ? t.measureLineWidth : 1, bottom - top),
               measureStart ? t.measureLine : t.gridLine);
    // The last column also closes with a heavy line on its right edge.
    if (index + 1 == static_cast<int>(columns_.size()))
        p.fillRect(QRect(left + w - t.measureLineWidth, top, t.measureLineWidth, bottom - top),
                   t.measureLine);
}

// Paints the fixed label column over the full viewport height, with a "Strings" title on the
// header's name line. Each string row gets a label and a toggle button, using the same geometry
// toggleAllRect uses for hit testing.
void ProgressionTablature::paintLabelColumn(QPainter& p) const {
    const auto& t = theme();
    const HeaderLines h = headerLines();
    const int top = -verticalScrollBar()->value();
    p.fillRect(QRect(0, 0, t.labelColumnWidth, viewport()->height()), t.labelColumn);
    p.setPen(t.mutedText);
    drawLabel(
        p, FontRole::Text,
        QRect(t.padding, top + h.name, t.labelColumnWidth - 2 * t.padding, t.headerLineHeight),
        Qt::AlignLeft | Qt::AlignVCenter, tr("Strings"));
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const TablatureRow& row = rows_[i];
        const int y = rowTop(static_cast<int>(i));
        // Rows wholly above or below the viewport are skipped.
        if (y + t.rowHeight < 0 || y > viewport()->height()) continue;
        // Masked strings are labelled in the disabled text colour.
        p.setPen(row.masked ? t.buttonDisabledText : t.text);
        drawLabel(
            p, FontRole::Cell,
            QRect(t.padding, y, t.labelColumnWidth - t.toggleAllWidth - 2 * t.padding, t.rowHeight),
            Qt::AlignLeft | Qt::AlignVCenter,
            fromStd(row.label) + QStringLiteral(" ") + fromStd(row.openNote));
        const QRect toggle(t.labelColumnWidth - t.padding - t.toggleAllWidth,
                           y + (t.rowHeight - t.buttonHeight) / 2, t.toggleAllWidth,
                           t.buttonHeight);
        const Target target{Target::Kind::ToggleAll, -1, TablatureAction::Previous, row.stringId};
        // The toggle is drawn through paintButton with a button built on the spot, labelled "TG"
        // and unchecked. It is enabled from the row's flag, so it gets the same pressed and hover
        // looks as header buttons.
        paintButton(p, toggle, TablatureHeaderButton{TablatureAction::Previous, "TG", {}, true},
                    row.toggleAllEnabled, target);
    }
    // A one-pixel divider closes the label column on its right edge.
    p.fillRect(QRect(t.labelColumnWidth - 1, 0, 1, viewport()->height()), t.gridLine);
}

} // namespace quendel::app
