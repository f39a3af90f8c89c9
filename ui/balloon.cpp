/*
 * Creates balloons, places them by their anchor and draws them. Both factories load the picture
 * first, because cell sizes come from it, then set flags and size and call Position. Text is
 * normalised and wrapped once at creation, so drawing only splits it at line ends. Draw marks the
 * balloon, asks its callback, then paints frame, tail, texts and icon under scoped device states;
 * DrawAll does this for balloons still unmarked. Constructor and destructor keep the global list
 * and the identity table in step with the living objects.
 */
#include "ui/balloon.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "app/startup.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/grapheme.h"
#include "ui/device_guards.h"
#include "ui/live_identity.h"
#include "ui/picture_file_kind.h"

namespace rothmel::menu2 {
namespace {

std::list<CBalloon*>& Balloons()
{
    static std::list<CBalloon*> balloons;
    return balloons;
}

void DrawCell(D3DTexture* texture, float left, float top, float right, float bottom, const D3DRECTF& source,
              D3DCOLOR colour)
{
    D3D_DrawTexture(texture, D3DRECTF{left, top, right, bottom}, &source, colour, 0.0f);
}

// The device state every balloon draw works in, given back at its end.
struct balloon_draw_states_t {
    scoped_address_u_t addressU{D3DTADDRESS_WRAP};
    scoped_address_v_t addressV{D3DTADDRESS_WRAP};
    scoped_filter_t filter{D3DTEXF_POINT};
    scoped_alpha_blend_on_t blend;
    scoped_src_blend_alpha_t source;
    scoped_dest_blend_t destination{D3DBLEND_INVSRCALPHA};
    device_state::stage_texture_guard_t texture{0u};
    device_state::fvf_guard_t fvf{device_state::no_key{}};
};

// What the texts draw under.
struct balloon_text_states_t {
    scoped_z_enable_t depth{0};
    scoped_z_write_off_t depthWrites;
    scoped_alpha_test_t alphaTest{1};
    scoped_alpha_func_t alphaFunction{D3DCMP_GREATER};
    scoped_alpha_ref_t alphaReference{0};
    scoped_address_u_t addressU{D3DTADDRESS_CLAMP};
    scoped_address_v_t addressV{D3DTADDRESS_CLAMP};
};

std::int32_t Width(D3DFont& font, std::u16string_view text)
{
    if (text.empty()) return 0;
    TextSize size;
    font.shared->MeasureText(size, text.data(), text.data() + text.size(), font.drawFlags, nullptr, nullptr);
    return size.width;
}

// Lays one line out into lines no wider than the width: words go whole to the next line; a word
// wider than a line (or text written without spaces) breaks between characters. Each piece is
// measured on its own, so a long text takes time in proportion to its length.
void WrapLine(D3DFont& font, std::u16string_view line, std::int32_t width, std::u16string& out)
{
    // Take 10 units per character and a width of 50. For "aaa bbb" the piece "aaa " brings used to
    // 40; "bbb" would make 70, so the trailing space is removed and a line break goes in before
    // it.
    std::int32_t used = 0;
    bool broken = false;  // a line break was just added: the next line starts at its first ink
    const auto place = [&](std::u16string_view piece) {
        // Trailing spaces do not count against the width: with the same figures "aa bb " stays on
        // one line, as 30 + 20 is not over 50. A piece of spaces alone has empty ink, since npos +
        // 1 is 0.
        const std::u16string_view ink = piece.substr(0, piece.find_last_not_of(u' ') + 1);
        // Testing used > 0 keeps a piece wider than the whole line from leaving an empty line
        // before it; it is placed as it is and the next piece starts a new line.
        if (used > 0 && used + Width(font, ink) > width) {
            while (!out.empty() && out.back() == u' ') out.pop_back();
            out.push_back(u'\n');
            used = 0;
            broken = true;
        }
        if (broken) {
            // A piece of nothing but spaces vanishes here and leaves broken set, so spaces that
            // follow it at the line start are dropped too.
            piece.remove_prefix(std::min(piece.find_first_not_of(u' '), piece.size()));
            if (piece.empty()) return;
            broken = false;
        }
        out.append(piece);
        used += Width(font, piece);
    };
    while (!line.empty()) {
        const std::size_t space = std::min(line.find(u' '), line.size());
        const std::size_t wordEnd = std::min(line.find_first_not_of(u' ', space), line.size());
        const std::u16string_view word = line.substr(0, wordEnd);
        line.remove_prefix(wordEnd);
        // Trailing spaces are left out of this test. space was counted from the old start of line,
        // where word also starts, so it still marks the end of the ink.
        if (Width(font, word.substr(0, space)) <= width) {
            place(word);
            continue;
        }
        // Cutting at graphemes, not UTF-16 units, keeps surrogate pairs and combining marks whole.
        // The first pieces may still fill up the line that earlier words began.
        GRAPHEME::SegmentGraphemes(word.data(), static_cast<std::int32_t>(word.size()), [&](const GRAPHEME::SEGMENT& s) {
            place(word.substr(static_cast<std::size_t>(s.start), static_cast<std::size_t>(s.end - s.start)));
            return true;
        });
    }
}

}  // namespace

std::u16string CBalloon::WrapText(D3DFont& font, std::u16string_view text, std::int32_t width)
{
    // Nothing can be measured without a shared font, and no ink fits a width of zero or less, so
    // the text comes back unchanged.
    if (!font.shared || width <= 0) return std::u16string(text);
    std::u16string out;
    out.reserve(text.size() + text.size() / 16);
    while (true) {
        const std::size_t end = std::min(text.find(u'\n'), text.size());
        WrapLine(font, text.substr(0, end), width, out);
        if (end == text.size()) break;
        out.push_back(u'\n');
        text.remove_prefix(end + 1);
    }
    return out;
}

namespace {

// A number per living object, needed because a new balloon may get the address of a destroyed one.
std::unordered_map<const CBalloon*, std::uint64_t>& BalloonIdentities()
{
    static std::unordered_map<const CBalloon*, std::uint64_t> identities;
    return identities;
}

}  // namespace

// The address is looked up and never followed, so a pointer to a destroyed balloon may be passed.
// 0 means that no living balloon has this address, as the numbers start at 1.
std::uint64_t BalloonIdentity(const CBalloon* balloon)
{
    const auto found = BalloonIdentities().find(balloon);
    return found != BalloonIdentities().end() ? found->second : 0;
}

CBalloon::CBalloon()
{
    static std::uint64_t last = 0;
    Balloons().push_back(this);
    BalloonIdentities()[this] = ++last;
}

// Private, so outside code ends a balloon through Destroy. The balloon gives up its references to
// image and icon here, so whoever sets icon hands a reference over.
CBalloon::~CBalloon()
{
    BalloonIdentities().erase(this);
    Balloons().remove(this);
    ReleaseTextureRef(image);
    ReleaseTextureRef(icon);
}

void CBalloon::Destroy()
{
    delete this;
}

const std::list<CBalloon*>& CBalloon::List()
{
    return Balloons();
}

std::int32_t CBalloon::cell_width() const
{
    return image != nullptr ? static_cast<std::int32_t>(image->imageWidth / 4) : 0;
}

std::int32_t CBalloon::cell_height() const
{
    return image != nullptr ? static_cast<std::int32_t>(image->imageHeight / 4) : 0;
}

bool CBalloon::LoadFramePicture()
{
    const std::u16string path = CreateFileName(kPictureKind, u"balloon");
    if (path.empty() || FAILED(D3D_LoadTexture(&image, path.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED)) ||
        image == nullptr) {
        ReleaseTextureRef(image);
        DebugPrintf("balloon: the picture \"balloon\" is missing");
        return false;
    }
    return true;
}

std::u16string CBalloon::NormaliseText(std::u16string_view text, std::uint32_t flags)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // CR LF is tested first and both characters are consumed, giving one line end; a lone CR
        // is copied through. "1/2" becomes two lines unless kSlashIsText is set.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            out.push_back(u'\n');
            ++i;
        } else if (c == u'/' && (flags & kSlashIsText) == 0) {
            out.push_back(u'\n');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

CBalloon* CBalloon::CreateWithText(std::int32_t x, std::int32_t y, std::u16string_view text,
                                   const FontDescription* font, std::uint32_t flags)
{
    auto* balloon = new CBalloon();
    if (!balloon->LayOutText(x, y, text, font, flags)) {
        balloon->Destroy();
        return nullptr;
    }
    return balloon;
}

bool CBalloon::LayOutText(std::int32_t x, std::int32_t y, std::u16string_view text, const FontDescription* given,
                          std::uint32_t newFlags)
{
    if (!LoadFramePicture()) return false;
    FontDescription description = given != nullptr ? *given : GetUiFontSpec().records[0];
    if (given == nullptr) {
        description.logfont.lfHeight = messageFontHeight;
        description.logfont.lfWeight = 700;
    }
    D3DFont* made = nullptr;
    D3D_CreateFont(&made, description, 0);
    font.reset(made);
    // Normalising has to come before wrapping, since WrapText knows only LF as a line end. An
    // empty text leaves body as it is.
    if (!text.empty()) body = NormaliseText(text, newFlags);
    // No line may be wider than the screen the balloon is kept on, frame included.
    const std::int32_t frame = (icon != nullptr ? 6 : 2) * cell_width();
    if (font) body = WrapText(*font, body, letterboxRect.right - letterboxRect.left - frame);
    anchor = {x, y};
    flags = newFlags;
    TextSize size;
    std::int32_t lines = 0;
    if (font && font->shared) {
        font->shared->MeasureText(size, body.data(), body.data() + body.size(), font->drawFlags, &lines, nullptr);
    }
    // No lines count as one. With a font height of 20 and three lines, line_height is 24 and
    // textHeight is 72 - 4 = 68, without the gap under the last line. A caption adds 24. An icon
    // widens the rectangle by four cells.
    const std::int32_t n = lines == 0 ? 1 : lines;
    const std::int32_t fontHeight = std::abs(description.logfont.lfHeight);
    line_height = fontHeight * 120 / 100;
    const std::int32_t textHeight = line_height * n - fontHeight * 20 / 100;
    rect = {0, 0, (icon != nullptr ? 6 : 2) * cell_width() + size.width,
            (caption.empty() ? textHeight : textHeight + line_height) + 2 * cell_height()};
    Position();
    created = 1;
    text_state = 0;
    callback = nullptr;
    return true;
}

CBalloon* CBalloon::CreateWithSize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                   balloon_callback_t callback, void* user, std::uint32_t flags)
{
    auto* balloon = new CBalloon();
    if (!balloon->LoadFramePicture()) {
        balloon->Destroy();
        return nullptr;
    }
    balloon->anchor = {x, y};
    balloon->line_height = 1;
    balloon->flags = flags;
    // The given size is the inside. With cells of 16, 200 by 80 becomes 232 by 128, or 232 by 112
    // when centred.
    const std::int32_t tailCells = (flags & kCentred) != 0 ? 2 : 3;
    balloon->rect = {0, 0, width + 2 * balloon->cell_width(), height + tailCells * balloon->cell_height()};
    balloon->Position();
    balloon->text_state = 0;
    balloon->callback = callback;
    balloon->user = user;
    // The callback sees the balloon already placed. It must refuse by its return value and not
    // destroy the balloon itself, because the pointer is used again on both paths.
    if (callback != nullptr && callback(balloon, 0, nullptr, user) != 0) {
        balloon->Destroy();
        return nullptr;
    }
    return balloon;
}

