// Drawing of the backlog screen: the darkened scene, the four entries with their names and
// voice marks, the highlighted slot, the scroll buttons and the thumb; all fade in after opening
// and out after closing. The darkened scene and the entries are drawn once into a capture of the
// visual area, again whenever the shown entries change, and the capture is put on screen each
// frame; without a capture they are drawn directly every frame.
#include <algorithm>
#include <cmath>

#include "app/main_window.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/localized_path.h"
#include "base/message_table.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/plane.h"
#include "graphics/device/state_guards.h"
#include "graphics/device/texture.h"
#include "graphics/text/d3d_font.h"
#include "script/scene/backlog_view.h"
#include "script/scene/main_name.h"
#include "script/scene/message_font_cache.h"
#include "script/scene/message_record.h"
#include "script/scene/message_window.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_page.h"
#include "script/scene/scene_sound.h"
#include "script/sprite/sprite.h"
#include "ui/device_guards.h"

namespace {

namespace ds = rothmel::device_state;

constexpr D3DCOLOR kBackdropColour = 0x80000000;
constexpr D3DCOLOR kHighlightColour = 0xC00000A0;
constexpr D3DCOLOR kShadowColour = 0x101010;
constexpr D3DCOLOR kWhite = 0xFFFFFF;
constexpr D3DCOLOR kYellow = 0xFFFF00;
constexpr std::uint32_t kVoiceMarkText = 12;
constexpr std::int32_t kTextColumns = 28;
constexpr D3DCOLOR kCaptureFailedColour = 0xFF000000;
constexpr double kBackdropAlpha = 128.0;  // the backdrop's alpha when fully faded in
constexpr double kHighlightAlpha = 192.0;
constexpr double kOpaque = 255.0;

std::uint8_t AlphaByte(double alpha) { return static_cast<std::uint8_t>(std::clamp(alpha, 0.0, 255.0)); }

D3DCOLOR WithAlpha(D3DCOLOR rgb, double alpha)
{
    return static_cast<std::uint32_t>(AlphaByte(alpha)) << 24 | (rgb & 0xFFFFFF);
}

// The states that drawing text changes, saved on construction and written back in the reverse
// order when the scope ends.
struct TextDrawStates {
    ds::render_state_guard_t blend{D3DRS_ALPHABLENDENABLE, 1};
    ds::render_state_guard_t source{D3DRS_SRCBLEND, D3DBLEND_SRCALPHA};
    ds::render_state_guard_t destination{D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA};
    ds::render_state_guard_t separateAlpha{D3DRS_SEPARATEALPHABLENDENABLE, 0};
    ds::render_state_guard_t alphaTest{D3DRS_ALPHATESTENABLE, 0};
    ds::filter_pair_guard_t filters{D3DTEXF_POINT};
};

struct EntryLayout {
    RECT visual{};
    std::int32_t slot_height = 0;  // Q
    std::int32_t character = 0;    // cs
    std::int32_t line = 0;         // L
    std::int32_t x0 = 0;
};

EntryLayout MakeEntryLayout()
{
    const SceneScreen screen = CurrentSceneScreen();
    EntryLayout layout;
    layout.visual = RECT{static_cast<std::int32_t>(screen.visualLeft), static_cast<std::int32_t>(screen.visualTop),
                         static_cast<std::int32_t>(screen.visualRight), static_cast<std::int32_t>(screen.visualBottom)};
    layout.slot_height = (layout.visual.bottom - layout.visual.top) / kBacklogSlots;
    layout.character = static_cast<std::int32_t>(MessageFontSize() * 1.1);
    layout.line = static_cast<std::int32_t>(layout.character * 1.45);
    layout.x0 = layout.visual.left + (layout.visual.right - layout.visual.left - kTextColumns * layout.character) / 2;
    return layout;
}

std::int32_t TextTop(const EntryLayout& layout, int slot)
{
    const std::int32_t top = layout.visual.top + slot * layout.slot_height;
    return top + (layout.slot_height - 4 * layout.line) / 2;
}

// Shadow, outline and text, all under the draw alpha. A colour tag's colour carries into the
// next run of the same line through `carried`; it colours the text alone, so that the shadow
// and the outline stay dark around the letters after it.
void DrawBacklogText(D3DFont* font, std::int32_t x, std::int32_t y, std::u16string_view text, D3DCOLOR colour, double alpha,
                     D3DCOLOR* carried = nullptr)
{
    if (font == nullptr || font->shared == nullptr || text.empty())
        return;
    const char16_t* begin = text.data();
    const char16_t* end = begin + text.size();
    const float scale[2] = {font->scaleX, font->scaleY};
    const auto pass = [&](const TextOffset* offsets, std::uint32_t count, D3DCOLOR c, std::uint32_t flags,
                          D3DCOLOR* carry) {
        D3DCOLOR pending = carry != nullptr ? *carry : 0;
        D3DCOLOR current = c;
        font->shared->Draw(x, y, offsets, count, begin, end, scale, font, flags, c, &pending, &current, &font->iconSet);
        if (carry != nullptr)
            *carry = current;
    };
    const TextOffset shadow[1] = {{2, 2}};
    const TextOffset outline[4] = {{0, 0}, {-1, -1}, {-1, 0}, {0, -1}};
    const TextOffset plain[1] = {{0, 0}};
    const double outlineAlpha = std::trunc((alpha / 255.0) * (alpha / 255.0) * 255.0);
    const std::uint32_t uncoloured = font->drawFlags | TEXT_IGNORE_COLOR_TAGS;
    pass(shadow, 1, WithAlpha(kShadowColour, alpha), uncoloured, nullptr);
    pass(outline, 4, WithAlpha(kShadowColour, outlineAlpha), uncoloured, nullptr);
    pass(plain, 1, WithAlpha(colour, alpha), font->drawFlags, carried);
}

std::u16string_view Slice(std::u16string_view text, const GRAPHEME::SEGMENT& range)
{
    return text.substr(static_cast<std::size_t>(range.start), static_cast<std::size_t>(range.end - range.start));
}

// A record's line laid out as the window lays out its pages (readings over their words, long
// lines wrapped) and drawn in white; the number of lines it took.
std::int32_t DrawEntryLine(D3DFont* font, std::int32_t x, std::int32_t y, std::u16string_view line, double alpha)
{
    const int window = GetMessageWindows().current;
    const TextLayoutResult laid = LayoutWindowText(window, line, font, x, y, 0, WithAlpha(kWhite, alpha), 0.0, 0.0);
    D3DCOLOR carried = 0;
    for (const LaidRun& run : laid.runs)
        DrawBacklogText(font, run.x, run.y, Slice(line, run.range), kWhite, alpha, &carried);
    D3DFont* ruby = RubyFont(window);
    for (const LaidRuby& reading : laid.ruby)
        DrawBacklogText(ruby, reading.x, reading.y, Slice(line, reading.range), kWhite, alpha);
    return std::max(1, laid.lines);
}

bool VoiceSpriteExists()
{
    static const bool exists = FileExists(CreateFileName(5, u"voice")) != 0;
    return exists;
}

void DrawVoiceMark(BacklogView& view, int slot, const EntryLayout& layout, double alpha, D3DFont* font)
{
    sprite::ISprite*& mark = view.voice_marks[static_cast<std::size_t>(slot)];
    const MessageRecord* record = view.slots[static_cast<std::size_t>(slot)];
    if (record == nullptr || record->voices.empty() || !CanReplaySlotVoice(slot)) {
        if (mark != nullptr && sprite::ISprite::IsLive(mark))
            delete mark;
        mark = nullptr;
        return;
    }
    const std::int32_t textTop = TextTop(layout, slot);
    if (!VoiceSpriteExists()) {
        const char16_t* note = GetLocalText(SystemMessages(), kVoiceMarkText);
        const TextDrawStates states;
        DrawBacklogText(font, layout.x0 - 3 * layout.character, textTop + layout.line, note ? note : u"\u266A", kYellow,
                        alpha);
        return;
    }
    if (mark == nullptr) {
        mark = sprite::ISprite::Create(u"voice", 0);
        if (mark == nullptr)
            return;
        mark->SetAnimationByName("VOICE", sprite::kSpritePlayLoop, 0);
    }
    const double scale = CurrentSceneScreen().scale;
    mark->flags |= sprite::kSpriteShown;
    mark->scaleX = mark->scaleY = static_cast<float>(scale);
    mark->filter = scale == 1.0 ? 1 : 2;
    mark->x = static_cast<float>(layout.x0 - layout.character);
    mark->y = static_cast<float>(textTop + layout.line);
    mark->colour = WithAlpha(kWhite, alpha);
    mark->Draw(true);
}

// The font a record's page was drawn in, else (not installed, not made) the current window's.
D3DFont* EntryFont(const MessageRecord& record)
{
    CacheFont(record.font);
    D3DFont* font = FindCachedFont(record.font);
    return font != nullptr ? font : WindowFont(GetMessageWindows().current);
}

void DrawVoiceMarks(BacklogView& view, double alpha)
{
    const EntryLayout layout = MakeEntryLayout();
    for (int slot = 0; slot < kBacklogSlots; ++slot) {
        const MessageRecord* record = view.slots[static_cast<std::size_t>(slot)];
        DrawVoiceMark(view, slot, layout, alpha,
                      record != nullptr ? EntryFont(*record) : WindowFont(GetMessageWindows().current));
    }
}

// The name and lines of a filled slot, shifted by the origin (the target's top left on the
// screen).
void DrawEntry(const BacklogView& view, int slot, POINT origin, double alpha)
{
    const MessageRecord* record = view.slots[static_cast<std::size_t>(slot)];
    if (record == nullptr)
        return;
    const EntryLayout layout = MakeEntryLayout();
    const std::int32_t left = layout.x0 - origin.x;
    const TextDrawStates states;
    const std::int32_t top = TextTop(layout, slot) - origin.y;
    if (!record->name.empty()) {
        const MainNameRecord& entry = GetMainName(record->name);
        const std::u16string shown = FormatMainName(entry.format, record->name);
        DrawBacklogText(WindowFont(GetMessageWindows().current), left + layout.character * entry.offset, top, shown,
                        kWhite, alpha);
    }
    D3DFont* font = EntryFont(*record);
    std::int32_t y = top + layout.line;
    for (const std::u16string& line : record->lines)
        y += DrawEntryLine(font, left - layout.character, y, line, alpha) * layout.line;
}

void DrawEntries(const BacklogView& view, POINT origin, double alpha)
{
    for (int slot = 0; slot < kBacklogSlots; ++slot)
        DrawEntry(view, slot, origin, alpha);
}

D3DPlane* NamedPlane(const char16_t* name)
{
    auto* plane = new D3DPlane();
    D3D_SetName(plane, name);
    return plane;
}

// The plane's alpha follows the fade: set only when the fade changed since the last draw.
void ApplyFade(D3DPlane* plane, double& lastFade, double fade, double fullAlpha)
{
    if (fade == lastFade)
        return;
    SetPlaneAlpha(plane, AlphaByte(fade * fullAlpha));
    lastFade = fade;
}

D3DPlane* Backdrop(BacklogView& view)
{
    if (view.backdrop == nullptr) {
        view.backdrop = NamedPlane(u"BACK MSG BACK");
        view.backdrop->CreateColourQuad(static_cast<float>(screenWidth), static_cast<float>(screenHeight),
                                        kBackdropColour);
    }
    return view.backdrop;
}

RECT VisualArea() { return MakeEntryLayout().visual; }

// Draws the darkened scene and the entries into the capture. A copy that fails leaves opaque
// black under them; a capture that cannot be drawn into is given up for the direct path.
void TakeCapture(BacklogView& view)
{
    D3DTexture* texture = view.capture->texture;
    if (FAILED(D3D_SetRenderTarget(texture))) {
        DebugPrintf("backlog: the capture cannot be drawn into; the screen is drawn directly");
        view.capture->Release();
        view.capture = nullptr;
        return;
    }
    const D3DVIEWPORT9 whole{0, 0, texture->surfaceWidth, texture->surfaceHeight, 0.0f, 1.0f};
    D3D_Device()->SetViewport(&whole);
    const RECT visual = VisualArea();
    if (FAILED(D3D_CopyBackBuffer(texture, &visual, D3DTEXF_POINT)))
        texture->ColorFill(nullptr, kCaptureFailedColour);
    D3DPlane* backdrop = Backdrop(view);
    SetPlaneAlpha(backdrop, AlphaByte(kBackdropAlpha));
    view.backdrop_fade = -1;
    backdrop->Draw(true);
    DrawEntries(view, POINT{visual.left, visual.top}, kOpaque);
    view.captured = true;
    D3D_SetRenderTarget(nullptr);
}

// The capture over the scene, faded by its plane alpha alone: the copy's own alpha channel
// counts for nothing and the frame's alpha channel keeps what the scene wrote.
void DrawCapture(BacklogView& view, double alpha)
{
    const ds::stage_state_guard_t alphaOp({0, D3DTSS_ALPHAOP}, D3DTOP_SELECTARG1);
    const ds::stage_state_guard_t alphaArg({0, D3DTSS_ALPHAARG1}, D3DTA_DIFFUSE);
    const ds::render_state_guard_t separateAlpha(D3DRS_SEPARATEALPHABLENDENABLE, 1);
    const ds::render_state_guard_t sourceAlpha(D3DRS_SRCBLENDALPHA, D3DBLEND_ZERO);
    const ds::render_state_guard_t destinationAlpha(D3DRS_DESTBLENDALPHA, D3DBLEND_ONE);
    const ds::filter_pair_guard_t filters(D3DTEXF_POINT);  // the plane sets its filter; this brings the old one back
    SetPlaneAlpha(view.capture, AlphaByte(alpha));
    view.capture->Draw(true);
}

void DrawHighlight(BacklogView& view, double fade)
{
    if (view.highlighted < 0)
        return;
    if (view.highlight_bar == nullptr)
        view.highlight_bar = NamedPlane(u"BACK MSG HILIGHT");
    D3DPlane* bar = view.highlight_bar;
    if (view.dirty) {
        const EntryLayout layout = MakeEntryLayout();
        bar->CreateColourQuad(static_cast<float>(layout.visual.right - layout.visual.left),
                              static_cast<float>(layout.slot_height), kHighlightColour);
        bar->position = D3DXVECTOR3(static_cast<float>(layout.visual.left),
                                    static_cast<float>(layout.visual.top + view.highlighted * layout.slot_height), 0.0f);
        bar->flags |= kPlaneMoved;
        view.highlight_fade = -1;  // the new quad carries its vertex alpha
        view.dirty = false;
    }
    ApplyFade(bar, view.highlight_fade, fade, kHighlightAlpha);
    bar->Draw(true);
}

void DrawScrollBar(const BacklogView& view, double alpha)
{
    if (!BacklogScrollBarShown())
        return;
    D3DTexture* picture = view.frame_picture;
    const BacklogScrollGeometry g = BacklogScrollGeometryFor(*picture);
    const D3DCOLOR colour = WithAlpha(kWhite, alpha);
    const std::int32_t w = g.width;
    const std::int32_t h = g.body_height;
    if (view.up.enabled) {
        const RECT source{0, 0, w, h};
        D3D_DrawTextureRect(picture, g.up, &source, colour, 0.0f);
    }
    if (view.down.enabled) {
        const RECT source{w, 0, 2 * w, h};
        D3D_DrawTextureRect(picture, g.down, &source, colour, 0.0f);
    }
    std::optional<std::int32_t> top = BacklogThumbTop(g, view.thumb_position, view.thumb_maximum);
    if (!top)
        return;
    if (view.drag_origin != kNotDragging)
        top = std::clamp(view.drag_origin + view.drag_offset, g.track_top, g.track_top + g.track_length);
    // The caps are the thumb piece's upper and lower halves, the body the whole piece.
    const RECT capTop{g.column_left, *top - g.cap_height, g.column_left + w, *top};
    const RECT body{g.column_left, *top, g.column_left + w, *top + h};
    const RECT capBottom{g.column_left, *top + h, g.column_left + w, *top + h + g.cap_height};
    const RECT capTopSource{2 * w, 0, 3 * w, g.cap_height};
    const RECT bodySource{2 * w, 0, 3 * w, h};
    const RECT capBottomSource{2 * w, h - g.cap_height, 3 * w, h};
    D3D_DrawTextureRect(picture, capTop, &capTopSource, colour, 0.0f);
    D3D_DrawTextureRect(picture, body, &bodySource, colour, 0.0f);
    D3D_DrawTextureRect(picture, capBottom, &capBottomSource, colour, 0.0f);
}

}  // namespace

