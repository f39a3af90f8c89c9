/*
 * Places characters as pictures or Rig2D models, shows a face picture for each of the two message
 * windows, and runs touch areas and idle timers tied to stands. Both stand commands go through
 * PrepareStand, which moves, fades out or replaces what SceneList holds and reports whether a new
 * stand must be made; StandKind lets the two kinds share these steps. Faces live outside that
 * list, loaded by ShowFace and slid in and out by DrawFaces with the window fade. UpdateStandTouch
 * calls script functions that may change the touch entries while it walks them, hence its lookups
 * by index.
 */
#include "script/scene/scene_stand.h"

#include <algorithm>
#include <cmath>

#include <tolua++.h>

#include "app/frame_step.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/localized_path.h"
#include "script/scene/anime_page.h"
#include "script/host/lua_host.h"
#include "script/scene/message_record.h"
#include "script/scene/message_window.h"
#include "script/scene/scene_capture.h"
#include "script/scene/scene_state.h"
#include "script/host/script_arguments.h"
#include "script/host/script_text.h"
#include "script/sprite/scene_list.h"

namespace {

constexpr int kAdvEffectEnable = 9;
constexpr double kWindowFadeTime = 0.2;
// The longest a fade carried over by MoveStand may last, however slow the move is.
constexpr double kStandFadeLimit = 0.3;
constexpr float kStandDefaultFade = 0.3f;
// A Rig2D stand fading in over more than a frame at 30 fps keeps the clock still while its
// model loads, so the fade is not eaten by the load's long frame.
constexpr double kRig2DLoadFrame = 1.0 / 30.0;
constexpr std::int32_t kRig2DClockHold = 2;
// The logical screen a Rig2D character is placed on; the Rig2D layer fits it into the visual area.
constexpr float kLogicalWidth = 1280.0f;
constexpr float kLogicalHeight = 720.0f;

// --- Stands -----------------------------------------------------------------------------------

// The two kinds of stand seen alike: a picture (a layer) or a Rig2D character (a model).
struct StandKind {
    // True selects entry.model, false entry.layer. The methods other than Holds take that pointer
    // as present, so ask Holds first.
    bool rig2d;

