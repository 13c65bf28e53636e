// Opening and deleting the selected entry. Both act on the entry's exact bytes in the folder that is listed:
// a name that is not valid UTF-8 is shown as well as text allows, but never looked up by that text.
#include "core/browser/Browser.h"

#include "core/rules/FileAttributes.h"
#include "core/rules/PathRules.h"
#include "core/rules/ScanRules.h"
#include "core/rules/TextRules.h"

#include <QFile>
#include <QTimer>

namespace {

QByteArray joinBytes(const QByteArray& folder, const QByteArray& name) {
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

} // namespace

void Browser::buildSelectedPath() {
    m_state.selectedPath = PathRules::joinPath(m_state.currentFolder, m_state.selectedName);
}

QByteArray Browser::selectedEntryPath(int index) const {
    return joinBytes(QFile::encodeName(m_state.currentFolder), m_state.entryNameBytes.at(index));
}

void Browser::runLimited(BackgroundCalls::Work work, std::function<void()> answer, const QString& what) {
    // Within the patience the answer is what the next key acts on (the list after a removal, the folder
    // entered): keys wait for it until then.
    ++m_stepsDue;
    auto due = std::make_shared<bool>(true);
    const auto settle = [this, due] {
        if (!std::exchange(*due, false)) return;
        --m_stepsDue;
        takeHeldInput();
    };
    const BackgroundCalls::CallPtr call =
        m_calls.start(std::move(work), [answer = std::move(answer), settle] {
            answer();
            settle();
        });
    QTimer::singleShot(m_patience, this, settle);
    QTimer::singleShot(m_answerLimit, this, [this, call, what] {
        if (m_calls.hasReturned(call)) return;
        // Claimed by now, the open or the removal is under way and cannot be taken back: the share is still
        // named as slow, and the call's answer says what became of it when it returns.
        call->giveUp();
        m_log.append(QStringLiteral("No answer from : ") + what);
    });
}

void Browser::openSelected() {
    // The list still shown while another folder's listing is due holds none of that folder's entries.
    if (!m_state.awaitedFolder.isEmpty()) return;
    const int index = m_grid.row();
    const QString cellText = m_grid.cell(1, index);
    m_state.selectedName = TextRules::trimmed(cellText);
    if (m_state.selectedName.isEmpty() || index >= m_state.entryNameBytes.size()) return;
    buildSelectedPath();
    if (m_state.selectedName == u"..") {
        goUp();
        return;
    }
    const QByteArray path = selectedEntryPath(index);
    // A folder's path is kept as text from here on (slots, settings). Where the text cannot stand for the
    // bytes it would lead to another folder or none, so such an entry goes to the desktop like a file: by
    // its bytes, which reach the right entry whatever it is.
    const QString pathText = QFile::decodeName(path);
    const bool textStandsForPath = QFile::encodeName(pathText) == path;
    struct Outcome {
        bool folder = false;
        FileOpener::Result result = FileOpener::Result::NotFound;
    };
    auto outcome = std::make_shared<Outcome>();
    const quint64 serial = m_listingSerial;
    runLimited(
        [folders = m_folders, opener = m_opener, outcome, path, pathText,
         textStandsForPath](BackgroundCalls::Call& self) {
            if (textStandsForPath && folders->isFolder(pathText)) {
                outcome->folder = true;
                return;
            }
            // Given up while the share did not answer: the person has gone on and expects nothing to start.
            if (self.claim()) outcome->result = opener->open(path);
        },
        [this, outcome, cellText, path, pathText, serial] {
            if (outcome->folder) {
                if (serial == m_listingSerial) enterFolder(pathText);
                return;
            }
            m_log.append(cellText + u' ' + QString::number(int(outcome->result)));
            noteOpened(path, outcome->result);
            if (serial == m_listingSerial) stepPastOpened(path, outcome->result);
        },
        m_state.selectedPath);
}

// A series plays episode after episode with Enter alone. A selection the person moved while the application
// was starting stays where they put it; one that a fresh reading of the folder moved with its entry steps on.
void Browser::stepPastOpened(const QByteArray& path, FileOpener::Result result) {
    if (result != FileOpener::Result::Started || m_state.afterOpen != AfterOpen::Next) return;
    const int row = m_grid.row();
    if (row >= 0 && row + 1 < m_state.entryNameBytes.size() && selectedEntryPath(row) == path)
        m_grid.selectRow(row + 1);
}

void Browser::goUp() {
    const QString parent = PathRules::parentFolder(m_state.currentFolder);
    if (!parent.isEmpty()) enterFolder(parent);
}

// The root lists no "..", so there is nothing to go up to; entering it again would only lose the selection.
// A folder that could not be listed still has its parent, which is the way out of it.
void Browser::goUpUnlessAtRoot() {
    if (PathRules::parentFolder(m_state.currentFolder) != m_state.currentFolder) goUp();
}

void Browser::enterFolder(const QString& path) {
    MainState& s = m_state;
    s.currentFolder = path;
    s.slotFolders[s.currentSlot] = path;
    s.slotEntryNo[s.currentSlot] = 1;
    s.slotTopRow[s.currentSlot] = 0;
    listFolder(path, Placement{1, 0});
    setFolderCaptions(s.currentSlot);
}

void Browser::deleteSelected() {
    if (!m_state.awaitedFolder.isEmpty()) return;
    const int index = m_grid.row();
    if (m_state.entryNames.size() <= index || index < 0) return;
    m_state.selectedName = m_state.entryNames.at(index);
    buildSelectedPath();
    if (TextRules::trimmed(m_state.selectedName).isEmpty()) return;
    const QByteArray path = selectedEntryPath(index);
    auto found = std::make_shared<std::optional<FileRemover::Entry>>();
    const quint64 serial = m_listingSerial;
    const QString name = m_state.selectedName;
    const QString shownPath = m_state.selectedPath;
    runLimited(
        [remover = m_remover, found, path](BackgroundCalls::Call&) { *found = remover->entryOf(path); },
        [this, found, path, serial, name, shownPath] {
            // Asking about an entry of a list no longer shown would surprise the person.
            if (serial == m_listingSerial && deletable(path, *found))
                openDialogLater([this, path, entry = **found, name, shownPath, serial] {
                    if (serial == m_listingSerial) confirmDelete(path, entry, name, shownPath);
                });
        },
        shownPath);
}

void Browser::confirmDelete(const QByteArray& path, const FileRemover::Entry& entry, const QString& name,
                            const QString& shownPath) {
    if (!m_dialogs) return;
    m_deleteQuestion.prepare(m_state.currentFolder, name);
    emit deleteQuestionAsked(name);
    if (!m_input.whileOpen(m_deleteQuestion, [this] { return m_dialogs->confirmDelete(m_deleteQuestion); }))
        return;
    auto removed = std::make_shared<bool>(false);
    const quint64 serial = m_listingSerial;
    const bool toTrash = m_state.deleteMode == DeleteMode::Trash;
    runLimited(
        [remover = m_remover, removed, path, entry, toTrash](BackgroundCalls::Call& self) {
            // The removal itself makes sure the path still names the entry confirmed; one given up before
            // it began is not made later behind the person's back.
            if (!self.claim()) return;
            *removed = toTrash ? remover->moveToTrash(path, entry) : remover->remove(path, entry);
        },
        [this, removed, serial, shownPath] {
            if (!*removed) m_log.append(QStringLiteral("Delet fail. : ") + shownPath);
            if (serial != m_listingSerial) return;
            // The row then shows the entry that followed; the picture follows it too.
            listFolder(m_state.currentFolder, std::nullopt);
        },
        shownPath);
}

void Browser::openDialogLater(std::function<void()> open) {
    ++m_dialogsDue;
    QTimer::singleShot(0, this, [this, open = std::move(open)] {
        --m_dialogsDue;
        // One that comes due while another is open would open inside it: the person answers one at a time.
        // At the end of the run, none opens.
        if (m_dialogOpen || m_ending) return;
        m_dialogOpen = true;
        open();
        m_dialogOpen = false;
    });
}

bool Browser::deletable(const QByteArray& path, const std::optional<FileRemover::Entry>& entry) const {
    using namespace FileAttributes;
    if (!entry || TextRules::trimmed(QFile::decodeName(path)).isEmpty()) return false;
    const QString name = QFile::decodeName(path.mid(path.lastIndexOf('/') + 1));
    if (name == u"." || name == u"..") return false;
    if (entry->attributes & (kSystem | kReadOnly | kHidden | kVolumeLabel | kDirectory)) return false;
    return ScanRules::extensionListed(name, TextRules::lowerCase(m_state.viewFileExt));
}
