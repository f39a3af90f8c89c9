/*
 * Builds animation pages item by item in one shared queue, sets the rule transition of a scene
 * entry, and copies the drawn scene into a layer. Script calls arrive through the Bind functions,
 * which check the arguments before they call the plain operation. Effect calls of a nonzero type
 * append to the queue; a call of type 0 hands what has gathered to one entry and empties it, so
 * items keep the order of the script's calls. The queue outlives a single call, which is why a
 * scene reset has to clear it.
 */
#include "script/scene/scene_effect_api.h"

#include <cmath>
#include <string>
#include <vector>

#include <tolua++.h>

#include "app/startup.h"
#include "base/file_names.h"
#include "framework/render_states.h"
#include "graphics/device/texture.h"
#include "script/scene/anime_page.h"
#include "script/scene/scene_capture.h"
#include "script/scene/scene_draw.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_state.h"
#include "script/host/script_arguments.h"
#include "script/host/script_text.h"
#include "sound/sound_levels.h"
#include "sound/volume_limiter.h"

namespace {

constexpr int kAdvEffectEnable = 9;
constexpr double kUnset = 1000.0;

// Built on first use and shared by every call, so the items belong to no entry until a type 0 call
// names one.
std::vector<AnimePageItem>& QueuedPage()
{
    static std::vector<AnimePageItem> page;
    return page;
}

// Item values are plain 32-bit slots, so a float travels as its bit pattern: 1.0f is stored as
// 0x3F800000. The item type decides whether a slot holds a float or a whole number.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }
// Script numbers turned into item values: NaN is 0, values beyond 32 bits saturate.
std::uint32_t Whole(double value) { return static_cast<std::uint32_t>(SaturateToInt32(value)); }

// Masks after saturating, so a channel wraps and does not clamp: 256 gives 0 and -1 gives 255.
std::uint32_t LowByte(double value) { return Whole(value) & 0xFFu; }

// Hands the queued page to the entry and steps it once, so that instant items show at once.
void GivePage(std::u16string_view name, double x)
{
    std::vector<AnimePageItem>& page = QueuedPage();
    const std::int32_t mode = x < 1.0 ? 0 : SaturateToInt32(x);
    SceneEntry* entry = FindEntryByPrefix(OrLastEntry(name));
    // Without a matching entry the items are dropped all the same, or they would end up in the
    // page of the next entry.
    if (entry == nullptr) {
        page.clear();
        return;
    }
    // A copy, because ClearSceneEntries below is handed the name while it removes entries, and a
    // reference into the entry could die with it.
    const std::u16string entryName = entry->name;
    int keep = 1;
    if (entry->layer != nullptr) {
        SetLayerAnimePage(entry->layer, page, mode);
        keep = StepAnimePage(entry->layer, 0.0);
    } else if (entry->sprite != nullptr) {
        SetSpriteAnimePage(entry->sprite.get(), page, mode);
        keep = StepSpriteAnimePage(entry->sprite.get(), 0.0);
    } else if (entry->model != nullptr) {
        SetModelAnimePage(entry->model, page, mode);
        keep = StepModelAnimePage(entry->model, 0.0);
    }
    page.clear();
    // A step result of 0 means the entry is to go. The value starts as 1, so an entry with no
    // layer, sprite or model stays.
    if (keep == 0)
        ClearSceneEntries(entryName);
}

} // namespace

void ScriptEffect(std::int32_t type, double x, double y, double a, double r, double g, double b,
                  std::u16string_view name, double duration, double easing)
{
    if (type == 0) {
        GivePage(name, x);
        return;
    }
    // Tested after the return for type 0, so pages are still handed over while effects are off;
    // their items merely take 0 seconds.
    const double seconds = GetSystemFlag(kAdvEffectEnable) == 0 || duration == kUnset ? 0.0 : duration;
    const std::int32_t curve = easing == kUnset ? 0 : SaturateToInt32(easing);
    const SceneScreen screen = CurrentSceneScreen();
    const double scale = screen.scale;
    std::uint32_t valueA = 0;
    std::uint32_t valueB = 0;
    switch (type) {
    case kItemPivot:
    case kItemMoveBy:
        // Positions are fractions of a 1280 by 720 picture: x 0.5 at scale 1.5 gives 960. Pivots
        // and relative moves take no screen offset.
        valueA = Bits(static_cast<float>(x * 1280.0 * scale));
        valueB = Bits(static_cast<float>(y * 720.0 * scale));
        break;
    case kItemMoveTo:
        // An absolute target starts from the visible area's corner: with visualLeft 100, x 0.5 at
        // scale 1.5 gives 1060.
        valueA = Bits(static_cast<float>(x * 1280.0 * scale + screen.visualLeft));
        valueB = Bits(static_cast<float>(y * 720.0 * scale + screen.visualTop));
        break;
    // 1.0 is opaque, and the fraction is cut off: 0.5 gives 127. Nothing is clamped to 255 here.
    case kItemAlpha: valueA = Whole(x * 255.0); break;
    case kItemScale:
    case kItemScroll:
        valueA = Bits(static_cast<float>(x));
        valueB = Bits(static_cast<float>(y));
        break;
    // One unit is a full turn, so 0.25 gives 90 degrees.
    case kItemRotate: valueA = Bits(static_cast<float>(x * 360.0)); break;
    case kItemShake:
        valueA = Bits(static_cast<float>(x * scale));
        valueB = Bits(static_cast<float>(y * scale));
        break;
    case kItemBlend:
        valueA = Whole(x);
        valueB = Whole(y);
        break;
    case kItemAnimation:
    case kItemOrder: valueA = Whole(x); break;
    case kItemSound:
        // x is a percentage of the level after the master volume: level 80 and x 50 give 40. The
        // product is formed in 64 bits, so that a large x cannot overflow before the division.
        valueA = static_cast<std::uint32_t>(static_cast<std::int64_t>(ApplyMasterVolume(soundEffectLevel)) *
                                            SaturateToInt32(x) / 100);
        break;
    case kItemColour: valueA = LowByte(a) << 24 | LowByte(r) << 16 | LowByte(g) << 8 | LowByte(b); break;
    // Rewind, label and voice items arrive here and keep both values 0; what they carry is the
    // text set below.
    default: break;
    }
    AnimePageItem item(static_cast<std::uint32_t>(type), curve, seconds, valueA, valueB);
    if (type == kItemAnimation || type == kItemRewind || type == kItemLabel || type == kItemVoice || type == kItemSound)
        item.text = std::u16string(name);
    QueuedPage().push_back(std::move(item));
}

