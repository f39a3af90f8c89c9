/*
 * Builds a choice menu from script calls and turns the player's answer into script variables.
 * ScriptParam adds one item at a time to the pending menu in ChoiceState; ScriptSelect adds its
 * own texts, activates the menu and clears the pending pointer, so that a later call begins a new
 * one. From then on the menu reports through ChoiceCallback, where Decide or Cancel sets "Result"
 * and "Code", records the choice and deletes the menu, and Closed tidies the state. While a loaded
 * game is replayed no menu is made, and ScriptSelect takes its answers from the recorded choices.
 */
#include "script/scene/choice_menu.h"

#include <algorithm>
#include <cmath>

#include "app/main_window.h"
#include "app/process.h"
#include "app/settings_values.h"
#include "app/shell_services.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/message_table.h"
#include "graphics/device/d3d_application.h"
#include "input/input_devices.h"
#include "platform/win/window_system.h"
#include "script/host/lua_host.h"
#include "script/scene/message_frame.h"
#include "script/scene/message_record.h"
#include "script/scene/message_window.h"
#include "script/scene/read_records.h"
#include "script/scene/save_snapshot.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_page.h"
#include "script/scene/scene_replay.h"
#include "script/scene/scene_state.h"
#include "script/host/script_arguments.h"
#include "script/host/script_system.h"
#include "script/host/script_text.h"
#include "script/host/script_variables.h"

namespace fm = rothmel::frame_menu;

