// The script functions of the game data store: the item lists and the selected item, the party
// resets and companions, and the storage settings the store asks the scripts for.
#include "script/bindings/store_api.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <type_traits>

#include <tolua++.h>

#include "base/debug_log.h"
#include "platform/codepage.h"
#include "script/bindings/binding_arguments.h"
#include "script/host/lua_call.h"
#include "script/host/script_arguments.h"
#include "script/host/script_system.h"
#include "script/host/script_text.h"
#include "zentlib/data/dungeon_drops.h"
#include "zentlib/store/companion_rules.h"
#include "zentlib/store/equipment.h"
#include "zentlib/store/game_reset.h"
#include "zentlib/data/id_names.h"
#include "zentlib/store/item_lists.h"
#include "zentlib/store/item_names.h"
#include "zentlib/store/item_rules.h"
#include "zentlib/store/sibling_import.h"
#include "zentlib/store/status_record.h"
#include "zentlib/data/table_lookups.h"

namespace {

using rothmel::list_t;
using rothmel::bindings::IntArg;
using rothmel::bindings::Numbers;
using rothmel::bindings::PushBool;
using rothmel::bindings::PushNumber;

// Flag words reach 0xFFFFFFFF: values from -2^31 to 2^32 - 1 keep their low 32 bits, others are 0.
std::uint32_t FlagsArg(lua_State* L, int index)
{
    // Truncation comes before the range test, so 4294967295.5 still passes as 4294967295. A value
    // that is not finite gives 0.
    const double value = std::trunc(tolua_tonumber(L, index, 0));
    if (!std::isfinite(value) || value < -2147483648.0 || value > 4294967295.0)
        return 0;
    // The step through a 64-bit integer keeps negative values defined: -1 becomes 0xFFFFFFFF,
    // while a direct cast of a negative double to an unsigned type is undefined.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(value));
}

// The `uint` argument kind: truncation toward zero; NaN, infinities, 2^32 and more and -1 and
// less give the largest value.
std::uint32_t UintArg(lua_State* L, int index) { return ToUintArgument(tolua_tonumber(L, index, 0)); }

// Converts in two passes: the first call has no buffer and returns the length needed, the second
// fills the string. Empty text skips both calls, since the conversion rejects a length of 0. A
// failed measurement gives an empty string. The length is passed explicitly, so no terminator is
// counted into the result.
std::u16string Utf8ToWide(std::string_view text)
{
    using namespace rothmel::platform;
    const int length = static_cast<int>(text.size());
    const int size = text.empty() ? 0 : MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::u16string wide(static_cast<std::size_t>(std::max(size, 0)), u'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), size);
    return wide;
}

// The reverse of Utf8ToWide, with the same two passes and the same empty result on failure. The
// last two arguments must stay null, because the conversion to UTF-8 does not accept a default
// character.
std::string WideToUtf8(std::u16string_view text)
{
    using namespace rothmel::platform;
    const int length = static_cast<int>(text.size());
    const int size = text.empty() ? 0 : WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(std::max(size, 0)), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

int PushText(lua_State* L, const std::string& text)
{
    // The text is handed over as a C string, so it ends at the first zero character.
    tolua_pushstring(L, text.c_str());
    return 1;
}

// The kind record a "_DAT_GetSelectItem..." query names: the selected item's for the smallest
// integer, else the record of the id.
const rothmel::info::unitinf_t* QueriedRecord(std::int32_t id)
{
    if (id != INT32_MIN)
        return rothmel::find_unitinf(id);
    const rothmel::item_t* item = rothmel::selected_item();
    // Without a selection, or when the selected item has no record, the query gets null and
    // BindRecordQuery answers 0.
    return item != nullptr ? item->info : nullptr;
}

// One binding per list for the select, find, can-add and add functions.

// Positions count from 1. The store's selection also counts negative positions from the end;
// the script functions do not, and say so, so that a script counting from the end fails in the
// log instead of silently working on another entry.
template <list_t List, const char* Name>
int BindSelectList(lua_State* L)
{
    // The arguments are checked before the store is touched, so a wrong call leaves the selection
    // alone. Name is the script's name for the function and goes into the error. The bindings
    // below follow the same pattern.
    tolua_Error error;
    if (!Numbers(L, 1, error))
        return ArgumentError(L, Name, error);
    const std::int32_t position = IntArg(L, 1);
    // Position 0 is not caught here; it goes on to the store like a positive one.
    if (position < 0) {
        DebugPrintf("error: %s: position %d does not count from the end; the selection is cleared", Name,
                    static_cast<int>(position));
        rothmel::clear_item_selection();
        return PushBool(L, false);
    }
    return PushBool(L, rothmel::select_list_item(List, position));
}

template <list_t List, const char* Name>
int BindFindList(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 0, error))
        return ArgumentError(L, Name, error);
    // The script passes nothing to look for. The store is given only the list, so what it searches
    // for comes from its own state.
    return PushBool(L, rothmel::find_list_item(List));
}

template <list_t List, const char* Name>
int BindCanAddList(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 0, error))
        return ArgumentError(L, Name, error);
    // The answer is a code pushed as a number, not a boolean. Lua takes the number 0 for true, so
    // a script has to compare the code instead of testing it.
    return PushNumber(L, rothmel::can_add_list_item(List));
}

template <list_t List, const char* Name>
int BindAddList(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 0, error))
        return ArgumentError(L, Name, error);
    return PushBool(L, rothmel::add_list_item(List));
}

// Functions of no arguments and one result.
template <const char* Name, auto Query>
int BindQuery(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 0, error))
        return ArgumentError(L, Name, error);
    const auto value = Query();
    // The variable is declared const, so decltype gives const bool; a comparison with plain bool
    // would not match. A bool result would then be pushed as a number, and Lua would take false,
    // pushed as 0, for true.
    if constexpr (std::is_same_v<decltype(value), const bool>)
        return PushBool(L, value);
    else
        return PushNumber(L, static_cast<double>(value));
}

// Functions of one number: the record queries.
template <const char* Name, auto Query>
int BindRecordQuery(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 1, error))
        return ArgumentError(L, Name, error);
    const rothmel::info::unitinf_t* record = QueriedRecord(IntArg(L, 1));
    // Query is called only with a record that exists, so functions such as AppendsLimit may read
    // it without a null test.
    return PushNumber(L, record != nullptr ? static_cast<double>(Query(record)) : 0.0);
}

