// The message-mode indicator: a small animated sprite at the end of the message text that rests
// ("STANDARD") in normal play and turns into and out of the auto ("AUTO_BEGIN", "AUTO",
// "AUTO_END") and skip ("SKIP_BEGIN", "SKIP", "SKIP_END") states; without its sprite file a
// bobbing "▼" stands in. Also the small pacing questions the scene asks about a page.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/win/win_types.h"

namespace sprite {
class ISprite;
}

inline constexpr const char16_t* kIndicatorSpriteName = u"indicator";
inline constexpr std::int32_t kIndicatorPositionUnset = 0x7FFFFFFF;

struct IndicatorState {
    sprite::ISprite* sprite = nullptr;
    bool visible = false;
    std::int32_t lastMode = 0;
    std::int32_t shownMode = 0;
    bool enabled = true;
    bool hidden = false;
    bool followText = false;
    int filePresent = -1;  // -1: not tested yet
    POINT cursor{};        // where the page's text ends
    POINT scriptPosition{kIndicatorPositionUnset, 0};
};
IndicatorState& GetIndicatorState();

namespace MessageModeIndicator {
// 1 on success or when nothing is to be made; 0 when the file exists but does not load.
int Create();
void Destroy();
bool Show(bool show);
// Per frame from the scene's update: makes or deletes the sprite, places and advances it.
void Update(double delta);
// From the scene's draw: the sprite, or the glyph when there is no sprite file.
void Draw();
void ToStandard();
void ToAutoOrSkip();
void Refresh();
}  // namespace MessageModeIndicator

// The indicator's tuned offsets from the text cursor for a font size (X 2, Y 13 at 24).
POINT IndicatorTuningOffsets(std::int32_t fontSize);
// The width of a plain line in half-width columns: wide (East Asian) characters take two.
std::uint32_t HalfWidthColumns(std::u16string_view line);
// Remembers where the page's text ends: `columns` half-width columns from x on the line at y,
// with `characterWidth` per full-width character (0: trunc(font size * 1.1)). Ignored while a
// backlog view exists.
void SetClickWaitPosition(std::int32_t x, std::int32_t y, std::int32_t characterWidth, std::uint32_t columns);
// Where the indicator goes when it follows the text.
POINT GetIndicatorPosition();
// Whether text is typed out: the delay per character (the per-scene delay when >= 0, else the
// message speed's) is above 0.
bool IsTextTyped(std::int32_t speedSetting, double sceneDelay);
