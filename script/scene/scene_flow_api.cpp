/*
 * Serves the script's questions and decisions about flow: random numbers, a weighted lottery, a
 * jump to one of several labels, small registry values, and whether links, labels, files or scene
 * objects exist. Each Bind function checks its arguments, calls one operation and pushes the
 * result if there is one. The lottery is filled across several script calls and keeps its entries
 * until it is cleared. Its draws pass through the replay state, so that a loaded game repeats the
 * results seen before saving.
 */
#include "script/scene/scene_flow_api.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <tolua++.h>

#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/localized_path.h"
#include "base/random.h"
#include "base/registry_settings.h"
#include "graphics/device/texture.h"
#include "platform/fs.h"
#include "platform/text_case.h"
#include "script/host/script_arguments.h"
#include "script/host/script_files.h"
#include "script/host/script_system.h"
#include "script/host/script_text.h"
#include "script/scene/save_point.h"
#include "script/scene/scene_links.h"
#include "script/scene/scene_replay.h"
#include "script/scene/scene_state.h"
#include "script/host/script_user_types.h"
#include "script/sprite/scene_list.h"

namespace {

constexpr const char16_t* kScriptRegistrySection = u"main";
// Shared by Branch and BindBranch: the binding checks this many label slots, and Branch relies on
// that when it reads slot 2 + index.
constexpr int kBranchLabels = 16;

struct LotteryEntry {
    std::int32_t value;
    std::int32_t weight;
};

// Entries persist between script calls, and a draw takes nothing out, so the same value can come
// up again.
std::vector<LotteryEntry>& Lottery()
{
    static std::vector<LotteryEntry> entries;
    return entries;
}

// Summed in 64 bits, since two weights of 2147483647 already make 4294967294, which a 32-bit total
// cannot hold.
std::int64_t LotterySum()
{
    std::int64_t sum = 0;
    for (const LotteryEntry& entry : Lottery())
        sum += entry.weight;
    return sum;
}

// One draw of the engine over [0, 2147483647].
std::int64_t DrawNonNegative() { return RandomInt({0, std::numeric_limits<std::int32_t>::max()}); }

// A position below a total: one draw while the total fits a draw, else two joined, so that every
// position can come up.
std::int64_t DrawBelow(std::int64_t total)
{
    // A single draw has 2^31 possible values. The total must be above 0, because the remainder
    // below divides by it; DrawLotteryAnew checks this before calling.
    constexpr std::int64_t kDrawSpan = std::int64_t{1} << 31;
    std::int64_t r = DrawNonNegative();
    // The first draw becomes the upper 31 bits and the second the lower 31. The joined number has
    // at most 62 bits and so fits the signed 64-bit type.
    if (total > kDrawSpan)
        r = r * kDrawSpan + DrawNonNegative();
    return r % total;
}

bool HasLink(std::u16string_view name)
{
    // An empty name asks whether there is any link at all. Otherwise the whole name has to match,
    // ignoring case.
    const auto& links = SceneLinks().links;
    if (name.empty())
        return !links.empty();
    return std::any_of(links.begin(), links.end(), [name](const SceneLink& link) {
        return rothmel::platform::EqualsIgnoringCase(link.name, name);
    });
}

std::int32_t ReadScriptRegistry(const std::u16string& name)
{
    // A failed read gives 0, so a script cannot tell a missing value from a stored 0.
    std::int32_t value = 0;
    if (!ReadRegistryValue(kScriptRegistrySection, name.c_str(), &value, sizeof value, nullptr))
        return 0;
    return value;
}

void Branch(std::int32_t index, lua_State* L)
{
    // Valid indices are 0 to 15. With any other the script simply runs on without a jump, and the
    // message appears only while the debug flag is set.
    if (index < 0 || index >= kBranchLabels) {
        if (GetSystemFlag(kDebugMsgFlag) != 0)
            DebugPrintf("Branch(%d): error no. (%d)", kBranchLabels, index);
        return;
    }
    // Slot 1 holds the index itself, so label 0 is in slot 2 and label 3 in slot 5. An empty label
    // means no jump for that choice.
    const std::string label = LuaNarrow(L, 2 + index);
    if (!label.empty())
        JumpScript(label.c_str());
}

void AbortSavePoint()
{
    if (!ReplayingAfterLoad())
        return;
    // Lifts the page counter to the replay's target, and the maximum keeps it from running
    // backwards: with target 8, a counter of 3 becomes 8 and a counter of 9 stays. Outside a
    // replay nothing changes.
    SceneState.page_counter = std::max(SceneState.page_counter, GetSceneReplayState().page_target);
}

bool IsExistLabel(const std::string& label, const std::string& script)
{
    if (GetScriptSystem() == nullptr)
        return false;
    // No script name, or one that begins with an asterisk, looks the label up without a file path.
    // The empty test must come first, as front() on an empty string is undefined.
    if (script.empty() || script.front() == '*')
        return IsScriptEntryDefined(nullptr, label.c_str());
    // An empty path means the script name gave no usable file; the label then counts as absent and
    // no lookup is made.
    const std::u16string path = ContainedScriptFilePath(ThreadToWide(script), "_is_exist_label");
    return !path.empty() && IsScriptEntryDefined(path.c_str(), label.c_str());
}

int BindHasLink(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_haslink", error);
    tolua_pushboolean(L, HasLink(LuaWide(L, 1)) ? 1 : 0);
    return 1;
}

int BindGetRegistry(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_getregistry", error);
    tolua_pushnumber(L, ReadScriptRegistry(LuaWide(L, 1)));
    return 1;
}

int BindSetRegistry(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isnumber(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_setregistry", error);
    const std::u16string name = LuaWide(L, 1);
    const std::int32_t value = ToIntArgument(tolua_tonumber(L, 2, 0));
    // The cast keeps the bits of a negative number: -1 goes out as 4294967295, and
    // ReadScriptRegistry, which reads the same section into a signed variable, sees -1 again.
    WriteRegistryDword(static_cast<std::uint32_t>(value), kScriptRegistrySection, name.c_str());
    return 0;
}

int BindRandom(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnumber(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_random", error);
    tolua_pushnumber(L, ScriptRandom(ToIntArgument(tolua_tonumber(L, 1, 0)), ToIntArgument(tolua_tonumber(L, 2, 0))));
    return 1;
}

int BindFloatRandom(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnumber(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_frandom", error);
    tolua_pushnumber(L, ScriptFloatRandom(ToFloatArgument(tolua_tonumber(L, 1, 0)),
                                          ToFloatArgument(tolua_tonumber(L, 2, 0))));
    return 1;
}

int BindClearLot(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error))
        return ArgumentError(L, "_clearlot", error);
    ClearLottery();
    return 0;
}

int BindSetLot(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnumber(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_setlot", error);
    AddLottery(ToIntArgument(tolua_tonumber(L, 1, 0)), ToIntArgument(tolua_tonumber(L, 2, 0)));
    return 0;
}

int BindTotalLot(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error))
        return ArgumentError(L, "_totallot", error);
    tolua_pushnumber(L, LotteryTotal());
    return 1;
}

int BindGetLot(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error))
        return ArgumentError(L, "_getlot", error);
    tolua_pushnumber(L, DrawLottery());
    return 1;
}