// The names are arrays because a string literal cannot be a template argument for a const char
// pointer. The same array serves for the registration and for the error text, which keeps the two
// equal.
constexpr char kSelectItem[] = "DAT_SelectItem";
constexpr char kSelectStorage[] = "DAT_SelectStorage";
constexpr char kSelectDelivery[] = "DAT_SelectDelivery";
constexpr char kFindItem[] = "DAT_FindItem";
constexpr char kFindStorage[] = "DAT_FindStorage";
constexpr char kFindDelivery[] = "DAT_FindDelivery";
constexpr char kCanAddItem[] = "DAT_CanAddItem";
constexpr char kCanAddStorage[] = "DAT_CanAddStorage";
constexpr char kCanAddDelivery[] = "DAT_CanAddDelivery";
constexpr char kAddItem[] = "DAT_AddItem";
constexpr char kAddStorage[] = "DAT_AddStorage";
constexpr char kAddDelivery[] = "DAT_AddDelivery";
constexpr char kSelectGroup[] = "DAT_GetSelectItemGroup";
constexpr char kHasSelect[] = "DAT_HasSelectItem";
constexpr char kSelectId[] = "DAT_GetSelectItemID";
constexpr char kSelectStack[] = "DAT_GetSelectItemStack";
constexpr char kSelectFlags[] = "DAT_GetSelectItemFlags";
constexpr char kStaticFlags[] = "_DAT_GetSelectItemStaticFlags";
constexpr char kStackInit[] = "_DAT_GetSelectItemStackInit";
constexpr char kStackLimit[] = "_DAT_GetSelectItemStackLimit";
constexpr char kResetGameData[] = "BTL_ResetGameData";

std::int32_t SelectedId()
{
    const rothmel::item_t* item = rothmel::selected_item();
    // 0 means that nothing is selected.
    return item != nullptr ? item->id : 0;
}

std::int32_t SelectedStack()
{
    const rothmel::item_t* item = rothmel::selected_item();
    return item != nullptr ? item->pieces() : 0;
}

bool HasSelection() { return rothmel::selected_item() != nullptr; }

int BindResetActiveValets(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 0, error))
        return ArgumentError(L, "BTL_ResetActiveValets", error);
    // Empties the active set only; the companions' own records in the dvalet section stay.
    rothmel::store_sections().avalet.clear();
    return 0;
}

template <bool Long>
int BindSelectedName(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 0, error))
        return ArgumentError(L, Long ? "_DAT_GetSelectItemLongName" : "_DAT_GetSelectItemShortName", error);
    const rothmel::item_t* item = rothmel::selected_item();
    // Without a selection the script gets empty text rather than nil, so it can join the result to
    // other text without a test.
    if (item == nullptr)
        return PushText(L, "");
    // The long and the short form differ in the second and third values alone: 5 and 10 against 3
    // and 8.
    const rothmel::item_name_options_t options =
        Long ? rothmel::item_name_options_t{0, 5, 10, 3, 8} : rothmel::item_name_options_t{0, 3, 8, 3, 8};
    return PushText(L, WideToThread(rothmel::format_item_name(*item, options)));
}

int BindUnselectItem(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 0, error))
        return ArgumentError(L, "DAT_UnselectItem", error);
    rothmel::clear_item_selection();
    return 0;
}

int BindMakeItem(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 4, error))
        return ArgumentError(L, "_DAT_MakeItem", error);
    // The fourth argument goes through FlagsArg, since a flag word with its top bit set does not
    // fit a signed integer. The made item becomes the selection but belongs to no list, so
    // SelectedList gives null for it and SelectionState gives 3.
    return PushBool(L, rothmel::make_selected_item(IntArg(L, 1), IntArg(L, 2), IntArg(L, 3), FlagsArg(L, 4)));
}

int BindEraseItem2(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 2, error))
        return ArgumentError(L, "DAT_EraseItem2", error);
    // Names its items by id through the arguments, unlike BindEraseItem, which works on the
    // selected entry.
    return PushBool(L, rothmel::erase_items_by_id(IntArg(L, 1), IntArg(L, 2)));
}

int BindEraseItemDungeon(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 0, error))
        return ArgumentError(L, "DAT_EraseItemDungeon", error);
    rothmel::erase_dungeon_items();
    return 0;
}

int BindCanAllStorage(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 1, error))
        return ArgumentError(L, "DAT_CanAllStorage", error);
    // Gives the store's code as a number, while BindAllStorage does the move and answers with a
    // boolean.
    return PushNumber(L, rothmel::can_store_all(IntArg(L, 1)));
}

int BindAllStorage(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 1, error))
        return ArgumentError(L, "DAT_AllStorage", error);
    return PushBool(L, rothmel::store_all(IntArg(L, 1)));
}

int BindSetSelectItemFlags(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 1, error))
        return ArgumentError(L, "DAT_SetSelectItemFlags", error);
    return PushBool(L, rothmel::set_selected_item_flags(FlagsArg(L, 1)));
}

int BindRerollEquipment(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 1, error))
        return ArgumentError(L, "DAT_SetSelectEquopmentAutoLF", error);
    return PushBool(L, rothmel::reroll_selected_equipment(IntArg(L, 1)));
}

int BindEquipName(lua_State* L)
{
    tolua_Error error;
    // Checked by hand because numbers and booleans are mixed. The chain stops at the first
    // argument that fails, so the error describes that one, and the last test refuses a fifth
    // argument.
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnumber(L, 2, 0, &error) || !tolua_isboolean(L, 3, 0, &error) ||
        !tolua_isboolean(L, 4, 0, &error) || !tolua_isnoobj(L, 5, &error))
        return ArgumentError(L, "_DAT_GetEquipName", error);
    return PushText(L, rothmel::equipment_name(IntArg(L, 1), IntArg(L, 2), tolua_toboolean(L, 3, 0) != 0,
                                               tolua_toboolean(L, 4, 0) != 0));
}

// The pair a shortcut slot keeps for an object, chosen by the object's top byte: the object
// itself, an item reference made from its record, or a skill-like object with its parameter.
// None when the object cannot go into a shortcut.
std::optional<std::uint64_t> ShortcutPair(std::int32_t object, std::int32_t parameter)
{
    // Packs the first value into the low 32 bits and the second into the high 32 bits. Both pass
    // through an unsigned type first: the pair -1 and 1 gives 0x00000001FFFFFFFF, whereas a
    // sign-extended -1 would fill the high half with ones and hide the second value.
    const auto pair = [](std::int32_t first, std::int32_t second) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(first)) |
               std::uint64_t{static_cast<std::uint32_t>(second)} << 32;
    };
    // The unsigned shift keeps a negative object from smearing its sign: 0x10000005 gives 0x10,
    // and 0x80000000 gives 0x80, which ends at none below.
    const std::uint32_t top = static_cast<std::uint32_t>(object) >> 24;
    // These objects are kept alone and the parameter is dropped. Object 0 lands here as well and
    // gives a pair of 0, which still counts as a value.
    if (top == 0)
        return pair(object, 0);
    if (top >= 2 && top <= 8) {
        // The record is looked up first, since the item reference is built from it. An unknown id
        // is refused.
        if (rothmel::find_unitinf(object) == nullptr)
            return std::nullopt;
        const rothmel::item_t item = rothmel::make_item_ref(object, 0);
        // The script's parameter is not used for items. The second half is the reference's own
        // plus value for an individual item and 0 for a stack.
        return pair(item.id, item.individual() ? item.plus() : 0);
    }
    // Just these three top bytes keep the parameter. Others that reach this point, such as 1, 9 or
    // 0x11, end at none.
    if (top == 0x10 || top == 0x12 || top == 0x14)
        return pair(object, parameter);
    return std::nullopt;
}

