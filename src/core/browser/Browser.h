#pragma once

#include "core/browser/BackgroundCalls.h"
#include "core/browser/MainState.h"
#include "core/browser/OpenedMarks.h"
#include "core/browser/OpenedMarksWriter.h"
#include "core/input/InputReceiver.h"
#include "core/input/InputRouter.h"
#include "core/input/KeyEcho.h"
#include "core/input/MainWindowKeys.h"
#include "core/screens/DeleteConfirmation.h"
#include "core/screens/EntryGrid.h"
#include "core/screens/FolderEditState.h"
#include "core/screens/LogView.h"
#include "core/settings/SettingsStore.h"
#include "core/system/DialogHost.h"
#include "core/system/FileOpener.h"
#include "core/system/FileRemover.h"
#include "core/system/FolderEnumerator.h"
#include "core/system/FolderWatch.h"
#include "core/system/StartupEnvironment.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The main window's behaviour without the window: the state, what the grid, the captions and the log view
// show, and the operations that keys, buttons and start-up call. The Qt window draws this and forwards input.
class Browser : public QObject, public InputReceiver {
    Q_OBJECT
  public:
    // The enumerator, the opener and the remover are shared with the calls into file systems that use them:
    // a call that hangs keeps them alive for as long as it needs them, whenever the browser goes.
    Browser(std::shared_ptr<FolderEnumerator> folders, std::shared_ptr<FileOpener> opener,
            std::shared_ptr<FileRemover> remover, SettingsFile& settingsFile, QObject* parent = nullptr);
    ~Browser() override;
    // Who shows the modal dialogs; without one, nothing that needs a dialog happens.
    void setDialogHost(DialogHost* host) { m_dialogs = host; }
    // Where the marks of opened files are kept between runs; without one they last for this run only. The
    // file is written on a worker thread, which shares it.
    void setOpenedMarksFile(std::shared_ptr<OpenedMarksFile> file) { m_marksWriter.setFile(std::move(file)); }
    // Where the window is at the moment; the settings record it whenever they are written.
    void setWindowPosition(std::function<QPoint()> position) { m_windowPosition = std::move(position); }

    // Calls into file systems run away from the window's thread, which hears of them through its event loop.
    // A listing that answers within `patience` replaces the list shown before it at once; a folder that takes
    // longer is shown waiting when the patience has passed, and an open or a delete that has no answer within
    // `answerLimit` is given up with a line in the log.
    static constexpr std::chrono::milliseconds kPatience{100};
    // Folders that hang each keep a thread; past this many, further calls queue.
    static constexpr int kMaxFileSystemThreads = 16;
    static constexpr std::chrono::milliseconds kAnswerLimit{5000};
    void setPatience(std::chrono::milliseconds patience, std::chrono::milliseconds answerLimit) {
        m_patience = patience;
        m_answerLimit = answerLimit;
    }
    // What tells the browser that the listed folder changed. Without one, or for a folder it has no watch
    // for (a share, or one whose watch ended because it went away), the listed folder is read again whenever
    // a Selvora window becomes active, and every poll interval while one stays active. A folder without a
    // watch asks for one again once a reading of it succeeds; a change of the mounts reads it again and
    // decides its watch anew.
    void setFolderWatch(std::shared_ptr<FolderWatch> watch);
    // Bursts of changes are read at most once per gap.
    static constexpr std::chrono::milliseconds kRereadGap{1000};
    static constexpr std::chrono::milliseconds kPollInterval{30000};
    // A read waiting for its gap is measured against the new one.
    void setRereadPace(std::chrono::milliseconds gap, std::chrono::milliseconds pollInterval);
    // A Selvora window became active, or none is any more.
    void setWindowActive(bool active);
    // The listed folder may have changed: it is read again, away from the window's thread and without a
    // waiting sign, and the list follows what the read finds.
    void rereadListedFolder();
    // Whether the listed folder is watched for changes; while the watch is being set up it is not.
    bool listedFolderWatched() const { return m_watchId.has_value(); }
    // Whether a read again is wanted and waits for its turn.
    bool rereadPending() const { return m_rereadWanted || m_rereadTimer.isActive(); }

    // Whether a call into a file system has begun and not returned, or waits for a thread to begin.
    bool waitsOnFileSystem() const { return !m_calls.isIdle() || m_marksWriter.isWriting(); }
    // Nothing the browser asked for is on its way: no call out or answered and not yet taken, no write of the
    // marks file, no dialog about to open.
    bool isSettled() const;
    // Whether the listing asked for last has neither answered nor been shown waiting yet.
    bool listingDue() const { return m_patienceTimer.isActive(); }
    // Keys wait while a listing, an open or a delete they would act after has neither answered nor run past
    // the patience, as they would wait for the step they follow.
    bool holdsInput() const { return listingDue() || m_stepsDue > 0; }
    // Runs the event loop, without input and without the sockets' reports (they wait for the loop that
    // follows), until the listing asked for answers or is shown waiting: the first frame then shows the list
    // of a folder that answers within the patience.
    void awaitListing();
    const BackgroundCalls& backgroundCalls() const { return m_calls; }

