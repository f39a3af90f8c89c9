// Characters standing in the scene's slots: picture stands (layers of kind 1, "stand\" pictures)
// and Rig2D stands (models of kind 3), placed from the slot table, faded in, moved between
// slots and replaced under a cross-fade; the face picture beside the message text; and the
// touch areas and idle timers of picture stands that call script functions.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <lua.hpp>

#include "framework/scene_model.h"
#include "script/sprite/scene_list.h"
#include "script/scene/stage_pointer.h"

struct StandSlot {
    float x;      // fractions of the visual area
    float y;
    float scale;
    std::int32_t order;
};
inline constexpr std::int32_t kStandSlotCount = 11;
// Slot 1 means "where this character stands"; a new character asked for slot 1 goes to slot 3.
inline constexpr std::array<StandSlot, kStandSlotCount> kStandSlots = {{
    {0.0f, 0.0f, 0.0f, 0},
    {0.0f, 0.0f, 0.0f, 0},
    {0.5f, 0.54f, 1.2f, 120},
    {0.5f, 0.45f, 0.8f, 110},
    {0.25f, 0.45f, 0.8f, 108},
    {0.75f, 0.45f, 0.8f, 109},
    {0.5f, 0.5f, 0.6f, 100},
    {0.2f, 0.5f, 0.6f, 98},
    {0.8f, 0.5f, 0.6f, 99},
    {0.2f, 0.45f, 0.8f, 106},
    {0.8f, 0.45f, 0.8f, 107},
}};

// The stand of key (name when key is empty) in slot, faded in and moved over time seconds.
// Null when nothing was made: a slot outside 0..10 (logged), an empty name that fades the
// occupant out, or a picture that cannot be read.
CLayer* PlaceStand(std::u16string_view name, std::int32_t slot, double time, std::int32_t easing,
                   std::u16string_view key);
rothmel::scene_model_t* PlaceRig2DStand(std::u16string_view name, std::int32_t slot, double time,
                                        std::int32_t easing, std::u16string_view key);
// Takes every entry of that kind (kEntryStand or kEntryRig2DStand) out of the scene, the screen
// as it was fading out over the call's fade time.
void RemoveAllStands(std::int32_t entryKind, double seconds);

// _face: the face picture "face\<name>" beside the current window's text; an empty name or
// one beginning with "*" shows none.
void ShowFace(std::u16string_view name);
// Which side the next face shows on: 0 left, 1 right.
std::int32_t& FaceSide();
struct FaceSlide {
    float x;
    std::uint32_t alpha;
};
// Where a face of that width is while its window fades (fade timer counting down from 0.2 s).
FaceSlide FaceSlideAt(float fadeTimer, bool windowShown, std::uint32_t width, std::int32_t side);
// Draws the faces of the windows that show one, sliding with their window's fade.
void DrawFaces();
// The face plane of a window, or null.
D3DPlane* FacePlane(int window);
void ReleaseFaces();

struct StandTouchArea {
    std::string function;
    float x, y, width, height;  // x, y from the stand's position; all times the display scale
};
struct StandIdleTimer {
    std::string function;
    double duration;
    double remaining;
};
struct StandTouchEntry {
    std::u16string stand;
    std::vector<StandTouchArea> areas;
    std::vector<StandIdleTimer> timers;
};
std::vector<StandTouchEntry>& StandTouchEntries();
StandTouchEntry* FindStandTouchEntry(std::u16string_view stand);
StandTouchEntry& AddStandTouchEntry(std::u16string_view stand);

// _stand_touch: |x| below 1 is a fraction of 1280, |y| below 1 of 720.
void AddStandTouchArea(std::u16string_view stand, std::string_view function, double x, double y, double width,
                       double height);
// _stand_free
void AddStandIdleTimer(std::u16string_view stand, std::string_view function, double seconds);
// One frame: clicks on the areas of fully shown stands and their idle timers call script
// functions by name. The first form reads the player itself.
void UpdateStandTouch(double dt);
void UpdateStandTouch(double dt, const StagePointer& pointer);

void RegisterSceneStandFunctions(lua_State* L);
