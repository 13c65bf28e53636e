#pragma once

#include "DisplaySession.h"
#include "ProgramUnderTest.h"
#include "StartSettings.h"
#include "TempTree.h"

#include <QMap>
#include <QString>
#include <QTest>

#include <memory>

// The real program as a test of it starts it: its own copy (ProgramUnderTest), a tree of folders where slot n
// lists "slotN" unless the test gives the slot another folder, the settings file a start begins with, and
// the display it runs on, which the test chooses.
class RealProgramFixture {
  public:
    static constexpr int kSlots = 10;
    // What iniValue gives for a key the settings file does not have.
    static inline const QString kAbsent = QStringLiteral("<absent>");

    explicit RealProgramFixture(const DisplaySession& display,
                                const QString& builtExe = QStringLiteral(SELVORA_EXE));

    // Empty once the program's copy is in place; otherwise why not (a folder the tree cannot make fails the
    // test case where it is made).
    QString errorText() const;

    QString slotFolder(int slot) const;
    // The slot lists that folder from now on (a share, a folder of another name).
    void setSlotFolder(int slot, const QString& folder) { m_slotFolders[slot] = folder; }
    // The folder of a name in the tree.
    QString path(const QString& relative) const { return tree.filePath(relative); }

    // The program starts on a slot's folder at an entry (0: none saved), with all ten slot folders named;
    // the test adds what else its case needs before writing it.
    StartSettings startSettings(int slot, int entry = 0) const;
    bool writeSettings(const StartSettings& settings) const { return program.writeIni(settings.text()); }
    // A key of the settings file as the program's reader sees it, kAbsent when missing.
    QString iniValue(const QString& section, const QString& key) const;

    const DisplaySession& display() const { return m_display; }
    // Starts a copy on the fixture's display.
    std::unique_ptr<RunningProgram> start() { return program.start(m_display); }

    TempTree tree;
    ProgramUnderTest program;

  private:
    const DisplaySession& m_display;
    QMap<int, QString> m_slotFolders;
};

// Fails the test case unless the display runs and the fixture is in place.
#define VERIFY_FIXTURE(fixture)                                                                              \
    do {                                                                                                     \
        QVERIFY2((fixture).display().isRunning(), qPrintable((fixture).display().errorText()));              \
        QVERIFY2((fixture).errorText().isEmpty(), qPrintable((fixture).errorText()));                        \
    } while (false)
