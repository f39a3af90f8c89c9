/*
 * Builds the valet's sheet page and the text that reports its growth. The show_valet_page
 * functions fill a description of the change to preview and hand it to show_valet_description,
 * which may raise the record to its best experience before build_valet_description lays out the
 * page. Previews work by writing trial values into the live record: youkon_override_t and
 * best_preview_t put the old ones back when they are destroyed, so their scopes must enclose the
 * computations that depend on them. The returned holder carries the page and the figure together.
 * Growth is told by comparing two snapshots, one taken before the change and one when the report
 * is shown.
 */
#include "camp/valet_sheet.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/debug_log.h"
#include "camp/balloon/balloon_viewer.h"
#include "camp/camp_links.h"
#include "camp/camp_scene.h"
#include "camp/int32_range.h"
#include "camp/text/checked_format.h"
#include "camp/unit_figure.h"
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

constexpr float kUnderline = 2.5f;

// Group 0 texts of the sheet and the report.
enum : std::int32_t {
    kArrowText = 4,
    kRankRose = 172,
    kYoukonRose = 154,
    kYoukonCleared = 155,
    kLevelRose = 171,
    kNewLevel = 173,
    kBonusReached = 174,
    kSkillLearned = 175,
    kLevelLabel = 201,
    kBuildupLabel = 202,
    kNextLabel = 203,
    // First of four consecutive labels: place_values adds 0 to 3 to it, so 204 to 207 belong
    // together.
    kFirstValueLabel = 204,
    kUnknownSkill = 105,
    kHiddenValue = 17,
};

std::u16string green() { return colour_tag(kLabelGreen); }
std::u16string change_tag(std::int64_t before, std::int64_t after)
{
    // An unchanged value gets an empty tag, so callers can put the result before their text
    // without a test of their own.
    if (before == after) return {};
    return colour_tag(after > before ? kRiseBlue : kFallRed);
}
// What the valet still needs for its next level; nothing on a difficulty without experience.
std::int32_t experience_to_next(std::int32_t valet)
{
    constexpr std::uint8_t kNoExperience = 0x40;
    // A difficulty that is not in the table falls back to the default record, so the flag can be
    // read either way.
    const info::difficultyinf_t* mode = find_difficultyinf(GetVar("Difficulty"));
    const std::uint8_t flags = (mode != nullptr ? *mode : default_difficultyinf()).flags;
    return (flags & kNoExperience) != 0 ? 0 : remaining_experience(valet);
}

// The camp's game interface tells whether values are shown; outside a camp they are.
bool values_visible(const balloon_viewer_t& viewer)
{
    // The cast also gives null when the viewer has no core, and that counts as being outside a
    // camp.
    const auto* system = dynamic_cast<const system_t*>(viewer.core);
    return system == nullptr || system->io_raw == nullptr || system->io_raw->is_ready();
}

std::int32_t youkon_total(const std::array<std::int32_t, 4>& youkon)
{
    // Slot 0 is not part of the total. The first operand is widened, so the whole sum is done in
    // 64 bits and is only then cut to 0 to INT32_MAX; three large slots cannot wrap round to a
    // negative total.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{youkon[1]} + youkon[2] + youkon[3], 0, INT32_MAX));
}

