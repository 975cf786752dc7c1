#pragma once

#include <QColor>
#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QWidget;

namespace quendel::app {

// Pieces the three PDF export dialogs share.

// Sizes an export dialog to most of its window and gives it a plain white page.
void setUpExportDialog(QDialog* dialog, const QString& title);

QLabel* modalHeading(const QString& text, QWidget* parent);

// "Go Back", "Clear All" and the like: grey; filled buttons take a colour.
QPushButton* greyButton(const QString& text, QWidget* parent);
QPushButton* colourButton(const QString& text, const QColor& colour, QWidget* parent);

// The optional title of a chart: at most 70 characters.
QLineEdit* pdfTitleField(QWidget* parent);

// A list table with the given column heads, read-only, rows selected as a whole.
QTableWidget* exportTable(const QStringList& heads, QWidget* parent);

// A scroll area for the previews, resizing its content to its width.
QScrollArea* previewScrollArea(QWidget* parent);

// "↑", "↓" and "×" of a list row.
QPushButton* rowButton(const QString& text, const QString& tip, QWidget* parent);

inline const QString EXPORT_BUTTON_TEXT = QStringLiteral("Export to PDF");
inline const QString GENERATING_TEXT = QStringLiteral("Generating...");
inline const QString DISPLAY_TOOLTIP = QStringLiteral("Click to cycle through display options");

} // namespace quendel::app
