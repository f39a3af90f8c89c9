/*
 * Builds four camp lists from the battle interface and the game's tables, and turns a chosen row
 * into a call on that interface. InstallSkillMenus registers the openers; an opener wraps a
 * plug-in in a list, the plug-in's fill adds a row object per skill or companion, and the row then
 * answers for its texts, its enabled state and the choice. Two rows of the skill list open a
 * further list instead of using their skill. The interface pointer and a row's record can both be
 * null, so they are tested before use.
 */
#include "camp/menus/skill_menus.h"

#include <algorithm>
#include <limits>

#include "camp/balloon/balloon_viewer.h"
#include "camp/camp_links.h"
#include "camp/camp_scene.h"
#include "camp/command_menu.h"
#include "camp/text/checked_format.h"
#include "camp/text/skill_description.h"
#include "camp/unit_figure.h"
#include "camp/valet_sheet.h"
#include "framework/frame.h"
#include "script/host/script_variables.h"
#include "ui/list_menu.h"
#include "ui/widgets.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/tables.h"
#include "zentlib/store/game_store.h"

namespace rothmel::camp {
namespace {

constexpr text_id kSkillCommand = 37;
constexpr text_id kDevilCommand = 38;
constexpr text_id kReposCommand = 60;
constexpr text_id kSummonCommand = 93;
constexpr text_id kSkillPageLabel = 128;
constexpr text_id kSummonPageLabel = 129;
constexpr text_id kLevelNote = 130;
constexpr text_id kKeptApartRate = 137;
constexpr text_id kCurrentPointsCost = 169;
constexpr std::int32_t kMostRowsShown = 15;
// Byte offsets into a skill record. The type given to fields::read_at sets the width: one signed
// byte at 4, two unsigned bytes from 6.
constexpr std::size_t kCostOffset = 4;
constexpr std::size_t kRateOffset = 6;
// This mask and the next have the same value but are tested on different bytes (flags and
// flags_82), so one cannot stand in for the other.
constexpr std::uint8_t kKeptApartFlag = 0x20;    // byte 80
constexpr std::uint8_t kReposFlag = 0x20;        // byte 82
constexpr std::uint8_t kBasicAttackFlag = 0x80;  // byte 84
constexpr std::uint8_t kFreeSkillsFlag = 0x02;   // the difficulty's flag byte
// A repos skill of this kind is previewed with the value and the link its preview shows.
constexpr std::int32_t kCallLinkedKind = 55;
constexpr std::size_t kLinkOffset = 12;
constexpr std::size_t kValueOffset = 16;
constexpr std::size_t kCallTargetOffset = 32;
constexpr std::int32_t kReposPreviewValue = 0x220000f0;

io_t* game_io(const system_t& system) { return system.io_raw; }

// A failed table lookup may be passed straight in: a null record counts as not usable.
bool skill_usable(const system_t& system, const info::skillinf_t* record)
{
    return record != nullptr && game_io(system) != nullptr && game_io(system)->can_use_skill(record);
}

// Difficulty 0 skips the lookup, and a difficulty without a record leaves the costs in force.
// Skill rows store the answer when they are built, so a later change shows only in new rows.
bool costs_waived()
{
    const std::int32_t difficulty = GetVar("Difficulty");
    if (difficulty == 0) return false;
    const info::difficultyinf_t* record = find_difficultyinf(difficulty);
    return record != nullptr && (record->flags & kFreeSkillsFlag) != 0;
}

// Opens a list under the chosen row as open_list does, but the row plays the sound itself.
std::int32_t open_sub_list(itemlike_menu_t& list, core::frame_t& frame, const std::function<bool()>& open)
{
    // Taken before open() runs but written to list.store only on success, so a failed attempt
    // leaves the stored position as it was.
    const store_t position = list.capture_position();
    const bool opened = open();
    if (opened) {
        list.store = position;
        frame.input_enabled = false;
    }
    // Both outcomes return result_done; a failed opening is told to the player by the sound alone.
    PlayCampSound(opened ? u"se001" : u"se003");
    return result_done;
}

// An interface answer as a menu result; -1 when there is no interface or record.
template <class Use>
std::int32_t use_with(const system_t& system, const info::skillinf_t* record, Use use)
{
    // Both tests come before the call, so the callables passed in get the interface by reference
    // and need no null checks of their own.
    if (record == nullptr || game_io(system) == nullptr) return io_t::nothing;
    return use(*game_io(system));
}

}  // namespace

// The sign matters: a stored 0xff reads as -1, and note() shows any negative cost as text 169
// instead of a number.
std::int8_t skill_cost_byte(const info::skillinf_t& skill) { return fields::read_at<std::int8_t>(skill, kCostOffset); }

std::uint16_t skill_rate(const info::skillinf_t& skill) { return fields::read_at<std::uint16_t>(skill, kRateOffset); }

bool basic_attack_skill(const info::skillinf_t& skill) { return (skill.flags_84 & kBasicAttackFlag) != 0; }

bool repos_skill(const info::skillinf_t& skill) { return (skill.flags_82 & kReposFlag) != 0; }

bool any_companion_active() { return !store_sections().avalet.get().empty(); }

sweets_list_opener_t& SweetsListOpener()
{
    // Built on the first call, so it can be filled during start-up in any order. It stays empty
    // until then, which is why choose() tests it before calling.
    static sweets_list_opener_t opener;
    return opener;
}

skill_row_t::skill_row_t(system_t& system, std::int32_t skill_id)
    : itemlike_data_t(system), skill_id(skill_id), record(find_skillinf(skill_id))
{
}

std::u16string skill_row_t::name() const { return CampText(1, skill_id); }

void skill_row_t::show_description(holders_t& holders) const
{
    if (!system->balloon_viewer || game_io(*system) == nullptr) return;
    if (auto page = show_skill_description(*system->balloon_viewer, *game_io(*system), skill_id, nullptr, record))
        holders.push_back(std::move(page));
    // A row without a record can still show its description page, but must stop here because the
    // default previewed() dereferences the record.
    if (record == nullptr) return;
    const std::optional<info::skillinf_t> shown = previewed();
    if (!shown) return;
    // The record passed is a local copy, so the pointer is good only until this function returns.
    io_t::preview_t preview = game_io(*system)->skill_preview(&*shown);
    if (preview.page) holders.push_back(std::move(preview.page));
    if (preview.dim) holders.push_back(system->balloon_viewer->make_sheer(1));
}

// --- skill list -------------------------------------------------------------------------------

skill_menu_t::data_t::data_t(system_t& system, std::int32_t skill_id)
    : skill_row_t(system, skill_id), free_cost(costs_waived()), is_summon(record != nullptr && record->id == kSummonSkill)
{
}

std::pair<std::int32_t, std::int32_t> skill_menu_t::data_t::key() const
{
    // All skills flagged this way share the key {0x10000001, 0}, so the key's id can differ from
    // skill_id and must not be used to find the row's own skill.
    if (record != nullptr && basic_attack_skill(*record)) return {kBasicAttackSkill, 0};
    return {skill_id, 0};
}

std::u16string skill_menu_t::data_t::note() const
{
    // The waiver is tested before the sign, so under a free difficulty even a cost that takes the
    // current points shows as 0. Otherwise a byte of 12 gives "   12".
    if (record == nullptr || free_cost) return u"   0";
    const std::int8_t cost = skill_cost_byte(*record);
    if (cost < 0) return CampText(0, kCurrentPointsCost);
    return format_checked(u"   %d", {static_cast<std::int32_t>(cost)});
}

// The summon row is enabled without asking the interface, because choosing it only opens the
// companion list; the rows there test whether the skill can be used.
bool skill_menu_t::data_t::enabled() const { return is_summon || skill_usable(*system, record); }

std::int32_t skill_menu_t::data_t::choose(itemlike_menu_t& list, core::frame_t& frame) const
{
    if (is_summon) {
        return open_sub_list(list, frame, [&] {
            return make_list(list, std::make_unique<summon2_menu_t::plugin_t>(*system, skill_id, record)) != nullptr;
        });
    }
    if (record != nullptr && record->id == kFoodToSweetsSkill) {
        return open_sub_list(list, frame, [&] {
            const sweets_list_opener_t& opener = SweetsListOpener();
            // An empty opener counts as a list that did not open: the row buzzes and the list
            // keeps its stored position.
            return opener && opener(list, skill_id, record);
        });
    }
    return use_with(*system, record, [&](io_t& io) { return io.use_skill(record, {}); });
}

const std::vector<entry_element_t>& skill_menu_t::plugin_t::current_list() const
{
    // The cache is keyed by the value of ivalue 0. Map nodes do not move when other members are
    // added, so a returned reference stays good as long as the plug-in. Without an interface an
    // empty list is cached too, and this plug-in does not ask again for that member.
    const std::int32_t member = get_ivalue(0);
    auto found = lists_by_member.find(member);
    if (found == lists_by_member.end()) {
        std::vector<entry_element_t> list;
        if (system->io_raw != nullptr) system->io_raw->get_master_list(list);
        found = lists_by_member.emplace(member, std::move(list)).first;
    }
    return found->second;
}

std::int32_t skill_menu_t::plugin_t::visible_rows() const
{
    // Outside a battle the close row is one more row.
    const std::size_t rows = current_list().size() + (in_battle(*system) ? 0 : 1);
    // With 9 entries this gives 9 rows in a battle and 10 outside; with 20 entries it gives 15 in
    // both cases.
    return static_cast<std::int32_t>(std::min<std::size_t>(kMostRowsShown, rows));
}

std::u16string skill_menu_t::plugin_t::caption() const { return CampText(0, kSkillCommand); }

std::u16string skill_menu_t::plugin_t::page_label() const { return CampText(0, kSkillPageLabel); }

void skill_menu_t::plugin_t::fill(widget::menu::menu_t& widget, itemlike_menu_t&)
{
    // Reads the same cached list as visible_rows, so the interface is asked at most once per
    // member.
    for (const entry_element_t& entry : current_list())
        if (entry.entry != nullptr) add_row(widget, std::make_unique<data_t>(*system, entry.entry->id));
}

// --- devil list -------------------------------------------------------------------------------

std::u16string devil_menu_t::data_t::note() const
{
    if (record == nullptr) return {};
    // The flag comes before the rate, so a skill kept apart shows text 137 whatever its rate. A
    // rate of 5 is padded to three places after the three spaces, giving "     5%"; the percent
    // sign goes in as an argument so that it is not read as part of the format.
    if ((record->flags & kKeptApartFlag) != 0) return CampText(0, kKeptApartRate);
    const std::uint16_t rate = skill_rate(*record);
    if (rate == 0) return {};
    return format_checked(u"   %3d%s", {static_cast<std::int32_t>(rate), u"%"});
}

bool devil_menu_t::data_t::enabled() const
{
    // list_flag was copied when the list was filled, while can_use_devil is asked anew on each
    // call; both must agree.
    return list_flag && record != nullptr && game_io(*system) != nullptr && game_io(*system)->can_use_devil(record);
}

std::int32_t devil_menu_t::data_t::choose(itemlike_menu_t&, core::frame_t&) const
{
    return use_with(*system, record, [&](io_t& io) { return io.use_devil(record, {}); });
}

std::u16string devil_menu_t::plugin_t::caption() const { return CampText(0, kDevilCommand); }

std::u16string devil_menu_t::plugin_t::page_label() const { return CampText(0, kSkillPageLabel); }

void devil_menu_t::plugin_t::fill(widget::menu::menu_t& widget, itemlike_menu_t&)
{
    // Asked for again on every fill, with no cache per member as in the skill list.
    io_t::skill_entries_t entries;
    if (system->io_raw != nullptr) system->io_raw->get_devil_list(entries);
    for (const entry_element_t& entry : entries)
        if (entry.entry != nullptr) add_row(widget, std::make_unique<data_t>(*system, entry.entry->id, entry.active));
}

// --- repos list -------------------------------------------------------------------------------

bool repos_menu_t::data_t::enabled() const { return any_companion_active() && skill_usable(*system, record); }

std::int32_t repos_menu_t::data_t::choose(itemlike_menu_t&, core::frame_t&) const
{
    return use_with(*system, record, [&](io_t& io) { return io.use_skill(record, {}); });
}

std::optional<info::skillinf_t> repos_menu_t::data_t::previewed() const
{
    // enabled() is true only with a non-null record, which makes the dereference below valid.
    if (!enabled()) return std::nullopt;
    // The changes go into a copy; writing through record would alter the skill for every other
    // reader of the table.
    info::skillinf_t shown = *record;
    if (shown.kind == kCallLinkedKind) {
        fields::write_at(shown, kValueOffset, kReposPreviewValue);
        fields::write_at(shown, kLinkOffset, fields::read_at<std::int32_t>(*record, kCallTargetOffset));
    }
    return shown;
}

std::u16string repos_menu_t::plugin_t::caption() const { return CampText(0, kReposCommand); }

void repos_menu_t::plugin_t::fill(widget::menu::menu_t& widget, itemlike_menu_t&)
{
    // Walks the whole skill table without asking the interface, so skills that cannot be used now
    // are listed too, as disabled rows.
    for (const info::skillinf_t* skill = tables::btSkill.begin(); skill != tables::btSkill.end(); ++skill)
        if (repos_skill(*skill)) add_row(widget, std::make_unique<data_t>(*system, skill->id));
}

// --- summon list ------------------------------------------------------------------------------

std::pair<std::int32_t, std::int32_t> summon2_menu_t::data_t::key() const
{
    // The record is null when the summon skill could not be used at the time of the fill, and the
    // key is then the one of an empty slot. Otherwise companion 5 under skill 0x1000002c gives
    // {0x1000002c, 5}.
    if (record == nullptr) return {0, 0};
    return {record->id, companion_id};
}

std::u16string summon2_menu_t::data_t::name() const { return CampText(1, companion_id); }

std::u16string summon2_menu_t::data_t::note() const
{
    const auto& companions = dvalet_section();
    const auto found = companions.find(companion_id);
    // A companion no longer in the section is shown with level 1.
    const std::int32_t level = found != companions.end() ? found->second.levels.level : 1;
    return format_checked(CampText(0, kLevelNote), {level});
}

bool summon2_menu_t::data_t::enabled() const
{
    return record != nullptr && game_io(*system) != nullptr && game_io(*system)->can_call_companion(companion_id);
}

std::uint32_t summon2_menu_t::data_t::colour(bool enabled) const
{
    // The mark is tested first, so a marked companion keeps this colour even when its row is
    // disabled.
    if (game_io(*system) != nullptr && game_io(*system)->is_summon_marked(companion_id)) return kMarkedSummonColour;
    return itemlike_data_t::colour(enabled);
}

void summon2_menu_t::data_t::show_description(holders_t& holders) const
{
    // The figure is asked for here only when there is no balloon; with one, the sheet page is
    // shown instead.
    if (!system->balloon_viewer) {
        if (auto figure = show_figure(*system, companion_id)) holders.push_back(std::move(figure));
    } else if (auto sheet = show_valet_page(*system->balloon_viewer, companion_id, valet_line_t::none)) {
        holders.push_back(std::move(sheet));
    }
}

std::int32_t summon2_menu_t::data_t::choose(itemlike_menu_t&, core::frame_t&) const
{
    const std::int32_t result =
        use_with(*system, record, [&](io_t& io) { return io.summon(record, companion_id, {}); });
    // This row plays its own sound, unlike the skill and devil rows, which hand the interface's
    // result back silently. Any result other than nothing counts as success.
    PlayCampSound(result != io_t::nothing ? u"se001" : u"se003");
    return result;
}

summon2_menu_t::plugin_t::plugin_t(system_t& system, std::int32_t skill_id, const info::skillinf_t* record)
    : itemlike_plugin_t(system), summon_skill(skill_id), summon_record(record)
{
    if (system.io_raw != nullptr) radar_hold = system.io_raw->squeeze_youkai();
}

// Delegates to the other constructor, so the radar hold is taken once whichever way the list is
// opened.
summon2_menu_t::plugin_t::plugin_t(system_t& system) : plugin_t(system, kSummonSkill, find_skillinf(kSummonSkill)) {}

std::u16string summon2_menu_t::plugin_t::caption() const { return CampText(1, kSummonSkill); }

std::u16string summon2_menu_t::plugin_t::page_label() const { return CampText(0, kSummonPageLabel); }

void summon2_menu_t::plugin_t::fill(widget::menu::menu_t& widget, itemlike_menu_t&)
{
    if (in_battle(*system)) dvalet_section_for_update();
    // Decided once for the whole fill: if the skill cannot be used, all rows get a null record and
    // are disabled together until the list is filled again.
    const info::skillinf_t* usable = skill_usable(*system, summon_record) ? summon_record : nullptr;
    for (const auto& [id, companion] : dvalet_section())
        if (!companion.leaves_on_reset) add_row(widget, std::make_unique<data_t>(*system, id, usable));
    if (const auto held = menu2::LivingLongCancel()) {
        held->state = 1;
        // With a start at infinity, the time now minus the start is minus infinity, which is below
        // any hold length.
        held->start_time = std::numeric_limits<double>::infinity();
    }
}

void InstallSkillMenus()
{
    // The openers capture nothing and take the system from the parent menu, so they stay valid
    // across camps. Installing twice just replaces the same four entries.
    auto& openers = ListOpeners();
    openers[kSkillCommand] = [](command_menu_t& parent) {
        return make_list(parent, std::make_unique<skill_menu_t::plugin_t>(*parent.system)) != nullptr;
    };
    openers[kDevilCommand] = [](command_menu_t& parent) {
        return make_list(parent, std::make_unique<devil_menu_t::plugin_t>(*parent.system)) != nullptr;
    };
    openers[kReposCommand] = [](command_menu_t& parent) {
        return make_list(parent, std::make_unique<repos_menu_t::plugin_t>(*parent.system)) != nullptr;
    };
    openers[kSummonCommand] = [](command_menu_t& parent) {
        return make_list(parent, std::make_unique<summon2_menu_t::plugin_t>(*parent.system)) != nullptr;
    };
}

}  // namespace rothmel::camp
