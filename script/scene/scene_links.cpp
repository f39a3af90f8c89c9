/*
 * Runs the clickable choices of a scene: a script adds links to sprites or layers, opens the
 * choice, and reads the answer from the variable "Code". SetLink appends links, StartLink raises
 * the modal count and opens them to input, and HandleLinkMessage turns mouse and key messages into
 * hovering, choosing or cancelling. Pad input is sent to the main window as key messages, so it
 * shares that path. Links with the same code act as one choice and light up together. After a
 * load, StartLink takes the recorded answer and does not wait.
 */
#include "script/scene/scene_links.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include <tolua++.h>

#include "app/cursor.h"
#include "app/main_window.h"
#include "app/settings_values.h"
#include "app/shell_services.h"
#include "base/debug_log.h"
#include "input/input_devices.h"
#include "platform/win/window_system.h"
#include "script/scene/anime_page.h"
#include "script/scene/message_frame.h"
#include "script/scene/save_snapshot.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_replay.h"
#include "script/scene/scene_state.h"
#include "script/host/script_arguments.h"
#include "script/host/script_text.h"
#include "script/host/script_variables.h"

namespace {

constexpr std::uint32_t kPlayOnce = sprite::kSpriteShown | sprite::kSpritePlayOnce;
constexpr std::uint32_t kPlayLooping = sprite::kSpriteShown | sprite::kSpritePlayLoop;
// The four arrow keys are consecutive, which the range test in HandleLinkMessage relies on.
constexpr std::uint32_t kVirtualLeft = 0x25;
constexpr std::uint32_t kVirtualUp = 0x26;
constexpr std::uint32_t kVirtualRight = 0x27;
constexpr std::uint32_t kVirtualDown = 0x28;

bool HasState(const SceneLink& link, std::int32_t state) { return link.animations.contains(state); }

bool Play(CSprite* sprite, const SceneLink& link, std::int32_t state, std::uint32_t flags)
{
    // at() throws for a state without an animation, so callers test HasState first.
    return sprite->SetAnimationByName(link.animations.at(state), flags, 0.0);
}

void SetHighlight(CLayer* layer, float factor)
{
    layer->highlightFactors[0] = factor;
    layer->highlightFactors[1] = factor;
}

// The index travels inside the pointer itself. The address of a link would not do, because
// appending to the vector may move its elements.
void* LinkArgument(std::size_t index) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(index)); }

// The enter and leave animations end in the looping state they lead to; the argument is the
// link's index (links are only appended, or all destroyed with these callbacks cleared).
int EndInState(sprite::ISprite* sprite, void* argument, std::int32_t state)
{
    const auto index = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(argument));
    // The callback is removed before the loop starts, so the end of the looping animation does not
    // come back here.
    sprite->endCallback = nullptr;
    sprite->endArgument = nullptr;
    const std::vector<SceneLink>& links = SceneLinks().links;
    if (index < links.size() && HasState(links[index], state))
        sprite->SetAnimationByName(links[index].animations.at(state), kPlayLooping, 0.0);
    return 1;
}

int EnterEnd(sprite::ISprite* sprite, double, void* argument) { return EndInState(sprite, argument, kLinkHovered); }
int LeaveEnd(sprite::ISprite* sprite, double, void* argument) { return EndInState(sprite, argument, kLinkIdle); }

// The chosen animation has played: the script may go on. The callback removes itself, so a
// looping animation cannot lower the count again at its next loop.
int ChosenEnd(sprite::ISprite* sprite, double, void*)
{
    sprite->endCallback = nullptr;
    sprite->endArgument = nullptr;
    // The floor of 0 keeps the count from going negative if it was reset while the animation
    // played.
    SceneState.modal_count = std::max(0, SceneState.modal_count - 1);
    SceneLinks().hovered = -1;
    return 1;
}

// Closes the choice but keeps the links and the pad's repeat state; ClearLinks and ResetSceneLinks
// deal with those.
void ClearChoiceState()
{
    SceneLinkState& state = SceneLinks();
    state.cancelName.clear();
    state.choiceActive = 0;
    state.cancelAllowed = false;
    state.cancelLatch = false;
    state.hovered = -1;
}

