/*
 * Draws the panel from widgets kept in two lists: the main rows (name, difficulty, level,
 * experience, companion) and the part rows (four values, worn items). refresh() rebuilds both,
 * while refresh_part() rebuilds the part rows alone. Preview and remark handles belong to the
 * callers; the viewer keeps weak pointers and shows the newest one still held. A released remark
 * redraws the panel from its own destructor, whereas a released preview is noticed in advance().
 * Script variable 0 supplies the member whose values are shown.
 */
#include "camp/viewers/status_viewer.h"

#include <algorithm>
#include <array>

#include "app/startup.h"
#include "base/debug_log.h"
#include "base/numeric.h"
#include "camp/camp_links.h"
#include "camp/facilities.h"
#include "camp/icon_sheets.h"
#include "camp/text/checked_format.h"
#include "camp/viewers/money_viewer.h"
#include "script/host/script_variables.h"
#include "ui/image_records.h"
#include "ui/line_widgets.h"
#include "ui/text_widgets.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/game_store.h"

namespace rothmel::camp {
namespace {

constexpr float kRowPitch = 24.0f;
constexpr std::uint32_t kStatusFontSize = 20;
constexpr std::uint32_t kOutlineColour = 0xff000000;
constexpr std::uint32_t kUnderlineColour = 0xff6e69f1;
constexpr std::int32_t kPortraitBase = 0x21100000;
constexpr std::uint8_t kBestLevelOnlyWhenBelow = 0x08;
constexpr std::uint8_t kNoExperience = 0x40;
// Variables 15 and 16 name a companion the script points out: its unit and the member it is
// shown for.
constexpr std::uint32_t kNamedUnit = 15;
constexpr std::uint32_t kNamedFor = 16;

// These ids are looked up in text group 0 through CampText(0, id). Character names come from group
// 1 and difficulty names from group 10.
constexpr text_id kArrow = 4;
constexpr text_id kHidden = 17;
constexpr text_id kElsewhere = 107;
constexpr text_id kEmptyWornSlot = 108;
constexpr text_id kNamedLabel = 143;
constexpr text_id kNameLine = 287;
constexpr text_id kStatusLevelLabel = 288;
constexpr text_id kBestLevel = 289;
constexpr text_id kToNext = 290;
// First of four consecutive labels: rows 0 to 3 read ids 293 to 296.
constexpr text_id kStatusFirstValueLabel = 293;

// Columns of the panel.
constexpr float kValueRight = 110.0f;
// On a status row the current value ends at 110, the arrow at 140 and the changed value at 200, so
// the three don't overlap while the numbers stay short.
constexpr float kMarkerRight = 140.0f;
constexpr float kNewValueRight = 200.0f;

bool names_a_companion()
{
    // Index 16 is the highest one read, hence at least 17 entries; a shorter section counts as
    // naming nobody. Code that has passed this test may index 0, 15 and 16 directly.
    const auto& values = ivalue_section();
    return values.size() >= 17 && values[kNamedUnit] != 0 && values[kNamedFor] != 0;
}

std::int32_t portrait_icon(std::int32_t unit)
{
    if (unit == 0) return 0;
    // The low 20 bits of the unit id select the image record: unit 0x12345678 keeps 0x45678 and
    // looks up 0x21145678. A missing record gives icon code 0.
    const imageinf_t* image = find_imageinf(kPortraitBase | (unit & 0xfffff));
    return image != nullptr ? image->icon_code : 0;
}

// The empty slot's icon: the weapon kinds the member may wield pick the first slot's picture.
std::int32_t empty_slot_icon(std::int32_t unit, std::size_t slot)
{
    std::int32_t image_id = 0;
    if (slot == 0) {
        const info::unitinf_t* record = find_unitinf(unit);
        const auto kinds = static_cast<std::uint8_t>(record != nullptr ? record->word_20 & 0xff : 0);
        // The lowest set bit wins, because the loop stops once image_id is set: kinds 0x0c has
        // bits 2 and 3, which gives 0x21000022. Bits 5 to 7 are ignored, and with none of the five
        // set the function returns 0.
        for (std::int32_t bit = 0; bit < 5 && image_id == 0; ++bit)
            if ((kinds & (1u << bit)) != 0) image_id = 0x21000020 + bit;
    } else {
        image_id = slot == 1 ? 0x21000030 : 0x21000040;
    }
    if (image_id == 0) return 0;
    const imageinf_t* image = find_imageinf(image_id);
    return image != nullptr ? image->icon_code : 0;
}

const info::difficultyinf_t& difficulty()
{
    const info::difficultyinf_t* found = find_difficultyinf(GetVar("Difficulty"));
    // Falling back to the default record lets callers read flags and id without a null check.
    return found != nullptr ? *found : default_difficultyinf();
}

std::u16string coloured(std::uint32_t colour, const std::u16string& text)
{
    return format_checked(u"[%06x]%s", {static_cast<std::int32_t>(colour), text});
}

}  // namespace

status_viewer_t::remarkable_t::~remarkable_t()
{
    // By the time this runs the last handle is gone, so the viewer's weak pointer to this remark
    // has already expired and the refresh drops it. If the viewer went first, lock() gives null
    // and nothing is redrawn.
    if (const auto owner = std::dynamic_pointer_cast<status_viewer_t>(viewer.lock())) owner->refresh();
}

float status_viewer_t::panel_height()
{
    // Without a companion 10.6 * 24 - 2 = 252.4 rounds to 252; with one 12.1 * 24 - 2 = 288.4
    // rounds to 288.
    const float extra = names_a_companion() ? 1.5f : 0.0f;
    return round_half_even_float((extra + 10.6f) * kRowPitch - 2.0f);
}

status_viewer_t::status_viewer_t(const pre_shared::self_t<status_viewer_t>& self, system_t& system)
    : base_status_viewer_t(self, system, kLeft, kTop, kLeft + kWidth, kTop + panel_height()),
      advancer::node_t(kAdvanceOrder), system_(&system), icons_(widget::load_icon_sheet(kIconsImage, kIconCell, "status"))
{
    system.advancers.add(std::shared_ptr<status_viewer_t>(self.reference()));
}

status_viewer_t::~status_viewer_t()
{
    part_widgets_.clear();
    main_widgets_.clear();
}

void status_viewer_t::add_text(std::vector<std::shared_ptr<draw::node_t>>& into, const std::u16string& text, float x,
                               float y, std::int32_t align, bool icons)
{
    // The widget ends up in two places: root->children, and the list in into, through which a
    // later rebuild finds and removes it. Callers pass align -1 for text starting at x and 1 for
    // text ending at x.
    auto widget = std::make_shared<widget::font_text_t>(kStatusFontSize, x, y, 0xffffffff, 1.0);
    widget->set_text(text).set_align(align, -1);
    widget->style = widget::kOutlineText;
    widget->style_color = kOutlineColour;
    if (icons) widget->icon_sheet = icons_;
    root->children.enter(std::shared_ptr<draw::node_t>(widget));
    into.push_back(std::move(widget));
}

// On device pixels: the letterbox origin is taken out before rounding.
void status_viewer_t::add_underline(std::vector<std::shared_ptr<draw::node_t>>& into, float y)
{
    const float scale = render_scale();
    const float left = static_cast<float>(letterboxRect.left) / scale;
    const float top = static_cast<float>(letterboxRect.top) / scale;
    // The line lies 10 units below the row's y. With a scale of 1.5 and a letterbox top of 30
    // pixels, top is 20, so row y 92 puts the line at 82.
    const float line_y = round_half_even_float(y - top + 10.0f);
    auto line = std::make_shared<widget::line_segment_t>(D3DXVECTOR2(round_half_even_float(-left), line_y),
                                                          D3DXVECTOR2(round_half_even_float(kWidth - left), line_y),
                                                          kUnderlineColour, 1.75f * scale, 1.0);
    root->children.enter(std::shared_ptr<draw::node_t>(line));
    into.push_back(std::move(line));
}

void status_viewer_t::refresh()
{
    if (first_refresh_) {
        // Cleared before registering, so later refreshes add no second listener. The registration
        // waits for this call because it needs shared_from_this(), which relies on an existing
        // owner. The listener pointer shares ownership with the viewer but points at its
        // on_switch_player_t base.
        first_refresh_ = false;
        if (const auto self = std::dynamic_pointer_cast<status_viewer_t>(shared_from_this()))
            system_->listeners.push_back(std::shared_ptr<on_switch_player_t>(self, self.get()));
    }
    // The old widgets stay alive in this local until they are removed by raw pointer at the end.
    // Their addresses therefore can't be reused by the new widgets, and the removal can't hit a
    // new one.
    std::vector<std::shared_ptr<draw::node_t>> old = std::move(main_widgets_);
    main_widgets_.clear();
    build_main_rows();
    refresh_part(get_ivalue(0));
    for (const auto& widget : old) root->children.remove(widget.get());
}

void status_viewer_t::build_main_rows()
{
    // Without an io object the summary keeps its default values and the rows are still built.
    io_t::player_summary_t summary;
    if (system_->io_raw != nullptr) system_->io_raw->get_player_summary(summary);
    const info::difficultyinf_t& mode = difficulty();
    float y = 8.0f;
    add_text(main_widgets_, format_checked(CampText(0, kNameLine), {portrait_icon(summary.character), CampText(1, summary.character)}),
             0.0f, y, -1, true);
    if (GetVar("Difficulty") != 0)
        if (const std::u16string name = CampText(10, mode.id); !name.empty()) add_text(main_widgets_, name, kWidth, y, 1, true);
    y += kRowPitch;
    add_text(main_widgets_, CampText(0, kStatusLevelLabel), 0.0f, y, -1, false);
    add_text(main_widgets_, decimal_text(summary.level), kValueRight, y, 1, false);
    const bool outside_battle = system_->facility_raw != nullptr && system_->facility_raw->no_battle_advance;
    // With the flag set, the best level appears if it is nonzero and differs from the current one:
    // level 10 with best 25 shows it, best 10 doesn't. Without the flag it appears even when equal
    // or 0. Both cases need a facility with no_battle_advance set.
    const bool only_when_below = (mode.flags & kBestLevelOnlyWhenBelow) != 0;
    if (outside_battle && (!only_when_below || (summary.best_level != 0 && summary.best_level != summary.level)))
        add_text(main_widgets_, format_checked(CampText(0, kBestLevel), {summary.best_level}), kValueRight, y, -1, false);
    y += kRowPitch;
    const std::int32_t to_next = (mode.flags & kNoExperience) != 0 ? 0 : summary.missing;
    add_text(main_widgets_, format_checked(CampText(0, kToNext), {to_next}), kWidth, y, 1, false);
    if (!names_a_companion()) return;
    const auto& values = ivalue_section();
    // 264 + 10 + 12 = 286, a fixed position below the worn items, whose last row starts at 242.
    const float named_y = round_half_even_float(kRowPitch * 11.0f + 10.0f + kRowPitch * 0.5f);
    add_text(main_widgets_, CampText(0, kNamedLabel), 0.0f, named_y, -1, false);
    // The companion's name appears just while the member it belongs to is the one in variable 0;
    // for other members the kElsewhere text takes its place.
    const std::u16string named = values[kNamedFor] == values[0] ? CampText(1, values[kNamedUnit]) : CampText(0, kElsewhere);
    add_text(main_widgets_, named, round_half_even_float(kRowPitch * 2.25f), named_y, -1, false);
}

// Trims from the back, so the last entry left is the newest preview still held. With A and then B
// handed out, releasing B brings A back; releasing A first leaves its expired entry in place
// behind B.
void status_viewer_t::drop_expired_previews()
{
    while (!previews_.empty() && previews_.back().expired()) previews_.pop_back();
}

std::shared_ptr<status_viewer_t::equipment_t> status_viewer_t::newest_preview()
{
    drop_expired_previews();
    return previews_.empty() ? nullptr : previews_.back().lock();
}

void status_viewer_t::refresh_part(std::int32_t unit)
{
    std::vector<std::shared_ptr<draw::node_t>> old = std::move(part_widgets_);
    part_widgets_.clear();
    io_t* io = system_->io_raw;
    // An io object that isn't ready hides the numbers and their changes behind the kHidden text;
    // labels, underline and worn items are still drawn.
    const bool visible = io == nullptr || io->is_ready();
    while (!remarks_.empty() && remarks_.back().expired()) remarks_.pop_back();
    const auto remark = remarks_.empty() ? nullptr : remarks_.back().lock();
    remark_line_ = remark ? remark->line : kNoRemark;
    io_t::equip_preview_t values;
    // A held preview takes precedence over the live values. Its figures were computed once in
    // preview_equipment(), so unit then serves just the empty-slot icons and the log line.
    if (const auto preview = newest_preview()) {
        shown_serial_ = preview->serial;
        values = preview->values;
    } else if (io != nullptr) {
        io->get_equip_preview(values, unit, nullptr, false, 0);
    }
    // 72 + 8 + 12 = 92, so the value rows lie at 92, 116, 140 and 164.
    float y = round_half_even_float(kRowPitch * 3.0f + 8.0f + kRowPitch * 0.5f);
    for (std::int32_t row = 0; row < 4; ++row) {
        const auto i = static_cast<std::size_t>(row);
        add_text(part_widgets_, CampText(0, kStatusFirstValueLabel + row), 0.0f, y, -1, false);
        if (values.differences[i] != 0 && visible) {
            const std::uint32_t colour = values.differences[i] > 0 ? kRiseColour : kFallColour;
            // Summed in 64 bits and then clamped, so a value of 2147483647 with a change of 5
            // stays at 2147483647 instead of overflowing.
            const auto changed = static_cast<std::int32_t>(
                std::clamp<std::int64_t>(std::int64_t{values.values[i]} + values.differences[i], INT32_MIN, INT32_MAX));
            add_text(part_widgets_, coloured(colour, CampText(0, kArrow)), kMarkerRight, y, 1, false);
            add_text(part_widgets_, coloured(colour, decimal_text(changed)), kNewValueRight, y, 1, false);
        }
        add_text(part_widgets_, visible ? decimal_text(values.values[i]) : CampText(0, kHidden), kValueRight, y, 1, false);
        if (remark_line_ == row) add_underline(part_widgets_, y);
        y += kRowPitch;
    }
    // Adds a gap of 6 after the fourth row: 188 becomes 194, and the worn items lie at 194, 218
    // and 242.
    y += round_half_even_float(kRowPitch * 0.25f);
    for (std::size_t slot = 0; slot < values.worn_names.size(); ++slot) {
        const std::u16string& worn = values.worn_names[slot];
        add_text(part_widgets_, worn.empty() ? format_checked(CampText(0, kEmptyWornSlot), {empty_slot_icon(unit, slot)}) : worn,
                 0.0f, y, -1, true);
        y += kRowPitch;
    }
    log_panel(unit, values);
    for (const auto& widget : old) root->children.remove(widget.get());
}

// The figures as the panel shows them, the previewed ones beside them: what a wearer sees.
void status_viewer_t::log_panel(std::int32_t unit, const io_t::equip_preview_t& values)
{
    // Uses the same clamped sum as refresh_part(); where a difference is 0, the previewed figure
    // equals the current one.
    std::array<std::int32_t, 4> previewed{};
    for (std::size_t i = 0; i < previewed.size(); ++i)
        previewed[i] = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(std::int64_t{values.values[i]} + values.differences[i], INT32_MIN, INT32_MAX));
    DebugPrintfW(u"Camp: status panel of member 0x%08x shows %d %d %d %d, previewed %d %d %d %d, worn [%s] [%s] [%s]",
                 static_cast<std::uint32_t>(unit), values.values[0], values.values[1], values.values[2], values.values[3],
                 previewed[0], previewed[1], previewed[2], previewed[3], values.worn_names[0].c_str(),
                 values.worn_names[1].c_str(), values.worn_names[2].c_str());
}

