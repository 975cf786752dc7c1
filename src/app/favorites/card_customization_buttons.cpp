/*
 * Keeps a card's list of saved customizations in step with the store and applies the chosen one to
 * the card. reload reads the list for the card's copedent and favourite, drops id-0 entries and
 * falls back to id 0 when the current id has vanished. choose applies a customization's colour
 * states to the card's given shape as its working copy, or resets the card for 0, and records the
 * choice in the store. Save and delete change the store and then call reload; refresh only redraws
 * the cycle button from current_ and saved_.
 */
#include "app/favorites/card_customization_buttons.h"

#include "app/dialogs/confirmation_modal.h"
#include "app/fretboard/fretboard_visualizer.h"
#include "app/voiceleader/save_customization_dialog.h"
#include "app/widgets/view_parts.h"

#include "core/favorites/customization_save.h"
#include "core/visualizer/fretboard_card.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace quendel::app {

CardCustomizationButtons::CardCustomizationButtons(FretboardVisualizer* card, KeyValueStore& store)
    : QWidget(card), card_(card), store_(store) {
    setObjectName("cardCustomizationButtons");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    cycle_ = new QToolButton(this);
    cycle_->setObjectName("customizationCycleButton");
    cycle_->setAutoRaise(true);
    cycle_->setCursor(Qt::PointingHandCursor);
    manage_ = new QToolButton(this);
    manage_->setObjectName("customizationManageButton");
    manage_->setAutoRaise(true);
    manage_->setText(QStringLiteral("\u2699\uFE0F"));
    manage_->setToolTip(QStringLiteral("Manage customizations"));
    manage_->setCursor(Qt::PointingHandCursor);
    layout->addWidget(cycle_);
    layout->addWidget(manage_);
    connect(cycle_, &QToolButton::clicked, this, &CardCustomizationButtons::cycle);
    connect(manage_, &QToolButton::clicked, this, &CardCustomizationButtons::showManageMenu);
    reload();
}

std::string CardCustomizationButtons::copedentId() const {
    const Copedent* copedent = card_->card().copedent();
    // With no copedent on the card, an empty id is passed to the store functions.
    return copedent ? copedent->id : std::string();
}

std::string CardCustomizationButtons::favoriteId() const {
    return card_->card().favoriteId();
}

void CardCustomizationButtons::reload() {
    saved_ = getAllCustomizations(store_, copedentId(), favoriteId());
    // Id 0 stands for the default in choose and in the menu, so a stored entry with id 0 is
    // dropped and cannot shadow it.
    std::erase_if(saved_, [](const Customization& c) { return c.id == 0; });
    // When the current id is no longer in the list, for example after a deletion or a change of
    // card, the current id falls back to 0. The card's working copy is left as it is.
    if (std::none_of(saved_.begin(), saved_.end(),
                     [&](const Customization& c) { return c.id == current_; }))
        current_ = 0;
    refresh();
}

void CardCustomizationButtons::refresh() {
    // The button shows the current id, e.g. "(2)" after the icon; the tooltip names it
    // "Customization 2", or "Default" for 0 or an id missing from the list.
    cycle_->setText(QStringLiteral("\U0001F39B\uFE0F(%1)").arg(current_));
    const auto it = std::find_if(saved_.begin(), saved_.end(),
                                 [&](const Customization& c) { return c.id == current_; });
    const QString name = current_ == 0 || it == saved_.end()
                             ? QStringLiteral("Default")
                             : QStringLiteral("Customization %1").arg(current_);
    cycle_->setToolTip(QStringLiteral("Current: %1. Click to cycle.").arg(name));
}

void CardCustomizationButtons::choose(int id) {
    const auto it = std::find_if(saved_.begin(), saved_.end(),
                                 [&](const Customization& c) { return c.id == id; });
    // An unknown id is treated like 0: the card goes back to its own working copy, and 0 is what
    // gets stored.
    if (id == 0 || it == saved_.end()) {
        current_ = 0;
        card_->resetWorkingCopy();
    } else {
        current_ = id;
        card_->setWorkingCopy(applyCustomizationStates(card_->card().given(), it->colorStates));
    }
    // The choice is stored even when it is the default, so the stored current id matches what the
    // card shows.
    setCurrentCustomization(store_, copedentId(), favoriteId(), current_);
    refresh();
}