void CBalloon::Position()
{
    const std::int32_t w = rect.right - rect.left;
    const std::int32_t h = rect.bottom - rect.top;
    const std::int32_t ch = cell_height();
    std::int32_t top = 0;
    if ((flags & kCentred) != 0) {
        top = anchor.y - h / 2;
    } else {
        // Above the anchor if there is room, otherwise below. With anchor.y 300, height 100 and
        // cells of 16, top is 300 - 100 - 16 = 184 and the bottom 284; the tail runs from 268 for
        // 32 pixels and ends at the anchor. With anchor.y 50 and line_height 24, top is 50 + 24 +
        // 16 - 16 = 74.
        top = anchor.y + (anchor.y < h ? line_height + ch : -h) + (tail_hidden != 0 ? ch : -ch);
    }
    const std::int32_t left = anchor.x - w / 2;
    rect = {left, top, left + w, top + h};
}

// Moves the rectangle without resizing it. The right and bottom tests run last, so they win when
// the balloon is larger than the screen.
void CBalloon::KeepOnScreen()
{
    const RECT& screen = letterboxRect;
    const std::int32_t w = rect.right - rect.left;
    const std::int32_t h = rect.bottom - rect.top;
    if (rect.left < screen.left) rect = {screen.left, rect.top, screen.left + w, rect.bottom};
    if (rect.right > screen.right) rect = {screen.right - w, rect.top, screen.right, rect.bottom};
    if (rect.top < screen.top) rect = {rect.left, screen.top, rect.right, screen.top + h};
    if (rect.bottom > screen.bottom) rect = {rect.left, screen.bottom - h, rect.right, screen.bottom};
}