int BindBranch(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error))
        return ArgumentError(L, "_branch", error);
    // All sixteen labels must be passed, even for fewer choices. A script can fill the rest with
    // empty strings, on which Branch does not jump.
    for (int i = 0; i < kBranchLabels; ++i)
        if (!tolua_isstring(L, 2 + i, 0, &error))
            return ArgumentError(L, "_branch", error);
    if (!tolua_isnoobj(L, 2 + kBranchLabels, &error))
        return ArgumentError(L, "_branch", error);
    Branch(ToIntArgument(tolua_tonumber(L, 1, 0)), L);
    return 0;
}

int BindSavedLabel(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error))
        return ArgumentError(L, "_saved_label", error);
    PushConstReference(L, GetSavePointState().saved_label.data());
    return 1;
}

int BindAbortSavePoint(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error))
        return ArgumentError(L, "_abort_save_point", error);
    AbortSavePoint();
    return 0;
}

int BindIsExistLabel(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_is_exist_label", error);
    tolua_pushboolean(L, IsExistLabel(LuaNarrow(L, 1), LuaNarrow(L, 2)) ? 1 : 0);
    return 1;
}

int BindIsExist(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isnumber(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_is_exist", error);
    tolua_pushboolean(L, ScriptIsExist(LuaWide(L, 1), ToIntArgument(tolua_tonumber(L, 2, 0))) ? 1 : 0);
    return 1;
}

}  // namespace

