#pragma once

#include "core/copedent/copedent.h"
#include "core/engine/voicing.h"

#include <QDialog>
#include <QVector>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quendel::app {

class TabPreview;

// "Exporting Arrangement to PDF": the Voice Leader's progression as tablature cards, with the
// Voice Leader's masked strings, note display mode and symbols, and an optional title.
class VLExportModal : public QDialog {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void()> onClose;
        std::function<void(const std::vector<Voicing>& progression, const std::string& title,
                           const std::string& noteDisplayMode, bool useSymbols)>
            onExportPdf;
    };

    VLExportModal(std::vector<Voicing> progression, Copedent selectedCopedent,
                  std::vector<int> maskedStrings, std::string currentNoteDisplayMode,
                  bool useSymbols, Callbacks callbacks, QWidget* parent = nullptr);

    const std::vector<Voicing>& progression() const { return progression_; }
    bool isExporting() const { return exporting_; }
    void exportPdf();

    QLineEdit* titleField() const { return title_; }
    QPushButton* goBackButton() const { return goBack_; }
    QPushButton* exportButton() const { return export_; }
    QLabel* emptyLabel() const { return empty_; }
    const QVector<TabPreview*>& cards() const { return cards_; }

private:
    void refreshFooter();

    std::vector<Voicing> progression_;
    Copedent copedent_;
    std::vector<int> maskedStrings_;
    std::string noteDisplayMode_;
    bool useSymbols_;
    Callbacks callbacks_;
    bool exporting_ = false;

    QLineEdit* title_ = nullptr;
    QPushButton* goBack_ = nullptr;
    QPushButton* export_ = nullptr;
    QLabel* empty_ = nullptr;
    QVector<TabPreview*> cards_;
};

} // namespace quendel::app