void CBalloon::DrawFrame() const
{
    const auto cw = static_cast<float>(cell_width());
    const auto ch = static_cast<float>(cell_height());
    const auto L = static_cast<float>(rect.left);
    const auto T = static_cast<float>(rect.top);
    const auto R = static_cast<float>(rect.right);
    const auto B = static_cast<float>(rect.bottom);
    const auto cell = [&](int column, int row) {
        return D3DRECTF{column * cw, row * ch, (column + 1) * cw, (row + 1) * ch};
    };
    // Corners keep the cell size, edges stretch along one axis and the centre along both.
    DrawCell(image, L, T, L + cw, T + ch, cell(0, 0), colour);
    DrawCell(image, R - cw, T, R, T + ch, cell(2, 0), colour);
    DrawCell(image, R - cw, B - ch, R, B, cell(2, 2), colour);
    DrawCell(image, L, B - ch, L + cw, B, cell(0, 2), colour);
    DrawCell(image, L + cw, T, R - cw, T + ch, cell(1, 0), colour);
    DrawCell(image, L + cw, B - ch, R - cw, B, cell(1, 2), colour);
    DrawCell(image, L, T + ch, L + cw, B - ch, cell(0, 1), colour);
    DrawCell(image, R - cw, T + ch, R, B - ch, cell(2, 1), colour);
    DrawCell(image, L + cw, T + ch, R - cw, B - ch, cell(1, 1), colour);
}