bool ValidIndex(std::int32_t index)
{
    return index >= 0 && static_cast<std::size_t>(index) < SceneLinks().links.size();
}

// Each sprite that shares the chosen code and has a chosen animation adds one to the modal count,
// and ChosenEnd takes it off again. With two such sprites the count goes from StartLink's 1 to 3,
// ChooseLink lowers it to 2, and the two animation ends bring it to 0, so the script waits for the
// longer one.
void ChooseLinkAt(std::size_t chosen)
{
    std::vector<SceneLink>& links = SceneLinks().links;
    const std::int32_t code = links[chosen].code;
    for (const SceneLink& link : links) {
        if (CSprite* sprite = FindSprite(link.name)) {
            // Enter and leave callbacks go first on every link, chosen or not; otherwise
            // EndInState could replace the chosen animation with a hover or idle loop.
            sprite->endCallback = nullptr;
            sprite->endArgument = nullptr;
            if (link.code == code && HasState(link, kLinkChosen) && Play(sprite, link, kLinkChosen, kPlayOnce)) {
                ++SceneState.modal_count;
                sprite->endCallback = ChosenEnd;
            }
        } else if (CLayer* layer = FindLayer(link.name)) {
            SetHighlight(layer, kLinkUnlit);
        }
    }
    // ChooseLink reads this variable back for the record, so it must be set before that function
    // ends.
    SetVar("Code", code);
}

// The main window hears the cursor where it is now, as if the mouse had moved there.
void SendCursorMove()
{
    POINT cursor{};
    rothmel::win::GetCursorPos(cursor);
    rothmel::win::ScreenToClient(mainWindow, cursor);
    // The coordinates are packed into 16 bits each and read back with their sign, so a cursor left
    // of the window, at -5, still arrives as -5.
    rothmel::win::SendMessage(mainWindow, WM_MOUSEMOVE, GetMouseKeyState(),
                              MAKELPARAM(static_cast<std::int32_t>(cursor.x), static_cast<std::int32_t>(cursor.y)));
}

// The hover follows at once: the window system need not report a warp as a mouse move.
void MoveCursorTo(float x, float y)
{
    POINT point{};
    point.x = static_cast<decltype(point.x)>(x);
    point.y = static_cast<decltype(point.y)>(y);
    rothmel::win::ClientToScreen(mainWindow, point);
    rothmel::win::SetCursorPos(point.x, point.y);
    RestartCursorGlide(-1, -1);
    SendCursorMove();
}

// How far the middle of a sprite's picture lies from its anchor: the cursor points there, where
// the hit test finds the sprite (an anchor may lie on the picture's edge, outside it).
std::pair<float, float> MiddleOffset(const CSprite& sprite)
{
    const RECT rect = sprite.GetRect();
    // An empty rectangle has no useful middle, so the anchor itself is used. Otherwise a sprite
    // anchored at x 100 with a picture from 100 to 300 gives an offset of 100.
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return {0.0f, 0.0f};
    return {static_cast<float>(rect.left + rect.right) / 2.0f - sprite.x,
            static_cast<float>(rect.top + rect.bottom) / 2.0f - sprite.y};
}

// The cursor's place for a pad player: the middle of the entry's sprite where it is moving to,
// or where it is.
void MoveCursorToEntry(std::u16string_view name)
{
    CSprite* sprite = FindSprite(name);
    const auto [dx, dy] = sprite != nullptr ? MiddleOffset(*sprite) : std::pair{0.0f, 0.0f};
    // A moving entry is aimed at through its first move item, since the cursor would be left
    // behind at the present position. Without such an item the code falls through to that
    // position, and without a sprite the cursor stays where it is.
    if (SceneEntry* entry = FindEntryByPrefix(name); entry != nullptr && entry->sprite != nullptr && entry->sprite->moving) {
        for (const AnimePageItem& item : entry->sprite->pages) {
            if (item.type == kItemMoveTo || item.type == kItemMoveBy) {
                MoveCursorTo(item.FloatA() + dx, item.FloatB() + dy);
                return;
            }
        }
    }
    if (sprite != nullptr)
        MoveCursorTo(sprite->x + dx, sprite->y + dy);
}

}  // namespace