    bool Holds(const SceneEntry& entry) const { return rig2d ? entry.model != nullptr : entry.layer != nullptr; }
    std::int32_t& Slot(SceneEntry& entry) const { return rig2d ? entry.model->standSlot : entry.layer->standSlot; }
    std::vector<AnimePageItem>& Page(SceneEntry& entry) const { return rig2d ? entry.model->page : entry.layer->pages; }
    D3DXVECTOR2 Position(const SceneEntry& entry) const
    {
        return rig2d ? entry.model->position : D3DXVECTOR2(entry.layer->position.x, entry.layer->position.y);
    }
    float Scale(const SceneEntry& entry) const { return rig2d ? entry.model->scale.x : entry.layer->scale.x; }
    void FinishPage(SceneEntry& entry) const
    {
        if (rig2d)
            StepModelAnimePage(entry.model, -1.0);
        else
            StepAnimePage(entry.layer, -1.0);
    }
    void GivePage(SceneEntry& entry, std::vector<AnimePageItem>& page) const
    {
        if (rig2d)
            SetModelAnimePage(entry.model, page, 0);
        else
            SetLayerAnimePage(entry.layer, page, 0);
    }
};

// Where a new stand goes, taken either from the slot table or from the stand it replaces. It is
// filled by brace lists in member order, so the fields must keep their order.
struct StandTarget {
    D3DXVECTOR2 position{0.0f, 0.0f};
    float scale = 1.0f;
    std::int32_t slot = 0;
    std::int32_t order = 0;
};

// The prefix "s_", with the s in either case, is what marks a scene entry as a stand; entries
// named otherwise are passed over by FindStand and FindOccupant.
bool IsStandName(std::u16string_view name)
{
    return name.size() >= 2 && (name[0] == u's' || name[0] == u'S') && name[1] == u'_';
}

// ASCII letters only; any other character counts as a non-letter in IsVariant.
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The row's point: for a picture in back-buffer pixels of the visual area; for a Rig2D character
// in logical pixels, which its layer scales and moves into the visual area itself (back-buffer
// pixels would put it off its place whenever the screen scale is not 1 or the screen letterboxed).
D3DXVECTOR2 SlotPosition(std::int32_t slot, bool rig2d)
{
    // The index is not checked here; ValidSlot must have accepted the slot. With a row x of 0.5 a
    // Rig2D stand gets 640, while a picture in a visual area from 100 to 1380 gets 740.
    const StandSlot& row = kStandSlots[static_cast<std::size_t>(slot)];
    if (rig2d)
        return {kLogicalWidth * row.x, kLogicalHeight * row.y};
    const SceneScreen screen = CurrentSceneScreen();
    return {screen.visualLeft + (screen.visualRight - screen.visualLeft) * row.x,
            screen.visualTop + (screen.visualBottom - screen.visualTop) * row.y};
}

float SlotScale(std::int32_t slot, bool rig2d)
{
    const float row = kStandSlots[static_cast<std::size_t>(slot)].scale;
    // A row scale of 1 on a screen scale of 1.5 gives 1.5 for a picture and stays 1 for a Rig2D
    // character.
    return rig2d ? row : static_cast<float>(row * CurrentSceneScreen().scale);
}

StandTarget SlotTarget(std::int32_t slot, bool rig2d)
{
    return {SlotPosition(slot, rig2d), SlotScale(slot, rig2d), slot, kStandSlots[static_cast<std::size_t>(slot)].order};
}

// The index of the first character where key and name differ (the shorter length when one
// begins with the other).
std::size_t FirstDifference(std::u16string_view key, std::u16string_view name)
{
    // "s_mia1" against "s_mia2" gives 5. "s_mia" against "s_mia2" also gives 5, which is the key's
    // whole length, and FindStand takes that as a match.
    std::size_t i = 0;
    while (i < key.size() && i < name.size() && key[i] == name[i])
        ++i;
    return i;
}

// Two keys of one character: they differ first in a character that is not a letter, or in a
// letter after a digit ("s_mia1" and "s_mia2", "s_mia2a" and "s_mia2b").
bool IsVariant(std::u16string_view key, std::size_t difference)
{
    // Below 2 the names part within the "s_" prefix, and at the key's end there is no character
    // left to judge. The lower bound also keeps the index difference - 1 below valid.
    if (difference < 2 || difference >= key.size())
        return false;
    // "s_mia" and "s_mio" differ in a letter after a letter, so they are two characters. "s_mia2a"
    // and "s_mia2b" differ in a letter after the digit 2, so they are one.
    return !IsLetter(key[difference]) || IsDigit(key[difference - 1]);
}

// A stand already shown moves to its new slot; the page's fade (when it has one) ends quickly.
void MoveStand(const StandKind& kind, SceneEntry& entry, std::int32_t slot, double time, std::int32_t easing)
{
    // The running page is finished before the new one is built, so the move does not start from a
    // half-done animation.
    kind.FinishPage(entry);
    const D3DXVECTOR2 position = SlotPosition(slot, kind.rig2d);
    const float scale = SlotScale(slot, kind.rig2d);
    std::vector<AnimePageItem> page;
    page.push_back(AnimePageItem::Floats(kItemMoveTo, easing, -time, position.x, position.y));
    page.push_back(AnimePageItem::Floats(kItemScale, easing, time, scale, scale));
    // This refers to the entry's own page, so the fade has to be read out before GivePage puts the
    // new page in.
    const std::vector<AnimePageItem>& running = kind.Page(entry);
    // The search runs from the back, so the last alpha item decides the opacity the stand ends
    // with.
    const auto fade = std::find_if(running.rbegin(), running.rend(),
                                   [](const AnimePageItem& item) { return item.type == kItemAlpha; });
    // The fade keeps its end value but is shortened: a move of 1 second carries it over in 0.3, a
    // move of 0.1 in 0.1.
    if (fade != running.rend())
        page.emplace_back(kItemAlpha, fade->valueA, std::min(time, kStandFadeLimit));
    kind.GivePage(entry, page);
    if (!kind.rig2d)
        entry.layer->displayScale = static_cast<float>(CurrentSceneScreen().scale);
    // Slot and order change at once, while the movement is still to run, so a following command
    // already finds the stand in its new slot.
    kind.Slot(entry) = slot;
    entry.order = kStandSlots[static_cast<std::size_t>(slot)].order;
}

// The result of FindStand, with at most one of the two set. Both point into SceneList and hold
// only while that entry stays in it.
struct StandSearch {
    SceneEntry* same = nullptr;     // the stand of this key
    SceneEntry* variant = nullptr;  // another key of the same character
};

StandSearch FindStand(const StandKind& kind, std::u16string_view key, std::int32_t slot)
{
    StandSearch found;
    // An empty key would differ from each name at index 0, its own length, and so match the first
    // stand found.
    if (key.empty())
        return found;
    for (SceneEntry& entry : SceneList()) {
        if (!kind.Holds(entry) || !IsStandName(entry.name))
            continue;
        const std::size_t difference = FirstDifference(key, entry.name);
        // The key equals the entry's name or is the beginning of it.
        if (difference == key.size()) {
            found.same = &entry;
            return found;
        }
        // Slot 1 stands for "where the character already is", so only then may another picture of
        // the same character be replaced in place. The first entry that fits either test ends the
        // search, so the list order counts.
        if (slot == 1 && IsVariant(key, difference)) {
            found.variant = &entry;
            return found;
        }
    }
    return found;
}

// Looks among stands of the one kind only: a picture and a Rig2D character in the same slot do not
// see each other.
SceneEntry* FindOccupant(const StandKind& kind, std::int32_t slot)
{
    for (SceneEntry& entry : SceneList()) {
        if (kind.Holds(entry) && IsStandName(entry.name) && kind.Slot(entry) == slot)
            return &entry;
    }
    return nullptr;
}

std::vector<AnimePageItem> FadeInPage(double time, std::int32_t easing)
{
    std::vector<AnimePageItem> page;
    // A step of no length sets the opacity to 0 first, so that the fade to 255 does not begin from
    // a visible stand.
    page.emplace_back(kItemAlpha, 0u, 0.0);
    page.emplace_back(AnimePageItem(kItemAlpha, easing, time, 255u, 0u));
    return page;
}

// Whether a stand's point (as SlotPosition gives it) lies on the right half of the screen.
bool OnRightHalf(float x, bool rig2d)
{
    // The middle itself counts as right: x = 640 for a Rig2D stand, or 740 for a picture in a
    // visual area from 100 to 1380.
    if (rig2d)
        return x >= kLogicalWidth / 2.0f;
    const SceneScreen screen = CurrentSceneScreen();
    return x >= screen.visualLeft + (screen.visualRight - screen.visualLeft) / 2.0f;
}

// The file of a stand; when it does not exist under its name, the picture for the side of the
// screen the stand is on ("r" right of the middle, "l" left).
std::u16string StandFile(std::u16string file, std::int32_t pathKind, bool onRight)
{
    // With "stand\mia" missing, a stand on the right half yields "stand\miar". That second name is
    // not looked up here; if it is missing too, making the layer or model has to fail.
    if (FileExists(CreateFileName(pathKind, file.c_str())) != 0)
        return file;
    return file + (onRight ? u"r" : u"l");
}

bool ValidSlot(std::int32_t slot, const char* command)
{
    // SlotPosition, SlotScale and SlotTarget index the table directly, so both Place functions
    // call this before anything else.
    if (slot >= 0 && slot < kStandSlotCount)
        return true;
    DebugPrintf("%s: slot %d is outside 0..%d; ignored", command, slot, kStandSlotCount - 1);
    return false;
}

// Steps 1 to 4 shared by both kinds: an existing stand moves, an empty key fades the occupant
// out, otherwise the target of the new stand is found and the old one removed. False when
// nothing is to be made; `existing` is set when the stand stays as it is.
bool PrepareStand(const StandKind& kind, std::u16string_view key, std::int32_t slot, double time,
                  std::int32_t easing, SceneEntry*& existing, StandTarget& target,
                  std::vector<AnimePageItem>& fadeIn)
{
    const StandSearch found = FindStand(kind, key, slot);
    if (found.same != nullptr) {
        // Slot 1 leaves a known stand where it is, and naming the slot it already has changes
        // nothing either. In both cases the caller gets the existing stand back.
        if (slot != 1 && slot != kind.Slot(*found.same))
            MoveStand(kind, *found.same, slot, time, easing);
        existing = found.same;
        return false;
    }
    SceneEntry* old = found.variant;
    if (old != nullptr) {
        // A variant takes over the place, size, slot and order the old stand has at this moment,
        // not the values of the slot table, so the character does not jump when the picture
        // changes.
        target = {kind.Position(*old), kind.Scale(*old), kind.Slot(*old), old->order};
    } else {
        // A character not yet on the screen has no place to keep, so slot 1 then means slot 3.
        target = SlotTarget(slot == 1 ? 3 : slot, kind.rig2d);
        old = FindOccupant(kind, target.slot);
    }
    if (old != nullptr && !key.empty()) {
        // The cross fade is requested while the old stand is still in the scene. It replaces the
        // fade-in, so fadeIn stays empty on this path.
        if (time > 0.0)
            CrossFadeScreen(time);
        // The name is copied because clearing removes the entry that owns the string.
        const std::u16string oldName = old->name;
        ClearSceneEntries(oldName);
    } else if (old != nullptr) {
        // An empty key fades the occupant out; the page's last item removes the entry, so it stays
        // in the list, and keeps its slot, until the fade is over.
        if (time > 0.0) {
            std::vector<AnimePageItem> page;
            page.emplace_back(AnimePageItem(kItemAlpha, easing, time, 0u, 0u));
            page.emplace_back(kItemRemove, 0u, 0.0);
            kind.GivePage(*old, page);
        } else {
            const std::u16string oldName = old->name;
            ClearSceneEntries(oldName);
        }
        // Nothing new is made after an empty key, and existing stays null.
        return false;
    } else if (!key.empty() && time > 0.0) {
        // Only a stand entering a free slot fades in by itself.
        fadeIn = FadeInPage(time, easing);
    }
    return !key.empty();
}

// The fade of a stand call: none with the effect switch off, while a load is restored or while
// messages are skipped; a negative time asks for the default.
double StandFadeTime(double seconds)
{
    // A time of 0 makes the callers skip cross fades and fade pages, so stands appear and go at
    // once.
    if (GetSystemFlag(kAdvEffectEnable) == 0 || SceneState.replaying || SceneState.skipping)
        return 0.0;
    // 0 stays 0 and means no fade, while -1 gives 0.3. NaN fails the comparison and gets the
    // default as well.
    return seconds >= 0.0 ? static_cast<float>(seconds) : kStandDefaultFade;
}

}  // namespace