namespace {

constexpr std::int32_t kUnset = static_cast<std::int32_t>(0x80000000u);
constexpr std::size_t kDisplayTextLimit = 4096 - 1;  // the format buffer less its terminator
constexpr std::uint32_t kBlurStyle = 0x20000;
// A mask of three bits, 0x10, 0x08 and 0x01; an item with any one of them set cannot be picked by
// a shortcut and gets grey icons.
constexpr std::uint32_t kUndecidable = 0x19;
constexpr std::uint32_t kChoiceNameText = 128;
constexpr std::uint32_t kCancelText = 129;
constexpr std::uint8_t kKeyDownBit = 0x80;
constexpr std::uint32_t kStyleLowBits = 0x7;

// Holds the function set by SetChoiceMenuLimitSource. While it is empty, PlaceChoiceMenu uses the
// bottom of the visual area.
std::function<std::optional<std::int32_t>()>& LimitSource()
{
    static std::function<std::optional<std::int32_t>()> source;
    return source;
}

// Compares addresses without reading through the pointer, so it can be asked about a menu that may
// already be gone. Null counts as not listed.
bool IsListed(const fm::CMenu* menu)
{
    const auto& menus = fm::CMenu::Menus();
    return menu != nullptr && std::find(menus.begin(), menus.end(), menu) != menus.end();
}

// Line height of the menu rows: the message font size times 1.2, truncated.
std::int32_t ChoiceRowHeight() { return static_cast<std::int32_t>(MessageFontSize() * 1.2); }

void ResetInput()
{
    SceneState.wheel_position = 0;
    if (const auto& reset = rothmel::app::ShellServices().devices.reset_state)
        reset(false);
}

// The list decides whether the menu still exists, which keeps a stored pointer from being deleted
// twice.
void DeleteIfListed(fm::CMenu* menu)
{
    if (IsListed(menu))
        delete menu;
}

// A fraction of the visual area away from the centre, plus the centred start; a script's wild
// fraction saturates (NaN counts as the centre) and the menu's layout keeps it on the screen.
std::int32_t OffsetFromCentre(float span, float fraction, std::uint32_t centred)
{
    // A fraction of 0.5 adds nothing. With a span of 1280, a fraction of 0.75 and a centred start
    // of 400, the offset is 320 and the result 720.
    const double offset = std::isnan(fraction) ? 0.0 : std::trunc(span * (fraction - 0.5));
    return SaturateToInt32(offset + static_cast<double>(static_cast<std::int32_t>(centred)));
}

bool BattleShown()
{
    // FindProcess counts from 1 and gives 0 for no match, hence the step back by one for the list.
    const std::size_t at = FindProcess("Battle");
    return at > 0 && ProcessList()[at - 1]->drawEnabled != 0;
}

// Successive ScriptParam calls and the closing ScriptSelect share one menu through this. The
// default cursor is cleared after the creation, because CreateChoiceMenu still reads it. The
// result is null when the menu could not be opened.
CSelectMenu* PendingOrNew()
{
    ChoiceState& state = GetChoiceState();
    if (state.pending != nullptr && IsListed(state.pending))
        return state.pending;
    state.pending = CreateChoiceMenu();
    state.default_cursor = -1;
    return state.pending;
}

// One character may stand for two key codes, and both lead to the same item. A code already in the
// map is taken over by the newer item.
void AddShortcut(CSelectMenu& menu, char16_t key, std::int32_t item)
{
    if (!menu.shortcuts)
        menu.shortcuts = std::make_unique<std::map<std::uint8_t, CSelectMenu::Shortcut>>();
    for (const std::uint8_t code : ShortcutKeyCodes(key))
        (*menu.shortcuts)[code] = CSelectMenu::Shortcut{item, 0};
}

// A negative index stands for the item under the cursor. An index outside the items, as in an
// empty menu, is not decidable.
bool Decidable(fm::CMenu& menu, std::int32_t index)
{
    const auto& items = menu.items();
    const std::int32_t at = index < 0 ? menu.cursor : index;
    return at >= 0 && at < static_cast<std::int32_t>(items.size()) &&
           (items[static_cast<std::size_t>(at)].flags & kUndecidable) == 0;
}

// Result is the index passed in, while Code comes from the item under the cursor, so the two must
// agree; PollShortcuts moves the cursor first for this reason. Returns 0 and leaves the menu open
// when the index is negative or the cursor is on no item.
int Decide(fm::CMenu* menu, std::int32_t index)
{
    const auto& items = menu->items();
    const auto count = static_cast<std::int32_t>(items.size());
    if (index < 0 || menu->cursor < 0 || menu->cursor >= count)
        return 0;
    ChoiceState& state = GetChoiceState();
    const std::int32_t code = items[static_cast<std::size_t>(menu->cursor)].help_value;
    const char16_t* script = GetStackScriptName(0);
    RememberChoice(script != nullptr ? script : u"", state.choice_id, static_cast<std::uint32_t>(code));
    SetVar("Result", index);
    SetVar("Code", code);
    RecordChoice(index, code);
    if (index < count && !items[static_cast<std::size_t>(index)].text.empty()) {
        AddBacklogEntry(GetSceneTextState(), items[static_cast<std::size_t>(index)].text.c_str(),
                        GetLocalText(SystemMessages(), kChoiceNameText), nullptr, nullptr);
    }
    PlayInterfaceSound("se001");
    // The deletion comes last: the item text and code above belong to the menu, and neither it nor
    // its items may be touched afterwards.
    DeleteIfListed(menu);
    return 1;
}

// Without permission to cancel it returns 0 and the menu stays open. Otherwise both variables
// become -1, and that pair is recorded, so a replay after loading gives the script the same
// answer.
int Cancel(fm::CMenu* menu)
{
    if (!GetChoiceState().cancelable)
        return 0;
    SetVar("Result", -1);
    SetVar("Code", -1);
    RecordChoice(-1, -1);
    AddBacklogEntry(GetSceneTextState(), GetLocalText(SystemMessages(), kCancelText),
                    GetLocalText(SystemMessages(), kChoiceNameText), nullptr, nullptr);
    PlayInterfaceSound("se002");
    DeleteIfListed(menu);
    ResetInput();
    return 1;
}

// Calls the script function named in ScriptSelect's "$" text with the item's index and code, in
// that order. Code is 0 when the cursor is on no item.
int CursorMoved(fm::CMenu* menu, std::int32_t index)
{
    const std::string& callback = GetChoiceState().cursor_callback;
    if (callback.empty())
        return 1;
    const auto& items = menu->items();
    const std::int32_t code = menu->cursor >= 0 && menu->cursor < static_cast<std::int32_t>(items.size())
                                  ? items[static_cast<std::size_t>(menu->cursor)].help_value
                                  : 0;
    ScriptValueList arguments;
    AppendNumber(arguments, index);
    AppendNumber(arguments, code);
    CallFunction(callback.c_str(), nullptr, 0, &arguments);
    return 1;
}

// A shortcut picks its item on the press itself, while the game window is in front.
int PollShortcuts(fm::CMenu* menu)
{
    auto* select = dynamic_cast<CSelectMenu*>(menu);
    if (select == nullptr || !select->shortcuts || diApplication == nullptr)
        return 0;
    const bool foreground = rothmel::win::GetForegroundWindow() == mainWindow;
    std::int32_t picked = -1;
    bool found = false;
    // The map runs in order of key code, so of two keys pressed in the same tick the lower code
    // wins.
    for (auto& [key, shortcut] : *select->shortcuts) {
        const std::uint8_t now = diApplication->keys[key];
        if (foreground && !found && (now & kKeyDownBit) != 0 && (shortcut.last_state & kKeyDownBit) == 0 &&
            Decidable(*menu, shortcut.item)) {
            picked = shortcut.item < 0 ? menu->cursor : shortcut.item;
            found = true;
        }
        // Stored for all keys, even after a pick or while another window is in front; a key seen
        // held in the background is thus no new press when the game returns to the front.
        shortcut.last_state = now;
    }
    if (!found)
        return 0;
    // MoveCursor takes a distance: from cursor 1 to item 3 it gets 2. Decide may delete the menu,
    // so nothing follows it here.
    menu->MoveCursor(picked - menu->cursor);
    return Decide(menu, picked);
}

// Items that cannot be chosen show their icons in the grey of their text.
int ItemDrawn(fm::CMenu* menu, const fm::item_draw_t* record)
{
    menu->text_style &= ~kStyleLowBits;
    if (record != nullptr && (record->item->flags & kUndecidable) != 0)
        menu->text_style |= TEXT_GREY_ICONS;
    else
        menu->text_style &= ~TEXT_GREY_ICONS;
    return 0;
}

int MenuDrawn(fm::CMenu* menu)
{
    menu->text_style &= ~(kStyleLowBits | TEXT_GREY_ICONS);
    return 0;
}

// Forgets the menu's saved position, and the pending pointer if it is this menu, so that
// ChoiceState keeps no pointer to it. A different pending menu is left alone.
int Closed(fm::CMenu* menu)
{
    ChoiceState& state = GetChoiceState();
    state.shown = false;
    state.positions.erase(menu);
    if (state.pending == menu)
        state.pending = nullptr;
    MessageWindowRecord& window = GetMessageWindows().Current();
    window.page_lines = -1;
    window.speaker_name.clear();
    ResetInput();
    return 0;
}

}  // namespace

