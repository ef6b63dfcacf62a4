#pragma once
// Loads fontconfig's configuration and font caches on a thread of its own
// while the application object starts (its X connection, its platform
// plugin), so that the font list the first text needs is built without
// waiting for them. Made first thing in main; wait() before the first use
// of a font, so that the configuration is loaded once.
#include <thread>

class FontConfigLoader {
public:
    FontConfigLoader();
    ~FontConfigLoader();
    FontConfigLoader(const FontConfigLoader &) = delete;
    FontConfigLoader &operator=(const FontConfigLoader &) = delete;

    // Returns once the configuration is loaded (or failed to).
    void wait();

private:
    std::thread _thread;
};