// Returns the layer made or the one already there; null when the call only took a stand away, the
// slot is out of range or the picture did not load. The key names the entry and falls back to the
// file name, so one character can change files under one key.
CLayer* PlaceStand(std::u16string_view name, std::int32_t slot, double time, std::int32_t easing,
                   std::u16string_view key)
{
    if (!ValidSlot(slot, "_stand"))
        return nullptr;
    time = StandFadeTime(time);
    const std::u16string standKey(key.empty() ? name : key);
    const StandKind kind{false};
    SceneEntry* existing = nullptr;
    StandTarget target;
    std::vector<AnimePageItem> fadeIn;
    if (!PrepareStand(kind, standKey, slot, time, easing, existing, target, fadeIn))
        return existing != nullptr ? existing->layer : nullptr;
    const std::u16string file = StandFile(u"stand\\" + std::u16string(name), 17, OnRightHalf(target.position.x, false));
    if (FAILED(CreateImageLayer(file, kEntryStand, standKey, target.order, 1.0f, 1.0f, false)))
        return nullptr;
    CLayer* layer = FindLayer(standKey);
    if (layer == nullptr)
        return nullptr;
    layer->position = D3DXVECTOR3(target.position.x, target.position.y, 0.0f);
    layer->restPosition = target.position;
    layer->scale = D3DXVECTOR2(target.scale, target.scale);
    // The position was written directly, so the flag goes with it, as it does for the faces.
    layer->flags |= kPlaneMoved;
    layer->standSlot = target.slot;
    layer->displayScale = static_cast<float>(CurrentSceneScreen().scale);
    // An empty page means a cross fade or no fade at all, and the layer is then left without an
    // animation.
    if (!fadeIn.empty())
        SetLayerAnimePage(layer, fadeIn, 0);
    return layer;
}

