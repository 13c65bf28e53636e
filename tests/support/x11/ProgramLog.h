#pragma once

#include <QPoint>
#include <QString>

class RunningProgram;

// Where the log button and the log view are in the main window's client area.
inline const QPoint kLogButton(1710, 28);
inline const QPoint kLogView(1297, 54);

// Everything the program wrote into its log view, as another program pastes it: the view shown, all of it
// selected. The main window takes the focus on the way. Empty when nothing came.
QString logOf(RunningProgram& run, const QString& display);

// The text selected on the X display (the primary selection), once somebody holds it; empty when nobody
// came to hold it in time. Another window system's client reaches it through its X server's bridge.
QString selectedText(const QString& display);