// The one shared state of all link functions, built on first use. The returned reference stays
// valid, but references to its links do not survive SetLink or ClearLinks.
SceneLinkState& SceneLinks()
{
    static SceneLinkState state;
    return state;
}

void SetLink(std::u16string_view entry, std::int32_t code, const std::vector<std::string>& animations)
{
    RequestStopIfSkippingToStop();
    SceneLink link{std::u16string(entry), code, {}};
    // The position in the list is the state number, and the first empty name ends the list: "a",
    // "", "c" sets state 0 alone and drops "c".
    for (std::size_t state = 0; state < animations.size() && state <= kLinkLeaving && !animations[state].empty(); ++state)
        link.animations[static_cast<std::int32_t>(state)] = animations[state];
    SceneLinkState& links = SceneLinks();
    // Adding a link closes a choice that was open; the links take input again after the next
    // StartLink.
    links.choiceActive = 0;
    links.cancelAllowed = false;
    links.cancelLatch = false;
    if (CSprite* sprite = FindSprite(link.name); sprite != nullptr && HasState(link, kLinkIdle))
        Play(sprite, link, kLinkIdle, kPlayLooping);
    // Links are appended without a check for duplicates, and the move comes last because the name
    // and animations are still used above.
    links.links.push_back(std::move(link));
}

// Opens the choice, or answers it from the record while a load is being replayed. In the replay
// case the modal count is not raised, so nothing has to lower it later.
void StartLink(bool cancelable, std::u16string_view cursorEntry, std::u16string_view cancelLink)
{
    SceneLinkState& links = SceneLinks();
    MarkSavePoint();
    RequestStopIfSkippingToStop();
    if (ReplayingAfterLoad()) {
        // The pair is what ChooseLink recorded: the link's index, negative for a cancel, and the
        // value of "Code".
        const std::optional<std::pair<std::int32_t, std::int32_t>> choice = NextRecordedChoice();
        if (choice)
            SetVar("Code", choice->second);
        else
            DebugPrintf("Script Loading Error. startlink");
        if (!(cancelable && choice && choice->first < 0))
            ClearLinks();
        ClearChoiceState();
        return;
    }
    // This one count belongs to the open choice. ChooseLink lowers it for a chosen link and
    // CancelChoice for a cancel.
    ++SceneState.modal_count;
    SetCursorMode(1);
    if (mainSettings.CursorAutoMove != 0 && !cursorEntry.empty())
        MoveCursorToEntry(cursorEntry);
    links.hovered = -1;
    links.choiceActive = 1;
    links.cancelAllowed = cancelable;
    // The latch starts closed so that a cancel key still held from before does not cancel the new
    // choice at once; StepLinkCancelLatch opens it on release.
    links.cancelLatch = cancelable;
    links.cancelName = std::u16string(cancelLink);
}

// Lights every link that shares the code, not just the one at the index. An index outside the list
// does nothing.
void HoverLink(std::int32_t index)
{
    if (!ValidIndex(index))
        return;
    std::vector<SceneLink>& links = SceneLinks().links;
    const std::int32_t code = links[static_cast<std::size_t>(index)].code;
    for (std::size_t i = 0; i < links.size(); ++i) {
        const SceneLink& link = links[i];
        if (link.code != code)
            continue;
        if (CSprite* sprite = FindSprite(link.name)) {
            // With an enter animation the hover loop starts from EnterEnd when it finishes;
            // without one the loop starts right away.
            if (HasState(link, kLinkEntering)) {
                Play(sprite, link, kLinkEntering, kPlayOnce);
                sprite->endCallback = EnterEnd;
                sprite->endArgument = LinkArgument(i);
            } else if (HasState(link, kLinkHovered)) {
                Play(sprite, link, kLinkHovered, kPlayLooping);
            }
        } else if (CLayer* layer = FindLayer(link.name)) {
            SetHighlight(layer, kLinkLit);
        }
    }
    SceneLinks().hovered = index;
}

