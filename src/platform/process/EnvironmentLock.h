#pragma once

#include <shared_mutex>

// setenv may move the array environ points to, and free the old one, while another thread walks it: glibc
// gives readers no lock of their own. Whatever changes the environment once threads run holds this lock
// alone; whatever reads it off the window's thread holds it shared.
std::shared_mutex& environmentLock();