// Two different bounds give a range with both ends included, in either order: (1, 6) and (6, 1)
// both give 1 to 6. Equal bounds are read as a count instead, so (6, 6) gives 0 to 5.
std::int32_t ScriptRandom(std::int32_t a, std::int32_t b)
{
    if (a == b) {
        // Handled apart because the remainder by 0 is undefined.
        if (a == 0)
            return 0;
        return static_cast<std::int32_t>(DrawNonNegative() % a);
    }
    const std::int32_t lo = std::min(a, b);
    const std::int32_t hi = std::max(a, b);
    // Counted in unsigned arithmetic, as the distance between two signed bounds can exceed the
    // signed range. Over the full 32-bit range the count 2^32 wraps to 0, and the next test keeps
    // that from becoming a divisor.
    const std::uint32_t n = static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo) + 1u;
    if (n == 0)
        return lo;
    // For the bounds 3 and 8 the count is 6; a draw of 20 leaves the offset 2 and the result 5.
    const auto offset = static_cast<std::uint32_t>(DrawNonNegative()) % n;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(lo) + offset);
}

float ScriptFloatRandom(float a, float b)
{
    // Equal bounds act as a scale here, much as in ScriptRandom: (5, 5) multiplies a draw from the
    // unit range by 5.
    if (a == b)
        return random_float_in_range(UniformFloat01Range) * a;
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    const float value = random_float_in_range({lo, hi});
    // The float rounding can reach the upper bound, which the range leaves out.
    return value < hi ? value : std::nextafter(hi, lo);
}

void ClearLottery() { Lottery().clear(); }

// Weights are taken unchecked. Adding a value twice makes two entries whose chances add up:
// weights 1 and 3 for the value 5 act like one entry of weight 4.
void AddLottery(std::int32_t value, std::int32_t weight) { Lottery().push_back({value, weight}); }