ChoiceState& GetChoiceState()
{
    static ChoiceState state;
    return state;
}

// The menus are gathered first because deleting one changes the list being walked. The state is
// replaced last, since Closed still works on it while menus go away.
void ResetChoiceState()
{
    std::vector<fm::CMenu*> choices;
    for (fm::CMenu* menu : fm::CMenu::Menus()) {
        if (dynamic_cast<CSelectMenu*>(menu) != nullptr)
            choices.push_back(menu);
    }
    for (fm::CMenu* menu : choices)
        DeleteIfListed(menu);
    GetChoiceState() = ChoiceState{};
}

// Reads the marks in front of an item's text. "!&1Attack" gives the default cursor, the key 1 with
// its label on, and the rest "Attack".
ParamMarks ReadParamMarks(std::u16string_view text)
{
    ParamMarks marks;
    std::size_t at = 0;
    while (true) {
        if (at >= text.size()) {
            // Nothing but marks, or an empty text, asks for the pending menu to be thrown away;
            // ScriptParam acts on it.
            marks.discard = true;
            return marks;
        }
        const char16_t c = text[at];
        // The marks all lie below 'A', so a letter or any higher character begins the text.
        if (c >= u'A')
            break;
        if (c == u'!') {
            marks.default_cursor = true;
        } else if (c == u'&') {
            // "&-" keeps the key but hides its label; "&" and "&+" show it. The key character is
            // used up: "&YYes" gives the key Y and the text "Yes". A character of 0x80 or above is
            // not taken as a key and stays in the text.
            const char16_t next = at + 1 < text.size() ? text[at + 1] : 0;
            marks.shortcut_on = next != u'-';
            if (next == u'+' || next == u'-')
                ++at;
            if (at + 1 < text.size() && text[at + 1] < 0x80) {
                marks.key = text[at + 1];
                ++at;
            }
        } else if (c == u'*') {
            marks.flags |= kChoiceItemDisabled;
            marks.colour = kChoiceMarkColour;
        } else if (c == u'+') {
            marks.flags |= kChoiceItemCentred;
        } else if (c == u'@') {
            marks.flags |= kChoiceItemHighlighted;
            marks.colour = kChoiceMarkColour;
        } else {
            break;
        }
        ++at;
    }
    marks.rest = text.substr(at);
    return marks;
}

