/*
 * Collects text and underlines as parts of a page and turns the newest live page into widgets
 * under the viewer's root. Callers fill a page right after open_page; advance then drops dead
 * pages, notices by serial that the top page changed, and lets rebuild realize its parts one
 * advancing call later. Visibility, dimming and backdrop hang on shared tokens of which the viewer
 * keeps only weak references, so the last holder's release runs a destructor that acts back on the
 * viewer. Those destructors lock a weak pointer first, since a token may outlive the viewer.
 */
#include "camp/balloon/balloon_viewer.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "app/startup.h"
#include "base/debug_log.h"
#include "base/numeric.h"
#include "camp/icon_sheets.h"
#include "framework/frame.h"
#include "graphics/text/d3d_font.h"
#include "graphics/text/user_icon.h"
#include "ui/frame_widgets.h"
#include "ui/image_records.h"
#include "ui/line_widgets.h"
#include "ui/text_widgets.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel::camp {

namespace {

constexpr std::int32_t kDefaultIconsImage = 0x3f5;
constexpr std::int32_t kSheerAlphaBase = 224;
constexpr float kWidth = 896.0f;
constexpr float kHeight = 144.0f;
constexpr float kLeft = 192.0f;
constexpr float kTop = 560.0f;
constexpr std::uint32_t kTextColour = 0xff000000;
constexpr std::uint32_t kBattleOutline = 0xfff0f1da;

// The logical y of a quarter line's text baseline.
float line_y(std::int32_t line) { return round_half_even_float(7.0f * static_cast<float>(line) + 16.25f); }

// The description of one piece of text, kept by its page and turned into a fresh widget each time
// the page is rebuilt.
class text_part_t final : public balloon_viewer_t::part_t {
public:
    text_part_t(double column, std::int32_t line, std::int32_t align, std::u16string text, bool angle_tags,
                std::shared_ptr<D3DFont_UserIcon> icons)
        : column_(column), line_(line), align_(align), text_(std::move(text)), angle_tags_(angle_tags),
          icons_(std::move(icons))
    {
    }

    void realize(draw::has_children_t& root, std::vector<std::shared_ptr<draw::node_t>>& widgets,
                 const balloon_viewer_t& viewer) const override
    {
        // A column is 10 units, and ties go to the even number: column 2.25 gives 22.5 and lands
        // on 22.
        const float x = round_half_even_float(static_cast<float>(column_ * 10.0));
        auto widget = std::make_shared<widget::font_text_t>(20, x, line_y(line_), kTextColour, 1.0);
        widget->set_text(text_).set_align(align_, 1);
        widget->icon_sheet = icons_ ? icons_ : viewer.default_icons();
        widget->format_flags &= ~TEXT_GREY_ICONS;
        // The flag is written both ways, so the outcome does not depend on the widget's own
        // default.
        if (angle_tags_)
            widget->format_flags |= TEXT_ANGLE_TAGS;
        else
            widget->format_flags &= ~TEXT_ANGLE_TAGS;
        if (viewer.in_battle()) {
            widget->style = widget::kThickOutlineText;
            widget->style_color = kBattleOutline;
        }
        root.children.enter(std::shared_ptr<draw::node_t>(widget));
        // The caller's list holds the widget until the next rebuild replaces the list.
        widgets.push_back(widget);
    }

private:
    double column_;
    std::int32_t line_;
    std::int32_t align_;
    std::u16string text_;
    bool angle_tags_;
    std::shared_ptr<D3DFont_UserIcon> icons_;
};

class under_line_part_t final : public balloon_viewer_t::part_t {
public:
    under_line_part_t(double start, double end, std::int32_t line, float thickness)
        : start_(start), end_(end), line_(line), thickness_(thickness)
    {
    }

    void realize(draw::has_children_t& root, std::vector<std::shared_ptr<draw::node_t>>& widgets,
                 const balloon_viewer_t&) const override
    {
        // The letterbox offset is divided by the render scale to match the units of columns and
        // lines, while the thickness is multiplied by it.
        const double scale = render_scale();
        const double left = letterboxRect.left / scale;
        const double top = letterboxRect.top / scale;
        const auto x1 = static_cast<float>(round_half_even_double(start_ * 10.0 - left));
        const auto x2 = static_cast<float>(round_half_even_double(end_ * 10.0 - left));
        const auto y = static_cast<float>(round_half_even_double(7.0 * line_ + 16.25 - top + 4.0));
        auto widget = std::make_shared<widget::line_segment_t>(D3DXVECTOR2(x1, y), D3DXVECTOR2(x2, y),
                                                                balloon_viewer_t::kUnderlineColour,
                                                                thickness_ * static_cast<float>(scale), 1.0);
        root.children.enter(std::shared_ptr<draw::node_t>(widget));
        widgets.push_back(widget);
    }

private:
    double start_;
    double end_;
    std::int32_t line_;
    float thickness_;
};

// Releasing the last show token hides the whole root at once, without a fade.
struct show_t {
    std::weak_ptr<base_viewer_t> viewer;
    ~show_t()
    {
        if (const auto owner = viewer.lock())
            owner->root->opacity = 0.0;
    }
};

// One piece of a split text and how far it moves the running line.
struct piece_t {
    std::u16string text;
    std::int32_t advance;
};

std::vector<piece_t> split_pieces(const std::u16string& text)
{
    std::vector<piece_t> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char16_t c = text[i];
        if (c != u'\r' && c != u'\n' && c != u'/') {
            ++i;
            continue;
        }
        // CR LF counts as one separator; the advance follows from its CR, so the pair moves a full
        // line.
        const bool pair = c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
        pieces.push_back({text.substr(start, i - start), c == u'\n' ? 1 : 4});
        i += pair ? 2 : 1;
        start = i;
    }
    // The rest is added even when empty, so an empty text still yields one piece and takes up a
    // full line.
    pieces.push_back({text.substr(start), 4});
    return pieces;
}

}  // namespace

