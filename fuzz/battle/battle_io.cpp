// The battle's game interface from untrusted bytes: a saved battle restored onto an open field
// (as the battle_turns corpus holds them), then a bag laid from the bytes and up to sixteen menu
// commands, each a slot, an inventory index, an item choice and a mode: use, throw, drop, equip,
// take off, the skill list and its use, the previews and what lies underfoot (taken, worn, used
// or thrown). Every refusal answers -1 or false and leaves the bag (and a refusal underfoot, the
// floor) as it was; a drop, an equip, a take-off or a
// pick-up or swap from underfoot neither loses nor doubles a piece between the bag and the floor; a throw
// takes exactly one piece.
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/debug_log.h"
#include "battle/floor_objects.h"
#include "battle/fuzz_tables.h"
#include "battle/io/battle_io.h"
#include "battle/logic/ai/npc_act.h"
#include "battle/logic/turn/turn_start.h"
#include "battle/support/battle_main.h"
#include "battle/unit/lower.h"
#include "tests/battle/turn_driver/turn_driver.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/item_container.h"

namespace {

using namespace rothmel;
using io_t = camp::io_t;

constexpr std::int32_t kHerb = 0x21000202;
constexpr std::int32_t kDagger = 0x21000203;
constexpr std::int32_t kUnknownItem = 0x21000299;
constexpr std::int32_t kWearer = 10;
constexpr std::int32_t kCommands = 16;

info::skillinf_t skill_record(std::int32_t id, std::int32_t kind)
{
    info::skillinf_t record;
    std::memset(&record, 0, sizeof record);
    record.id = id;
    record.kind = kind;
    fields::write_at<std::int32_t>(record, 12, 0x220000F1);
    return record;
}

const std::filesystem::path& folder()
{
    static const fuzz::own_folder_t own("rothmel_battle_io_fuzz");
    return own.root;
}

// The battle_turns races, a throwable herb stack with a skill of its own, a dagger its wearer
// (10) may wear, and the throw skills of the plain mode and of stacks.
void install_tables()
{
    static const bool installed = [] {
        const std::filesystem::path& root = folder();
        info::unitinf_t wearer = fuzz::unit_record(kWearer, 0);
        wearer.stack_limit = 1;
        info::unitinf_t herb = fuzz::unit_record(kHerb, 6);
        herb.flags = 0x80;
        herb.stack_limit = 9;
        info::unitinf_t dagger = fuzz::unit_record(kDagger, 7);
        dagger.stack_limit = 1;
        const info::unitinf_t units[] = {wearer, fuzz::unit_record(1015, 12), fuzz::unit_record(1016, 12),
                                         fuzz::unit_record(0x21000001, 0), fuzz::unit_record(0x21000002, 1),
                                         fuzz::unit_record(0x21000101, 0), herb, dagger,
                                         fuzz::unit_record(0x21000301, 4)};
        fuzz::write_table(root, "btUnit", units);
        const info::skillinf_t skills[] = {skill_record(1015, 2), skill_record(1016, 2), skill_record(kHerb, 3),
                                           skill_record(0x10000020, 1), skill_record(0x10000034, 1)};
        fuzz::write_table(root, "btSkill", skills);
        fuzz::use_program_folder(root);
        battle::logic::install_turn_step();
        battle::logic::install_npc_act();
        return true;
    }();
    (void)installed;
}

// The bytes after the saved battle; past their end every read gives 0.
class tail_t {
public:
    tail_t(const std::uint8_t* at, const std::uint8_t* end) : at_(at), end_(end) {}
    bool empty() const { return at_ == end_; }
    std::uint8_t byte() { return empty() ? 0 : *at_++; }

private:
    const std::uint8_t* at_;
    const std::uint8_t* end_;
};

// A count byte (up to six records), then per record its item byte, count, flags and owner.
void lay_bag(tail_t& tail)
{
    static constexpr std::int32_t kChoices[] = {kHerb, kDagger, kUnknownItem, 0};
    std::vector<item_t> records;
    const std::uint8_t count = tail.byte() % 7;
    for (std::uint8_t entry = 0; entry < count; ++entry) {
        item_t item;
        item.id = kChoices[tail.byte() % 4];
        item.info = find_unitinf(item.id);
        item.flags = tail.byte();
        if (item.individual())
            item.words[0] = tail.byte() % 2 == 0 ? 0 : kWearer;
        else
            item.stack.count = 1 + tail.byte() % 9;
        records.push_back(item);
    }
    items_container().view_for_update().records = std::move(records);
}

// Every piece of the fuzzed items, in the bag and on the floor.
std::int32_t pieces_everywhere(battle::system_t& battle)
{
    std::int32_t pieces = 0;
    for (const item_t& item : items_container().view().records)
        pieces += item.pieces();
    for (const auto& entry : battle.lowers.entries())
        if (const auto* lying = dynamic_cast<const battle::unit::litem_t*>(entry.object.get()))
            pieces += lying->item.pieces();
    return pieces;
}

std::int32_t bag_pieces()
{
    std::int32_t pieces = 0;
    for (const item_t& item : items_container().view().records)
        pieces += item.pieces();
    return pieces;
}

void check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

// One menu command; index and mode come from signed bytes, so that negative and far indexes
// are tried too.
void run_command(battle::io_t& io, battle::system_t& battle, tail_t& tail)
{
    const std::uint8_t slot = tail.byte() % 14;
    const std::int32_t index = static_cast<std::int8_t>(tail.byte());
    const std::int32_t mode = static_cast<std::int8_t>(tail.byte()) % 4;
    const std::vector<item_t> bag = items_container().view().records;
    const std::int32_t all_before = pieces_everywhere(battle);
    const std::int32_t bag_before = bag_pieces();
    const auto unchanged = [&] { return items_container().view().records.size() == bag.size() && bag_pieces() == bag_before; };
    switch (slot) {
    case 0: check(io.use_item(index, 0, 0, 0) != io_t::nothing || unchanged()); break;
    case 1: {
        const io_t::result_id thrown = io.use_item_with(index, {}, mode);
        check(thrown == io_t::nothing ? unchanged() : bag_pieces() == bag_before - 1);
        break;
    }
    case 2: {
        const io_t::result_id dropped = io.drop_item(index, 0);
        check(dropped == io_t::nothing ? unchanged() : pieces_everywhere(battle) == all_before);
        break;
    }
    case 3:
        check(io.equip_item({index}, 0) != io_t::nothing || unchanged());
        check(pieces_everywhere(battle) == all_before);
        break;
    case 4:
        check(io.unequip_item({index}) != io_t::nothing || unchanged());
        check(pieces_everywhere(battle) == all_before);
        break;
    case 5: io.can_place_item(index, mode % 2 == 0); break;
    case 6: io.place_item(index); break;
    case 7: {
        std::vector<entry_element_t> skills;
        io.get_master_list(skills);
        for (const entry_element_t& entry : skills)
            if (entry.entry != nullptr)
                io.can_use_skill(find_skillinf(entry.entry->id));
        break;
    }
    case 8: io.use_skill(find_skillinf(mode % 2 == 0 ? 1015 : index), {}); break;
    case 9: io.skill_preview(find_skillinf(mode % 2 == 0 ? 1016 : index)); break;
    case 10: {
        // What lies underfoot, taken or worn: no piece is lost or doubled.
        io_t::surroundings_t underfoot;
        io.get_player_surroundings(underfoot);
        if (!underfoot.items.empty()) {
            bool keep_open = true;
            const item_t entry = underfoot.items.front();
            const io_t::result_id taken =
                mode % 2 == 0 ? io.underfoot_take(entry, keep_open) : io.underfoot_equip(entry, keep_open);
            check(taken == io_t::nothing ? unchanged() && keep_open : !keep_open);
            check(pieces_everywhere(battle) == all_before);
            // Swapped for a carried piece: the bag keeps its size, nothing is lost or doubled.
            bool sound = true;
            const std::size_t entries = items_container().view().records.size();
            const std::int32_t swapped = io.swap_with_held(std::make_shared<const item_t>(entry), sound, index);
            check(swapped == io_t::nothing ? sound : !sound && items_container().view().records.size() == entries);
            check(pieces_everywhere(battle) == all_before);
        }
        for (const info::unitinf_t* record : underfoot.records)
            if (record != nullptr)
                io.object_can_act(*record);
        break;
    }
    case 11: {
        // The item underfoot used (negative modes) or thrown in the mode.
        io_t::surroundings_t underfoot;
        io.get_player_surroundings(underfoot);
        const item_t entry = underfoot.items.empty() ? item_t{} : underfoot.items.front();
        bool keep_open = true;
        const io_t::result_id acted =
            index < 0 ? io.underfoot_use(entry) : io.underfoot_item_action(entry, keep_open, mode);
        check(acted != io_t::nothing || (unchanged() && pieces_everywhere(battle) == all_before));
        break;
    }
    case 12:
        io.action_preview(find_skillinf(mode % 2 == 0 ? 1016 : index), nullptr);
        check(unchanged() && pieces_everywhere(battle) == all_before);
        break;
    default: {
        // The questions about a carried item, a throw of it and the party change nothing; the
        // identification changes only what the bag knows.
        io.item_skill_usability(index);
        io.can_target_with_item(index, mode);
        io.can_target_area_with_item(index, mode);
        std::vector<io_t::companion_entry_t> companions;
        io.get_companion_list(companions);
        for (const io_t::companion_entry_t& companion : companions)
            io.can_call_companion(companion.id);
        io.refresh_player();
        check(unchanged() && pieces_everywhere(battle) == all_before);
        break;
    }
    }
    check(items_container().view().records.size() <= bag.size() + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    install_tables();
    const std::uint8_t* battle_end = data;
    document_value_t probe;
    parse_tagged_document(probe, battle_end, data + size, false);
    tail_t tail(battle_end, data + size);

    battle::test::reset_driver_store();
    battle::test::turn_driver_t driver(std::vector<std::uint8_t>(data, battle_end));
    battle::fill_floor_object_hooks(driver.battle);
    lay_bag(tail);
    const std::shared_ptr<battle::main_t> main = battle::make_battle_main(driver.battle, nullptr, nullptr);
    const std::shared_ptr<battle::io_t> io = battle::make_io(main);
    for (std::int32_t command = 0; command < kCommands && !tail.empty() && io != nullptr; ++command)
        run_command(*io, driver.battle, tail);
    return 0;
}
