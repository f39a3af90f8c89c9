#include "camp/valet_sheet.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/debug_log.h"
#include "camp/balloon/balloon_viewer.h"
#include "camp/camp_links.h"
#include "camp/camp_scene.h"
#include "camp/text/checked_format.h"
#include "camp/valet_resistances.h"
#include "script/host/script_variables.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/chance_rules.h"
#include "zentlib/store/companion_rules.h"
#include "zentlib/store/passive_map.h"

namespace rothmel::camp {
namespace {

constexpr std::int32_t kRankEntry = 0x7fff;
constexpr std::int32_t kYoukonBonusKey = 0x2c010000;
constexpr float kUnderline = 2.5f;

// Group 0 texts of the sheet and the report.
enum : std::int32_t {
    kArrowText = 4,
    kYoukonLabel = 149,
    kYoukonWord = 150,
    kRankRose = 172,
    kYoukonRose = 154,
    kYoukonCleared = 155,
    kYourikiLabel = 163,
    kLevelRose = 171,
    kNewLevel = 173,
    kBonusReached = 174,
    kSkillLearned = 175,
    kLevelLabel = 201,
    kBuildupLabel = 202,
    kNextLabel = 203,
    kFirstValueLabel = 204,
    kUnknownSkill = 105,
};

std::u16string green() { return colour_tag(kLabelGreen); }
std::u16string change_tag(std::int64_t before, std::int64_t after)
{
    if (before == after) return {};
    return colour_tag(after > before ? kRiseBlue : kFallRed);
}
// What the valet still needs for its next level; nothing on a difficulty without experience.
std::int32_t experience_to_next(std::int32_t valet)
{
    constexpr std::uint8_t kNoExperience = 0x40;
    const info::difficultyinf_t* mode = find_difficultyinf(GetVar("Difficulty"));
    const std::uint8_t flags = (mode != nullptr ? *mode : default_difficultyinf()).flags;
    return (flags & kNoExperience) != 0 ? 0 : remaining_experience(valet);
}

// The youkon total's colour: the direction of the last step when there is one.
std::u16string youkon_tag(std::int32_t total, std::int32_t new_total, std::int32_t step)
{
    if (step != 0) return colour_tag(step > 0 ? kRiseBlue : kFallRed);
    return change_tag(total, new_total);
}
std::u16string number(std::int32_t value) { return format_checked(u"%d", {value}); }

// Saved values may be anything: sums are taken in 64 bits and held to the 32-bit range.
std::int32_t add_clamped(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{a} + b, INT32_MIN, INT32_MAX));
}

std::int32_t youkon_total(const std::array<std::int32_t, 4>& youkon)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{youkon[1]} + youkon[2] + youkon[3], 0, INT32_MAX));
}

// The valet's youkon set to other values while it lives, as the sheet computes what a
// distribution would bring; the record's own values come back at its end.
class youkon_override_t {
public:
    youkon_override_t(std::int32_t valet, const std::array<std::int32_t, 4>& youkon) : record_(find_companion_for_update(valet))
    {
        if (record_ == nullptr || record_->youkon == youkon) {
            record_ = nullptr;
            return;
        }
        saved_ = record_->youkon;
        record_->youkon = youkon;
    }
    ~youkon_override_t()
    {
        if (record_ != nullptr) record_->youkon = saved_;
    }
    youkon_override_t(const youkon_override_t&) = delete;
    youkon_override_t& operator=(const youkon_override_t&) = delete;

private:
    dvalet_record_t* record_;
    std::array<std::int32_t, 4> saved_{};
};

