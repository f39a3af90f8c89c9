#include "ui/window_menu_popup.h"

#include <memory>
#include <optional>
#include <vector>

#include "graphics/device/d3d_application.h"
#include "platform/win/window_system.h"
#include "ui/frame_menu.h"
#include "ui/frame_menu_input.h"

namespace rothmel::ui {
namespace {

using frame_menu::CMenu;

constexpr std::int32_t kRowHeight = 30;
constexpr D3DCOLOR kTextColour = 0xFFFFFFFFu;
constexpr D3DCOLOR kGrayColour = 0xFF808080u;
constexpr D3DCOLOR kSeparatorColour = 0xC0A0A0A0u;
constexpr std::int32_t kCheckWidth = 24;
constexpr std::int32_t kKeyGap = 32;

struct level_t {
    CMenu* menu = nullptr;
    std::vector<menu_item_t>* items = nullptr;
    int opened_from = -1;  // the entry of the level before that opened this one
};

struct popup_state_t {
    std::vector<level_t> levels;  // the chain, top level first
    std::vector<CMenu*> closed;   // finished, deleted at the next collection
    HWND window = nullptr;
};

popup_state_t& State()
{
    static popup_state_t state;
    return state;
}

int LevelOf(const CMenu* menu)
{
    const auto& levels = State().levels;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].menu == menu) return static_cast<int>(i);
    }
    return -1;
}

// Closes the levels from `first` on; they are deleted at the next collection, since the closing
// may come from inside their own callbacks.
void CloseFrom(std::size_t first)
{
    popup_state_t& state = State();
    while (state.levels.size() > first) {
        CMenu* menu = state.levels.back().menu;
        menu->flags |= frame_menu::kFinished;
        state.closed.push_back(menu);
        state.levels.pop_back();
    }
    if (!state.levels.empty()) state.levels.back().menu->Activate();
}

std::int32_t TextWidth(D3DFont* font, std::u16string_view text)
{
    if (font == nullptr || font->shared == nullptr || text.empty()) return 0;
    TextSize size;
    font->shared->MeasureText(size, text.data(), text.data() + text.size(), font->drawFlags, nullptr, font->iconSet.get());
    return size.width;
}

void DrawText(D3DFont* font, std::int32_t x, const RECT& row, std::u16string_view text, D3DCOLOR colour)
{
    if (font == nullptr || font->shared == nullptr || text.empty()) return;
    TextSize size;
    font->shared->MeasureText(size, text.data(), text.data() + text.size(), font->drawFlags, nullptr, font->iconSet.get());
    const D3DCOLOR saved = font->defaultColor;
    font->defaultColor = colour;
    font->currentColor = colour;
    DrawTextWithStyle(font, x, row.top + (row.bottom - row.top - size.height) / 2, text.data(), text.data() + text.size(), 0);
    font->defaultColor = saved;
    font->currentColor = saved;
}

// Owner drawing: separators as a line, check marks, gray unavailable entries, the default entry
// bold, keys at the right.
void DrawItem(CMenu* menu, const menu_item_t& source, const frame_menu::item_draw_t& record)
{
    const RECT& row = record.rect;
    if (source.separator) {
        const std::int32_t middle = (row.top + row.bottom) / 2;
        const RECT line{row.left + 4, middle, row.right - 4, middle + 1};
        D3D_ColorFillRect(&line, kSeparatorColour);
        return;
    }
    const D3DCOLOR colour = source.enabled && !source.grayed ? kTextColour : kGrayColour;
    D3DFont* font = menu->font();
    if (source.checked) DrawText(font, row.left, row, u"\u2713", colour);
    DrawText(font, row.left + kCheckWidth, row, MenuLabel(source.text), colour);
    // The default item is drawn bold: its text once more, a pixel to the right.
    if (source.is_default) DrawText(font, row.left + kCheckWidth + 1, row, MenuLabel(source.text), colour);
    const std::u16string keys = MenuKeyText(source.text);
    if (!keys.empty()) DrawText(font, row.right - TextWidth(font, keys), row, keys, colour);
    if (!source.items.empty()) DrawText(font, row.right - TextWidth(font, u"\u25B6"), row, u"\u25B6", colour);
}

