/*
 * Gives Lua scripts their control over the title screen. Each binding checks its arguments, then
 * works on the shared item list, the running process or the flag data, and returns the number of
 * values it pushed. A page is built by InitTitle, then BeginAddTitleItem, _AddTitleItem and
 * EndAddTitleItem; _ExecTitle starts the process and ExitTitle asks it to end. Without an item
 * list, the bindings that fill or reset it change nothing in it.
 */
#include "system/title/title_script_api.h"

#include <tolua++.h>

#include "app/main_window.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/localized_path.h"
#include "input/input_devices.h"
#include "platform/win/window_system.h"
#include "script/host/script_arguments.h"
#include "script/host/script_system.h"
#include "script/host/script_text.h"
#include "script/host/script_variables.h"
#include "script/scene/scene_capture.h"
#include "script/host/script_engine.h"
#include "system/title/gallery_menu.h"
#include "system/title/staff_roll.h"
#include "system/title/title_draw.h"
#include "system/title/title_flags.h"
#include "system/title/title_items.h"
#include "system/title/title_names.h"
#include "system/title/title_process.h"
#include "system/title/title_records.h"

namespace {

using rothmel::win::GetCursorPos;

// The data file "data\<name>.dat" read whole; empty when missing or when the name leaves the data.
std::vector<std::uint8_t> ReadTitleDataFile(const std::string& name)
{
    // The empty name is tested apart because DataNameStaysInside accepts it.
    if (name.empty() || !DataNameStaysInside(name)) return {};
    std::uint32_t size = 0;
    const local_bytes_t bytes = LoadFile(CreateFileName(4, ThreadToWide(name).c_str()), &size);
    if (!bytes) return {};
    // Copied so that the data travels with its size. A missing file and an empty one look the same
    // to the reader.
    return std::vector<std::uint8_t>(bytes.get(), bytes.get() + size);
}

// Tells the window of a move to where the pointer stands, so that the hover is found again at
// once. The pointer itself is left alone: the position read here can trail moves the window has
// not handled yet, and setting the pointer to it would pull the pointer back from where the
// player (or a click about to come) put it.
void TouchPointer()
{
    POINT point{};
    // Without a window, or when the position cannot be found, no message is sent.
    if (mainWindow == nullptr || !GetCursorPos(point) || !rothmel::win::ScreenToClient(mainWindow, point)) return;
    rothmel::win::PostMessage(mainWindow, WM_MOUSEMOVE, GetMouseKeyState(),
                              MAKELPARAM(static_cast<std::uint16_t>(point.x), static_cast<std::uint16_t>(point.y)));
}

// True when no argument stands at the index first. Otherwise the error is reported and the caller
// returns without acting.
bool NoArguments(lua_State* L, const char* name, int first = 1)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, first, &error)) {
        ArgumentError(L, name, error);
        return false;
    }
    return true;
}

// The reader is a template argument, so the three loaders below differ only in that function and
// the name used in errors.
template <bool (*Read)(std::span<const std::uint8_t>)>
int BindReadData(lua_State* L, const char* name)
{
    tolua_Error error;
    // The 1 as third argument makes the name optional; the second check refuses anything after it.
    if (!tolua_isstring(L, 1, 1, &error) || !tolua_isnoobj(L, 2, &error)) return ArgumentError(L, name, error);
    const std::vector<std::uint8_t> file = ReadTitleDataFile(LuaNarrow(L, 1));
    // The reader also runs on empty data, and its answer is what the script receives.
    tolua_pushboolean(L, Read(file));
    return 1;
}

int BindLoadScramble(lua_State* L) { return BindReadData<ReadTitleScrambleCode>(L, "LoadTitleScranbleData"); }
int BindLoadNames(lua_State* L) { return BindReadData<ReadTitleNames>(L, "LoadTitleNameData"); }
int BindLoadPages(lua_State* L) { return BindReadData<ReadTitlePageCounts>(L, "LoadTitlePageData"); }

