/*
 * Lets Lua scripts patch pictures into scene layers, define and start frame sequences, and place
 * sprites. Each Bind function checks the Lua arguments and hands them to its Script function,
 * which looks up the layer and does nothing further to it when none is found. Patches are either
 * loaded at once or queued on the layer's texture and loaded later by index, so a patch must be
 * queued before its index is applied. Sequences reach that same queue through the page hook, which
 * has to be installed first. The queue is read under the Direct3D resource lock.
 */
#include "script/scene/scene_picture_api.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include <tolua++.h>

#include "app/settings_values.h"
#include "app/shell_services.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/resource_lock.h"
#include "platform/fs.h"
#include "script/scene/anime_page.h"
#include "script/host/script_arguments.h"
#include "script/host/script_text.h"
#include "script/sprite/scene_list.h"

namespace {

constexpr double kDefaultFrameTime = 0.1;
constexpr double kJumpStepTime = 0.1;
// With the limit setting on, a patch whose x or y is at or beyond this is skipped: (511, 511) is
// loaded, (512, 0) is not.
constexpr std::int32_t kLimitedOffset = 512;

// --- Sequence definitions ---------------------------------------------------------------

class DefinitionReader {
public:
    // Only a view is kept, so the text must outlive the reader.
    explicit DefinitionReader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return at_ >= text_.size(); }
    // Lower-cases what it returns, so commands match in either case. The end of the text reads as
    // '\0', which fails every digit and separator test and so ends the loops. The unsigned char
    // cast is needed because tolower is undefined for negative values.
    char Peek() const { return AtEnd() ? '\0' : static_cast<char>(std::tolower(static_cast<unsigned char>(text_[at_]))); }
    char Take() { return AtEnd() ? '\0' : static_cast<char>(std::tolower(static_cast<unsigned char>(text_[at_++]))); }
    bool TakeIf(char c)
    {
        if (Peek() != c)
            return false;
        ++at_;
        return true;
    }
    // Digits as a whole number, saturated far beyond any frame or time a script means.
    bool Number(std::int64_t& value)
    {
        if (!std::isdigit(static_cast<unsigned char>(Peek())))
            return false;
        value = 0;
        // Clamping after each digit keeps the product within 64 bits and the result within 32, so
        // later casts to int32 lose nothing. All digits are still consumed.
        while (std::isdigit(static_cast<unsigned char>(Peek())))
            value = std::min<std::int64_t>(value * 10 + (Take() - '0'), 1'000'000'000);
        return true;
    }
    // Reads text_ directly rather than through Take, so the name keeps its letter case. It stops
    // before ',' or ']', which the caller consumes, and may be empty.
    std::string Name()
    {
        const std::size_t start = at_;
        while (!AtEnd() && text_[at_] != ',' && text_[at_] != ']')
            ++at_;
        return std::string(text_.substr(start, at_ - start));
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

void AppendFrame(std::vector<AnimeFrameStep>& steps, std::int64_t frame, double time)
{
    AnimeFrameStep step;
    step.kind = AnimeFrameStep::kShowFrame;
    step.duration = time;
    step.frame = static_cast<std::int32_t>(frame);
    steps.push_back(std::move(step));
}

// Reads the list after 'p'. "0-2,5" gives frames 0, 1, 2, 5, and "3-1" counts down 3, 2, 1. Each
// frame is its own step with the same duration.
void ReadFrameList(DefinitionReader& reader, std::vector<AnimeFrameStep>& steps, double time)
{
    do {
        std::int64_t first = 0;
        if (!reader.Number(first))
            return;
        AppendFrame(steps, first, time);
        std::int64_t last = 0;
        // In a do-while, continue jumps to the loop condition, so a single frame still goes on to
        // the comma test and the next list item.
        if (!reader.TakeIf('-') || !reader.Number(last))
            continue;
        const std::int64_t direction = last >= first ? 1 : -1;
        // Multiplying by the direction makes the distance positive for falling ranges too. The
        // first frame is already appended, so a cut range yields kMaxSequenceRange further steps
        // after it.
        std::int64_t count = (last - first) * direction;
        if (count > kMaxSequenceRange) {
            DebugPrintf("_setanime: the range %lld-%lld is cut to %d frames", static_cast<long long>(first),
                        static_cast<long long>(last), kMaxSequenceRange);
            count = kMaxSequenceRange;
        }
        for (std::int64_t i = 1; i <= count; ++i)
            AppendFrame(steps, first + direction * i, time);
    } while (reader.TakeIf(','));
}

void ReadPause(DefinitionReader& reader, std::vector<AnimeFrameStep>& steps, double& low, double& high)
{
    std::int64_t value = 0;
    if (reader.Number(value)) {
        low = static_cast<double>(value) / 1000.0;
        high = low;
    }
    if (reader.TakeIf('-') && reader.Number(value))
        high = static_cast<double>(value) / 1000.0;
    AnimeFrameStep step;
    step.kind = AnimeFrameStep::kPause;
    step.duration = (low + high) / 2.0;
    step.minDuration = low;
    step.maxDuration = high;
    steps.push_back(std::move(step));
}

void ReadJumps(DefinitionReader& reader, std::vector<AnimeFrameStep>& steps)
{
    if (!reader.TakeIf('['))
        return;
    do {
        std::string name = reader.Name();
        // A new jump step is made only when the last step holds no names yet. Later names join it,
        // so "a[x,y]" is one step with two targets, and "a[x]a[y]" gives the same.
        if (steps.empty() || steps.back().nextNames.empty()) {
            AnimeFrameStep step;
            step.kind = AnimeFrameStep::kJump;
            step.duration = kJumpStepTime;
            steps.push_back(std::move(step));
        }
        steps.back().nextNames.push_back(std::move(name));
    } while (reader.TakeIf(','));
    // The result is ignored, so a list cut off before its closing bracket still keeps its names.
    reader.TakeIf(']');
}

// --- Difference pictures ------------------------------------------------------------------

bool DifferenceLimited(std::int32_t x, std::int32_t y)
{
    return mainSettings.LimitDifferenceCG != 0 && (x >= kLimitedOffset || y >= kLimitedOffset);
}

// The marker file for as long as the object lives: it is gone again on every way out.
class DifferenceMarker {
public:
    // Creates the file holding a 32-bit 1, replacing an earlier one. If the process dies during
    // the load, the destructor never runs and the file stays on disk.
    DifferenceMarker() : path_(rothmel::platform::ToHostPath(DifferenceMarkerPath()))
    {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        const std::int32_t one = 1;
        out.write(reinterpret_cast<const char*>(&one), sizeof one);
        out.flush();
    }
    ~DifferenceMarker()
    {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    // A copy's destructor would delete the file while the first object still needs it.
    DifferenceMarker(const DifferenceMarker&) = delete;
    DifferenceMarker& operator=(const DifferenceMarker&) = delete;

private:
    std::string path_;
};

void EvictManagedResources()
{
    if (IDirect3DDevice9Ex* device = D3D_Device())
        device->EvictManagedResources();
}

// Pictures are taken from the visual folder unless the name starts with "..\", which is stripped:
// "a.png" becomes "visual\a.png", while "..\bg\a.png" becomes "bg\a.png".
std::u16string DifferencePicturePath(std::u16string_view picture)
{
    constexpr std::u16string_view kUp = u"..\\";
    if (picture.substr(0, kUp.size()) == kUp)
        return CreateFileName(17, std::u16string(picture.substr(kUp.size())).c_str());
    return CreateFileName(17, (u"visual\\" + std::u16string(picture)).c_str());
}

// Prefers the source copy over the texture, so patches land where the next upload starts from.
// Null when the layer has neither.
D3DTexture* PatchTarget(CLayer* layer)
{
    return layer->sourceTexture != nullptr ? layer->sourceTexture : layer->texture;
}

// Loads queued patch `index` into the layer's picture; the upload follows when it is the copy.
void ApplyPatch(CLayer* layer, std::int32_t index)
{
    D3DTexture* target = PatchTarget(layer);
    if (target == nullptr || index < 0)
        return;
    // Held from the bounds check to the end of the load, because patch refers to an element inside
    // the queue and would dangle if the queue grew meanwhile.
    d3d_resource_guard_t guard(D3D_ResourceLock());
    if (static_cast<std::size_t>(index) >= target->queuedImages.size())
        return;
    const QueuedImage& patch = target->queuedImages[static_cast<std::size_t>(index)];
    // The limit is tested here and not when queueing, so a skipped patch keeps its place and the
    // other indices do not shift.
    if (DifferenceLimited(patch.rect.left, patch.rect.top))
        return;
    if (SUCCEEDED(target->Load(patch.data.data(), static_cast<std::uint32_t>(patch.size), &patch.rect)))
        layer->uploadPending = true;
}

std::int32_t& SpriteCounter()
{
    static std::int32_t counter = 0;
    return counter;
}

}  // namespace

// Appends to steps without clearing them. "s200p0-1w500a[b]" gives frames 0 and 1 at 0.2 seconds
// each, a pause of 0.5 and a jump to b. An 's' affects only the frames after it, and without a
// number it leaves the time as it was. Unknown characters are skipped.
void ParseFrameSequence(std::string_view definition, std::vector<AnimeFrameStep>& steps)
{
    DefinitionReader reader(definition);
    double time = kDefaultFrameTime;
    double low = 0.0;
    double high = 0.0;
    while (!reader.AtEnd()) {
        switch (reader.Take()) {
        case 's': {
            std::int64_t milliseconds = 0;
            if (reader.Number(milliseconds))
                time = static_cast<double>(milliseconds) / 1000.0;
            break;
        }
        case 'p': ReadFrameList(reader, steps, time); break;
        case 'w': ReadPause(reader, steps, low, high); break;
        case 'a': ReadJumps(reader, steps); break;
        default: break;
        }
    }
}

std::u16string DifferenceMarkerPath() { return CreateSaveFileName(0, u"LimitDifferenceCGCheck.dat"); }

void ScriptPatch(std::u16string_view picture, std::u16string_view entry, std::int32_t x, std::int32_t y)
{
    // Called before the limit test and the layer lookup, so the picture is reported even when it
    // ends up not being drawn.
    if (const auto& mark = rothmel::app::ShellServices().menus.set_me_flag)
        mark(std::u16string(picture));
    if (DifferenceLimited(x, y))
        return;
    CLayer* layer = FindLayer(OrLastEntry(entry));
    if (layer == nullptr)
        return;
    D3DTexture* target = PatchTarget(layer);
    if (target == nullptr)
        return;
    // Made only after the early returns, so the file exists just while a load is really attempted.
    const DifferenceMarker marker;
    EvictManagedResources();
    const std::u16string path = DifferencePicturePath(picture);
    // Only a change to the source copy needs an upload; a patch loaded straight into the layer's
    // texture is already in place.
    if (SUCCEEDED(target->LoadImageAt(path.c_str(), x, y)) && target == layer->sourceTexture)
        layer->uploadPending = true;
    std::this_thread::yield();
}

std::int32_t ScriptPreloadAnimePage(std::u16string_view picture, std::u16string_view entry, std::int32_t x,
                                    std::int32_t y)
{
    CLayer* layer = FindLayer(OrLastEntry(entry));
    if (layer == nullptr || PatchTarget(layer) == nullptr)
        return -1;
    D3DTexture* target = PatchTarget(layer);
    const std::u16string path = DifferencePicturePath(picture);
    target->QueueImageAt(path.c_str(), x, y);
    d3d_resource_guard_t guard(D3D_ResourceLock());
    // The new image is last in the queue, so its index is the size minus one. An empty queue gives
    // -1, which ApplyPatch ignores.
    return static_cast<std::int32_t>(target->queuedImages.size()) - 1;
}

void ScriptApplyAnimePage(std::int32_t index, std::u16string_view entry)
{
    CLayer* layer = FindLayer(OrLastEntry(entry));
    if (layer == nullptr)
        return;
    const DifferenceMarker marker;
    EvictManagedResources();
    ApplyPatch(layer, index);
    std::this_thread::yield();
}

void ScriptSetAnime(std::string_view sequence, std::string_view definition, std::u16string_view entry)
{
    CLayer* layer = FindLayer(OrLastEntry(entry));
    if (layer == nullptr)
        return;
    ParseFrameSequence(definition, layer->sequences[std::string(sequence)]);
}

void ScriptPlayAnime(std::u16string_view entry, std::string_view sequence)
{
    if (CLayer* layer = FindLayer(OrLastEntry(entry)))
        StartFrameSequence(layer, std::string(sequence));
}

// Places a sprite at x and y given as fractions of a 1280 by 720 picture, and starts its animation
// if one is named.
void ScriptSprite(std::u16string_view name, std::u16string_view file, double x, double y,
                  std::string_view animation, bool loop)
{
    std::u16string entryName(name);
    if (entryName.empty()) {
        char automatic[16];
        // Unnamed sprites become sp0000, sp0001 and so on. The number is used up even if the
        // sprite is then not created.
        std::snprintf(automatic, sizeof automatic, "sp%04d", SpriteCounter()++);
        entryName = ThreadToWide(automatic);
    }
    if (CSprite* sprite = CreateSpriteEntry(entryName, rothmel::platform::ToUpperText(file))) {
        const SceneScreen screen = CurrentSceneScreen();
        // At x 0.5 this is 640 times the screen scale, plus the left edge of the visual area.
        sprite->x = static_cast<float>(x * 1280.0 * screen.scale + screen.visualLeft);
        sprite->y = static_cast<float>(y * 720.0 * screen.scale + screen.visualTop);
        if (!animation.empty())
            sprite->SetAnimationByName(animation, sprite::kSpriteShown | (loop ? sprite::kSpritePlayLoop : sprite::kSpritePlayOnce), 0.0);
    }
    // Set even when no sprite was created, so the last entry name can refer to a missing entry.
    LastEntryName() = entryName;
}

void InstallSequenceFrameHook()
{
    // The frame number serves as an index into the layer's queued patches. This path writes no
    // marker file and evicts nothing, unlike ScriptApplyAnimePage.
    PageHooks().showSequenceFrame = [](CLayer* layer, std::int32_t frame) { ApplyPatch(layer, frame); };
}

namespace {

int BindPatch(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isnumber(L, 3, 0, &error) ||
        !tolua_isnumber(L, 4, 0, &error) || !tolua_isnoobj(L, 5, &error))
        return ArgumentError(L, "_patch", error);
    ScriptPatch(LuaWide(L, 1), LuaWide(L, 2), ToIntArgument(tolua_tonumber(L, 3, 0)), ToIntArgument(tolua_tonumber(L, 4, 0)));
    return 0;
}

int BindPreloadAnimePage(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isnumber(L, 3, 0, &error) ||
        !tolua_isnumber(L, 4, 0, &error) || !tolua_isnoobj(L, 5, &error))
        return ArgumentError(L, "_preload_animepage", error);
    const std::int32_t index = ScriptPreloadAnimePage(LuaWide(L, 1), LuaWide(L, 2), ToIntArgument(tolua_tonumber(L, 3, 0)),
                                                      ToIntArgument(tolua_tonumber(L, 4, 0)));
    tolua_pushnumber(L, index);
    return 1;
}

int BindApplyAnimePage(lua_State* L)
{
    tolua_Error error;
    // The third argument of these checks marks a parameter as optional, and tolua_isnoobj rejects
    // surplus arguments.
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isstring(L, 2, 1, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_apply_animepage", error);
    ScriptApplyAnimePage(ToIntArgument(tolua_tonumber(L, 1, 0)), LuaWide(L, 2));
    return 0;
}

int BindSetAnime(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isstring(L, 3, 1, &error) ||
        !tolua_isnoobj(L, 4, &error))
        return ArgumentError(L, "_setanime", error);
    ScriptSetAnime(LuaNarrow(L, 1), LuaNarrow(L, 2), LuaWide(L, 3));
    return 0;
}

int BindPlayAnime(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isstring(L, 2, 1, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_playanime", error);
    // The script passes the sequence first and the entry second, the reverse of the C++ order.
    ScriptPlayAnime(LuaWide(L, 2), LuaNarrow(L, 1));
    return 0;
}

int BindSprite(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isnumber(L, 3, 0, &error) ||
        !tolua_isnumber(L, 4, 0, &error) || !tolua_isstring(L, 5, 1, &error) || !tolua_isboolean(L, 6, 1, &error) ||
        !tolua_isnoobj(L, 7, &error))
        return ArgumentError(L, "_sprite", error);
    // Scripts give the file before the name, so the two are swapped here. Looping is off when left
    // out.
    ScriptSprite(LuaWide(L, 2), LuaWide(L, 1), tolua_tonumber(L, 3, 0), tolua_tonumber(L, 4, 0), LuaNarrow(L, 5),
                 tolua_toboolean(L, 6, 0) != 0);
    return 0;
}

}  // namespace

// tolua_function stores into the table on top of the Lua stack, so the caller must have one there.
void RegisterScenePictureFunctions(lua_State* L)
{
    tolua_function(L, "_patch", BindPatch);
    tolua_function(L, "_preload_animepage", BindPreloadAnimePage);
    tolua_function(L, "_apply_animepage", BindApplyAnimePage);
    tolua_function(L, "_setanime", BindSetAnime);
    tolua_function(L, "_playanime", BindPlayAnime);
    tolua_function(L, "_sprite", BindSprite);
}