    MainState& state() { return m_state; }
    const MainState& state() const { return m_state; }
    EntryGrid& grid() { return m_grid; }
    LogView& log() { return m_log; }
    const LogView& log() const { return m_log; }
    KeyEcho& keyEcho() { return m_keyEcho; }
    // Where a game controller's buttons and the desktop's media keys go: to the dialog the browser has open,
    // else to the main window.
    InputRouter& input() { return m_input; }
    const EntryGrid& grid() const { return m_grid; }

    // Captions of the folder-number button, the folder label and the entry number.
    const QString& folderButtonCaption() const { return m_folderButtonCaption; }
    const QString& folderLabelCaption() const { return m_folderLabelCaption; }
    const QString& curNumCaption() const { return m_curNumCaption; }
    // The sign over the list while the listed folder has not answered yet; empty otherwise.
    QString waitSign() const;

    // Fills the state, reads the settings and lists the current folder. Returns true when this copy must end
    // right after start-up because another copy is running.
    bool start(const StartupEnvironment& environment);
    // The selected entry's number, counted from 1: the grid's row, or while the listed folder is awaited the
    // entry its listing will select.
    int currentEntryNo() const { return currentPlace().entryNo; }
    // Where start-up placed the window (outer frame, screen pixels).
    QPoint startPosition() const { return {m_state.startPosX, m_state.startPosY}; }
    // The end of the run: what the person did before it still takes effect where the file systems answer
    // (keys waiting for a listing, a folder entered, a file opened; no dialog opens any more), the settings
    // are written, and the marks file once its last write is done, waiting on the event loop up to
    // `marksLimit` for a write that is out.
    void saveOnExit(std::chrono::milliseconds marksLimit = kAnswerLimit);

    // Where the selection goes once a folder is listed: the entry's number and the first row shown.
    struct Placement {
        int entryNo = 1;
        int topRow = 0;
    };
    // Lists the folder: reads it away from the window's thread and fills the grid, then places the
    // selection (without a placement it stays where it is). Until the answer comes the list shown before
    // stays, and keys wait for it; a folder that does not answer within the patience is shown empty and
    // waiting, and listed when it answers, unless another listing came first.
    void listFolder(const QString& folder, std::optional<Placement> placement);
    void switchSlot(int n);
    void stepSlot(int delta);

    // Input in the main window: runs what the window's key table says. Says whether the input has a command
    // here at all, whether or not its guard let it act.
    bool take(const Input& input) override;
    void run(MainWindowKeys::Binding binding);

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

  signals:
    // The listing asked for answered, or its folder is shown waiting.
    void listingSettled();
    void captionsChanged();
    void waitChanged();
    void indicatorChanged(IndicatorKind kind);
    // The selection moved to another row, or the rows were listed anew.
    void selectedEntryChanged();
    // A slot was switched to; its listing follows.
    void slotEntered(int slot);
    // The delete confirmation is about to ask about the file of this name.
    void deleteQuestionAsked(const QString& name);

  private:
    struct FolderListing {
        QStringList names;
        QByteArrayList nameBytes;
        // The folder was there to be read; a folder missing or unreadable lists nothing.
        bool read = false;
    };
    struct ListingRead {
        BackgroundCalls::CallPtr call;
        std::shared_ptr<FolderListing> listing;
    };
    // Runs on a worker thread: touches nothing but the enumerator and its arguments.
    static FolderListing readFolder(FolderEnumerator& folders, const QString& path,
                                    const QString& viewFileExt, EntryOrder order);
    std::function<void()> listingAnswer(const QString& folder, std::shared_ptr<FolderListing> listing,
                                        std::optional<Placement> placement);
    void showListing(const QString& folder, const FolderListing& listing, std::optional<Placement> placement);
    void showWaiting();
    // Keys that came while a listing was due, taken once it settled.
    void takeHeldInput();
    // Reads of one folder, extension list and order are the same read.
    QString readKey(const QString& folder) const;
    BackgroundCalls::CallPtr startRead(const QString& folder, std::shared_ptr<FolderListing> listing,
                                       std::function<void()> answer);
    // After a reading of the listed folder: asks for its watch, unless it has one that still holds. A watch
    // asked for after a reread comes later than that reading, so what changed in between is read once more.
    void watchListedFolder(bool folderRead, bool afterReread);
    void unwatch();
    void watchEnded(FolderWatch::Id id);
    // The listed folder may be another one at its path now: read again, and its watch decided after that.
    void decideWatchAnew();
    void tryReread();
    void showReread(const FolderListing& listing);
    void takeEntries(const FolderListing& listing);
    // The entry number a slot remembers, moved to where its entry went; the same number when it went away.
    static int followedEntryNo(int entryNo, const QByteArrayList& before, const QByteArrayList& after);
    void fillGrid();
    void place(const Placement& placement);
    // Where the person is in the current slot; while its folder is awaited, where they will be.
    Placement currentPlace() const;
    // Starts a call of an open or a delete: waits the patience for it, then lets it run on. Without an answer
    // within the answer limit the log names `what`, and the call is given up unless its work has claimed it:
    // an open or a removal under way by then is not taken back, so its answer still comes when it returns
    // and tells what became of it.
    void runLimited(BackgroundCalls::Work work, std::function<void()> answer, const QString& what);
    bool deletable(const QByteArray& path, const std::optional<FileRemover::Entry>& entry) const;
    void confirmDelete(const QByteArray& path, const FileRemover::Entry& entry, const QString& name,
                       const QString& shownPath);
    // A modal dialog runs its own event loop: opened from inside an answer, a key's handling or a wait, it
    // would hold them up and run everything else that comes meanwhile inside them. It opens from the event
    // loop instead, after whatever asked for it has returned.
    void openDialogLater(std::function<void()> open);
    // Runs the event loop while answers keep coming, each within the patience, until none is due.
    void letAnswersCome();
    void editFoldersNow();
    void selectionMoved(int row);
    void setFolderCaptions(int slot);
    void showDueCaptions();
    void enterSlot(int n);
    // The steps of start-up, in their order.
    void takeDefaults(const StartupEnvironment& environment);
    void loadSettings(const QStringList& defaults);
    void placeWindow(const StartupEnvironment& environment);
    void listStartFolder();
    void saveSettings();
    void appendToLog(const QStringList& lines);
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
    // Moves the selection on from the entry at path, the file just handed to an application, when the
    // settings ask for it.
    void stepPastOpened(const QByteArray& path, FileOpener::Result result);
    void buildSelectedPath();
    void goUp();
    void goUpUnlessAtRoot();
    void enterFolder(const QString& path);
    bool selectedRowHoldsAnEntry() const;
    QByteArray selectedEntryPath(int index) const;