int BindLoadBalloons(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 1, &error) || !tolua_isnoobj(L, 2, &error)) return ArgumentError(L, "LoadTitleBalloonData", error);
    const std::string name = LuaNarrow(L, 1);
    // The name is checked first, and the && keeps a refused name from reaching the loader.
    const bool loaded = DataNameStaysInside(name) && LoadTitleBalloonData(CreateFileName(4, ThreadToWide(name).c_str()));
    if (!loaded) DebugPrintf("Title: LoadBalloon error.");
    tolua_pushboolean(L, loaded);
    return 1;
}

int BindLoadFlags(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error)) return ArgumentError(L, "LoadTitleFlagData", error);
    // The script gets the loader's success as a boolean.
    tolua_pushboolean(L, LoadTitleFlagData(ToIntArgument(tolua_tonumber(L, 1, 0))));
    return 1;
}

int BindExitTitle(lua_State* L)
{
    if (!NoArguments(L, "ExitTitle")) return 0;
    // Only a request. The process draws and captures a last frame in its next Update and releases
    // itself there, so it is not destroyed under the script that asks.
    if (TitleItemList* list = CurrentTitleItems()) list->exit_request = 1;
    return 0;
}

int BindInitTitle(lua_State* L)
{
    if (!NoArguments(L, "InitTitle")) return 0;
    InitTitle();
    return 0;
}

int BindExecTitle(lua_State* L)
{
    if (!NoArguments(L, "_ExecTitle")) return 0;
    // A second call while a title is running does nothing.
    if (CurrentTitleProcess() == nullptr) {
        // The pointer does not own the process: it ends through Release, either in its own Update
        // or in InitTitle.
        SetCurrentTitleProcess(new CTitleProcess());
        if (CurrentTitleItems() != nullptr) {
            // Clears what an earlier choice left, so that the script does not take it for a new
            // one.
            SetVar("Result", 0);
            // Without this an item under a resting pointer would not be hovered until the mouse
            // moved.
            TouchPointer();
        }
    }
    return 0;
}

int BindCaptureTitle(lua_State* L)
{
    if (!NoArguments(L, "CaptureTitle")) return 0;
    // Goes round the process's Draw, so Update's mark of having drawn this frame stays as it was.
    DrawTitleItems();
    CaptureLayer(std::u16string_view(u"title"), std::nullopt, 1.0, 0);
    return 0;
}

int BindInitMouse(lua_State* L)
{
    if (!NoArguments(L, "InitMouse")) return 0;
    // This also drops a choice that is still waiting in pending for the next Update.
    if (TitleItemList* list = CurrentTitleItems()) list->ResetIndexes();
    return 0;
}

int BindActiveMouse(lua_State* L)
{
    if (!NoArguments(L, "ActiveMouse")) return 0;
    TouchPointer();
    // Keys and buttons still held from the scene before must not act on the title; the hold lasts
    // until they are released.
    titleInputHold = 1;
    // Undoes the switching off that Update does when another process covers the title.
    if (CTitleProcess* process = CurrentTitleProcess()) process->updateEnabled = process->drawEnabled = 1;
    return 0;
}

int BindBeginAdd(lua_State* L)
{
    if (!NoArguments(L, "BeginAddTitleItem")) return 0;
    // Remembers how many items are there already, so that EndAddTitleItem can tell the old page
    // from the new.
    if (TitleItemList* list = CurrentTitleItems()) list->batch_start = list->items.size();
    return 0;
}

int BindEndAdd(lua_State* L)
{
    if (!NoArguments(L, "EndAddTitleItem")) return 0;
    if (TitleItemList* list = CurrentTitleItems()) {
        const std::size_t mark = list->batch_start;
        // Drops the old page once the new one is in. With 5 old items and 3 added, the mark is 5
        // and the first 5 go. If nothing was added the mark equals the size and the old page
        // stays; with a mark of 0 there is nothing old to remove.
        if (mark > 0 && mark < list->items.size())
            list->items.erase(list->items.begin(), list->items.begin() + static_cast<std::ptrdiff_t>(mark));
        // A further EndAddTitleItem without a new beginning then removes nothing.
        list->batch_start = 0;
        // Follows the erase, which has moved the items: what was item 5 may now be item 0, so the
        // graph is built from the new order and the old indexes are thrown away.
        BuildCursorGraph();
        list->ResetIndexes();
    }
    // Done even without a list.
    CloseTitleBalloon();
    return 0;
}

