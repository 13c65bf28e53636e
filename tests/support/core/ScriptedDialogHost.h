#pragma once

#include "core/screens/DeleteConfirmation.h"
#include "core/system/DialogHost.h"

#include <QList>
#include <QStringList>

#include <functional>

// Answers the browser's dialogs from a script and records what each was shown.
class ScriptedDialogHost : public DialogHost {
  public:
    // The answers the next delete confirmations give, in order; when they run out, the answer is "go back".
    QList<bool> deleteAnswers;
    // Folder and name of every confirmation shown, two items each.
    QStringList shownDeletes;
    // Runs while a confirmation is shown, as whatever else happens on the machine or the person does
    // meanwhile.
    std::function<void()> meanwhile;
    // The question being shown, none between questions.
    DeleteConfirmation* asking = nullptr;

    // How the next Folder Edit dialogs end, in order; when they run out, they are cancelled.
    QList<bool> folderEditAnswers;
    // What the person does in the Folder Edit dialog while it is shown: typing, dropping, picking a row.
    std::function<void(FolderEditState&)> editFolders;
    int folderEditShowings = 0;

    bool confirmDelete(DeleteConfirmation& question) override {
        shownDeletes << question.folderCaption() << question.fileCaption();
        asking = &question;
        if (meanwhile) meanwhile();
        asking = nullptr;
        return !deleteAnswers.isEmpty() && deleteAnswers.takeFirst();
    }

    bool runFolderEdit(FolderEditState& state) override {
        ++folderEditShowings;
        if (editFolders) editFolders(state);
        return !folderEditAnswers.isEmpty() && folderEditAnswers.takeFirst();
    }
};
