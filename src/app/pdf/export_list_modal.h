#pragma once

#include "app/pdf/export_list_frame.h"
#include "core/copedent/copedent.h"
#include "core/engine/voicing.h"

#include <QVector>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPushButton;

namespace quendel::app {

// "Selected Results for PDF Export": the chord list as a table or as a preview of the chart,
// with the chart's format, display mode and title. It changes the list only through its
// callbacks; the owner hands it the changed list.
class ExportListModal : public ExportListFrame {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void()> onClose;
        std::function<void(const Voicing& item)> onRemoveItem;
        std::function<void()> onClearAll;
        std::function<void(int index, int direction)> onReorderItem;
        std::function<void(const std::string& format, const std::string& title,
                           const std::string& displayMode)>
            onExportPdf;
    };

    ExportListModal(std::vector<Voicing> exportList, Copedent selectedCopedent, Callbacks callbacks,
                    QWidget* parent = nullptr);
    ~ExportListModal() override;

    void setExportList(std::vector<Voicing> exportList);
    void setSelectedCopedent(Copedent copedent);
    const std::vector<Voicing>& exportList() const { return list_; }

    const std::string& exportFormat() const { return format_; }

    void setExportFormat(const std::string& format);

    QPushButton* diagramButton() const { return diagram_; }
    QPushButton* tablatureButton() const { return tablature_; }
    // The play buttons of the shown list or preview, one pair per chord in list order.
    const QVector<QPushButton*>& arpButtons() const { return arps_; }
    const QVector<QPushButton*>& pluckButtons() const { return plucks_; }

private:
    void refreshOptions() override;
    void refreshPlayButtons() override;
    std::string chartFormat() const override { return format_; }
    std::size_t itemCount() const override { return list_.size(); }
    void removeItem(std::size_t index) override;
    void reorderItem(int index, int direction) override;
    int fillRow(std::size_t index) override;
    QWidget* playCell(std::size_t index) override;
    void forgetPlayButtons() override;
    void rebuildPreview() override;
    bool hasExportHandler() const override { return bool(callbacks_.onExportPdf); }
    void handOverExport() override;
    void addPlayButtons(QPushButton* arp, QPushButton* pluck, std::size_t index);

    std::vector<Voicing> list_;
    std::shared_ptr<const Copedent> copedent_;
    Callbacks callbacks_;
    std::string format_ = "diagram";

    QPushButton* diagram_ = nullptr;
    QPushButton* tablature_ = nullptr;
    QVector<QPushButton*> arps_, plucks_;
};

} // namespace quendel::app
