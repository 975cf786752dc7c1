#include "app/widgets/toast.h"

#include <algorithm>
#include <utility>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QToolButton>

namespace quendel::app {
namespace {

constexpr int kShowMs = 4000;
constexpr int kFadeMs = 300;
constexpr int kMargin = 16;
constexpr int kLineCharacters = 60;

// Errors outrank warnings, warnings every other message.
int weight(const QString& type) {
    if (type == QLatin1String("error")) return 2;
    if (type == QLatin1String("warning")) return 1;
    return 0;
}

struct ToastColours {
    const char* background;
    const char* border;
};

ToastColours coloursFor(const QString& type) {
    if (type == "success") return {"#16a34a", "#15803d"};
    if (type == "error") return {"#dc2626", "#b91c1c"};
    if (type == "warning") return {"#d97706", "#b45309"};
    return {"#2563eb", "#1d4ed8"};
}

} // namespace

ToastOverlay::ToastOverlay(QWidget* host) : QWidget(host), host_(host) {
    setObjectName("toast");
    setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 10, 8, 10);
    layout->setSpacing(12);
    label_ = new QLabel(this);
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setObjectName("toastMessage");
    auto* close = new QToolButton(this);
    close->setText(QString::fromUtf8("×"));
    close->setObjectName("toastClose");
    close->setCursor(Qt::PointingHandCursor);
    close->setAutoRaise(true);
    close->setAccessibleName("Close notification");
    connect(close, &QToolButton::clicked, this, &ToastOverlay::dismiss);
    layout->addWidget(label_, 1);
    layout->addWidget(close, 0, Qt::AlignTop);

    opacity_ = new QGraphicsOpacityEffect(this);
    opacity_->setOpacity(0.0);
    setGraphicsEffect(opacity_);

    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (waiting_) {
            const auto [message, type] = *std::exchange(waiting_, std::nullopt);
            type_.clear();
            showToast(message, type);
            return;
        }
        dismiss();
    });
    host_->installEventFilter(this);
    hide();
}

QString ToastOverlay::message() const {
    return message_;
}

namespace {

// Long names (a backup file, a path) may break after '-', '_', '.' and '/', so the message wraps
// inside the toast instead of pushing it past the window's edge.
QString breakableText(const QString& message) {
    QString out;
    out.reserve(message.size() + 16);
    int wordLength = 0;
    for (const QChar c : message) {
        out += c;
        wordLength = c.isSpace() ? 0 : wordLength + 1;
        if (wordLength > 24 && (c == '-' || c == '_' || c == '.' || c == '/')) {
            out += QChar(0x200B);
            wordLength = 0;
        }
    }
    return out;
}

} // namespace

void ToastOverlay::showToast(const QString& message, const QString& type) {
    // A dialog that shows the message on its own toast covers the window: one toast is enough.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != host_->window()) {
        for (const auto* other : modal->findChildren<ToastOverlay*>())
            if (other != this) return;
    }
    // An error or a warning is not swept away by a lesser message of the same action (the
    // success of what went on, an info): that message waits for the first one's time.
    if (showing_ && weight(type) < weight(type_)) {
        waiting_ = std::make_pair(message, type);
        return;
    }
    type_ = type;
    const ToastColours c = coloursFor(type);
    setStyleSheet(QString("#toast { background: %1; border: 1px solid %2; border-radius: 8px; }"
                          "#toastMessage { color: white; font-weight: 600; }"
                          "#toastClose { color: white; font-size: 16px; border: none; }")
                      .arg(c.background, c.border));
    message_ = message;
    // A line holds 60 characters (less in a narrow window); a longer message takes the toast's
    // full width and wraps inside it.
    ensurePolished();
    label_->ensurePolished();
    const QFontMetrics metrics = label_->fontMetrics();
    const int line = std::max(metrics.averageCharWidth() * kLineCharacters,
                              metrics.horizontalAdvance(message.left(kLineCharacters)) + 2);
    const int room = host_->width() - 2 * kMargin - 60;
    label_->setMaximumWidth(std::max(120, std::min(line, room)));
    // A wrapping label would choose a narrow width of its own and break a short message.
    label_->setMinimumWidth(
        std::min(metrics.horizontalAdvance(message) + 2, label_->maximumWidth()));
    label_->setText(breakableText(message));
    adjustSize();
    place();
    const bool wasShowing = showing_;
    showing_ = true;
    // A slide-in still running would move the toast back to where the last message stood.
    if (fade_)
        for (auto* slide : fade_->findChildren<QPropertyAnimation*>())
            slide->stop();
    show();
    raise();
    // Showing applies the style sheet, which can change the size: place it again.
    ensurePolished();
    place();
    if (!wasShowing)
        animate(true);
    else
        opacity_->setOpacity(1.0);
    timer_.start(kShowMs);
}