void ClearQueuedEffectPage() { QueuedPage().clear(); }

void ScriptTransition(std::u16string_view name, std::u16string_view rule, double smooth)
{
    SceneEntry* entry = FindEntryByPrefix(OrLastEntry(name));
    if (entry == nullptr)
        return;
    if (!rule.empty() && smooth > 0.0 && rothmel::CanUseShaders()) {
        if (entry->shader == nullptr) {
            const std::u16string path = CreateFileName(12, u"transition");
            // A shader found already loaded is shared, so the entry takes a reference of its own,
            // which the Release in the other branch gives back.
            if (D3DShader* loaded = D3D_FindShader(path.c_str()); loaded != nullptr) {
                loaded->AddRef();
                entry->shader = loaded;
            } else {
                D3D_CreateShader(&entry->shader, path.c_str());
            }
        }
        entry->technique = entry->shader != nullptr && entry->shader->effect != nullptr
                               ? entry->shader->effect->GetTechniqueByName("universal")
                               : nullptr;
    } else if (entry->shader != nullptr) {
        // The technique is a handle into the shader's effect, so it must be cleared together with
        // the shader.
        entry->shader->Release();
        entry->shader = nullptr;
        entry->technique = nullptr;
    }
    // Has to come before the load, which writes to the same pointer and would lose the old
    // reference. It also leaves the entry without a picture when rule is empty.
    ReleaseTextureRef(entry->ruleTexture);
    if (!rule.empty()) {
        const std::u16string path = CreateFileName(17, (u"trans\\" + std::u16string(rule)).c_str());
        if (SUCCEEDED(D3D_LoadTexture(&entry->ruleTexture, path.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED)) &&
            entry->layer != nullptr)
            entry->layer->ruleUvState = 1;
    }
    entry->smooth = static_cast<float>(smooth);
}

void ScriptCapture(std::u16string_view name, std::u16string_view source, std::int32_t order, double scale,
                   double interval)
{
    DrawScene(1.0);
    const std::optional<std::u16string_view> entryName = name.empty() ? std::nullopt : std::optional(name);
    const std::optional<std::u16string_view> sourceName = source.empty() ? std::nullopt : std::optional(source);
    CaptureLayer(entryName, sourceName, scale, order < 0 ? 1 : order);
    // Makes the captured layer the last entry, so that a following command with an empty name acts
    // on it.
    LastEntryName() = name.empty() ? std::u16string(u"BG") : std::u16string(name);
    // An interval of 0 or less leaves an earlier repeating capture as it was. A new one starts its
    // clock at 0.
    if (interval > 0.0) {
        SceneDraw().captureName = LastEntryName();
        SceneDraw().captureInterval = interval;
        SceneDraw().captureClock = 0.0;
    }
}

namespace {

int BindEffect(lua_State* L)
{
    tolua_Error error;
    for (int i = 1; i <= 7; ++i) {
        if (!tolua_isnumber(L, i, 0, &error))
            return ArgumentError(L, "_effect", error);
    }
    if (!tolua_isstring(L, 8, 1, &error) || !tolua_isnumber(L, 9, 0, &error) || !tolua_isnumber(L, 10, 0, &error) ||
        !tolua_isnoobj(L, 11, &error))
        return ArgumentError(L, "_effect", error);
    ScriptEffect(ToIntArgument(tolua_tonumber(L, 1, 0)), tolua_tonumber(L, 2, 0), tolua_tonumber(L, 3, 0),
                 tolua_tonumber(L, 4, 0), tolua_tonumber(L, 5, 0), tolua_tonumber(L, 6, 0), tolua_tonumber(L, 7, 0),
                 LuaWide(L, 8), tolua_tonumber(L, 9, 0), tolua_tonumber(L, 10, 0));
    return 0;
}

int BindTransition(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isnumber(L, 3, 0, &error) ||
        !tolua_isnoobj(L, 4, &error))
        return ArgumentError(L, "_trans", error);
    ScriptTransition(LuaWide(L, 1), LuaWide(L, 2), tolua_tonumber(L, 3, 0));
    return 0;
}

int BindCapture(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isnumber(L, 3, 0, &error) ||
        !tolua_isnumber(L, 4, 0, &error) || !tolua_isnumber(L, 5, 0, &error) || !tolua_isnoobj(L, 6, &error))
        return ArgumentError(L, "_capture", error);
    ScriptCapture(LuaWide(L, 1), LuaWide(L, 2), ToIntArgument(tolua_tonumber(L, 3, 0)), tolua_tonumber(L, 4, 0),
                  tolua_tonumber(L, 5, 0));
    return 0;
}

} // namespace

void RegisterSceneEffectFunctions(lua_State* L)
{
    tolua_function(L, "_effect", BindEffect);
    tolua_function(L, "_trans", BindTransition);
    tolua_function(L, "_capture", BindCapture);
}
