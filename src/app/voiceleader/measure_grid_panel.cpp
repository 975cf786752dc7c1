/*
 * Draws and drives the measure grid. MeasureGridBody is a custom-painted widget that lays measures
 * out in rows of the theme's measuresPerRow. Each measure has a number strip with its number and a
 * clear ×, slot cells holding chord pills or "+" placeholders, and beat numbers below. It maps
 * mouse presses, arrow keys and Enter to signals, working on a copy of the measures from the last
 * setGrid. MeasureGridPanel wraps the body with a header holding the title and its inline rename,
 * the measure count with add and remove, and the display-mode and symbols buttons. Neither widget
 * changes the state: every action leaves as a signal and the owner calls setGrid again.
 */
#include "app/voiceleader/measure_grid_panel.h"

#include "app/style/music_font.h"
#include "app/style/voice_leader_theme.h"
#include "app/widgets/view_parts.h"

#include "core/voiceleader/grid_display.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace quendel::app {

namespace {

constexpr int kNumberStrip = 22; // measure number and clear button above the cells
constexpr int kBeatStrip = 16;   // beat numbers under the cells
constexpr int kRowGap = 6;

// Full height of one grid row including the gap below it; measureRect subtracts the gap again.
int rowHeight() {
    return kNumberStrip + voiceLeaderTheme().gridRowHeight + kBeatStrip + kRowGap;
}

// The pill's font size and inner spacing by the length step of its name.
int pillFontPixels(int step) {
    // The step is clamped to 0–4, so any value from pillSizeStep indexes the table; a higher step
    // gives a smaller font and tighter padding, e.g. step 2 gives 13 px text with 8 px padding.
    static const int sizes[] = {15, 14, 13, 12, 11};
    return sizes[std::clamp(step, 0, 4)];
}
int pillPadding(int step) {
    static const int pads[] = {12, 10, 8, 6, 4};
    return pads[std::clamp(step, 0, 4)];
}

} // namespace

MeasureGridBody::MeasureGridBody(QWidget* parent) : QWidget(parent) {
    setObjectName("measureGridBody");
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Height-for-width lets the layout ask heightForWidth, which returns the height of all rows.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMinimumWidth(voiceLeaderTheme().minMeasureWidth * 2);
    // Strong focus lets the body take focus by click or Tab, so keyPressEvent receives the arrow
    // keys.
    setFocusPolicy(Qt::StrongFocus);
}

void MeasureGridBody::setKeyboardSlot(std::optional<Position> slot) {
    // Repaints only when the keyboard slot actually changes.
    if (keyboard_ == slot) return;
    keyboard_ = slot;
    update();
}