// The Rig2D counterpart of PlaceStand, with the same meaning of slot, time, key and return value;
// it makes a model in place of a layer.
rothmel::scene_model_t* PlaceRig2DStand(std::u16string_view name, std::int32_t slot, double time,
                                        std::int32_t easing, std::u16string_view key)
{
    if (!ValidSlot(slot, "_r2d_stand"))
        return nullptr;
    time = StandFadeTime(time);
    // This comes before the load further down, which is the long frame to be bridged. The maximum
    // keeps a longer hold that is already set: 0 becomes 2, 5 stays 5.
    if (time > kRig2DLoadFrame)
        clockHoldFrames = std::max(clockHoldFrames, kRig2DClockHold);
    const std::u16string standKey(key.empty() ? name : key);
    const StandKind kind{true};
    SceneEntry* existing = nullptr;
    StandTarget target;
    std::vector<AnimePageItem> fadeIn;
    if (!PrepareStand(kind, standKey, slot, time, easing, existing, target, fadeIn))
        return existing != nullptr ? existing->model : nullptr;
    const std::u16string named(name);
    // A model's file has the name of its folder: "mia" becomes "mia\mia".
    const std::u16string file = StandFile(named + u"\\" + named, 16, OnRightHalf(target.position.x, true));
    rothmel::scene_model_t* model = CreateModelEntry(standKey, kEntryRig2DStand, file, target.order);
    if (model == nullptr)
        return nullptr;
    model->position = target.position;
    model->restPosition = target.position;
    model->scale = D3DXVECTOR2(target.scale, target.scale);
    model->standSlot = target.slot;
    if (!fadeIn.empty())
        SetModelAnimePage(model, fadeIn, 0);
    return model;
}