void OpenLevel(std::vector<menu_item_t>& items, POINT at, std::int32_t layer, bool centred);

void OpenChild(int level, int index)
{
    popup_state_t& state = State();
    const level_t& parent = state.levels[static_cast<std::size_t>(level)];
    menu_item_t& item = (*parent.items)[static_cast<std::size_t>(index)];
    if (item.items.empty() || !item.enabled) return;
    CloseFrom(static_cast<std::size_t>(level) + 1);
    ApplyMenuStates(ActivePopupIndex(item));
    const RECT& outer = parent.menu->outer();
    const POINT at{outer.right, parent.menu->inner().top + index * parent.menu->row_height() - parent.menu->scroll};
    OpenLevel(item.items, at, parent.menu->layer + 1, false);
    if (state.levels.size() == static_cast<std::size_t>(level) + 2) state.levels.back().opened_from = index;
}

bool Usable(const menu_item_t& item) { return !item.separator && item.enabled && !item.grayed; }

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

struct entry_t {
    int level = -1;  // -1: the pointer is on no level; the entry -1: on a level but no entry
    int index = -1;
};

// The entry under the pointer; children lie over their parents, so the deepest level is asked
// first.
entry_t EntryAt(POINT pointer)
{
    const std::vector<level_t>& levels = State().levels;
    for (int level = static_cast<int>(levels.size()) - 1; level >= 0; --level) {
        const CMenu& menu = *levels[static_cast<std::size_t>(level)].menu;
        if (!Inside(menu.outer(), pointer)) continue;
        if (!Inside(menu.inner(), pointer) || menu.row_height() <= 0) return {level, -1};
        const int index = (pointer.y - menu.inner().top + menu.scroll) / menu.row_height();
        const std::vector<menu_item_t>& items = *levels[static_cast<std::size_t>(level)].items;
        if (index < 0 || index >= static_cast<int>(items.size()) || !Usable(items[static_cast<std::size_t>(index)]))
            return {level, -1};
        return {level, index};
    }
    return {};
}

// The pointer rests on an entry, as on a desktop menu: its level takes the cursor there, deeper
// levels of other entries close, and a popup entry shows its child while the keys stay with the
// entry's level.
void PointAt(entry_t entry)
{
    popup_state_t& state = State();
    const auto next = static_cast<std::size_t>(entry.level) + 1;
    const bool childShown = state.levels.size() > next && state.levels[next].opened_from == entry.index;
    if (!childShown) CloseFrom(next);
    CMenu* menu = state.levels[static_cast<std::size_t>(entry.level)].menu;
    if (CMenu::Active() != menu) menu->Activate();
    if (menu->cursor != entry.index) {
        menu->cursor = entry.index;
        menu->Call(frame_menu::kCursorChanged, entry.index);
    }
    if (childShown) return;
    OpenChild(entry.level, entry.index);
    if (state.levels.size() > next) menu->Activate();
}

void Choose(const menu_item_t& item)
{
    if (item.items.empty() && item.enabled && !item.grayed && !item.separator && item.command != 0) {
        const HWND window = State().window;
        CloseWindowMenu();
        win::PostMessage(window, WM_COMMAND, MAKEWPARAM(item.command, 0), 0);
    }
}

// A click away from the active level's cursor: on another entry it switches there and takes it,
// on no level at all it closes the menu.
void ClickAway()
{
    const std::optional<POINT> pointer = frame_menu::LastPointer();
    const entry_t entry = pointer ? EntryAt(*pointer) : entry_t{};
    if (entry.level < 0) {
        CloseWindowMenu();
        return;
    }
    if (entry.index < 0) return;
    PointAt(entry);
    const level_t& level = State().levels[static_cast<std::size_t>(entry.level)];
    const menu_item_t& item = (*level.items)[static_cast<std::size_t>(entry.index)];
    if (item.items.empty()) Choose(item);
}

