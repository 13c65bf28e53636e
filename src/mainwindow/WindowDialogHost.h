#pragma once

#include "browser/DialogHost.h"

class QWidget;
class TOKRightDlg;
class TOKRightDlg2;

// Answers the browser's questions with the real modal dialogs, over the window that asks. Each dialog is made
// once, the first time it is needed, with the window as its parent, and lives as long as the window does.
class WindowDialogHost : public DialogHost {
  public:
    explicit WindowDialogHost(QWidget* window);

    bool confirmDelete(const QString& folder, const QString& name) override;
    bool runFolderEdit(FolderEditState& state) override;

    TOKRightDlg2& deleteDialog();
    TOKRightDlg& folderEditDialog();

  private:
    QWidget* m_window;
    TOKRightDlg2* m_deleteDialog = nullptr;
    TOKRightDlg* m_folderEditDialog = nullptr;
};
