/*
 * Answers the browser's delete and folder-edit questions with modal dialogs. Each dialog is made
 * the first time it is asked for and parented to the window, so Qt deletes it along with the
 * window. Each is handed the key echo when it is made.
 */
#include "gui/mainwindow/WindowDialogHost.h"

#include "gui/dialogs/DeleteConfirmationDialog.h"
#include "gui/dialogs/FolderEditDialog.h"

WindowDialogHost::WindowDialogHost(QWidget* window, KeyEcho* echo) : m_window(window), m_echo(echo) {}

// Most runs show no dialog; making both with the window delayed its first frame for nothing.
DeleteConfirmationDialog& WindowDialogHost::deleteDialog() {
    if (!m_deleteDialog) {
        m_deleteDialog = new DeleteConfirmationDialog(m_window);
        // The echo is set right after the dialog is made, before its first confirm or run can take
        // a key.
        m_deleteDialog->setKeyEcho(m_echo);
    }
    return *m_deleteDialog;
}

FolderEditDialog& WindowDialogHost::folderEditDialog() {
    if (!m_folderEditDialog) {
        m_folderEditDialog = new FolderEditDialog(m_window);
        m_folderEditDialog->setKeyEcho(m_echo);
    }
    return *m_folderEditDialog;
}

bool WindowDialogHost::confirmDelete(DeleteConfirmation& question) {
    return deleteDialog().confirm(question);
}

bool WindowDialogHost::runFolderEdit(FolderEditState& state) {
    return folderEditDialog().run(state);
}
