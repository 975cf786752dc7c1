/*
 * Builds one checkable button per mode, stored in tabs_ under the mode's id. Each button is tinted
 * on hover and filled with its mode's strong colour when checked. A click only emits modeChosen.
 * Only setCurrentMode leaves a tab checked, so the bar shows the mode its owner confirms, not the
 * mode last clicked.
 */
#include "app/widgets/mode_tab_bar.h"

#include "app/style/theme.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace quendel::app {

ModeTabBar::ModeTabBar(QWidget* parent) : QWidget(parent) {
    setObjectName("modeTabBar");
    setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    const std::pair<const char*, const char*> modes[] = {{"finder", "Chord Finder"},
                                                         {"scaleFinder", "Scale Finder"},
                                                         {"decipher", "Chord Decipher"},
                                                         {"voiceLeader", "Voice Leader"}};
    for (const auto& [id, label] : modes) {
        auto* button = new QPushButton(label, this);
        // Gives each tab an object name such as "tab_voiceLeader", by which style sheets and tests
        // can find it.
        button->setObjectName(QString("tab_") + id);
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        const ModeColours c = modeColours(id);
        button->setStyleSheet(
            QString("QPushButton { background: transparent; color: #4b5563; border: none;"
                    " border-radius: 7px; padding: 8px 18px; font-weight: 600; }"
                    "QPushButton:hover { background: %1; color: #1f2937; }"
                    "QPushButton:checked { background: %2; color: white; }")
                .arg(c.tint.name(), c.strong.name()));
        // The id is turned into a QString here, so the lambda captures its own copy.
        const QString mode = id;
        connect(button, &QPushButton::clicked, this, [this, mode] {
            // The bar shows the frame's mode, not the click: the frame confirms by calling
            // setCurrentMode.
            tabs_[mode]->setChecked(false);
            Q_EMIT modeChosen(mode);
        });
        tabs_.insert(mode, button);
        layout->addWidget(button);
    }
}

void ModeTabBar::setCurrentMode(const QString& mode) {
    // A mode that matches no tab leaves every tab unchecked.
    for (auto it = tabs_.begin(); it != tabs_.end(); ++it)
        it.value()->setChecked(it.key() == mode);
}

} // namespace quendel::app
