#pragma once

#include "core/system/SpeechOutput.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

class Browser;

// Says what the main window shows as it changes: the selected entry once the selection has settled, the slot
// switched to, the delete confirmation's question, a folder that keeps the list waiting. Each step of a held
// key restarts the wait, so only the entry where the person stops is said.
class SpokenSelection : public QObject {
    Q_OBJECT
  public:
    // Longer than the gap between two repeats of a held key or pad button, short enough that the name follows
    // the last step at once.
    static constexpr std::chrono::milliseconds kSettle{200};

    // The selection shown now is said once it has settled, as the first thing a person hears.
    SpokenSelection(Browser& browser, SpeechOutput& speech, QObject* parent = nullptr);

  private:
    void settleLater();
    void sayWhereTheSelectionIs();
    void sayAtOnce(const QString& text);

    Browser& m_browser;
    SpeechOutput& m_speech;
    QTimer m_settle;
    // The slot switched to since the last announcement, said before the entry; 0 for none.
    int m_enteredSlot = 0;
};
