#pragma once

#include <thread>

// Reads the system's list of fonts on a thread of its own while start-up goes on. Parsing the font
// configuration and listing every installed face is the largest single step before the first frame, and
// nothing else on the window's thread needs it before the first text is measured; the first measurement then
// finds the list read, or waits inside Qt only for the part still being read. Made after the application
// object and destroyed before it.
class FontListWarmUp {
  public:
    FontListWarmUp();
    ~FontListWarmUp();
    FontListWarmUp(const FontListWarmUp&) = delete;
    FontListWarmUp& operator=(const FontListWarmUp&) = delete;

  private:
    std::thread m_thread;
};
