#pragma once

#include "WindowDialogHost.h"
#include "browser/Browser.h"
#include "platform/LinuxFileOpener.h"
#include "platform/LinuxFileRemover.h"
#include "platform/LinuxFolderEnumerator.h"

#include <QWidget>

class EntryGridView;
class QLabel;
class QPlainTextEdit;
class SpeedButton;

// The main window: draws what the browser holds and passes the person's input to it.
class TSelvoraM : public QWidget {
    Q_OBJECT
  public:
    explicit TSelvoraM(const StartupEnvironment& environment, QWidget* parent = nullptr);
    ~TSelvoraM() override;

    Browser& browser() { return m_browser; }
    // True when another copy runs and this one is to end right after start-up.
    bool mustEnd() const { return m_mustEnd; }

    // The controls, by their design names, for whoever needs to find them.
    EntryGridView* StringGrid1 = nullptr;
    SpeedButton* SpeedButtonCurNum = nullptr;
    SpeedButton* SpeedButton_PageUp = nullptr;
    SpeedButton* SpeedButton_PageDown = nullptr;
    SpeedButton* SpeedButtonFolder = nullptr;
    SpeedButton* SpeedButton_FolderRvs = nullptr;
    SpeedButton* SpeedButton_FolderFwd = nullptr;
    QLabel* Label_CurFolder = nullptr;
    QLabel* Label1 = nullptr;
    SpeedButton* SpeedButton1 = nullptr;
    QLabel* LabelCurNum = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

  signals:
    // The window became the active one, or stopped being it (another program's window, or a dialog of ours).
    void activeChanged(bool active);

  protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void createControls();
    void connectBrowser();
    void showCaptions();
    void showIndicator(int glyphNo);
    void FormResize();

    LinuxFolderEnumerator m_folders;
    LinuxFileOpener m_opener;
    LinuxFileRemover m_remover;
    Browser m_browser;
    WindowDialogHost m_dialogs;
    bool m_mustEnd = false;
};
