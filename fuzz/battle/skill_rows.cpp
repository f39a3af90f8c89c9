// One skill's effect rows from untrusted bytes, with a condition row, a passive row the goblins
// and the condition carry and a battle parameter document, run through the skill execution on a
// fixed 12 x 8 battle: the hero and a companion in the west room, two goblins in the east room,
// each unit as the user with the others as targets and with the targets its range finds; then
// one AI decision of a goblin, which holds the skill.
//
// Input: the parameter document's length (one byte), the passive row, the condition row, the
// document's bytes, then 88-byte skill rows (the first is the main row); missing bytes are zero.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "base/debug_log.h"
#include "battle/battle_system.h"
#include "battle/fuzz_tables.h"
#include "battle/logic/actions/ai_target_tests.h"
#include "battle/logic/actions/effect_list.h"
#include "battle/logic/ai/skill_evaluation.h"
#include "battle/logic/turn/execute_skill.h"
#include "battle/logic/turn/use_costs.h"
#include "battle/logic/turn/warps.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "tests/dungeon/hand_made_floor.h"
#include "zentlib/data/battle_params.h"
#include "zentlib/data/tables.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_container.h"
#include "zentlib/store/passive_map.h"
#include "zentlib/store/save_document.h"
#include "zentlib/store/status_record.h"

