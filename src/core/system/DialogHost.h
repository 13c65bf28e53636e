#pragma once

#include <QString>

class FolderEditState;

// The modal dialogs the browser asks for. The window answers with the real dialogs; tests answer with
// scripted results.
class DialogHost {
  public:
    virtual ~DialogHost() = default;
    // Shows the large delete confirmation; true when the person chose to delete.
    virtual bool confirmDelete(const QString& folder, const QString& name) = 0;
    // Shows the Folder Edit dialog over the filled state; true when accepted. The state holds the edits and
    // the chosen slot either way.
    virtual bool runFolderEdit(FolderEditState& state) = 0;
};