// The valet's youkon set to other values while it lives, as the sheet computes what a
// distribution would bring; the record's own values come back at its end.
class youkon_override_t {
public:
    youkon_override_t(std::int32_t valet, const std::array<std::int32_t, 4>& youkon) : record_(find_companion_for_update(valet))
    {
        // With no record, or one that already holds these values, the pointer is cleared, which
        // also tells the destructor that there is nothing to put back.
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
    // A copy would write the saved values back a second time, at the end of its own life, so
    // copying is ruled out.
    youkon_override_t(const youkon_override_t&) = delete;
    youkon_override_t& operator=(const youkon_override_t&) = delete;

private:
    // Null when nothing was changed. Otherwise it points into the live record, which must stay in
    // place until the destructor has run.
    dvalet_record_t* record_;
    std::array<std::int32_t, 4> saved_{};
};

// The valet's four values at the level and youriki rank with the youkon given: the unit's
// values with the bonuses of the skills and youkon levels they bring, the first at least 1.
std::array<std::int32_t, 4> values_at(std::int32_t valet, const info::unitinf_t& unit, std::int32_t level, std::int32_t rank,
                                      const std::array<std::int32_t, 4>& youkon)
{
    // Has to stand before the computation and live through it: the youkon is not passed on as an
    // argument, the functions below find it in the valet's record.
    const youkon_override_t override(valet, youkon);
    const stat_block_t values = valet_stats_with_passives(stats_at_level(level, false, false, false, unit), unit,
                                                          masterinf_entries_in_range(valet, level, rank));
    std::array<std::int32_t, 4> out{};
    for (std::size_t i = 0; i < 4; ++i) {
        // Fractions are cut, so 12.9 becomes 12. A NaN ends as 0, except in the first value, where
        // std::max(1.0, NaN) returns 1. The clamp comes before the cast because casting a double
        // outside the int32 range is undefined.
        const double value = i == 0 ? std::max(1.0, values[i]) : values[i];
        out[i] = static_cast<std::int32_t>(std::isnan(value) ? 0.0 : std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
    }
    return out;
}

// The youkon with the additions, no slot below 0.
std::array<std::int32_t, 4> with_additions(std::array<std::int32_t, 4> youkon, const std::array<std::int32_t, 4>& additions)
{
    // The array came in by value, so the caller's youkon stays as it was.
    for (std::size_t i = 0; i < 4; ++i) youkon[i] = std::max(0, add_clamped(youkon[i], additions[i]));
    return youkon;
}

// The levels and ranks the sheet compares: the record's and those the change leads to.
struct sheet_levels_t {
    std::int32_t level = 0;
    std::int32_t rank = 0;
    std::int32_t new_level = 0;
    std::int32_t new_rank = 0;
};

// The four values at the record's level and, when the change moves anything, what they become:
// blue where they rise, red where they fall (after a youkon step, by what that step did).
void place_values(balloon_viewer_t& viewer, const balloon_viewer_t::page_request_t& page, const info::unitinf_t& unit,
                  const valet_description_t& description, const sheet_levels_t& levels)
{
    const std::int32_t valet = description.valet;
    const youkon_change_t& change = description.youkon;
    // With `replace` the given numbers are the whole youkon and not an addition, so the comparison
    // starts from a valet with none assigned.
    const std::array<std::int32_t, 4> own = change.replace ? std::array<std::int32_t, 4>{} : find_companion(valet).youkon;
    const auto now = values_at(valet, unit, levels.level, levels.rank, own);
    // A game that hides the values shows a mark in their place and no comparison.
    const bool visible = values_visible(viewer);
    for (std::int32_t i = 0; i < 4; ++i) {
        const std::int32_t line = 1 + 4 * i;
        viewer.add_text(page, line, green() + text(0, kFirstValueLabel + i), false, false, 18.0);
        viewer.add_text_right(page, line, visible ? decimal_text(now[static_cast<std::size_t>(i)]) : text(0, kHiddenValue), false, 27.0);
    }
    // Additions count as a change even when they come to 0, so the arrows stay on the page while a
    // distribution is being edited.
    if (!visible || (levels.level == levels.new_level && change.additions == nullptr && levels.rank == levels.new_rank)) return;

    std::array<std::u16string, 4> tags{};
    std::array<std::int32_t, 4> then{};
    bool stepped = false;
    if (change.additions != nullptr && youkon_sum(*change.additions) != 0) {
        const std::array<std::int32_t, 4> youkon = with_additions(own, *change.additions);
        then = values_at(valet, unit, levels.new_level, levels.new_rank, youkon);
        if (change.slot >= 1 && change.slot <= 3) {
            // Undoes just the last step to learn what that step did. With 5 in the slot, additions
            // of 3 and a step of 1, the new youkon is 8 and `before` is 7: the colours compare 7
            // with 8, while the numbers on the page go from 5 to 8.
            std::array<std::int32_t, 4> before = youkon;
            auto& value = before[static_cast<std::size_t>(change.slot)];
            value = std::max(0, add_clamped(value, -change.step));
            const auto previous = values_at(valet, unit, levels.new_level, levels.new_rank, before);
            for (std::size_t i = 0; i < 4; ++i) tags[i] = change_tag(previous[i], then[i]);
            stepped = true;
        }
    } else {
        // Without additions, or with additions that come to 0, only the level and the rank can
        // move the values.
        then = values_at(valet, unit, levels.new_level, levels.new_rank, own);
    }
    for (std::int32_t i = 0; i < 4; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const std::int32_t line = 1 + 4 * i;
        // Tags from a step are used even when empty: a value the step left alone stays uncoloured
        // although it may differ from the record's.
        const std::u16string tag = stepped ? tags[k] : change_tag(now[k], then[k]);
        viewer.add_text(page, line, tag + text(0, kArrowText), false, false, 27.5);
        viewer.add_text_right(page, line, tag + decimal_text(then[k]), false, 34.0);
    }
}

// Rank skills beside their rank, the others in two columns under the first.
void place_skills(balloon_viewer_t& viewer, const balloon_viewer_t::page_request_t& page, const std::vector<valet_skill_t>& skills)
{
    // Counts only the skills placed in the two columns; rank skills do not use up a place.
    std::int32_t k = 0;
    for (const valet_skill_t& skill : skills) {
        const masterinf_entry_t& entry = *skill.entry;
        if (entry.low == kRankEntry && entry.high >= 1 && entry.high <= 9) {
            viewer.add_text(page, 4 * entry.high + 1, skill.text, false, false, 69.5);
            continue;
        }
        const std::int32_t line = k == 0 ? 5 : 9 + 4 * ((k - 1) / 2);
        const double column = k == 0 ? 35.5 : 35.5 + 17.0 * ((k - 1) % 2);
        viewer.add_text(page, line, skill.text, false, false, column);
        ++k;
    }
}

// The valet's record raised to its best experience while it lives, as the buildup list shows it;
// the record's levels come back exactly at its end. A best experience or level below the
// record's own (never recorded, or a saved level its experience does not reach) leaves the
// record as it is.
class best_preview_t {
public:
    // Copies the levels before restore_best changes them. `active_` is set before the comparison,
    // because release() does nothing without it and an unwanted best would stay in the record. For
    // a valet that does not exist the object stays inactive.
    explicit best_preview_t(std::int32_t valet) : valet_(valet)
    {
        if (!companion_exists(valet)) return;
        saved_ = find_companion(valet).levels;
        (void)restore_best(valet, false);
        active_ = true;
        const level_record_t& best = find_companion(valet).levels;
        if (best.exp < saved_.exp || best.level < saved_.level) release();
    }
    ~best_preview_t() { release(); }
    // Two owners of the same saved levels would each restore them, the later one over whatever had
    // been written in between.
    best_preview_t(const best_preview_t&) = delete;
    best_preview_t& operator=(const best_preview_t&) = delete;

private:
    void release()
    {
        // Clearing the flag first makes the release happen once, whether the constructor or the
        // destructor asks for it. Previews may be nested: the inner one saves the levels the outer
        // one raised and returns to those, and the outer one then restores the record's own.
        if (!active_) return;
        active_ = false;
        if (dvalet_record_t* record = find_companion_for_update(valet_)) record->levels = saved_;
    }
    std::int32_t valet_;
    level_record_t saved_{};
    bool active_ = false;
};

// The newest flag still alive decides, even when it says false. Expired flags are removed from the
// end of the shared list only; those further down are skipped by the walk and go once they reach
// the end.
bool buildup_list_open()
{
    auto& flags = buildup_flags();
    while (!flags.empty() && flags.back().expired()) flags.pop_back();
    for (auto it = flags.rbegin(); it != flags.rend(); ++it)
        if (const auto flag = it->lock()) return *flag;
    return false;
}

// The camp whose balloon shows the sheet, where the figure stands; none outside a camp.
system_t* camp_of(const balloon_viewer_t& viewer) { return dynamic_cast<system_t*>(viewer.core); }

// Returns one handle for whatever must stay alive: the figure alone, the page alone, or both in a
// pair. Outside a camp, or when the description asks for no figure, only the page is left, and
// with neither the handle is empty.
valet_sheet_t sheet_holder(const balloon_viewer_t& viewer, const valet_description_t& description, page_token_t page)
{
    std::shared_ptr<void> figure;
    if (description.with_figure)
        if (system_t* system = camp_of(viewer)) figure = show_figure(*system, description.valet);
    if (!page) return figure;
    if (!figure) return page;
    return std::make_shared<std::pair<page_token_t, std::shared_ptr<void>>>(std::move(page), std::move(figure));
}

// The passive records filed under the valet, in table order.
passive_records_t own_passives(std::int32_t valet)
{
    passive_records_t records;
    const auto [first, last] = find_passiveinf_range(valet);
    // The range is half open, so a valet without rows gives an empty list.
    for (const info::passiveinf_t* row = first; row != last; ++row) records.push_back(row);
    return records;
}

// What a trait skill adds to its name: the valet's own passives, as conditions it inflicts, plain
// words and marked words. `seen` collects the granting skills already named.
class trait_words_t {
public:
    // Both arguments are kept by reference and must outlive this object. `seen` is shared by all
    // traits of one list, so a word already given by one trait's skill is not repeated by the
    // next.
    trait_words_t(const std::vector<entry_element_t>& all, std::set<std::int32_t>& seen) : all_(all), seen_(seen) {}

    void add(const info::passiveinf_t& passive)
    {
        const std::int32_t source = fields::passive_skill(passive);
        const bool untied = (fields::passive_flags(passive) & kUntiedFlag) != 0;
        if (hidden(source, untied)) return;
        const std::int32_t kind = fields::passive_kind(passive);
        if (kind == kInflictKind) {
            // A condition of 0 adds no text, but its granting skill is still marked as seen below.
            if (fields::passive_param(passive, 0) != 0) conditions_.push_back(fields::passive_param(passive, 0));
        } else if (kind == kFirstWordKind || kind == kSecondWordKind) {
            plain_.push_back(text(0, kind == kFirstWordKind ? kFirstWord : kSecondWord));
        } else {
            // Only this branch checks `seen`: one skill may add several conditions or fixed words,
            // but its own word once. Table order matters, since a condition row that comes first
            // marks the skill and keeps its word out.
            if (source == 0 || seen_.contains(source)) return;
            const std::u16string word = text(1, source, 3);
            if (word.empty()) return;
            // The leading @ is a sorting mark and is not shown: such words go after the plain
            // ones.
            if (word.front() == u'@') marked_.push_back(word.substr(1));
            else plain_.push_back(word);
        }
        // An untied passive files 0 in place of its skill. Entries with id 0 are left out of the
        // list anyway, so this hides nothing there.
        seen_.insert(untied ? 0 : source);
    }

    // "(a, b, c)" or empty.
    std::u16string text_in_brackets()
    {
        // std::unique removes only neighbouring repeats, which is why each list is sorted first:
        // conditions 7, 3, 7 become 3, 7. Conditions are ordered by id, words by their text, and
        // the groups follow each other as conditions, plain, marked.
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
        // A passive that names no skill is shown in every case. For a tied one the first entry
        // found decides: low 1 shows it, while low 5, a rank entry or no entry at all hides it.
        if (source == 0) return false;
        const auto first = std::find_if(all_.begin(), all_.end(), [&](const entry_element_t& e) { return e.entry->id == source; });
        if (untied) return first != all_.end();
        return first == all_.end() || first->entry->low == kRankEntry || first->entry->low > 1;
    }

    // The entries up to the highest level and rank, not just those learnt so far; "never learns"
    // can only be judged on the full list.
    const std::vector<entry_element_t>& all_;
    std::set<std::int32_t>& seen_;
    std::vector<std::int32_t> conditions_;
    std::vector<std::u16string> plain_;
    std::vector<std::u16string> marked_;
};

bool is_trait_skill(std::int32_t skill)
{
    // A skill missing from the table is not a trait.
    const info::skillinf_t* record = find_skillinf(skill);
    return record != nullptr && (record->flags & 0x80) != 0;
}

}  // namespace

std::int32_t valet_buildup_level(std::int32_t valet) { return companion_minimum_level(valet); }

std::vector<std::int32_t> valet_skills(std::int32_t valet, std::int32_t level, std::int32_t rank)
{
    std::vector<std::int32_t> skills;
    // Entries with id 0 name no skill. A skill entered twice appears twice, in the order of the
    // entries.
    for (const entry_element_t& element : masterinf_entries_in_range(valet, level, rank))
        if (element.entry->id != 0) skills.push_back(element.entry->id);
    return skills;
}

std::vector<valet_skill_t> valet_skill_list(std::int32_t valet, std::int32_t level, std::int32_t rank,
                                            const std::u16string& new_tag)
{
    std::vector<valet_skill_t> list;
    if (!companion_exists(valet)) return list;
    // "Now" is whatever level the record holds at the time of the call, so a best_preview_t around
    // the call changes which skills count as new.
    const std::vector<std::int32_t> now = valet_skills(valet, find_companion(valet).levels.level, valet_youriki_rank(valet));
    const std::vector<std::int32_t> after = valet_skills(valet, level, rank);
    const auto has = [](const std::vector<std::int32_t>& ids, std::int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    // Lists everything the valet can come to learn, so that skills still out of reach get a line
    // as well.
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
            // The words come from all passives of the valet, whichever trait is being named.
            // Adding them also fills `seen`, which drops those skills from the rest of this loop,
            // so the order of the entries has an effect.
            trait_words_t words(all, seen);
            for (const info::passiveinf_t* passive : own_passives(valet)) words.add(*passive);
            name += words.text_in_brackets();
        }
        list.push_back({true, &entry, (has(now, entry.id) ? std::u16string() : new_tag) + name});
    }
    return list;
}