// One dimming level. By the time the destructor runs, the weak entry in sheers_ has expired, so
// the recomputation already passes over it.
class balloon_viewer_t::sheer_t {
public:
    sheer_t(std::weak_ptr<base_viewer_t> viewer, double alpha) : viewer(std::move(viewer)), alpha(alpha) {}
    ~sheer_t()
    {
        if (const auto owner = viewer.lock())
            static_cast<balloon_viewer_t&>(*owner).recompute_target_alpha();
    }

    std::weak_ptr<base_viewer_t> viewer;
    double alpha;
};

// Shared by all live sheers, so the backdrop goes off only when the last of them is released.
class balloon_viewer_t::bokeh_t {
public:
    explicit bokeh_t(std::weak_ptr<widget::balloon_box_t> box) : box(std::move(box)) {}
    ~bokeh_t()
    {
        if (const auto owner = box.lock())
            owner->set_backdrop(false);
    }

    std::weak_ptr<widget::balloon_box_t> box;
};

balloon_viewer_t::balloon_viewer_t(const pre_shared::self_t<balloon_viewer_t>& self, core::core_t& core,
                                   bool in_battle)
    : base_viewer_t(self, core, kDrawOrder), advancer::node_t(kAdvanceOrder), default_icons_(widget::load_icon_sheet(kDefaultIconsImage, kIconCell, "balloon")),
      in_battle_(in_battle)
{
    root->bone = make_translation_bone(kLeft, kTop);
    root->opacity = 0.0;
    core.advancers.add(std::shared_ptr<balloon_viewer_t>(self.reference()));
    // Dividing by the scale keeps the gap at four rendered pixels: at scale 2 it is 2 units.
    const float margin = 4.0f / render_scale();
    box_ = std::make_shared<widget::balloon_box_t>(
        widget::rect_t{margin, margin, kWidth - margin, kHeight - margin}, 1.0);
    root->children.enter(std::shared_ptr<draw::node_t>(box_));
}

balloon_viewer_t::~balloon_viewer_t()
{
    // box_ is declared after these members and would be destroyed before them; clearing here lets
    // the widgets and pages go while it still exists.
    widgets_.clear();
    pages_.clear();
}

std::shared_ptr<void> balloon_viewer_t::show()
{
    // Callers share one token while it lives, so a second show neither blanks the box nor restarts
    // it.
    if (auto live = show_token_.lock())
        return live;
    auto token = std::make_shared<show_t>();
    token->viewer = weak_self();
    root->opacity = 0.0;
    // The root stays transparent until the next advancing frame, where this flag makes the box
    // appear directly at its target alpha.
    just_shown_ = true;
    show_token_ = token;
    return token;
}

std::shared_ptr<void> balloon_viewer_t::make_sheer(std::uint8_t level)
{
    std::shared_ptr<bokeh_t> bokeh = bokeh_.lock();
    if (!bokeh) {
        bokeh = std::make_shared<bokeh_t>(box_);
        box_->set_backdrop(true);
        bokeh_ = bokeh;
    }
    const double alpha = config::tuning_float(kSheerAlphaBase + level, 0.5f);
    // Only expired entries at the end are removed, which is enough for back().lock() below to
    // answer a live sheer.
    while (!sheers_.empty() && sheers_.back().expired())
        sheers_.pop_back();
    std::shared_ptr<sheer_t> sheer;
    if (!sheers_.empty()) {
        sheer = sheers_.back().lock();
        // A level within 0.01 of the newest sheer shares it and keeps that sheer's alpha;
        // otherwise a new one goes on top.
        if (std::fabs(sheer->alpha - alpha) > 0.01)
            sheer.reset();
    }
    if (!sheer) {
        sheer = std::make_shared<sheer_t>(weak_self(), alpha);
        sheers_.push_back(sheer);
    }
    recompute_target_alpha();
    // One handle owns both, so releasing it lets go of the dimming and the backdrop together.
    return std::make_shared<std::pair<std::shared_ptr<sheer_t>, std::shared_ptr<bokeh_t>>>(sheer, bokeh);
}

