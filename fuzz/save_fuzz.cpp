// The save file "Save.json" as the game finds it on disk: whatever it holds, reading must not
// crash; a refused text names its reason, is left on disk byte for byte and leaves the record as
// it was; an accepted one is written back in the file's own form, which reads back as the same
// record and is written again unchanged.
#include <string>

#include "engine/storage/json_file.hpp"
#include "fuzz/fuzz_support.hpp"
#include "toolkit/saves/save_manager.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static const fuzz::ScratchFolder folder("save");
    const std::string_view text = fuzz::Bytes(data, size);

    std::string error;
    const std::optional<Save> parsed = Save::FromJson(text, error);
    FUZZ_REQUIRE(parsed || !error.empty(), "a refusal names its reason");

    folder.Reset(SaveManager::kFileName, text);
    const std::filesystem::path file = folder.path() / SaveManager::kFileName;
    Save record;
    record.cityIndex = 7;  // a marker: a refused file must leave the record alone
    const bool written = SaveManager::LoadOrCreate(file, record);
    const std::optional<std::string> onDisk = engine::ReadFileBytes(file);
    FUZZ_REQUIRE(onDisk.has_value(), "the file is still there");
    if (!parsed) {
        FUZZ_REQUIRE(!written, "a damaged file is not rewritten");
        FUZZ_REQUIRE(*onDisk == text, "a damaged file is left byte for byte");
        FUZZ_REQUIRE(record == (Save{7, {}}), "a damaged file leaves the record as it was");
        return 0;
    }
    FUZZ_REQUIRE(written, "a readable file is written back");
    FUZZ_REQUIRE(record == *parsed, "the record is what the file holds");
    FUZZ_REQUIRE(*onDisk == record.ToJson(), "the file holds the record in its own form");

    std::string again;
    const std::optional<Save> reread = Save::FromJson(*onDisk, again);
    FUZZ_REQUIRE(reread && *reread == record, "the written file reads back as the same record");
    FUZZ_REQUIRE(reread->ToJson() == *onDisk, "writing again changes nothing");
    return 0;
}