// The item file names of _AddTitleItem: formatted with the index unless it is negative.
bool ResolveItemNames(const std::string& first, const std::string& second, std::int32_t index, std::u16string& items,
                      std::u16string& animations)
{
    // With index 3, "item%02d" becomes "item03"; with -1 it stays "item%02d".
    std::optional<std::string> a = index < 0 ? std::optional(first) : FormatTitleFileName(first, index);
    std::optional<std::string> b = index < 0 ? std::optional(second) : FormatTitleFileName(second, index);
    // The length is tested here too, because a name taken without an index has not been through
    // FormatTitleFileName.
    if (!a || !b || a->size() > kMaxTitleFileName || b->size() > kMaxTitleFileName || !DataNameStaysInside(*a) ||
        !DataNameStaysInside(*b))
        return false;
    items = CreateFileName(4, ThreadToWide(*a).c_str());
    // An empty second name means no animation file, so the path stays empty instead of pointing at
    // the data folder.
    animations = b->empty() ? std::u16string() : CreateFileName(4, ThreadToWide(*b).c_str());
    return true;
}

int BindAddTitleItem(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isnumber(L, 2, 0, &error) || !tolua_isstring(L, 3, 0, &error) ||
        !tolua_isnoobj(L, 4, &error))
        return ArgumentError(L, "_AddTitleItem", error);
    bool added = false;
    if (CurrentTitleItems() != nullptr) {
        std::u16string items, animations;
        // The order matters: ResolveItemNames fills both paths before LoadTitleItems reads them,
        // and a refused name stops the load.
        added = ResolveItemNames(LuaNarrow(L, 1), LuaNarrow(L, 3), ToIntArgument(tolua_tonumber(L, 2, 0)), items, animations) &&
                LoadTitleItems(items, animations);
        if (!added) DebugPrintf("Title: AddItem error.");
    }
    // Without a list the script gets false, and nothing is logged.
    tolua_pushboolean(L, added);
    return 1;
}

// Checked like every function, though it has no effect.
int BindCaptureVisual(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error)) return ArgumentError(L, "CaptureVisual", error);
    return 0;
}

int BindCallVisual(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isstring(L, 3, 0, &error) ||
        !tolua_isstring(L, 4, 0, &error) || !tolua_isnoobj(L, 5, &error))
        return ArgumentError(L, "_CallVisual", error);
    const std::int32_t entry = ToIntArgument(tolua_tonumber(L, 1, 0));
    const title_flag_data_t& data = TitleFlagData();
    // An entry outside the name table is passed over before the balloon is closed.
    if (entry < 0 || static_cast<std::size_t>(entry) >= data.entry_names.size()) return 0;
    CloseTitleBalloon();
    const std::u16string path = CreateFileName(6, u"title_cg");
    // "normal" is the fallback label, so it must be defined even for an entry that has a label of
    // its own; otherwise nothing is called.
    if (GetScriptSystem() == nullptr || !IsScriptEntryDefined(path.c_str(), "normal")) return 0;
    // Only the first of the entry's names is tried as a label. It is copied into a string because
    // a view need not end in NUL.
    const std::string first(SplitEntryNames(data.entry_names[static_cast<std::size_t>(entry)]).front());
    const std::string label = !first.empty() && IsScriptEntryDefined(path.c_str(), first.c_str()) ? first : "normal";
    CallScript(path.c_str(), label.c_str());
    return 0;
}

int BindMeMenu(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error)) return ArgumentError(L, "_MeMenu", error);
    // Arguments 2 to 9 are the captions, and each may be left out.
    for (int i = 2; i <= 9; ++i)
        if (!tolua_isstring(L, i, 1, &error)) return ArgumentError(L, "_MeMenu", error);
    if (!tolua_isnoobj(L, 10, &error)) return ArgumentError(L, "_MeMenu", error);
    std::array<std::optional<std::u16string>, 8> captions;
    for (int i = 0; i < 8; ++i) {
        std::u16string text = LuaWide(L, i + 2);
        // A blank caption leaves its slot empty rather than closing the gap: with only arguments 2
        // and 4 given, slots 0 and 2 hold text, so a slot's number still matches its argument.
        if (!text.empty()) captions[static_cast<std::size_t>(i)] = std::move(text);
    }
    _MeMenu(ToIntArgument(tolua_tonumber(L, 1, 0)), captions);
    return 0;
}

