#pragma once

#include <QString>
#include <QStringList>

// Root passes every permission check, so a case about a folder the user may not write proves nothing when
// the tests run as root (as CI does). Such a case calls this first: as an ordinary user it returns true and
// the case goes on here; as root it runs the same case again in a child process as the user "nobody",
// reports the child's result as its own and returns false, and the case returns at once.
//
// nobody may be unable to enter the folders the build lies in: root's home is private, and so is a folder
// from mktemp -d. The child therefore runs on copies in a fresh folder under /tmp that nobody can enter: of
// the test program, of the files the case names in needs (the program it starts, say) and of the
// sanitizers' suppression files. It keeps its own files in a home of its own there; the sanitizers' reports
// it writes are carried back to the folder the sanitizers' options name, where they count as any other.
bool continuesAsOrdinaryUser(const QStringList& needs = {});

// Where this process finds a file its case named in needs: the file itself, or its copy when the case runs
// again as nobody.
QString reachablePath(const QString& path);
