/*
 * Lays a translucent black layer over the whole top-level window of the given widget and keeps it
 * at the window's size while it exists.
 */
#include "app/widgets/backdrop.h"

#include <QEvent>
#include <QPainter>

namespace quendel::app {

DimmedBackdrop::DimmedBackdrop(QWidget* anyWidgetOfWindow)
    : QWidget(anyWidgetOfWindow ? anyWidgetOfWindow->window() : nullptr) {
    // With no widget there is no window: the backdrop stays unparented and is never shown.
    if (!parentWidget()) return;
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setGeometry(parentWidget()->rect());
    // The window's resizes now pass through eventFilter, which stretches the layer to match.
    parentWidget()->installEventFilter(this);
    show();
    raise();
}

void DimmedBackdrop::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 110));
}

bool DimmedBackdrop::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace quendel::app