// Bars 0 and 10 both address the one row of ten slots.
int BindSetShortcut(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 4, error))
        return ArgumentError(L, "_BTL_SetShortcut", error);
    const std::int32_t bar = IntArg(L, 1);
    const std::int32_t slot = IntArg(L, 2);
    // Checked before the object is looked at, so a wrong bar or slot changes nothing. Slots run
    // from 0 to 9.
    if ((bar != 0 && bar != 10) || slot < 0 || slot > 9)
        return PushBool(L, false);
    const std::optional<std::uint64_t> pair = ShortcutPair(IntArg(L, 3), IntArg(L, 4));
    // The has_value test must come first, as it keeps an empty pair from being read. The bar is
    // passed as 0 for both accepted numbers, and a pair of 0 is still written to the slot.
    return PushBool(L, pair.has_value() && rothmel::set_shortcut_slot(static_cast<std::int64_t>(*pair), false, 0, slot));
}

int BindResetStatus(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isboolean(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_BTL_ResetStatus", error);
    return PushBool(L, rothmel::reset_status(tolua_toboolean(L, 1, 0) != 0));
}

int BindTestStatus(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 9, error))
        return ArgumentError(L, "_BTL_TestStatus", error);
    // The fifth and sixth arguments must be numbers to pass the check, but they are not read: the
    // list goes from the fourth straight to the seventh.
    rothmel::test_status({IntArg(L, 1), tolua_tonumber(L, 2, 0), IntArg(L, 3), tolua_tonumber(L, 4, 0), IntArg(L, 7),
                          IntArg(L, 8), tolua_tonumber(L, 9, 0)});
    return 0;
}

// Level (experience from the level's start), HP as a share of the maximum (1 or more: full; NaN
// counts as none), MP, DP and TP; the last four arguments are not read.
void TestStatus2(std::int32_t level, double hp_rate, std::int32_t mp, std::int32_t dp, std::int32_t tp, double, double,
                 double, double)
{
    // The level is set before the HP, so a maximum that depends on the level is asked for at the
    // new level.
    rothmel::set_level_capped(rothmel::store_sections().pc.for_update(), level, rothmel::level_cap_by_kind(0), 1);
    rothmel::status_t& status = rothmel::status_instance().for_update();
    if (hp_rate >= 1.0) {
        // Full HP needs no maximum here: the largest double is stored, which lies above any real
        // maximum, so code that reads the HP has to cap it.
        status.hp = DBL_MAX;
    } else if (std::isnan(hp_rate)) {
        // NaN fails the comparison above and arrives here. The value 1 is the lowest that
        // BTL_IsPlayerAlive still takes for alive.
        status.hp = 1.0;
    } else if (const std::function<double()>& maximum = PlayerMaximumHpSource()) {
        // The half is added to the scaled HP, and the floor of 1 keeps the player alive. A rate of
        // 0.5 with a maximum of 301 gives 150.5 + 0.5 = 151; a rate of 0, or a negative one, ends
        // at 1.
        status.hp = std::max(1.0, hp_rate * maximum() + 0.5);
    } else {
        // An empty source leads here. The HP is left alone, but MP, TP and DP below are still set.
        DebugPrintf("_BTL_TestStatus2: no maximum HP to scale; the HP stays");
    }
    status.mp = mp;
    status.tp = tp;
    status.dp = static_cast<float>(dp);
}

int BindIsExistPlayer(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 1, error))
        return ArgumentError(L, "BTL_IsExistPlayer", error);
    // Looks in the same set that BTL_EnterPlayer and BTL_LeavePlayer change.
    return PushBool(L, rothmel::exist_section().count(IntArg(L, 1)) != 0);
}

int BindAddValet(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 1, error))
        return ArgumentError(L, "BTL_AddValet", error);
    const rothmel::added_companion_t added = rothmel::add_companion(IntArg(L, 1));
    // Two results, in this order: the companion's id, then whether this call created it.
    tolua_pushnumber(L, added.id);
    tolua_pushboolean(L, added.created ? 1 : 0);
    return 2;
}

// Whatever the arguments: two zeros.
int BindTwoZeros(lua_State* L)
{
    // Serves both BTL_GetZakoLevel and _BTL_GetDungeonReminiscences, so a change here reaches both
    // names.
    tolua_pushnumber(L, 0);
    tolua_pushnumber(L, 0);
    return 2;
}

int BindEmptyTable(lua_State* L)
{
    // A new table for each call, so a script that fills it does not affect later callers.
    lua_newtable(L);
    return 1;
}

// An optional integer argument: its default when absent or not a number.
std::int32_t OptInt(lua_State* L, int index, std::int32_t fallback)
{
    // The type is compared directly, because lua_isnumber would also accept text such as "5". Such
    // text gives the default here.
    return lua_type(L, index) == LUA_TNUMBER ? ToIntArgument(lua_tonumber(L, index)) : fallback;
}

// The values from `first` on as a sequence from key 1, in place of the arguments.
int PushSequence(lua_State* L, const std::vector<std::int32_t>& values, std::size_t first = 0)
{
    // Dropping the arguments first makes the new table the one value on the stack. Callers must
    // have read their arguments before this point.
    lua_settop(L, 0);
    lua_newtable(L);
    for (std::size_t i = first; i < values.size(); ++i) {
        lua_pushnumber(L, values[i]);
        // The table lies just below the pushed number, hence -2, and the call pops the number
        // again. With first = 1 the values 0, 30, 70 become 30 at key 1 and 70 at key 2. If first
        // is at or past the end, the table stays empty.
        lua_rawseti(L, -2, static_cast<int>(i - first + 1));
    }
    return 1;
}

// Id 0: every companion's id, ascending; otherwise {id} when that companion exists.
int BindGetValets(lua_State* L)
{
    const std::int32_t id = OptInt(L, 1, 0);
    std::vector<std::int32_t> ids;
    // An absent argument, or one that is not a number, also arrives as 0 and so lists every
    // companion. An id that does not exist gives an empty table, not nil.
    if (id == 0) {
        for (const auto& entry : rothmel::dvalet_section()) ids.push_back(entry.first);
    } else if (rothmel::companion_exists(id)) {
        ids.push_back(id);
    }
    return PushSequence(L, ids);
}

