/*
 * Shows a dimmed overlay over its parent with a chord wheel and a copy/paste panel, and turns
 * wheel clicks into chord, more-chords or erase signals and panel clicks into copy or paste
 * signals. open() stores the key, measure count, selected measure and clipboard size, rebuilds the
 * segments and refreshes the panel before showing. Geometry is worked out from the widget size by
 * currentLayout() on every paint, hit test and point conversion. A parent resize, caught by the
 * event filter, therefore only needs followParent() to re-place the widget and the panel. Hover
 * lives in hover_ and repaints only when it changes, and every action path ends in closeMenu().
 */
#include "app/voiceleader/radial_chord_menu.h"

#include "app/style/music_font.h"
#include "app/style/radial_menu_theme.h"
#include "app/widgets/view_parts.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace quendel::app {

namespace {

// Square bounding box, in wheel units, of a circle centred on the wheel centre; radius 100 gives
// (c-100, c-100, 200, 200) for centre c.
QRectF circleRect(double radius) {
    return {kWheelCentre - radius, kWheelCentre - radius, 2 * radius, 2 * radius};
}

// Qt measures arcs counter-clockwise from three o'clock; the wheel clockwise from twelve.
double qtAngle(double wheelAngle) {
    // For example, wheel 0 (twelve o'clock) becomes Qt 90, and wheel 90 (three o'clock) becomes Qt
    // 0.
    return 90.0 - wheelAngle;
}

QPainterPath segmentPath(const WheelSegment& segment) {
    const QRectF outer = circleRect(segment.bounds.outerRadius);
    const QRectF inner = circleRect(segment.bounds.innerRadius);
    const double start = qtAngle(segment.startAngle);
    QPainterPath path;
    // Puts the pen on the outer circle at the start angle without drawing a line from the path
    // origin.
    path.arcMoveTo(outer, start);
    // A negative span sweeps clockwise in Qt, which is the wheel's direction.
    path.arcTo(outer, start, -kSegmentSpan);
    // arcTo first draws a straight radial edge from the outer arc's end down to the inner circle,
    // then sweeps back counter-clockwise to the start angle.
    path.arcTo(inner, start - kSegmentSpan, kSegmentSpan);
    // Closing adds the second radial edge back to the outer circle.
    path.closeSubpath();
    return path;
}

// The top (more chords) or bottom (erase) half of the centre disc.
QPainterPath centreHalfPath(bool top) {
    QPainterPath path;
    path.moveTo(kWheelCentre, kWheelCentre);
    // From the centre, arcTo draws the radius to the arc start and then sweeps 180 degrees
    // counter-clockwise: from three o'clock over the top, or from nine o'clock under the bottom.
    path.arcTo(circleRect(kCentreRadius), top ? 0 : 180, 180);
    path.closeSubpath();
    return path;
}

QString twoLines(const std::array<std::string_view, 2>& lines) {
    return fromStd(lines[0]) + '\n' + fromStd(lines[1]);
}

// A text box in wheel units around `centre`, wide enough for any chord name of the wheel.
QRectF textBox(WheelPoint centre) {
    constexpr double halfWidth = 70;
    constexpr double halfHeight = 30;
    return {centre.x - halfWidth, centre.y - halfHeight, 2 * halfWidth, 2 * halfHeight};
}

QFont wheelFont(const QFont& base, qreal pixelSize) {
    QFont font = musicTextFont(base);
    font.setBold(true);
    // setPixelSize takes whole pixels, so the theme's fractional size is rounded.
    font.setPixelSize(qRound(pixelSize));
    return font;
}

// Position of a run length in kMeasureRunLengths, which is also its index in the button arrays; -1
// makes copyButton and pasteButton return null.
int runIndex(int count) {
    for (std::size_t i = 0; i < kMeasureRunLengths.size(); ++i)
        if (kMeasureRunLengths[i] == count) return static_cast<int>(i);
    return -1;
}

// Only these kinds get the hover highlight and the pointing cursor; Outside and None do not.
bool acts(WheelHitKind kind) {
    return kind == WheelHitKind::Segment || kind == WheelHitKind::MoreChords ||
           kind == WheelHitKind::Erase;
}

} // namespace

RadialChordMenu::RadialChordMenu(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Segments exist for the default key before the first open(), so segmentCentre and painting
    // have data.
    segments_ = wheelSegments(key_);
    buildPanel();
    // Lets eventFilter see the parent's resizes.
    if (parent) parent->installEventFilter(this);
    hide();
    // Sizes the overlay to the parent and places the panel even while the overlay is hidden.
    followParent();
}

