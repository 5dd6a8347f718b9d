/*
 * Gathers facts about the machine into one struct the first time State is called and answers the
 * getters from it. Later changes to the machine are therefore not seen. Graphics memory differs:
 * it starts at 0 and holds the value last given to SetGraphicsMemorySize.
 */
#include "engine/platform/system_info.hpp"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <thread>

namespace engine {
namespace {

std::string Trimmed(std::string text) {
    // Quotes count as blanks because os-release may quote its values. Text made only of spaces,
    // tabs and quotes gives an empty string.
    size_t start = text.find_first_not_of(" \t\"");
    size_t end = text.find_last_not_of(" \t\"\r\n");
    return start == std::string::npos ? std::string() : text.substr(start, end - start + 1);
}

// "key : value" lines as /proc/cpuinfo and /etc/os-release write them (separator ':' or '=').
std::string FirstValue(const char* file, std::string_view key, char separator) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Splits at the first separator, so the value may contain more of them. The first matching
        // line wins, which for cpuinfo is the first processor listed.
        size_t split = line.find(separator);
        if (split == std::string::npos) continue;
        if (Trimmed(line.substr(0, split)) == key) return Trimmed(line.substr(split + 1));
    }
    return {};
}

int ReadFrequency() {
    // The rated maximum is stable; the "cpu MHz" line moves with power saving.
    std::ifstream maximum("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    long kilohertz = 0;
    // Converts kHz to MHz: 3600000 becomes 3600. A missing file or a zero falls through to
    // cpuinfo.
    if (maximum >> kilohertz && kilohertz > 0) return static_cast<int>(kilohertz / 1000);
    std::string megahertz = FirstValue("/proc/cpuinfo", "cpu MHz", ':');
    try {
        // Adding 0.5 before the cast rounds to the nearest: 2399.8 gives 2400. stod throws on text
        // that is no number, and the catch turns that into 0.
        return megahertz.empty() ? 0 : static_cast<int>(std::stod(megahertz) + 0.5);
    } catch (...) {
        return 0;
    }
}

std::string ReadOperatingSystem() {
    utsname names{};
    std::string text = uname(&names) == 0 ? std::string(names.sysname) + " " + names.release : "Linux";
    std::string distribution = FirstValue("/etc/os-release", "PRETTY_NAME", '=');
    if (!distribution.empty()) text += " (" + distribution + ")";
    return text;
}

int ReadSystemMemory() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying, since the byte count can exceed a 32-bit long: 4194304 pages of
    // 4096 bytes give 16384 MB.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

struct Facts {
    // hardware_concurrency may return 0 when the count is unknown; the result is at least 1.
    int processorCount = std::max(1u, std::thread::hardware_concurrency());
    int processorFrequency = ReadFrequency();
    std::string processorType = FirstValue("/proc/cpuinfo", "model name", ':');
    std::string operatingSystem = ReadOperatingSystem();
    int systemMemorySize = ReadSystemMemory();
    int graphicsMemorySize = 0;
};

Facts& State() {
    static Facts facts;
    return facts;
}

}  // namespace

int SystemInfo::processorCount() {
    return State().processorCount;
}
int SystemInfo::processorFrequency() {
    return State().processorFrequency;
}
const std::string& SystemInfo::processorType() {
    return State().processorType;
}
const std::string& SystemInfo::operatingSystem() {
    return State().operatingSystem;
}
int SystemInfo::systemMemorySize() {
    return State().systemMemorySize;
}
int SystemInfo::graphicsMemorySize() {
    return State().graphicsMemorySize;
}
void SystemInfo::SetGraphicsMemorySize(int megabytes) {
    // Negative sizes are stored as 0. If this is the first use of State, it also triggers all the
    // system reads.
    State().graphicsMemorySize = std::max(0, megabytes);
}

const std::string& SystemInfo::engineName() {
    static const std::string name = "StarPort Runtime";
    return name;
}

const std::string& SystemInfo::engineVersion() {
    static const std::string version = "1.0.0";
    return version;
}

}  // namespace engine
