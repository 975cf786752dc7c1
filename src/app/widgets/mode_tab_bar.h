#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

class QPushButton;

namespace quendel::app {

// The four mode tabs: "Chord Finder", "Scale Finder", "Chord Decipher", "Voice Leader".
// The active tab is filled in its mode's colour.
class ModeTabBar : public QWidget {
    Q_OBJECT
public:
    explicit ModeTabBar(QWidget* parent = nullptr);

    void setCurrentMode(const QString& mode);
    QPushButton* tab(const QString& mode) const { return tabs_.value(mode); }

Q_SIGNALS:
    void modeChosen(const QString& mode);

private:
    QHash<QString, QPushButton*> tabs_;
};

} // namespace quendel::app