int BindMeCall(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_MeCall", error);
    const std::int32_t item = ToIntArgument(tolua_tonumber(L, 1, 0));
    const std::string label = LuaNarrow(L, 2);
    const title_flag_data_t& data = TitleFlagData();
    // The entry comes from the flag data, not from the script, and the item number then picks one
    // of that entry's names.
    if (data.gallery_entry >= data.entry_names.size() || item < 0) return 0;
    const std::vector<std::string_view> names = SplitEntryNames(data.entry_names[data.gallery_entry]);
    if (static_cast<std::size_t>(item) >= names.size()) return 0;
    const std::string name(names[static_cast<std::size_t>(item)]);
    // An empty name would pass the folder check, so it is refused by itself.
    if (name.empty() || !DataNameStaysInside(name)) return 0;
    CloseTitleBalloon();
    // Here the entry's name is the script file and the label comes from the caller, whereas
    // _CallVisual uses the name as a label inside one fixed script.
    CallScript(CreateFileName(6, ThreadToWide(name).c_str()).c_str(), label.c_str());
    return 0;
}

int BindGetSave99Flag(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error)) return ArgumentError(L, "GetSave99Flag", error);
    const std::int32_t entry = ToIntArgument(tolua_tonumber(L, 1, 0));
    const std::vector<std::uint8_t>& flags = TitleFlagData().flags;
    // An entry outside the table reads as 0, which a script cannot tell from a flag that is 0.
    tolua_pushnumber(L, entry >= 0 && static_cast<std::size_t>(entry) < flags.size() ? flags[static_cast<std::size_t>(entry)] : 0);
    return 1;
}

int BindSetSave99Flag(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnumber(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "SetSave99Flag", error);
    const std::int32_t entry = ToIntArgument(tolua_tonumber(L, 1, 0));
    const std::int32_t value = ToIntArgument(tolua_tonumber(L, 2, 0));
    std::vector<std::uint8_t>& flags = TitleFlagData().flags;
    if (entry < 0 || static_cast<std::size_t>(entry) >= flags.size()) return 0;
    // Only the low byte is kept: 256 is stored as 0 and -1 as 255.
    flags[static_cast<std::size_t>(entry)] = static_cast<std::uint8_t>(value & 0xFF);
    // Saved with each change; an entry outside the table has returned before this and causes no
    // save.
    SaveTitleFlagData();
    return 0;
}

int BindCheckFlag(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error)) return ArgumentError(L, "CheckFlag", error);
    tolua_pushboolean(L, CheckFlag(LuaNarrow(L, 1)));
    return 1;
}

int BindSetFullComp(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isboolean(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error)) return ArgumentError(L, "SetFullCompFlag", error);
    tolua_pushboolean(L, SetFullCompFlag(tolua_toboolean(L, 1, 0) != 0));
    return 1;
}

int BindCheckFullComp(lua_State* L)
{
    if (!NoArguments(L, "CheckFullCompFlag")) return 0;
    tolua_pushboolean(L, CheckFullCompFlag());
    return 1;
}

// The setters below share this check and conversion, and the function that stores the number is
// fixed at compile time. They push no result.
template <void (*Store)(std::int32_t)>
int BindStoreInt(lua_State* L, const char* name)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error)) return ArgumentError(L, name, error);
    Store(ToIntArgument(tolua_tonumber(L, 1, 0)));
    return 0;
}

// The mode is a plain field, so this wrapper gives BindStoreInt a function to take. The value is
// stored without a range check.
void StoreMode(std::int32_t mode) { TitleFlagData().mode = mode; }

