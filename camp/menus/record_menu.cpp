/*
 * Builds the two records lists and the short menu that leads to them. The command's opener makes
 * the menu, a decided row makes a plug-in, and the plug-in turns the entries of record_entries()
 * into row objects whose summaries are worked out once, in their constructors. Filling the widget
 * hands out clones of those rows, so a change in a companion's numbers appears when the list is
 * opened anew. The short menu's rows carry their text ids as integer values, which is how the
 * cursor and decide handlers recognise them.
 */
#include "camp/menus/record_menu.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "base/debug_log.h"
#include "camp/balloon/balloon_viewer.h"
#include "camp/camp_scene.h"
#include "camp/command_menu.h"
#include "camp/menu_rows.h"
#include "camp/text/checked_format.h"
#include "camp/valet_sheet.h"
#include "framework/frame.h"
#include "ui/list_menu.h"
#include "zentlib/data/tables.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/companion_rules.h"

namespace rothmel::camp {
namespace {

constexpr text_id kRecordsCommand = 75;
constexpr text_id kUnitsList = 76;
constexpr text_id kRacesList = 77;
constexpr text_id kUnknownRace = 192;
constexpr std::int32_t kRecordsStyle = 20;
constexpr std::uint32_t kCompanionColour = 0xffffff00;
// A companion unit's rows of the race table: kind 32, subkind 2, the unit id as the high half.
constexpr std::uint32_t kCompanionClass = 0x20020;
// One shared bit with key_low is enough for the second list's last pass. kCompanionClass shares
// 0x20 with this mask, so a companion unit that has not joined can still bring its race in as a
// grey row.
constexpr std::uint32_t kMarkedKinds = 0x3b;
constexpr std::int32_t kColumn = 8;
// Three columns of kColumn, so the unknown text fills the same width as the three numbers.
constexpr std::int32_t kUnknownField = 24;
constexpr std::int32_t kRaceNames = 9;
constexpr std::int32_t kSortText = 2;

// Callers pass a width minus a length, which may be negative; that gives an empty string instead
// of a huge size.
std::u16string spaces(std::int64_t n) { return std::u16string(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)), u' '); }

// A number right-aligned in a column; a wider one widens it.
std::u16string column(std::int32_t value)
{
    // 120 becomes five spaces and three digits; a nine-digit number gets no space and pushes the
    // columns after it one place to the right.
    const std::u16string digits = format_checked(u"%d", {value});
    return spaces(kColumn - static_cast<std::int64_t>(digits.size())) + digits;
}

std::size_t utf8_length(std::u16string_view text)
{
    // Counts the bytes without converting: one below 0x80, two below 0x800, four for a surrogate
    // pair and three for the rest, a lone surrogate included. The second half of a pair is
    // skipped, or it would add three more.
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const bool pair = unit >= 0xd800 && unit < 0xdc00 && i + 1 < text.size() && text[i + 1] >= 0xdc00 && text[i + 1] < 0xe000;
        bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : pair ? 4 : 3;
        if (pair) ++i;
    }
    return bytes;
}

// The race number the table gives a companion unit, 0 for none.
std::int32_t companion_race(std::int32_t unit)
{
    const std::uint32_t key[2] = {kCompanionClass, static_cast<std::uint32_t>(unit)};
    return find_raceno(key);
}

}  // namespace

// --- the entries ----------------------------------------------------------------------------------

std::vector<record_entry_t> record_entries(bool second_list)
{
    std::vector<record_entry_t> entries;
    // The first list keeps table order and drops no duplicates. Its kinds are 0 and 1, so a joined
    // companion is white here and yellow in the second list.
    if (!second_list) {
        for (const info::racenoinf_t& entry : tables::btRaceNo) {
            if (entry.key_low != kCompanionClass) continue;
            const auto unit = static_cast<std::int32_t>(entry.key_high);
            entries.push_back({unit, false, companion_exists(unit) ? 1 : 0, nullptr});
        }
        return entries;
    }
    // By sort text; a second row of the same sort text is left out.
    std::map<std::u16string, record_entry_t> sorted;
    // Shared by all three passes, so their order decides which row a race gets: a companion of now
    // wins over stored values, and those win over a mere table mark.
    std::set<std::int32_t> seen;
    const auto first_sighting = [&seen](std::int32_t race) { return race != 0 && seen.insert(race).second; };
    for (const auto& [id, record] : dvalet_section()) {
        const std::int32_t race = companion_race(id);
        // Race 0 means the table has no race for the unit. Such a companion is still listed,
        // whereas a second companion of a race already seen is skipped.
        if (race != 0 && !first_sighting(race)) continue;
        // try_emplace keeps the row that came first under a sort text. The race of a row dropped
        // this way stays in seen, so a later pass does not bring it back.
        sorted.try_emplace(text(1, id, kSortText), record_entry_t{id, false, 2, nullptr});
    }
    // The entry carries the address of the stored record, not its values; inactive_data_t copies
    // them when the plug-in builds its rows.
    for (const auto& [race, record] : build_section())
        if (first_sighting(race)) sorted.try_emplace(text(kRaceNames, race, kSortText), record_entry_t{race, true, 1, &record});
    for (const info::racenoinf_t& entry : tables::btRaceNo)
        if ((entry.key_low & kMarkedKinds) != 0 && first_sighting(entry.number))
            sorted.try_emplace(text(kRaceNames, entry.number, kSortText), record_entry_t{entry.number, true, 0, nullptr});
    for (auto& [sort_text, entry] : sorted) entries.push_back(entry);
    return entries;
}