void RemoveAllStands(std::int32_t entryKind, double seconds)
{
    const double time = StandFadeTime(seconds);
    if (time > 0.0)
        CrossFadeScreen(time);
    // Goes by the entry kind and not by the "s_" name, so pictures and Rig2D stands are removed
    // separately.
    SceneList().remove_if([entryKind](const SceneEntry& entry) { return entry.kind == entryKind; });
}

// --- Faces ------------------------------------------------------------------------------------

namespace {

// The face beside one message window; its index in Faces is the window's number. Side and base
// line are fixed when the face is loaded and used again on every draw.
struct FacePicture {
    D3DPlane* plane = nullptr;  // one counted reference
    std::int32_t side = 0;
    float baseLine = 0.0f;
};

std::array<FacePicture, 2>& Faces()
{
    static std::array<FacePicture, 2> faces;
    return faces;
}

void ReleaseFace(FacePicture& face)
{
    if (face.plane != nullptr)
        face.plane->Release();
    // Clearing the pointer makes a second release do nothing.
    face.plane = nullptr;
}

// The upper window's face line: its text block's top, from the message font size.
float UpperFaceBaseLine(const SceneScreen& screen)
{
    // Each step is cut to a whole number, so the terms must not be merged. A font size of 20 gives
    // h = -22 and a = -31, and the line lies 15 + 124 - 11 + 66 = 194 pixels below visualTop.
    const std::int32_t h = static_cast<std::int32_t>(MessageFontSize() * -1.1);
    const std::int32_t a = static_cast<std::int32_t>(h * 1.45);
    return screen.visualTop + static_cast<float>(-(a / 2) - 4 * a + h / 2 - 3 * h);
}

}  // namespace

// Zero puts faces at the left edge, any other value at the right. ShowFace reads it while loading,
// so a change does not affect a face already shown.
std::int32_t& FaceSide()
{
    static std::int32_t side = 0;
    return side;
}

