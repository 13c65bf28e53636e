#pragma once

#include <QObject>
#include <QSize>
#include <Qt>

class QString;
class QWidget;

// What the main window and both dialogs have in common: each is laid out for one client size, which it keeps
// whatever the window system or anyone else asks, and each starts in the program's caption font. The keeper
// lives as a child of its window.
class FixedSizeWindow : public QObject {
  public:
    // The frame of a dialog of ours: a title bar with the system menu and the close box, and nothing that
    // resizes, minimises or maximises it.
    static constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::WindowTitleHint |
                                                    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                                    Qt::MSWindowsFixedSizeDialogHint;

    // Titles the window, gives it the program's font and its size, and keeps that size from now on.
    static void setUp(QWidget& window, const QString& title, QSize clientSize);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    FixedSizeWindow(QWidget& window, QSize clientSize);
    void keepFixedSize();

    QWidget& m_window;
    const QSize m_clientSize;
};