// Clamped only for the script's 32-bit result; the draw itself works with the exact sum.
std::int32_t LotteryTotal()
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(LotterySum(), std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

namespace {

// Walks the entries with a running sum and returns the first whose sum passes the drawn position.
// Weights 2, 0 and 3 total 5: positions 0 and 1 give the first entry, 2 to 4 the third, and the
// second never comes up.
std::int32_t DrawLotteryAnew()
{
    const std::int64_t total = LotterySum();
    // -1 reports that nothing can be drawn. A script that enters -1 as a value cannot tell the two
    // apart.
    if (Lottery().empty() || total <= 0)
        return -1;
    const std::int64_t position = DrawBelow(total);
    std::int64_t running = 0;
    for (const LotteryEntry& entry : Lottery()) {
        if (entry.weight == 0)
            continue;
        running += entry.weight;
        if (running > position)
            return entry.value;
    }
    return -1;
}

}  // namespace

std::int32_t DrawLottery()
{
    // A load replays the draw the player saw before saving, as long as it is still one the
    // lottery can give.
    if (ReplayingAfterLoad()) {
        const std::optional<std::int32_t> recorded = NextRecordedDraw();
        // Reads through the optional, so it may run only once recorded is known to hold a value;
        // the condition below tests that first.
        const auto drawable = [&](const LotteryEntry& entry) { return entry.value == *recorded && entry.weight > 0; };
        if (recorded && std::any_of(Lottery().begin(), Lottery().end(), drawable))
            return *recorded;
    }
    // Reached in normal play and also in a replay whose recorded value is absent or no longer
    // drawable. The new result is recorded, even a -1, whereas a replayed one is returned without
    // being recorded again.
    const std::int32_t drawn = DrawLotteryAnew();
    RecordDraw(drawn);
    return drawn;
}

namespace {

// A file name a script may ask about: relative to the program folder and staying inside it, or
// an absolute path under the program folder or the game's own save folders (the temporary
// folder, shared with every program, is not one of them). Anything else is logged.
constexpr std::int32_t kDocumentsFolder = 1;
constexpr std::int32_t kSecondDocumentsFolder = 3;

// Brings both sides of the prefix comparison to one separator, since that comparison goes
// character by character. Letter case still counts.
std::u16string WithSlashes(std::u16string path)
{
    std::replace(path.begin(), path.end(), u'\\', u'/');
    return path;
}

bool IsGameFileName(std::u16string_view name)
{
    if (IsConfinedName(name))
        return true;
    if (rothmel::platform::IsAbsolutePath(name)) {
        const std::u16string path = WithSlashes(std::u16string(name));
        // The program folder comes first, followed by the two save folders.
        std::vector<std::u16string> roots = {GetDataRoot()};
        for (const std::int32_t folderKind : {kDocumentsFolder, kSecondDocumentsFolder})
            roots.push_back(GetSaveFolder(folderKind));
        for (const std::u16string& folder : roots) {
            const std::u16string root = WithSlashes(folder);
            // An empty root would be a prefix of every path, so it is skipped, and the folder
            // itself does not count as a file in it. The remainder must pass the same confinement
            // test as a relative name, because a matching prefix says nothing about what follows
            // it.
            if (!root.empty() && path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                IsConfinedName(std::u16string_view(path).substr(root.size())))
                return true;
        }
    }
    DebugPrintfW(u"error: _is_exist: the name leaves the game's folders. %s", std::u16string(name).c_str());
    return false;
}

}  // namespace

// The kind selects what is looked for: 1 a file, 2 a texture, 3 a layer, 4 a sprite. Any other
// number gives false.
bool ScriptIsExist(std::u16string_view name, std::int32_t kind)
{
    const std::u16string text(name);
    switch (kind) {
    case 1:
        // The order matters: the disk is asked only about names that passed the folder check, and
        // an empty name gives false without a log line.
        return !text.empty() && IsGameFileName(text) && FileExists(text) != 0;
    case 2:
        return D3D_FindTextureByName(text.c_str()) != nullptr;
    case 3:
        return FindLayer(text) != nullptr;
    case 4:
        return FindSprite(text) != nullptr;
    default:
        return false;
    }
}

// tolua_function stores into the table on top of the Lua stack, so the caller must have the target
// module open. The names are repeated in the bindings' error messages and have to be changed in
// both places.
void RegisterSceneFlowFunctions(lua_State* L)
{
    tolua_function(L, "_haslink", BindHasLink);
    tolua_function(L, "_getregistry", BindGetRegistry);
    tolua_function(L, "_setregistry", BindSetRegistry);
    tolua_function(L, "_random", BindRandom);
    tolua_function(L, "_frandom", BindFloatRandom);
    tolua_function(L, "_clearlot", BindClearLot);
    tolua_function(L, "_setlot", BindSetLot);
    tolua_function(L, "_totallot", BindTotalLot);
    tolua_function(L, "_getlot", BindGetLot);
    tolua_function(L, "_branch", BindBranch);
    tolua_function(L, "_saved_label", BindSavedLabel);
    tolua_function(L, "_abort_save_point", BindAbortSavePoint);
    tolua_function(L, "_is_exist_label", BindIsExistLabel);
    tolua_function(L, "_is_exist", BindIsExist);
}
