#include "core/browser/Browser.h"

#include "core/rules/ScanRules.h"
#include "core/rules/ScreenPlacement.h"
#include "core/rules/TextRules.h"

#include <QEventLoop>
#include <QFile>

#include <utility>

namespace {

const QString kPlacedByCompositor = QStringLiteral(" -> placed by the compositor");

QString number(int value) {
    return QString::number(value);
}

} // namespace

Browser::Browser(std::shared_ptr<FolderEnumerator> folders, std::shared_ptr<FileOpener> opener,
                 std::shared_ptr<FileRemover> remover, SettingsFile& settingsFile, QObject* parent)
    : QObject(parent), m_folders(std::move(folders)), m_opener(std::move(opener)),
      m_remover(std::move(remover)), m_settings(settingsFile) {
    m_grid.setSelectionStep([this](int row) { selectionMoved(row); });
    m_rereadTimer.setSingleShot(true);
    m_patienceTimer.setSingleShot(true);
    connect(&m_patienceTimer, &QTimer::timeout, this, &Browser::showWaiting);
    connect(&m_rereadTimer, &QTimer::timeout, this, &Browser::tryReread);
    connect(&m_pollTimer, &QTimer::timeout, this, [this] {
        if (m_watchState == WatchState::Unwatched) rereadListedFolder();
    });
}

bool Browser::start(const StartupEnvironment& environment) {
    const bool mustEnd = environment.anotherCopyRunning;
    Q_ASSERT(environment.defaultFolders.size() == Limits::kSlotCount);
    takeDefaults(environment);
    if (!mustEnd) m_settings.removeUnfinishedSaves(m_state.iniPath);
    loadSettings(environment.defaultFolders);
    restoreOpenedMarks(!mustEnd);
    placeWindow(environment);
    listStartFolder();
    return mustEnd;
}

// What the run starts from where the settings file says nothing: slot k shows the k-th default folder on its
// entry k.
void Browser::takeDefaults(const StartupEnvironment& environment) {
    const QStringList& defaults = environment.defaultFolders;
    MainState& s = m_state;
    s.currentEntryNo = 1;
    s.currentFolder = defaults.at(1);
    s.currentSlot = 1;
    s.entryNames.clear();
    s.entryNameBytes.clear();
    s.entryCount = Limits::kGridRows;
    s.slotFolders.clear();
    for (int k = 0; k <= Limits::kSlotCount; ++k) {
        s.slotFolders.append(k == 0 ? defaults.at(1) + number(k) : defaults.at(k - 1));
        s.slotEntryNo[k] = k;
        s.slotTopRow[k] = 0;
    }
    s.viewFileExt = kDefaultViewFileExt;
    for (int r = 0; r < EntryGrid::kRows; ++r)
        m_grid.setCell(0, r, QStringLiteral("  ") + number(r + 1));
    s.exePath = environment.exePath;
    s.iniPath = environment.settingsPath;
    s.startPosX = -1;
    s.startPosY = -1;
}

void Browser::loadSettings(const QStringList& defaults) {
    QStringList report;
    const bool loaded = m_settings.load(m_state.iniPath, m_state, report);
    appendToLog(report);
    if (!loaded) m_state.currentFolder = defaults.at(0);
}

// A coordinate the settings do not hold is computed for the screen; the log shows both.
void Browser::placeWindow(const StartupEnvironment& environment) {
    MainState& s = m_state;
    const QSize window = environment.clientSize + environment.frame;
    const QPoint computed = ScreenPlacement::mainWindowStart(environment.screen, window);
    // Where a compositor places the window, a position is still kept for the settings, but the log says
    // who decides where the window opens.
    const bool placed = environment.compositorPlacesWindow;
    if (s.startPosX < 0) {
        s.startPosX = computed.x();
        if (!placed) s.startPosXLog += QStringLiteral(" -> ") + number(s.startPosX);
    }
    if (s.startPosY < 0) {
        s.startPosY = computed.y();
        if (!placed) s.startPosYLog += QStringLiteral(" -> ") + number(s.startPosY);
    }
    if (placed) {
        s.startPosXLog += kPlacedByCompositor;
        s.startPosYLog += kPlacedByCompositor;
    }
    m_log.append(QStringLiteral("PC: Screen w=") + number(environment.screen.width()) +
                 QStringLiteral(" h=") + number(environment.screen.height()));
    m_log.append(QStringLiteral("PC: My size w=") + number(window.width()) + QStringLiteral(" h=") +
                 number(window.height()));
    m_log.append(s.startPosXLog);
    m_log.append(s.startPosYLog);
}