// Key 1 and the rest "Attack" give " Attack(1) ". When the text is over the limit the end is cut,
// and the label and closing space go first.
std::u16string ParamDisplayText(const ParamMarks& marks)
{
    const bool printable = marks.key >= 0x20 && marks.key < 0x7F;
    std::u16string shown = u" ";
    shown += marks.rest;
    if (marks.shortcut_on && printable) {
        shown += u'(';
        shown += marks.key;
        shown += u')';
    }
    shown += u' ';
    if (shown.size() > kDisplayTextLimit) {
        std::size_t cut = kDisplayTextLimit;
        // Never end inside a surrogate pair.
        if (cut > 0 && shown[cut - 1] >= 0xD800 && shown[cut - 1] <= 0xDBFF)
            --cut;
        shown.resize(cut);
    }
    return shown;
}

// Letters become upper case, so 'y' gives 0x59. A digit gives two codes: '1' is 0x31 and 0x61, the
// Windows virtual keys of the top row and the number pad. Zero and characters from 0x80 up give
// none.
std::vector<std::uint8_t> ShortcutKeyCodes(char16_t key)
{
    if (key == 0 || key >= 0x80)
        return {};
    const char16_t upper = key >= u'a' && key <= u'z' ? static_cast<char16_t>(key - u'a' + u'A') : key;
    std::vector<std::uint8_t> codes{static_cast<std::uint8_t>(upper)};
    if (upper >= u'0' && upper <= u'9')
        codes.push_back(static_cast<std::uint8_t>(upper + 0x30));
    return codes;
}

// Font size 24 gives a step of 28. From 0 to 720 that is 25 rows, less 4 leaves 21, so 5 items get
// 5 rows and 30 items get 21. Too little room, no items or a step of 0 or less still gives 1.
std::int32_t ChoiceMenuRows(std::int32_t limit, std::int32_t top, std::int32_t fontSize, std::int32_t count)
{
    const auto step = -static_cast<std::int32_t>(fontSize * -1.2);
    const std::int32_t rows = step > 0 ? (limit - top) / step - 4 : 1;
    return std::max(1, std::min(count, rows));
}

void SetChoiceMenuLimitSource(std::function<std::optional<std::int32_t>()> source) { LimitSource() = std::move(source); }

// The position set by the script is used up here: it is stored for this menu, and the next one
// starts from the centre again. The cursor callback is cleared too, so a caller must set it after
// the creation.
CSelectMenu* CreateChoiceMenu()
{
    ChoiceState& state = GetChoiceState();
    state.cursor_callback.clear();
    auto* menu = new CSelectMenu();
    if (menu->Open(kUnset, ChoiceRowHeight(), ChoiceCallback, nullptr, 0) == nullptr) {
        state.next_x = state.next_y = 0.5f;
        state.default_cursor = -1;
        return nullptr;
    }
    if (BattleShown())
        menu->flags |= kBlurStyle;
    state.positions[menu] = {state.next_x, state.next_y};
    state.next_x = state.next_y = 0.5f;
    FontDescription font = DefaultMessageFontDescription();
    font.logfont.lfHeight = MessageFontSize();
    menu->SetFont(font);
    menu->cursor = std::max(state.default_cursor, 0);
    return menu;
}

