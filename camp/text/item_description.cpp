/*
 * Builds an item's balloon page: heading, description, price, value line, and then either its
 * stack limit or the list of its passives. Passives are gathered into a map by kind; passive_lines
 * turns them into counted lines and line_list_text joins those, while bonus_summary adds up stats
 * and resistances for the value line. equipment_value_line reports which page line comes next, and
 * show_item_description places its following text there. An item that is not known gets only its
 * plain name and the optional note.
 */
#include "camp/text/item_description.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

#include "camp/text/checked_format.h"
#include "camp/text/skill_description.h"
#include "camp/text/wide_pattern.h"
#include "platform/format.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/data_io.h"
#include "zentlib/store/item_names.h"
#include "zentlib/store/item_prices.h"
#include "zentlib/store/item_rules.h"
#include "zentlib/store/passive_map.h"

namespace rothmel::camp {

namespace {

constexpr std::int32_t kFoodRace = 0x21000062;

struct condition_row_t {
    std::int32_t condition;
    std::int32_t text_id;
};
// The row order is the order in which condition lines appear, whatever order the passives have in
// the map.
constexpr condition_row_t kConditionRows[] = {
    {0x24000014, 266}, {0x24000001, 267}, {0x24000002, 268}, {0x24000003, 269},
    {0x24000004, 270}, {0x24000006, 271}, {0x24000005, 272}, {0x24000008, 273},
    {0x2400000b, 274}, {0x2400000d, 275}, {0x2400000f, 276},
};

std::int32_t target_of(const info::passiveinf_t& row) { return fields::passive_param(row, 0); }
std::int32_t mode_of(const info::passiveinf_t& row) { return fields::passive_param(row, 1); }
std::int32_t option_of(const info::passiveinf_t& row) { return fields::passive_param(row, 2); }
std::int32_t further_of(const info::passiveinf_t& row) { return fields::passive_param(row, 3); }
double a_of(const info::passiveinf_t& row) { return fields::passive_addend(row); }
double b_of(const info::passiveinf_t& row) { return fields::passive_factor(row); }

// Every passive of the kind in map order.
void each_of_kind(const passive_map_t& map, std::int32_t kind, const std::function<void(const info::passiveinf_t&)>& call)
{
    // An entry without a row is skipped here, so the callbacks can take the row by reference.
    const auto [first, last] = map.equal_range(kind);
    for (auto it = first; it != last; ++it)
        if (it->second.passive.row != nullptr)
            call(*it->second.passive.row);
}

// One representative passive of the kind per target, targets ascending.
std::map<std::int32_t, const info::passiveinf_t*> grouped_by_target(const passive_map_t& map, std::int32_t kind)
{
    std::map<std::int32_t, const info::passiveinf_t*> groups;
    // emplace leaves an existing entry alone, so the first passive in map order stands for its
    // target and later ones are ignored, not added up.
    each_of_kind(map, kind, [&](const info::passiveinf_t& row) { groups.emplace(target_of(row), &row); });
    return groups;
}

// Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3. Rounding also mends products such as
// 0.29 * 100, which falls just below 29 and would be cut to 28.
std::int32_t round_away(double value) { return static_cast<std::int32_t>(std::lround(value)); }

// A name id of group 1 or the label of text (0, 217) for the "every" target.
std::u16string target_name(std::int32_t target) { return target == static_cast<std::int32_t>(0x80000000u) ? text(0, 217) : text(1, target); }

void add_condition_lines(line_list_t& lines, const passive_map_t& map)
{
    // One pass for each kind keeps the three groups apart: all lines of kind 2, then of 62, then
    // of 3. Kinds 2 and 62 share element 7 of the text; kind 3 uses element 12.
    for (const condition_row_t& row : kConditionRows)
        each_of_kind(map, 2, [&](const info::passiveinf_t& p) {
            if (target_of(p) == row.condition)
                lines.add(text(0, row.text_id, 7));
        });
    // Matches a bracketed stretch such as "[3f7f3f]", which is then replaced by "[ff0000]" so that
    // kind 62 shows in red. The pattern is a literal, not game data, so it can stay compiled for
    // good.
    static const wide_pattern_t colour_tag_pattern(u"\\[[^\\]]+\\]");
    for (const condition_row_t& row : kConditionRows)
        each_of_kind(map, 62, [&](const info::passiveinf_t& p) {
            if (target_of(p) != row.condition)
                return;
            lines.add(colour_tag_pattern.replace_all(text(0, row.text_id, 7), u"[ff0000]"));
        });
    for (const condition_row_t& row : kConditionRows)
        each_of_kind(map, 3, [&](const info::passiveinf_t& p) {
            if (target_of(p) == row.condition)
                lines.add(text(0, row.text_id, 12));
        });
}

// Kind 8: a rate (b) and a flat amount (a), shown as "p%f", "p%" or "f%".
void add_rate_lines(line_list_t& lines, const info::passiveinf_t& p)
{
    if (target_of(p) != 1)
        return;
    // The sign of the rate picks the text, and only without a rate does the flat amount decide.
    // Rate 0.2 with flat 5 gives "20%5" in the rising text, and -0.2 with -5 gives the same amount
    // in the falling one. With opposite signs the flat part keeps a minus: 0.2 with -5 gives
    // "20%-5". A flat 5 alone gives "5%", and two zeros give no line.
    const std::int32_t rate = round_away(b_of(p) * 100.0);
    const std::int32_t flat = round_away(a_of(p));
    const auto amount = [](std::int32_t r, std::int32_t f) {
        return f == 0 ? platform::format(u"%d%%", r) : platform::format(u"%d%%%-d", r, f);
    };
    std::u16string plus;
    std::u16string minus;
    if (rate > 0)
        plus = amount(rate, flat);
    else if (rate < 0)
        minus = amount(-rate, -flat);
    else if (flat > 0)
        plus = platform::format(u"%d%%", flat);
    else if (flat < 0)
        minus = platform::format(u"%d%%", -flat);
    if (!plus.empty())
        lines.add(format_checked(text(0, 239), {plus}));
    if (!minus.empty())
        lines.add(format_checked(text(0, 240), {minus}));
}

void add_signed_pair(line_list_t& lines, const info::passiveinf_t& p, const std::u16string& name, std::int32_t rise,
                     std::int32_t fall)
{
    // The two tests are independent: a passive with a positive and b negative adds both the rising
    // and the falling line.
    const double a = a_of(p);
    const double b = b_of(p);
    if (a > 0 || b > 0)
        lines.add(format_checked(text(0, rise), {name}));
    if (a < 0 || b < 0)
        lines.add(format_checked(text(0, fall), {name}));
}

void add_named_b(line_list_t& lines, const info::passiveinf_t& p, std::int32_t rise, std::int32_t fall)
{
    // Only b counts here; a is not looked at. A target without a name adds nothing rather than a
    // sentence with a gap.
    if (b_of(p) == 0)
        return;
    const std::u16string name = target_name(target_of(p));
    if (name.empty())
        return;
    lines.add(format_checked(text(0, b_of(p) > 0 ? rise : fall), {name}));
}

void add_kind_line(line_list_t& lines, std::int32_t kind, const info::passiveinf_t& p)
{
    // These lines tell only the direction of an effect, not its size; kind 8 is the exception.
    // Passives of different strength therefore give equal text, which line_list_t counts as
    // repeats.
    const double a = a_of(p);
    const double b = b_of(p);
    switch (kind) {
    case 8:
        add_rate_lines(lines, p);
        break;
    case 97:
        if (a != 0 || b != 0)
            add_signed_pair(lines, p, target_of(p) == 1 ? text(1, kFoodRace) : text(0, 221), 239, 240);
        break;
    case 9:
        if (b != 0)
            lines.add(text(0, b > 0 ? 241 : 242));
        break;
    case 63:
        add_named_b(lines, p, 243, 244);
        break;
    case 72:
        add_named_b(lines, p, 245, 246);
        break;
    case 115:
        if (a != 0 || b != 0)
            add_signed_pair(lines, p, option_of(p) == 1 ? text(1, kFoodRace) : std::u16string(), 251, 252);
        break;
    case 10:
        // This kind takes its direction from the mode parameter; a and b play no part.
        if (mode_of(p) != 0)
            lines.add(text(0, mode_of(p) > 0 ? 237 : 238));
        break;
    case 15:
        if (a > 0)
            lines.add(text(0, 236));
        break;
    case 105:
        if (a != 0)
            lines.add(format_checked(text(0, a > 0 ? 249 : 250), {text(0, 218)}));
        if (b != 0)
            lines.add(format_checked(text(0, b > 0 ? 249 : 250), {text(0, 219)}));
        break;
    case 13:
        // Here the first of the two ids goes with a negative a, the other way round from the kinds
        // above.
        if (a != 0)
            lines.add(text(0, a < 0 ? 247 : 248));
        break;
    case 79:
        // Needs one value pointing the right way and the other not opposing it: a 5 with b 0
        // passes, and so does a 0 with b -0.1, but a 5 with b 0.1 or two zeros do not.
        if ((a > 0 && b <= 0) || (a >= 0 && b < 0))
            lines.add(text(0, 253));
        break;
    default:
        break;
    }
}

void add_named_groups(line_list_t& lines, const passive_map_t& map)
{
    // Grouping gives one line per target however many passives name it. Only a rise is reported,
    // judged from the target's first passive.
    for (const auto& [target, row] : grouped_by_target(map, 57)) {
        const std::u16string name = text(1, target);
        if ((a_of(*row) > 0 || b_of(*row) > 0) && !name.empty())
            lines.add(format_checked(text(0, 227), {name}));
    }
    for (const auto& [target, row] : grouped_by_target(map, 94))
        for (const std::int32_t id : {mode_of(*row), option_of(*row), further_of(*row)})
            if (id != 0 && id != static_cast<std::int32_t>(0x80000000u))
                lines.add(text(0, id));
}

std::u16string title_of(const item_t& entry)
{
    std::u16string title = format_item_name(entry, {0, 5, 10, 3, 8, false, false, false});
    // Stopping here keeps the full name and the shortcut keys of an item that is not known out of
    // the heading.
    if (!item_known(entry))
        return title;
    const std::int32_t variant = item_special_text(entry).empty() ? 2 : 3;
    const std::u16string full = format_item_name(entry, {variant, 6, 11, 4, 9, false, false, false});
    // Only individual items carry an enhancement. The others pass 0, which must equal the upper
    // half of the shortcut slot for the note to find its key.
    return title + bracketed_detail(full) + shortcut_note(entry.id, entry.individual() ? entry.plus() : 0);
}

void write_price(balloon_viewer_t& viewer, const balloon_viewer_t::page_request_t& page, const item_t& entry)
{
    viewer.add_text_right(page, 17, colour_tag(kLabelGreen) + text(0, 224), false, 81.0);
    // Items with this flag show dashes, and no price is worked out for them.
    const std::u16string value = (item_table_flags(entry) & 0x02u) != 0
                                     ? std::u16string(u"----")
                                     : platform::format(u"%d", item_sell_price(*entry.info, &entry));
    viewer.add_text_right(page, 17, value, false, 89.0);
}

}  // namespace

line_list_t passive_lines(const item_t& entry)
{
    line_list_t lines;
    // The holder has to stay in scope for the whole function, as the map reference and the rows
    // handed to the callbacks depend on it.
    const passive_map_ptr map_holder = build_passive_map(entry, 0, true);
    const passive_map_t& map = *map_holder;
    const auto has = [&](std::int32_t kind) { return passive_map_contains(map, kind); };
    // Adds one line per passive, so three of this kind count as three. The has() tests further
    // down add a single line however many there are.
    each_of_kind(map, 21, [&](const info::passiveinf_t&) { lines.add(text(0, 229)); });
    add_condition_lines(lines, map);
    if (has(19))
        lines.add(text(0, 226));
    add_named_groups(lines, map);
    if (has(20))
        lines.add(text(0, 228));
    if (has(82))
        lines.add(text(0, 255));
    // The order of this list, not the number of the kind, decides the order on the page.
    for (const std::int32_t kind : {8, 97, 9, 63, 72, 115, 10, 15, 105, 13, 79})
        each_of_kind(map, kind, [&](const info::passiveinf_t& p) { add_kind_line(lines, kind, p); });
    for (const auto& [kind, id] : {std::pair{12, 235}, {16, 233}, {65, 232}, {14, 234}, {107, 231}})
        if (has(kind))
            lines.add(text(0, id));
    if ((item_table_flags(entry) & 0x04u) != 0)
        lines.add(text(0, 225));
    // Both bits, 0x20 and 0x01, must be set; either one alone adds nothing.
    if ((entry.flags & 0x21u) == 0x21u)
        lines.add(text(0, 230));
    return lines;
}

std::u16string line_list_text(const line_list_t& list)
{
    std::u16string out;
    bool first = true;
    for (const auto& [line, count] : list.entries())
        for (std::int32_t i = 0; i < count; ++i) {
            // The very first line is led by text 222 and all later ones by 223, repeats included:
            // A counted twice and B once gives 222 A, 223 A, 223 B.
            out += text(0, first ? 222 : 223) + line;
            first = false;
        }
    return out;
}

std::u16string bonus_summary(const item_t& entry)
{
    std::u16string out;
    bool stats_written = false;
    if (entry.info != nullptr) {
        std::array<double, 4> flat{};
        std::array<double, 4> rate{};
        const std::uint16_t descriptors = fields::item_bonus_descriptors(*entry.info);
        for (int k = 0; k < 4; ++k) {
            // Each of the four bonuses has a 4-bit descriptor, the lowest first. Bit 3 says it is
            // in use, bit 2 makes it a rate instead of a flat amount, and the low two bits choose
            // the stat. With 0x00d9, bonus 0 (9) is flat on stat 1, bonus 1 (0xd) is a rate on
            // stat 1, and the other two are unused. Bonuses on the same stat and of the same sort
            // add up.
            const unsigned d = (descriptors >> (4 * k)) & 0xfu;
            if ((d & 0x8u) == 0)
                continue;
            (d & 0x4u ? rate : flat)[d & 0x3u] += fields::item_bonus_value(*entry.info, k);
        }
        for (std::size_t i = 0; i < 4; ++i) {
            // Fractions are cut towards zero after summing: flat 2.9 shows as +2 and rate 0.125 as
            // +12%. A stat with both parts cut to 0 is left out.
            const auto f = static_cast<std::int64_t>(std::trunc(flat[i]));
            const auto r = static_cast<std::int64_t>(std::trunc(rate[i] * 100.0));
            if (f == 0 && r == 0)
                continue;
            out += text(0, 293 + static_cast<std::int32_t>(i));
            if (r != 0)
                out += (r > 0 ? u"+" : u"") + platform::format(u"%I64d%%", r);
            if (f != 0)
                out += (f > 0 ? u"+" : u"") + platform::format(u"%I64d", f);
            out += u" ";
            stats_written = true;
        }
    }
    std::array<std::int64_t, 3> resist{};
    const passive_map_ptr map = build_passive_map(entry, 10, true);
    each_of_kind(*map, 5, [&](const info::passiveinf_t& p) {
        const std::int32_t element = target_of(p);
        // The range test protects the index into resist. Each passive is cut to whole percent
        // before it is added, so two of 0.055 make 10, not 11.
        if (mode_of(p) == 1 && element >= 0 && element < 3)
            resist[static_cast<std::size_t>(element)] += static_cast<std::int64_t>(std::trunc(b_of(p) * 100.0));
    });
    const auto write = [&](std::u16string name, std::int64_t value) {
        // The plus is written by hand because a negative number already brings its minus.
        out += name + text(0, 216) + (value > 0 ? u"+" : u"") + platform::format(u"%I64d%% ", value);
    };
    if (resist[0] == 0 && resist[1] == 0 && resist[2] == 0)
        return out;
    // Three equal resistances share one entry under their joined names, but only after stats have
    // been written; without stats they are listed one by one, even when equal.
    if (stats_written && resist[0] == resist[1] && resist[1] == resist[2]) {
        write(text(3, 0) + text(3, 1) + text(3, 2), resist[0]);
        return out;
    }
    for (std::int32_t i = 0; i < 3; ++i)
        if (resist[static_cast<std::size_t>(i)] != 0)
            write(text(3, i), resist[static_cast<std::size_t>(i)]);
    return out;
}

std::int32_t equipment_value_line(balloon_viewer_t& viewer, const balloon_viewer_t::page_request_t& page, io_t& io,
                                  const item_t& entry, std::int32_t delta)
{
    const std::int32_t type = item_kind(entry);
    if (type == 7 || type == 8) {
        stat_block_t status{};
        io.get_current_character_stats(status);
        const stat_block_t own = stat_summary(entry, status);
        // The three parts are summed first and cut once, so their fractions can still add up to a
        // whole point.
        const auto v = static_cast<std::int32_t>(std::trunc(own[3] + own[1] + own[0]));
        // stat_slot may answer a negative number, which must not be used as an index; slot 0 then
        // serves as the base.
        const std::int32_t slot = std::max(0, stat_slot(entry));
        const auto base = static_cast<std::int32_t>(std::trunc(status[static_cast<std::size_t>(slot)]));
        std::u16string line = type == 8 ? text(0, 214) : text(0, (fields::item_weapon_mask(*entry.info) & 0x10) ? 215 : 213);
        if (delta == 0) {
            // The sign and the size go in as separate arguments: v 12 on a base of 40 fills in 52,
            // 40, "+" and 12, and v -5 fills in 35, 40, "-" and 5.
            line += format_checked(text(0, 211), {v + base, base, std::u16string_view(v >= 0 ? u"+" : u"-"), std::abs(v)});
        } else {
            const std::u16string tag = colour_tag(delta >= 0 ? kRiseBlue : kFallRed);
            // The total includes delta: v 12, base 40 and delta 3 fill in 55, 40, 12 and 3. The
            // tag is passed twice, blue for a rise and red for a fall, as two places in the text
            // take it.
            line += format_checked(text(0, 212), {tag, v + base + delta, base, v, tag, delta});
        }
        viewer.add_text(page, 13, line + bonus_summary(entry), true, false, kDescriptionIndent);
        return 17;
    }
    if (type == 6) {
        const auto value = static_cast<std::int32_t>(fields::item_base_value(*entry.info));
        viewer.add_text(page, 13, text(0, 213) + platform::format(u"%d", value), false, false, kDescriptionIndent);
        return 17;
    }
    if (entry.individual()) {
        viewer.add_text(page, 13, bonus_summary(entry) + u" ", false, false, kDescriptionIndent);
        return 17;
    }
    return 13;
}

page_token_t show_item_description(balloon_viewer_t& viewer, io_t& io, const item_t& entry, std::int32_t delta,
                                   std::int32_t note_id)
{
    const balloon_viewer_t::page_request_t page = viewer.open_page();
    viewer.add_text(page, 1, title_of(entry), true, false, 0.0);
    if (item_known(entry) && entry.info != nullptr) {
        viewer.add_text(page, 5, item_description(entry), true, false, kDescriptionIndent);
        if (entry.info->type == 10)
            if (const info::skillinf_t* skill = find_skillinf(entry.id))
                write_effect_list(viewer, page, *skill, false);
        write_price(viewer, page, entry);
        const std::int32_t line = equipment_value_line(viewer, page, io, entry, delta);
        if (!entry.individual()) {
            const std::int32_t limit = entry.info->stack_limit;
            if (limit > 1) {
                // Text 210 for the food race, 209 for everything else.
                const std::int32_t id = 209 + (entry.info->race_id == kFoodRace ? 1 : 0);
                viewer.add_text(page, line, format_checked(text(0, id), {limit}), true, false, kDescriptionIndent);
            }
        } else {
            const std::u16string list = line_list_text(passive_lines(entry));
            if (!list.empty())
                viewer.add_text(page, line, list, true, false, kDescriptionIndent);
        }
    }
    // Outside the block above, so the note also appears for an item that is not known.
    if (note_id != 0)
        viewer.add_text(page, 17, text(0, note_id), true, false, kDescriptionIndent);
    return page.token;
}

}  // namespace rothmel::camp
