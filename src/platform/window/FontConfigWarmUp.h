#pragma once

#include <thread>

// Reads the system's font configuration on a thread of its own while start-up goes on. Parsing the
// configuration files and loading the font caches is most of what the first text costs before the first
// frame; the list Qt builds from them is left to the window's thread, which keeps the memory it allocates: a
// finished thread's malloc arena takes nothing back until another thread comes along. A second read started
// beside this one would be thrown away, so whatever asks for fonts first waits for this one (finish()). Made
// after the application object and finished before the first font is asked for.
class FontConfigWarmUp {
  public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    // Returns once the configuration is read; at once after the first call.
    void finish();

  private:
    std::thread m_thread;
};