void balloon_viewer_t::recompute_target_alpha()
{
    while (!sheers_.empty() && sheers_.back().expired())
        sheers_.pop_back();
    // The newest live sheer decides, not the darkest. With 0.5 and then 0.7 held the target is
    // 0.7; releasing the 0.7 returns it to 0.5. Only the target changes here; advance moves the
    // box towards it.
    target_alpha_ = sheers_.empty() ? 1.0 : sheers_.back().lock()->alpha;
}

std::uint32_t balloon_viewer_t::next_serial(std::uint32_t serial)
{
    ++serial;
    return serial == 0 ? 1 : serial;
}

balloon_viewer_t::page_request_t balloon_viewer_t::open_page()
{
    std::erase_if(pages_, [](const auto& entry) { return entry.second.token.expired(); });
    page_serial_ = next_serial(page_serial_);
    auto token = std::make_shared<std::int32_t>(0);
    // One past the highest key keeps the newest page last in the map. Keys are reused: with pages
    // 0 and 1, dropping 1 and opening another gives key 1 again, and only the new serial tells
    // advance that the page changed.
    const std::int32_t key = pages_.empty() ? 0 : pages_.rbegin()->first + 1;
    page_t& page = pages_[key];
    page.token = token;
    page.serial = page_serial_;
    // Map entries do not move when others come or go, so the pointer holds as long as the page
    // does. It must not be used once the token is released, because the page may then be erased.
    return {token, &page.parts};
}

std::int32_t balloon_viewer_t::add_text(const page_request_t& request, std::int32_t line, const std::u16string& text,
                                        bool split, bool angle_tags, double column)
{
    return add_parts(request, line, text, split, angle_tags, column, -1);
}

std::int32_t balloon_viewer_t::add_text_right(const page_request_t& request, std::int32_t line,
                                              const std::u16string& text, bool split, double column)
{
    // Right-hand text is added with angle tags switched off.
    return add_parts(request, line, text, split, false, column, 1);
}

std::int32_t balloon_viewer_t::add_parts(const page_request_t& request, std::int32_t line, const std::u16string& text,
                                         bool split, bool angle_tags, double column, std::int32_t align)
{
    if (request.parts == nullptr)
        return line;
    // The sheet is taken now, because the builder may have popped it by the time the part is
    // realized. Null means the viewer's default icons.
    const std::shared_ptr<D3DFont_UserIcon> icons = icon_stack.empty() ? nullptr : icon_stack.back();
    if (!split) {
        request.parts->push_back(std::make_shared<text_part_t>(column, line, align, text, angle_tags, icons));
        return line + 4;
    }
    for (piece_t& piece : split_pieces(text)) {
        request.parts->push_back(
            std::make_shared<text_part_t>(column, line, align, std::move(piece.text), angle_tags, icons));
        line += piece.advance;
    }
    return line;
}

void balloon_viewer_t::add_underline(const page_request_t& request, std::int32_t line, float thickness,
                                     double start_column, double end_column)
{
    if (request.parts != nullptr)
        request.parts->push_back(std::make_shared<under_line_part_t>(start_column, end_column, line, thickness));
}

void balloon_viewer_t::advance(core::frame_t& frame)
{
    // Frames that do not advance also hold the fade and the rebuild countdown still.
    if (!frame.advancing)
        return;
    if (!show_token_.expired()) {
        if (just_shown_) {
            just_shown_ = false;
            root->opacity = 1.0;
            box_->set_alpha(target_alpha_);
        } else if (box_->alpha != target_alpha_) {
            // The alpha moves by 2 per unit of delta, clamped so that it cannot overshoot: at
            // delta 0.1, going from 1.0 to 0.5 passes 0.8 and 0.6.
            const double step = 2.0 * frame.delta;
            const double alpha = box_->alpha < target_alpha_ ? std::min(target_alpha_, box_->alpha + step)
                                                             : std::max(target_alpha_, box_->alpha - step);
            box_->set_alpha(alpha);
        }
    }
    // A dead page below a live one may wait here, since only the last page is shown; open_page
    // clears those too.
    while (!pages_.empty() && pages_.rbegin()->second.token.expired())
        pages_.erase(std::prev(pages_.end()));
    const std::uint32_t top = pages_.empty() ? 0 : pages_.rbegin()->second.serial;
    if (top != shown_serial_) {
        shown_serial_ = top;
        // The decrement below already runs in this call, so the rebuild comes in the next
        // advancing one. Parts must be added by then: later ones stay unseen until the top serial
        // changes again. Another change restarts the count.
        rebuild_countdown_ = 2;
    }
    if (rebuild_countdown_ > 0 && --rebuild_countdown_ == 0)
        rebuild();
}

void balloon_viewer_t::rebuild()
{
    std::vector<std::shared_ptr<draw::node_t>> built;
    if (!pages_.empty())
        for (const std::shared_ptr<part_t>& part : pages_.rbegin()->second.parts)
            part->realize(*root, built, *this);
    // The old widgets are released only after the new ones are built. With no page left the new
    // list is empty, which clears the text and leaves the box.
    widgets_ = std::move(built);
}

}  // namespace rothmel::camp
