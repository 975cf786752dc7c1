#pragma once

#include "core/frame/mode_states.h"

#include <QDialog>
#include <QVector>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTableWidget;

namespace quendel::app {

class ExportPlayback;

// "Selected Scales for PDF Export": the scale list as a table or as a preview of its cards, with
// the chart's display mode. It changes the list only through its callbacks; the owner hands it
// the changed list.
class ScaleExportListModal : public QDialog {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void()> onClose;
        std::function<void(const ScaleExportItem& item)> onRemoveItem;
        std::function<void()> onClearAll;
        std::function<void(int index, int direction)> onReorderItem;
        std::function<void(const std::string& displayMode)> onExportPdf;
    };

    ScaleExportListModal(std::vector<ScaleExportItem> exportList, Callbacks callbacks,
                         QWidget* parent = nullptr);
    ~ScaleExportListModal() override;

    void setExportList(std::vector<ScaleExportItem> exportList);
    const std::vector<ScaleExportItem>& exportList() const { return list_; }

    const std::string& displayMode() const { return displayMode_; }
    bool showsPreview() const { return preview_; }
    bool isExporting() const { return exporting_; }

    void cycleDisplayMode();
    void togglePreview();
    void exportPdf();

    ExportPlayback& playback() const { return *playback_; }

    QPushButton* displayButton() const { return display_; }
    QPushButton* previewButton() const { return previewToggle_; }
    QTableWidget* table() const { return table_; }
    QLabel* emptyLabel() const { return empty_; }
    QWidget* previewArea() const { return previewContent_; }
    QPushButton* goBackButton() const { return goBack_; }
    QPushButton* clearAllButton() const { return clearAll_; }
    QPushButton* exportButton() const { return export_; }
    // The "Play" buttons of the shown list or preview, in list order.
    const QVector<QPushButton*>& playButtons() const { return plays_; }
    const QVector<QPushButton*>& upButtons() const { return ups_; }
    const QVector<QPushButton*>& downButtons() const { return downs_; }
    const QVector<QPushButton*>& removeButtons() const { return removes_; }

private:
    void rebuild();
    void rebuildList();
    void rebuildPreview();
    void refreshOptions();
    void refreshPlayButtons();
    void refreshFooter();
    QPushButton* playButton(std::size_t index, QWidget* parent);

    std::vector<ScaleExportItem> list_;
    Callbacks callbacks_;
    std::string displayMode_ = "none";
    bool preview_ = false;
    bool exporting_ = false;
    ExportPlayback* playback_;

    QPushButton* display_ = nullptr;
    QPushButton* previewToggle_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* empty_ = nullptr;
    QScrollArea* previewScroll_ = nullptr;
    QWidget* previewContent_ = nullptr;
    QPushButton* goBack_ = nullptr;
    QPushButton* clearAll_ = nullptr;
    QPushButton* export_ = nullptr;
    QVector<QPushButton*> plays_, ups_, downs_, removes_;
    QVector<QString> playKeys_;
};

} // namespace quendel::app