// The valet's four values at the level and youriki rank with the youkon given: the unit's
// values with the bonuses of the skills and youkon levels they bring, the first at least 1.
std::array<std::int32_t, 4> values_at(std::int32_t valet, const info::unitinf_t& unit, std::int32_t level, std::int32_t rank,
                                      const std::array<std::int32_t, 4>& youkon)
{
    const youkon_override_t override(valet, youkon);
    const stat_block_t values = valet_stats_with_passives(stats_at_level(level, false, false, false, unit), unit,
                                                          masterinf_entries_in_range(valet, level, rank));
    std::array<std::int32_t, 4> out{};
    for (std::size_t i = 0; i < 4; ++i) {
        const double value = i == 0 ? std::max(1.0, values[i]) : values[i];
        out[i] = static_cast<std::int32_t>(std::isnan(value) ? 0.0 : std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
    }
    return out;
}

// The values now and, when the change moves the level, rank or youkon, what they become.
struct value_sheet_t {
    std::int32_t valet = 0;
    std::int32_t level = 0;
    std::int32_t rank = 0;
    std::array<std::int32_t, 4> youkon{};
    std::int32_t new_level = 0;
    std::int32_t new_rank = 0;
    std::array<std::int32_t, 4> new_youkon{};
    std::int32_t step_slot = 4;
    std::int32_t step = 0;
};

// The youkon before the last step of the edited slot; none without a step.
bool before_step(const value_sheet_t& sheet, std::array<std::int32_t, 4>& youkon)
{
    if (sheet.step_slot < 1 || sheet.step_slot > 3 || sheet.step == 0) return false;
    youkon = sheet.new_youkon;
    auto& value = youkon[static_cast<std::size_t>(sheet.step_slot)];
    value = std::max(0, add_clamped(value, -sheet.step));
    return true;
}

void place_values(balloon_viewer_t& viewer, const balloon_viewer_t::page_request_t& page, const info::unitinf_t& unit,
                  const value_sheet_t& sheet)
{
    const auto now = values_at(sheet.valet, unit, sheet.level, sheet.rank, sheet.youkon);
    const bool changes = sheet.level != sheet.new_level || sheet.rank != sheet.new_rank || sheet.youkon != sheet.new_youkon;
    const auto then = changes ? values_at(sheet.valet, unit, sheet.new_level, sheet.new_rank, sheet.new_youkon) : now;
    // After a step the colours tell what the step itself did.
    std::array<std::int32_t, 4> stepped{};
    const auto compared = before_step(sheet, stepped) ? values_at(sheet.valet, unit, sheet.new_level, sheet.new_rank, stepped) : now;
    for (std::int32_t i = 0; i < 4; ++i) {
        const std::int32_t line = 1 + 4 * i;
        viewer.add_text(page, line, green() + text(0, kFirstValueLabel + i), false, false, 18.0);
        viewer.add_text_right(page, line, number(now[static_cast<std::size_t>(i)]), false, 27.0);
        if (!changes) continue;
        const std::u16string tag = change_tag(compared[static_cast<std::size_t>(i)], then[static_cast<std::size_t>(i)]);
        viewer.add_text(page, line, tag + text(0, kArrowText), false, false, 27.5);
        viewer.add_text_right(page, line, tag + number(then[static_cast<std::size_t>(i)]), false, 34.0);
    }
}

// Rank skills beside their rank, the others in two columns under the first.
void place_skills(balloon_viewer_t& viewer, const balloon_viewer_t::page_request_t& page, std::int32_t valet,
                  std::int32_t level, std::int32_t rank, const std::vector<std::int32_t>& known)
{
    std::int32_t k = 0;
    for (const entry_element_t& element : masterinf_entries_in_range(valet, level, rank)) {
        const masterinf_entry_t& entry = *element.entry;
        const bool is_new = std::find(known.begin(), known.end(), entry.id) == known.end();
        const std::u16string name = (is_new ? colour_tag(kRiseBlue) : std::u16string()) + text(1, entry.id);
        if (entry.low == kRankEntry && entry.high >= 1 && entry.high <= 9) {
            viewer.add_text(page, 4 * entry.high + 1, name, false, false, 69.5);
            continue;
        }
        const std::int32_t line = k == 0 ? 5 : 9 + 4 * ((k - 1) / 2);
        const double column = k == 0 ? 35.5 : 35.5 + 17.0 * ((k - 1) % 2);
        viewer.add_text(page, line, name, false, false, column);
        ++k;
    }
}

// The passive records filed under the valet, in table order.
passive_records_t own_passives(std::int32_t valet)
{
    passive_records_t records;
    const auto [first, last] = find_passiveinf_range(valet);
    for (const info::passiveinf_t* row = first; row != last; ++row) records.push_back(row);
    return records;
}

// What a trait skill adds to its name: the valet's own passives, as conditions it inflicts, plain
// words and marked words. `seen` collects the granting skills already named.
class trait_words_t {
public:
    trait_words_t(const std::vector<entry_element_t>& all, std::set<std::int32_t>& seen) : all_(all), seen_(seen) {}

    void add(const info::passiveinf_t& passive)
    {
        const std::int32_t source = fields::passive_skill(passive);
        const bool untied = (fields::passive_flags(passive) & kUntiedFlag) != 0;
        if (hidden(source, untied)) return;
        const std::int32_t kind = fields::passive_kind(passive);
        if (kind == kInflictKind) {
            if (fields::passive_param(passive, 0) != 0) conditions_.push_back(fields::passive_param(passive, 0));
        } else if (kind == kFirstWordKind || kind == kSecondWordKind) {
            plain_.push_back(text(0, kind == kFirstWordKind ? kFirstWord : kSecondWord));
        } else {
            if (source == 0 || seen_.contains(source)) return;
            const std::u16string word = text(1, source, 3);
            if (word.empty()) return;
            if (word.front() == u'@') marked_.push_back(word.substr(1));
            else plain_.push_back(word);
        }
        seen_.insert(untied ? 0 : source);
    }

    // "(a, b, c)" or empty.
    std::u16string text_in_brackets()
    {
        std::sort(conditions_.begin(), conditions_.end());
        conditions_.erase(std::unique(conditions_.begin(), conditions_.end()), conditions_.end());
        std::vector<std::u16string> items;
        for (const std::int32_t id : conditions_) items.push_back(text(1, id));
        for (std::vector<std::u16string>* words : {&plain_, &marked_}) {
            std::sort(words->begin(), words->end());
            words->erase(std::unique(words->begin(), words->end()), words->end());
            items.insert(items.end(), words->begin(), words->end());
        }
        if (items.empty()) return {};
        const std::u16string separator = text(0, kListSeparator, 1);
        std::u16string joined = u"(";
        for (std::size_t i = 0; i < items.size(); ++i) joined += (i == 0 ? u"" : separator) + items[i];
        return joined + u")";
    }

private:
    static constexpr std::uint8_t kUntiedFlag = 0x04;
    static constexpr std::int32_t kInflictKind = 2;
    static constexpr std::int32_t kFirstWordKind = 19;
    static constexpr std::int32_t kSecondWordKind = 21;
    static constexpr std::int32_t kFirstWord = 331;
    static constexpr std::int32_t kSecondWord = 332;
    static constexpr std::int32_t kListSeparator = 16;

    // A passive tied to a skill shows only when that skill comes with the valet (first learnt at
    // level 0 or 1, not by rank); an untied one only when the valet never learns the skill.
    bool hidden(std::int32_t source, bool untied) const
    {
        if (source == 0) return false;
        const auto first = std::find_if(all_.begin(), all_.end(), [&](const entry_element_t& e) { return e.entry->id == source; });
        if (untied) return first != all_.end();
        return first == all_.end() || first->entry->low == kRankEntry || first->entry->low > 1;
    }

    const std::vector<entry_element_t>& all_;
    std::set<std::int32_t>& seen_;
    std::vector<std::int32_t> conditions_;
    std::vector<std::u16string> plain_;
    std::vector<std::u16string> marked_;
};

bool is_trait_skill(std::int32_t skill)
{
    const info::skillinf_t* record = find_skillinf(skill);
    return record != nullptr && (record->flags & 0x80) != 0;
}

}  // namespace