void ShowFace(std::u16string_view name)
{
    MessageWindows& windows = GetMessageWindows();
    FacePicture& face = Faces()[static_cast<std::size_t>(windows.current & 1)];
    // The old face goes before anything else is decided, so an empty name, a name starting with
    // "*" or a failed load leaves the window without one.
    ReleaseFace(face);
    if (name.empty() || name.front() == u'*')
        return;
    const std::int32_t side = FaceSide() != 0 ? 1 : 0;
    // The new plane's reference passes to face.plane on success; on a failed load it is released
    // here.
    auto* plane = new D3DPlane();
    const std::u16string path = CreateFileName(17, (u"face\\" + std::u16string(name)).c_str());
    if (FAILED(plane->LoadTexture(path.c_str(), side == 1 ? kPlaneMirrored : 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED))) {
        plane->Release();
        return;
    }
    const SceneScreen screen = CurrentSceneScreen();
    plane->scale = D3DXVECTOR2(static_cast<float>(screen.scale), static_cast<float>(screen.scale));
    // At a scale of exactly 1 pixels map one to one and point sampling keeps them sharp; other
    // scales need smoothing.
    plane->filter = screen.scale == 1.0 ? D3DTEXF_POINT : D3DTEXF_LINEAR;
    // The pivot is the bottom corner at the screen edge the face belongs to, so the position set
    // below is that edge and the base line.
    plane->pivot = D3DXVECTOR2(side == 1 ? static_cast<float>(plane->width) : 0.0f, static_cast<float>(plane->height));
    face.plane = plane;
    face.side = side;
    face.baseLine = windows.current == 0 ? screen.visualBottom : UpperFaceBaseLine(screen);
    plane->position = D3DXVECTOR3(side == 1 ? screen.visualRight : screen.visualLeft, face.baseLine, 0.0f);
    plane->flags |= kPlaneMoved;
    GetSceneTextState().current.face = std::u16string(name);
}

// Works out how far a face has slid out and how opaque it is. With the timer at 0.05 of 0.2, t is
// 0.25: a face 400 wide at scale 1 on the right stands 100 pixels past visualRight with alpha 255
// - 63 = 192.
FaceSlide FaceSlideAt(float fadeTimer, bool windowShown, std::uint32_t width, std::int32_t side)
{
    const SceneScreen screen = CurrentSceneScreen();
    double t = std::clamp(static_cast<double>(fadeTimer) / kWindowFadeTime, 0.0, 1.0);
    // A window going away runs the other way: the same timer of 0.05 gives t = 0.75. At timer 0 a
    // shown window has its face fully in and a hidden one has alpha 0.
    if (!windowShown)
        t = 1.0 - t;
    const auto offset = static_cast<float>(static_cast<double>(width) * t * screen.scale);
    const float x = side == 1 ? screen.visualRight + offset : screen.visualLeft - offset;
    return {x, 255u - static_cast<std::uint32_t>(t * 255.0)};
}

void DrawFaces()
{
    const MessageWindows& windows = GetMessageWindows();
    for (std::size_t window = 0; window < Faces().size(); ++window) {
        FacePicture& face = Faces()[window];
        if (face.plane == nullptr)
            continue;
        const FaceSlide slide = FaceSlideAt(SceneState.window_fade_timer, windows.records[window].state == 2,
                                            face.plane->width, face.side);
        // A face that has slid out completely costs no draw, but its picture stays loaded for when
        // the window returns.
        if (slide.alpha == 0)
            continue;
        face.plane->position = D3DXVECTOR3(slide.x, face.baseLine, 0.0f);
        // Replaces the top byte alone and keeps the colour below it: alpha 192 becomes 0xC0000000.
        face.plane->colour = (face.plane->colour & 0x00FFFFFFu) | slide.alpha << 24;
        face.plane->flags |= kPlaneMoved | kPlaneRecoloured;
        face.plane->Draw(true);
    }
}

// Gives out the pointer without adding a reference, so it holds only until the window's next
// ShowFace or ReleaseFaces. Null when the window has no face.
D3DPlane* FacePlane(int window) { return Faces()[static_cast<std::size_t>(window & 1)].plane; }

void ReleaseFaces()
{
    for (FacePicture& face : Faces())
        ReleaseFace(face);
}

// --- Touch areas and idle timers --------------------------------------------------------------

std::vector<StandTouchEntry>& StandTouchEntries()
{
    // The entries sit in a vector, so adding or erasing one can invalidate references to the
    // others.
    static std::vector<StandTouchEntry> entries;
    return entries;
}

StandTouchEntry* FindStandTouchEntry(std::u16string_view stand)
{
    for (StandTouchEntry& entry : StandTouchEntries()) {
        if (entry.stand == stand)
            return &entry;
    }
    return nullptr;
}

// One entry per stand name: areas and timers added later join the existing entry. Use the returned
// reference before the list changes again.
StandTouchEntry& AddStandTouchEntry(std::u16string_view stand)
{
    if (StandTouchEntry* entry = FindStandTouchEntry(stand))
        return *entry;
    StandTouchEntries().push_back(StandTouchEntry{std::u16string(stand), {}, {}});
    return StandTouchEntries().back();
}