void MeasureGridBody::keyPressEvent(QKeyEvent* event) {
    static const std::pair<int, GridStep> kArrows[] = {{Qt::Key_Left, GridStep::Previous},
                                                       {Qt::Key_Right, GridStep::Next},
                                                       {Qt::Key_Up, GridStep::Up},
                                                       {Qt::Key_Down, GridStep::Down}};
    // Arrow keys count only without modifiers, or with the keypad modifier that keypad arrows
    // carry; any other key or modifier falls through to QWidget, which keeps Tab navigation
    // working.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        for (const auto& [key, step] : kArrows)
            if (event->key() == key) {
                Q_EMIT stepRequested(step);
                return;
            }
        // Enter acts on the keyboard slot as a click would; with no keyboard slot it falls
        // through.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && keyboard_) {
            Q_EMIT slotClicked(*keyboard_);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void MeasureGridBody::focusInEvent(QFocusEvent* event) {
    // The keyboard outline is drawn only while focused, so gaining or losing focus needs a
    // repaint.
    update();
    QWidget::focusInEvent(event);
}

void MeasureGridBody::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void MeasureGridBody::setGrid(const VoiceLeaderState& state, std::optional<int> playingMeasure,
                              std::optional<Position> selectedSlot) {
    // Computed from the incoming measures before measures_ is replaced; updateGeometry is called
    // only when the row count differs, so the layout asks for a new height.
    const bool rowsChanged = rowCount() != (static_cast<int>(state.measures.size()) + 3) / 4;
    measures_ = state.measures;
    displayMode_ = state.displayMode;
    useSymbols_ = state.useSymbols;
    tonalCenter_ = state.tonalCenter;
    playing_ = playingMeasure;
    selected_ = selectedSlot;
    if (rowsChanged) updateGeometry();
    update();
}

int MeasureGridBody::rowCount() const {
    const int perRow = voiceLeaderTheme().measuresPerRow;
    // Ceiling division: 9 measures at 4 per row give 3 rows; no measures give 0, which sizeHint
    // and heightForWidth raise to one row.
    return (static_cast<int>(measures_.size()) + perRow - 1) / perRow;
}

QSize MeasureGridBody::sizeHint() const {
    return {voiceLeaderTheme().minMeasureWidth * 4, std::max(1, rowCount()) * rowHeight()};
}

int MeasureGridBody::heightForWidth(int) const {
    return std::max(1, rowCount()) * rowHeight();
}

QRect MeasureGridBody::measureRect(int measureIndex) const {
    const int perRow = voiceLeaderTheme().measuresPerRow;
    const int row = measureIndex / perRow;
    const int column = measureIndex % perRow;
    // Integer division: a 1003 px body at 4 per row gives 250 px measures and leaves 3 px unused
    // at the right.
    const int width = this->width() / perRow;
    // The measure rect stops above the row gap, so hit tests and drawing never reach into the gap.
    return {column * width, row * rowHeight(), width, rowHeight() - kRowGap};
}

QRect MeasureGridBody::slotRect(Position slot) const {
    // Positions outside the measures or their slots give an empty rect, which contains() never
    // matches and the keyboard outline skips.
    if (slot.measureIndex < 0 || slot.measureIndex >= static_cast<int>(measures_.size())) return {};
    const auto& slots = measures_[static_cast<std::size_t>(slot.measureIndex)].slots;
    if (slot.slotIndex < 0 || slot.slotIndex >= static_cast<int>(slots.size())) return {};
    const QRect m = measureRect(slot.measureIndex);
    const int count = std::max<int>(1, static_cast<int>(slots.size()));
    // The cell width comes from integer division too; any remainder stays unused at the measure's
    // right edge.
    const int cellWidth = m.width() / count;
    return {m.left() + slot.slotIndex * cellWidth, m.top() + kNumberStrip, cellWidth,
            voiceLeaderTheme().gridRowHeight};
}

QRect MeasureGridBody::clearButtonRect(int measureIndex) const {
    const QRect m = measureRect(measureIndex);
    // A fixed 18×18 box starting 30 px into the measure, just right of the 24 px area where the
    // number is drawn from x + 6.
    return {m.left() + 30, m.top() + 2, 18, 18};
}

bool MeasureGridBody::event(QEvent* event) {
    // Tooltips are shown only over clear buttons; elsewhere any open tip is hidden and the event
    // is ignored, while still counting as handled.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        for (int m = 0; m < static_cast<int>(measures_.size()); ++m)
            if (clearButtonRect(m).contains(help->pos())) {
                QToolTip::showText(help->globalPos(),
                                   QStringLiteral("Clear all chords in measure %1").arg(m + 1),
                                   this);
                return true;
            }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void MeasureGridBody::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // Measures are scanned in order and the first hit wins; a press that hits nothing emits no
    // signal.
    for (int m = 0; m < static_cast<int>(measures_.size()); ++m) {
        // The clear button is not also a slot click.
        if (clearButtonRect(m).contains(point)) {
            Q_EMIT clearMeasureClicked(m);
            return;
        }
        const auto& slots = measures_[static_cast<std::size_t>(m)].slots;
        for (int s = 0; s < static_cast<int>(slots.size()); ++s)
            if (slotRect({m, s}).contains(point)) {
                Q_EMIT slotClicked({m, s});
                return;
            }
    }
}

// Paints each measure that meets the exposed rect: the playing highlight first, then the number
// and clear mark, the cells with pills or placeholders, the beat numbers, and the separators. The
// keyboard outline comes last so it sits on top.
void MeasureGridBody::paintEvent(QPaintEvent* event) {
    const VoiceLeaderTheme& theme = voiceLeaderTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int perRow = theme.measuresPerRow;
    QFont base = font();
    QFont numberFont = base;
    numberFont.setBold(true);
    numberFont.setPixelSize(12);
    QFont beatFont = base;
    beatFont.setPixelSize(10);
    for (int m = 0; m < static_cast<int>(measures_.size()); ++m) {
        const QRect rect = measureRect(m);
        // Measures outside the exposed area are skipped; measureRect is cheap, so the test runs
        // for every measure.
        if (!rect.intersects(event->rect())) continue;
        const QRect cells(rect.left(), rect.top() + kNumberStrip, rect.width(),
                          theme.gridRowHeight);
        // True only when a measure is playing and it is this one.
        if (playing_ == m) {
            p.setPen(QPen(theme.playingBorder, 2));
            p.setBrush(theme.playingFill);
            p.drawRect(cells.adjusted(1, 1, -1, -1));
        }
        // Number and clear button.
        p.setFont(numberFont);
        p.setPen(theme.text);
        p.drawText(QRect(rect.left() + 6, rect.top(), 24, kNumberStrip),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::number(m + 1));
        const QRect clear = clearButtonRect(m);
        p.setPen(theme.clearButton);
        p.drawText(clear, Qt::AlignCenter, QStringLiteral("\u00D7"));
        // Beats.
        const auto& slots = measures_[static_cast<std::size_t>(m)].slots;
        for (int s = 0; s < static_cast<int>(slots.size()); ++s) {
            const QRect cell = slotRect({m, s});
            // The selection fill is drawn before the divider and the pill, so both stay visible on
            // top of it.
            if (selected_ && *selected_ == Position{m, s}) {
                p.setPen(Qt::NoPen);
                p.setBrush(theme.selectedFill);
                p.drawRect(cell.adjusted(2, 2, -2, -2));
            }
            // A divider is drawn at the left edge of every cell but the first.
            if (s > 0) {
                p.setPen(QPen(theme.beatLine, 1));
                p.drawLine(cell.topLeft(), cell.bottomLeft());
            }
            const auto& chord = slots[static_cast<std::size_t>(s)].chord;
            // The centre is moved 6 px down to leave room for the analysis text, which is drawn in
            // the cell's top 18 px.
            const QPointF centre = QRectF(cell).center() + QPointF(0, 6);
            if (chord) {
                const SlotLabel label = slotLabel(*chord, displayMode_, useSymbols_, tonalCenter_);
                const int step = pillSizeStep(label.name);
                QFont pillFont = musicTextFont(base);
                pillFont.setPixelSize(pillFontPixels(step));
                pillFont.setBold(true);
                p.setFont(pillFont);
                const QString name = fromStd(label.name);
                const int textWidth = p.fontMetrics().horizontalAdvance(name);
                // Pill width is the text plus padding on both sides, capped 4 px short of the
                // cell; e.g. 40 px of text at step 1 gives 60 px in a 100 px cell.
                const int w = std::min(cell.width() - 4, textWidth + 2 * pillPadding(step));
                // 26 px tall with 13 px corner radii, so the ends are semicircles.
                const QRectF pill(centre.x() - w / 2.0, centre.y() - 13, w, 26);
                p.setPen(QPen(theme.pillBorder, 1));
                p.setBrush(theme.pillFill);
                p.drawRoundedRect(pill, 13, 13);
                p.setPen(theme.pillText);
                p.drawText(pill, Qt::AlignCenter, name);
                if (!label.analysis.empty()) {
                    QFont analysisFont = musicTextFont(base);
                    analysisFont.setPixelSize(11);
                    analysisFont.setBold(true);
                    p.setFont(analysisFont);
                    p.setPen(theme.analysisText);
                    p.drawText(QRectF(cell.left(), cell.top(), cell.width(), 18), Qt::AlignCenter,
                               fromStd(label.analysis));
                }
            } else {
                p.setPen(QPen(theme.placeholder, 1, Qt::DashLine));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(centre, 12, 12);
                p.setFont(numberFont);
                p.drawText(QRectF(centre.x() - 12, centre.y() - 12, 24, 24), Qt::AlignCenter,
                           QStringLiteral("+"));
            }
            p.setFont(beatFont);
            p.setPen(theme.mutedText);
            p.drawText(QRect(cell.left(), cell.bottom(), cell.width(), kBeatStrip), Qt::AlignCenter,
                       QString::number(s + 1));
        }
        // A thick line after each measure but the last of its row; a rule under the row.
        const bool lastInRow =
            m % perRow == perRow - 1 || m + 1 == static_cast<int>(measures_.size());
        if (!lastInRow) {
            p.setPen(QPen(theme.measureLine, 3));
            p.drawLine(QPoint(rect.right(), cells.top()), QPoint(rect.right(), cells.bottom()));
        }
        p.setPen(QPen(theme.rowRule, 1));
        // The row rule sits kBeatStrip / 2 − 2 px below the measure rect, inside the row gap.
        p.drawLine(QPoint(rect.left(), rect.bottom() + kBeatStrip / 2 - 2),
                   QPoint(rect.right(), rect.bottom() + kBeatStrip / 2 - 2));
    }
    // The keyboard's slot, while the keys reach the grid.
    if (keyboard_ && hasFocus()) {
        const QRect cell = slotRect(*keyboard_);
        // Skips the outline when the keyboard slot no longer exists in the current measures.
        if (!cell.isEmpty()) {
            p.setPen(QPen(theme.accent, 2, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(cell.adjusted(3, 3, -3, -3), 6, 6);
        }
    }
}

// --- the panel ---

MeasureGridPanel::MeasureGridPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("measureGridPanel");
    setStyleSheet(panelStyle("measureGridPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    title_ = plainLabel(QStringLiteral("Chord Progression"), this, sectionHeadingStyle());
    title_->setObjectName("gridTitle");
    header->addWidget(title_);
    rename_ = new QToolButton(this);
    rename_->setObjectName("renameProgressionButton");
    // The pencil button shows only while a file name is loaded; setGrid and finishRenaming set its
    // visibility.
    rename_->setText(QStringLiteral("\u270E"));
    rename_->setToolTip(QStringLiteral("Rename"));
    rename_->setCursor(Qt::PointingHandCursor);
    header->addWidget(rename_);
    renameRow_ = new QWidget(this);
    auto* renameLayout = new QHBoxLayout(renameRow_);
    renameLayout->setContentsMargins(0, 0, 0, 0);
    nameField_ = new QLineEdit(renameRow_);
    nameField_->setObjectName("progressionNameField");
    nameField_->setPlaceholderText(QStringLiteral("Progression name"));
    renameLayout->addWidget(nameField_);
    auto* save = new QToolButton(renameRow_);
    save->setText(QStringLiteral("\u2713"));
    renameLayout->addWidget(save);
    auto* cancel = new QToolButton(renameRow_);
    cancel->setText(QStringLiteral("\u2715"));
    renameLayout->addWidget(cancel);
    // The rename row replaces the title and pencil while editing; startRenaming and finishRenaming
    // swap them.
    renameRow_->hide();
    header->addWidget(renameRow_);
    header->addStretch(1);
    count_ = plainLabel(QString(), this, fieldLabelStyle());
    header->addWidget(count_);
    remove_ = new QPushButton(QStringLiteral("\u2212"), this);
    remove_->setObjectName("removeMeasureButton");
    remove_->setToolTip(QStringLiteral("Remove the last measure"));
    add_ = new QPushButton(QStringLiteral("+"), this);
    add_->setObjectName("addMeasureButton");
    add_->setToolTip(QStringLiteral("Add a measure"));
    for (QPushButton* b : {remove_, add_}) {
        b->setStyleSheet(outlinedButtonStyle());
        b->setCursor(Qt::PointingHandCursor);
        header->addWidget(b);
    }
    header->addSpacing(12);
    header->addWidget(plainLabel(QStringLiteral("Display:"), this, fieldLabelStyle()));
    display_ = new QPushButton(this);
    display_->setObjectName("displayModeButton");
    display_->setToolTip(
        QStringLiteral("Choose between Chord Names, Roman or Nashville Numerical systems"));
    header->addWidget(display_);
    header->addWidget(plainLabel(QStringLiteral("Symbols:"), this, fieldLabelStyle()));
    symbols_ = new QPushButton(this);
    symbols_->setObjectName("symbolsButton");
    header->addWidget(symbols_);
    for (QPushButton* b : {display_, symbols_}) {
        b->setCursor(Qt::PointingHandCursor);
        // The music text font lets the display and symbols buttons render their musical glyphs.
        b->setFont(musicTextFont(b->font()));
    }
    layout->addLayout(header);

    body_ = new MeasureGridBody(this);
    layout->addWidget(body_);

    // The body's clicks are passed on unchanged; the panel adds no handling of its own.
    connect(body_, &MeasureGridBody::slotClicked, this, &MeasureGridPanel::slotClicked);
    connect(body_, &MeasureGridBody::clearMeasureClicked, this,
            &MeasureGridPanel::clearMeasureClicked);
    connect(add_, &QPushButton::clicked, this, &MeasureGridPanel::addMeasureClicked);
    connect(remove_, &QPushButton::clicked, this, &MeasureGridPanel::removeMeasureClicked);
    connect(display_, &QPushButton::clicked, this, &MeasureGridPanel::displayModeCycled);
    connect(symbols_, &QPushButton::clicked, this, &MeasureGridPanel::symbolsToggled);
    connect(rename_, &QToolButton::clicked, this, &MeasureGridPanel::startRenaming);
    connect(save, &QToolButton::clicked, this, [this] { finishRenaming(true); });
    connect(cancel, &QToolButton::clicked, this, [this] { finishRenaming(false); });
    connect(nameField_, &QLineEdit::returnPressed, this, [this] { finishRenaming(true); });
    // editingFinished also fires when focus leaves, which saves the edit; on Enter it follows
    // returnPressed, and the visibility checks make the second call a no-op.
    connect(nameField_, &QLineEdit::editingFinished, this, [this] {
        if (renameRow_->isVisible()) finishRenaming(true);
    });
    // The filter catches Escape in the name field so it cancels the rename.
    nameField_->installEventFilter(this);
}

bool MeasureGridPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == nameField_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        finishRenaming(false);
        // Returning true keeps the Escape from reaching the line edit.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void MeasureGridPanel::startRenaming() {
    // Prefills the current name, or "Untitled Progression" when none is loaded, and selects it all
    // so typing replaces it.
    nameField_->setText(currentName_.isEmpty() ? QStringLiteral("Untitled Progression")
                                               : currentName_);
    title_->hide();
    rename_->hide();
    renameRow_->show();
    nameField_->setFocus();
    nameField_->selectAll();
}

void MeasureGridPanel::finishRenaming(bool save) {
    // Exits when not renaming, so the several paths that end a rename act once.
    if (!renameRow_->isVisible()) return;
    renameRow_->hide();
    title_->show();
    // The pencil returns only when a file name is loaded.
    rename_->setVisible(!currentName_.isEmpty());
    const QString name = nameField_->text().trimmed();
    // An empty trimmed name is dropped without a signal; the title changes only when setGrid later
    // brings the new name.
    if (save && !name.isEmpty()) Q_EMIT fileNameChanged(name);
}

void MeasureGridPanel::setGrid(const VoiceLeaderState& state, std::optional<int> playingMeasure,
                               std::optional<Position> selectedSlot) {
    // currentName_ is empty when no file is loaded, and gridTitle then receives a null pointer.
    currentName_ = state.loadedFileName ? fromStd(*state.loadedFileName) : QString();
    const std::string* name = state.loadedFileName ? &*state.loadedFileName : nullptr;
    title_->setText(fromStd(gridTitle(name)));
    // While renaming, the pencil stays hidden even if state arrives.
    if (!renameRow_->isVisible()) rename_->setVisible(!currentName_.isEmpty());
    const int measures = static_cast<int>(state.measures.size());
    count_->setText(QStringLiteral("%1 measures").arg(measures));
    // Add and remove are disabled at kMaxGridMeasures and kMinGridMeasures.
    add_->setEnabled(measures < kMaxGridMeasures);
    remove_->setEnabled(measures > kMinGridMeasures);
    // "roman" and "nashville" get their own labels; any other mode shows a dash.
    display_->setText(state.displayMode == "roman"       ? QStringLiteral("\u2502V\u2502")
                      : state.displayMode == "nashville" ? QStringLiteral("NNS")
                                                         : QStringLiteral("\u2014"));
    const auto& theme = voiceLeaderTheme();
    symbols_->setText(state.useSymbols ? QStringLiteral("C\u2212") : QStringLiteral("Cm"));
    // The symbols button's colour comes from the theme's on or off colour, following
    // state.useSymbols.
    symbols_->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; font-weight: 700; padding: 2px 8px; }")
            .arg((state.useSymbols ? theme.symbolsOn : theme.symbolsOff).name()));
    symbols_->setToolTip(QStringLiteral("Current: %1. Click to toggle between standard letters "
                                        "and musical symbols.")
                             .arg(state.useSymbols ? "Symbols" : "Letters"));
    // The body refreshes last, with the same state, playing measure and selected slot.
    body_->setGrid(state, playingMeasure, selectedSlot);
}

} // namespace quendel::app
