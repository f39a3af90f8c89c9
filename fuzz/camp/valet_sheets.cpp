// The barn's companion development over untrusted saved sections: the input holds the "dvalet",
// "avalet", "vyriki", "ryriki" and "bexp" bytes (each after a 16-bit length), then the money and
// the youkon pool, and last the races former companions left (their stored values). Every listed
// companion's sheet (with its resistances and trait words) and both its status panels are built
// for every kind of change, its youriki ranks, buildup prices and youkon steps are quoted and
// bought, its youkon reset, the growth report written and both record lists made; the pool and
// the money must stay within their limits. The choice word is also graded as a resistance.
#include <algorithm>
#include <cstdlib>
#include <array>
#include <cstring>
#include <filesystem>
#include <memory>

#include "base/debug_log.h"
#include "battle/fuzz_tables.h"
#include "battle/text/battle_text_links.h"
#include "camp/balloon/balloon_viewer.h"
#include "camp/menus/distribute_menu.h"
#include "camp/menus/record_menu.h"
#include "camp/menus/valet_menus.h"
#include "camp/valet_panels.h"
#include "camp/valet_resistances.h"
#include "camp/valet_sheet.h"
#include "framework/core.h"
#include "framework/frame.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/chance_rules.h"
#include "zentlib/store/companion_rules.h"
#include "zentlib/store/game_reset.h"
#include "zentlib/store/game_store.h"

