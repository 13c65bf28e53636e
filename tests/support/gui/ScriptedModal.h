#pragma once

#include <functional>

class QDialog;
class QWidget;

// Runs a modal dialog through `show`, which returns once the dialog has closed; the script acts on the dialog
// once it is up, as the person would. Should the script fail to close it, a guard does, so that a broken case
// fails instead of hanging.
void runScriptedModal(QDialog& dialog, const std::function<void()>& show,
                      const std::function<void(QWidget* modal)>& script);