// The running build-up costs up to the level cap, without the leading 0.
int BindGetBuildUpCost(lua_State* L)
{
    const std::int32_t id = OptInt(L, 1, 0);
    // An absent second argument counts as false. The number 0 counts as true, by Lua's rule.
    const bool affordable = lua_toboolean(L, 2) != 0;
    return PushSequence(L, rothmel::valet_stat_list(id, affordable), 1);
}

int BindResetDisableZako(lua_State* L)
{
    // Accepts whatever the script passes and returns nothing.
    lua_settop(L, 0);
    return 0;
}

// The plan of a youriki rank: whether it is reachable, the rank, the youriki it needs, its cost.
int PushRankPlan(lua_State* L, std::int32_t id, std::int32_t target)
{
    // Id 0 gets a default plan without asking the store. Only the plan is worked out; the
    // companion's rank is not changed here.
    const rothmel::rank_plan_t plan =
        id == 0 ? rothmel::rank_plan_t{} : rothmel::youriki_rank_plan(id, rothmel::valet_youriki_rank(id), target);
    lua_settop(L, 0);
    // The first three values are widened because the list needs one type, and the cost is already
    // 64 bits wide. The order of the list is the order of the script's four results.
    for (const std::int64_t value : {std::int64_t{plan.status}, std::int64_t{plan.target}, std::int64_t{plan.required}, plan.cost})
        lua_pushnumber(L, static_cast<lua_Number>(value));
    return 4;
}

int BindTrySetValetYourikiRank(lua_State* L)
{
    const std::int32_t id = OptInt(L, 1, 0);
    // Without a second argument the target rank is 0.
    return PushRankPlan(L, id, OptInt(L, 2, 0));
}

int BindTryAddValetYourikiRank(lua_State* L)
{
    const std::int32_t id = OptInt(L, 1, 0);
    // The second argument is a step from the current rank and defaults to 1: a companion at rank 3
    // is planned for rank 4. A negative step plans a lower rank.
    return PushRankPlan(L, id, rothmel::valet_youriki_rank(id) + OptInt(L, 2, 1));
}

int BindGetSigned(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 1, error))
        return ArgumentError(L, "DAT_GetSigned", error);
    // The index goes through UintArg, so -1 or NaN does not become a small index but the largest
    // one.
    return PushNumber(L, rothmel::get_ivalue(UintArg(L, 1)));
}

int BindGetUnsigned(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 1, error))
        return ArgumentError(L, "DAT_GetUnsigned", error);
    // Reads the same slot as DAT_GetSigned and differs only in how the bits are shown: a stored -1
    // comes out as 4294967295.
    return PushNumber(L, static_cast<std::uint32_t>(rothmel::get_ivalue(UintArg(L, 1))));
}

int BindSetSigned(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 2, error))
        return ArgumentError(L, "DAT_SetSigned", error);
    rothmel::set_ivalue(UintArg(L, 1), IntArg(L, 2));
    return 0;
}

int BindSetUnsigned(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 2, error))
        return ArgumentError(L, "DAT_SetUnsigned", error);
    // The value is clamped as unsigned and then stored with the same bits as a signed one:
    // 4294967295 is kept as -1, and DAT_GetUnsigned gives 4294967295 again.
    rothmel::set_ivalue(UintArg(L, 1), static_cast<std::int32_t>(UintArg(L, 2)));
    return 0;
}

int BindGetReal(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 1, error))
        return ArgumentError(L, "DAT_GetReal", error);
    const std::vector<double>& reals = rothmel::fvalue_section();
    const std::uint32_t index = UintArg(L, 1);
    // An index past the end reads as 0 and does not grow the section.
    return PushNumber(L, index < reals.size() ? reals[index] : 0.0);
}

int BindSetReal(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 2, error))
        return ArgumentError(L, "DAT_SetReal", error);
    rothmel::set_fvalue(UintArg(L, 1), tolua_tonumber(L, 2, 0));
    return 0;
}

// Text variables are kept as UTF-8; scripts see the thread code page.
int BindGetString(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 1, error))
        return ArgumentError(L, "DAT_GetString", error);
    const rothmel::basic_string_t<char>& stored = rothmel::svalue_slot(UintArg(L, 1));
    // The way goes through wide text, because the helpers convert between wide text and one code
    // page at a time.
    return PushText(L, WideToThread(Utf8ToWide(stored.view())));
}

int BindSetString(lua_State* L)
{
    tolua_Error error;
    // Nil is accepted in place of the text, so the second argument is tested for nil before it is
    // tested for being a string.
    if (!tolua_isnumber(L, 1, 0, &error) || !(lua_isnil(L, 2) || tolua_isstring(L, 2, 0, &error)) ||
        !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "DAT_SetString", error);
    const std::uint32_t index = UintArg(L, 1);
    // Nil stores empty text. Other text arrives in the thread code page and is turned into UTF-8,
    // the reverse of DAT_GetString.
    const std::string utf8 = lua_isnil(L, 2) ? std::string() : WideToUtf8(ThreadToWide(tolua_tostring(L, 2, "")));
    const rothmel::basic_string_t<char>& stored = rothmel::svalue_slot(index);
    // Text equal to what is stored is not written again, so such a call does not go through
    // set_svalue.
    if (stored.view() != utf8)
        rothmel::set_svalue(index, rothmel::basic_string_t<char>(std::string_view(utf8)));
    return 0;
}

int BindToName(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 1, error))
        return ArgumentError(L, "DAT_ToName", error);
    const char16_t* name = rothmel::battle_text(1, IntArg(L, 1), 0);
    // An id without a name gives empty text instead of nil.
    return PushText(L, name != nullptr ? WideToThread(name) : std::string());
}

int BindResetCannotImportItems(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 0, error))
        return ArgumentError(L, "BTL_ResetCannotImportItems", error);
    rothmel::store_sections().notimport.for_update().clear();
    return 0;
}

int BindResetImportData(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 0, error))
        return ArgumentError(L, "_ResetImportData", error);
    rothmel::reset_import_data();
    return 0;
}

// Functions the scripts call that have nothing to do here: the arguments are checked only.
template <const char* Name, int Count>
int BindNoEffect(lua_State* L)
{
    // Count is part of the binding: 0 for BTL_SalvageImported and 4 for _BTL_TestPoint. A call
    // with wrong arguments still ends in an error.
    tolua_Error error;
    if (!Numbers(L, Count, error))
        return ArgumentError(L, Name, error);
    return 0;
}

