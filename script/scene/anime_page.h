// Animation pages: the timed items that move, fade, shake and scroll every scene picture, run
// one after another or side by side, and the frame sequences that swap parts of a layer's
// picture. The scene steps every entry's page once per frame.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/scene_model.h"

class CLayer;
class CSprite;

enum AnimePageItemType : std::uint32_t {
    kItemPivot = 1,
    kItemMoveTo = 2,
    kItemMoveBy = 3,
    kItemAlpha = 4,
    kItemScale = 5,
    kItemRotate = 6,
    kItemShake = 8,
    kItemBlend = 9,
    kItemRemove = 10,
    kItemAnimation = 11,
    kItemRewind = 12,
    kItemOrder = 13,
    kItemScroll = 14,
    kItemSound = 15,
    kItemColour = 16,
    kItemLabel = 17,
    kItemVoice = 18,
};

// What the page runner hands to the message and picture commands: a voice to play for a type-18
// item, the lip-sync step, and the difference image a frame sequence shows. Unset: nothing.
struct ScenePageHooks {
    std::function<void(std::u16string_view voice)> playVoice;
    std::function<void()> updateLipSync;
    std::function<void(CLayer* layer, std::int32_t frame)> showSequenceFrame;
};
ScenePageHooks& PageHooks();

// The item's progress (0..1) for a step of dt seconds, advancing its clock.
double StepItemProgress(AnimePageItem& item, double dt);

// Mode 0 replaces the page, 1 inserts the items before it, 2 appends; items is emptied.
void MergeAnimePage(std::vector<AnimePageItem>& page, std::vector<AnimePageItem>& items, std::int32_t mode);
std::size_t SetLayerAnimePage(CLayer* layer, std::vector<AnimePageItem>& items, std::int32_t mode);
std::size_t SetModelAnimePage(rothmel::scene_model_t* model, std::vector<AnimePageItem>& items, std::int32_t mode);
// The sprite's move flag is set when its page moves it.
std::size_t SetSpriteAnimePage(CSprite* sprite, std::vector<AnimePageItem>& items, std::int32_t mode);

// One step of dt seconds; 0 when the owner is to be removed. A negative dt restarts every item
// from the owner's current values.
int StepAnimePage(CLayer* layer, double dt);
int StepSpriteAnimePage(CSprite* sprite, double dt);
int StepModelAnimePage(rothmel::scene_model_t* model, double dt);

void StartFrameSequence(CLayer* layer, const std::string& name);

// One animation step of the whole scene.
void StepSceneEntries(double dt);
// Real time switched on: the scene's next step runs from now, however long ago its last one was.
void StartRealtimeScene();
