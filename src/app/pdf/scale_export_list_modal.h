#pragma once

#include "app/pdf/export_list_frame.h"
#include "core/frame/mode_states.h"

#include <QVector>

#include <functional>
#include <string>
#include <vector>

class QPushButton;

namespace quendel::app {

// "Selected Scales for PDF Export": the scale list as a table or as a preview of its cards, with
// the chart's display mode. It changes the list only through its callbacks; the owner hands it
// the changed list.
class ScaleExportListModal : public ExportListFrame {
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

    // The "Play" buttons of the shown list or preview, in list order.
    const QVector<QPushButton*>& playButtons() const { return plays_; }

private:
    void refreshPlayButtons() override;
    std::size_t itemCount() const override { return list_.size(); }
    void removeItem(std::size_t index) override;
    void reorderItem(int index, int direction) override;
    int fillRow(std::size_t index) override;
    QWidget* playCell(std::size_t index) override;
    void forgetPlayButtons() override { plays_.clear(); }
    void rebuildPreview() override;
    bool hasExportHandler() const override { return bool(callbacks_.onExportPdf); }
    void handOverExport() override { callbacks_.onExportPdf(displayMode_); }
    QPushButton* playButton(std::size_t index, QWidget* parent);

    std::vector<ScaleExportItem> list_;
    Callbacks callbacks_;
    QVector<QPushButton*> plays_;
};

} // namespace quendel::app