std::array<std::int32_t, 3> active_record_stats(std::int32_t unit)
{
    if (unit == 0) return {0, 0, 0};
    // A unit that has not joined has no companion record to read, so this test must come before
    // find_companion(); its youriki alone is filled in.
    if (!companion_exists(unit)) return {0, valet_youriki(unit), 0};
    return {valet_buildup_level(unit), valet_youriki(unit), youkon_sum(find_companion(unit).youkon)};
}

std::array<std::int32_t, 3> inactive_record_stats(const build_record_t* record)
{
    if (record == nullptr) return {1, 0, 0};
    level_record_t reached;
    // The stored record supplies experience, not a level, so the level is worked out afresh in a
    // temporary record.
    set_experience(reached, record->best_exp, config::tuning_int(6, 100));
    return {reached.level, record->youriki, youkon_sum(record->youkon)};
}

std::u16string record_summary(std::int32_t kind, const std::array<std::int32_t, 3>& stats)
{
    if (kind != 0) return column(stats[0]) + column(stats[1]) + column(stats[2]);
    const std::u16string unknown = text(0, kUnknownRace);
    const auto n = static_cast<std::int64_t>(unknown.size());
    // Half the free width plus three puts the text right of centre. With 3 characters: 21 / 2 + 3
    // = 13 spaces before and 24 - 3 - 13 = 8 after, 24 in all. A text of 30 characters gives 0 on
    // both sides and is not cut.
    const std::int64_t left = std::max<std::int64_t>(0, (kUnknownField - n) / 2 + 3);
    return spaces(left) + unknown + spaces(kUnknownField - n - left);
}

// --- rows -----------------------------------------------------------------------------------------

std::uint32_t record_menu_t::data_t::colour(bool) const
{
    // The enabled argument is ignored because these rows are enabled whatever their kind; grey
    // marks an unknown row, not a locked one.
    return kind == 0 ? kGreyRowColour : kind == 2 ? kCompanionColour : kRowColour;
}

void record_menu_t::data_t::describe(holders_t& holders, std::int32_t) const
{
    if (!system->balloon_viewer) return;
    // An unknown row shows its name and nothing more. Known rows go through the virtual
    // describe_known(), where a companion replaces the plain title with its sheet.
    if (kind != 0) {
        describe_known(holders);
    } else if (auto page = show_title(*system->balloon_viewer, name())) {
        holders.push_back(std::move(page));
    }
}

void record_menu_t::data_t::describe_known(holders_t& holders) const
{
    if (auto page = show_title(*system->balloon_viewer, name())) holders.push_back(std::move(page));
}

std::int32_t record_menu_t::data_t::choose(itemlike_menu_t&, core::frame_t&) const
{
    PlayCampSound(u"se001");
    return result_remove;
}

// Calls the virtual stats(), so it has to run in the concrete row's constructor; during the base
// constructor the override is not yet reachable.
void record_menu_t::data_t::make_summary() { summary = record_summary(kind, stats()); }

record_menu_t::active_data_t::active_data_t(system_t& system, std::int32_t unit, std::int32_t kind)
    : data_t(system, unit, false, kind), unit(unit)
{
    make_summary();
}

std::u16string record_menu_t::active_data_t::name() const { return text(1, unit); }

std::array<std::int32_t, 3> record_menu_t::active_data_t::stats() const { return active_record_stats(unit); }

void record_menu_t::active_data_t::describe_known(holders_t& holders) const
{
    if (auto page = show_valet_page_plain(*system->balloon_viewer, unit)) holders.push_back(std::move(page));
}

// Takes its kind from the record's presence, which matches what record_entries() assigns: 1 with a
// record, 0 without. The values are copied so that the row and its clones need no pointer into the
// store.
record_menu_t::inactive_data_t::inactive_data_t(system_t& system, std::int32_t race, const build_record_t* record)
    : data_t(system, race, true, record != nullptr ? 1 : 0), race(race), record(record != nullptr ? *record : build_record_t{}),
      has_record(record != nullptr)
{
    make_summary();
}

