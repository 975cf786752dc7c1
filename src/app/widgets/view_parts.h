#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <string_view>

class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace quendel::app {

// Small parts the mode views build their screens from.

// The column a mode view lays its parts out in, top to bottom.
QVBoxLayout* modePageLayout(QWidget* view);

// The grid the result cards of a view stand in, on `host`.
QGridLayout* cardGridLayout(QWidget* host);

// Empties the card grid (the cards stay, unplaced) and shares its width among its first
// `columns` columns.
void resetCardGrid(QGridLayout* grid, int columns);

// Scrolls the page `header` stands on (the scroll area around a mode view) back to its top, or
// only as far down as `header` needs to be wholly in sight: new results start there.
void showPageFromTop(QWidget* header);

// Text from the core (UTF-8) as a QString.
QString fromStd(std::string_view text);

// A label that shows its text as plain text, never as markup; `style` is its style sheet.
QLabel* plainLabel(const QString& text, QWidget* parent, const QString& style = {});

// A plain-text label that wraps its lines (dialog texts, store contents).
QLabel* wrappedLabel(const QString& text, QWidget* parent, const QString& style = {});

// A box named `name` tinted in `background` with a `border` line, laid out top to bottom.
QFrame* tintedBox(const QString& name, const QString& background, const QString& border,
                  QWidget* parent);

// A tooltip that shows `text` as it is. Qt takes a tooltip that looks like markup for rich text:
// such a text is escaped and marked as rich text, so that the escapes show as the characters.
QString plainToolTip(const QString& text);

// The look of a white, rounded panel whose object name is `name`.
QString panelStyle(const QString& name);

// A white, rounded panel named `name`. The widget types in `clearChildren` (say "QLabel") show
// the panel's white through their own background.
QFrame* panel(const QString& name, QWidget* parent, const QStringList& clearChildren = {});

// A button filled in `colour`, with a pointing hand over it.
QPushButton* filledButton(const QString& text, const QString& name, const QColor& colour,
                          QWidget* parent);

// The large filled button that starts a mode's main action.
QPushButton* actionButton(const QString& text, const QString& name, const QColor& colour,
                          QWidget* parent);

} // namespace quendel::app
