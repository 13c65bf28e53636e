#pragma once

class DeleteConfirmation;
class FolderEditState;

// The modal dialogs the browser asks for. Each shows a state the browser holds, so that the browser knows
// which window a game controller's buttons go to while the dialog is open. The window answers with the real
// dialogs; tests answer with scripted results.
class DialogHost {
  public:
    virtual ~DialogHost() = default;
    // Shows the large delete confirmation over the prepared question; true when the person chose to delete.
    virtual bool confirmDelete(DeleteConfirmation& question) = 0;
    // Shows the Folder Edit dialog over the filled state; true when accepted. The state holds the edits and
    // the chosen slot either way.
    virtual bool runFolderEdit(FolderEditState& state) = 0;
};
