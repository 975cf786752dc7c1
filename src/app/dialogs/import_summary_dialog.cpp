/*
 * Shows a modal summary of a copedent that has just been imported: its name and non-empty
 * information texts, then the counts of strings, pedals and active knee levers, over a dimmed
 * parent. present builds the dialog on the stack and runs it. Its single button accepts, and the
 * exec result is not used.
 */
#include "app/dialogs/import_summary_dialog.h"

#include "app/style/theme.h"
#include "app/widgets/backdrop.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quendel::app {
namespace {

QLabel* plainLabel(const QString& text, QWidget* parent, const QString& style = {}) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    // The labels wrap and can be selected by mouse, so long values fit and can be copied.
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!style.isEmpty()) label->setStyleSheet(style);
    return label;
}

} // namespace

ImportSummaryDialog::ImportSummaryDialog(QWidget* parent, const Copedent& copedent)
    : QDialog(parent) {
    setObjectName("importSummaryDialog");
    setWindowTitle("Copedent Imported Successfully");
    setModal(true);
    setMinimumWidth(440);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(6);
    layout->addWidget(plainLabel("Copedent Imported Successfully", this,
                                 "font-size: 17px; font-weight: 700; color: #15803d;"));

    // "Title: value" with the value escaped and its line breaks kept.
    auto field = [&](const QString& title, const std::string& value) {
        // An empty value adds no row at all.
        if (value.empty()) return;
        // The value is escaped before its newlines become <br>. Escaping after the replacement
        // would turn the <br> into visible text. For example, "a<b>\nc" shows literally as "a<b>"
        // and "c" on two lines, after the bold title.
        auto* label =
            new QLabel("<b>" + title + "</b> " +
                           QString::fromStdString(value).toHtmlEscaped().replace('\n', "<br>"),
                       this);
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
        label->setStyleSheet("color: #374151;");
        layout->addWidget(label);
    };
    field("Name:", copedent.name);
    field("Description:", copedent.metadata.description);
    field("Author:", copedent.metadata.author);
    field("Author Bio & Credits:", copedent.metadata.authorBio);
    field("Social Media & Links:", copedent.metadata.socialMedia);

    layout->addSpacing(6);
    layout->addWidget(plainLabel("Technical Details:", this, "font-weight: 700;"));
    // Only active levers count, while strings and pedals count every entry; five levers with four
    // active show "Knee Levers: 4".
    const auto activeLevers = std::count_if(copedent.kneeLevers.begin(), copedent.kneeLevers.end(),
                                            [](const Control& l) { return l.active; });
    layout->addWidget(plainLabel("Strings: " + QString::number(copedent.strings.size()), this));
    layout->addWidget(plainLabel("Pedals: " + QString::number(copedent.pedals.size()), this));
    layout->addWidget(plainLabel("Knee Levers: " + QString::number(activeLevers), this));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("importSummaryOk");
    // OK is the default button, so Enter closes the summary.
    ok->setDefault(true);
    ok->setStyleSheet(filledButtonStyle(QColor("#2563eb")));
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

int ImportSummaryDialog::exec() {
    DimmedBackdrop backdrop(parentWidget());
    return QDialog::exec();
}

void ImportSummaryDialog::present(QWidget* parent, const Copedent& copedent) {
    ImportSummaryDialog dialog(parent, copedent);
    dialog.exec();
}

} // namespace quendel::app