// Shared by the whole program and kept as weak pointers: whoever adds a flag must hold the shared
// pointer for as long as its list is open. The last live entry is the one that counts.
std::vector<std::weak_ptr<bool>>& buildup_flags()
{
    static std::vector<std::weak_ptr<bool>> flags;
    return flags;
}

valet_sheet_t show_valet_description(balloon_viewer_t& viewer, const valet_description_t& description)
{
    // -2 stands for no level of its own, as build_valet_description uses only a shown level above
    // 0.
    if (viewer.in_battle() || !buildup_list_open() || !companion_exists(description.valet))
        return build_valet_description(viewer, -2, description);
    // Must be read before the preview raises the record. The page then still gives the valet's
    // real level, while the rest is worked out from the best one. The preview lasts until the page
    // is built.
    const std::int32_t level = find_companion(description.valet).levels.level;
    const best_preview_t preview(description.valet);
    return build_valet_description(viewer, level, description);
}

valet_sheet_t build_valet_description(balloon_viewer_t& viewer, std::int32_t shown_level, const valet_description_t& description)
{
    const std::int32_t valet = description.valet;
    // Without a valet no page is opened, and the holder has at most the figure.
    if (valet == 0 || !companion_exists(valet)) return sheet_holder(viewer, description, {});
    // A reference to the live record, so its level is the raised one when show_valet_description
    // has a preview in place.
    const dvalet_record_t& record = find_companion(valet);
    const balloon_viewer_t::page_request_t page = viewer.open_page();
    const info::unitinf_t* unit = find_unitinf(valet);
    const std::int32_t bonus = description.use_bonus ? description.bonus : 0;
    const std::int32_t rank = valet_youriki_rank(valet);
    const youriki_change_t& youriki = description.youriki;
    // The clamped addition keeps an extreme change from overflowing, and a rank cannot go below 0.
    const std::int32_t new_rank = std::max(0, add_clamped(rank, youriki.present ? youriki.rank_change : 0));

    viewer.add_text(page, 1, text(1, valet), false, false, 0.0);
    if (description.shortcut_key != nullptr)
        viewer.add_text(page, 1, shortcut_note(description.shortcut_key->first, description.shortcut_key->second), true, false, 30.0);

    // Resistances, before and after the levels and ranks considered.
    const std::int32_t buildup = valet_buildup_level(valet);
    // A buildup level already above the valet maximum becomes the cap itself, so the clamp never
    // pulls it down. With buildup 30, bonus 5 and a maximum of 50 the second list is for level 35.
    const std::int32_t cap = std::max(buildup, valet_max_level());
    if (unit != nullptr) {
        place_resistances(viewer, page, valet_passives(valet, *unit, buildup, rank),
                          valet_passives(valet, *unit, std::clamp(add_clamped(buildup, bonus), 0, cap), new_rank));
    } else {
        // Without a unit record there are no levels to compare. The same list goes in twice, so no
        // grade can appear as risen.
        const passive_records_t own = own_passives(valet);
        place_resistances(viewer, page, own, own);
    }

    // Youkon: the assigned total against the limit.
    const youkon_change_t& change = description.youkon;
    // When the youkon is replaced, the total is counted up from 0 and gets no colour.
    std::int32_t total = change.replace ? 0 : youkon_total(record.youkon);
    std::u16string youkon_colour;
    if (change.additions != nullptr) {
        const std::int32_t added = youkon_sum(*change.additions);
        if (added != 0) total = std::max(0, add_clamped(total, added));
        // The last step sets the colour before the sum does: after additions of 3, a step back to
        // 2 shows red although the total is still above the record's. place_values colours by the
        // step in the same way.
        const bool rises = change.step != 0 ? change.step > 0 : added > 0;
        if (!change.replace && (added != 0 || change.step != 0)) youkon_colour = colour_tag(rises ? kRiseBlue : kFallRed);
    }
    viewer.add_text(page, 1, text(0, kYoukonWord), false, false, 75.0);
    viewer.add_text(page, 1, green() + text(0, kYoukonLabel), false, false, 77.0);
    viewer.add_text_right(page, 1, format_checked(u"%s%d[] / %2d", {youkon_colour, total, config::tuning_int(187, 50)}), false, 89.0);

    // Youriki: the points (less those a rank would spend) against what the next rank needs.
    const std::int32_t next = std::min(config::tuning_int(197, 0), add_clamped(rank, 1));
    std::int32_t points = valet_youriki(valet);
    std::u16string points_colour;
    if (youriki.present) {
        // The change is what gets spent: 10 points with a change of 3 show 7 in red, and a
        // negative change gives points back and shows blue.
        points = add_clamped(points, -youriki.point_change);
        if (youriki.point_change != 0) points_colour = colour_tag(youriki.point_change < 0 ? kRiseBlue : kFallRed);
    }
    viewer.add_text(page, 1, green() + text(0, kYourikiLabel), false, false, 57.0);
    viewer.add_text_right(page, 1, format_checked(u"%s%d[] /", {points_colour, points}), false, 66.9);
    viewer.add_text_right(page, 1, decimal_text(youriki_required(std::max(next, 0))), false, 71.0);

    // Levels: the record's, the buildup level and what a purchase would make of it.
    const std::int32_t level = description.use_bonus ? buildup : record.levels.level;
    // The upper limit includes the level itself: a record above the cap keeps its level when there
    // is no bonus.
    const std::int32_t new_level = std::clamp(add_clamped(level, bonus), 0, std::max(level, cap));
    viewer.add_text(page, 5, green() + text(0, kLevelLabel), false, false, 2.0);
    viewer.add_text_right(page, 5, decimal_text(shown_level > 0 ? shown_level : record.levels.level), false, 15.0);
    viewer.add_text(page, 9, green() + text(0, kBuildupLabel), false, false, 4.0);
    viewer.add_text_right(page, 9, decimal_text(buildup), false, 15.0);
    if (description.use_bonus) {
        const std::u16string tag = change_tag(level, new_level);
        viewer.add_text(page, 13, tag + text(0, kArrowText), false, false, 3.0);
        viewer.add_text_right(page, 13, tag + decimal_text(new_level), false, 15.0);
    } else {
        viewer.add_text(page, 13, green() + text(0, kNextLabel), false, false, 2.0);
        viewer.add_text_right(page, 17, decimal_text(experience_to_next(valet)), false, 15.0);
    }

    // The values on the left are for the record's level, not for the buildup level, so with bonus
    // levels the arrows cover the whole way from the one to the other.
    if (unit != nullptr) place_values(viewer, page, *unit, description, {record.levels.level, rank, new_level, new_rank});

    std::vector<valet_skill_t> skills;
    {
        // Skills are compared with the best level. With the record at 10, its best at 30 and a new
        // level of 35, only what comes after 30 is marked as new. The block ends the preview as
        // soon as the list is made; texts and entries in it do not depend on the raised record.
        const best_preview_t preview(valet);
        skills = valet_skill_list(valet, description.use_bonus ? new_level : find_companion(valet).levels.level, new_rank,
                                  colour_tag(kRiseBlue));
    }
    place_skills(viewer, page, skills);

    switch (description.kind) {
    case valet_line_t::buildup: viewer.add_underline(page, 9, kUnderline, 2.0, 15.0); break;
    case valet_line_t::youkon: viewer.add_underline(page, 1, kUnderline, 75.0, 89.0); break;
    case valet_line_t::youriki: viewer.add_underline(page, 1, kUnderline, 57.0, 71.0); break;
    case valet_line_t::none: break;
    }
    return sheet_holder(viewer, description, page.token);
}

