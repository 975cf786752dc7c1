/*
 * Declares the export dialog for a Voice Leader progression. The constructor takes every argument
 * by value and moves it into a member, so the dialog keeps its own progression, copedent, masks
 * and display mode for its whole life. The three private overrides tell ExportDialogFrame whether
 * there is anything to export and whether an export callback exists, and hand the export over. The
 * accessors expose the empty notice and the cards.
 */
#pragma once

#include "app/pdf/export_dialog_frame.h"
#include "core/copedent/copedent.h"
#include "core/engine/voicing.h"

#include <QVector>

#include <functional>
#include <string>
#include <vector>

class QLabel;

namespace quendel::app {

class TabPreview;

// "Exporting Arrangement to PDF": the Voice Leader's progression as tablature cards, with the
// Voice Leader's masked strings, note display mode and symbols, and an optional title.
class VLExportModal : public ExportDialogFrame {
    Q_OBJECT
public:
    // onClose closes the dialog. onExportPdf receives the stored progression, the typed title and
    // the display settings. Either one may be left empty.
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

    QLabel* emptyLabel() const { return empty_; }
    const QVector<TabPreview*>& cards() const { return cards_; }

private:
    // True exactly when the progression has at least one voicing, matching the case where cards
    // are built instead of the empty notice.
    bool hasItems() const override { return !progression_.empty(); }
    // Reports whether onExportPdf is set. handOverExport calls it without checking.
    bool hasExportHandler() const override { return bool(callbacks_.onExportPdf); }
    void handOverExport() override;

    std::vector<Voicing> progression_;
    Copedent copedent_;
    std::vector<int> maskedStrings_;
    std::string noteDisplayMode_;
    bool useSymbols_;
    Callbacks callbacks_;

    // Null unless the progression was empty at construction.
    QLabel* empty_ = nullptr;
    // Cards are stored in progression order, and the dialog's content widget owns them.
    QVector<TabPreview*> cards_;
};

} // namespace quendel::app
