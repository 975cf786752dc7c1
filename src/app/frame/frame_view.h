#pragma once

#include <QWidget>

class QStackedWidget;
class QPushButton;
class QVBoxLayout;

namespace quendel::app {

class FrameModel;
class ModeTabBar;
class PdfExportPanels;
class ToastOverlay;

// The window's content: the mode tabs with the Reset button, the current mode's view, or the
// copedent editor filling the window; and the toast above everything.
class FrameView : public QWidget {
    Q_OBJECT
public:
    explicit FrameView(FrameModel& model, QWidget* parent = nullptr);

    ToastOverlay* toast() const { return toast_; }
    ModeTabBar* tabBar() const { return tabs_; }
    // "💾 Export/Import" under the tabs: opens the whole-setup backup.
    QPushButton* backupButton() const { return backup_; }
    QWidget* currentModeView() const { return modeView_; }
    // The chord and scale collection panels and the PDF export dialogs they open.
    PdfExportPanels* pdfPanels() const { return pdfPanels_; }

    // Shows a widget in place of the main screen (the copedent editor); null returns to it.
    void showFullWindowPage(QWidget* page);

private:
    void showMode();
    // The main screen, or the copedent editor while the frame's view is 'copedentEditor'.
    void showAppView();

    FrameModel& model_;
    QStackedWidget* pages_;
    QWidget* mainPage_;
    QVBoxLayout* modeArea_;
    QWidget* modeView_ = nullptr;
    QWidget* fullWindowPage_ = nullptr;
    ModeTabBar* tabs_;
    QPushButton* reset_;
    QPushButton* backup_;
    ToastOverlay* toast_;
    PdfExportPanels* pdfPanels_;
};

} // namespace quendel::app
