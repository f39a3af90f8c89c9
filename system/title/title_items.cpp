/*
 * Turns item records into the title items on screen and answers which one lies under a point. A
 * list must be installed with SetCurrentTitleItems before LoadTitleItems, which parses the
 * animations and then the records, lays each record out as a grid of cells and makes one item per
 * admitted cell. The current page and the seen flags decide which cells are admitted, so both must
 * be up to date before loading. BuildCursorGraph belongs after loading, as it takes the items
 * present at the call.
 */
#include "system/title/title_items.h"

#include <algorithm>
#include <cmath>

#include "app/startup.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/localized_path.h"
#include "script/host/script_text.h"
#include "system/title/title_flags.h"

namespace {

// Sole owner of the current list; it holds null until one is set.
std::unique_ptr<TitleItemList>& ListHolder()
{
    static std::unique_ptr<TitleItemList> list;
    return list;
}

// 0 admits any page, 3 only page 3, and -3 any page but 3. Widening before the negation keeps the
// lowest 32-bit value from overflowing.
bool PageAdmits(std::int32_t filter, std::int32_t page)
{
    if (filter == 0) return true;
    if (filter > 0) return page == filter;
    return page != -static_cast<std::int64_t>(filter);
}

// Screen value: logical value times the display scale, moved by the letterbox offset.
std::int32_t ScreenValue(std::int64_t value, std::int32_t offset) { return static_cast<std::int32_t>(static_cast<double>(value) * uiScale + offset); }
std::int32_t ScreenSize(std::int64_t value) { return static_cast<std::int32_t>(static_cast<double>(value) * uiScale); }

// Lets sums made in 64 bits stop at the 32-bit limits instead of wrapping round.
std::int64_t Clamp32(std::int64_t v)
{
    return std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
}

// Screen position and picture source advance differently: the screen by step_x and step_y, the
// source by the cell's own size. With x 100, step_x 40, scale 1.5 and a left offset of 10, column
// 2 starts at 180 * 1.5 + 10 = 280. The sources stay in unscaled picture units, one for each of
// the three states.
title_cell_t MakeCell(const TitleItemRecord& r, std::int64_t column, std::int64_t row)
{
    title_cell_t cell;
    const std::int64_t x = Clamp32(r.x + std::int64_t{r.step_x} * column);
    const std::int64_t y = Clamp32(r.y + std::int64_t{r.step_y} * row);
    const std::int32_t left = ScreenValue(x, letterboxRect.left);
    const std::int32_t top = ScreenValue(y, letterboxRect.top);
    cell.rect = {left, top, static_cast<std::int32_t>(Clamp32(std::int64_t{left} + ScreenSize(r.cell_width))),
                 static_cast<std::int32_t>(Clamp32(std::int64_t{top} + ScreenSize(r.cell_height)))};
    for (std::size_t s = 0; s < 3; ++s) {
        const auto sx = static_cast<std::int32_t>(Clamp32(r.picture_origin[s][0] + std::int64_t{r.cell_width} * column));
        const auto sy = static_cast<std::int32_t>(Clamp32(r.picture_origin[s][1] + std::int64_t{r.cell_height} * row));
        cell.sources[s] = {sx, sy, static_cast<std::int32_t>(Clamp32(std::int64_t{sx} + r.cell_width)),
                           static_cast<std::int32_t>(Clamp32(std::int64_t{sy} + r.cell_height))};
    }
    return cell;
}

// -1 admits without looking at the entry, 1 only unseen entries and 2 only seen ones. An entry
// whose state is none passes neither gate, and other gating values admit nothing.
bool GateAdmits(std::int32_t gating, std::int32_t entry)
{
    if (gating == -1) return true;
    const entry_seen_t state = EntrySeenState(entry);
    return (gating == 1 && state == entry_seen_t::unseen) || (gating == 2 && state == entry_seen_t::seen);
}

// Loads the state's picture from "bmp\title\<name>"; true when there is none to load.
bool LoadPicture(TitleItem& item, std::size_t state)
{
    const std::string& name = item.picture_names[state];
    if (name.empty()) return true;
    if (!DataNameStaysInside(name)) {
        DebugPrintf("Title: picture name leaves the data: %s", name.c_str());
        return false;
    }
    const std::u16string path = CreateFileName(17, (u"title\\" + ThreadToWide(name)).c_str());
    D3DTexture* texture = nullptr;
    if (path.empty() || FAILED(D3D_LoadTexture(&texture, path.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED)) ||
        texture == nullptr)
        return false;
    item.pictures[state].reset(texture);
    RECT& source = item.sources[state];
    // At least 1, since the size is the divisor of the remainders below.
    const auto w = static_cast<std::int32_t>(std::max<std::uint32_t>(texture->sourceWidth, 1));
    const auto h = static_cast<std::int32_t>(std::max<std::uint32_t>(texture->sourceHeight, 1));
    const std::int32_t width = source.right - source.left;
    const std::int32_t height = source.bottom - source.top;
    // An origin beyond the picture wraps back into it while the size taken above is kept: left 520
    // in a picture 512 wide becomes 8. Right and bottom must follow from the wrapped origin.
    source.left %= w;
    source.top %= h;
    source.right = static_cast<std::int32_t>(Clamp32(std::int64_t{source.left} + width));
    source.bottom = static_cast<std::int32_t>(Clamp32(std::int64_t{source.top} + height));
    return true;
}

}  // namespace