std::int32_t valet_buildup_level(std::int32_t valet) { return companion_minimum_level(valet); }

std::vector<std::int32_t> valet_skills(std::int32_t valet, std::int32_t level, std::int32_t rank)
{
    std::vector<std::int32_t> skills;
    for (const entry_element_t& element : masterinf_entries_in_range(valet, level, rank))
        if (element.entry->id != 0) skills.push_back(element.entry->id);
    return skills;
}

std::vector<valet_skill_t> valet_skill_list(std::int32_t valet, std::int32_t level, std::int32_t rank,
                                            const std::u16string& new_tag)
{
    std::vector<valet_skill_t> list;
    if (!companion_exists(valet)) return list;
    const std::vector<std::int32_t> now = valet_skills(valet, find_companion(valet).levels.level, valet_youriki_rank(valet));
    const std::vector<std::int32_t> after = valet_skills(valet, level, rank);
    const auto has = [](const std::vector<std::int32_t>& ids, std::int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    const std::vector<entry_element_t> all = masterinf_entries_in_range(valet, valet_max_level(), valet_youriki_rank_limit(valet));
    std::set<std::int32_t> seen;
    for (const entry_element_t& element : all) {
        const masterinf_entry_t& entry = *element.entry;
        if (entry.id == 0) continue;
        // A skill already named by a trait shows again only beside its rank.
        if (seen.contains(entry.id) && !(entry.low == kRankEntry && entry.high < 10)) continue;
        if (!has(after, entry.id)) {
            list.push_back({false, &entry, text(0, kUnknownSkill)});
            continue;
        }
        std::u16string name = text(1, entry.id);
        if (is_trait_skill(entry.id)) {
            trait_words_t words(all, seen);
            for (const info::passiveinf_t* passive : own_passives(valet)) words.add(*passive);
            name += words.text_in_brackets();
        }
        list.push_back({true, &entry, (has(now, entry.id) ? std::u16string() : new_tag) + name});
    }
    return list;
}

page_token_t show_valet_page(balloon_viewer_t& viewer, std::int32_t valet, valet_line_t line, const valet_change_t& change)
{
    if (!companion_exists(valet)) return {};
    const dvalet_record_t& record = find_companion(valet);
    const balloon_viewer_t::page_request_t page = viewer.open_page();
    viewer.add_text(page, 1, text(1, valet), false, false, 0.0);

    // Youriki: the points against what the next rank needs.
    const std::int32_t rank = valet_youriki_rank(valet);
    const std::int32_t new_rank = std::max(0, add_clamped(rank, change.ranks));
    const std::int32_t next = std::min(config::tuning_int(197, 0), add_clamped(rank, 1));
    viewer.add_text(page, 1, green() + text(0, kYourikiLabel), false, false, 57.0);
    viewer.add_text_right(page, 1, format_checked(u"%d /", {valet_youriki(valet)}), false, 66.9);
    viewer.add_text_right(page, 1, number(youriki_required(std::max(next, 0))), false, 71.0);

    // Youkon: the assigned total against the limit.
    const std::int32_t total = youkon_total(record.youkon);
    std::array<std::int32_t, 4> youkon = record.youkon;
    for (std::size_t i = 0; i < 4; ++i) youkon[i] = std::max(0, add_clamped(youkon[i], change.youkon[i]));
    const std::int32_t new_total = youkon_total(youkon);
    viewer.add_text(page, 1, text(0, kYoukonWord), false, false, 75.0);
    viewer.add_text(page, 1, green() + text(0, kYoukonLabel), false, false, 77.0);
    viewer.add_text_right(page, 1, format_checked(u"%s%d[] / %2d", {youkon_tag(total, new_total, change.youkon_step),
                                                                   new_total, config::tuning_int(187, 50)}),
                          false, 89.0);

    // Levels: the record's, the buildup level and what a purchase would make of it.
    const std::int32_t buildup = valet_buildup_level(valet);
    const std::int32_t new_level = std::clamp(add_clamped(buildup, change.levels), 0, std::max(buildup, valet_max_level()));
    viewer.add_text(page, 5, green() + text(0, kLevelLabel), false, false, 2.0);
    viewer.add_text_right(page, 5, number(record.levels.level), false, 15.0);
    viewer.add_text(page, 9, green() + text(0, kBuildupLabel), false, false, 4.0);
    viewer.add_text_right(page, 9, number(buildup), false, 15.0);
    if (change.levels != 0) {
        const std::u16string tag = change_tag(buildup, new_level);
        viewer.add_text(page, 13, tag + text(0, kArrowText), false, false, 3.0);
        viewer.add_text_right(page, 13, tag + number(new_level), false, 15.0);
    } else {
        viewer.add_text(page, 13, green() + text(0, kNextLabel), false, false, 2.0);
        viewer.add_text_right(page, 17, number(experience_to_next(valet)), false, 15.0);
    }

    const info::unitinf_t* unit = find_unitinf(valet);
    if (unit != nullptr) {
        place_resistances(viewer, page, valet_passives(valet, *unit, buildup, rank),
                          valet_passives(valet, *unit, new_level, new_rank));
    } else {
        const passive_records_t own = own_passives(valet);
        place_resistances(viewer, page, own, own);
    }

    const std::int32_t shown_level = change.levels != 0 ? buildup : record.levels.level;
    if (unit != nullptr)
        place_values(viewer, page, *unit,
                     {valet, shown_level, rank, record.youkon, change.levels != 0 ? new_level : shown_level, new_rank, youkon,
                      change.youkon_slot, change.youkon_step});
    place_skills(viewer, page, valet, change.levels != 0 ? new_level : shown_level, new_rank,
                 valet_skills(valet, shown_level, rank));

    switch (line) {
    case valet_line_t::buildup: viewer.add_underline(page, 9, kUnderline, 2.0, 15.0); break;
    case valet_line_t::youkon: viewer.add_underline(page, 1, kUnderline, 75.0, 89.0); break;
    case valet_line_t::youriki: viewer.add_underline(page, 1, kUnderline, 57.0, 71.0); break;
    case valet_line_t::none: break;
    }
    return page.token;
}

valet_snapshot_t valet_snapshot_t::take(std::int32_t valet)
{
    valet_snapshot_t snapshot;
    snapshot.youriki_rank = valet_youriki_rank(valet);
    if (!companion_exists(valet)) return snapshot;
    // Buildup raises the level the best experience reaches; the report tells that level.
    snapshot.level = valet_buildup_level(valet);
    snapshot.youkon = find_companion(valet).youkon;
    snapshot.skills = valet_skills(valet, snapshot.level, snapshot.youriki_rank);
    return snapshot;
}

std::u16string growth_report_text(const growth_report_t& report, const valet_snapshot_t& after)
{
    const valet_snapshot_t& before = report.before;
    std::vector<std::int32_t> messages;
    if (before.youriki_rank < after.youriki_rank) messages.push_back(kRankRose);
    const std::int32_t youkon_before = youkon_total(before.youkon);
    const std::int32_t youkon_after = youkon_total(after.youkon);
    if (youkon_before < youkon_after) messages.push_back(kYoukonRose);
    else if (youkon_before > 0 && youkon_after == 0) messages.push_back(kYoukonCleared);
    if (before.level < after.level) messages.push_back(kLevelRose);

    std::vector<std::u16string> lines;
    if (before.level < after.level) lines.push_back(format_checked(text(0, kNewLevel), {after.level}));
    for (std::int32_t slot = 1; slot <= 3; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        // The bonus keys hold the value in one byte: higher values have no bonus text.
        for (std::int32_t v = std::clamp(before.youkon[i], 0, 0xff) + 1; v <= after.youkon[i] && v <= 0xff; ++v) {
            const std::int32_t key = kYoukonBonusKey | (slot << 8) | v;
            const std::u16string bonus = text(1, key, 1);
            if (!bonus.empty()) lines.push_back(format_checked(text(0, kBonusReached), {std::u16string_view(bonus)}));
        }
    }
    for (const std::int32_t skill : after.skills)
        if (std::find(before.skills.begin(), before.skills.end(), skill) == before.skills.end())
            lines.push_back(format_checked(text(0, kSkillLearned), {std::u16string_view(text(1, skill))}));

    if (messages.empty() && lines.empty()) return {};
    const std::u16string name = text(1, report.valet);
    std::u16string body;
    for (const std::int32_t message : messages) body += format_checked(text(0, message), {std::u16string_view(name)}) + u"\n";
    if (!lines.empty()) body += u"\n";
    for (const std::u16string& line : lines) body += line + u"\n";
    return body;
}

bool show_growth_report(system_t& system, growth_report_t report, std::function<void()> on_close)
{
    const std::u16string body = growth_report_text(report, valet_snapshot_t::take(report.valet));
    if (body.empty()) {
        if (on_close) on_close();
        return false;
    }
    DebugPrintf("Camp: growth report for 0x%08x: %s", static_cast<std::uint32_t>(report.valet), CampLogText(body).c_str());
    return ShowCampNotice(system, body, [parts = std::move(report.parts), on_close = std::move(on_close)]() mutable {
        parts.clear();
        if (on_close) on_close();
    });
}

}  // namespace rothmel::camp
