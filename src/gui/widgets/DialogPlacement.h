#pragma once

class QWidget;

// Puts a dialog in the middle of the primary screen, its frame included. Called when the dialog is shown:
// only then does its window know the frame.
void centreOnPrimaryScreen(QWidget& dialog);