TitleItemList* CurrentTitleItems() { return ListHolder().get(); }

// Destroys the previous list, so pointers obtained from CurrentTitleItems before the call must not
// be used after it.
void SetCurrentTitleItems(std::unique_ptr<TitleItemList> list) { ListHolder() = std::move(list); }

// Arrangement 1 goes row by row, with count_a columns and count_b rows; 2 goes column by column; 3
// puts the cells on a diagonal; other values put them all at column 0, row 0. The order matters
// because results and entries are numbered by it.
std::vector<title_cell_t> LayOutTitleCells(const TitleItemRecord& r, std::int32_t page)
{
    std::vector<title_cell_t> cells;
    if (!PageAdmits(r.page_filter, page)) return cells;
    const std::int64_t outer = r.arrangement == 1 ? r.count_b : r.count_a;
    const std::int64_t inner = r.arrangement == 1 ? r.count_a : r.count_b;
    // The record's own limit ends the layout silently; only the fixed limit is logged.
    const std::int64_t most = std::min<std::int64_t>(r.most_cells, kMaxTitleCellsPerRecord);
    std::int64_t visited = 0;
    for (std::int64_t o = 0; o < outer; ++o) {
        for (std::int64_t i = 0; i < inner; ++i) {
            if (visited >= most) {
                if (visited == kMaxTitleCellsPerRecord && r.most_cells > kMaxTitleCellsPerRecord)
                    DebugPrintf("Title: item %d makes more than %d cells; the rest are left out", r.id,
                                kMaxTitleCellsPerRecord);
                return cells;
            }
            std::int64_t column = 0, row = 0;
            if (r.arrangement == 1) column = i, row = o;
            else if (r.arrangement == 2) column = o, row = i;
            else if (r.arrangement == 3) column = row = std::max(o, i);
            // On page 0 the first cell gets entry -1 and the next 0. On other pages entries start
            // at left_result: with 20, the third cell is entry 22.
            const std::int64_t entryBase = page == 0 ? -1 : r.left_result;
            const auto entry = static_cast<std::int32_t>(Clamp32(entryBase + visited));
            // -1 means no result and must stay -1 rather than count up into a valid number.
            const auto grow = [visited](std::int32_t result) {
                return result == -1 ? -1 : static_cast<std::int32_t>(Clamp32(result + visited));
            };
            // Counted before the gate, so a refused cell still uses up its number and its share of
            // the limit, and the cells after it keep their own entries.
            ++visited;
            if (!GateAdmits(r.gating, entry)) continue;
            title_cell_t cell = MakeCell(r, column, row);
            // Cells for unseen entries get no left result, so HoveredItemHasResult is false for
            // them, yet they keep their entry.
            cell.left_result = r.gating == 1 ? -1 : grow(r.left_result);
            cell.right_result = grow(r.right_result);
            cell.entry = r.gating == -1 ? -1 : entry;
            cells.push_back(cell);
        }
    }
    return cells;
}

