/*
 * Keeps a list of caption tables, each with a weak link to its owner, and draws the newest one
 * whose owner is still alive as texts over a shaded box. Viewers add tables through show_table;
 * advance notices when the newest owner has let go, and lay_out then falls back to an older table.
 * The texts are rebuilt at each layout, while the box lasts until the number of lines changes.
 * get_captions makes the instance the camp holds and registers it for advancing.
 */
#include "camp/viewers/captions.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "camp/camp_scene.h"
#include "camp/icon_sheets.h"
#include "framework/draw_bone.h"
#include "ui/box_widgets.h"
#include "ui/image_records.h"
#include "ui/text_widgets.h"

namespace rothmel::camp {
namespace {

// The other x values here are offsets from this point, so right-aligned texts end at 1280 - 55 =
// 1225.
constexpr float kRootX = 1280.0f;
constexpr float kRootY = 60.0f;
constexpr float kTextRight = -55.0f;
constexpr float kBoxLeft = -448.0f;
constexpr std::uint32_t kCaptionFontSize = 17;
constexpr std::int32_t kCaptionsAdvanceOrder = 0x7ffffffa;

}  // namespace

captions_t::captions_t(core::core_t& core)
    : advancer::node_t(kCaptionsAdvanceOrder), root_(std::make_shared<draw::has_children_t>(kDrawOrder, 0.0f)),
      icons_(widget::load_icon_sheet(kIconsImage, kIconCell, "captions"))
{
    root_->bone = make_translation_bone(kRootX, kRootY);
    core.draw_nodes.enter(std::shared_ptr<draw::node_t>(root_));
}

captions_t::~captions_t()
{
    widgets_.clear();
    box_.reset();
}

void captions_t::show_text(const std::u16string& text, const std::shared_ptr<void>& owner, bool replace)
{
    show_table({{0, {caption_cell_t{text, 1, 1}}}}, owner, replace);
}

void captions_t::show_table(const caption_table_t& table, const std::shared_ptr<void>& owner, bool replace)
{
    if (replace) entries_.clear();
    else drop_expired();
    // The entry holds the owner weakly, so a null owner counts as expired and lay_out drops its
    // table at once.
    entries_.push_back({table, owner});
    lay_out();
}

void captions_t::advance(core::frame_t&)
{
    if (drop_expired()) lay_out();
}

bool captions_t::drop_expired()
{
    bool dropped = false;
    // Entries leave from the newest end. An expired one beneath a live one stays until those above
    // it are gone, and shown() passes over it.
    while (!entries_.empty() && entries_.back().owner.expired()) {
        entries_.pop_back();
        dropped = true;
    }
    return dropped;
}

const caption_table_t* captions_t::shown() const
{
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry)
        if (!entry->owner.expired()) return &entry->table;
    return nullptr;
}

std::vector<std::u16string> captions_t::shown_texts() const
{
    std::vector<std::u16string> texts;
    // Within a line the texts come right to left, the order in which place_line adds them.
    for (const auto& node : widgets_)
        if (const auto* text = dynamic_cast<const widget::font_text_t*>(node.get())) texts.push_back(text->text());
    return texts;
}

void captions_t::lay_out()
{
    std::vector<std::shared_ptr<draw::node_t>> previous = std::move(widgets_);
    widgets_.clear();
    for (const auto& node : previous) root_->children.remove(node.get());
    drop_expired();
    const caption_table_t* table = shown();
    if (table == nullptr) {
        if (box_) root_->children.remove(box_.get());
        box_.reset();
        line_count_ = 0;
        return;
    }
    // The highest key sets the height, so gaps count as blank lines: keys 0 and 2 give 3 lines. An
    // empty table still gets 1.
    const std::uint32_t lines = table->empty() ? 1u : static_cast<std::uint32_t>(std::max(table->rbegin()->first, 0) + 1);
    if (lines != line_count_ || !box_) {
        line_count_ = lines;
        // The lines are centred on the root: for 3 lines middle is 20, they stand at -20, 0 and
        // 20, and the box runs from -42 to 27.
        const float middle = static_cast<float>((lines - 1) * kPitch) * 0.5f;
        first_line_y_ = -middle;
        if (box_) root_->children.remove(box_.get());
        box_ = std::make_shared<widget::gradation_box_t>(
            widget::rect_t{kBoxLeft, round_half_even_float(-22.1f - middle), 0.0f, round_half_even_float(middle + 6.8f)},
            widget::kLeft, 0xa0000000, 0x00000000, 1.0, 179.2f);
        root_->children.enter(std::shared_ptr<draw::node_t>(box_));
    }
    for (const auto& [line, cells] : *table)
        place_line(cells, first_line_y_ + static_cast<float>(line * kPitch));
}

void captions_t::place_line(const std::vector<caption_cell_t>& cells, float y)
{
    float x = kTextRight;
    // Cells are placed from the right edge leftwards, each using up its width. For a left-aligned
    // cell of 50 followed by a right-aligned one of 100, the second is anchored at -55 and the
    // first at -205, its own left edge.
    for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
        if (cell->width == 0) continue;
        const auto width = static_cast<float>(cell->width);
        const float anchor = cell->align < 0 ? x - width : cell->align == 0 ? x - width * 0.5f : x;
        auto text = std::make_shared<widget::font_text_t>(kCaptionFontSize, anchor, y, 0xffffffff, 1.0);
        text->set_text(cell->text).set_align(cell->align, 1);
        text->style = widget::kOutlineText;
        text->icon_sheet = icons_;
        text->format_flags &= ~0x800u;
        root_->children.enter(std::shared_ptr<draw::node_t>(text));
        widgets_.push_back(std::move(text));
        x -= width;
    }
}

std::shared_ptr<captions_t> get_captions()
{
    // The newest scene, already while it builds its viewers: a purse shown at construction
    // must not wait for the process that will run the scene.
    const std::shared_ptr<system_t> camp = current_camp().lock();
    if (!camp) return nullptr;
    if (!camp->captions) {
        camp->captions = std::make_shared<captions_t>(*camp);
        camp->advancers.add(std::shared_ptr<advancer::node_t>(camp->captions));
    }
    return camp->captions;
}

}  // namespace rothmel::camp
