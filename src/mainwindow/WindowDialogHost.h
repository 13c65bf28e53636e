#pragma once

#include "browser/DialogHost.h"

class QWidget;
class TOKRightDlg;
class TOKRightDlg2;

// Answers the browser's questions with the real modal dialogs, over the window that asks. The dialogs are
// made once, with the window as their parent, and live as long as it does.
class WindowDialogHost : public DialogHost {
  public:
    explicit WindowDialogHost(QWidget* window);

    bool confirmDelete(const QString& folder, const QString& name) override;
    bool runFolderEdit(FolderEditState& state) override;

    TOKRightDlg2& deleteDialog() { return *m_deleteDialog; }
    TOKRightDlg& folderEditDialog() { return *m_folderEditDialog; }

  private:
    TOKRightDlg2* m_deleteDialog;
    TOKRightDlg* m_folderEditDialog;
};
