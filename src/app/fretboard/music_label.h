#pragma once

#include "app/fretboard/music_text.h"

#include <QColor>
#include <QWidget>

namespace quendel::app {

// A one-line label for musical text ("D♭3:"), its symbols set as the card draws them.
class MusicLabel : public QWidget {
    Q_OBJECT
public:
    MusicLabel(const QString& text, const QFont& font, QWidget* parent = nullptr);

    QString text() const { return line_.text(); }
    void setColor(const QColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MusicText line_;
    QColor color_{0x1f, 0x29, 0x37};
};

} // namespace quendel::app