int BindTestLatestValetLevel(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 1, error))
        return ArgumentError(L, "BTL_TestLatestValetLevel", error);
    // The answer is false whatever number is passed.
    return PushBool(L, false);
}

int BindGetSelectItemRot(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 0, error))
        return ArgumentError(L, "DAT_GetSelectItemRot", error);
    const rothmel::item_t* item = rothmel::selected_item();
    // The value is kept in the stack part of an item, so it is read for stacks only. An individual
    // item gives 0, as does an empty selection.
    return PushNumber(L, item != nullptr && !item->individual() ? item->stack.extra : 0.0);
}

int BindSetSelectItemRot(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 1, error))
        return ArgumentError(L, "DAT_SetSelectItemRot", error);
    const float rot = static_cast<float>(tolua_tonumber(L, 1, 0));
    rothmel::item_t* item = rothmel::selected_item();
    // Written as a negated comparison so that NaN is refused too; the test rot < 0 would let it
    // through.
    if (item == nullptr || item->individual() || !(rot >= 0.0f))
        return PushBool(L, false);
    // The list is told of the change before the item is written, so that its stored form is made
    // again. A made item belongs to no list and skips this step, but its value is still set.
    if (rothmel::item_selection_t& s = rothmel::item_selection(); !s.copy && s.container != nullptr)
        s.container->view_for_update();
    item->stack.extra = rot;
    return PushBool(L, true);
}

std::int32_t MazeRank() { return rothmel::dungeon_state().dungeon_stage; }
// A rank of 0 or below is not maze-like.
bool MazeLike() { return MazeRank() > 0; }

constexpr char kSalvageImported[] = "BTL_SalvageImported";
constexpr char kTestPoint[] = "_BTL_TestPoint";
constexpr char kMazeLike[] = "DAT_IsMazeLike";
constexpr char kMazeRank[] = "DAT_GetMazeRank";
constexpr char kResetItem[] = "BTL_ResetItem";

// A text argument that may be nil: none.
std::optional<std::u16string> OptionalText(lua_State* L, int index)
{
    // Nil becomes no value, which stays distinct from empty text for the store.
    if (lua_isnil(L, index))
        return std::nullopt;
    return ThreadToWide(tolua_tostring(L, index, ""));
}

int BindSetImportSource(lua_State* L)
{
    tolua_Error error;
    // Shares the error object with the tests below, so the first failing argument is the one
    // reported.
    const auto text_or_nil = [&](int index) { return lua_isnil(L, index) || tolua_isstring(L, index, 0, &error); };
    if (!text_or_nil(1) || !text_or_nil(2) || !tolua_isnumber(L, 3, 0, &error) || !tolua_isnumber(L, 4, 0, &error) ||
        !tolua_isnoobj(L, 5, &error))
        return ArgumentError(L, "_SetImportSource", error);
    rothmel::set_import_source(OptionalText(L, 1), OptionalText(L, 2), IntArg(L, 3), IntArg(L, 4));
    return 0;
}

int BindCannotImportItems(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 0, error))
        return ArgumentError(L, "BTL_GetCannotImportItems", error);
    const std::vector<std::int32_t> ids = rothmel::cannot_import_items();
    // Sized in advance for all the ids, which go to keys 1, 2 and so on. Without ids the script
    // gets an empty table.
    lua_createtable(L, static_cast<int>(ids.size()), 0);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        lua_pushnumber(L, ids[i]);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

constexpr char kIsAvailableImport[] = "_IsAvailableImport";
constexpr char kApplyImportData[] = "_ApplyImportData";
constexpr char kApplyImported[] = "BTL_ApplyImported";

// A boolean, not the store's 1 or 0: Lua takes the number 0 for true, so a failed import
// would read as done. A failure is logged so that a script that does not look still shows it.
bool ImportApplied()
{
    // Any result other than 1 counts as a failure.
    if (rothmel::apply_import_data() == 1)
        return true;
    DebugPrintf("error: _ApplyImportData: a queued save could not be loaded; the import stopped");
    return false;
}

// The selected entry of a list: null for a made item, nothing selected or a position past the
// end of its list.
rothmel::item_container_t* SelectedList()
{
    const rothmel::item_selection_t& s = rothmel::item_selection();
    // The index is compared again on each use, because a list can shrink after the selection was
    // made.
    if (s.copy || s.container == nullptr || s.index >= s.container->records.size())
        return nullptr;
    return s.container;
}

// The state code of a check on the selected entry before the check itself: 2 nothing selected,
// 3 a made item or (with a list wanted) an entry of another list, 4 a position past the end.
std::int32_t SelectionState(std::optional<list_t> wanted)
{
    const rothmel::item_selection_t& s = rothmel::item_selection();
    // A made item passes this test even without a list. The next test catches it by s.copy, before
    // s.container is read.
    if (!s.copy && s.container == nullptr)
        return 2;
    if (s.copy || (wanted && s.container->section != *wanted))
        return 3;
    // Callers treat a nonzero state as a refusal, so item_allowed has to be 0 for an entry in
    // range.
    return s.index < s.container->records.size() ? rothmel::item_allowed : rothmel::item_not_here;
}

std::int32_t SelectedIndex()
{
    // Counts from 1 like the positions of the select functions: index 0 is given as 1. A made item
    // has no position and gives 0.
    return SelectedList() != nullptr ? static_cast<std::int32_t>(rothmel::item_selection().index) + 1 : 0;
}

std::int32_t SelectedType()
{
    const rothmel::item_t* item = rothmel::selected_item();
    if (item == nullptr)
        return 0;
    // 0 is taken by the empty selection, so an item without a record reports 11.
    return item->info != nullptr ? item->info->type : 11;
}

std::int32_t SelectedLevel()
{
    const rothmel::item_t* item = rothmel::selected_item();
    return item != nullptr ? item->plus() : 0;
}

std::int32_t SelectedOwner()
{
    const rothmel::item_t* item = rothmel::selected_item();
    return item != nullptr ? item->owner() : 0;
}

std::int32_t SelectedAppends()
{
    const rothmel::item_t* item = rothmel::selected_item();
    return item != nullptr ? rothmel::attribute_count(*item) : 0;
}

std::int32_t AppendsLimit(const rothmel::info::unitinf_t* unit)
{
    // Units outside types 7 to 9 take none. Within them, bit 0x08 of the flags raises the limit
    // from 1 to 2. The unit is not tested for null, since BindRecordQuery has done so.
    if (unit->type < 7 || unit->type > 9)
        return 0;
    return (unit->flags & 0x08) ? 2 : 1;
}

// The selected item about to be written: its list's stored form goes out of date first.
rothmel::item_t* SelectedForUpdate()
{
    if (rothmel::item_container_t* list = SelectedList())
        list->view_for_update();
    // The item is fetched after view_for_update, so a caller should write through this pointer and
    // not through one taken earlier.
    return rothmel::selected_item();
}

