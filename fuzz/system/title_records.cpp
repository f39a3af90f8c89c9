// Any bytes as a title's item file and animation file (split by the first byte): loading, the
// keyboard graph, a second of animation and one frame on the recording device.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/debug_log.h"
#include "effects/recording_device.h"
#include "system/title/title_draw.h"
#include "system/title/title_flags.h"
#include "system/title/title_items.h"
#include "system/title/title_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Opened once and kept for all inputs; if opening fails, every run returns early.
    static rothmel::gfx::recording_log_t* log = [] {
        debugLogEnabled = 0;
        return OpenRecordingDevice();
    }();
    if (size == 0 || log == nullptr) return 0;
    // The first byte counts whole animation records, capped at the bytes present, so the cap may
    // cut the last record short. A one-byte input leaves both parts empty.
    const std::size_t split = std::min<std::size_t>(size - 1, std::size_t{data[0]} * kTitleAnimationBytes);
    const std::span<const std::uint8_t> items(data + 1 + split, size - 1 - split);
    const std::vector<TitleAnimation> animations = ParseTitleAnimations({data + 1, split});
    title_flag_data_t& flags = TitleFlagData();
    flags.entry_names = {"a", "b+c", "*d"};
    flags.flags = {1, 0, 0};
    flags.mode = 0;
    flags.pages = {1};
    // Installed before it is filled, because the graph and drawing calls take no list argument.
    SetCurrentTitleItems(std::make_unique<TitleItemList>());
    TitleItemList& list = *CurrentTitleItems();
    AddTitleItems(list, items, animations);
    BuildCursorGraph();
    for (int frame = 0; frame < 10; ++frame)
        for (const auto& item : list.items) AdvanceTitleAnimations(item->animations, 0.1);
    // An empty list would make the last index -1. With three items, hovered is 0 and decided is 2;
    // with one, both are 0.
    if (!list.items.empty()) {
        list.hovered = 0;
        list.decided = static_cast<std::int32_t>(list.items.size() - 1);
    }
    DrawTitleItems();
    log->Clear();
    // Replacing the current list ends the use of the reference above, so this comes after drawing.
    SetCurrentTitleItems(nullptr);
    ResetTitleFlagData();
    return 0;
}