void RadialChordMenu::buildPanel() {
    panel_ = new QFrame(this);
    panel_->setObjectName("radialMenuPanel");
    panel_->setStyleSheet(radialMenuPanelStyleSheet());

    // Sets the object name and returns the widget, so it can be passed straight to addWidget.
    auto named = [](QWidget* widget, const char* name) {
        widget->setObjectName(name);
        return widget;
    };
    auto* layout = new QVBoxLayout(panel_);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    layout->addWidget(named(plainLabel("Copy & Paste", panel_), "radialMenuHeading"));
    currentLabel_ = plainLabel({}, panel_);
    layout->addWidget(named(currentLabel_, "radialMenuStatus"));

    // Adds one button per run length to a two-column grid and stores them in the array in
    // kMeasureRunLengths order, which runIndex relies on.
    auto addRunButtons = [&](std::array<QPushButton*, kMeasureRunLengths.size()>& buttons,
                             const QString& verb, const char* name, bool paste) {
        auto* grid = new QGridLayout;
        grid->setSpacing(8);
        for (std::size_t i = 0; i < kMeasureRunLengths.size(); ++i) {
            const int count = kMeasureRunLengths[i];
            auto* button = new QPushButton(verb + ' ' + QString::number(count), panel_);
            button->setObjectName(name);
            button->setCursor(Qt::PointingHandCursor);
            // count and paste are captured by value, so each button keeps its own run length and
            // direction.
            connect(button, &QPushButton::clicked, this, [this, count, paste] {
                // With no selected measure the click does nothing and the menu stays open.
                if (!selectedMeasure_) return;
                const int start = *selectedMeasure_;
                if (paste)
                    Q_EMIT pasteRequested(count, start);
                else
                    Q_EMIT copyRequested(count, start);
                closeMenu();
            });
            // Index i goes to row i/2 and column i%2; with four lengths, index 3 lands at row 1,
            // column 1.
            grid->addWidget(button, static_cast<int>(i) / 2, static_cast<int>(i) % 2);
            buttons[i] = button;
        }
        layout->addLayout(grid);
    };

    layout->addSpacing(8);
    layout->addWidget(named(plainLabel("\U0001F4CB Copy Measures", panel_), "radialMenuSection"));
    layout->addWidget(
        named(plainLabel("Copy forward from current position", panel_), "radialMenuHint"));
    addRunButtons(copyButtons_, "Copy", "radialMenuCopy", false);

    layout->addSpacing(8);
    layout->addWidget(named(plainLabel("\U0001F4CC Paste Measures", panel_), "radialMenuSection"));
    clipboardLabel_ = plainLabel({}, panel_);
    layout->addWidget(named(clipboardLabel_, "radialMenuHint"));
    addRunButtons(pasteButtons_, "Paste", "radialMenuPaste", true);

    layout->addSpacing(12);
    layout->addStretch(1);
    auto* close = new QPushButton("Close Menu", panel_);
    close->setObjectName("radialMenuClose");
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QPushButton::clicked, this, &RadialChordMenu::closeMenu);
    layout->addWidget(close);
}

void RadialChordMenu::open(const std::string& tonalCenter, int measureCount,
                           std::optional<Position> selectedSlot,
                           const std::optional<MeasureClipboard>& clipboard) {
    key_ = tonalCenter;
    measureCount_ = measureCount;
    // Reset before assigning, so a call without a selection or clipboard does not keep the
    // previous call's value.
    selectedMeasure_.reset();
    if (selectedSlot) selectedMeasure_ = selectedSlot->measureIndex;
    clipboardCount_.reset();
    if (clipboard) clipboardCount_ = clipboard->numMeasures;
    // Rebuilt because the key may differ from the last opening.
    segments_ = wheelSegments(key_);
    // Stops a highlight left over from the last opening from being drawn.
    hover_ = {};
    // Runs before followParent, because label text changes the panel's size hint, and
    // currentLayout uses that hint for the panel height.
    refreshPanel();

    open_ = true;
    show();
    followParent();
    raise();
    // Focus is needed for Escape to reach keyPressEvent.
    setFocus(Qt::PopupFocusReason);
    update();
}

