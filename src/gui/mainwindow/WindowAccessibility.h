#pragma once

// Makes the main window and its painted list known to assistive technology as what they are: a frame named
// by the window's title, and a list of entries. Every other widget keeps what Qt gives it.
namespace WindowAccessibility {

// Once per process; later calls do nothing.
void install();

} // namespace WindowAccessibility
