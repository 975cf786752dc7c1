#pragma once

#include <QWidget>

namespace quendel::app {

// Dims the whole window behind a dialog while it exists. Clicks on it do nothing.
class DimmedBackdrop : public QWidget {
    Q_OBJECT
public:
    explicit DimmedBackdrop(QWidget* anyWidgetOfWindow);

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace quendel::app
