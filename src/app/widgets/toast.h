#pragma once

#include <QTimer>
#include <QWidget>

#include <optional>
#include <utility>

class QLabel;
class QPropertyAnimation;
class QGraphicsOpacityEffect;

namespace quendel::app {

// The one toast of the window: top right, above the content, moved along the edges where it would
// cover a button; closes itself after 4 seconds or through its "×" button. It is wide enough for a
// line of 60 characters. A new message replaces the shown one and restarts the 4 seconds, except
// that an error or a warning stays its 4 seconds before a lesser message is shown. While a modal
// dialog with a toast of its own is open, the window's toast stays hidden behind it.
class ToastOverlay : public QWidget {
    Q_OBJECT
public:
    explicit ToastOverlay(QWidget* host);

    // type 'success' (green), 'error' (red), 'warning' (amber), anything else info (blue).
    void showToast(const QString& message, const QString& type = "success");
    void dismiss();

    QString message() const;
    QString type() const { return type_; }
    bool isShowing() const { return showing_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    QRect freePlace(QSize size) const;
    void animate(bool in);

    QWidget* host_;
    QLabel* label_;
    QTimer timer_;
    QGraphicsOpacityEffect* opacity_;
    QPropertyAnimation* fade_ = nullptr;
    QString type_;
    QString message_;
    bool showing_ = false;
    std::optional<std::pair<QString, QString>> waiting_;
};

} // namespace quendel::app
