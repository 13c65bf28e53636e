#pragma once

#include "core/browser/Browser.h"
#include "gui/mainwindow/WindowDialogHost.h"

#include <QHash>
#include <QPixmap>
#include <QWidget>

class EntryGridView;
class QLabel;
class LogPane;
class QPlainTextEdit;
class PictureButton;

// The main window: draws what the browser holds and passes the person's input to it.
class MainWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr QSize kClientSize{1776, 840};

    // The window of a started browser: drawn for the browser's state from the first frame.
    explicit MainWindow(Browser& browser, QWidget* parent = nullptr);
    ~MainWindow() override;

    Browser& browser() { return m_browser; }

    // The controls, for the tests and the benchmarks that look at them.
    EntryGridView* entryList = nullptr;
    PictureButton* indicatorButton = nullptr;
    PictureButton* pageForwardButton = nullptr;
    PictureButton* pageBackButton = nullptr;
    PictureButton* folderEditButton = nullptr;
    PictureButton* previousFolderButton = nullptr;
    PictureButton* nextFolderButton = nullptr;
    QLabel* folderLabel = nullptr;
    QLabel* folderHeading = nullptr;
    PictureButton* logButton = nullptr;
    QLabel* entryNumberLabel = nullptr;
    QLabel* waitSign = nullptr;
    // Null until the log is first shown.
    QPlainTextEdit* logView() const;

  signals:
    // The window became the active one, or stopped being it (another program's window, or a dialog of ours).
    void activeChanged(bool active);

  protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void createControls();
    void connectBrowser();
    void showCaptions();
    void showIndicator(IndicatorKind kind);
    void showWaitSign();
    void makeLogPane();

    Browser& m_browser;
    WindowDialogHost m_dialogs;
    // Each kind's picture, drawn the first time it is shown: drawing it costs more than a whole step of the
    // selection.
    QHash<IndicatorKind, QPixmap> m_indicators;
    LogPane* m_logPane = nullptr;
};
