/*
 * Keeps one shared IndicatorState and moves the sprite in it between resting, auto and skip
 * animations. Update makes a missing sprite through Create, places it and advances it; Draw paints
 * the sprite or, without one, a glyph. Refresh picks the animation from the scene's mode switches,
 * and ToStandard and ToAutoOrSkip install callbacks that lead on to the lasting animation and
 * watch for auto mode changing. The functions at the end record where the text stops and turn that
 * into the point the indicator can follow.
 */
#include "script/scene/message_indicator.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "app/startup.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/localized_path.h"
#include "base/message_table.h"
#include "graphics/text/d3d_font.h"
#include "platform/clock.h"
#include "script/scene/backlog_view.h"
#include "script/scene/message_frame.h"
#include "script/scene/message_window.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_page.h"
#include "script/scene/scene_state.h"
#include "script/sprite/sprite.h"
#include "script/scene/text_layout.h"

using sprite::ISprite;

namespace {

constexpr std::uint32_t kShownPlayingLooping = 0x19;
constexpr std::uint32_t kGlyphText = 9;

// Ignores case. The size check comes first because the loop indexes both strings by the length of
// name, and the casts are needed because std::toupper is undefined for negative char values.
bool NameIs(const ISprite& sprite, std::string_view name)
{
    const std::string& current = sprite.animationName;
    if (current.size() != name.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(current[i])) != std::toupper(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

std::int32_t AutoSwitch() { return SceneState.auto_mode ? 1 : 0; }

bool Usable(const ISprite* sprite) { return sprite != nullptr && (sprite->flags & sprite::kSpriteShown) != 0; }

// End callback of AUTO_END and SKIP_END. It carries over the sprite's present shown bit, so a
// sprite hidden while closing stays hidden, then unhooks itself so the resting animation does not
// run it again.
int EndToStandard(ISprite* sprite, double, void*)
{
    sprite->SetAnimationByName("STANDARD", (sprite->flags & sprite::kSpriteShown) | 0x18, 0.0);
    sprite->endCallback = nullptr;
    sprite->endArgument = nullptr;
    return 1;
}

// Goes by the shownMode stored when the opening animation began, not by the switch as it is now,
// so AUTO_BEGIN leads to AUTO even if auto mode has since gone off.
int EndToAutoOrSkip(ISprite* sprite, double, void*)
{
    sprite->SetAnimationByName(GetIndicatorState().shownMode != 0 ? "AUTO" : "SKIP",
                               (sprite->flags & sprite::kSpriteShown) | 0x18, 0.0);
    sprite->endCallback = nullptr;
    sprite->endArgument = nullptr;
    return 1;
}

// Frame callback that changes the animation when the auto switch differs from lastMode. Skipping
// alone leaves the switch at 0, so that change reaches the indicator through Refresh instead.
int WatchMode(ISprite*, double, void*)
{
    IndicatorState& state = GetIndicatorState();
    if (AutoSwitch() == state.lastMode)
        return 1;
    if (AutoSwitch() != 0)
        MessageModeIndicator::ToAutoOrSkip();
    else
        MessageModeIndicator::ToStandard();
    // ToStandard and ToAutoOrSkip can return early without storing the mode; storing it here keeps
    // the same difference from being handled again on the next call.
    state.lastMode = AutoSwitch();
    return 0;
}

void DrawGlyph(POINT at)
{
    const int window = GetMessageWindows().current & 1;
    D3DFont* font = WindowFont(window);
    const char16_t* glyph = GetLocalText(SystemMessages(), kGlyphText);
    if (font == nullptr || glyph == nullptr)
        return;
    // At font size 24 this is trunc(-26.4) = -26, which moves the glyph 13 left and 26 up. The bob
    // then adds 0 to 4 * uiScale downward, repeating about every 1046 ms (333 * pi).
    const auto line = static_cast<std::int32_t>(MessageFontSize() * -1.1);
    const double t = static_cast<double>(timeGetTime());
    const auto bob = static_cast<std::int32_t>(4 * uiScale * std::fabs(std::sin(t / 333)));
    const std::u16string_view text(glyph);
    DrawTextWithStyle(font, at.x + line / 2, at.y + line + bob, text.data(), text.data() + text.size(), 0);
}

// The window's indicator point, or after the text when the indicator follows it.
POINT IndicatorPoint()
{
    const IndicatorState& state = GetIndicatorState();
    POINT at = GetMessageFrameLayout(GetMessageWindows().current).indicator;
    if (state.followText) {
        const SceneScreen screen = CurrentSceneScreen();
        const POINT p = GetIndicatorPosition();
        at = POINT{static_cast<std::int32_t>(screen.visualLeft) + p.x, p.y + static_cast<std::int32_t>(screen.visualTop)};
        // Lowers the sprite only, by 9 at size 24 (-26 * 0.35 = -9.1, cut to -9 and subtracted);
        // DrawGlyph applies its own offset.
        if (state.sprite != nullptr)
            at.y -= static_cast<std::int32_t>(static_cast<std::int32_t>(MessageFontSize() * -1.1) * 0.35);
    }
    return at;
}

}  // namespace

IndicatorState& GetIndicatorState()
{
    static IndicatorState state;
    return state;
}

namespace MessageModeIndicator {

int Create()
{
    IndicatorState& state = GetIndicatorState();
    state.visible = true;
    if (!state.enabled || state.hidden)
        return 1;
    // The file test runs once and its answer is kept, even across Destroy, so a missing file costs
    // no lookup on later Updates.
    if (state.filePresent < 0) {
        state.filePresent = FileExists(CreateFileName(sprite::kSpriteKind, kIndicatorSpriteName)) != 0 ? 1 : 0;
        if (state.filePresent == 0)
            DebugPrintf("%s: %s", "script/MessageIndicator", "no indicator sprite file; the indicator is a glyph");
    }
    if (state.filePresent == 0)
        return 1;
    delete state.sprite;
    state.sprite = ISprite::Create(kIndicatorSpriteName, 1);
    if (state.sprite == nullptr)
        return 0;
    const POINT at = GetMessageFrameLayout(GetMessageWindows().current).indicator;
    ISprite& sprite = *state.sprite;
    sprite.x = static_cast<float>(at.x);
    sprite.y = static_cast<float>(at.y);
    sprite.z = 1.0f;
    sprite.scaleX = sprite.scaleY = sprite.cameraPull = static_cast<float>(uiScale);
    sprite.filter = uiScale == 1.0 ? 1 : 2;
    sprite.ownerAdvanced = 1;
    sprite.flags |= sprite::kSpriteShown;
    return 1;
}

void Destroy()
{
    IndicatorState& state = GetIndicatorState();
    delete state.sprite;
    state.sprite = nullptr;
    state.visible = false;
    state.lastMode = state.shownMode = 0;
}

bool Show(bool show)
{
    IndicatorState& state = GetIndicatorState();
    state.visible = show;
    if (state.sprite == nullptr)
        return false;
    if (show)
        state.sprite->flags |= sprite::kSpriteShown;
    else
        state.sprite->flags &= ~sprite::kSpriteShown;
    return true;
}

void ToStandard()
{
    IndicatorState& state = GetIndicatorState();
    ISprite* sprite = state.sprite;
    if (!Usable(sprite))
        return;
    if (NameIs(*sprite, state.shownMode != 0 ? "AUTO_END" : "SKIP_END") || NameIs(*sprite, "STANDARD"))
        return;
    sprite->frameCallback = WatchMode;
    sprite->frameArgument = nullptr;
    // A sprite with no animation yet has nothing to close and goes straight to STANDARD, with any
    // old end callback cleared so it cannot switch it away.
    if (!sprite->animationName.empty()) {
        sprite->endCallback = EndToStandard;
        sprite->SetAnimationByName(state.shownMode != 0 ? "AUTO_END" : "SKIP_END", kShownPlayingLooping, 0.0);
    } else {
        sprite->endCallback = nullptr;
        sprite->SetAnimationByName("STANDARD", kShownPlayingLooping, 0.0);
    }
    sprite->flags |= sprite::kSpriteShown;
    state.lastMode = AutoSwitch();
}

void ToAutoOrSkip()
{
    IndicatorState& state = GetIndicatorState();
    ISprite* sprite = state.sprite;
    if (!Usable(sprite))
        return;
    const bool autoOn = AutoSwitch() != 0;
    // Auto takes precedence when skipping is on too. Going from SKIP to AUTO passes this test and
    // plays AUTO_BEGIN without SKIP_END.
    if (NameIs(*sprite, autoOn ? "AUTO" : "SKIP") || NameIs(*sprite, autoOn ? "AUTO_BEGIN" : "SKIP_BEGIN"))
        return;
    sprite->frameCallback = WatchMode;
    sprite->endCallback = EndToAutoOrSkip;
    // Set before the animation starts because EndToAutoOrSkip and a later ToStandard read
    // shownMode to choose their names.
    state.lastMode = state.shownMode = AutoSwitch();
    sprite->SetAnimationByName(autoOn ? "AUTO_BEGIN" : "SKIP_BEGIN", kShownPlayingLooping, 0.0);
    sprite->flags |= sprite::kSpriteShown;
    DebugPrintf("%s: shows %s", "script/MessageIndicator", autoOn ? "AUTO" : "SKIP");
}

void Refresh()
{
    if (SceneState.auto_mode || SceneState.skipping || SceneState.skip_mode)
        ToAutoOrSkip();
    else
        ToStandard();
}

void Update(double delta)
{
    IndicatorState& state = GetIndicatorState();
    if (!state.enabled || state.hidden) {
        delete state.sprite;
        state.sprite = nullptr;
        return;
    }
    // A file that exists but fails to load gives 0, and the next Update tries again. With no file
    // Create gives 1 and the sprite stays null, which leaves the glyph to Draw.
    if (state.sprite == nullptr && Create() == 0)
        return;
    if (state.sprite != nullptr) {
        const POINT at = IndicatorPoint();
        state.sprite->x = static_cast<float>(at.x);
        state.sprite->y = static_cast<float>(at.y);
        state.sprite->z = 1.0f;
        state.sprite->Advance(delta);
    }
}

void Draw()
{
    IndicatorState& state = GetIndicatorState();
    if (!state.enabled || state.hidden)
        return;
    if (state.sprite != nullptr) {
        if ((state.sprite->flags & sprite::kSpriteShown) != 0) {
            state.sprite->Draw(true);
            state.sprite->drawn = 1;
        }
    } else if (state.visible) {
        DrawGlyph(IndicatorPoint());
    }
}

}  // namespace MessageModeIndicator

POINT IndicatorTuningOffsets(std::int32_t fontSize)
{
    const auto a = static_cast<std::int32_t>(fontSize * 1.1);
    const std::int32_t n = 4 * a / 9;
    // The tiny exponent makes this a slow logarithm near -12500, which the 12500 below cancels. At
    // size 24: a = 26, n = 11, k = -12513, b = -26, so x = -11 + 12513 - 12500 = 2 and y = 11 +
    // 12513 - 11 - 12500 = 13.
    const auto k = static_cast<std::int32_t>(-12483.65 * std::pow(static_cast<double>(n), 0.001));
    const auto b = static_cast<std::int32_t>(fontSize * -1.1);
    return POINT{4 * b / 9 - k - 12500, -4 * b / 9 - k - n - 12500};
}

namespace {

bool IsWide(char16_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6);
}

}  // namespace

std::uint32_t HalfWidthColumns(std::u16string_view line)
{
    std::uint32_t columns = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char16_t c = line[i];
        // A surrogate pair is one character beyond the basic plane, drawn wide.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < line.size() && line[i + 1] >= 0xDC00 && line[i + 1] <= 0xDFFF) {
            columns += 2;
            ++i;
            continue;
        }
        columns += IsWide(c) ? 2 : 1;
    }
    return columns;
}

