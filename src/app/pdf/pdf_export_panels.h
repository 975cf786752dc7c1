#pragma once

#include "app/pdf/export_list_modal.h"
#include "app/pdf/scale_export_list_modal.h"
#include "app/pdf/vl_export_modal.h"
#include "core/engine/voicing.h"
#include "core/pdf/chart_request.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;

namespace quendel::app {

class FrameModel;

// The two collection panels at the bottom right of the main screen ("3 Chords chosen for PDF",
// "View Chord List"; the same for scales), shown while their lists hold something, and the
// export dialogs they open. The dialogs change the frame's lists and export them through the
// frame's export operations, which report the outcome as toasts.
class PdfExportPanels : public QWidget {
    Q_OBJECT
public:
    // Sits over `host`, kept at its bottom right.
    PdfExportPanels(FrameModel& model, QWidget* host);

    // Replaces the document generator (tests print without save dialogs).
    void setGenerator(PdfGenerator generator);

    void openChordList();
    void openScaleList();
    // The Voice Leader hands over its progression; the dialog takes the Voice Leader's masked
    // strings, note display mode and symbol setting.
    void onOpenVLExport(const std::vector<Voicing>& progression);

    QWidget* chordPanel() const { return chordPanel_; }
    QWidget* scalePanel() const { return scalePanel_; }
    QLabel* chordCountLabel() const { return chordCount_; }
    QLabel* scaleCountLabel() const { return scaleCount_; }
    QPushButton* viewChordListButton() const { return viewChords_; }
    QPushButton* viewScaleListButton() const { return viewScales_; }
    ExportListModal* chordListDialog() const { return chordDialog_; }
    ScaleExportListModal* scaleListDialog() const { return scaleDialog_; }
    VLExportModal* vlExportDialog() const { return vlDialog_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void place();
    void closeDialog(QDialog* dialog);

    FrameModel& model_;
    QWidget* host_;
    PdfGenerator generator_;
    QWidget* chordPanel_;
    QWidget* scalePanel_;
    QLabel* chordCount_;
    QLabel* scaleCount_;
    QPushButton* viewChords_;
    QPushButton* viewScales_;
    QPointer<ExportListModal> chordDialog_;
    QPointer<ScaleExportListModal> scaleDialog_;
    QPointer<VLExportModal> vlDialog_;
};

} // namespace quendel::app
