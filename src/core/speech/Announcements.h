#pragma once

#include <QString>

// The words said aloud, as pure functions of what the screen shows.
namespace Announcements {

// A listed entry as its name cell shows it: a file without its extension, a folder followed by "folder";
// empty for a row that holds no entry.
QString entry(const QString& cellText);

// A slot switched to: its number and the last part of its folder.
QString slot(int slot, const QString& folder);

// The delete confirmation: its question and the name of the file it is about.
QString deleteQuestion(const QString& name);

// A folder whose file system has not answered yet.
QString waiting();

} // namespace Announcements