valet_sheet_t show_valet_page(balloon_viewer_t& viewer, std::int32_t valet, valet_line_t kind)
{
    return show_valet_description(viewer, valet_description_t::of(valet, true, kind));
}

valet_sheet_t show_valet_page_plain(balloon_viewer_t& viewer, std::int32_t valet)
{
    return show_valet_description(viewer, valet_description_t::of(valet, false, valet_line_t::none));
}

valet_sheet_t show_valet_page_with_shortcut(balloon_viewer_t& viewer, std::int32_t valet,
                                            const std::pair<std::int32_t, std::int32_t>& item_key)
{
    valet_description_t description = valet_description_t::of(valet, true, valet_line_t::none);
    // Points at the caller's pair, which is read while the page is being built and need not live
    // longer than this call.
    description.shortcut_key = &item_key;
    return show_valet_description(viewer, description);
}

valet_sheet_t show_valet_page_with_levels(balloon_viewer_t& viewer, std::int32_t valet, std::int32_t bonus, valet_line_t kind)
{
    valet_description_t description = valet_description_t::of(valet, true, kind);
    description.bonus = bonus;
    // Needed even for a bonus of 0: it turns the row for the next level into the comparison of
    // levels.
    description.use_bonus = true;
    return show_valet_description(viewer, description);
}

