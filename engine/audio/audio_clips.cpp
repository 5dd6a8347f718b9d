/*
 * Turns a loosely written sound name into a shared clip. Load folds the name, looks it up in an
 * index of the sounds folder and reads the file's layout once; later calls get the cached result.
 * LoadAll goes through the same index for a whole folder. Index and cache sit in one static State
 * without a lock, so calls must not overlap between threads. Lookups reach it through
 * CurrentState, which starts afresh when the resources root has changed.
 */
#include "engine/audio/audio_clips.hpp"

#include <algorithm>
#include <map>
#include <system_error>

#include "engine/audio/clip_file_reader.hpp"
#include "engine/core/log.hpp"
#include "engine/storage/resources.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSoundsFolder = "Sounds";

// Matching uses the two folded forms, while `path` keeps the spelling on disk because the clip's
// name is cut from it.
struct IndexEntry {
    std::string path;    // below Sounds/, '/'-separated, without extension, as on disk
    std::string folded;  // FoldCase(path)
    std::string stem;    // FoldCase(file name without extension)
    fs::path file;
};

struct State {
    bool built = false;
    fs::path root;
    std::vector<IndexEntry> entries;  // in path order
    std::map<std::string, AudioClipPtr> loaded;  // by file; null = damaged (already logged)
};

State& GetState() {
    static State state;
    return state;
}

// The lower rank wins when two files share a path; -1 means the file is not a sound. Folding first
// makes ".WAV" count as well.
int ExtensionRank(const fs::path& file) {
    std::string ext = AudioClips::FoldCase(file.extension().string());
    if (ext == ".wav") return 0;
    if (ext == ".ogg") return 1;
    return -1;
}

// The generic form uses '/' on every platform, which the folder tests and the search for the last
// '/' depend on.
std::string Utf8(const fs::path& path) {
    std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

// Replaces the entries but leaves `loaded` alone, so clips already opened stay shared after a
// rescan. Pointers into `entries` from before the call are no longer valid.
void BuildIndex(State& state) {
    state.entries.clear();
    state.root = Resources::root();
    // Set before the folder is checked, so a missing folder counts as an empty index and
    // CurrentState does not scan again on each call.
    state.built = true;
    fs::path sounds = state.root / kSoundsFolder;
    std::error_code error;
    if (!fs::is_directory(sounds, error)) return;
    struct Found {
        IndexEntry entry;
        int rank;
    };
    std::vector<Found> found;
    for (auto it = fs::recursive_directory_iterator(sounds, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::path& file = it->path();
        if (file.filename().string().starts_with('.')) {
            // Skipping the entry alone would still let the iterator descend into a hidden folder.
            if (it->is_directory(error)) it.disable_recursion_pending();
            continue;
        }
        int rank = ExtensionRank(file);
        if (rank < 0 || !it->is_regular_file(error)) continue;
        IndexEntry entry;
        entry.path = Utf8(fs::relative(file, sounds, error).replace_extension());
        entry.folded = AudioClips::FoldCase(entry.path);
        entry.stem = AudioClips::FoldCase(Utf8(file.stem()));
        entry.file = file;
        found.push_back({std::move(entry), rank});
    }
    // Sorting puts files with the same path side by side, WAV first, so the loop below need only
    // compare with the last entry kept. It also makes the first match in Find independent of the
    // order in which the disk lists files.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.entry.path != b.entry.path) return a.entry.path < b.entry.path;
        return a.rank < b.rank;
    });
    for (Found& f : found) {
        // a.wav and a.ogg are one clip; the WAV wins.
        if (!state.entries.empty() && state.entries.back().path == f.entry.path) continue;
        state.entries.push_back(std::move(f.entry));
    }
}

State& CurrentState() {
    State& state = GetState();
    if (!state.built || state.root != Resources::root()) {
        // The cache goes along with the index, since its keys are files under the old root.
        state.loaded.clear();
        BuildIndex(state);
    }
    return state;
}

std::string_view StripSoundsPrefix(std::string_view name) {
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    // substr stops at the end of a short name, so no length check is needed. "/SOUNDS/ui/Click"
    // becomes "ui/Click"; a bare "Sounds" has no slash after it and stays as it is.
    std::string prefix = AudioClips::FoldCase(name.substr(0, kSoundsFolder.size() + 1));
    if (prefix == "sounds/") name.remove_prefix(kSoundsFolder.size() + 1);
    return name;
}

// The folded name without a trailing ".wav"/".ogg", so "click.wav" names "click".
std::string FoldName(std::string_view name) {
    std::string folded = AudioClips::FoldCase(StripSoundsPrefix(name));
    for (std::string_view ext : {".wav", ".ogg"}) {
        // The strict size test keeps a name that is nothing but ".wav" from becoming empty.
        if (folded.size() > ext.size() && folded.ends_with(ext)) folded.resize(folded.size() - ext.size());
    }
    return folded;
}

