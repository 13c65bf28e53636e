#include "platform/window/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>
#include <malloc.h>

namespace {

void readConfiguration() {
    // Qt's font list later takes the configuration fontconfig holds as its current one.
    FcInit();
    // The parse leaves this thread's arena full of freed pieces that no other thread allocates from before
    // the first frame; their whole pages go back now rather than stay resident for the life of the process.
    malloc_trim(0);
}

} // namespace

FontConfigWarmUp::FontConfigWarmUp() : m_thread(readConfiguration) {}

FontConfigWarmUp::~FontConfigWarmUp() {
    finish();
}

void FontConfigWarmUp::finish() {
    if (m_thread.joinable()) m_thread.join();
}
