#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>

#include <utility>

// The settings file a test writes before a start: the program starts on a slot at an entry, with whatever
// slot folders, remembered entries and listed extensions the test names. Keys the test leaves out are not
// written, so the program's defaults apply to them.
class StartSettings {
  public:
    // entry 0 writes no cur_file_no.
    explicit StartSettings(int slot, int entry = 0) : m_slot(slot), m_entry(entry) {}

    // The folder listed at the start (cur_folder).
    StartSettings& folder(const QString& folder);
    // A slot's folder (folderN in [Setting]) and the entry it remembers (folderN_no in [Log]).
    StartSettings& slotFolder(int slot, const QString& folder);
    StartSettings& slotEntry(int slot, int entry);
    // The listed extensions (view_file_ext).
    StartSettings& extensions(const QByteArray& list);
    // Any other key of [Setting], written as given.
    StartSettings& setting(const QByteArray& key, const QByteArray& value);
    // Adds lines the program does not own: a comment before everything, a key among its own and a section
    // of its own. They must come back from every save exactly as they are.
    StartSettings& handWritten();
    static const QByteArrayList& handWrittenLines();

    QByteArray text() const;

  private:
    int m_slot;
    int m_entry;
    QString m_folder;
    bool m_hasFolder = false;
    QByteArray m_extensions;
    QByteArrayList m_settingLines;
    bool m_handWritten = false;
    QList<std::pair<int, QString>> m_slotFolders;
    QList<std::pair<int, int>> m_slotEntries;
};