int BindSetTitleMode(lua_State* L) { return BindStoreInt<StoreMode>(L, "SetTitleMode"); }
int BindSetTitlePageMax(lua_State* L) { return BindStoreInt<StoreTitlePageCount>(L, "SetTitlePageMax"); }
int BindSetTitlePage(lua_State* L) { return BindStoreInt<StoreTitlePage>(L, "SetTitlePage"); }

int BindBackTitlePage(lua_State* L)
{
    if (!NoArguments(L, "BackTitlePage")) return 0;
    // Both page bindings use the same function with a signed step, so the handling of the first
    // and last page stays in one place.
    move_title_page(-1);
    return 0;
}

int BindNextTitlePage(lua_State* L)
{
    if (!NoArguments(L, "NextTitlePage")) return 0;
    move_title_page(1);
    return 0;
}

int BindGetTitleMode(lua_State* L)
{
    if (!NoArguments(L, "GetTitleMode")) return 0;
    tolua_pushnumber(L, TitleFlagData().mode);
    return 1;
}

int BindGetTitlePage(lua_State* L)
{
    if (!NoArguments(L, "GetTitlePage")) return 0;
    tolua_pushnumber(L, CurrentTitlePage());
    return 1;
}

int BindBeginStaffroll(lua_State* L)
{
    tolua_Error error;
    // The name may be left out, the boolean may not.
    if (!tolua_isstring(L, 1, 1, &error) || !tolua_isboolean(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_BeginStaffroll", error);
    const std::u16string name = LuaWide(L, 1);
    tolua_pushboolean(L, BeginStaffRoll(name, tolua_toboolean(L, 2, 0) != 0));
    return 1;
}

}  // namespace

// tolua_function writes into the table on top of the Lua stack, so the caller must have that table
// in place. Scripts find a function by the exact text given here, so a C++ function can be renamed
// freely but its string cannot.
void RegisterTitleScriptFunctions(lua_State* L)
{
    tolua_function(L, "LoadTitleScranbleData", BindLoadScramble);
    tolua_function(L, "LoadTitleNameData", BindLoadNames);
    tolua_function(L, "LoadTitleBalloonData", BindLoadBalloons);
    tolua_function(L, "LoadTitlePageData", BindLoadPages);
    tolua_function(L, "LoadTitleFlagData", BindLoadFlags);
    tolua_function(L, "ExitTitle", BindExitTitle);
    tolua_function(L, "InitTitle", BindInitTitle);
    tolua_function(L, "_ExecTitle", BindExecTitle);
    tolua_function(L, "CaptureTitle", BindCaptureTitle);
    tolua_function(L, "InitMouse", BindInitMouse);
    tolua_function(L, "ActiveMouse", BindActiveMouse);
    tolua_function(L, "BeginAddTitleItem", BindBeginAdd);
    tolua_function(L, "EndAddTitleItem", BindEndAdd);
    tolua_function(L, "_AddTitleItem", BindAddTitleItem);
    tolua_function(L, "CaptureVisual", BindCaptureVisual);
    tolua_function(L, "_CallVisual", BindCallVisual);
    tolua_function(L, "_MeMenu", BindMeMenu);
    tolua_function(L, "_MeCall", BindMeCall);
    tolua_function(L, "GetSave99Flag", BindGetSave99Flag);
    tolua_function(L, "SetSave99Flag", BindSetSave99Flag);
    tolua_function(L, "CheckFlag", BindCheckFlag);
    tolua_function(L, "SetFullCompFlag", BindSetFullComp);
    tolua_function(L, "CheckFullCompFlag", BindCheckFullComp);
    tolua_function(L, "SetTitleMode", BindSetTitleMode);
    tolua_function(L, "SetTitlePageMax", BindSetTitlePageMax);
    tolua_function(L, "SetTitlePage", BindSetTitlePage);
    tolua_function(L, "BackTitlePage", BindBackTitlePage);
    tolua_function(L, "NextTitlePage", BindNextTitlePage);
    tolua_function(L, "GetTitleMode", BindGetTitleMode);
    tolua_function(L, "GetTitlePage", BindGetTitlePage);
    tolua_function(L, "_BeginStaffroll", BindBeginStaffroll);
}
