// Drawing of the backlog screen: the darkened scene, the four entries with their names and
// voice marks, the highlighted slot, the scroll buttons and the thumb; all fade in after opening
// and out after closing.
#include <algorithm>
#include <cmath>

#include "base/file_names.h"
#include "base/localized_path.h"
#include "base/message_table.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/texture.h"
#include "graphics/text/d3d_font.h"
#include "script/backlog_view.h"
#include "script/main_name.h"
#include "script/message_record.h"
#include "script/message_window.h"
#include "script/scene_list.h"
#include "script/scene_page.h"
#include "script/sprite.h"
#include "ui/device_guards.h"

namespace {

constexpr std::int32_t kLogicalWidth = 1280;
constexpr std::int32_t kLogicalHeight = 720;
// WithAlpha replaces the top byte of this and the highlight colour. The factors in DrawBacklog,
// 128 and 192, give the same 0x80 and 0xC0 at full fade.
constexpr D3DCOLOR kBackdropColour = 0x80000000;
constexpr D3DCOLOR kHighlightColour = 0xC00000A0;
constexpr D3DCOLOR kShadowColour = 0x101010;
constexpr D3DCOLOR kWhite = 0xFFFFFF;
constexpr D3DCOLOR kYellow = 0xFFFF00;
constexpr std::uint32_t kVoiceMarkText = 12;
// Width of the text block in character cells, used to centre it in the visual area.
constexpr std::int32_t kTextColumns = 28;

D3DCOLOR WithAlpha(D3DCOLOR rgb, double alpha)
{
    // Clamped before the cast, because a negative value has no defined unsigned result and one
    // above 255 would overflow the top byte. White at alpha 127.5 becomes 0x7FFFFFFF.
    const auto a = static_cast<std::uint32_t>(std::clamp(alpha, 0.0, 255.0));
    return (a << 24) | (rgb & 0xFFFFFF);
}

// Pixel measures shared by the entries, voice marks and highlight, all derived from the current
// screen and font size.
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
    // Both measures are cut to whole pixels. A font size of 24 gives 26.4, so 26 per character,
    // then 37.7, so 37 per line.
    layout.character = static_cast<std::int32_t>(MessageFontSize() * 1.1);
    layout.line = static_cast<std::int32_t>(layout.character * 1.45);
    // Centres the block: in an area from 0 to 1280 with 26-pixel characters it is 728 wide and
    // starts at 276.
    layout.x0 = layout.visual.left + (layout.visual.right - layout.visual.left - kTextColumns * layout.character) / 2;
    return layout;
}

std::int32_t TextTop(const EntryLayout& layout, int slot)
{
    const std::int32_t top = layout.visual.top + slot * layout.slot_height;
    // The block counts as four lines high however many the record has, so text starts at the same
    // height in each slot. With 180-pixel slots and 37-pixel lines the margin is 16, which puts
    // slot 1 at 196.
    return top + (layout.slot_height - 4 * layout.line) / 2;
}

// Shadow, outline and text, all under the draw alpha.
void DrawBacklogText(D3DFont* font, std::int32_t x, std::int32_t y, std::u16string_view text, D3DCOLOR colour, double alpha)
{
    // A missing font draws nothing, so callers can pass on what WindowFont returned without a
    // test.
    if (font == nullptr || font->shared == nullptr || text.empty())
        return;
    const char16_t* begin = text.data();
    const char16_t* end = begin + text.size();
    const float scale[2] = {font->scaleX, font->scaleY};
    // Each pass starts with its own pending and current colour, so nothing the font changes in
    // them carries over to the next.
    const auto pass = [&](const TextOffset* offsets, std::uint32_t count, D3DCOLOR c) {
        D3DCOLOR pending = 0;
        D3DCOLOR current = c;
        font->shared->Draw(x, y, offsets, count, begin, end, scale, font, font->drawFlags, c, &pending, &current,
                           &font->iconSet);
    };
    const TextOffset shadow[1] = {{2, 2}};
    const TextOffset outline[4] = {{0, 0}, {-1, -1}, {-1, 0}, {0, -1}};
    const TextOffset plain[1] = {{0, 0}};
    // The outline's four copies overlap, and their alpha falls with the square of the fade:
    // half-faded text at 127.5 gets an outline of 63, while at 255 both are full.
    const double outlineAlpha = std::trunc((alpha / 255.0) * (alpha / 255.0) * 255.0);
    // Order matters: the shadow lies lowest and the coloured text is drawn last, over the outline.
    pass(shadow, 1, WithAlpha(kShadowColour, alpha));
    pass(outline, 4, WithAlpha(kShadowColour, outlineAlpha));
    pass(plain, 1, WithAlpha(colour, alpha));
}

