/*
 * Turns a valet's passive records into the resistance line of its sheet. valet_passives lists the
 * records for a level and rank, collect_resistances keeps the strongest resistance and weakness
 * for each target, and grade_row turns such a pair into a grade, a colour and a text number.
 * place_resistances follows that path twice, for the state before and after a change, and
 * place_grade compares the two grades to pick the colour. The icon sheet is shared between calls
 * through a weak pointer and sits on the viewer's icon stack while the icon texts are added.
 */
#include "camp/valet_resistances.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "camp/icon_sheets.h"
#include "camp/text/description_texts.h"
#include "ui/image_records.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tables.h"
#include "zentlib/store/passive_map.h"

namespace rothmel::camp {
namespace {

constexpr std::int32_t kConditionKind = 3;
constexpr std::int32_t kElementKind = 5;
constexpr std::int32_t kWordKind = 138;
constexpr std::int32_t kResistIcons = 0x2400002e;
constexpr std::int32_t kResistLabel = 208;
constexpr std::int32_t kLine = 17;
constexpr float kIconStep = 5.25f;
constexpr std::uint32_t kRisingColour = 0xff6ab5ff;

// The grades run from worst to best and place_grade compares them to detect a rise, so a new row
// needs a number that keeps this order.
struct grade_row_t {
    std::int32_t grade;
    std::uint32_t colour;
    std::int32_t text;
};
constexpr grade_row_t kImmune{3, 0xff000000, 259};
constexpr grade_row_t kStrong{2, 0xff0000f0, 260};
constexpr grade_row_t kResists{1, 0xff0090f0, 261};
constexpr grade_row_t kVeryWeak{-2, 0xfff09000, 263};
constexpr grade_row_t kWeak{-1, 0xfff00000, 262};
constexpr grade_row_t kNeutral{0, 0xffa0a0a0, 264};

// A whole percent held to a safe range; a NaN from broken table data counts as none.
std::int64_t whole(double value)
{
    // std::clamp lets a NaN through and casting one to an integer is undefined, so it is caught
    // before both.
    if (std::isnan(value)) return 0;
    return static_cast<std::int64_t>(std::clamp(std::trunc(value), -1e15, 1e15));
}
// Percents rounded half away from 0: the product is taken in single precision as the table's
// floats are.
std::int64_t percent_up(float value) { return whole(static_cast<double>(value * 100.0f) + 0.5); }
std::int64_t percent_down(float value) { return -whole(0.5 - static_cast<double>(value * 100.0f)); }

const grade_row_t& grade_row(resist_pair_t pair)
{
    const std::int64_t positive = percent_up(pair.first);
    const std::int64_t negative = percent_down(pair.second);
    if (positive >= 100) return kImmune;
    if (positive >= 80) return kStrong;
    if (positive >= 1) return kResists;
    if (negative <= -80) return kVeryWeak;
    if (negative <= -1) return kWeak;
    return kNeutral;
}

resist_pair_t pair_of(const resist_map_t& map, std::int32_t key)
{
    // A target that no passive touches has no entry; it reads as two zeros, which grade as
    // neutral.
    const auto found = map.find(key);
    return found != map.end() ? found->second : resist_pair_t{0.0f, 0.0f};
}

struct resist_maps_t {
    resist_map_t conditions;
    resist_map_t elements;
    explicit resist_maps_t(const passive_records_t& passives) { collect_resistances(conditions, elements, passives); }
};

// The icon and the grade of one condition or element, the grade brighter when the change raises it.
void place_grade(balloon_viewer_t& viewer, const balloon_viewer_t::page_request_t& page, float column,
                 const std::u16string& icon, resist_pair_t before, resist_pair_t after)
{
    const resist_grade_t was = resist_grade(before);
    const resist_grade_t will = resist_grade(after);
    // Only a rise takes the shared bright colour; an equal or lower grade keeps the colour of its
    // own row.
    const std::uint32_t colour = was.grade < will.grade ? kRisingColour : will.colour;
    viewer.add_text(page, kLine, colour_tag(kLabelGreen) + icon, false, false, column);
    // The mask drops the top byte for the tag, so 0xff0090f0 becomes 0x0090f0.
    viewer.add_text(page, kLine, colour_tag(colour & 0xffffff) + will.text, false, false, column + 2.05);
}

// The icon sheet stays loaded while a sheet that uses it lives.
std::shared_ptr<D3DFont_UserIcon> resist_icons()
{
    // The weak pointer does not keep the sheet loaded, the returned shared one does. After the
    // last holder lets go, lock() gives null and the next call loads it again.
    static std::weak_ptr<D3DFont_UserIcon> cached;
    std::shared_ptr<D3DFont_UserIcon> icons = cached.lock();
    if (!icons) {
        icons = widget::load_icon_sheet(kResistIcons, kIconCell, "valet sheet");
        cached = icons;
    }
    return icons;
}

}  // namespace

resist_grade_t resist_grade(resist_pair_t pair)
{
    const grade_row_t& row = grade_row(pair);
    return {row.grade, row.colour, text(0, row.text)};
}

void collect_resistances(resist_map_t& conditions, resist_map_t& elements, const passive_records_t& passives)
{
    for (const info::passiveinf_t* passive : passives) {
        if (passive == nullptr) continue;
        const std::int32_t kind = fields::passive_kind(*passive);
        if (kind != kConditionKind && kind != kElementKind) continue;
        // Indexing adds a pair of zeros for a new target even if the amount turns out to be 0; it
        // grades like a missing entry.
        resist_pair_t& pair = (kind == kConditionKind ? conditions : elements)[fields::passive_param(*passive, 0)];
        const float amount = fields::passive_factor(*passive);
        // Amounts do not add up: passives of 0.3 and 0.5 leave 0.5. A 0 or a NaN fails both tests
        // and changes nothing.
        if (amount > 0.0f) pair.first = std::max(pair.first, amount);
        else if (amount < 0.0f) pair.second = std::min(pair.second, amount);
    }
}

passive_records_t valet_passives(std::int32_t valet, const info::unitinf_t& unit, std::int32_t level, std::int32_t rank)
{
    passive_map_ptr map;
    ensure_valet_passive_map(map, unit, masterinf_entries_in_range(valet, level, rank), false);
    passive_records_t records;
    for (const auto& [kind, counted] : *map)
        if (counted.passive.row != nullptr) records.push_back(counted.passive.row);
    // The rows lie in one table, so ordering by address gives table order; std::less orders
    // pointers totally, which a plain < does not promise.
    std::sort(records.begin(), records.end(), std::less<>());
    return records;
}

void place_resistances(balloon_viewer_t& viewer, const balloon_viewer_t::page_request_t& page,
                       const passive_records_t& before, const passive_records_t& after)
{
    const resist_maps_t was(before);
    const resist_maps_t will(after);
    viewer.icon_stack.push_back(resist_icons());
    viewer.add_text(page, kLine, colour_tag(kLabelGreen) + text(0, kResistLabel), false, false, 18.0);
    // Starts one step early because the loops step before they place: 18.25 here, so the first
    // shown condition lands at 23.5.
    float column = 18.0f + 5.5f - kIconStep;
    for (const info::conditioninf_t* condition = tables::btCondition.begin(); condition != tables::btCondition.end();
         ++condition) {
        // A condition without this flag takes up no column, while a flagged one with an empty icon
        // text leaves its column blank.
        if ((condition->flags & 0x01) == 0) continue;
        column += kIconStep;
        const std::u16string icon = text(1, condition->id, 2);
        if (icon.empty()) continue;
        place_grade(viewer, page, column, icon, pair_of(was.conditions, condition->id), pair_of(will.conditions, condition->id));
    }
    column += 1.05f;
    for (std::int32_t element = 0; element < 3; ++element) {
        column += kIconStep;
        const std::u16string icon = text(3, element);
        if (icon.empty()) continue;
        place_grade(viewer, page, column, icon, pair_of(was.elements, element), pair_of(will.elements, element));
    }
    viewer.icon_stack.pop_back();

    // The words come from the records before the change, each led by a space, and nothing is added
    // when there are none.
    std::u16string words;
    for (const info::passiveinf_t* passive : before)
        if (passive != nullptr && fields::passive_kind(*passive) == kWordKind)
            words += u" " + text(0, fields::passive_param(*passive, 0));
    if (!words.empty()) viewer.add_text_right(page, kLine, words, false, 89.0);
}

}  // namespace rothmel::camp
