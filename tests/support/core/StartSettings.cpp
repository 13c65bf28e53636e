/*
 * Builds the settings text a test writes before a start: each setter records one choice and
 * returns the same object so calls chain, and only text() turns the choices into lines. [Log] is
 * always written, [Setting] only when an extension list, a slot folder or another setting was
 * named, and the hand-written lines are spread through the text only after handWritten.
 */
#include "StartSettings.h"

StartSettings& StartSettings::folder(const QString& folder) {
    m_folder = folder;
    m_hasFolder = true;
    return *this;
}

StartSettings& StartSettings::slotFolder(int slot, const QString& folder) {
    m_slotFolders.append({slot, folder});
    return *this;
}

StartSettings& StartSettings::slotEntry(int slot, int entry) {
    m_slotEntries.append({slot, entry});
    return *this;
}

StartSettings& StartSettings::extensions(const QByteArray& list) {
    m_extensions = list;
    return *this;
}

StartSettings& StartSettings::setting(const QByteArray& key, const QByteArray& value) {
    // Kept as a finished line, so text() writes these settings in the order given, ahead of the
    // slot folders.
    m_settingLines.append(key + '=' + value + '\n');
    return *this;
}

StartSettings& StartSettings::handWritten() {
    m_handWritten = true;
    return *this;
}

const QByteArrayList& StartSettings::handWrittenLines() {
    // Built once and handed out by reference, so a test can compare a saved file against the very
    // lines that were written.
    static const QByteArrayList lines = {"; arranged by hand, keep this line\n", "unknown_key=keep me\n",
                                         "[Remote]\n", "layout = living room\n"};
    return lines;
}

QByteArray StartSettings::text() const {
    const QByteArrayList& own = handWrittenLines();
    QByteArray text;
    if (m_handWritten) text += own.at(0);
    text += "[Log]\n";
    if (m_hasFolder) text += "cur_folder=" + m_folder.toUtf8() + '\n';
    // Written even for slot 0; StartSettings(2, 5) alone gives
    // "[Log]\ncur_folder_no=2\ncur_file_no=5\n".
    text += "cur_folder_no=" + QByteArray::number(m_slot) + '\n';
    if (m_entry > 0) text += "cur_file_no=" + QByteArray::number(m_entry) + '\n';
    if (m_handWritten) text += own.at(1);
    for (const auto& [slot, entry] : m_slotEntries)
        text += "folder" + QByteArray::number(slot) + "_no=" + QByteArray::number(entry) + '\n';
    if (!m_extensions.isEmpty() || !m_slotFolders.isEmpty() || !m_settingLines.isEmpty()) {
        text += "\n[Setting]\n";
        if (!m_extensions.isEmpty()) text += "view_file_ext=" + m_extensions + '\n';
        for (const QByteArray& line : m_settingLines)
            text += line;
        for (const auto& [slot, folder] : m_slotFolders)
            text += "folder" + QByteArray::number(slot) + '=' + folder.toUtf8() + '\n';
    }
    // The foreign section goes last, after a blank line, so it follows the program's own sections.
    if (m_handWritten) text += '\n' + own.at(2) + own.at(3);
    return text;
}
