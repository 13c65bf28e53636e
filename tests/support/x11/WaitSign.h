#pragma once

class RunningProgram;

// The sign the program shows over its list while the listed folder does not answer, read from the window's
// pixels: the sign's own background colour at two opposite corners of its area, which the list never paints.
bool waitSignShown(RunningProgram& run);
// Waits until the sign is shown, or gone; false when that did not come in time.
bool waitForWaitSign(RunningProgram& run, bool shown, int timeoutMs = 10000);