void RadialChordMenu::closeMenu() {
    // Makes a second close a no-op, so closed() is emitted only once per opening.
    if (!open_) return;
    open_ = false;
    hover_ = {};
    hide();
    Q_EMIT closed();
}

bool RadialChordMenu::isOpen() const {
    return open_;
}

void RadialChordMenu::refreshPanel() {
    currentLabel_->setText(fromStd(currentMeasureText(selectedMeasure_)));
    clipboardLabel_->setText(fromStd(clipboardText(clipboardCount_)));
    for (std::size_t i = 0; i < kMeasureRunLengths.size(); ++i) {
        const int count = kMeasureRunLengths[i];
        // Enabled state and tooltip come from the grid-operation rules; paste also depends on how
        // many measures the clipboard holds.
        const MenuButtonState copy = copyButtonState(count, selectedMeasure_, measureCount_);
        copyButtons_[i]->setEnabled(copy.enabled);
        copyButtons_[i]->setToolTip(fromStd(copy.tooltip));
        const MenuButtonState paste =
            pasteButtonState(count, selectedMeasure_, measureCount_, clipboardCount_);
        pasteButtons_[i]->setEnabled(paste.enabled);
        pasteButtons_[i]->setToolTip(fromStd(paste.tooltip));
    }
}

void RadialChordMenu::followParent() {
    // Without a parent the overlay keeps its current geometry.
    if (QWidget* host = parentWidget()) setGeometry(host->rect());
    const RadialMenuLayout layout = currentLayout();
    // The layout's panel rectangle is in widget coordinates and is rounded to an integer QRect.
    panel_->setGeometry(
        QRectF(layout.panel.x, layout.panel.y, layout.panel.width, layout.panel.height).toRect());
    update();
}

RadialMenuLayout RadialChordMenu::currentLayout() const {
    // A copy of the theme sizes, with the panel height replaced by the panel's real height.
    OverlaySizes sizes = radialMenuTheme().overlay;
    // Applies the style sheet before sizeHint is read, so the height reflects the styled panel.
    panel_->ensurePolished();
    sizes.panelHeight = panel_->sizeHint().height();
    return layoutRadialMenu(width(), height(), sizes);
}

QPointF RadialChordMenu::toWidget(WheelPoint point) const {
    // Maps wheel units to widget pixels through the current layout's offset and scale.
    const WheelPoint at = currentLayout().fromWheel(point);
    return {at.x, at.y};
}

WheelHit RadialChordMenu::hitAt(const QPointF& at) const {
    // Inverse mapping: widget pixels to wheel units, then a hit test against the current key.
    return hitTestWheel(currentLayout().toWheel(at.x(), at.y()), key_);
}

QPointF RadialChordMenu::segmentCentre(int ring, int segment) const {
    // Out-of-range arguments give the point (0, 0).
    if (ring < 0 || ring >= int(kWheelRings.size()) || segment < 0 || segment >= kSegmentsPerRing)
        return {};
    // Segments are stored ring by ring, so ring 1, segment 3 is at index kSegmentsPerRing + 3.
    return toWidget(segments_[std::size_t(ring * kSegmentsPerRing + segment)].labelCentre);
}

QPointF RadialChordMenu::moreChordsCentre() const {
    return toWidget(quendel::moreChordsCentre());
}

QPointF RadialChordMenu::eraseCentre() const {
    return toWidget(quendel::eraseCentre());
}

QPushButton* RadialChordMenu::copyButton(int count) const {
    const int i = runIndex(count);
    return i < 0 ? nullptr : copyButtons_[std::size_t(i)];
}

QPushButton* RadialChordMenu::pasteButton(int count) const {
    const int i = runIndex(count);
    return i < 0 ? nullptr : pasteButtons_[std::size_t(i)];
}

bool RadialChordMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) followParent();
    // Returns the base result, so the parent still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void RadialChordMenu::mousePressEvent(QMouseEvent* event) {
    // Accepted before any early return, so clicks on the overlay never reach the widgets beneath
    // it.
    event->accept();
    // The panel's own background takes its clicks; its buttons never reach here.
    if (!open_ || panel_->geometry().contains(event->position().toPoint())) return;
    // Other buttons are ignored and the menu stays open.
    if (event->button() != Qt::LeftButton) return;
    const WheelHit hit = hitAt(event->position());
    switch (hit.kind) {
    case WheelHitKind::Segment:
        Q_EMIT chordSelected(fromStd(hit.chordName));
        break;
    case WheelHitKind::MoreChords:
        Q_EMIT moreChordsRequested();
        break;
    case WheelHitKind::Erase:
        Q_EMIT eraseRequested();
        break;
    // Outside closes without a signal; None returns and leaves the menu open.
    case WheelHitKind::Outside:
        break;
    case WheelHitKind::None:
        return;
    }
    // Runs after the action's signal, so closed() always comes second.
    closeMenu();
}

