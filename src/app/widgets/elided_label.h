#pragma once

#include <QLabel>

namespace quendel::app {

// A one-line plain-text label that ends in "…" when its text is wider than the room it is given,
// and then shows the whole text as its tooltip. For names the player types (control names),
// which may be long: the label never makes its parent wider than `maxWidth`.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    ElidedLabel(const QString& text, int maxWidth, QWidget* parent = nullptr);

    const QString& fullText() const { return fullText_; }
    bool isElided() const { return text() != fullText_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString fullText_;
    int maxWidth_;
};

} // namespace quendel::app
