#pragma once

#include "core/copedent/copedent.h"
#include "core/engine/voicing.h"

#include <QDialog>
#include <QVector>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTableWidget;

namespace quendel::app {

class ExportPlayback;

// "Selected Results for PDF Export": the chord list as a table or as a preview of the chart,
// with the chart's format, display mode and title. It changes the list only through its
// callbacks; the owner hands it the changed list.
class ExportListModal : public QDialog {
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
    const std::string& displayMode() const { return displayMode_; }
    bool showsPreview() const { return preview_; }
    bool isExporting() const { return exporting_; }

    // What the buttons do.
    void setExportFormat(const std::string& format);
    void cycleDisplayMode();
    void togglePreview();
    void exportPdf();

    ExportPlayback& playback() const { return *playback_; }

    QPushButton* diagramButton() const { return diagram_; }
    QPushButton* tablatureButton() const { return tablature_; }
    QPushButton* displayButton() const { return display_; }
    QPushButton* previewButton() const { return previewToggle_; }
    QTableWidget* table() const { return table_; }
    QLabel* emptyLabel() const { return empty_; }
    QWidget* previewArea() const { return previewContent_; }
    QLineEdit* titleField() const { return title_; }
    QPushButton* goBackButton() const { return goBack_; }
    QPushButton* clearAllButton() const { return clearAll_; }
    QPushButton* exportButton() const { return export_; }
    // The play buttons of the shown list or preview, one pair per chord in list order.
    const QVector<QPushButton*>& arpButtons() const { return arps_; }
    const QVector<QPushButton*>& pluckButtons() const { return plucks_; }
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
    void addPlayButtons(QPushButton* arp, QPushButton* pluck, std::size_t index);

    std::vector<Voicing> list_;
    std::shared_ptr<const Copedent> copedent_;
    Callbacks callbacks_;
    std::string format_ = "diagram";
    std::string displayMode_ = "none";
    bool preview_ = false;
    bool exporting_ = false;
    ExportPlayback* playback_;

    QPushButton* diagram_ = nullptr;
    QPushButton* tablature_ = nullptr;
    QPushButton* display_ = nullptr;
    QPushButton* previewToggle_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* empty_ = nullptr;
    QScrollArea* previewScroll_ = nullptr;
    QWidget* previewContent_ = nullptr;
    QLineEdit* title_ = nullptr;
    QPushButton* goBack_ = nullptr;
    QPushButton* clearAll_ = nullptr;
    QPushButton* export_ = nullptr;
    QVector<QPushButton*> arps_, plucks_, ups_, downs_, removes_;
    QVector<QString> playKeys_;
};

} // namespace quendel::app