void RadialChordMenu::mouseMoveEvent(QMouseEvent* event) {
    // Mouse tracking from the constructor delivers moves with no button held.
    const WheelHit hit = hitAt(event->position());
    // Non-actionable hits collapse to an empty WheelHit, so moving across them compares equal and
    // causes no repaint.
    setHover(acts(hit.kind) ? hit : WheelHit{});
    setCursor(acts(hit.kind) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void RadialChordMenu::leaveEvent(QEvent* event) {
    setHover({});
    QWidget::leaveEvent(event);
}

void RadialChordMenu::setHover(const WheelHit& hit) {
    // Equality check avoids repainting on every move within the same target.
    if (hit == hover_) return;
    hover_ = hit;
    update();
}

void RadialChordMenu::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        closeMenu();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RadialChordMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Dims the whole parent area; the panel is a child widget and paints itself on top.
    painter.fillRect(rect(), radialMenuTheme().dim);
    paintWheel(painter);
}

void RadialChordMenu::paintWheel(QPainter& painter) const {
    const RadialMenuTheme& theme = radialMenuTheme();
    const RadialMenuLayout layout = currentLayout();
    painter.save();
    // After translate and scale, all wheel drawing uses wheel units.
    painter.translate(layout.wheel.x, layout.wheel.y);
    painter.scale(layout.scale, layout.scale);

    painter.setFont(wheelFont(font(), theme.labelPixelSize));
    // Neighbours share their edges: the highlighted and hovered segments go last so that their
    // outlines stay whole.
    auto hovered = [this](const WheelSegment& segment) {
        return hover_.kind == WheelHitKind::Segment && hover_.ring == segment.ring &&
               hover_.index == segment.index;
    };
    // First pass draws plain default segments; second pass draws highlighted-role and hovered ones
    // on top.
    for (const bool lastPass : {false, true}) {
        for (const WheelSegment& segment : segments_) {
            // A segment belongs to the second pass exactly when its role is not Default or it is
            // hovered.
            if ((segment.role != SegmentRole::Default || hovered(segment)) != lastPass) continue;
            const WheelColours& colours = segmentColours(segment.role);
            painter.setPen(QPen(colours.border, theme.borderWidth));
            painter.setBrush(hovered(segment) ? colours.hoverFill : colours.fill);
            painter.drawPath(segmentPath(segment));
            painter.setPen(colours.text);
            painter.drawText(textBox(segment.labelCentre), Qt::AlignCenter | Qt::TextDontClip,
                             fromStd(segment.label));
        }
    }

    // One entry per centre half, pairing its colours, hit kind, label position and two-line text.
    const struct {
        bool top;
        const WheelColours& colours;
        WheelHitKind kind;
        WheelPoint textCentre;
        QString text;
    } halves[] = {
        {true, theme.moreChords, WheelHitKind::MoreChords, quendel::moreChordsCentre(),
         twoLines(kMoreChordsLines)},
        {false, theme.erase, WheelHitKind::Erase, quendel::eraseCentre(), twoLines(kEraseLines)},
    };
    painter.setFont(wheelFont(font(), theme.centrePixelSize));
    for (const auto& half : halves) {
        painter.setPen(QPen(half.colours.border, theme.borderWidth));
        painter.setBrush(hover_.kind == half.kind ? half.colours.hoverFill : half.colours.fill);
        painter.drawPath(centreHalfPath(half.top));
        painter.setPen(half.colours.text);
        painter.drawText(textBox(half.textCentre), Qt::AlignCenter | Qt::TextDontClip, half.text);
    }
    // Drawn after both halves, so the divider lies over their borders.
    painter.setPen(QPen(theme.centreDivider, theme.centreDividerWidth));
    painter.drawLine(QPointF(kWheelCentre - kCentreRadius, kWheelCentre),
                     QPointF(kWheelCentre + kCentreRadius, kWheelCentre));
    // Undoes the translate and scale for any later painting.
    painter.restore();
}

} // namespace quendel::app
