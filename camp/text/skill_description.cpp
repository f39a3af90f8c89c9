/*
 * Builds one balloon page for a skill. Each effect row is copied into a small view, turned into a
 * coloured label with its amounts, and handed to a column that holds one line back until a
 * different one arrives. That delay lets equal neighbours be counted, and it means the column must
 * be flushed once after the last row. Effects that point to another skill are replaced by that
 * skill's own rows. An effect with nothing to say gives an empty string, which the column skips.
 */
#include "camp/text/skill_description.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "base/numeric.h"
#include "battle/logic/actions/effect_list.h"
#include "camp/text/checked_format.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/data_io.h"

namespace rothmel::camp {

namespace {

constexpr double kFigureColumn = 89.0;
constexpr std::uint32_t kHarmRed = 0xff4020;
constexpr std::uint32_t kRestoreBlue = 0x4020ff;
constexpr std::uint32_t kOtherGreen = 0x3f7f3f;
constexpr std::uint32_t kExtraLabel = 0x037251;
constexpr std::int32_t kDevilPassive = 0x2c000001;
constexpr std::int32_t kDevilPassiveKind = 145;

// The parts of an effect row the description reads: the sub kind is the integer at byte 48, the
// amounts the three reals from byte 52 (rate, fixed, multiplier; NaN when unset), the flag bytes
// those from byte 84.
struct effect_view_t {
    std::int32_t kind;
    std::int32_t sub_kind;
    std::uint8_t flags[3];
    float rate;
    float fixed;
    float multiplier;
};

float float_at(const info::skillinf_t& row, std::size_t offset)
{
    float value = 0.0f;
    // The bytes are copied out because the offset is a plain byte position in the record; reading
    // through a cast float pointer would break the aliasing rules.
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&row) + offset, sizeof value);
    return value;
}

effect_view_t view_of(const info::skillinf_t& row)
{
    std::int32_t sub_kind = 0;
    std::memcpy(&sub_kind, reinterpret_cast<const unsigned char*>(&row) + 48, sizeof sub_kind);
    return {row.kind, sub_kind, {row.flags_84, row.flags_85[0], row.flags_85[1]},
            float_at(row, 52), float_at(row, 56), float_at(row, 60)};
}

std::int32_t strike_count(const info::skillinf_t& skill)
{
    // Two strikes need bit 0x80 set in flags_76 and clear in flags_77; the other combinations
    // count as one.
    return (skill.flags_76 & 0x80) != 0 && (skill.flags_77 & 0x80) == 0 ? 2 : 1;
}

// v / 100 with the no-percent switch, else v followed by "%".
void write_scaled(std::basic_ostringstream<char16_t>& out, double value, bool no_percent)
{
    // Rounding to whole hundredths comes first, so both forms show the same figure: 1.256 becomes
    // 126 and is written as 126%, or as 1.26 with the switch.
    const double v = round_half_even_double(value * 100.0);
    if (no_percent) {
        std::ostringstream number;
        number << v / 100.0;
        const std::string digits = number.str();
        out << std::u16string(digits.begin(), digits.end());
    } else {
        const std::string digits = std::to_string(static_cast<long long>(v));
        out << std::u16string(digits.begin(), digits.end()) << u'%';
    }
}

void write_number(std::basic_ostringstream<char16_t>& out, double value)
{
    std::ostringstream number;
    // The stream's default format drops trailing zeros and keeps six significant digits: 30.0 is
    // written as 30, 2.5 as 2.5.
    number << value;
    const std::string digits = number.str();
    out << std::u16string(digits.begin(), digits.end());
}