    std::shared_ptr<FolderEnumerator> m_folders;
    std::shared_ptr<FileOpener> m_opener;
    std::shared_ptr<FileRemover> m_remover;
    SettingsStore m_settings;
    DialogHost* m_dialogs = nullptr;
    OpenedMarks m_marks;
    OpenedMarksWriter m_marksWriter;
    std::function<QPoint()> m_windowPosition;
    FolderEditState m_folderEdit;
    MainState m_state;
    EntryGrid m_grid;
    LogView m_log;
    KeyEcho m_keyEcho{[this](const QString& line) { m_log.append(line); }};
    DeleteConfirmation m_deleteQuestion;
    InputRouter m_input{*this, m_keyEcho};
    QString m_folderButtonCaption;
    QString m_folderLabelCaption = QStringLiteral("1");
    QString m_curNumCaption = QStringLiteral("1");
    std::chrono::milliseconds m_patience = kPatience;
    std::chrono::milliseconds m_answerLimit = kAnswerLimit;
    // Reads of folders that have not returned, by folder, extension list and order: asking again for a folder
    // that hangs waits on the same call instead of sending another thread after it.
    QHash<QString, ListingRead> m_reads;
    BackgroundCalls::CallPtr m_listingCall;
    // Counts listings, so that an answer about an entry of a list no longer shown is let go.
    quint64 m_listingSerial = 0;
    std::optional<Placement> m_awaitedPlacement;
    // Runs while a listing is due; when it fires, the folder is shown waiting.
    QTimer m_patienceTimer;
    // Whether the list is shown empty and waiting.
    bool m_waitShown = false;
    QList<Input> m_heldInput;
    int m_dialogsDue = 0;
    bool m_dialogOpen = false;
    bool m_captionsDue = false;
    bool m_ending = false;
    // Opens and deletes within their patience.
    int m_stepsDue = 0;
    // The folder the entry list was read from, as its listing was asked for.
    QString m_listedFolder;
    std::shared_ptr<FolderWatch> m_watch;
    // The folder the watch is for, whether or not it has one (yet).
    QString m_watchedFolder;
    std::optional<FolderWatch::Id> m_watchId;
    // While a watch is decided anew, the one held before, kept until the new one is there.
    std::optional<FolderWatch::Id> m_keptWatchId;
    // The watch of m_watchedFolder is asked for again at the next reading that succeeds.
    bool m_watchAnew = false;
    // Watches that ended while one was being added: the add may answer with one of them.
    QList<FolderWatch::Id> m_endedWhileAdding;
    // Counts the watches asked for, so that one that comes after the list moved on is let go at once.
    quint64 m_watchSerial = 0;
    enum class WatchState { Adding, Watched, Unwatched };
    WatchState m_watchState = WatchState::Unwatched;
    bool m_rereadWanted = false;
    std::chrono::milliseconds m_rereadGap = kRereadGap;
    std::chrono::milliseconds m_pollInterval = kPollInterval;
    // Since the last read of the listed folder began.
    QElapsedTimer m_sinceRead;
    QTimer m_rereadTimer;
    QTimer m_pollTimer;
    // Last: calls still queued go before anything their answers would reach.
    BackgroundCalls m_calls{kMaxFileSystemThreads};
};
