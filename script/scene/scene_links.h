// Scene links: scene entries (sprites or plain layers) that the player chooses with the cursor.
// A sprite link plays the animation of its state (idle, hovered, chosen, entering and leaving
// the hover); a layer link brightens while hovered. The choice writes the link's code into the
// script variable "Code" and is recorded for the replay after a load.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <lua.hpp>

#include "platform/win/win_types.h"

class CSprite;

inline constexpr std::int32_t kLinkIdle = 0;
inline constexpr std::int32_t kLinkHovered = 1;
inline constexpr std::int32_t kLinkChosen = 2;
inline constexpr std::int32_t kLinkEntering = 3;
inline constexpr std::int32_t kLinkLeaving = 4;

// The highlight factors of a link layer while hovered and otherwise.
inline constexpr float kLinkLit = 3.0f;
inline constexpr float kLinkUnlit = 0.5f;

struct SceneLink {
    std::u16string name;
    std::int32_t code = 0;
    std::map<std::int32_t, std::string> animations;
};

struct SceneLinkState {
    std::vector<SceneLink> links;
    std::int32_t hovered = -1;
    std::int32_t choiceActive = 0;
    bool cancelAllowed = false;
    // Keeps a cancel key still held from the moment the choice started from cancelling it.
    bool cancelLatch = false;
    std::u16string cancelName;
    // The pad's key sent to the links last, and its repeat timing.
    struct PadKeys {
        double timer = 0.0;
        std::uint32_t last = 0;
        bool nextIsFirst = true;
    } pad;
};
SceneLinkState& SceneLinks();

// _setlink: the state animations are the names up to the first empty one.
void SetLink(std::u16string_view entry, std::int32_t code, const std::vector<std::string>& animations);
// _startlink: opens the choice, or answers it from the record during the replay after a load.
void StartLink(bool cancelable, std::u16string_view cursorEntry, std::u16string_view cancelLink);
void HoverLink(std::int32_t index);
void UnhoverLink();
// index below 0: a cancel (only while cancelling is allowed).
void ChooseLink(std::int32_t index);
void ClearLinks();
// Forgets every link and the choice state (a scene reset).
void ResetSceneLinks();

// The link under a client point: sprites by their drawn rectangle, the nearest position
// winning; a layer by its rectangle, a later layer winning. -1 when none.
std::int32_t LinkAt(float x, float y);
// The link point an arrow key moves to from start (whole pixels): the lowest score
// (1.01 - c^2) * d^2 on the key's side; with none there and nothing hovered, the nearest point.
// Null when there is no point. Keys: VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN.
std::optional<std::pair<std::int32_t, std::int32_t>> ArrowTarget(const std::vector<std::pair<std::int32_t, std::int32_t>>& points,
                                                                 std::pair<std::int32_t, std::int32_t> start,
                                                                 std::uint32_t key, bool anyHovered);

// The cursor at a client point while a choice runs: the hovered link changes to the one there,
// links of one code staying lit together.
void PointLinks(float x, float y);
// The scene process's share of a running choice: mouse moves hover, the left button and Enter
// choose, the right button, Escape and Space cancel (when allowed), arrow keys move the cursor
// between links. True when the message belongs to the links.
bool HandleLinkMessage(UINT message, WPARAM wParam, LPARAM lParam);
// Once a frame: the cancel latch opens on the first frame without a new cancel press.
void StepLinkCancelLatch(bool cancelPressed);
// After a link's sprite moved: the main window gets a mouse move where the cursor is, so that
// the hover follows the moving link.
void NudgeLinkCursor(const CSprite* sprite);
// Once a frame while links exist: the pad's buttons and stick reach the links as keys (Enter,
// Space, the arrows) sent to the main window, repeated at the keyboard's delays while held.
void SendPadKeysToLinks(double dt);

void RegisterSceneLinkFunctions(lua_State* L);
