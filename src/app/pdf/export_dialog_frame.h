#pragma once

#include <QColor>
#include <QDialog>

#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace quendel::app {

// The frame every PDF export dialog shares: a heading over the dialog's own content, and a footer
// with "Go Back", an optional chart title, an optional "Clear All" and "Export to PDF", which reads
// "Generating..." while the owner writes the file.
class ExportDialogFrame : public QDialog {
    Q_OBJECT
public:
    bool isExporting() const { return exporting_; }
    // Hands the chart to the owner, unless an export is running or there is nothing to export.
    void exportPdf();

    QPushButton* goBackButton() const { return goBack_; }
    // Null when the dialog takes no title.
    QLineEdit* titleField() const { return title_; }
    // Null when the dialog has no "Clear All".
    QPushButton* clearAllButton() const { return clearAll_; }
    QPushButton* exportButton() const { return export_; }

protected:
    ExportDialogFrame(const QString& objectName, const QString& title, QWidget* parent);

    struct Footer {
        QColor exportColour;
        bool titleField = false;
        bool clearAll = false;
        std::function<void()> onClose;
        std::function<void()> onClearAll;
    };
    QHBoxLayout* addFooter(Footer footer);

    QVBoxLayout* frameLayout() const { return layout_; }
    void refreshFooter();

    // The grey notice shown where a list or preview has nothing in it.
    static QLabel* emptyNotice(const QString& text, QWidget* parent);

    virtual bool hasItems() const = 0;
    virtual bool hasExportHandler() const = 0;
    // Calls the owner's export; the owner may close and delete the dialog meanwhile.
    virtual void handOverExport() = 0;

private:
    QVBoxLayout* layout_;
    bool exporting_ = false;
    QPushButton* goBack_ = nullptr;
    QLineEdit* title_ = nullptr;
    QPushButton* clearAll_ = nullptr;
    QPushButton* export_ = nullptr;
};

} // namespace quendel::app