D3DPlane* MakeBacklogCapture()
{
    if (D3D_Device() == nullptr)
        return nullptr;
    const RECT visual = VisualArea();
    const std::int32_t width = visual.right - visual.left;
    const std::int32_t height = visual.bottom - visual.top;
    if (width <= 0 || height <= 0)
        return nullptr;
    D3DPlane* plane = NamedPlane(u"BACK MSG MESSAGE");
    if (FAILED(plane->CreateTexture(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                                    D3DUSAGE_RENDERTARGET, D3DFMT_UNKNOWN, 0, true))) {
        DebugPrintf("backlog: no capture of %d x %d; the screen is drawn directly", width, height);
        plane->Release();
        return nullptr;
    }
    D3D_SetName(plane->texture, u"BACK MSG MESSAGE");
    plane->position = D3DXVECTOR3(static_cast<float>(visual.left), static_cast<float>(visual.top), 0.0f);
    plane->flags |= kPlaneMoved;
    plane->filter = D3DTEXF_POINT;
    return plane;
}

void DrawBacklog()
{
    BacklogView* view = GetBacklogView();
    if (view == nullptr)
        return;
    double f = view->fade_time / kBacklogFadeSeconds;
    if (view->open)
        f = 1.0 - f;
    f = std::clamp(f, 0.0, 1.0);
    if (!view->open && f <= 0.0) {
        ResetBacklog();
        return;
    }
    if (D3D_Device() == nullptr)
        return;
    // Everything is drawn with ordinary alpha blending unless a step says otherwise.
    const rothmel::menu2::scoped_alpha_blend_on_t blend;
    const rothmel::menu2::scoped_src_blend_alpha_t source;
    const rothmel::menu2::scoped_dest_blend_t destination(D3DBLEND_INVSRCALPHA);
    D3DPlane* backdrop = Backdrop(*view);
    WindowFont(GetMessageWindows().current);  // made now, so that the capture has it
    if (view->capture != nullptr && !view->captured)
        TakeCapture(*view);
    const double alpha = f * kOpaque;
    if (view->captured) {
        DrawCapture(*view, alpha);
    } else {
        ApplyFade(backdrop, view->backdrop_fade, f, kBackdropAlpha);
        backdrop->Draw(true);
        DrawEntries(*view, POINT{0, 0}, alpha);
    }
    DrawHighlight(*view, f);
    // The highlighted slot's text over its quad, so that the quad marks it without dimming it.
    if (view->highlighted >= 0)
        DrawEntry(*view, view->highlighted, POINT{0, 0}, alpha);
    DrawScrollBar(*view, alpha);
    DrawVoiceMarks(*view, alpha);
}