void ToastOverlay::dismiss() {
    timer_.stop();
    waiting_.reset();
    if (!showing_) return;
    showing_ = false;
    animate(false);
}

void ToastOverlay::animate(bool in) {
    if (fade_) fade_->stop();
    delete fade_;
    fade_ = new QPropertyAnimation(opacity_, "opacity", this);
    fade_->setDuration(kFadeMs);
    fade_->setStartValue(opacity_->opacity());
    fade_->setEndValue(in ? 1.0 : 0.0);
    if (in) {
        // Slide in from a little to the right while fading in.
        auto* slide = new QPropertyAnimation(this, "pos", fade_);
        slide->setDuration(kFadeMs);
        slide->setStartValue(pos() + QPoint(24, 0));
        slide->setEndValue(pos());
        slide->start();
    } else {
        connect(fade_, &QPropertyAnimation::finished, this, [this] {
            if (!showing_) hide();
        });
    }
    fade_->start();
}

void ToastOverlay::place() {
    // A wrapped message needs more height at its width than the first hint gives.
    if (layout()) layout()->activate();
    QSize size = sizeHint().expandedTo(minimumSizeHint());
    if (layout() && layout()->hasHeightForWidth())
        size.setHeight(std::max(size.height(), layout()->totalHeightForWidth(size.width())));
    resize(size);
    move(freePlace(size).topLeft());
}

// The first of the top right, bottom right, top centre and bottom centre places where the toast
// covers no button; else the one that covers the least.
QRect ToastOverlay::freePlace(QSize size) const {
    const int right = std::max(kMargin, host_->width() - size.width() - kMargin);
    const int centre = std::max(kMargin, (host_->width() - size.width()) / 2);
    const int bottom = std::max(kMargin, host_->height() - size.height() - kMargin);
    const QRect places[] = {QRect(QPoint(right, kMargin), size), QRect(QPoint(right, bottom), size),
                            QRect(QPoint(centre, kMargin), size),
                            QRect(QPoint(centre, bottom), size)};
    QVector<QRect> buttons;
    for (const QAbstractButton* button : host_->findChildren<QAbstractButton*>()) {
        if (isAncestorOf(button) || !button->isVisibleTo(host_)) continue;
        // Only what shows: a button scrolled out of its viewport is covered by nothing.
        const QRect visible = button->visibleRegion().boundingRect();
        if (visible.isEmpty() && host_->isVisible()) continue;
        const QRect shown = visible.isEmpty() ? button->rect() : visible;
        buttons.append(QRect(button->mapTo(host_, shown.topLeft()), shown.size()));
    }
    QRect best = places[0];
    long long bestCover = -1;
    for (const QRect& place : places) {
        long long cover = 0;
        for (const QRect& button : buttons) {
            const QRect common = place.intersected(button);
            cover += static_cast<long long>(common.width()) * common.height();
        }
        if (cover == 0) return place;
        if (bestCover < 0 || cover < bestCover) {
            best = place;
            bestCover = cover;
        }
    }
    return best;
}

bool ToastOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host_ && event->type() == QEvent::Resize && showing_) place();
    return QWidget::eventFilter(watched, event);
}

} // namespace quendel::app
