#pragma once

#include "DialogHost.h"
#include "EntryGrid.h"
#include "FileOpener.h"
#include "FileRemover.h"
#include "FolderEditState.h"
#include "FolderEnumerator.h"
#include "KeyMap.h"
#include "LogView.h"
#include "MainState.h"
#include "OpenedMarks.h"
#include "OpenedMarksFile.h"
#include "StartupEnvironment.h"
#include "settings/SettingsStore.h"

#include <QObject>
#include <QPoint>
#include <QSize>

#include <functional>

// The main window's behaviour without the window: the state, what the grid, the captions and the log view
// show, and the operations that keys, buttons and start-up call. The Qt window draws this and forwards input.
class Browser : public QObject {
    Q_OBJECT
  public:
    Browser(FolderEnumerator& folders, FileOpener& opener, FileRemover& remover, SettingsFile& settingsFile,
            QObject* parent = nullptr);
    // Who shows the modal dialogs; without one, nothing that needs a dialog happens.
    void setDialogHost(DialogHost* host) { m_dialogs = host; }
    // Where the marks of opened files are kept between runs; without one they last for this run only.
    void setOpenedMarksFile(OpenedMarksFile* file) { m_marksFile = file; }
    // Where the window is at the moment; the settings record it whenever they are written.
    void setWindowPosition(std::function<QPoint()> position) { m_windowPosition = std::move(position); }

    MainState& state() { return m_state; }
    const MainState& state() const { return m_state; }
    EntryGrid& grid() { return m_grid; }
    LogView& log() { return m_log; }
    const LogView& log() const { return m_log; }
    const EntryGrid& grid() const { return m_grid; }

    // Captions of the folder-number button, the folder label and the entry number.
    const QString& folderButtonCaption() const { return m_folderButtonCaption; }
    const QString& folderLabelCaption() const { return m_folderLabelCaption; }
    const QString& curNumCaption() const { return m_curNumCaption; }

    // Fills the state, reads the settings and lists the current folder. Returns true when this copy must end
    // right after start-up because another copy is running.
    bool start(const StartupEnvironment& environment);
    // Where start-up placed the window (outer frame, screen pixels).
    QPoint startPosition() const { return {m_state.startPosX, m_state.startPosY}; }
    // The end of the run: the settings are written.
    void saveOnExit();

    void scanFolder(const QString& path);
    void fillGrid();
    void switchSlot(int n);
    void stepSlot(int delta);

    // Input on the list: a key code runs its command and then the list's own navigation; a typed character
    // runs its command only.
    void keyPressed(VirtualKey key, bool ctrl);
    void characterTyped(QChar character);
    void run(KeyMap::Binding binding);

    void pageForward();
    void pageBack();
    void editFolders();

    // A folder or file dropped on the window points the current slot at the folder it stands for.
    void takeDroppedItem(const QString& droppedItem);

    void openSelected();
    // What became of handing path (exact bytes) to an application: a started one marks the file, in the
    // list at once and in the marks file for later runs.
    void noteOpened(const QByteArray& path, FileOpener::Result result);
    const OpenedMarks& openedMarks() const { return m_marks; }
    void deleteSelected();
    // Whether the entry at path may be deleted; the entry found is kept so that the removal can make sure
    // it still removes that same entry.
    bool isDeletable(const QByteArray& path, FileRemover::Entry* found = nullptr);

    // The indicator's kind for a name cell: a blank cell holds no entry, a name with a dot is taken for a
    // file, any other name (".." included) for a folder.
    static IndicatorKind indicatorKindOf(const QString& text);

  signals:
    void captionsChanged();
    void indicatorChanged(IndicatorKind kind);

  private:
    void selectionMoved(int row);
    void setFolderCaptions(int slot);
    void enterSlot(int n);
    void saveSettings();
    void restoreOpenedMarks(bool holdsLock);
    void markListedEntries();
    void showOpenedMarks();
    // Where a page step starts: on the selected row, or one row on from it.
    enum class PageStart { Here, WithOneRow };
    void pageStep(int direction, PageStart start);
    void updateIndicator(const QString& text);
    void fillFolderEdit();
    void takeFolderEdit();
    void toggleFirstLast();
    void buildSelectedPath();
    void goUp();
    void enterFolder(const QString& path);
    bool selectedRowHoldsAnEntry() const;
    QByteArray selectedEntryPath(int index) const;

    FolderEnumerator& m_folders;
    FileOpener& m_opener;
    FileRemover& m_remover;
    SettingsStore m_settings;
    DialogHost* m_dialogs = nullptr;
    OpenedMarksFile* m_marksFile = nullptr;
    OpenedMarks m_marks;
    // The folder the entry list was read from, as the opener is given its files' paths.
    QByteArray m_listedFolder;
    std::function<QPoint()> m_windowPosition;
    FolderEditState m_folderEdit;
    MainState m_state;
    EntryGrid m_grid;
    LogView m_log;
    QString m_folderButtonCaption;
    QString m_folderLabelCaption = QStringLiteral("1");
    QString m_curNumCaption = QStringLiteral("1");
};
