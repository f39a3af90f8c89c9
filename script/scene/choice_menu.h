// The scene's choice menu: `_param` fills a frame menu item by item (with marks for the default
// cursor, colours and shortcut keys), `_select` shows it and waits, and the menu's callback hands
// the decided index and code back to the script through "Result" and "Code", records the pair for
// the replay after a load and writes the choice into the backlog.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <lua.hpp>

#include "ui/frame_menu.h"

// A frame menu with shortcut keys: each key code leads to an item, with the key's state at the
// last poll so that only a new press picks.
class CSelectMenu : public rothmel::frame_menu::CMenu {
public:
    struct Shortcut {
        std::int32_t item = 0;  // below 0: the cursor item
        std::uint8_t last_state = 0;
    };
    std::unique_ptr<std::map<std::uint8_t, Shortcut>> shortcuts;
};

struct ChoiceState {
    CSelectMenu* pending = nullptr;  // filled by `_param`, shown by `_select`
    std::int32_t default_cursor = -1;
    std::int32_t choice_id = 0;
    bool cancelable = false;
    bool shown = false;
    std::string cursor_callback;  // script function told of cursor moves; empty: none
    float next_x = 0.5f;
    float next_y = 0.5f;
    std::int32_t item_colour = -1;  // `_SetMenuColor`: items without a colour mark; -1 is white
    std::map<const rothmel::frame_menu::CMenu*, std::pair<float, float>> positions;
};
ChoiceState& GetChoiceState();
// Deletes any choice menu still open and returns the state to its start (a scene reset).
void ResetChoiceState();

// Item flags and colour the marks give.
inline constexpr std::uint32_t kChoiceItemCentred = 0x4;
inline constexpr std::uint32_t kChoiceItemDisabled = 0x8;
inline constexpr std::uint32_t kChoiceItemHighlighted = 0x10;
inline constexpr std::int32_t kChoiceMarkColour = static_cast<std::int32_t>(0xFF0090FFu);
inline constexpr std::int32_t kChoiceDefaultColour = -1;

// The leading marks of a `_param` text and what is left of it.
struct ParamMarks {
    bool discard = false;  // the text ended within the marks (or was empty)
    bool default_cursor = false;
    bool shortcut_on = false;
    char16_t key = 0;  // 0: none
    std::uint32_t flags = 0;
    std::int32_t colour = kChoiceDefaultColour;
    std::u16string_view rest;
};
ParamMarks ReadParamMarks(std::u16string_view text);
// " TEXT " or, with a printable shortcut key, " TEXT(K) ", cut to the format buffer.
std::u16string ParamDisplayText(const ParamMarks& marks);
// The key codes a shortcut answers to: the upper-case key, and for a digit its keypad key too.
std::vector<std::uint8_t> ShortcutKeyCodes(char16_t key);

// Rows a choice menu of `count` items shows between `top` and `limit` with the message font size:
// at most the items, and at least one row however little room there is.
std::int32_t ChoiceMenuRows(std::int32_t limit, std::int32_t top, std::int32_t fontSize, std::int32_t count);

// Where the choice menu must stay above: the top of the message window when it is idle (the
// message window's owner answers); without an answer the bottom of the visual area.
void SetChoiceMenuLimitSource(std::function<std::optional<std::int32_t>()> source);

CSelectMenu* CreateChoiceMenu();
void PlaceChoiceMenu();
void DiscardChoiceMenu();
int ChoiceCallback(rothmel::frame_menu::CMenu* menu, int code, std::intptr_t value, void* user);

// The script functions.
void ScriptParam(std::u16string_view text, std::int32_t code, std::u16string_view second);
// Texts are the script's narrow texts; the first absent or empty one ends the items.
void ScriptSelect(std::int32_t id, bool cancelable, std::int32_t cursor, const std::vector<std::string>& texts);
void ScriptSetMenuPos(float x, float y);
// `_SetMenuColor`: each channel's low 8 bits make the colour, so -1 counts as 255.
void ScriptSetMenuColor(std::int32_t alpha, std::int32_t red, std::int32_t green, std::int32_t blue);
// `_SetMenuDefaultFrame`: the frame menus' default frame picture from a picture file.
void ScriptSetMenuDefaultFrame(std::u16string_view file);

// The choice functions `_param`, `_select` and the choice menu's position, colour and frame.
void RegisterChoiceFunctions(lua_State* L);