namespace {

float Coordinate(double value, double extent)
{
    // A value below 1 in size is a share of the extent, anything else is pixels: 0.25 of 1280
    // gives 320, 300 stays 300, and 1.0 is one pixel.
    return static_cast<float>(std::fabs(value) < 1.0 ? value * extent : value);
}

void CallScriptFunction(const std::string& function)
{
    CallFunction(function.c_str(), nullptr, 0, nullptr);
}

void TouchAreas(const StandTouchEntry& entry, const CLayer& layer, const StagePointer& pointer)
{
    // Overlapping areas are each called, in the order they were added.
    for (const StandTouchArea& area : entry.areas) {
        const float cx = layer.position.x + area.x;
        const float cy = layer.position.y + area.y;
        // The layer's scale changes the size of the area but not its offset. A width of 200 at
        // layer scale 1.5 around x = 740 covers 590 up to, but not including, 890.
        const float w = area.width * layer.scale.x;
        const float h = area.height * layer.scale.y;
        const auto left = static_cast<std::int32_t>(cx - w / 2.0f);
        const auto top = static_cast<std::int32_t>(cy - h / 2.0f);
        const auto right = static_cast<std::int32_t>(cx + w / 2.0f);
        const auto bottom = static_cast<std::int32_t>(cy + h / 2.0f);
        if (pointer.x >= static_cast<float>(left) && pointer.x < static_cast<float>(right) &&
            pointer.y >= static_cast<float>(top) && pointer.y < static_cast<float>(bottom))
            CallScriptFunction(area.function);
    }
}

// The timers of entry i; a called function may add or remove entries and timers, so both are
// looked up again by index after every call.
void StepTimers(std::size_t i, bool shown, double dt, const StagePointer& pointer)
{
    std::vector<StandTouchEntry>& entries = StandTouchEntries();
    for (std::size_t t = 0; i < entries.size() && t < entries[i].timers.size(); ++t) {
        StandIdleTimer& timer = entries[i].timers[t];
        // Idle time has to be unbroken: a click anywhere, a busy pointer or a stand not fully
        // shown puts the timer back to its full length.
        if (!shown || pointer.busy || pointer.clicked) {
            timer.remaining = timer.duration;
            continue;
        }
        // Stopping at 0 makes the exact comparison below valid: 0.01 left and a step of 0.016 give
        // 0, not a negative rest.
        timer.remaining = std::max(0.0, timer.remaining - dt);
        if (timer.remaining == 0.0) {
            // The timer is restarted before the call, because the called function may change the
            // vectors and leave this reference stale. The function name is copied for the same
            // reason.
            timer.remaining = timer.duration;
            CallScriptFunction(std::string(timer.function));
        }
    }
}

}  // namespace

void AddStandTouchArea(std::u16string_view stand, std::string_view function, double x, double y, double width,
                       double height)
{
    const float scale = static_cast<float>(CurrentSceneScreen().scale);
    // Offsets are stored in screen pixels: x = 0.25 at a screen scale of 1.5 becomes 320 * 1.5 =
    // 480. Width and height do not go through Coordinate, so they are pixels even below 1.
    AddStandTouchEntry(OrLastEntry(stand))
        .areas.push_back(StandTouchArea{std::string(function), Coordinate(x, 1280.0) * scale,
                                        Coordinate(y, 720.0) * scale, static_cast<float>(width) * scale,
                                        static_cast<float>(height) * scale});
}

void AddStandIdleTimer(std::u16string_view stand, std::string_view function, double seconds)
{
    // Written as a negation so that NaN is refused too. A timer of length 0 would run out on each
    // step.
    if (!(seconds > 0.0)) {
        DebugPrintf("_stand_free: %s needs a time above 0; ignored", std::string(function).c_str());
        return;
    }
    AddStandTouchEntry(OrLastEntry(stand)).timers.push_back(StandIdleTimer{std::string(function), seconds, seconds});
}

void UpdateStandTouch(double dt)
{
    // While reactions are paused the timers keep the time they had left, since no step reaches
    // them.
    if (StandTouchEntries().empty() || StageReactionsPaused())
        return;
    UpdateStandTouch(dt, ReadStagePointer());
}

