/*
 * Builds the styled Qt widgets that the PDF export dialogs share: dialog sizing, headings, grey
 * and coloured buttons, the title field, list tables, preview scroll areas and compact row
 * buttons. Each factory creates its widget under the given parent, so Qt deletes it along with
 * that parent. It then applies a fixed style sheet and returns the widget for the caller to place
 * in a layout. The functions keep no state and can be called in any order.
 */
#include "app/pdf/export_modal_widgets.h"

#include "app/style/theme.h"
#include "core/pdf/export_options.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>

#include <algorithm>

namespace quendel::app {

void setUpExportDialog(QDialog* dialog, const QString& title) {
    dialog->setWindowTitle(title);
    dialog->setAttribute(Qt::WA_StyledBackground, true);
    dialog->setStyleSheet("QDialog { background: white; }");
    // The minimum holds however small the parent window is, so the tables and previews keep a
    // usable area.
    dialog->setMinimumSize(720, 480);
    if (QWidget* parent = dialog->parentWidget()) {
        const QSize window = parent->window()->size();
        // Each side takes nine tenths of the parent's top-level window but never drops below the
        // minimum. A 1000 by 600 window gives 900 by 540. A 700 by 500 window gives 630 by 450,
        // which is raised to 720 by 480.
        dialog->resize(std::max(720, window.width() * 9 / 10),
                       std::max(480, window.height() * 9 / 10));
    } else {
        // Without a parent there is no window to measure, so a fixed starting size is used.
        dialog->resize(1100, 760);
    }
}

QLabel* modalHeading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Plain text shows the heading literally even if it holds characters that Qt would otherwise
    // read as rich-text markup.
    label->setTextFormat(Qt::PlainText);
    label->setObjectName("modalTitle");
    label->setStyleSheet("font-size: 19px; font-weight: 700; color: #111827;");
    return label;
}

QPushButton* greyButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    // Push buttons inside a QDialog become auto-default unless told otherwise; turning that off
    // keeps Enter from pressing this button.
    button->setAutoDefault(false);
    button->setStyleSheet("QPushButton { background: #e5e7eb; color: #111827; border: none;"
                          " border-radius: 6px; padding: 7px 16px; font-weight: 600; }"
                          "QPushButton:hover { background: #d1d5db; }"
                          "QPushButton:disabled { color: #9ca3af; }");
    return button;
}

QPushButton* colourButton(const QString& text, const QColor& colour, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    // The filled look comes from the shared theme's style for the given colour, so these buttons
    // match the rest of the app.
    button->setStyleSheet(filledButtonStyle(colour));
    return button;
}

QLineEdit* pdfTitleField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName("pdfTitleField");
    field->setPlaceholderText("Add an optional title to your PDF...");
    // Typing stops at the export options' title limit; the cast is needed because QLineEdit takes
    // an int length.
    field->setMaxLength(static_cast<int>(PDF_TITLE_MAX_LENGTH));
    field->setMinimumWidth(280);
    return field;
}

QTableWidget* exportTable(const QStringList& heads, QWidget* parent) {
    // One column per head and no rows; the caller adds a row for each list item.
    auto* table = new QTableWidget(0, static_cast<int>(heads.size()), parent);
    table->setHorizontalHeaderLabels(heads);
    table->verticalHeader()->setVisible(false);
    // No editing, no selection and no focus, so the table only displays data and the buttons
    // placed in its cells do the work.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setShowGrid(false);
    table->setAlternatingRowColors(true);
    // Columns size to their contents and the last one does not stretch, so any spare width stays
    // empty at the right.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(false);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->setStyleSheet("QTableWidget { border: 1px solid #e5e7eb; border-radius: 6px; }"
                         "QHeaderView::section { background: #f3f4f6; color: #4b5563;"
                         " font-size: 11px; font-weight: 700; border: none; padding: 6px; }");
    return table;
}

QScrollArea* previewScrollArea(QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    // A resizable content widget follows the viewport's width; the horizontal bar appears only
    // when the content cannot shrink far enough.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return scroll;
}

QPushButton* rowButton(const QString& text, const QString& tip, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    // The fixed width lines up the arrow and cross buttons from row to row.
    button->setFixedWidth(28);
    button->setStyleSheet("QPushButton { background: #f3f4f6; border: 1px solid #d1d5db;"
                          " border-radius: 4px; padding: 2px; font-weight: 700; }"
                          "QPushButton:hover { background: #e5e7eb; }"
                          "QPushButton:disabled { color: #d1d5db; background: #f9fafb; }");
    return button;
}

} // namespace quendel::app