// Rate 1.5, fixed 30 and multiplier 2 give "(label[]x150%+30)x200%", with the colour tag before
// the label. Neutral parts drop out: a fixed amount that is unset or 0, a multiplier that is unset
// or 1. With rate 0 and fixed 50 only "+50" is left, without label or colour.
std::u16string effect_value_text(const std::u16string& label, std::uint32_t colour, const effect_view_t& effect,
                                 bool always_rate, bool hide)
{
    const bool no_percent = (effect.flags[2] & 0x80) != 0;
    double a = effect.fixed;
    double b = effect.rate;
    double c = effect.multiplier;
    // Hiding swaps the amounts for neutral ones and leaves the flags in force, so a hidden line
    // reads "label[]x100%", or "label[]x1" without percent, whatever the row holds.
    if (hide) {
        a = 0.0;
        b = std::numeric_limits<double>::quiet_NaN();
        c = std::numeric_limits<double>::quiet_NaN();
    }
    const bool has_fixed = !std::isnan(a) && a != 0.0;
    const bool has_multiplier = !std::isnan(c) && c != 1.0;
    std::basic_ostringstream<char16_t> out;
    if (has_multiplier)
        out << u'(';
    if ((effect.flags[2] & 0x04) != 0)
        out << colour_tag(kExtraLabel) << text(0, 291) << u"[]x";
    if (std::isnan(b) || b != 0.0) {
        out << colour_tag(colour) << label << u"[]";
        // A rate of exactly 1 is left out when a fixed amount follows: 1 and 20 give "label[]+20",
        // but "label[]x100%+20" with always_rate. An unset rate is NaN, which differs from 1.0, so
        // it is written, as 100%.
        if (always_rate || b != 1.0 || !has_fixed) {
            out << u'x';
            write_scaled(out, std::isnan(b) ? 1.0 : b, no_percent);
        }
    }
    if (has_fixed) {
        // The sign is written by hand and the magnitude without one, so -15 reads "-15" in the
        // same place where 15 reads "+15".
        out << (a > 0 ? u'+' : u'-');
        write_number(out, std::fabs(a));
    }
    if (has_multiplier) {
        out << u")x";
        write_scaled(out, c, no_percent);
    }
    return out.str();
}

// Kind 3 picks its label from the sub kind, kind 2 from the flag bits; other kinds and unlisted
// sub kinds give an empty text. Both kinds share some labels, so equal amounts from either can
// merge in the column.
std::u16string effect_text(const effect_view_t& effect, bool hide)
{
    if (effect.kind == 3) {
        switch (effect.sub_kind) {
        case 1: return effect_value_text(text(0, 293), kOtherGreen, effect, false, hide);
        case 2: return effect_value_text(text(0, 294), kHarmRed, effect, false, hide);
        case 3: return effect_value_text(text(0, 295), kOtherGreen, effect, false, hide);
        case 4: return effect_value_text(text(0, 296), kRestoreBlue, effect, true, hide);
        default: return {};
        }
    }
    if (effect.kind != 2)
        return {};
    const std::uint8_t f0 = effect.flags[0];
    const std::uint8_t f1 = effect.flags[1];
    // The order of these tests is the priority when several bits are set: these bits silence the
    // row before a label is considered, and a row with both 0x04 and 0x02 in f0 takes text 292,
    // not 296. A row with none of the bits falls through to the red text 294.
    if ((f1 & 0x08) != 0 || (f0 & 0x30) != 0)
        return {};
    if ((f1 & 0x10) != 0)
        return effect_value_text(text(0, 288), kOtherGreen, effect, false, hide);
    if ((f0 & 0x04) != 0)
        return effect_value_text(text(0, 292), kOtherGreen, effect, false, hide);
    if ((f0 & 0x08) != 0)
        return effect_value_text(text(0, 293), kOtherGreen, effect, false, hide);
    if ((f0 & 0x02) != 0)
        return effect_value_text(text(0, 296), kRestoreBlue, effect, true, hide);
    return effect_value_text(text(0, 294), kHarmRed, effect, false, hide);
}

// Keeps references to the viewer and the page, so it must not outlive either. There is no flush on
// destruction: a line still pending when the column goes away is not drawn.
class effect_column_t {
public:
    effect_column_t(balloon_viewer_t& viewer, const balloon_viewer_t::page_request_t& page)
        : viewer_(viewer), page_(page)
    {
    }

    void add(const std::u16string& line, std::int32_t strikes)
    {
        // Returning before the flush keeps a run together: a silent effect between two equal ones
        // does not split their count.
        if (line.empty())
            return;
        // The comparison covers the whole text, colour tags and amounts included. Two equal rows
        // of a skill that strikes twice add 2 + 2 and show as "(text)x4".
        if (count_ != 0 && line == pending_) {
            count_ += strikes;
            return;
        }
        flush();
        pending_ = line;
        count_ = strikes;
    }