std::u16string record_menu_t::inactive_data_t::name() const { return text(kRaceNames, race); }

std::array<std::int32_t, 3> record_menu_t::inactive_data_t::stats() const
{
    // Passes null for a missing record, because the default-made copy held in its place would
    // otherwise be read as real values.
    return inactive_record_stats(has_record ? &record : nullptr);
}

// --- the plug-in ----------------------------------------------------------------------------------

std::u16string record_columns_line(const std::array<std::u16string, 3>& titles)
{
    std::u16string line;
    // Heads are measured in UTF-8 bytes while column() counts UTF-16 units. A head of two
    // three-byte characters takes 6 bytes and gets 2 spaces; one of three such characters takes 9
    // and gets none.
    for (const std::u16string& title : titles) line += spaces(kColumn - static_cast<std::int64_t>(utf8_length(title))) + title;
    return line;
}

record_menu_t::plugin_t::plugin_t(system_t& system, bool second_list)
    : itemlike_plugin_t(system), second_list(second_list), caption_text(text(0, second_list ? kRacesList : kUnitsList)),
      columns_line(record_columns_line({text(0, 202, 3), text(0, 163), text(0, 149)}))
{
    // The entries are read here once; the rows stay with the plug-in as masters for fill().
    for (const record_entry_t& entry : record_entries(second_list)) {
        if (entry.inactive) rows.push_back(std::make_unique<inactive_data_t>(system, entry.id, entry.record));
        else rows.push_back(std::make_unique<active_data_t>(system, entry.id, entry.kind));
    }
    DebugPrintf("Camp: records list %d with %zu rows", second_list ? kRacesList : kUnitsList, rows.size());
}

void record_menu_t::plugin_t::fill(widget::menu::menu_t& widget, itemlike_menu_t&)
{
    // The widget gets clones, so the masters survive and the list can be filled again.
    for (const auto& row : rows) add_row(widget, row->clone());
}

// --- the menu -------------------------------------------------------------------------------------

record_menu_t::record_menu_t(const pre_shared::self_t<record_menu_t>& self, system_t& system, const lineage_t& lineage)
    : menu_node_t(self, system, lineage)
{
    if (system.balloon_viewer) balloon_token = system.balloon_viewer->show();
    // open() reads position, so it is set first.
    position = default_submenu_position();
    open();
}

record_menu_t::~record_menu_t() { balloon_token.reset(); }

void record_menu_t::open()
{
    open_menu_at(position, [](widget::menu::menu_t& widget) {
        widget.set_icon_sheet(u"battle\\bt_icons16");
        widget.add_label_row(text(0, kRecordsCommand), kHeadingColour);
        // Each value is the row's own text id, used again for the command help and for telling the
        // rows apart on decide.
        for (const text_id row : {kUnitsList, kRacesList, kBackRow}) widget.add_item(text(0, row), any::CAny(row), kRowColour, 0);
    }, {kRecordsStyle, false, -1, NAN});
}

void record_menu_t::on_cursor(const any::CAny* value, holders_t& holders)
{
    // Passes over rows without an integer value, such as a heading, and the value 0, which names
    // no help text.
    if (value == nullptr || value->kind() != any::CAny::kInt32 || value->ReadInt() == 0) return;
    DebugPrintf("Camp: cursor on row %d", value->ReadInt());
    if (!system->balloon_viewer) return;
    if (auto page = show_command_help(*system->balloon_viewer, value->ReadInt())) holders.push_back(std::move(page));
}

void record_menu_t::on_decide(const any::CAny& value, core::frame_t& frame)
{
    // A value that is not an integer becomes 0, which matches no row and ends in the buzzer.
    const std::int32_t row = value.kind() == any::CAny::kInt32 ? value.ReadInt() : 0;
    if (row == kBackRow) {
        PlayCampSound(u"se002");
        // Input is switched off before the menu removes itself, and nothing of the menu is touched
        // after suicide().
        frame.input_enabled = false;
        suicide();
    } else if (row == kUnitsList || row == kRacesList) {
        // A new plug-in for each opening, so the list reflects the companions and stored records
        // of that moment.
        open_list(*this, std::make_unique<plugin_t>(*system, row == kRacesList), frame);
    } else {
        PlayCampSound(u"se003");
    }
}

void InstallRecordMenu()
{
    ListOpeners()[kRecordsCommand] = [](command_menu_t& parent) {
        const auto menu = make_pre_shared<record_menu_t>(*parent.system, parent.lineage);
        // The constructor has already opened the menu, so the opener reports success when the
        // widget exists as well as the node.
        return menu && menu->menu;
    };
}

}  // namespace rothmel::camp