// Works on the pending menu and can be repeated as items are added, since the position is looked
// up by menu. Without a listed pending menu it does nothing.
void PlaceChoiceMenu()
{
    ChoiceState& state = GetChoiceState();
    CSelectMenu* menu = state.pending;
    if (menu == nullptr || !IsListed(menu))
        return;
    const SceneScreen screen = CurrentSceneScreen();
    const auto visualTop = static_cast<std::int32_t>(screen.visualTop);
    const auto visualBottom = static_cast<std::int32_t>(screen.visualBottom);
    std::int32_t limit = visualBottom;
    if (const auto& source = LimitSource()) {
        if (const std::optional<std::int32_t> windowTop = source())
            limit = *windowTop;
    }
    const auto count = static_cast<std::int32_t>(menu->items().size());
    menu->height = ChoiceRowHeight() * ChoiceMenuRows(limit, visualTop, MessageFontSize(), count);
    menu->x = kUnset;
    // The first layout gives the inner size that centring needs; the second, at the end, applies
    // the position worked out from it.
    menu->Layout();
    const auto found = state.positions.find(menu);
    const auto [fx, fy] = found != state.positions.end() ? found->second : std::pair{0.5f, 0.5f};
    const auto [screenWidth, screenHeight] = D3D_BackBufferSize();
    const auto menuWidth = static_cast<std::uint32_t>(menu->inner().right - menu->inner().left);
    const auto menuHeight = static_cast<std::uint32_t>(menu->inner().bottom - menu->inner().top);
    menu->y = OffsetFromCentre(screen.visualBottom - screen.visualTop, fy, (screenHeight - menuHeight) >> 1);
    menu->x = OffsetFromCentre(screen.visualRight - screen.visualLeft, fx, (screenWidth - menuWidth) >> 1);
    menu->Layout();
}

// The pending pointer may be null or out of date; DeleteIfListed copes with both.
void DiscardChoiceMenu()
{
    ChoiceState& state = GetChoiceState();
    DeleteIfListed(state.pending);
    state.default_cursor = -1;
    state.pending = nullptr;
}

// The meaning of value depends on the code: an item index for a decision or cursor move, a pointer
// to the draw record for an item being drawn.
int ChoiceCallback(fm::CMenu* menu, int code, std::intptr_t value, void*)
{
    switch (code) {
    case fm::kDecide: return Decide(menu, static_cast<std::int32_t>(value));
    case fm::kCancel: return Cancel(menu);
    case fm::kCursorChanged: return CursorMoved(menu, static_cast<std::int32_t>(value));
    case fm::kTick: return PollShortcuts(menu);
    case fm::kDrawItem: return ItemDrawn(menu, reinterpret_cast<const fm::item_draw_t*>(value));
    case fm::kAfterDraw: return MenuDrawn(menu);
    case fm::kDestroyed: return Closed(menu);
    default: return 0;
    }
}

void ScriptParam(std::u16string_view text, std::int32_t code, std::u16string_view second)
{
    // Comes before the replay check, so it happens in a replay too.
    RequestStopIfSkippingToStop();
    if (ReplayingAfterLoad())
        return;
    ChoiceState& state = GetChoiceState();
    CSelectMenu* menu = PendingOrNew();
    const ParamMarks marks = ReadParamMarks(text);
    if (marks.discard) {
        DiscardChoiceMenu();
        return;
    }
    if (menu == nullptr)
        return;
    fm::menu_item_desc_t item;
    item.flags = marks.flags;
    item.text = ParamDisplayText(marks);
    // A colour from a mark wins over the one set by ScriptSetMenuColor.
    item.value = marks.colour != kChoiceDefaultColour ? marks.colour : state.item_colour;
    item.help = std::u16string(second);
    item.help_value = code;
    const int index = menu->AddItem(item);
    if (marks.default_cursor)
        state.default_cursor = index;
    // The key is registered even when "&-" hides its label; 0 means no key was given.
    if (marks.key != 0)
        AddShortcut(*menu, marks.key, index);
    // Placed again after each item, because the size has changed with it.
    PlaceChoiceMenu();
}