bool VoiceSpriteExists()
{
    // Looked up on the first call and kept for the rest of the run, so a file that appears later
    // is not noticed.
    static const bool exists = FileExists(CreateFileName(5, u"voice")) != 0;
    return exists;
}

void DrawVoiceMark(BacklogView& view, int slot, const EntryLayout& layout, std::int32_t textTop, double alpha, D3DFont* font)
{
    // A reference into the view, so a mark created or dropped below is remembered for the next
    // frame.
    sprite::ISprite*& mark = view.voice_marks[static_cast<std::size_t>(slot)];
    const MessageRecord* record = view.slots[static_cast<std::size_t>(slot)];
    if (record == nullptr || record->voices.empty() || !CanReplaySlotVoice(slot)) {
        // The sprite may already have been deleted elsewhere. IsLive guards against a second
        // delete, and the pointer is cleared in both cases.
        if (mark != nullptr && sprite::ISprite::IsLive(mark))
            delete mark;
        mark = nullptr;
        return;
    }
    if (!VoiceSpriteExists()) {
        // Without the sprite file a text mark stands in, three characters left of the block and
        // level with the first text line; a note sign is used if the message table has no entry.
        const char16_t* note = GetLocalText(SystemMessages(), kVoiceMarkText);
        DrawBacklogText(font, layout.x0 - 3 * layout.character, textTop + layout.line, note ? note : u"\u266A", kYellow,
                        alpha);
        return;
    }
    if (mark == nullptr) {
        // Created the first time the slot needs it and then reused. A failed creation leaves null,
        // so the next frame tries again.
        mark = sprite::ISprite::Create(u"voice", 0);
        if (mark == nullptr)
            return;
        mark->SetAnimationByName("VOICE", sprite::kSpritePlayLoop, 0);
    }
    const double scale = CurrentSceneScreen().scale;
    // Place, scale and colour are set anew each frame, because the layout follows the screen and
    // the alpha follows the fade.
    mark->flags |= sprite::kSpriteShown;
    mark->scaleX = mark->scaleY = static_cast<float>(scale);
    mark->filter = scale == 1.0 ? 1 : 2;
    mark->x = static_cast<float>(layout.x0 - layout.character);
    mark->y = static_cast<float>(textTop + layout.line);
    mark->colour = WithAlpha(kWhite, alpha);
    mark->Draw(true);
}

void DrawEntries(BacklogView& view, double alpha)
{
    const EntryLayout layout = MakeEntryLayout();
    // Entries use the current message window's font, while the measures come from MessageFontSize.
    D3DFont* font = WindowFont(GetMessageWindows().current);
    for (int slot = 0; slot < kBacklogSlots; ++slot) {
        const MessageRecord* record = view.slots[static_cast<std::size_t>(slot)];
        if (record == nullptr)
            continue;
        const std::int32_t top = TextTop(layout, slot);
        if (!record->name.empty()) {
            const MainNameRecord& entry = GetMainName(record->name);
            const std::u16string shown = FormatMainName(entry.format, record->name);
            // The name's offset counts characters, not pixels: an offset of 2 with 26-pixel
            // characters moves it 52 to the right.
            DrawBacklogText(font, layout.x0 + layout.character * entry.offset, top, shown, kWhite, alpha);
        }
        // The name's line is left free even for a record without a name, so the text lines of all
        // entries stay aligned.
        std::int32_t y = top + layout.line;
        for (const std::u16string& line : record->lines) {
            DrawBacklogText(font, layout.x0 - layout.character, y, line, kWhite, alpha);
            y += layout.line;
        }
        DrawVoiceMark(view, slot, layout, top, alpha, font);
    }
}

