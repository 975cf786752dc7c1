#include "app/widgets/toast.h"

#include <algorithm>
#include <utility>

#include <QEvent>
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
    label_->setMaximumWidth(420);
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
    // A warning about kept data is not swept away by the success message of the same action:
    // that message waits for the warning's time.
    if (showing_ && type_ == QLatin1String("warning") && type != QLatin1String("error") &&
        type != QLatin1String("warning")) {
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
    // A long message takes the toast's full width and wraps inside it.
    label_->setMinimumWidth(label_->fontMetrics().horizontalAdvance(message) >
                                    label_->maximumWidth()
                                ? label_->maximumWidth()
                                : 0);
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
    move(std::max(kMargin, host_->width() - width() - kMargin), kMargin);
}

bool ToastOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host_ && event->type() == QEvent::Resize && showing_) place();
    return QWidget::eventFilter(watched, event);
}

} // namespace quendel::app
