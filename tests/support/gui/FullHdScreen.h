#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

// The offscreen platform's own screen is 800 pixels wide, narrower than the dialogs, and it pushes a window
// that starts left of the screen back into it. A Full HD screen, the program's home, shows where windows
// really go. Only the offscreen platform is given one; the configuration lives in configDir.
void useFullHdOffscreenScreen(const QTemporaryDir& configDir);

// A test's main() on that screen.
#define SELVORA_FULL_HD_TEST_MAIN(TestClass)                                                                 \
    int main(int argc, char** argv) {                                                                        \
        QTemporaryDir configDir;                                                                             \
        useFullHdOffscreenScreen(configDir);                                                                 \
        QApplication app(argc, argv);                                                                        \
        TestClass test;                                                                                      \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
