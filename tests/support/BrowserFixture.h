#pragma once

#include "ScriptedDialogHost.h"
#include "TempTree.h"
#include "browser/Browser.h"
#include "platform/LinuxFileOpener.h"
#include "platform/LinuxFileRemover.h"
#include "platform/LinuxFolderEnumerator.h"

#include <QByteArray>

// A browser on real temp folders, its dialogs answered from a script: the executable's path lies in the tree,
// so the settings file is tree/selvora.ini, and the ten default slots are the folders tree/slot1 …
// tree/slot10.
class BrowserFixture {
  public:
    BrowserFixture();

    StartupEnvironment environment(QSize screen = {1920, 1080}, QSize frame = {0, 0}) const;
    void writeIni(const QByteArray& content) { tree.file("selvora.ini", content); }
    QByteArray iniBytes() const;
    QString slotPath(int slot) const { return tree.filePath(QStringLiteral("slot%1").arg(slot)); }
    // Files "<prefix>NNN.mp4", numbered from 1, in the folder of a slot.
    void fillSlot(int slot, int count, const QByteArray& prefix = "e");

    TempTree tree;
    LinuxFolderEnumerator folders;
    LinuxFileOpener opener;
    LinuxFileRemover remover;
    ScriptedDialogHost dialogs;
    Browser browser{folders, opener, remover};
};