// The counterpart of HoverLink: it puts back every link with the hovered code, through the leave
// animation if there is one. It must run while the hovered index still fits the list.
void UnhoverLink()
{
    SceneLinkState& state = SceneLinks();
    if (!ValidIndex(state.hovered))
        return;
    const std::int32_t code = state.links[static_cast<std::size_t>(state.hovered)].code;
    for (std::size_t i = 0; i < state.links.size(); ++i) {
        const SceneLink& link = state.links[i];
        if (link.code != code)
            continue;
        if (CSprite* sprite = FindSprite(link.name)) {
            if (HasState(link, kLinkLeaving)) {
                Play(sprite, link, kLinkLeaving, kPlayOnce);
                sprite->endCallback = LeaveEnd;
                sprite->endArgument = LinkArgument(i);
            } else if (HasState(link, kLinkIdle)) {
                Play(sprite, link, kLinkIdle, kPlayLooping);
            }
        } else if (CLayer* layer = FindLayer(link.name)) {
            SetHighlight(layer, kLinkUnlit);
        }
    }
    state.hovered = -1;
}

// A negative index cancels. If the cancel link named in StartLink exists, it is played as chosen
// and sets "Code" to its own code; otherwise "Code" becomes the negative index. An index past the
// end is logged and leaves the choice open.
void ChooseLink(std::int32_t index)
{
    SceneLinkState& state = SceneLinks();
    const bool cancel = index < 0;
    std::optional<std::size_t> chosen;
    if (cancel) {
        UnhoverLink();
        if (!state.cancelName.empty()) {
            const auto found = std::find_if(state.links.begin(), state.links.end(),
                                            [&](const SceneLink& link) { return link.name == state.cancelName; });
            if (found != state.links.end())
                chosen = static_cast<std::size_t>(found - state.links.begin());
        }
    } else if (ValidIndex(index)) {
        chosen = static_cast<std::size_t>(index);
    } else {
        DebugPrintf("ChooseLink: there is no link %d", index);
        return;
    }
    if (chosen) {
        ChooseLinkAt(*chosen);
        // The links can go while chosen animations still play, because ClearLinks leaves ChosenEnd
        // in place and that callback needs no link.
        ClearLinks();
        ClearChoiceState();
        // On a cancel the count is left to CancelChoice; lowering it in both places would release
        // the script too early.
        if (!cancel)
            SceneState.modal_count = std::max(0, SceneState.modal_count - 1);
        PlayInterfaceSound("se001");
    } else {
        ClearLinks();
        ClearChoiceState();
        PlayInterfaceSound("se002");
        SetVar("Code", index);
    }
    // The index passed in is recorded, not the link found: cancelling onto a link with code 7
    // records (-1, 7), and a plain cancel records (-1, -1).
    RecordChoice(index, GetVar("Code"));
}

void ClearLinks()
{
    for (const SceneLink& link : SceneLinks().links) {
        CSprite* sprite = FindSprite(link.name);
        // These two callbacks carry an index into the list that is about to be emptied. ChosenEnd
        // is kept on purpose, since the modal count would otherwise stay raised.
        if (sprite != nullptr && (sprite->endCallback == EnterEnd || sprite->endCallback == LeaveEnd)) {
            sprite->endCallback = nullptr;
            sprite->endArgument = nullptr;
        }
    }
    SceneLinks().links.clear();
}

// Also forgets the pad's repeat state, but does not touch the modal count.
void ResetSceneLinks()
{
    ClearLinks();
    ClearChoiceState();
    SceneLinks().pad = {};
}

// Returns the index of the link under a point, or -1. Among sprites the one with the nearest
// anchor wins, and the earlier link on a tie. Among layers the last one hit wins, and a layer goes
// before any sprite.
std::int32_t LinkAt(float x, float y)
{
    const std::vector<SceneLink>& links = SceneLinks().links;
    std::int32_t spriteHit = -1;
    float nearest = std::numeric_limits<float>::infinity();
    std::int32_t layerHit = -1;
    for (std::size_t i = 0; i < links.size(); ++i) {
        if (CSprite* sprite = FindSprite(links[i].name)) {
            const RECT rect = sprite->GetRect();
            // Right and bottom edges lie outside, so two sprites that touch do not both claim the
            // shared edge.
            if (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom)
                continue;
            const float dx = x - sprite->x;
            const float dy = y - sprite->y;
            if (dx * dx + dy * dy < nearest) {
                nearest = dx * dx + dy * dy;
                spriteHit = static_cast<std::int32_t>(i);
            }
        } else if (CLayer* layer = FindLayer(links[i].name)) {
            // A layer is centred on its position. The absolute value lets a mirrored layer be hit:
            // width 200 at scale -0.5 reaches 50 to each side.
            const float halfWidth = static_cast<float>(layer->width) * std::fabs(layer->scale.x) / 2.0f;
            const float halfHeight = static_cast<float>(layer->height) * std::fabs(layer->scale.y) / 2.0f;
            if (std::fabs(x - layer->position.x) <= halfWidth && std::fabs(y - layer->position.y) <= halfHeight)
                layerHit = static_cast<std::int32_t>(i);
        }
    }
    return layerHit >= 0 ? layerHit : spriteHit;
}

