#pragma once

#include "app/pdf/export_dialog_frame.h"

#include <QVector>

#include <cstddef>
#include <initializer_list>
#include <string>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTableWidget;

namespace quendel::app {

class ExportPlayback;

// An export dialog over a list the owner keeps: a display mode, a table of the list with
// reorder, play and remove buttons per row, and a preview of the chart in its place.
class ExportListFrame : public ExportDialogFrame {
    Q_OBJECT
public:
    ~ExportListFrame() override;

    const std::string& displayMode() const { return displayMode_; }
    bool showsPreview() const { return preview_; }

    void cycleDisplayMode();
    void togglePreview();

    ExportPlayback& playback() const { return *playback_; }

    QPushButton* displayButton() const { return display_; }
    QPushButton* previewButton() const { return previewToggle_; }
    QTableWidget* table() const { return table_; }
    QLabel* emptyLabel() const { return empty_; }
    QWidget* previewArea() const { return previewContent_; }
    const QVector<QPushButton*>& upButtons() const { return ups_; }
    const QVector<QPushButton*>& downButtons() const { return downs_; }
    const QVector<QPushButton*>& removeButtons() const { return removes_; }

protected:
    ExportListFrame(const QString& objectName, const QString& title, const QString& emptyText,
                    QWidget* parent);

    // Ends the options row the dialog has begun with "Display:", its button and the preview
    // toggle, and lays out the list and preview pages below it.
    void addOptionsAndBody(QHBoxLayout* options, const QString& displayLabelStyle,
                           const QStringList& heads);

    void rebuild();
    virtual void refreshOptions();
    virtual void refreshPlayButtons() = 0;
    // The chart format the display modes belong to.
    virtual std::string chartFormat() const { return "diagram"; }

    virtual std::size_t itemCount() const = 0;
    bool hasItems() const override { return itemCount() > 0; }
    virtual void removeItem(std::size_t index) = 0;
    virtual void reorderItem(int index, int direction) = 0;

    // Fills the cells of a list row in front of the reorder column; returns that column.
    virtual int fillRow(std::size_t index) = 0;
    // The play buttons of a list row, in a cell.
    virtual QWidget* playCell(std::size_t index) = 0;
    virtual void forgetPlayButtons() = 0;
    // Builds the preview content and hands it to showPreview.
    virtual void rebuildPreview() = 0;
    void showPreview(QWidget* content);

    static QLabel* cellLabel(const QString& text, QWidget* parent, bool music = false);
    // A table cell holding a few buttons side by side.
    static QWidget* buttonCell(std::initializer_list<QPushButton*> buttons, QWidget* parent);

    const QString emptyText_;
    std::string displayMode_ = "none";
    bool preview_ = false;
    ExportPlayback* playback_;
    QTableWidget* table_ = nullptr;
    QVector<QString> playKeys_;

private:
    void rebuildList();

    QPushButton* display_ = nullptr;
    QPushButton* previewToggle_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QLabel* empty_ = nullptr;
    QScrollArea* previewScroll_ = nullptr;
    QWidget* previewContent_ = nullptr;
    QVector<QPushButton*> ups_, downs_, removes_;
};

} // namespace quendel::app