void CBalloon::DrawTail() const
{
    const std::int32_t cw = cell_width();
    const std::int32_t ch = cell_height();
    // kTailUp beats kTailNeverTurns. Without either, the tail follows the rectangle as
    // KeepOnScreen left it. Swapping the source's top and bottom below flips the picture.
    const bool up = (flags & kTailUp) != 0 || ((flags & kTailNeverTurns) == 0 && anchor.y < rect.top);
    const float top = static_cast<float>(up ? rect.top - ch - 1 : rect.bottom - ch);
    const float left = static_cast<float>(anchor.x - cw / 2);
    const auto sourceTop = 0.0f;
    const auto sourceBottom = static_cast<float>(2 * ch);
    const D3DRECTF source{static_cast<float>(3 * cw), up ? sourceBottom : sourceTop, static_cast<float>(4 * cw),
                          up ? sourceTop : sourceBottom};
    DrawCell(image, left, top, left + static_cast<float>(cw), top + static_cast<float>(2 * ch), source, colour);
}

void CBalloon::DrawLine(std::int32_t x, std::int32_t y, std::u16string_view line, D3DCOLOR lineColour) const
{
    const auto once = [&](std::int32_t px, std::int32_t py, D3DCOLOR c) {
        font->defaultColor = c;
        DrawTextWithStyle(font.get(), px, py, line.data(), line.data() + line.size(), 0);
    };
    if (lineColour == kBodyColour) {
        once(x, y, lineColour);
        return;
    }
    once(x + 1, y + 1, kBodyColour);
    once(x, y, lineColour);
    // A second, fainter pass strengthens the text: the caption's alpha 0xFF becomes 0x3F, a
    // quarter. Alphas below 4 would give 0, so they skip it.
    if (lineColour >= 0x04000000u) once(x, y, (lineColour >> 26) << 24 | (lineColour & 0x00FFFFFFu));
}