void DrawScrollBar(const BacklogView& view, double alpha)
{
    // The picture is dereferenced below without a test, so the bar may count as shown only while
    // frame_picture is loaded.
    if (!BacklogScrollBarShown())
        return;
    D3DTexture* picture = view.frame_picture;
    const BacklogScrollGeometry g = BacklogScrollGeometryFor(*picture);
    const D3DCOLOR colour = WithAlpha(kWhite, alpha);
    const std::int32_t w = g.width;
    const std::int32_t h = g.body_height;
    // The picture holds three pieces side by side, each w wide: up button, down button and thumb.
    // A disabled button is left out altogether.
    if (view.up.enabled) {
        const RECT source{0, 0, w, h};
        D3D_DrawTextureRect(picture, g.up, &source, colour, 0.0f);
    }
    if (view.down.enabled) {
        const RECT source{w, 0, 2 * w, h};
        D3D_DrawTextureRect(picture, g.down, &source, colour, 0.0f);
    }
    // Without a value there is no thumb to draw, and the buttons above stay on their own.
    std::optional<std::int32_t> top = BacklogThumbTop(g, view.thumb_position, view.thumb_maximum);
    if (!top)
        return;
    // During a drag the thumb follows the pointer, not the scroll position, but stays within its
    // track. Origin 100 and offset 50, on a track from 80 with length 60, give 150, held at 140.
    if (view.drag_origin != kNotDragging)
        top = std::clamp(view.drag_origin + view.drag_offset, g.track_top, g.track_top + g.track_length);
    // The caps are the thumb piece's upper and lower halves, the body the whole piece.
    const RECT capTop{g.column_left, *top - g.cap_height, g.column_left + w, *top};
    // The top marks the body, and the caps extend beyond it. With h 40, caps of 20 and a top of
    // 100, the pieces cover 80 to 100, 100 to 140 and 140 to 160.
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

// Draws back to front and also ends the closing: the backlog is reset by the first draw that finds
// the fade finished, not by the closing itself.
void DrawBacklog()
{
    BacklogView* view = GetBacklogView();
    if (view == nullptr)
        return;
    // The fade time is what remains, in both directions. With a quarter left, f is 0.75 while
    // opening and 0.25 while closing.
    double f = view->fade_time / kBacklogFadeSeconds;
    if (view->open)
        f = 1.0 - f;
    f = std::clamp(f, 0.0, 1.0);
    if (!view->open && f <= 0.0) {
        // The view must not be used after the reset, hence the return.
        ResetBacklog();
        return;
    }
    // These three are named objects so that they last until the function returns and cover all the
    // drawing below, which blends by source alpha.
    rothmel::menu2::scoped_alpha_blend_on_t blend;
    rothmel::menu2::scoped_src_blend_alpha_t source;
    rothmel::menu2::scoped_dest_blend_t destination(D3DBLEND_INVSRCALPHA);
    const RECT screen{0, 0, kLogicalWidth, kLogicalHeight};
    D3D_ColorFillRect(&screen, WithAlpha(kBackdropColour, f * 128.0));
    const double alpha = f * 255.0;
    DrawEntries(*view, alpha);
    // A negative value means that no slot is highlighted. The bar is filled after the entries, so
    // it tints their text as well.
    if (view->highlighted >= 0) {
        const EntryLayout layout = MakeEntryLayout();
        // Uses the same slot height as the entries, so bar and text line up: slot 2 at 180 pixels
        // covers 360 to 540.
        const std::int32_t top = layout.visual.top + view->highlighted * layout.slot_height;
        const RECT row{layout.visual.left, top, layout.visual.right, top + layout.slot_height};
        D3D_ColorFillRect(&row, WithAlpha(kHighlightColour, f * 192.0));
        view->dirty = false;
    }
    DrawScrollBar(*view, alpha);
}