void ScriptSelect(std::int32_t id, bool cancelable, std::int32_t cursor, const std::vector<std::string>& texts)
{
    ChoiceState& state = GetChoiceState();
    MarkSavePoint();
    RequestStopIfSkippingToStop();
    // Recorded choices are used up in order, one for each call, and set the same variables as
    // Decide. When none is left, the variables keep their values and the failure is logged.
    if (ReplayingAfterLoad()) {
        if (const auto choice = NextRecordedChoice()) {
            SetVar("Result", choice->first);
            SetVar("Code", choice->second);
        } else {
            DebugPrintf("Script Loading Error. select(%d)", id);
        }
        return;
    }
    CSelectMenu* menu = PendingOrNew();
    if (menu == nullptr)
        return;
    state.shown = true;
    state.cancelable = cancelable;
    std::size_t first = 0;
    // A first text such as "$OnMove" is no item: it names the script function "OnMove" that
    // CursorMoved calls. It is stored after PendingOrNew, which clears the name when it creates a
    // menu.
    if (!texts.empty() && !texts.front().empty() && texts.front().front() == '$') {
        state.cursor_callback = texts.front().substr(1);
        first = 1;
    }
    std::int32_t code = 0;
    // An empty text ends the list. Codes count from 0 over these texts alone, apart from any items
    // that ScriptParam added.
    for (std::size_t i = first; i < texts.size() && !texts[i].empty(); ++i) {
        fm::menu_item_desc_t item;
        item.text = u" " + ThreadToWide(texts[i]) + u" ";
        item.value = state.item_colour;
        item.help_value = code++;
        menu->AddItem(item);
    }
    state.choice_id = id;
    state.pending = menu;
    menu->Activate();
    PlaceChoiceMenu();
    // A cursor above 0 wins over the "!" mark. With 0 and a marked item 2 the target is 2; with 0
    // and no mark it is -1, and neither the move nor the call below happens.
    const std::int32_t target = cursor > 0 ? cursor : state.default_cursor;
    if (target >= 0) {
        menu->MoveCursor(target - menu->cursor);
        // Reports the starting item as a cursor change, so the script's function hears of it too.
        menu->Call(fm::kCursorChanged, menu->cursor);
    }
    state.default_cursor = -1;
    state.pending = nullptr;
    if (mainSettings.MsgSkipLowCancel == 0) {
        SceneState.skip_mode = false;
        SceneState.skipping = false;
    }
    FlushWindowTexts();
}

// Kept for the next menu created; one already begun holds its own position.
void ScriptSetMenuPos(float x, float y)
{
    ChoiceState& state = GetChoiceState();
    state.next_x = x;
    state.next_y = y;
}

// Packs the channels as 0xAARRGGBB: 255, 255, 128, 0 gives 0xFFFF8000. The low eight bits of each
// value count, so 256 becomes 0 and -1 becomes 255. Items already added keep their colour.
void ScriptSetMenuColor(std::int32_t alpha, std::int32_t red, std::int32_t green, std::int32_t blue)
{
    const auto channel = [](std::int32_t value, int shift) { return (static_cast<std::uint32_t>(value) & 0xFFu) << shift; };
    GetChoiceState().item_colour =
        static_cast<std::int32_t>(channel(alpha, 24) | channel(red, 16) | channel(green, 8) | channel(blue, 0));
}

void ScriptSetMenuDefaultFrame(std::u16string_view file)
{
    const std::u16string path = CreateFileName(17, std::u16string(file).c_str());
    // An empty path leaves the present default frame in place.
    if (!path.empty())
        fm::SetDefaultFrameImages(path.c_str());
}
