/*
 * Speaks the entered slot and the selected entry once the browser stops changing them. Each
 * selection, wait or slot change restarts one single-shot timer, and only its timeout speaks, so a
 * burst of steps yields a single announcement. The delete question skips the timer.
 */
#include "core/speech/SpokenSelection.h"

#include "core/browser/Browser.h"
#include "core/input/PadRepeat.h"
#include "core/speech/Announcements.h"

// The wait outlasts the gap between a held pad button's repeats, else each of its steps would be said.
static_assert(SpokenSelection::kSettle.count() > PadRepeat::kRepeatMs);

SpokenSelection::SpokenSelection(Browser& browser, SpeechOutput& speech, QObject* parent)
    : QObject(parent), m_browser(browser), m_speech(speech) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettle);
    connect(&m_settle, &QTimer::timeout, this, &SpokenSelection::sayWhereTheSelectionIs);
    connect(&browser, &Browser::selectedEntryChanged, this, &SpokenSelection::settleLater);
    connect(&browser, &Browser::waitChanged, this, &SpokenSelection::settleLater);
    // The slot is kept, not said, so it joins the next settled announcement ahead of the entry.
    connect(&browser, &Browser::slotEntered, this, [this](int slot) {
        m_enteredSlot = slot;
        settleLater();
    });
    connect(&browser, &Browser::deleteQuestionAsked, this,
            [this](const QString& name) { sayAtOnce(Announcements::deleteQuestion(name)); });
    settleLater();
}

void SpokenSelection::settleLater() {
    m_settle.start();
}

void SpokenSelection::sayWhereTheSelectionIs() {
    const MainState& state = m_browser.state();
    QStringList parts;
    if (m_enteredSlot > 0)
        parts.append(Announcements::slot(m_enteredSlot, state.slotFolders.value(m_enteredSlot)));
    // Cleared once used, so a slot is named only at the first settle after it was entered.
    m_enteredSlot = 0;
    const EntryGrid& grid = m_browser.grid();
    parts.append(state.awaitedFolder.isEmpty() ? Announcements::entry(grid.cell(1, grid.row()))
                                               : Announcements::waiting());
    // An entry part is empty for a row without an entry; dropping it keeps the join free of a
    // stray comma, and when nothing is left nothing is said.
    parts.removeAll(QString());
    const QString text = parts.join(QStringLiteral(", "));
    if (!text.isEmpty()) m_speech.say(text);
}

void SpokenSelection::sayAtOnce(const QString& text) {
    // A settle still pending would cut the question short while the dialog asks it.
    m_settle.stop();
    m_speech.say(text);
}
