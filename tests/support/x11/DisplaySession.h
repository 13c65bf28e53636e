#pragma once

#include <QProcessEnvironment>
#include <QSize>
#include <QString>

// The display a test runs the real program on: a private display server, with a desktop's window manager
// where the test needs one. A test hands it to RealProgramFixture, which starts the program on it; a test of
// another window system hands its own server (a Wayland compositor, say) in its place.
class DisplaySession {
  public:
    virtual ~DisplaySession() = default;

    // False when the display did not come up; errorText() then says why.
    virtual bool isRunning() const = 0;
    virtual QString errorText() const = 0;
    virtual QSize screenSize() const = 0;
    // The name the test's own clients connect with (":N" for an X server).
    virtual QString display() const = 0;
    // Puts into a program's environment what makes it run on this display: the display's name and the
    // window system Qt is to use there.
    virtual void enter(QProcessEnvironment& environment) const = 0;
};