valet_sheet_t show_valet_page_with_youriki(balloon_viewer_t& viewer, std::int32_t valet, std::int32_t rank_change,
                                           valet_line_t kind)
{
    valet_description_t description = valet_description_t::of(valet, true, kind);
    // The point change is 0, so the sheet previews the rank while the points keep their number and
    // get no colour.
    description.youriki = {rank_change, 0, true};
    return show_valet_description(viewer, description);
}

valet_sheet_t show_valet_page_with_youkon_step(balloon_viewer_t& viewer, std::int32_t valet,
                                               const std::array<std::int32_t, 4>& additions, std::int32_t slot,
                                               std::int32_t step)
{
    valet_description_t description = valet_description_t::of(valet, true, valet_line_t::youkon);
    // The additions are the whole distribution so far with the last step already in them, because
    // place_values takes the step off again to colour the change.
    description.youkon = {&additions, slot, step, false};
    return show_valet_description(viewer, description);
}

valet_sheet_t show_valet_page_with_youkon(balloon_viewer_t& viewer, std::int32_t valet,
                                          const std::array<std::int32_t, 4>& values, valet_line_t kind)
{
    valet_description_t description = valet_description_t::of(valet, true, kind);
    // Slot 4 lies outside 1 to 3, which turns off the comparison by step; the values are set
    // against a valet without youkon.
    description.youkon = {&values, 4, 0, true};
    return show_valet_description(viewer, description);
}