// Picks the point an arrow key leads to from the start. Points not ahead in that direction are
// skipped. With no point ahead, the nearest point of all is taken if nothing is hovered, so the
// first key press finds a link; otherwise the result is empty and the hover stays.
std::optional<std::pair<std::int32_t, std::int32_t>> ArrowTarget(
    const std::vector<std::pair<std::int32_t, std::int32_t>>& points, std::pair<std::int32_t, std::int32_t> start,
    std::uint32_t key, bool anyHovered)
{
    float directionX = 0.0f;
    float directionY = 0.0f;
    switch (key) {
    case kVirtualLeft: directionX = -1.0f; break;
    case kVirtualUp: directionY = -1.0f; break;
    case kVirtualRight: directionX = 1.0f; break;
    case kVirtualDown: directionY = 1.0f; break;
    default: return std::nullopt;
    }
    std::optional<std::pair<std::int32_t, std::int32_t>> best;
    float bestScore = std::numeric_limits<float>::infinity();
    std::optional<std::pair<std::int32_t, std::int32_t>> nearest;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (const auto& point : points) {
        const float dx = static_cast<float>(point.first - start.first);
        const float dy = static_cast<float>(point.second - start.second);
        const float distance = dx * dx + dy * dy;
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = point;
        }
        // A distance of zero is the start itself; it would also divide by zero below.
        if (distance == 0.0f || dx * directionX + dy * directionY <= 0.0f)
            continue;
        const float c = (dx * directionX + dy * directionY) / std::sqrt(distance);
        // c is the cosine of the angle off the key's direction, so straying sideways costs more
        // than distance. For Right from (0, 0), point (100, 0) scores 0.01 * 10000 = 100 and point
        // (30, 30) scores 0.51 * 1800 = 918, so the farther but straight one wins. The extra 0.01
        // makes the nearer of two straight points win.
        const float score = (1.01f - c * c) * distance;
        if (score < bestScore) {
            bestScore = score;
            best = point;
        }
    }
    if (!best && !anyHovered)
        return nearest;
    return best;
}

void PointLinks(float x, float y)
{
    SceneLinkState& state = SceneLinks();
    const std::int32_t old = state.hovered;
    const std::int32_t now = LinkAt(x, y);
    if (now == old)
        return;
    // Moving between links of one code keeps the animations running, as both are already lit; just
    // the index changes.
    const bool sameCode = ValidIndex(old) && ValidIndex(now) &&
                          state.links[static_cast<std::size_t>(old)].code == state.links[static_cast<std::size_t>(now)].code;
    if (!sameCode)
        UnhoverLink();
    if (now >= 0 && !sameCode)
        HoverLink(now);
    // Set after both calls, because UnhoverLink needs the old index and leaves -1 behind.
    state.hovered = now;
}