int BindSetSelectItemStack(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 1, error))
        return ArgumentError(L, "DAT_SetSelectItemStack", error);
    const std::int32_t count = IntArg(L, 1);
    const rothmel::item_t* item = rothmel::selected_item();
    // All refusals come before SelectedForUpdate, so a refused call does not mark the list as
    // changed.
    if (item == nullptr || item->individual() || count <= 0)
        return PushBool(L, false);
    rothmel::item_t* target = SelectedForUpdate();
    // A count over the limit is cut, not refused: 150 with a limit of 99 stores 99 and still
    // answers true.
    target->stack.count = std::min(count, target->stack_limit());
    return PushBool(L, true);
}

int BindSetSelectItemLevel(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 1, error))
        return ArgumentError(L, "DAT_SetSelectItemLevel", error);
    const rothmel::item_t* item = rothmel::selected_item();
    // The level goes to words[1] of an individual item. A stack is refused, since it uses its data
    // in another way.
    if (item == nullptr || !item->individual())
        return PushBool(L, false);
    SelectedForUpdate()->words[1] = IntArg(L, 1);
    return PushBool(L, true);
}

// The unit record bytes behind the lost-on-defeat and counted marks.
bool LostOnDefeat(const rothmel::item_t& item) { return item.info != nullptr && (item.info->reserved_69[0] & 0x01); }
// An item without a record is not counted.
bool Counted(const rothmel::item_t& item) { return item.info != nullptr && (item.info->reserved_69[5] & 0x04); }

// While this bit is set in the result section's flags, DAT_LostItem takes nothing.
constexpr std::uint32_t kSacrificeFlag = 0x200;

int BindLostItem(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isboolean(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "DAT_LostItem", error);
    // Tested before the list is opened for writing, so in this case the items, the stored form and
    // the selection all stay as they are.
    if (rothmel::result_section().get().flags & kSacrificeFlag)
        return 0;
    const bool all = tolua_toboolean(L, 1, 0) != 0;
    std::vector<rothmel::item_t>& records = rothmel::items_container().view_for_update().records;
    // With true, all entries marked as lost on defeat go. With false, those that have an owner are
    // kept: of two marked items, one worn and one not, only the unworn one is removed.
    std::erase_if(records, [all](const rothmel::item_t& item) {
        return LostOnDefeat(item) && (all || item.owner() == 0);
    });
    // Removal shifts the entries behind it, so the old index could name another item. The
    // selection is cleared even when nothing was removed.
    rothmel::clear_item_selection();
    return 0;
}

template <list_t List>
std::int32_t ListLimit()
{
    return static_cast<std::int32_t>(rothmel::list_container(List).view().limit);
}

template <list_t List>
std::int32_t ListCount()
{
    // Counts entries, not pieces: one stack of 20 counts as 1.
    return static_cast<std::int32_t>(rothmel::list_container(List).view().records.size());
}

template <list_t List, const char* Name>
int BindSetLimit(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 1, error))
        return ArgumentError(L, Name, error);
    // Changes the limit alone. Entries beyond a lowered limit are not removed here.
    rothmel::list_container(List).view_for_update().limit = static_cast<std::uint32_t>(IntArg(L, 1));
    return 0;
}

template <list_t List, const char* Name>
int BindHasList(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 1, error))
        return ArgumentError(L, Name, error);
    const std::int32_t id = IntArg(L, 1);
    const std::vector<rothmel::item_t>& records = rothmel::list_container(List).view().records;
    // Id 0 answers false without a search, even if the list holds an entry with that id.
    return PushBool(L, id != 0 && std::any_of(records.begin(), records.end(),
                                              [id](const rothmel::item_t& item) { return item.id == id; }));
}

int BindItemCount(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 1, error))
        return ArgumentError(L, "_DAT_GetItemCount", error);
    const std::vector<rothmel::item_t>& records = rothmel::items_container().view().records;
    const auto count = [&](auto&& pred) { return PushNumber(L, static_cast<double>(std::count_if(records.begin(), records.end(), pred))); };
    // The argument picks what is counted: 0 gives 0, 1 the entries whose record has the counted
    // mark, 2 the group below, and any other number all entries.
    switch (IntArg(L, 1)) {
    case 0: return PushNumber(L, 0);
    case 1: return count(Counted);
    case 2:
        return count([](const rothmel::item_t& item) {
            // Leaves out just the individual items that have an owner and are not locked. With a
            // stack, a free weapon, a worn one and a worn locked one the count is 3. The
            // individual test comes first, so owner() is not asked of a stack.
            return !item.individual() || item.owner() == 0 || (item.flags & rothmel::item_flags::locked);
        });
    default: return PushNumber(L, static_cast<double>(records.size()));
    }
}

std::int32_t CanEraseItem()
{
    if (const std::int32_t state = SelectionState(std::nullopt))
        return state;
    // SelectedList cannot be null here: a state of 0 means a list, no made item and an index in
    // range, which are the same conditions it tests.
    return SelectedList()->can_erase(rothmel::item_selection().index);
}

int BindEraseItem(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 0, error))
        return ArgumentError(L, "DAT_EraseItem", error);
    rothmel::item_container_t* list = SelectedList();
    // Only the result 1 is a success, and the selection is then left in place for a further call.
    // In all other cases it is cleared and the script gets false.
    if (list != nullptr && list->view_for_update().erase_one(rothmel::item_selection().index, false) == 1)
        return PushBool(L, true);
    rothmel::clear_item_selection();
    return PushBool(L, false);
}

std::int32_t CanEquip(std::int32_t owner)
{
    // Only an entry of the main item list can be equipped; one selected in storage or delivery
    // gives 3.
    if (const std::int32_t state = SelectionState(list_t::items))
        return state;
    return rothmel::equipment_t(*SelectedList()).can_equip(rothmel::item_selection().index, owner);
}

int BindCanEquip(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 1, error))
        return ArgumentError(L, "DAT_CanEquip", error);
    return PushNumber(L, CanEquip(IntArg(L, 1)));
}

// The check runs inside as well: a script that skips DAT_CanEquip must not turn a stack's count
// into an owner or take a locked item off its wearer.
int BindEquip(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 1, error))
        return ArgumentError(L, "DAT_Equip", error);
    const std::int32_t owner = IntArg(L, 1);
    if (CanEquip(owner) != rothmel::item_allowed)
        return PushBool(L, false);
    // The list is opened for writing only after the check has passed, so a refused call does not
    // mark it as changed.
    rothmel::item_container_t& items = SelectedList()->view_for_update();
    rothmel::equipment_t(items).equip(rothmel::item_selection().index, owner, false, {});
    return PushBool(L, true);
}