// A full path match comes before a bare file name: with "click" and "ui/click" present, "click"
// gives the first. If only "fx/click" and "ui/click" exist, it gives "fx/click", the earlier path.
// A name with a folder in it must match in full.
const IndexEntry* Find(const State& state, const std::string& folded) {
    for (const IndexEntry& entry : state.entries) {
        if (entry.folded == folded) return &entry;
    }
    if (folded.find('/') != std::string::npos) return nullptr;
    for (const IndexEntry& entry : state.entries) {
        if (entry.stem == folded) return &entry;
    }
    return nullptr;
}

// The result is cached even when it is null, so a damaged file is read and logged once and stays
// silent until Clear or a change of root.
AudioClipPtr Open(State& state, const IndexEntry& entry) {
    std::string key = Utf8(entry.file);
    if (auto it = state.loaded.find(key); it != state.loaded.end()) return it->second;
    ClipFileInfo info = ClipFileReader::Read(entry.file);
    AudioClipPtr clip;
    if (info.ok) {
        // Keeps the part after the last '/', in its original case: "ui/Click" gives "Click".
        std::string name = entry.path.substr(entry.path.rfind('/') == std::string::npos ? 0 : entry.path.rfind('/') + 1);
        clip = std::make_shared<const AudioClip>(std::move(name), info.samples, info.channels, info.frequency, entry.file);
    } else {
        Log::Error("AudioClips: sound file 'Sounds/" + Utf8(fs::relative(entry.file, state.root / kSoundsFolder)) +
                   "' " + info.error + "; it is left silent");
    }
    state.loaded.emplace(key, clip);
    return clip;
}

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // For example U+0416 gives 0xC0 | 0x10 = 0xD0, then 0x80 | 0x16 = 0x96.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Lower case of the letters clip names use: Latin (with Latin-1 and Extended-A), Greek, Cyrillic.
char32_t LowerCodePoint(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0xC0) return c;
    // 0xD7 is the multiplication sign, which sits among the capitals and has no lower case.
    if (c <= 0xDE) return c == 0xD7 ? c : c + 32;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130) return 'i';
        if (c == 0x178) return 0xFF;
        // Capitals and small letters alternate here, but which of them is even changes along the
        // block: 0x100 goes to 0x101, while 0x139 goes to 0x13A.
        bool evenUpper = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
        bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (evenUpper && c % 2 == 0) return c + 1;
        if (oddUpper && c % 2 == 1) return c + 1;
        return c;
    }
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 63;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F)) {
        return c % 2 == 0 ? c + 1 : c;
    }
    // The small form of 0x4C0 lies after the pairs that follow it, so in those pairs the capitals
    // are odd: 0x4C1 goes to 0x4C2.
    if (c == 0x4C0) return 0x4CF;
    if (c >= 0x4C1 && c <= 0x4CE) return c % 2 == 1 ? c + 1 : c;
    return c;
}

}  // namespace

// Decodes UTF-8, lowers each code point and encodes it again. Bytes that do not form a sequence
// are copied unchanged one at a time, so malformed names still compare byte for byte.
std::string AudioClips::FoldCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        if (!valid) {
            out += text[i++];
            continue;
        }
        // The shift leaves just the payload bits of the lead byte: 0x1F for two bytes, 0x0F for
        // three, 0x07 for four. 0xD0 0x96 gives 0x10, then (0x10 << 6) | 0x16 = 0x416.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        AppendUtf8(out, LowerCodePoint(c));
        i += length;
    }
    return out;
}

AudioClipPtr AudioClips::Load(std::string_view name) {
    std::string folded = FoldName(name);
    if (folded.empty()) {
        Log::Error("AudioClips: cannot load a clip with an empty name");
        return nullptr;
    }
    State* state = &CurrentState();
    const IndexEntry* entry = Find(*state, folded);
    if (!entry) {
        // A miss scans the folder once more, so files added since the last scan are found. The
        // price is a full scan for every load of an unknown name.
        BuildIndex(*state);
        entry = Find(*state, folded);
    }
    if (!entry) {
        Log::Error("AudioClips: no sound named '" + std::string(name) + "' under " + Utf8(state->root / kSoundsFolder));
        return nullptr;
    }
    return Open(*state, *entry);
}

std::vector<AudioClipPtr> AudioClips::LoadAll(std::string_view folder) {
    State& state = CurrentState();
    // Scans on each call, so the list reflects the files on disk now.
    BuildIndex(state);
    std::string prefix = FoldName(folder);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    std::vector<AudioClipPtr> clips;
    for (const IndexEntry& entry : state.entries) {
        // The '/' after the prefix keeps "ui" from taking in "ui2/click". An empty folder name or
        // a bare "sounds" selects everything.
        bool inside = prefix.empty() || prefix == "sounds" ||
                      (entry.folded.size() > prefix.size() && entry.folded.starts_with(prefix) &&
                       entry.folded[prefix.size()] == '/');
        if (!inside) continue;
        // Damaged files give null and are left out, so the result holds no null clips.
        if (AudioClipPtr clip = Open(state, entry)) clips.push_back(std::move(clip));
    }
    return clips;
}

// Clips that callers still hold stay valid through their shared pointers; a later Load makes new
// objects.
void AudioClips::Clear() {
    State& state = GetState();
    state.built = false;
    state.entries.clear();
    state.loaded.clear();
}

}  // namespace engine