std::shared_ptr<status_viewer_t::equipment_t> status_viewer_t::preview_equipment(const item_t& item, bool compare,
                                                                                  std::int32_t sign)
{
    const std::int32_t unit = get_ivalue(0);
    // This colour goes to get_equip_preview(). The arrows and changed values in the panel take
    // theirs from the sign of each difference instead.
    const std::uint32_t colour = sign > 0 ? kRiseColour : sign < 0 ? kFallColour : 0;
    auto preview = std::make_shared<equipment_t>();
    if (++preview_serials_ <= 0) preview_serials_ = 1;
    // Serials start at 1, which leaves 0 in shown_serial_ to mean that no preview is shown.
    preview->serial = preview_serials_;
    if (system_->io_raw != nullptr) system_->io_raw->get_equip_preview(preview->values, unit, &item, compare, colour);
    while (!previews_.empty() && previews_.front().expired()) previews_.pop_front();
    drop_expired_previews();
    // The deque holds a weak pointer, so the preview ends when the caller drops the returned
    // handle; advance() then redraws.
    previews_.push_back(preview);
    const auto& changes = preview->values.differences;
    DebugPrintf("Camp: status preview of 0x%08x for member 0x%08x, changes %d %d %d %d", static_cast<std::uint32_t>(item.id),
                static_cast<std::uint32_t>(unit), changes[0], changes[1], changes[2], changes[3]);
    refresh_part(unit);
    return preview;
}