std::int32_t CanUnequip()
{
    // No list is asked for, so an entry of any list gets as far as the equipment check.
    if (const std::int32_t state = SelectionState(std::nullopt))
        return state;
    return rothmel::equipment_t(*SelectedList()).can_unequip(rothmel::item_selection().index);
}

int BindUnequip(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 0, error))
        return ArgumentError(L, "DAT_Unequip", error);
    rothmel::item_container_t* list = SelectedList();
    if (list == nullptr)
        return PushBool(L, false);
    const std::size_t index = rothmel::item_selection().index;
    // An entry without an owner is left alone and still answers true, so false means just that no
    // list entry is selected. Skipping it also avoids marking the list as changed for nothing.
    if (list->records[index].owner() != 0)
        rothmel::equipment_t(list->view_for_update()).unequip(index);
    return PushBool(L, true);
}

constexpr char kSelectIndex[] = "DAT_GetSelectItemIndex";
constexpr char kSelectType[] = "DAT_GetSelectItemType";
constexpr char kSelectLevel[] = "DAT_GetSelectItemLevel";
constexpr char kSelectOwner[] = "DAT_GetSelectItemOwner";
constexpr char kAppendsLimit[] = "_DAT_GetSelectItemAppendsLimit";
constexpr char kSelectAppends[] = "DAT_GetSelectItemAppends";
constexpr char kGetItemLimit[] = "DAT_GetItemLimit";
constexpr char kGetStorageLimit[] = "DAT_GetStorageLimit";
constexpr char kSetItemLimit[] = "DAT_SetItemLimit";
constexpr char kSetStorageLimit[] = "DAT_SetStorageLimit";
constexpr char kStorageCount[] = "DAT_GetStorageCount";
constexpr char kDeliveryCount[] = "DAT_GetDeliveryCount";
constexpr char kHasItem[] = "DAT_HasItem";
constexpr char kHasStorage[] = "DAT_HasStorage";
constexpr char kHasDelivery[] = "DAT_HasDelivery";
constexpr char kCanEraseItem[] = "DAT_CanEraseItem";
constexpr char kCanUnequip[] = "DAT_CanUnequip";

}  // namespace

std::function<double()>& PlayerMaximumHpSource()
{
    // Built on the first call, so it can be set during start-up whatever the order of
    // initialization. It is empty until someone assigns it through the returned reference, and
    // TestStatus2 tests for that.
    static std::function<double()> source;
    return source;
}

bool QueryStorageSettings(rothmel::storage_settings_t& settings)
{
    ScriptSystem* system = GetScriptSystem();
    // Without a script system there is no state to ask, and the function leaves before it touches
    // a stack.
    lua_State* L = system != nullptr ? system->host.state : nullptr;
    if (L == nullptr)
        return false;
    // The height is noted so that the stack can be put back whatever the script returns.
    const int top = lua_gettop(L);
    bool answered = false;
    {
        // The inner block ends the call object before the stack is reset below.
        rothmel::lua::call_t call(L);
        lua_getglobal(L, "DAT_GetStorageSettings");
        const rothmel::lua::call_result_t result = call.call_if_present(true);
        // All three results must be real numbers, and they are tested before the first assignment.
        // The settings are thus either filled completely or left as the caller set them. Text such
        // as "10" is not accepted, and results after the third are ignored.
        if (result.success && result.count >= 3 && lua_type(L, result.base + 1) == LUA_TNUMBER &&
            lua_type(L, result.base + 2) == LUA_TNUMBER && lua_type(L, result.base + 3) == LUA_TNUMBER) {
            settings.base = ToIntArgument(lua_tonumber(L, result.base + 1));
            settings.maximum = ToIntArgument(lua_tonumber(L, result.base + 2));
            settings.step = ToIntArgument(lua_tonumber(L, result.base + 3));
            answered = true;
        }
    }
    lua_settop(L, top);
    return answered;
}