namespace {

constexpr std::uint32_t kVirtualReturn = 0x0D;
constexpr std::uint32_t kVirtualEscape = 0x1B;
constexpr std::uint32_t kVirtualSpace = 0x20;

bool ChoiceOpen() { return SceneLinks().choiceActive != 0 && !SceneState.input_disabled; }

void CancelChoice()
{
    if (!SceneLinks().cancelAllowed)
        return;
    // ChooseLink does not lower the choice's count for a negative index, so it is lowered here
    // afterwards.
    ChooseLink(-1);
    SceneState.modal_count = std::max(0, SceneState.modal_count - 1);
}

std::pair<std::int32_t, std::int32_t> SpriteMiddle(const CSprite& sprite)
{
    const auto [dx, dy] = MiddleOffset(sprite);
    return {static_cast<std::int32_t>(sprite.x + dx), static_cast<std::int32_t>(sprite.y + dy)};
}

void MoveBetweenLinks(std::uint32_t key)
{
    SceneLinkState& state = SceneLinks();
    std::vector<std::pair<std::int32_t, std::int32_t>> points;
    // A link whose entry no longer has a sprite or layer adds no point, so positions in this list
    // need not match link indexes.
    for (const SceneLink& link : state.links) {
        if (const CSprite* sprite = FindSprite(link.name))
            points.push_back(SpriteMiddle(*sprite));
        else if (const CLayer* layer = FindLayer(link.name))
            points.emplace_back(static_cast<std::int32_t>(layer->position.x), static_cast<std::int32_t>(layer->position.y));
    }
    std::pair<std::int32_t, std::int32_t> start;
    const CSprite* hoveredSprite =
        ValidIndex(state.hovered) ? FindSprite(state.links[static_cast<std::size_t>(state.hovered)].name) : nullptr;
    // Stepping starts from the hovered sprite's middle. For a hovered layer, or with no hover, it
    // starts from the cursor.
    if (hoveredSprite != nullptr) {
        start = SpriteMiddle(*hoveredSprite);
    } else {
        POINT cursor{};
        rothmel::win::GetCursorPos(cursor);
        rothmel::win::ScreenToClient(mainWindow, cursor);
        start = {cursor.x, cursor.y};
    }
    if (const auto target = ArrowTarget(points, start, key, ValidIndex(state.hovered))) {
        MoveCursorTo(static_cast<float>(target->first), static_cast<float>(target->second));
        SetCursorMode(2);
    }
}

}  // namespace

// To be told the cancel key's present state regularly; it opens the latch on release and does not
// close it again.
void StepLinkCancelLatch(bool cancelPressed)
{
    if (!cancelPressed)
        SceneLinks().cancelLatch = false;
}

// For a sprite that changed under a resting cursor: if a link uses it, the hit test runs again as
// though the mouse had moved.
void NudgeLinkCursor(const CSprite* sprite)
{
    const std::vector<SceneLink>& links = SceneLinks().links;
    const bool linked = std::any_of(links.begin(), links.end(), [&](const SceneLink& link) {
        const SceneEntry* entry = FindEntryByPrefix(link.name);
        return entry != nullptr && entry->sprite.get() == sprite;
    });
    if (linked && mainWindow != nullptr)
        SendCursorMove();
}

namespace {

constexpr std::uint32_t kNoPadKey = 0;

bool PadNewlyPressed(const DIApplication& input, std::size_t button)
{
    // The top bit marks a pressed button. Comparing with the previous state reports the press
    // once, so a held button does not repeat.
    return (input.pad.state.rgbButtons[button] & 0x80) != 0 && (input.prev_pad.state.rgbButtons[button] & 0x80) == 0;
}

// Enter for buttons 0 and 3, Space for button 1, else the stick's direction.
std::uint32_t PadKey(const DIApplication& input)
{
    if (PadNewlyPressed(input, 0) || PadNewlyPressed(input, 3))
        return kVirtualReturn;
    if (PadNewlyPressed(input, 1))
        return kVirtualSpace;
    const std::int32_t range = std::max(std::abs(input.axis_min), std::abs(input.axis_max));
    // Nine tenths of the larger end of the axis: a range of -1000 to 1000 gives 900. The minimum
    // of 1 keeps a centred stick from counting as pushed when the range is 0.
    const std::int32_t threshold = std::max(1, range * 9 / 10);
    const std::int32_t x = input.pad.stick_x;
    const std::int32_t y = input.pad.stick_y;
    // The vertical axis is tested first, so a full diagonal counts as up or down.
    if (y <= -threshold)
        return kVirtualUp;
    if (y >= threshold)
        return kVirtualDown;
    if (x <= -threshold)
        return kVirtualLeft;
    if (x >= threshold)
        return kVirtualRight;
    return kNoPadKey;
}

}  // namespace

