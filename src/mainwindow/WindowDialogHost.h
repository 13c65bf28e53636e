#pragma once

#include "browser/DialogHost.h"

class QWidget;
class FolderEditDialog;
class DeleteConfirmationDialog;

// Answers the browser's questions with the real modal dialogs, over the window that asks. Each dialog is made
// once, the first time it is needed, with the window as its parent, and lives as long as the window does.
class WindowDialogHost : public DialogHost {
  public:
    explicit WindowDialogHost(QWidget* window);

    bool confirmDelete(const QString& folder, const QString& name) override;
    bool runFolderEdit(FolderEditState& state) override;

    DeleteConfirmationDialog& deleteDialog();
    FolderEditDialog& folderEditDialog();

  private:
    QWidget* m_window;
    DeleteConfirmationDialog* m_deleteDialog = nullptr;
    FolderEditDialog* m_folderEditDialog = nullptr;
};
