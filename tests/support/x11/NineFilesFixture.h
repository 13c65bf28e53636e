#pragma once

#include "RealProgramFixture.h"

#include <QByteArray>
#include <QElapsedTimer>

// The program on slot 1, a folder of nine files (e1.mp4 to e9.mp4) with its first file selected (after ".."):
// a list to step through, for the tests of how the window comes forward and takes keys. A failure to set it
// up fails the test case; the test returns when QTest::currentTestFailed().
class NineFilesFixture : public RealProgramFixture {
  public:
    // The entry selected at start.
    static constexpr int kStartEntry = 2;

    // homeKey: the settings' home_key; empty leaves the default.
    explicit NineFilesFixture(const DisplaySession& display, const QByteArray& homeKey = {});

    // A second start, which asks the running copy to come forward on its way out and ends with 0: asked
    // starts at its end. A failure fails the test case.
    void secondStart(QElapsedTimer& asked);
};