// To be taken once before the growth and once after, as the report is the difference of the two. A
// valet that does not exist yields its rank and otherwise the defaults.
valet_snapshot_t valet_snapshot_t::take(std::int32_t valet)
{
    valet_snapshot_t snapshot;
    snapshot.youriki_rank = valet_youriki_rank(valet);
    if (!companion_exists(valet)) return snapshot;
    // Buildup raises the level the best experience reaches; the report tells that level.
    snapshot.level = valet_buildup_level(valet);
    snapshot.youkon = find_companion(valet).youkon;
    // Uses the level and rank just stored, so the three always describe the same state.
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
            // The slot goes in the second byte and the value in the lowest: slot 2 with value 5
            // adds 0x205 to the base key. Most of the reason for the limit above is here, as 256
            // would run into the slot's bits.
            const std::int32_t key = kYoukonBonusKey | (slot << 8) | v;
            const std::u16string bonus = text(1, key, 1);
            if (!bonus.empty()) lines.push_back(format_checked(text(0, kBonusReached), {std::u16string_view(bonus)}));
        }
    }
    // Only gains are told; a skill that is in `before` but no longer in `after` gives no line.
    for (const std::int32_t skill : after.skills)
        if (std::find(before.skills.begin(), before.skills.end(), skill) == before.skills.end())
            lines.push_back(format_checked(text(0, kSkillLearned), {std::u16string_view(text(1, skill))}));

    // An empty text means that nothing grew, and show_growth_report relies on it to skip the
    // notice.
    if (messages.empty() && lines.empty()) return {};
    const std::u16string name = text(1, report.valet);
    std::u16string body;
    for (const std::int32_t message : messages) body += format_checked(text(0, message), {std::u16string_view(name)}) + u"\n";
    // The blank line parts the general messages from the details. It is there even without
    // messages, as when youkon moves between slots at an equal total and reaches a bonus.
    if (!lines.empty()) body += u"\n";
    for (const std::u16string& line : lines) body += line + u"\n";
    return body;
}

bool show_growth_report(system_t& system, growth_report_t report, std::function<void()> on_close)
{
    // Takes the second snapshot now, so the growth must already be in the record when this is
    // called.
    const std::u16string body = growth_report_text(report, valet_snapshot_t::take(report.valet));
    if (body.empty()) {
        // With no notice to close, the callback runs at once, so a caller waiting for it can go
        // on; false says that nothing was shown.
        if (on_close) on_close();
        return false;
    }
    DebugPrintf("Camp: growth report for 0x%08x: %s", static_cast<std::uint32_t>(report.valet), CampLogText(body).c_str());
    // The notice owns the report's parts from here on. They are dropped before `on_close` runs, so
    // the callback finds them gone; clearing a captured value is what makes the lambda mutable.
    return ShowCampNotice(system, body, [parts = std::move(report.parts), on_close = std::move(on_close)]() mutable {
        parts.clear();
        if (on_close) on_close();
    });
}

}  // namespace rothmel::camp
