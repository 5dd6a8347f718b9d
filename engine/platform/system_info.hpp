#pragma once
// What the machine is, for the developer panel, analytics and bug reports: processor, memory,
// operating system and the runtime's own name and version. Read from the system on first use and
// then kept. Nothing here changes game behaviour; code that must behave differently per device
// asks Application (platform.hpp) instead.
// Units: megahertz for frequency, megabytes for memory. A fact the system does not tell is 0 (or
// empty text) rather than a guess.
//
// State (main thread only): the facts read once, and the graphics memory the video backend
// reports, kept in system_info.cpp.
#include <string>

namespace engine {

class SystemInfo {
public:
    static int processorCount();
    static int processorFrequency();
    static const std::string& processorType();
    static const std::string& operatingSystem();  // "Linux 6.1.0 (Debian GNU/Linux 12 (bookworm))"
    static int systemMemorySize();
    static int graphicsMemorySize();
    static void SetGraphicsMemorySize(int megabytes);  // by the video backend
    static const std::string& engineName();
    static const std::string& engineVersion();
};

}  // namespace engine