// The saved entry below the first page is shown with a few rows above it.
void Browser::listStartFolder() {
    MainState& s = m_state;
    const int entryNo = s.currentEntryNo;
    const bool belowFirstPage = entryNo > Limits::kFullyVisibleRows;
    listFolder(s.currentFolder, Placement{entryNo, belowFirstPage ? entryNo - 1 - Limits::kRowsAboveSavedEntry
                                                                  : m_grid.topRow()});
    setFolderCaptions(s.currentSlot);
}

void Browser::awaitListing() {
    if (!listingDue()) return;
    QEventLoop loop;
    connect(this, &Browser::listingSettled, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

void Browser::saveOnExit(std::chrono::milliseconds marksLimit) {
    letAnswersCome();
    saveSettings();
    // The marks file is the user's own, not a share's: a write out at the end is let finish rather than
    // lose the last opens, unless its disk hangs.
    if (!m_marksWriter.finish(marksLimit))
        m_log.append(QStringLiteral("The list of opened files was not written in time"));
}

// Each answer gets the patience it would get while the window runs, so a chain of them (Enter on a folder,
// the keys that waited for its list, the file they opened) ends as it would have; a share that hangs holds
// the end up no longer than that.
void Browser::letAnswersCome() {
    const auto answersDue = [this] { return !m_calls.isSettled() || m_dialogsDue > 0; };
    if (!answersDue()) return;
    m_ending = true;
    QEventLoop loop;
    QTimer quiet;
    quiet.setSingleShot(true);
    connect(&quiet, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(&m_calls, &BackgroundCalls::answered, &loop, [&] {
        if (answersDue())
            quiet.start(m_patience);
        else
            loop.quit();
    });
    quiet.start(m_patience);
    loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    m_ending = false;
}

bool Browser::isSettled() const {
    return m_calls.isSettled() && !m_marksWriter.isBusy() && m_dialogsDue == 0;
}

void Browser::saveSettings() {
    // The list of a folder that has not answered is not its own; the entry the person is in is the one it
    // will select.
    m_state.currentEntryNo = currentEntryNo();
    QStringList report;
    m_settings.save(m_state.iniPath, m_state, m_windowPosition ? m_windowPosition() : startPosition(),
                    report);
    appendToLog(report);
}

void Browser::appendToLog(const QStringList& lines) {
    for (const QString& line : lines)
        m_log.append(line);
}

Browser::FolderListing Browser::readFolder(FolderEnumerator& folders, const QString& path,
                                           const QString& viewFileExt, EntryOrder order) {
    FolderListing listing;
    if (TextRules::trimmed(path).isEmpty()) return listing;
    const QString folder = path + u'/';
    if (!folders.isFolder(folder)) return listing;
    const QString lowerViewFileExt = TextRules::lowerCase(viewFileExt);
    QList<EnumeratedEntry> taken;
    listing.read = folders.firstTaken(
        folder, [&](const EnumeratedEntry& entry) { return ScanRules::takes(entry, lowerViewFileExt); },
        Limits::kGridRows, taken, order);
    for (const EnumeratedEntry& entry : taken) {
        listing.names.append(entry.name);
        listing.nameBytes.append(entry.nameBytes);
    }
    return listing;
}

QString Browser::readKey(const QString& folder) const {
    return folder + QChar(0) + m_state.viewFileExt + QChar(0) + QString::number(int(m_state.entryOrder));
}

BackgroundCalls::CallPtr Browser::startRead(const QString& folder, std::shared_ptr<FolderListing> listing,
                                            std::function<void()> answer) {
    m_sinceRead.start();
    BackgroundCalls::CallPtr call = m_calls.start(
        [folders = m_folders, listing, folder, viewFileExt = m_state.viewFileExt, order = m_state.entryOrder](
            BackgroundCalls::Call&) { *listing = readFolder(*folders, folder, viewFileExt, order); },
        std::move(answer));
    m_reads.insert(readKey(folder), {call, listing});
    return call;
}

void Browser::listFolder(const QString& folder, std::optional<Placement> placement) {
    ++m_listingSerial;
    if (m_listingCall) m_listingCall->giveUp();
    m_reads.removeIf([this](const auto& read) { return m_calls.hasReturned(read.value().call); });
    const auto pending = m_reads.constFind(readKey(folder));
    if (pending != m_reads.cend() &&
        m_calls.reuse(pending->call, listingAnswer(folder, pending->listing, placement))) {
        m_listingCall = pending->call;
    } else {
        auto listing = std::make_shared<FolderListing>();
        m_listingCall = startRead(folder, listing, listingAnswer(folder, listing, placement));
    }
    // The list shown so far stays until the answer or the patience's end, so a folder that answers in time
    // replaces it in one step, with nothing empty drawn between. Meanwhile it is no longer the listed
    // folder's: nothing acts on its entries, and the place kept for the slot is the one the answer will
    // select.
    m_awaitedPlacement = placement;
    m_state.awaitedFolder = folder;
    m_patienceTimer.start(m_patience);
}

void Browser::showWaiting() {
    const QString folder = m_state.awaitedFolder;
    showDueCaptions();
    showListing(folder, {}, m_awaitedPlacement);
    m_waitShown = true;
    m_log.append(QStringLiteral("Waiting for folder : ") + folder);
    updateIndicator(m_grid.cell(1, m_grid.row()));
    emit waitChanged();
    emit listingSettled();
    takeHeldInput();
}

std::function<void()> Browser::listingAnswer(const QString& folder, std::shared_ptr<FolderListing> listing,
                                             std::optional<Placement> placement) {
    return [this, folder, listing, placement] {
        m_listingCall.reset();
        m_patienceTimer.stop();
        const bool late = std::exchange(m_waitShown, false);
        m_state.awaitedFolder.clear();
        m_awaitedPlacement.reset();
        showDueCaptions();
        showListing(folder, *listing, placement);
        watchListedFolder(listing->read, false);
        // Placing the selection updates the picture only where it moves the row.
        const QString selected = m_grid.cell(1, m_grid.row());
        if (late || indicatorKindOf(selected) != m_state.indicatorKind) updateIndicator(selected);
        if (late) emit waitChanged();
        emit listingSettled();
        takeHeldInput();
    };
}

void Browser::takeHeldInput() {
    while (!m_heldInput.isEmpty() && !holdsInput())
        take(m_heldInput.takeFirst());
}

void Browser::showListing(const QString& folder, const FolderListing& listing,
                          std::optional<Placement> placement) {
    m_listedFolder = folder;
    takeEntries(listing);
    if (placement) place(*placement);
    emit selectedEntryChanged();
}

// The entries of a reading of the listed folder become the list, with their marks.
void Browser::takeEntries(const FolderListing& listing) {
    MainState& s = m_state;
    s.entryNames = listing.names;
    s.entryNameBytes = listing.nameBytes;
    s.entryCount = int(s.entryNames.size());
    markListedEntries();
    fillGrid();
}

void Browser::place(const Placement& placement) {
    m_grid.selectRow(placement.entryNo - 1);
    m_grid.setTopRow(placement.topRow);
}

Browser::Placement Browser::currentPlace() const {
    if (!m_state.awaitedFolder.isEmpty() && m_awaitedPlacement) return *m_awaitedPlacement;
    return {m_grid.row() + 1, m_grid.topRow()};
}

QString Browser::waitSign() const {
    if (!m_waitShown) return {};
    return QStringLiteral("Waiting for the folder to answer ...");
}

void Browser::fillGrid() {
    const QString blank(QStringLiteral(" "));
    for (int r = 0; r < EntryGrid::kRows; ++r)
        m_grid.setCell(1, r, r < m_state.entryNames.size() ? m_state.entryNames.at(r) : blank);
    showOpenedMarks();
}

void Browser::switchSlot(int n) {
    if (n < 1 || n > Limits::kSlotCount) return;
    enterSlot(n);
}

void Browser::stepSlot(int delta) {
    if (delta > 0 && m_state.currentSlot == Limits::kSlotCount) return;
    if (delta <= 0 && m_state.currentSlot < 2) return;
    enterSlot(m_state.currentSlot + delta);
}

void Browser::enterSlot(int n) {
    MainState& s = m_state;
    const Placement left = currentPlace();
    s.slotEntryNo[s.currentSlot] = left.entryNo;
    s.slotTopRow[s.currentSlot] = left.topRow;
    s.currentSlot = n;
    emit slotEntered(n);
    s.currentFolder = s.slotFolders.at(n);
    listFolder(s.currentFolder, Placement{s.slotEntryNo[n], s.slotTopRow[n]});
    setFolderCaptions(n);
}

// While a listing is due, the window keeps showing the captions of the list it shows: the new ones come with
// the new list, in the same frame.
void Browser::setFolderCaptions(int slot) {
    m_folderButtonCaption = QStringLiteral("  ") + number(slot);
    m_folderLabelCaption = m_state.slotFolders.at(slot);
    m_captionsDue = true;
    if (!listingDue()) showDueCaptions();
}

void Browser::showDueCaptions() {
    if (std::exchange(m_captionsDue, false)) emit captionsChanged();
}

void Browser::updateIndicator(const QString& text) {
    m_state.indicatorKind = indicatorKindOf(text);
    emit indicatorChanged(m_state.indicatorKind);
}

void Browser::selectionMoved(int row) {
    m_curNumCaption = QStringLiteral("File ") + number(row + 1);
    emit captionsChanged();
    const IndicatorKind kind = indicatorKindOf(m_grid.cell(1, row));
    if (kind != m_state.indicatorKind) {
        m_state.indicatorKind = kind;
        emit indicatorChanged(kind);
    }
    emit selectedEntryChanged();
}