namespace {

using namespace rothmel;

constexpr std::int32_t kFirstValet = 0x01000010;
constexpr std::size_t kValetsLooked = 8;
constexpr std::int32_t kPoolLimit = 999;

// Ranks, youkon prices and a short buildup table, so that every quote has something to price.
std::int32_t tuning_int(std::uint32_t id, std::int32_t fallback)
{
    switch (id) {
    case 10: return 12;
    case 11: return 5000;
    case 13: return 100;
    case 188: return 7;
    case 197: return 3;
    case 198: return 5;
    case 199: return 300;
    case 200: return 10;
    case 201: return 2147483647;
    case 202: return 20;
    case 203: return 900;
    default: return fallback;
    }
}
float tuning_float(std::uint32_t id, float fallback) { return id == 12 ? 0.5f : fallback; }
const config::tuning_reader_t kTuning{tuning_int, tuning_float};

void write_tables(const std::filesystem::path& root)
{
    info::unitinf_t units[2] = {fuzz::unit_record(kFirstValet, 1), fuzz::unit_record(kFirstValet + 1, 1)};
    fuzz::write_table(root, "btUnit", units);
    info::masterinf_t masters[1];
    std::memset(masters, 0, sizeof masters);
    masters[0].id = kFirstValet;
    masters[0].entries[0] = {0x03000001, 1, 100, 1.0f};
    masters[0].entries[1] = {0x03000002, 0x7fff, 1, 1.0f};
    masters[0].entries[2] = {0x03000003, 0x7fff, 3, 1.0f};
    fuzz::write_table(root, "btMaster", masters);
    info::levelinf_t levels[40];
    std::memset(levels, 0, sizeof levels);
    for (std::int32_t n = 0; n < 40; ++n) levels[n].exp = n <= 1 ? 0 : 100 * (n - 1);
    fuzz::write_table(root, "btLevel", levels);
    // Resistances the skills and youkon levels bring, and a trait skill naming the valet's own passives.
    info::passiveinf_t passives[7];
    std::memset(passives, 0, sizeof passives);
    const std::int32_t sources[7] = {kFirstValet, kFirstValet, kFirstValet, kFirstValet, kFirstValet, kFirstValet, 0x2c010101};
    const std::int32_t kinds[7] = {2, 3, 5, 19, 21, 138, 3};
    for (std::size_t i = 0; i < 7; ++i) {
        passives[i].id = sources[i];
        passives[i].skill = i % 2 == 0 ? 0x03000002 : 0;
        passives[i].kind = kinds[i];
        passives[i].params[0] = i == 2 ? 1 : 0x24000001;
        passives[i].rates[1] = i % 3 == 0 ? -0.9f : 0.5f;
        passives[i].flags = i == 4 ? 0x04 : 0;
    }
    std::sort(std::begin(passives), std::end(passives), [](const auto& a, const auto& b) { return a.id < b.id; });
    fuzz::write_table(root, "btPassive", passives);
    info::conditioninf_t conditions[2];
    std::memset(conditions, 0, sizeof conditions);
    conditions[0].id = 0x24000001;
    conditions[0].flags = 1;
    conditions[1].id = 0x24000002;
    conditions[1].flags = 1;
    fuzz::write_table(root, "btCondition", conditions);
    info::skillinf_t skills[1];
    std::memset(skills, 0, sizeof skills);
    skills[0].id = 0x03000001;
    skills[0].flags = 0x80;
    fuzz::write_table(root, "btSkill", skills);
    // A marked race, and both companions of one race.
    info::racenoinf_t races[3] = {{0x21000020, 0, 1}, {0x20020, kFirstValet, 2}, {0x20020, kFirstValet + 1, 2}};
    fuzz::write_table(root, "btRaceNo", races);
}

void ready_once()
{
    static const fuzz::own_folder_t own("rothmel_valet_sheets_fuzz");
    static const bool ready = [] {
        fuzz::use_program_folder(own.root);
        write_tables(own.root);
        battle::install_battle_text_readers();
        config::install_tuning_reader(&kTuning);
        return true;
    }();
    (void)ready;
}

// The next section's bytes: a 16-bit length, then that many bytes (fewer at the end).
template <class Section>
void take_section(Section& section, const std::uint8_t*& at, const std::uint8_t* end)
{
    std::uint16_t length = 0;
    if (end - at >= 2) {
        std::memcpy(&length, at, 2);
        at += 2;
    }
    const auto size = std::min<std::ptrdiff_t>(length, end - at);
    section.assign_bytes(at, at + size);
    at += size;
}

std::int32_t take_int(const std::uint8_t*& at, const std::uint8_t* end)
{
    std::int32_t value = 0;
    if (end - at >= 4) {
        std::memcpy(&value, at, 4);
        at += 4;
    }
    return value;
}

// The rest: races former companions left, each a race number and its seven stored values.
void take_races(const std::uint8_t*& at, const std::uint8_t* end)
{
    auto& races = store_sections().build.for_update();
    while (end - at >= 32) {
        const std::int32_t race = take_int(at, end);
        build_record_t& record = races[race];
        record.best_exp = take_int(at, end);
        record.youriki = take_int(at, end);
        record.youriki_rank = take_int(at, end);
        for (std::int32_t& youkon : record.youkon) youkon = take_int(at, end);
    }
}

void check_purse()
{
    const std::int32_t pool = get_ivalue(4);
    if (pool < 0 || pool > kPoolLimit || get_ivalue(3) < 0) std::abort();
}

// Both panels for every slot and change; the rows are laid out without a font.
void show_panels(std::int32_t valet, const camp::youkon_plan_t& plan, std::int32_t change)
{
    for (std::int32_t slot = 0; slot <= 4; ++slot)
        for (const std::int32_t delta : {-1, 0, 1}) {
            camp::status_panel_t panel(1.0 + (change & 3), false);
            camp::fill_youkon_panel(panel, valet, slot, {0, change, plan.pending[2], -change}, delta);
            panel.lay_out();
        }
    for (const std::int32_t gain : {0, 1, -1, change}) {
        camp::status_panel_t panel(1.0, false);
        camp::fill_youriki_panel(panel, valet, gain);
        panel.lay_out();
    }
}

// Both record lists with every row's numbers.
void list_records()
{
    for (const bool second : {false, true})
        for (const camp::record_entry_t& entry : camp::record_entries(second)) {
            const auto stats = entry.inactive ? camp::inactive_record_stats(entry.record) : camp::active_record_stats(entry.id);
            (void)camp::record_summary(entry.kind, stats);
        }
}

void develop(camp::balloon_viewer_t& viewer, std::int32_t valet, std::uint32_t choice)
{
    std::vector<camp::valet_sheet_t> pages;
    const std::array<std::int32_t, 4> youkon{0, -5, 5, static_cast<std::int32_t>(choice)};
    const std::pair<std::int32_t, std::int32_t> key{static_cast<std::int32_t>(choice), static_cast<std::int32_t>(choice >> 8)};
    for (std::int32_t line = 0; line <= 3; ++line) {
        const auto kind = static_cast<camp::valet_line_t>(line);
        const std::int32_t levels = static_cast<std::int32_t>(choice % 7) - 3;
        pages.push_back(camp::show_valet_page(viewer, valet, kind));
        pages.push_back(camp::show_valet_page_with_levels(viewer, valet, levels, kind));
        pages.push_back(camp::show_valet_page_with_youriki(viewer, valet, line, kind));
        pages.push_back(camp::show_valet_page_with_youkon(viewer, valet, youkon, kind));
        pages.push_back(camp::show_valet_page_with_youkon_step(viewer, valet, youkon, line, levels * 5));
        camp::valet_description_t spent = camp::valet_description_t::of(valet, false, kind);
        spent.youriki = {line, static_cast<std::int32_t>(choice), true};
        pages.push_back(camp::build_valet_description(viewer, levels, spent));
    }
    pages.push_back(camp::show_valet_page_plain(viewer, valet));
    pages.push_back(camp::show_valet_page_with_shortcut(viewer, valet, key));
    // The buildup list's best-experience preview leaves the record as it was.
    const auto flag = std::make_shared<bool>(true);
    camp::buildup_flags().push_back(flag);
    const bool known = companion_exists(valet);
    const dvalet_record_t before = known ? find_companion(valet) : dvalet_record_t{};
    pages.push_back(camp::show_valet_page_with_levels(viewer, valet, 1, camp::valet_line_t::buildup));
    if (known && find_companion(valet).levels.exp != before.levels.exp) std::abort();
    // Any grade pair, NaN and infinities included.
    float amount = 0.0f;
    std::memcpy(&amount, &choice, sizeof amount);
    (void)camp::resist_grade({amount, -amount});
    (void)camp::resist_grade({-amount, amount});
    const camp::growth_report_t report{valet, camp::valet_snapshot_t::take(valet), {}};
    for (const auto& step : camp::youriki_steps(valet))
        if (step.state == camp::youriki_menu_t::skill_t::open && step.price <= get_ivalue(3)) youriki_rank_up(valet, step.gain);
    check_purse();
    const std::vector<std::int32_t> costs = valet_stat_list(valet, true);
    if (costs.size() >= 2) build_up_valet(valet, static_cast<std::int32_t>(costs.size()) - 1);
    check_purse();
    camp::youkon_plan_t plan(valet);
    for (std::int32_t slot = 1; slot <= 3; ++slot)
        for (int step = 0; step < 4; ++step) plan.step(slot, ((choice >> (slot + step)) & 1) == 0);
    if (plan.confirm_reason() == camp::youkon_plan_t::allowed && plan.cost() <= get_ivalue(3)) plan.apply(plan.cost(), get_ivalue(3));
    check_purse();
    (void)camp::growth_report_text(report, camp::valet_snapshot_t::take(valet));
    show_panels(valet, plan, static_cast<std::int32_t>(choice));
    camp::reset_valet_youkon(valet);
    check_purse();
    core::frame_t frame;
    frame.advancing = true;
    frame.delta = 1.0 / 60.0;
    for (int step = 0; step < 2; ++step) viewer.advance(frame);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    ready_once();
    ResetGameData();
    reset_rule_caches();
    const std::uint8_t* at = data;
    const std::uint8_t* end = data + size;
    store_sections_t& sections = store_sections();
    take_section(sections.dvalet, at, end);
    take_section(sections.avalet, at, end);
    take_section(sections.vyriki, at, end);
    take_section(sections.ryriki, at, end);
    take_section(sections.bexp, at, end);
    set_ivalue(3, std::max(take_int(at, end), 0));
    set_ivalue(4, std::clamp(take_int(at, end), 0, kPoolLimit));
    const std::uint32_t choice = static_cast<std::uint32_t>(take_int(at, end));
    take_races(at, end);

    const auto core = make_pre_shared<core::core_t>();
    const auto viewer = make_pre_shared<camp::balloon_viewer_t>(*core, false);
    std::vector<std::int32_t> valets = camp::listed_valets();
    valets.resize(std::min(valets.size(), kValetsLooked));
    for (const std::int32_t valet : valets) develop(*viewer, valet, choice);
    // A valet the sections do not hold changes nothing.
    develop(*viewer, kFirstValet + 1, choice);
    list_records();
    return 0;
}
