/*
 * Builds the recurring pieces of the mode views: page and card-grid layouts, plain-text labels,
 * tinted boxes, white panels and filled buttons. Each piece is created as a child of the given
 * parent and returned for the caller to place. Looks are set through per-widget style sheets keyed
 * on the object name, so the name chosen decides which widget a rule reaches. resetCardGrid and
 * showPageFromTop serve new results: the first unplaces the cards and resets column stretch, the
 * second scrolls the enclosing scroll area once its layouts have settled.
 */
#include "app/widgets/view_parts.h"

#include "app/style/theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace quendel::app {

namespace {

// Shared by filledButton and actionButton, which differ only in the style text they pass.
QPushButton* styledButton(const QString& text, const QString& name, const QString& style,
                          QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(style);
    return button;
}

} // namespace

QVBoxLayout* modePageLayout(QWidget* view) {
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(16, 8, 16, 16);
    layout->setSpacing(14);
    return layout;
}

QGridLayout* cardGridLayout(QWidget* host) {
    auto* grid = new QGridLayout(host);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(16);
    grid->setAlignment(Qt::AlignTop);
    return grid;
}

// takeAt(0) removes items until none remain. Deleting a layout item frees only its wrapper, so the
// card widgets survive without a place in the grid.
void resetCardGrid(QGridLayout* grid, int columns) {
    while (QLayoutItem* item = grid->takeAt(0))
        delete item;
    // Stretch is set on at least two columns and on every column the grid has had, so columns left
    // from a wider layout drop to 0. For example, with 3 old columns and columns = 1, columns 0, 1
    // and 2 get stretch 1, 0 and 0.
    for (int c = 0; c < std::max({2, columns, grid->columnCount()}); ++c)
        grid->setColumnStretch(c, c < columns ? 1 : 0);
}

void showPageFromTop(QWidget* header) {
    QScrollArea* area = nullptr;
    // Walks up from the header to the nearest enclosing QScrollArea.
    for (QWidget* w = header->parentWidget(); w && !area; w = w->parentWidget())
        area = qobject_cast<QScrollArea*>(w);
    if (!area || !area->widget() || !area->widget()->isAncestorOf(header)) return;
    // Places as they will be drawn: the layouts between the page and the header settle first.
    QList<QWidget*> chain;
    for (QWidget* w = header->parentWidget(); w && w != area->viewport(); w = w->parentWidget())
        chain.prepend(w);
    // Activating from the outermost widget inward lets each inner layout work from its parent's
    // settled geometry, so mapTo below reads the header's final position.
    for (QWidget* w : chain)
        if (w->layout()) w->layout()->activate();
    const int top = header->mapTo(area->widget(), QPoint(0, 0)).y();
    const int bottom = top + header->height();
    QScrollBar* bar = area->verticalScrollBar();
    // If the header fits wholly within the first viewport height, the bar goes to 0; otherwise the
    // header's top goes to the top. For example, with a viewport of 600 and a header spanning 550
    // to 620, the bottom (620) exceeds 600, so the bar moves to 550.
    bar->setValue(bottom <= area->viewport()->height() ? 0 : top);
}

QString fromStd(std::string_view text) {
    // The size is passed explicitly, so the view need not end in a zero byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString plainToolTip(const QString& text) {
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

QLabel* plainLabel(const QString& text, QWidget* parent, const QString& style) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    // An empty style leaves the label's inherited style untouched.
    if (!style.isEmpty()) label->setStyleSheet(style);
    return label;
}

QLabel* wrappedLabel(const QString& text, QWidget* parent, const QString& style) {
    auto* label = plainLabel(text, parent, style);
    label->setWordWrap(true);
    return label;
}

QFrame* tintedBox(const QString& name, const QString& background, const QString& border,
                  QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    // The id selector confines the tint and border to this frame; child frames do not pick them
    // up.
    frame->setStyleSheet(
        QString("#%1 { background: %2; border: 1px solid %3; border-radius: 8px; }")
            .arg(name, background, border));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(4);
    return frame;
}

QString panelStyle(const QString& name) {
    return "#" + name + " { background: #ffffff; border: 1px solid #e5e7eb; border-radius: 10px; }";
}

QFrame* panel(const QString& name, QWidget* parent, const QStringList& clearChildren) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    QString style = panelStyle(name);
    if (!clearChildren.isEmpty()) {
        QStringList selectors;
        for (const QString& type : clearChildren)
            selectors << "#" + name + " " + type;
        // Appends one rule listing '#name Type' descendant selectors. For example, name 'box' with
        // {"QLabel"} adds '#box QLabel { background: transparent; }'.
        style += selectors.join(", ") + " { background: transparent; }";
    }
    frame->setStyleSheet(style);
    return frame;
}

QPushButton* filledButton(const QString& text, const QString& name, const QColor& colour,
                          QWidget* parent) {
    return styledButton(text, name, filledButtonStyle(colour), parent);
}

QPushButton* actionButton(const QString& text, const QString& name, const QColor& colour,
                          QWidget* parent) {
    return styledButton(
        text, name,
        filledButtonStyle(colour) + "QPushButton { font-size: 16px; padding: 10px 28px; }", parent);
}

} // namespace quendel::app