void SetClickWaitPosition(std::int32_t x, std::int32_t y, std::int32_t characterWidth, std::uint32_t columns)
{
    if (GetBacklogView() != nullptr)
        return;
    // The division columns / 2 below is an integer one, so an odd half column is dropped: 5
    // columns of width 26 from x 100 give 100 + 2.75 * 26 = 171.5, cut to 171.
    const std::int32_t w = characterWidth != 0 ? characterWidth : static_cast<std::int32_t>(MessageFontSize() * 1.1);
    GetIndicatorState().cursor =
        POINT{static_cast<std::int32_t>(x + (columns / 2 + 0.75) * w), y};
}

POINT GetIndicatorPosition()
{
    const IndicatorState& state = GetIndicatorState();
    if (state.scriptPosition.x == kIndicatorPositionUnset)
        return state.cursor;
    const POINT tuned = IndicatorTuningOffsets(MessageFontSize());
    const SceneScreen screen = CurrentSceneScreen();
    const double s = screen.scale;
    // The visual origin is added before truncation and taken off after it, so the rounding falls
    // where it would on the whole screen; IndicatorPoint adds the truncated origin back.
    return POINT{state.cursor.x + static_cast<std::int32_t>(state.scriptPosition.x * s + screen.visualLeft) -
                     static_cast<std::int32_t>(screen.visualLeft) - tuned.x,
                 static_cast<std::int32_t>(state.scriptPosition.y * s + screen.visualTop) -
                     static_cast<std::int32_t>(screen.visualTop) - tuned.y + state.cursor.y};
}

bool IsTextTyped(std::int32_t speedSetting, double sceneDelay)
{
    return TypewriterDelay(speedSetting, sceneDelay) > 0;
}