void CardCustomizationButtons::cycle() {
    // nextCustomizationId decides the cycling order; choose accepts whatever id it returns,
    // including 0.
    choose(nextCustomizationId(saved_, current_));
}

void CardCustomizationButtons::saveCurrent() {
    // When every slot is full, nothing happens; the manage menu disables Save in that case too.
    if (saved_.size() >= kMaxCustomizations) return;
    // The grey notes come from comparing the card's given and working shapes. They are both what
    // gets saved and the source of the suggested name passed to the dialog with the used and
    // maximum slot counts.
    const Json grey = cardGreyNotes(card_->card().given(), card_->card().working());
    SaveCustomizationDialog dialog(window(), fromStd(card_->card().displayedChordName()),
                                   fromStd(generateSmartCustomizationName(grey)),
                                   static_cast<int>(saved_.size()),
                                   static_cast<int>(kMaxCustomizations));
    if (dialog.exec() != QDialog::Accepted) return;
    // Validation can still refuse the save. The outcome's message is toasted either way, and the
    // list is reloaded only when something was saved.
    const CustomizationSaveOutcome outcome = saveCustomizationWithValidation(
        store_, copedentId(), favoriteId(), dialog.name().toStdString(), grey);
    Q_EMIT toastRequested(fromStd(outcome.message), fromStd(outcome.type));
    if (outcome.saved) reload();
}

void CardCustomizationButtons::deleteCurrent() {
    const auto it = std::find_if(saved_.begin(), saved_.end(),
                                 [&](const Customization& c) { return c.id == current_; });
    // The default and a stale id have nothing to delete. The name is copied first because reload
    // rebuilds saved_ and invalidates it.
    if (current_ == 0 || it == saved_.end()) return;
    const QString name = fromStd(it->name);
    if (!ConfirmationModal::ask(
            window(), QStringLiteral("Delete Customization"),
            {{QStringLiteral("Are you sure you want to delete the customization \"%1\"?")
                  .arg(name)},
             {QStringLiteral("This action cannot be undone.")}},
            QStringLiteral("Delete"), QStringLiteral("Cancel"), ConfirmationModal::Variant::Danger))
        return;
    if (!removeCustomizationFromFavorite(store_, copedentId(), favoriteId(), current_)) {
        Q_EMIT toastRequested(QStringLiteral("Failed to delete customization. Please try again."),
                              QStringLiteral("error"));
        return;
    }
    // choose(0) resets the card and stores the default before reload, so reload then finds
    // current_ at 0.
    choose(0);
    reload();
    Q_EMIT toastRequested(QStringLiteral("Customization \"%1\" deleted.").arg(name),
                          QStringLiteral("info"));
}

void CardCustomizationButtons::showManageMenu() {
    QMenu menu(this);
    // Every choice action carries its id in data: 0 for Default and the saved id for the others.
    // Any chosen action other than Save or Delete is therefore passed to choose.
    QAction* byDefault = menu.addAction(QStringLiteral("Default (Default)"));
    byDefault->setCheckable(true);
    byDefault->setChecked(current_ == 0);
    byDefault->setData(0);
    for (const auto& c : saved_) {
        QAction* action = menu.addAction(fromStd(c.name));
        action->setCheckable(true);
        action->setChecked(c.id == current_);
        action->setData(c.id);
    }
    menu.addSeparator();
    // The slot counter is a disabled item; with two saved and a limit of five it reads "2/5
    // slots".
    menu.addAction(QStringLiteral("%1/%2 slots").arg(saved_.size()).arg(kMaxCustomizations))
        ->setEnabled(false);
    QAction* save = menu.addAction(QStringLiteral("+ Save"));
    save->setEnabled(saved_.size() < kMaxCustomizations);
    QAction* remove = menu.addAction(QStringLiteral("\U0001F5D1\uFE0F Delete current"));
    remove->setEnabled(current_ != 0);
    // The menu opens at the button's bottom-left corner. exec returns null when the menu is
    // dismissed.
    QAction* chosen = menu.exec(manage_->mapToGlobal(QPoint(0, manage_->height())));
    if (!chosen) return;
    if (chosen == save)
        saveCurrent();
    else if (chosen == remove)
        deleteCurrent();
    else
        choose(chosen->data().toInt());
}

} // namespace quendel::app