void UpdateStandTouch(double dt, const StagePointer& pointer)
{
    std::vector<StandTouchEntry>& entries = StandTouchEntries();
    // The index moves on only at the end of the body: after an erase the next entry already stands
    // at i.
    for (std::size_t i = 0; i < entries.size();) {
        // A called function may add entries: look the entry up again by its index each time.
        const CLayer* layer = FindLayer(entries[i].stand);
        // Once its stand's layer is gone, an entry is dropped with its areas and timers; a stand
        // placed later under that name starts without them.
        if (layer == nullptr) {
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Only full opacity counts, so a stand that is still fading takes no touch and its timers
        // keep restarting.
        const bool shown = (layer->colour >> 24) == 255u;
        if (shown && pointer.clicked && pointer.inside) {
            // The areas are walked in a copy, since a called function may add areas or entries and
            // move the originals.
            const StandTouchEntry entry = entries[i];
            TouchAreas(entry, *layer, pointer);
        }
        StepTimers(i, shown, dt, pointer);
        ++i;
    }
}

// --- Bindings ---------------------------------------------------------------------------------

namespace {

bool StandArguments(lua_State* L, tolua_Error& error)
{
    // The chain stops at the first argument that does not fit, so error describes that one. The
    // fifth, the key, may be left out; a sixth is refused.
    return tolua_isstring(L, 1, 0, &error) && tolua_isnumber(L, 2, 0, &error) && tolua_isnumber(L, 3, 0, &error) &&
           tolua_isnumber(L, 4, 0, &error) && tolua_isstring(L, 5, 1, &error) && tolua_isnoobj(L, 6, &error);
}

// An empty file in slot 1 removes every stand of the kind; anything else places one.
template <class Place>
void ShowOrRemoveStands(lua_State* L, std::int32_t entryKind, Place place)
{
    const std::u16string name = LuaWide(L, 1);
    const std::int32_t slot = ToIntArgument(tolua_tonumber(L, 2, 0));
    const double seconds = tolua_tonumber(L, 3, 0);
    // An empty file with another slot goes on to place, where an empty key fades out the occupant
    // of that slot alone.
    if (name.empty() && slot == 1) {
        RemoveAllStands(entryKind, seconds);
        return;
    }
    place(name, slot, seconds, ToIntArgument(tolua_tonumber(L, 4, 0)), LuaWide(L, 5));
}

int BindStand(lua_State* L)
{
    tolua_Error error;
    if (!StandArguments(L, error))
        return ArgumentError(L, "_stand", error);
    // The layer PlaceStand returns is not handed to the script; the command gives back no values.
    ShowOrRemoveStands(L, kEntryStand, PlaceStand);
    return 0;
}

int BindRig2DStand(lua_State* L)
{
    tolua_Error error;
    if (!StandArguments(L, error))
        return ArgumentError(L, "_r2d_stand", error);
    ShowOrRemoveStands(L, kEntryRig2DStand, PlaceRig2DStand);
    return 0;
}

int BindFace(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 1, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_face", error);
    ShowFace(LuaWide(L, 1));
    return 0;
}

int BindStandTouch(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isnumber(L, 3, 0, &error) ||
        !tolua_isnumber(L, 4, 0, &error) || !tolua_isnumber(L, 5, 0, &error) || !tolua_isnumber(L, 6, 0, &error) ||
        !tolua_isnoobj(L, 7, &error))
        return ArgumentError(L, "_stand_touch", error);
    AddStandTouchArea(LuaWide(L, 1), LuaNarrow(L, 2), tolua_tonumber(L, 3, 0), tolua_tonumber(L, 4, 0),
                      tolua_tonumber(L, 5, 0), tolua_tonumber(L, 6, 0));
    return 0;
}

int BindStandFree(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isnumber(L, 3, 0, &error) ||
        !tolua_isnoobj(L, 4, &error))
        return ArgumentError(L, "_stand_free", error);
    AddStandIdleTimer(LuaWide(L, 1), LuaNarrow(L, 2), tolua_tonumber(L, 3, 0));
    return 0;
}

}  // namespace

void RegisterSceneStandFunctions(lua_State* L)
{
    tolua_function(L, "_stand", BindStand);
    tolua_function(L, "_r2d_stand", BindRig2DStand);
    tolua_function(L, "_face", BindFace);
    tolua_function(L, "_stand_touch", BindStandTouch);
    tolua_function(L, "_stand_free", BindStandFree);
}
