#pragma once

#include <QString>

class RunningProgram;

// Everything the program wrote into its log view, as another program pastes it: the view shown, all of it
// selected. The main window takes the focus on the way. Empty when nothing came.
QString logOf(RunningProgram& run, const QString& display);