void SendPadKeysToLinks(double dt)
{
    const DIApplication* input = diApplication;
    if (input == nullptr || SceneLinks().links.empty())
        return;
    SceneLinkState::PadKeys& repeat = SceneLinks().pad;
    repeat.timer = std::max(0.0, repeat.timer - dt);
    const std::uint32_t key = PadKey(*input);
    // The same key waits for the timer, while a changed key passes at once, even during the wait.
    if (key == repeat.last && repeat.timer > 0.0)
        return;
    if (key != kNoPadKey) {
        rothmel::win::SendMessage(mainWindow, WM_KEYDOWN, key, repeat.nextIsFirst ? 0x4001 : 1);
        repeat.timer = repeat.nextIsFirst ? input->repeat_delay : input->repeat_interval;
    }
    // Becomes true again once the timer has run out with no key sent, so the next push gets the
    // long delay.
    repeat.nextIsFirst = repeat.timer <= 0.0;
    repeat.last = key;
}

// Returns true when the message is used up by the choice. Mouse moves update the hover but still
// return false, and a click beside the links is left to others.
bool HandleLinkMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!ChoiceOpen())
        return false;
    SceneLinkState& state = SceneLinks();
    switch (message) {
    case WM_MOUSEMOVE:
        if (!state.links.empty())
            PointLinks(static_cast<float>(GET_X_LPARAM(lParam)), static_cast<float>(GET_Y_LPARAM(lParam)));
        return false;
    case WM_LBUTTONDOWN:
        if (!ValidIndex(state.hovered))
            return false;
        ChooseLink(state.hovered);
        return true;
    case WM_RBUTTONDOWN:
        CancelChoice();
        // The choice is closed after a successful cancel, so the click counts as handled just
        // then; if cancelling is not allowed, it is passed on.
        return state.choiceActive == 0;
    case WM_KEYDOWN: {
        const auto key = static_cast<std::uint32_t>(wParam);
        // Bit 30 is set when the key was already down. Such repeats neither choose nor cancel,
        // while arrow keys may repeat.
        const bool repeat = (static_cast<std::uint64_t>(lParam) & 0x40000000u) != 0;
        if (key == kVirtualReturn) {
            if (!repeat && ValidIndex(state.hovered))
                ChooseLink(state.hovered);
        } else if (key == kVirtualEscape || key == kVirtualSpace) {
            if (!repeat && !state.cancelLatch)
                CancelChoice();
        } else if (key >= kVirtualLeft && key <= kVirtualDown) {
            MoveBetweenLinks(key);
        } else {
            return false;
        }
        return true;
    }
    default: return false;
    }
}

namespace {

int BindSetLink(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isnumber(L, 2, 0, &error))
        return ArgumentError(L, "_setlink", error);
    for (int i = 3; i <= 7; ++i) {
        if (!tolua_isstring(L, i, 1, &error))
            return ArgumentError(L, "_setlink", error);
    }
    if (!tolua_isnoobj(L, 8, &error))
        return ArgumentError(L, "_setlink", error);
    std::vector<std::string> names;
    // All five names are passed on, empty ones included, because the position gives the state:
    // argument 3 is state 0. SetLink drops what follows the first empty one.
    for (int i = 3; i <= 7; ++i)
        names.push_back(LuaNarrow(L, i));
    SetLink(LuaWide(L, 1), ToIntArgument(tolua_tonumber(L, 2, 0)), names);
    return 0;
}

int BindStartLink(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isboolean(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isstring(L, 3, 1, &error) ||
        !tolua_isnoobj(L, 4, &error))
        return ArgumentError(L, "_startlink", error);
    StartLink(tolua_toboolean(L, 1, 0) != 0, LuaWide(L, 2), LuaWide(L, 3));
    return 0;
}

int BindClearLink(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error))
        return ArgumentError(L, "_clearlink", error);
    ClearLinks();
    return 0;
}

}  // namespace

void RegisterSceneLinkFunctions(lua_State* L)
{
    tolua_function(L, "_setlink", BindSetLink);
    tolua_function(L, "_startlink", BindStartLink);
    tolua_function(L, "_clearlink", BindClearLink);
}
