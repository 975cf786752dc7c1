/*
 * Shows the current interval display mode as a labelled button. A press does not change the mode
 * itself: it only requests the next mode. setMode looks up the mode's icon, label and tooltip in
 * the core's interval display tables and builds the button's text and accessible name from them.
 * The constructor starts at "intervals", so the button never shows empty text.
 */
#include "app/widgets/interval_display_toggle.h"

#include "app/style/music_font.h"
#include "core/finder/interval_display_cycle.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace quendel::app {

namespace {

// A string_view need not end in a null character, so its length is passed explicitly; the icons
// may hold non-ASCII symbols, hence UTF-8.
QString fromStd(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

IntervalDisplayToggleButton::IntervalDisplayToggleButton(QWidget* parent, Orientation orientation)
    : QWidget(parent) {
    setObjectName("intervalDisplayToggle");
    auto* layout = new QBoxLayout(orientation == Orientation::Horizontal ? QBoxLayout::LeftToRight
                                                                         : QBoxLayout::TopToBottom,
                                  this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Eight pixels between label and button side by side, four when stacked.
    layout->setSpacing(orientation == Orientation::Horizontal ? 8 : 4);

    label_ = new QLabel(QStringLiteral("Note Display:"), this);
    label_->setStyleSheet("font-size: 13px; font-weight: 600; color: #374151;");
    layout->addWidget(label_);

    button_ = new QPushButton(this);
    button_->setObjectName("intervalDisplayButton");
    button_->setCursor(Qt::PointingHandCursor);
    button_->setFont(musicTextFont(button_->font()));
    button_->setStyleSheet("QPushButton { background: #ffffff; color: #1f2937; border: 1px solid"
                           " #d1d5db; border-radius: 6px; padding: 5px 12px; font-weight: 600; }"
                           "QPushButton:hover { background: #eff6ff; border-color: #93c5fd; }");
    layout->addWidget(button_);
    if (orientation == Orientation::Vertical) layout->setAlignment(label_, Qt::AlignHCenter);

    // The next mode is computed from mode_, which changes only when the owner calls setMode. Two
    // presses before the owner answers therefore request the same next mode.
    connect(button_, &QPushButton::clicked, this, [this] {
        Q_EMIT modeChangeRequested(
            QString::fromStdString(nextIntervalDisplayMode(mode_.toStdString())));
    });
    setMode(QStringLiteral("intervals"));
}

void IntervalDisplayToggleButton::setMode(const QString& mode) {
    mode_ = mode;
    const std::string key = mode.toStdString();
    const IntervalDisplayOption& option = intervalDisplayOption(key);
    // The text is the icon, two spaces, then the label.
    button_->setText(fromStd(option.icon) + QStringLiteral("  ") + fromStd(option.label));
    button_->setToolTip(QString::fromStdString(intervalDisplayTooltip(key)));
    button_->setAccessibleName(QStringLiteral("Note Display: ") + fromStd(option.label));
}

} // namespace quendel::app