POINT CBalloon::DrawTexts() const
{
    const std::int32_t cw = cell_width();
    const POINT origin{rect.left + (icon != nullptr ? 5 : 1) * cw, rect.top + cell_height()};
    if (text_state < 0 || !font) return origin;
    const D3DCOLOR saved = font->defaultColor;
    std::int32_t y = origin.y;
    if (!caption.empty()) {
        DrawLine(origin.x, y, caption, kCaptionColour);
        y += line_height;
    }
    std::u16string_view rest = body;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(u'\n'), rest.size());
        if (end > 0) {
            DrawLine(origin.x, y, rest.substr(0, end), kBodyColour);
            y += line_height;
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    font->defaultColor = saved;
    return origin;
}

void CBalloon::Draw()
{
    flags |= kDrawn;
    // The mark is already set, so a callback that draws the balloon itself also keeps DrawAll from
    // drawing it again.
    if (callback != nullptr && callback(this, 1, nullptr, user) != 0) return;
    // KeepOnScreen may move rect for this draw. The old one returns only after event 2, so the
    // callback sees where the balloon was drawn and the placement by anchor is kept.
    const RECT placed = rect;
    POINT origin = DrawUnderStates();
    if (callback != nullptr) callback(this, 2, &origin, user);
    rect = placed;
}

POINT CBalloon::DrawUnderStates()
{
    balloon_draw_states_t states;
    if ((flags & kStayOffScreen) == 0) KeepOnScreen();
    if ((flags & kNoFrame) == 0 && image != nullptr) {
        DrawFrame();
        if (tail_hidden == 0) DrawTail();
    }
    // These states last until the function returns, so the icon below is drawn under them too.
    balloon_text_states_t textStates;
    const POINT origin = DrawTexts();
    if (icon != nullptr) {
        const std::int32_t cw = cell_width();
        const std::int32_t ch = cell_height();
        const auto left = static_cast<float>(rect.left + cw);
        const auto top = static_cast<float>(rect.bottom - static_cast<std::int32_t>(ch * 1.4) - 4 * ch);
        D3D_DrawTexture(icon, D3DRECTF{left, top, left + 4.0f * cw, top + 4.0f * ch}, nullptr, 0xFFFFFFFF, 0.0f);
    }
    return origin;
}

void CBalloon::ClearDrawnMarks()
{
    for (CBalloon* balloon : Balloons()) balloon->flags &= ~kDrawn;
}

void CBalloon::DrawAll()
{
    if (Balloons().empty()) return;
    scoped_z_enable_t depth{0};
    scoped_fixed_render_state_t<D3DRS_ZWRITEENABLE, 1> depthWrites;
    scoped_z_func_t depthFunction{D3DCMP_LESSEQUAL};
    scoped_alpha_test_t alphaTest{1};
    scoped_alpha_func_t alphaFunction{D3DCMP_GREATEREQUAL};
    scoped_alpha_ref_t alphaReference{1};
    scoped_filter_t filter{D3DTEXF_POINT};
    // Callbacks may change the list during the walk, so it runs over a copy. Balloons created
    // meanwhile are not in the copy and wait for a later pass.
    const std::list<CBalloon*> snapshot = Balloons();
    for (CBalloon* balloon : snapshot) {
        // A balloon's callback may have destroyed a later one.
        const bool alive = std::find(Balloons().begin(), Balloons().end(), balloon) != Balloons().end();
        if (alive && (balloon->flags & (kDrawn | kOwnerDrawn)) == 0) balloon->Draw();
    }
}

}  // namespace rothmel::menu2