std::shared_ptr<status_viewer_t::remarkable_t> status_viewer_t::remark(std::int32_t line)
{
    while (!remarks_.empty() && remarks_.back().expired()) remarks_.pop_back();
    auto held = std::make_shared<remarkable_t>();
    // The handle refers to the viewer weakly, so a remark kept for long doesn't keep the panel
    // alive.
    held->viewer = shared_from_this();
    held->line = line;
    remarks_.push_back(held);
    refresh_part(get_ivalue(0));
    return held;
}

void status_viewer_t::advance(core::frame_t& frame)
{
    if (!frame.advancing) return;
    // Must be read before newest_preview(), which drops expired entries; afterwards a
    // just-released last preview would look as if there had been none. With serials 1 and 2 held,
    // releasing 2 leaves 1, which differs from the shown 2 and causes a redraw.
    const bool had_previews = !previews_.empty();
    const auto newest = newest_preview();
    if (newest ? newest->serial != shown_serial_ : had_previews) {
        if (!newest) shown_serial_ = 0;
        refresh_part(get_ivalue(0));
    }
}

std::vector<status_viewer_t::shown_text_t> status_viewer_t::shown_texts() const
{
    // Main rows come first, then part rows, each in the order they were added. Underlines are
    // skipped because they aren't font_text_t, and coloured texts keep their bracketed colour
    // prefix.
    std::vector<shown_text_t> texts;
    for (const auto* widgets : {&main_widgets_, &part_widgets_})
        for (const auto& node : *widgets)
            if (const auto* text = dynamic_cast<const widget::font_text_t*>(node.get()))
                texts.push_back({text->text(), text->position.x, text->position.y});
    return texts;
}

}  // namespace rothmel::camp
