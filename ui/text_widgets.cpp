/*
 * Two text widgets, one drawing with fonts and one composing numbers from pictures. Setters raise
 * revision counters, and prepare redoes the work whose counter has moved: the font widget then
 * measures its text, the picture widget rebuilds, places or paints its glyph boxes. Font widgets
 * share one data block with the last matrix, its scale and a cache of fonts, so equal requests
 * reuse a font. Drawing relies on the offsets or boxes that prepare left behind.
 */
#include "ui/text_widgets.h"

#include <cmath>
#include <cstdarg>
#include <cstring>

#include "app/startup.h"
#include "base/numeric.h"
#include "graphics/device/state_guards.h"
#include "platform/format.h"

namespace rothmel::widget {
namespace {

constexpr double kSmallCacheScale = 1.35;

std::shared_ptr<font_text_t::data_t> shared_text_data()
{
    // Held weakly: the block lives as long as some widget holds it, and the next widget after that
    // starts with a new one.
    static std::weak_ptr<font_text_t::data_t> current;
    std::shared_ptr<font_text_t::data_t> data = current.lock();
    if (!data) {
        data = std::make_shared<font_text_t::data_t>();
        current = data;
    }
    return data;
}

bool same_values(const bone_t& a, const bone_t& b)
{
    // Compares bytes, so two matrices in different objects count as equal when their contents are
    // the same. A zero of the other sign only costs a new decomposition.
    return a && b && std::memcmp(a.get(), b.get(), sizeof(D3DXMATRIX)) == 0;
}

bool is_identity(const bone_t& bone)
{
    // Tests for the shared identity object, not for identity values; another matrix with the same
    // values just takes the longer way.
    return !bone || bone == GetIdentityBone();
}

D3DXVECTOR2 transformed(const D3DXVECTOR2& point, const bone_t& bone)
{
    if (is_identity(bone)) return point;
    D3DXVECTOR3 p(point.x, point.y, 0.0f);
    D3DXVec3TransformCoord(&p, &p, bone.get());
    return {p.x, p.y};
}

// Swaps the widget's icon sheet into a font for a scope.
class icon_sheet_swap_t {
public:
    icon_sheet_swap_t(D3DFont& font, const std::shared_ptr<D3DFont_UserIcon>& sheet)
        : font_(font), saved_(std::exchange(font.iconSet, sheet))
    {
    }
    ~icon_sheet_swap_t() { font_.iconSet = std::move(saved_); }
    icon_sheet_swap_t(const icon_sheet_swap_t&) = delete;
    icon_sheet_swap_t& operator=(const icon_sheet_swap_t&) = delete;

private:
    D3DFont& font_;
    std::shared_ptr<D3DFont_UserIcon> saved_;
};

}  // namespace

std::uint32_t font_request_kind(std::int32_t widgetKind)
{
    switch (widgetKind) {
    // Request kind 1 has no case of its own in GetFontSpecByKind and ends at the interface font.
    case 1: return 1;
    case 2: return 3;
    case 3: return 5;
    case 4: return 6;
    case 5: return 7;
    case 6: return 8;
    default: return 2;
    }
}

font_text_t::font_text_t(std::uint32_t fontSize, float x, float y, D3DCOLOR color, double alpha)
    : data_(shared_text_data()), font_size_(fontSize)
{
    position = D3DXVECTOR2(x, y);
    this->color = color;
    this->alpha = alpha;
}

font_text_t& font_text_t::set_text(std::u16string text)
{
    // Setting the same text again leaves the revision alone and so causes no new measuring.
    if (text != text_) {
        text_ = std::move(text);
        ++content_revision;
    }
    return *this;
}

font_text_t& font_text_t::set_formatted_text(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    // Formatted into a separate string first, so an argument may point into the text being
    // replaced.
    std::u16string text = platform::vformat(format, args);
    va_end(args);
    return set_text(std::move(text));
}

bool font_text_t::needs_prepare() const
{
    // Looks at the revisions only. A bone that changes by itself is not noticed here and needs a
    // call to prepare.
    return first_prepare_ || shape_seen_.moved(shape_revision) || content_seen_.moved(content_revision);
}

void font_text_t::check_transform(const bone_t& bone)
{
    const bone_t& matrix = bone ? bone : GetIdentityBone();
    if (!first_prepare_ && (matrix == data_->matrix || same_values(matrix, data_->matrix))) return;
    data_->matrix = matrix;
    // Set before the decomposition, so a matrix that cannot be decomposed leaves the scale at 1.
    // As the matrix is already stored, it is not tried again while it stays the same.
    data_->effective_scale = 1;
    first_prepare_ = false;
    const draw::decomposed_bone_t parts = draw::decompose_bone(matrix);
    if (!parts.ok) return;
    data_->translation = parts.translation;
    data_->scale = parts.scale;
    D3DXQuaternionNormalize(&data_->rotation, &parts.rotation);
    const D3DXQUATERNION& q = data_->rotation;
    if (q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1) {
        data_->effective_scale = data_->scale.y;
        return;
    }
    D3DXQUATERNION inverse;
    D3DXQuaternionInverse(&inverse, &q);
    D3DXMATRIX turn;
    D3DXMatrixRotationQuaternion(&turn, &inverse);
    D3DXVECTOR3 turned;
    // The scale is turned back by the rotation and its y taken as the text's scale. For a quarter
    // turn about z with scale (2, 3, 1) that is 2 in size, possibly negative, which choose_font
    // removes with fabs.
    D3DXVec3TransformCoord(&turned, &data_->scale, &turn);
    data_->effective_scale = turned.y;
}

void font_text_t::choose_font()
{
    const float scaled = round_half_even_float(static_cast<float>(font_size_) * data_->effective_scale);
    // At least one pixel, even for a scale of zero. Font size 16 at scale -2 gives 32.
    const std::int32_t p = std::max(static_cast<std::int32_t>(std::fabs(scaled)), 1);
    if (font_ && pixel_size_ == p) return;
    font_.reset();
    pixel_size_ = p;
    const std::uint32_t kind = font_request_kind(font_kind);
    data_t::font_pair_t& pair = data_->fonts[p][static_cast<std::int32_t>(kind)];
    // The cache holds weak references, so it keeps no font alive; a font goes when the last widget
    // using it lets go.
    std::weak_ptr<D3DFont>& slot = alternative_style ? pair.second : pair.first;
    font_ = slot.lock();
    if (font_) return;
    menu2::font_request_t request;
    request.pixel_size = p;
    request.kind = kind;
    request.bold = alternative_style;
    request.antialiased = true;
    request.glyph_cache = uiScale < kSmallCacheScale ? 512 : 1024;
    font_ = menu2::create_shared_font(request);
    // After a failed creation both stay empty, and the next prepare tries again.
    slot = font_;
}

void font_text_t::measure()
{
    offset_x_ = 0;
    offset_y_ = 0;
    if (!font_ || !font_->shared) return;
    TextSize size;
    {
        // Measured with the widget's own icons in place, as draw has them.
        icon_sheet_swap_t swap(*font_, icon_sheet);
        std::int32_t lines = 0;
        font_->shared->MeasureText(size, text_.data(), text_.data() + text_.size(), format_flags & ~kLowFlagBits, &lines,
                                   icon_sheet.get());
    }
    const auto w = static_cast<float>(size.width);
    const auto h = static_cast<float>(size.height);
    // The offset moves the text from its anchor: -1 leaves it starting there, 0 centres it, other
    // values end it there. Text 100 wide and 20 high with both set to 0 gets the offset (-50, -9),
    // since the vertical middle is taken at 0.45 of the height.
    if (horizontal == 0) offset_x_ -= w * 0.5f;
    else if (horizontal != -1) offset_x_ -= w;
    if (vertical == 0) offset_y_ -= h * 0.45f;
    else if (vertical == 1) offset_y_ -= h * 0.8f;
    else if (vertical != -1) offset_y_ -= h;
    offset_x_ = round_half_even_float(offset_x_);
    offset_y_ = round_half_even_float(offset_y_);
}

void font_text_t::prepare(draw::context_t& context)
{
    // The order matters: the transform gives the scale, the scale picks the font, and the font is
    // what measure needs.
    check_transform(context.bone);
    choose_font();
    // Both revisions are taken before the test, because || would skip the second take whenever the
    // first is true.
    const bool shaped = shape_seen_.take(shape_revision);
    const bool changed = content_seen_.take(content_revision);
    if (shaped || changed) measure();
}

void font_text_t::draw(draw::context_t& context)
{
    if (needs_prepare()) prepare(context);
    const D3DCOLOR c = scale_color(color, alpha, context.opacity);
    if ((c >> 24) == 0 || !font_) return;
    device_state::stage_texture_guard_t texture(0u);
    device_state::fvf_guard_t fvf(device_state::no_key{});
    icon_sheet_swap_t swap(*font_, icon_sheet);
    const D3DXVECTOR2 point = transformed(position, context.bone);
    // The offset is added after the transform and is not scaled, because it was measured with a
    // font already made at the scaled size.
    const auto x = static_cast<std::int32_t>(round_half_even_float(point.x + offset_x_));
    const auto y = static_cast<std::int32_t>(round_half_even_float(point.y + offset_y_));
    draw_styled_text(*font_, x, y, c, style, style_color, format_flags, text_);
}

image_text_t::image_text_t(std::int32_t fontId, float x, float y, double alpha, float scale)
    : glyph_table_(image_font_glyphs(fontId)), kerning_table_(image_font_kerning(fontId))
{
    position = D3DXVECTOR2(x, y);
    this->alpha = alpha;
    this->scale = scale;
    round = false;
}

image_text_t::number_t& image_text_t::number_record()
{
    // Made on first use. Until then build_codes yields no codes and the widget has no glyphs.
    if (!number_) number_ = std::make_unique<number_t>();
    return *number_;
}

image_text_t& image_text_t::set_number(std::uint32_t number)
{
    detail::store(number_record().number, number, content_revision);
    return *this;
}

image_text_t& image_text_t::show_leading_glyph()
{
    detail::store(number_record().leading, kLeadingGlyph, content_revision);
    return *this;
}

image_text_t& image_text_t::show_trailing_glyph()
{
    detail::store(number_record().trailing, kLeadingGlyph, content_revision);
    return *this;
}

void image_text_t::build_codes()
{
    codes_.clear();
    if (!number_) return;
    if (number_->leading != kNoGlyph) codes_.push_back(static_cast<std::uint32_t>(number_->leading));
    const std::string digits = std::to_string(number_->number);
    // Digits use the codes 0 to 9. The number 305 with a leading glyph gives kLeadingGlyph, 3, 0,
    // 5.
    for (const char digit : digits) codes_.push_back(static_cast<std::uint32_t>(digit - '0'));
    if (number_->trailing != kNoGlyph) codes_.push_back(static_cast<std::uint32_t>(number_->trailing));
}

void image_text_t::build_glyphs()
{
    glyphs_.clear();
    total_width_ = 0;
    top_ = FLT_MAX;
    bottom_ = -FLT_MAX;
    const std::uint32_t* previous = nullptr;
    for (const std::uint32_t& code : codes_) {
        // A code without a glyph is skipped and previous stays as it was, so kerning pairs the
        // glyphs that really stand side by side.
        if (!has_glyph(*glyph_table_, code)) continue;
        const charcodeinf_entry_t& entry = (*glyph_table_)[code];
        auto box = std::make_shared<image_box_t>(entry.image_id, 0.0f, 0.0f, 1.0f, 1.0);
        box->set_round(round);
        if (box->has_texture()) {
            top_ = std::min(top_, box->local_rect().top);
            bottom_ = std::max(bottom_, box->local_rect().bottom);
        }
        float kerning = 0;
        if (previous != nullptr) {
            const auto first = kerning_table_->find(static_cast<std::uint16_t>(*previous));
            if (first != kerning_table_->end()) {
                const auto second = first->second.find(static_cast<std::uint16_t>(code));
                if (second != first->second.end()) kerning = second->second;
            }
        }
        glyphs_.push_back({kerning, entry, std::move(box)});
        total_width_ += kerning + entry.advance;
        previous = &code;
    }
    // The last glyph counts with its right extent instead of its advance. Two glyphs of advance
    // 10, the last with right extent 8 and no kerning, are 18 wide.
    if (!glyphs_.empty()) total_width_ += glyphs_.back().entry.right_extent - glyphs_.back().entry.advance;
}

void image_text_t::place_glyphs()
{
    if (glyphs_.empty()) return;
    float x0 = round_half_even_float(position.x);
    // Moves 0.15 off the whole pixel, towards the real position: 10.3 becomes 10.15 and 10.7
    // becomes 10.85.
    x0 += x0 <= position.x ? 0.15f : -0.15f;
    const float firstOffset = glyphs_.front().entry.x_offset;
    const float lastOffset = glyphs_.back().entry.x_offset;
    float offset = -firstOffset;
    // With width 18, both end offsets 1 and scale 2, centring gives 9 - 1 = 8, so the first glyph
    // starts 16 left of x0.
    if (horizontal == 0) offset = total_width_ * 0.5f - (firstOffset + lastOffset) * 0.5f;
    else if (horizontal != -1) offset = total_width_ - lastOffset;
    float x = x0 - offset * scale;
    float y = position.y;
    // -1 puts the glyphs' top at the position, 0 their middle, 1 leaves the position as it is, and
    // other values put the bottom there. With top -20, bottom 4 and scale 1 the middle case adds 8
    // to y.
    if (vertical == -1) y -= scale * top_;
    else if (vertical == 0) y -= ((bottom_ - top_) * 0.5f + top_) * scale;
    else if (vertical != 1) y -= scale * bottom_;
    y = round_half_even_float(y);
    for (glyph_t& glyph : glyphs_) {
        const float gx = x + scale * glyph.kerning;
        glyph.box->set_position(gx, y).set_scale(scale, scale);
        x = gx + scale * glyph.entry.advance;
    }
}

void image_text_t::prepare(draw::context_t& context)
{
    if (content_seen_.take(content_revision)) {
        build_codes();
        build_glyphs();
        // New boxes have neither place nor colour yet, so a content change forces the placing, and
        // placing in turn forces the painting.
        shape_seen_.force();
    }
    if (shape_seen_.take(shape_revision)) {
        place_glyphs();
        paint_seen_.force();
    }
    if (paint_seen_.take(paint_revision)) {
        for (glyph_t& glyph : glyphs_) glyph.box->set_color(color).set_alpha(alpha);
    }
    for (glyph_t& glyph : glyphs_) glyph.box->prepare(context);
}

void image_text_t::draw(draw::context_t& context)
{
    // Declared outside the condition so that the filter lasts through the loop. Unrounded glyphs
    // can lie between pixels and are drawn with linear filtering.
    std::optional<sampler_filter_guard_t> filter;
    if (!round) filter.emplace(D3DTEXF_LINEAR);
    for (glyph_t& glyph : glyphs_) glyph.box->draw(context);
}

}  // namespace rothmel::widget
