// The items of the title page: rectangles showing a picture in one of three states, with a
// left-click and a right-click result, a script label and animations, made from the item and
// animation records by the current page and the gallery's flags; and the one item list.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/device/texture.h"
#include "platform/win/win_types.h"
#include "system/title/title_cursor.h"
#include "system/title/title_records.h"

using title_picture_t = std::unique_ptr<D3DTexture, smart_ptr::releaser_t>;

struct TitleItem {
    std::int32_t id = 0;
    std::array<title_picture_t, 3> pictures;
    std::array<std::string, 3> picture_names;
    RECT rect{};
    std::array<RECT, 3> sources{};
    std::int32_t layer = 0;
    std::int32_t flags = 0;
    std::string script;
    std::string label;
    std::int32_t left_result = -1;
    std::int32_t right_result = -1;
    std::int32_t entry = -1;
    std::vector<TitleAnimation> animations;
};

inline constexpr std::int32_t kTitleShadowFlag = 0x1;
inline constexpr std::int32_t kTitlePulseFlag = 0x2;
inline constexpr std::int32_t kTitleDimFlag = 0x4;
// One record makes at most this many cells, whatever its counts say.
inline constexpr std::int32_t kMaxTitleCellsPerRecord = 4096;

struct TitleItemList {
    std::vector<std::unique_ptr<TitleItem>> items;
    std::vector<TitleItem*> draw_order;  // the draw's scratch, kept so that a frame allocates nothing
    std::size_t batch_start = 0;
    double list_time = 0.0;
    std::int32_t hovered = -1;
    std::int32_t pressed = -1;
    std::int32_t decided = -1;
    std::int32_t pending = -1;
    std::int32_t last_called = -1;
    std::uint8_t left_down = 0;
    std::uint8_t right_down = 0;
    std::uint8_t exit_request = 0;
    CCursor cursor;

    void ResetIndexes() { hovered = pressed = decided = pending = last_called = -1; }
};

// The current item list, or null before InitTitle and after the title process is deleted.
TitleItemList* CurrentTitleItems();
void SetCurrentTitleItems(std::unique_ptr<TitleItemList> list);

// The cells of one record as rectangles and results, before pictures are loaded: what the page
// filter, the arrangement, the counts and the gating make of it on the page.
struct title_cell_t {
    RECT rect{};
    std::array<RECT, 3> sources{};
    std::int32_t left_result = -1;
    std::int32_t right_result = -1;
    std::int32_t entry = -1;
};
std::vector<title_cell_t> LayOutTitleCells(const TitleItemRecord& record, std::int32_t page);

// Appends the items of the item file and its animations to the current list.
bool LoadTitleItems(const std::u16string& itemFile, const std::u16string& animationFile);
// The same from bytes already read (animations may be empty).
bool AddTitleItems(TitleItemList& list, std::span<const std::uint8_t> items,
                   const std::vector<TitleAnimation>& animations);
bool BuildCursorGraph();
// The topmost item under the point (client coordinates), or -1.
std::int32_t TitleHitTest(POINT point);
bool HoveredItemHasResult();