    void flush()
    {
        if (!pending_.empty() && count_ != 0) {
            const std::u16string shown =
                count_ == 1 ? pending_ : u"(" + pending_ + u")x" + std::u16string(text_of_count());
            viewer_.add_text_right(page_, line_, shown, false, kFigureColumn);
            // Drawn lines stand four page lines apart: 1, 5, 9 and so on. The position moves only
            // when something was drawn.
            line_ += 4;
            pending_.clear();
        }
        count_ = 0;
    }

private:
    std::u16string text_of_count() const
    {
        const std::string digits = std::to_string(count_);
        return std::u16string(digits.begin(), digits.end());
    }

    balloon_viewer_t& viewer_;
    const balloon_viewer_t::page_request_t& page_;
    std::u16string pending_;
    std::int32_t count_ = 0;
    std::int32_t line_ = 1;
};

// The devil's summoner line: the passive of kind 145 naming this skill, or nothing.
void write_devil_partner(balloon_viewer_t& viewer, const balloon_viewer_t::page_request_t& page, std::int32_t skill_id)
{
    const auto [first, last] = find_passiveinf_range(kDevilPassive);
    // The null test covers a search that answers null pointers; the first row that fits is written
    // and ends the search.
    for (const info::passiveinf_t* it = first; it != nullptr && it != last; ++it) {
        const info::passiveinf_t& row = *it;
        if (row.kind != kDevilPassiveKind || row.params[0] != skill_id || row.params[3] == 0x7fff)
            continue;
        // A zero in params[3] names no one in particular and takes the general text; another value
        // is the key of a group 1 name.
        const std::u16string name = row.params[3] == 0 ? text(0, 195) : text(1, row.params[3]);
        viewer.add_text(page, 1, format_checked(text(0, 140), {name}), true, false, 40.0);
        return;
    }
}

}  // namespace

void write_effect_list(balloon_viewer_t& viewer, const balloon_viewer_t::page_request_t& page,
                       const info::skillinf_t& skill, bool hide)
{
    effect_column_t column(viewer, page);
    for (const info::skillinf_t* effect : battle::logic::build_effect_list(skill)) {
        // Only one level is followed: rows of the linked skill are shown as they are, with the
        // linked skill's strike count and the outer skill's hide switch. If the linked record is
        // not found, the row goes on to the normal path, where its kind gives an empty text.
        if (effect->kind == 84 || effect->kind == 86) {
            if (const info::skillinf_t* linked = find_skillinf(effect->effective)) {
                const std::int32_t strikes = strike_count(*linked);
                for (const info::skillinf_t* row : battle::logic::build_effect_list(*linked))
                    column.add(effect_text(view_of(*row), hide), strikes);
                continue;
            }
        }
        column.add(effect_text(view_of(*effect), hide), strike_count(skill));
    }
    column.flush();
}

page_token_t show_skill_description(balloon_viewer_t& viewer, io_t& io, std::int32_t skill_id, const item_t* item,
                                    const info::skillinf_t* record)
{
    const balloon_viewer_t::page_request_t page = viewer.open_page();
    const std::u16string suffix = bracketed_detail(text(1, skill_id, 2));
    // The top byte of the id tells the two titles apart. For 0x13 the shortcut note is left out,
    // and the partner's text is written on the same line from column 40.
    if ((static_cast<std::uint32_t>(skill_id) >> 24) == 0x13) {
        viewer.add_text(page, 1, text(1, skill_id) + suffix, true, false, 0.0);
        write_devil_partner(viewer, page, skill_id);
    } else {
        // The plus value is read only from an individual item; others ask for the note with 0.
        const std::u16string note = item != nullptr ? shortcut_note(item->id, item->individual() ? item->plus() : 0)
                                                    : std::u16string();
        viewer.add_text(page, 1, text(1, skill_id) + suffix + note, true, false, 0.0);
    }
    std::u16string body;
    io.get_skill_text(body, skill_id, record != nullptr ? record->id : 0);
    // The body's length varies, so the line after it is kept for the note at the bottom.
    const std::int32_t after_body = viewer.add_text(page, 5, body, true, false, 2.0);
    if (record != nullptr)
        write_effect_list(viewer, page, *record, record->kind == 2 && (record->flags_84 & 0x40) != 0);
    std::u16string note;
    io.get_skill_description(note, record != nullptr ? record->id : skill_id);
    if (!note.empty())
        viewer.add_text(page, after_body, note, true, false, 2.0);
    return page.token;
}

}  // namespace rothmel::camp