namespace {

using namespace rothmel;
namespace logic = rothmel::battle::logic;

constexpr std::int32_t kSkill = 0x22000100;
constexpr std::int32_t kHero = 0x21000001;
constexpr std::int32_t kGoblin = 0x21000101;
constexpr std::int32_t kPotion = 0x21000202;
constexpr std::size_t kMaxRows = 32;

const std::filesystem::path& folder()
{
    // Every input writes its own tables, so the folder must be this process's alone.
    static const fuzz::own_folder_t own("rothmel_skill_rows_fuzz");
    return own.root;
}

void install_units()
{
    static const bool installed = [] {
        const info::unitinf_t units[] = {fuzz::unit_record(kHero, 0), fuzz::unit_record(kGoblin, 0),
                                         fuzz::unit_record(kPotion, 6)};
        fuzz::write_table(folder(), "btUnit", units);
        info::masterinf_t master;
        std::memset(&master, 0, sizeof master);
        master.id = kGoblin;
        master.entries[0] = {kSkill, 0, 100, 100.0f};
        const info::masterinf_t masters[] = {master};
        fuzz::write_table(folder(), "btMaster", masters);
        fuzz::use_program_folder(folder());
        return true;
    }();
    (void)installed;
}

// Reads the next record from the input; bytes past its end stay zero.
class input_t {
public:
    input_t(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    template <class Record>
    Record next()
    {
        Record record;
        std::memset(&record, 0, sizeof record);
        take(&record, sizeof record);
        return record;
    }
    std::vector<std::uint8_t> bytes(std::size_t count)
    {
        std::vector<std::uint8_t> out(count);
        take(out.data(), count);
        return out;
    }
    bool empty() const { return at_ >= size_; }

private:
    void take(void* into, std::size_t count)
    {
        const std::size_t n = std::min(count, size_ - std::min(at_, size_));
        if (n > 0)
            std::memcpy(into, data_ + at_, n);
        at_ += count;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

template <class Record>
void write_rows(const char* name, const std::vector<Record>& rows)
{
    std::ofstream out(folder() / "data" / (std::string(name) + ".dat"), std::ios::binary | std::ios::trunc);
    const auto put = [&](std::uint32_t value) { out.write(reinterpret_cast<const char*>(&value), 4); };
    out.write("FLD1", 4);
    put(static_cast<std::uint32_t>(16 + rows.size() * sizeof(Record)));
    put(sizeof(Record));
    put(static_cast<std::uint32_t>(rows.size()));
    out.write(reinterpret_cast<const char*>(rows.data()), static_cast<std::streamsize>(rows.size() * sizeof(Record)));
}

void write_tables(input_t& input)
{
    const std::size_t param_size = input.next<std::uint8_t>();
    info::passiveinf_t passive = input.next<info::passiveinf_t>();
    passive.id = kGoblin;
    const info::conditioninf_t condition = input.next<info::conditioninf_t>();
    const std::vector<std::uint8_t> param = input.bytes(param_size);
    std::vector<info::skillinf_t> skills;
    while (!input.empty() && skills.size() < kMaxRows) {
        info::skillinf_t row = input.next<info::skillinf_t>();
        row.id = skills.empty() ? kSkill : kSkill | logic::kEffectRowBit;
        skills.push_back(row);
    }
    if (skills.empty())
        skills.push_back(logic::make_fixed_row(0));
    skills.front().id = kSkill;
    write_rows("btSkill", skills);
    // The condition carries the goblins' row too: a condition put by the skill then takes hold.
    std::vector<info::passiveinf_t> passives{passive};
    if (condition.id != kGoblin) {
        passives.push_back(passive);
        passives.back().id = condition.id;
    }
    write_rows("btPassive", passives);
    write_rows("btCondition", std::vector<info::conditioninf_t>{condition});
    std::ofstream(folder() / "data" / "btParam.dat", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(param.data()), static_cast<std::streamsize>(param.size()));
    tables::btSkill.invalidate();
    tables::btPassive.invalidate();
    tables::btCondition.invalidate();
    set_bt_param(nullptr);
}

void reset_store()
{
    // The player's passive map points into the passive table that this input has just replaced.
    drop_passive_map_caches();
    clear_all_sections();
    install_status(std::make_unique<status_section_t>());
    install_dungeon(std::make_unique<dungeon_section_t>());
    destroy_dung2();
}

template <class Unit>
std::shared_ptr<Unit> place(battle::system_t& system, std::int32_t race, stratum::horizontal_t cell, std::uint32_t sides)
{
    auto unit = std::make_shared<Unit>(
        battle::unit::make_unit_init(system, find_unitinf(race), cell, 0, sides, {1, 2, 3, 4}, nullptr));
    system.add_unit(unit);
    return unit;
}

void execute(battle::unit::unit_t& user, battle::unit::skill_use_t& skill_use, const logic::unit_list_t* preset)
{
    std::uint8_t flags = logic::kUseAnnounce | logic::kUseCharged;
    battle::act::order_list_t orders;
    std::shared_ptr<battle::act::action_t> order;
    logic::FLICK_WEAPON flick = 0;
    logic::execute_skill(orders, order, user, false, skill_use, nullptr, 1, 0, &flick, &flags, nullptr, preset, nullptr,
                         0, 0, {});
}

// A potion lying under the user, whose use the skill is: thrown when the main row is of the
// thrown kind.
std::shared_ptr<battle::unit::litem_t> lay_potion(battle::system_t& system, const battle::unit::unit_t& user)
{
    const item_t item = make_item_ref(kPotion, 2);
    const stratum::horizontal_t cell = user.position();
    auto potion = std::make_shared<battle::unit::litem_t>(
        battle::unit::object_init_t{&system, system.take_serial(), item.info, cell.x, cell.z}, item);
    system.lowers.add(potion);
    return potion;
}

// Three uses of the skill by the user through the whole execution (costs, throws, deaths, the
// use order): one at every other unit, one at whatever its range finds, and one as the potion's
// at every other unit. A user that fell sits out.
void use_skill(battle::system_t& system, battle::unit::unit_t& user,
               const std::vector<std::shared_ptr<battle::unit::unit_t>>& units)
{
    const info::skillinf_t* row = find_skillinf(kSkill);
    if (row == nullptr || user.stored_hp() < 1.0)
        return;
    logic::unit_list_t others;
    for (const auto& unit : units)
        if (unit.get() != &user && unit->stored_hp() >= 1.0)
            others.push_back(unit);
    const logic::unit_list_t* const presets[] = {&others, nullptr};
    for (const logic::unit_list_t* preset : presets) {
        battle::unit::skill_use_t skill_use(row, 0, 0, {}, 0);
        execute(user, skill_use, preset);
    }
    battle::unit::skill_use_t potion_use(lay_potion(system, user), row, 0);
    execute(user, potion_use, &others);
}

// The AI's weighing of every effect row by the user, over one direction holding every unit and
// over each unit alone.
void weigh_rows(battle::unit::unit_t& user, const std::vector<std::shared_ptr<battle::unit::unit_t>>& units)
{
    const info::skillinf_t* row = find_skillinf(kSkill);
    if (row == nullptr)
        return;
    for (const info::skillinf_t* effect : logic::build_effect_list(*row)) {
        const logic::ai_target_test_t test = logic::ai_target_test_for(*effect);
        if (test == nullptr)
            continue;
        logic::ai_answer_memo memo;
        logic::direction_set_t directions;
        std::vector<logic::direction_candidate_t> candidates{{user.dir, 0, units}};
        logic::ai_test_directions(user, candidates, *effect, memo, test, &directions,
                                  logic::ai_player_side_first(*effect));
        for (const auto& unit : units) {
            logic::ai_answer_memo single_memo;
            logic::single_candidate_t single{unit};
            logic::ai_test_single(user, single, *effect, single_memo, test, &directions);
        }
    }
}

// The goblin decides on its own: the skill is its one candidate, aimed at the hero.
void decide(battle::unit::unit_t& npc, battle::unit::unit_t& opponent)
{
    if (npc.stored_hp() < 1.0)
        return;
    battle::act::order_list_t orders;
    std::shared_ptr<battle::act::action_t> order;
    logic::warpable_t warp;
    logic::evaluate_skill_use(orders, order, npc, opponent, 0, warp, false, nullptr, 2, -1, {0, 1, 1});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    install_units();
    input_t input(data, size);
    write_tables(input);
    reset_store();
    battle::system_t system;
    system.floor_holder.floor = std::make_unique<stratum::floor_t>(
        stratum::seed_words_t{}, nullptr, nullptr,
        [](ROGUE::CRogueMap& map) { rothmel::test::fill_two_rooms_and_field(map, {}); });
    const std::vector<std::shared_ptr<battle::unit::unit_t>> units{
        place<battle::unit::player_unit_t>(system, kHero, {2, 2}, battle::unit::kPlayerSide),
        place<battle::unit::enemy_unit_t>(system, kHero, {3, 2}, 0x02),
        place<battle::unit::enemy_unit_t>(system, kGoblin, {8, 2}, 0x0100),
        place<battle::unit::enemy_unit_t>(system, kGoblin, {9, 2}, 0x0100),
    };
    for (const auto& user : units) {
        weigh_rows(*user, units);
        use_skill(system, *user, units);
    }
    decide(*units[2], *units[0]);
    return 0;
}