// Ties the script names to the bindings above. Where a name constant is used it stands twice on
// the line, as the registered name and as the name in error messages, so both places must be
// changed together. The list argument must fit the name as well, because the compiler does not
// notice a storage name bound to the item list.
void RegisterStoreFunctions(lua_State* L)
{
    tolua_function(L, kSelectItem, BindSelectList<list_t::items, kSelectItem>);
    tolua_function(L, kSelectStorage, BindSelectList<list_t::strage, kSelectStorage>);
    tolua_function(L, kSelectDelivery, BindSelectList<list_t::delivery, kSelectDelivery>);
    tolua_function(L, kFindItem, BindFindList<list_t::items, kFindItem>);
    tolua_function(L, kFindStorage, BindFindList<list_t::strage, kFindStorage>);
    tolua_function(L, kFindDelivery, BindFindList<list_t::delivery, kFindDelivery>);
    tolua_function(L, kCanAddItem, BindCanAddList<list_t::items, kCanAddItem>);
    tolua_function(L, kCanAddStorage, BindCanAddList<list_t::strage, kCanAddStorage>);
    tolua_function(L, kCanAddDelivery, BindCanAddList<list_t::delivery, kCanAddDelivery>);
    tolua_function(L, kAddItem, BindAddList<list_t::items, kAddItem>);
    tolua_function(L, kAddStorage, BindAddList<list_t::strage, kAddStorage>);
    tolua_function(L, kAddDelivery, BindAddList<list_t::delivery, kAddDelivery>);
    tolua_function(L, kSelectGroup, BindQuery<kSelectGroup, rothmel::selected_group>);
    tolua_function(L, kHasSelect, BindQuery<kHasSelect, HasSelection>);
    tolua_function(L, kSelectId, BindQuery<kSelectId, SelectedId>);
    tolua_function(L, kSelectStack, BindQuery<kSelectStack, SelectedStack>);
    tolua_function(L, kSelectFlags, BindQuery<kSelectFlags, rothmel::selected_item_script_flags>);
    // These record queries take an id, or the smallest integer for the selected item, as
    // QueriedRecord sorts out.
    tolua_function(L, kStaticFlags, BindRecordQuery<kStaticFlags, rothmel::item_static_flags>);
    tolua_function(L, kStackInit, BindRecordQuery<kStackInit, rothmel::item_stack_init>);
    tolua_function(L, kStackLimit, BindRecordQuery<kStackLimit, rothmel::item_stack_limit>);
    tolua_function(L, "_DAT_GetSelectItemLongName", BindSelectedName<true>);
    tolua_function(L, "_DAT_GetSelectItemShortName", BindSelectedName<false>);
    tolua_function(L, "DAT_UnselectItem", BindUnselectItem);
    tolua_function(L, "_DAT_MakeItem", BindMakeItem);
    tolua_function(L, "DAT_EraseItem2", BindEraseItem2);
    tolua_function(L, "DAT_EraseItemDungeon", BindEraseItemDungeon);
    tolua_function(L, "DAT_CanAllStorage", BindCanAllStorage);
    tolua_function(L, "DAT_AllStorage", BindAllStorage);
    tolua_function(L, "DAT_SetSelectItemFlags", BindSetSelectItemFlags);
    tolua_function(L, "DAT_SetSelectEquopmentAutoLF", BindRerollEquipment);
    tolua_function(L, "_DAT_GetEquipName", BindEquipName);
    tolua_function(L, "_BTL_SetShortcut", BindSetShortcut);
    tolua_function(L, "_BTL_ResetStatus", BindResetStatus);
    // Resets the floor seeds and hands their result to the script; no other reset is called from
    // here.
    tolua_function(L, kResetGameData, BindQuery<kResetGameData, rothmel::reset_floor_seeds>);
    tolua_function(L, "_BTL_TestStatus", BindTestStatus);
    rothmel::bindings::RegisterNumbers<"_BTL_TestStatus2", TestStatus2>(L);
    tolua_function(L, "BTL_IsExistPlayer", BindIsExistPlayer);
    tolua_function(L, "BTL_AddValet", BindAddValet);
    tolua_function(L, "BTL_ResetActiveValets", BindResetActiveValets);
    tolua_function(L, "BTL_GetZakoLevel", BindTwoZeros);
    tolua_function(L, "BTL_GetValets", BindGetValets);
    tolua_function(L, "BTL_GetBuildUpCost", BindGetBuildUpCost);
    tolua_function(L, "BTL_ResetDisableZako", BindResetDisableZako);
    tolua_function(L, "BTL_TrySetValetYourikiRank", BindTrySetValetYourikiRank);
    tolua_function(L, "BTL_TryAddValetYourikiRank", BindTryAddValetYourikiRank);
    tolua_function(L, "_BTL_GetDungeonReminiscences", BindTwoZeros);
    tolua_function(L, "_BTL_GetReminiscenceNumbers", BindEmptyTable);
    tolua_function(L, "_SetImportSource", BindSetImportSource);
    tolua_function(L, "_ResetImportData", BindResetImportData);
    tolua_function(L, kIsAvailableImport, BindQuery<kIsAvailableImport, rothmel::import_available>);
    // Bound to the wrapper and not to the store's function, so that a failed import reaches the
    // script as false.
    tolua_function(L, kApplyImportData, BindQuery<kApplyImportData, ImportApplied>);
    tolua_function(L, kApplyImported, BindQuery<kApplyImported, rothmel::apply_imported>);
    tolua_function(L, "BTL_GetCannotImportItems", BindCannotImportItems);
    tolua_function(L, kSalvageImported, BindNoEffect<kSalvageImported, 0>);
    tolua_function(L, "BTL_ResetCannotImportItems", BindResetCannotImportItems);
    tolua_function(L, "DAT_GetSigned", BindGetSigned);
    tolua_function(L, "DAT_GetUnsigned", BindGetUnsigned);
    tolua_function(L, "DAT_SetSigned", BindSetSigned);
    tolua_function(L, "DAT_SetUnsigned", BindSetUnsigned);
    tolua_function(L, "DAT_GetReal", BindGetReal);
    tolua_function(L, "DAT_SetReal", BindSetReal);
    tolua_function(L, "DAT_GetString", BindGetString);
    tolua_function(L, "DAT_SetString", BindSetString);
    tolua_function(L, kMazeLike, BindQuery<kMazeLike, MazeLike>);
    tolua_function(L, kMazeRank, BindQuery<kMazeRank, MazeRank>);
    tolua_function(L, "DAT_ToName", BindToName);
    tolua_function(L, "DAT_GetSelectItemRot", BindGetSelectItemRot);
    tolua_function(L, "DAT_SetSelectItemRot", BindSetSelectItemRot);
    tolua_function(L, kResetItem, BindQuery<kResetItem, rothmel::reset_items>);
    tolua_function(L, "BTL_TestLatestValetLevel", BindTestLatestValetLevel);
    tolua_function(L, kTestPoint, BindNoEffect<kTestPoint, 4>);
    tolua_function(L, kSelectIndex, BindQuery<kSelectIndex, SelectedIndex>);
    tolua_function(L, kSelectType, BindQuery<kSelectType, SelectedType>);
    tolua_function(L, kSelectLevel, BindQuery<kSelectLevel, SelectedLevel>);
    tolua_function(L, kSelectOwner, BindQuery<kSelectOwner, SelectedOwner>);
    // The limit is asked by record, while the number of appends just below is read from the
    // selected item itself.
    tolua_function(L, kAppendsLimit, BindRecordQuery<kAppendsLimit, AppendsLimit>);
    tolua_function(L, kSelectAppends, BindQuery<kSelectAppends, SelectedAppends>);
    tolua_function(L, "DAT_SetSelectItemStack", BindSetSelectItemStack);
    tolua_function(L, "DAT_SetSelectItemLevel", BindSetSelectItemLevel);
    tolua_function(L, "DAT_LostItem", BindLostItem);
    tolua_function(L, kGetItemLimit, BindQuery<kGetItemLimit, ListLimit<list_t::items>>);
    tolua_function(L, kGetStorageLimit, BindQuery<kGetStorageLimit, ListLimit<list_t::strage>>);
    tolua_function(L, kSetItemLimit, BindSetLimit<list_t::items, kSetItemLimit>);
    tolua_function(L, kSetStorageLimit, BindSetLimit<list_t::strage, kSetStorageLimit>);
    tolua_function(L, "_DAT_GetItemCount", BindItemCount);
    tolua_function(L, kStorageCount, BindQuery<kStorageCount, ListCount<list_t::strage>>);
    tolua_function(L, kDeliveryCount, BindQuery<kDeliveryCount, ListCount<list_t::delivery>>);
    tolua_function(L, kHasItem, BindHasList<list_t::items, kHasItem>);
    tolua_function(L, kHasStorage, BindHasList<list_t::strage, kHasStorage>);
    tolua_function(L, kHasDelivery, BindHasList<list_t::delivery, kHasDelivery>);
    tolua_function(L, kCanEraseItem, BindQuery<kCanEraseItem, CanEraseItem>);
    tolua_function(L, "DAT_EraseItem", BindEraseItem);
    tolua_function(L, "DAT_CanEquip", BindCanEquip);
    tolua_function(L, "DAT_Equip", BindEquip);
    tolua_function(L, kCanUnequip, BindQuery<kCanUnequip, CanUnequip>);
    tolua_function(L, "DAT_Unequip", BindUnequip);
}