// Stops at the first picture that fails to load; items appended before it stay in the list.
bool AddTitleItems(TitleItemList& list, std::span<const std::uint8_t> file, const std::vector<TitleAnimation>& animations)
{
    const std::int32_t page = CurrentTitlePage();
    for (const TitleItemRecord& record : ParseTitleItemRecords(file)) {
        for (const title_cell_t& cell : LayOutTitleCells(record, page)) {
            auto item = std::make_unique<TitleItem>();
            item->id = record.id;
            item->picture_names = record.pictures;
            item->rect = cell.rect;
            item->sources = cell.sources;
            item->layer = record.layer;
            item->flags = record.flags;
            item->script = record.script;
            item->label = record.label;
            item->left_result = cell.left_result;
            item->right_result = cell.right_result;
            item->entry = cell.entry;
            for (std::size_t s = 0; s < 3; ++s)
                if (!LoadPicture(*item, s)) return false;
            // Each item gets its own copies of the animations with its id, so cells of one record
            // don't share an animation's state.
            for (const TitleAnimation& animation : animations)
                if (animation.id == record.id) item->animations.push_back(animation);
            list.items.push_back(std::move(item));
        }
    }
    return true;
}

// The animation file is optional: an empty path or a missing file gives items without animations,
// but one that exists and is empty or can't be read fails the load before an item is made.
bool LoadTitleItems(const std::u16string& itemFile, const std::u16string& animationFile)
{
    TitleItemList* list = CurrentTitleItems();
    if (list == nullptr) return false;
    std::uint32_t size = 0;
    const local_bytes_t items = LoadFile(itemFile, &size);
    if (!items || size == 0) return false;
    std::vector<TitleAnimation> animations;
    if (!animationFile.empty() && FileExists(animationFile)) {
        std::uint32_t animationSize = 0;
        const local_bytes_t bytes = LoadFile(animationFile, &animationSize);
        if (!bytes || animationSize == 0) return false;
        animations = ParseTitleAnimations({bytes.get(), animationSize});
    }
    return AddTitleItems(*list, {items.get(), size}, animations);
}

// Both vectors follow the list's order, so position i stands for item i in each.
bool BuildCursorGraph()
{
    TitleItemList* list = CurrentTitleItems();
    if (list == nullptr) return false;
    std::vector<RECT> rects;
    std::vector<std::int32_t> results;
    for (const auto& item : list->items) {
        rects.push_back(item->rect);
        results.push_back(item->left_result);
    }
    return list->cursor.Build(rects, results);
}

// Searches from the last item to the first, so where items overlap the later one wins. Right and
// bottom edges are outside, so a point on the border shared by two neighbours hits only one.
// Returns an index into the list, or -1.
std::int32_t TitleHitTest(POINT point)
{
    const TitleItemList* list = CurrentTitleItems();
    if (list == nullptr) return -1;
    for (std::size_t i = list->items.size(); i-- > 0;) {
        const RECT& r = list->items[i]->rect;
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) return static_cast<std::int32_t>(i);
    }
    return -1;
}

bool HoveredItemHasResult()
{
    const TitleItemList* list = CurrentTitleItems();
    // The index is checked against the list as it is now, since hovered may be -1 or past its end.
    if (list == nullptr || list->hovered < 0 || static_cast<std::size_t>(list->hovered) >= list->items.size()) return false;
    return list->items[static_cast<std::size_t>(list->hovered)]->left_result != -1;
}