int Callback(CMenu* menu, int code, std::intptr_t value, void*)
{
    const int level = LevelOf(menu);
    if (level < 0) return 0;
    std::vector<menu_item_t>& items = *State().levels[static_cast<std::size_t>(level)].items;
    switch (code) {
    case frame_menu::kDecide:
        if (value < 0) {
            ClickAway();
            return 1;
        }
        if (value >= static_cast<std::intptr_t>(items.size())) return 0;
        if (!items[static_cast<std::size_t>(value)].items.empty()) {
            // A click shows the child and leaves the pointer alone; a key moves into the child.
            if (frame_menu::DecidingByClick()) PointAt({level, static_cast<int>(value)});
            else OpenChild(level, static_cast<int>(value));
        } else {
            Choose(items[static_cast<std::size_t>(value)]);
        }
        return 1;
    case frame_menu::kRight: OpenChild(level, menu->cursor); return 1;
    case frame_menu::kLeft:
        if (level > 0) CloseFrom(static_cast<std::size_t>(level));
        return 1;
    case frame_menu::kCancel: CloseFrom(static_cast<std::size_t>(level)); return 1;
    case frame_menu::kDrawItem: {
        const auto& record = *reinterpret_cast<const frame_menu::item_draw_t*>(value);
        DrawItem(menu, items[static_cast<std::size_t>(record.index)], record);
        return 1;
    }
    default: return 0;
    }
}

void OpenLevel(std::vector<menu_item_t>& items, POINT at, std::int32_t layer, bool centred)
{
    auto* menu = new CMenu();
    popup_state_t& state = State();
    state.levels.push_back({menu, &items});
    // Exclusive: a click off the cursor row comes to the callback, which decides what it hit.
    constexpr std::uint32_t kFlags = frame_menu::kBlurWanted | frame_menu::kKeepReleaseLatch | frame_menu::kExclusive;
    if (menu->Open(at.y, kRowHeight, &Callback, nullptr, kFlags) == nullptr) {
        state.levels.pop_back();
        return;
    }
    std::int32_t widest = 0;
    for (const menu_item_t& item : items) {
        menu->AddItem({Usable(item) ? 0u : frame_menu::kItemDisabled, MenuLabel(item.text), item.command, u"", 0});
        widest = std::max(widest, TextWidth(menu->font(), MenuLabel(item.text)) + TextWidth(menu->font(), MenuKeyText(item.text)));
    }
    menu->layer = layer;
    menu->width = widest + 2 * kCheckWidth + kKeyGap;
    menu->x = centred ? at.x - menu->width / 2 : at.x + menu->corner_width();
    menu->Layout();
    menu->cursor = 0;
    if ((menu->items().front().flags & frame_menu::kItemDisabled) != 0) menu->MoveCursor(1);
    menu->Activate();
}

}  // namespace

std::u16string MenuLabel(std::u16string_view text)
{
    const std::u16string_view label = text.substr(0, text.find(u'\t'));
    std::u16string out;
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] != u'&') {
            out += label[i];
        } else if (i + 1 < label.size() && label[i + 1] == u'&') {
            out += u'&';
            ++i;
        }
    }
    return out;
}

std::u16string MenuKeyText(std::u16string_view text)
{
    const std::size_t tab = text.find(u'\t');
    return tab == std::u16string_view::npos ? std::u16string() : std::u16string(text.substr(tab + 1));
}

void OpenWindowMenu(menu_t& table, POINT at, HWND window)
{
    if (WindowMenuOpen() || table.popups.empty()) return;
    State().window = window;
    ApplyMenuStates(-1);
    OpenLevel(table.popups, at, 0, true);
}

bool WindowMenuOpen() { return !State().levels.empty(); }

bool IsWindowMenuLevel(const CMenu& menu) { return LevelOf(&menu) >= 0; }

bool WindowMenuPointerMoved(POINT pointer)
{
    if (!WindowMenuOpen()) return false;
    for (const level_t& level : State().levels) level.menu->flags &= ~frame_menu::kWarpByKeys;
    const entry_t entry = EntryAt(pointer);
    if (entry.index >= 0) PointAt(entry);
    return true;
}

void CollectClosedWindowMenus()
{
    std::vector<CMenu*> closed;
    closed.swap(State().closed);
    for (CMenu* menu : closed) delete menu;
}

void CloseWindowMenu() { CloseFrom(0); }

}  // namespace rothmel::ui
