#pragma once

#include "core/system/DialogHost.h"

class KeyEcho;
class QWidget;
class FolderEditDialog;
class DeleteConfirmationDialog;

// Answers the browser's questions with the real modal dialogs, over the window that asks. Each dialog is made
// once, the first time it is needed, with the window as its parent, and lives as long as the window does.
class WindowDialogHost : public DialogHost {
  public:
    // Keys without a command in a dialog are named through echo, when there is one.
    explicit WindowDialogHost(QWidget* window, KeyEcho* echo = nullptr);

    bool confirmDelete(DeleteConfirmation& question) override;
    bool runFolderEdit(FolderEditState& state) override;

    DeleteConfirmationDialog& deleteDialog();
    FolderEditDialog& folderEditDialog();

  private:
    QWidget* m_window;
    KeyEcho* m_echo;
    DeleteConfirmationDialog* m_deleteDialog = nullptr;
    FolderEditDialog* m_folderEditDialog = nullptr;
};
