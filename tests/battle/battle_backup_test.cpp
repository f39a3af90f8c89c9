// The battle's backup in a save document: a populated floor of the demo written and rebuilt has
// the same objects on the same cells and the same next draw of every engine; a backup from a file
// is checked whole before anything is touched, and a broken one is refused with one log line.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "battle/battle_backup.h"
#include "battle/battle_core.h"
#include "battle/battle_looks.h"
#include "battle/defeat_drops.h"
#include "battle/enemy_distributer.h"
#include "battle/logic/actions/world_state_actions.h"
#include "battle/populated_floor_fixture.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/saved_record.h"
#include "dungeon/floor.h"
#include "dungeon/rogue_map.h"
#include "framework/pre_shared.h"
#include "framework/process_body.h"
#include "presentation/interface/cockpit.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/save_document.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle::test {

namespace battle_backup_test {

// The generated floor that the full round trip and the word-by-word test both build and populate
// before saving.
constexpr std::int32_t kBackupFloor = 0x24000001;

// Writes the system with empty parts, so the defeat-drop families are not handed over here; a test
// that needs them calls write_backup itself with a filled backup_parts_t. A failed write marks the
// test as failed but does not stop it, and the bytes gathered so far are still returned.
std::vector<std::uint8_t> backup_bytes(system_t& system)
{
    tagged_writer_t root = tagged_writer_t::begin_root_object();
    EXPECT_TRUE(write_backup(system, {}, root));
    std::vector<std::uint8_t> bytes;
    root.finish(bytes);
    return bytes;
}

// A hand-made backup: the members the writer puts into a root object.
std::vector<std::uint8_t> document_of(const std::function<void(tagged_writer_t&)>& members)
{
    // The callback runs between opening the root and finish, so it only adds members. Nested
    // arrays have no closing call in these tests: a child writer goes out of scope before its
    // parent is written to again, which is why some callers wrap a single record in braces of its
    // own.
    tagged_writer_t root = tagged_writer_t::begin_root_object();
    members(root);
    std::vector<std::uint8_t> bytes;
    root.finish(bytes);
    return bytes;
}

// The size is narrowed to 16 bits, so a caller's width and height must fit that range. The name
// becomes the stratum's field name, which the check inspects as well as the size.
void put_room_stratum(tagged_writer_t& root, std::int32_t width, std::int32_t height, const std::string& name)
{
    stratum::floor_build_t build;
    build.type = stratum::floor_type_t::open_field;
    build.name = name;
    build.x = static_cast<std::int16_t>(width);
    build.z = static_cast<std::int16_t>(height);
    stratum::write_stratum(root, build);
}

// The map is built on its own, independent of any stratum in the same document, so a caller can
// give it a size that disagrees with the floor: 6 x 4 beside a room of 10 x 8 is one of the
// refused cases.
void put_radar(tagged_writer_t& root, std::int32_t width, std::int32_t height)
{
    ROGUE::CRogueMap map;
    map.BuildOpenField(width, height);
    std::vector<std::uint8_t> blob;
    map.WriteBlob(blob);
    root.put_string("radar");
    root.put_binary(blob.data(), blob.data() + blob.size());
}

constexpr std::uint32_t kEnemySides = 0x100;
// Records of an item and of a floor object, used on both sides of one rule: check_backup accepts
// them in the floor-object list and refuses the same ids in the unit list.
constexpr std::int32_t kDemoPotion = 0x00000101;
constexpr std::int32_t kDemoStairs = 1011;

// Filled by position in the cases below, so the order of the fields matters: {2, kDemoSlime,
// kEnemySides, 3, 3} is serial 2 on the cell 3, 3. Floor objects leave the sides at 0.
struct saved_unit_t {
    std::int32_t serial;
    std::int32_t race;
    std::uint32_t sides;
    std::int32_t x, z;
};

// A record is a flat array in which a key string is followed by its value, not an object. Callers
// can therefore append further pairs once this returns, as the tests for enemy states and
// companion places do, provided the record's writer is still open.
void put_saved_unit(tagged_writer_t& record, const saved_unit_t& u)
{
    record.put_string(unit::saved_keys::unit);
    record.put_int(u.serial);
    record.put_string(unit::saved_keys::race);
    record.put_int(u.race);
    record.put_string(unit::saved_keys::type);
    record.put_uint(u.sides);
    unit::put_position(record, u.x, u.z);
}

void put_units(tagged_writer_t& root, const std::vector<saved_unit_t>& units)
{
    root.put_string("units");
    tagged_writer_t list = root.begin_array();
    for (const saved_unit_t& u : units) {
        // The record's writer lives for one turn of the loop, so each record has ended before the
        // list opens the next one.
        tagged_writer_t record = list.begin_array();
        put_saved_unit(record, u);
    }
}

// A room of 10 x 8 with the hero and what more the caller puts in.
std::vector<std::uint8_t> room_battle(const std::vector<saved_unit_t>& more,
                                      const std::function<void(tagged_writer_t&)>& members = nullptr)
{
    return document_of([&](tagged_writer_t& root) {
        put_room_stratum(root, 10, 8, "");
        // The hero takes serial 1 and the cell 1, 1. A unit added by the caller needs another
        // serial and a free cell, unless the clash is what the case is about. The stratum and the
        // units are written first, and the caller's own members follow them.
        std::vector<saved_unit_t> units{{1, kDemoHero, unit::kPlayerSide, 1, 1}};
        units.insert(units.end(), more.begin(), more.end());
        put_units(root, units);
        if (members)
            members(root);
    });
}

// The states come out in a fixed order so that two systems can be compared as vectors. The race
// engine is added only when the distributer exists, so a restore that failed to make one gives a
// shorter vector and the comparison fails. The distributer's hit engine is not part of this list;
// a later test compares it on its own.
std::vector<std::uint64_t> engine_states(system_t& system)
{
    std::vector<std::uint64_t> states{system.rng_locate.state(), system.rng_reloc.state(), system.rng_trap.state(),
                                      system.rng_item.state(), system.rng_bomb.state()};
    for (const auto& engine : system.rng_acquire)
        states.push_back(engine.state());
    if (system.enemy_distributer)
        states.push_back(system.enemy_distributer->engine().state());
    return states;
}

// Shares the populated floor's setup and adds the restore path: restore_into takes a backup that
// check_backup has already accepted, because restore_backup accepts only that checked form and not
// raw bytes.
class battle_backup : public populated_floor_fixture {
protected:
    void TearDown() override
    {
        // The writer installed by the round-trip test holds a reference to that test's local
        // system. Clearing it here keeps it from outliving the system if a test ends early.
        install_battle_state_writer(nullptr);
        populated_floor_fixture::TearDown();
    }

    // Restores as the battle does, the floor built headless.
    unit::serial_map_t restore_into(system_t& system, const checked_backup_t& backup,
                                    defeat_drop_state_t* drops = nullptr)
    {
        // The hooks are filled before anything is restored. The two builder callbacks capture the
        // system by reference, which is fine because the builder lives no longer than this call.
        fill_population_hooks(system);
        stratum_builder_t builder;
        // Two ways to rebuild a floor: one from a kind and an id, for generated floors, and one
        // below from a plain width and height, for open rooms. The hand-made documents of
        // put_room_stratum describe the second sort.
        builder.generated = [&system](std::int32_t kind, std::int32_t id, const std::string& field, std::int32_t second) {
            return load_raw_stratum(system, {}, kind, id, field, second);
        };
        builder.room = [&system](std::int32_t w, std::int32_t h, const std::string& field, std::int32_t second) {
            return load_room_stratum(system, {}, w, h, field, second);
        };
        // Tests that do not look at the defeat-drop families leave drops null, so a restore has to
        // work without a place to put them.
        return restore_backup(system, backup_parts_t{drops, nullptr}, backup, builder);
    }
};

TEST_F(battle_backup, a_populated_floor_saved_and_loaded_comes_back_with_the_same_draws)
{
    system_t saved;
    build(saved, kBackupFloor);
    populate(saved);
    // A draw or two after the population: the engines are not at their seeded states.
    saved.rng_trap.next();
    saved.rng_acquire[2].next();
    const serial_t player = saved.active_player_serial();
    // The queue holds one serial that belongs to a unit and one that belongs to none. After the
    // restore the first must be translated through the serial map and the second must read 0, so a
    // stale serial cannot point at some other object.
    saved.turn_step.immediate_steps = std::deque<serial_t>{player, 0x2077FFFFu};
    // WriteGameDataSections reaches the battle only through the installed writer, so it is
    // installed just before the sections are written and removed right after.
    install_battle_state_writer([&saved](tagged_writer_t& writer) { return write_backup(saved, {}, writer); });
    std::vector<std::uint8_t> document;
    WriteGameDataSections(document);
    install_battle_state_writer(nullptr);
    // Loading a save resets the game data, tables included: what the saved battle shows is taken first.
    const placed_t saved_placed = placed(saved);
    const std::size_t saved_objects = saved.units.size() + saved.lowers.entries().size();
    const std::vector<std::uint64_t> saved_engines = engine_states(saved);
    // The item engine is copied because next() advances it. Drawing once from this copy and once
    // from the restored engine shows that the next draw agrees, beyond the equality of the stored
    // states.
    Xorshift::xorshift_t<64> saved_item = saved.rng_item;
    const std::int32_t saved_serial = saved.floor_state.serial;
    const std::int32_t saved_width = saved.floor()->width();

    ASSERT_TRUE(ReadGameDataSections(document.data(), document.data() + document.size()));
    ASSERT_FALSE(battle_bytes().empty());
    // The bytes are moved out of the store and an empty vector is left in their place, so the
    // pending backup is consumed once and nothing stays behind for a later test.
    std::optional<checked_backup_t> backup = check_backup(std::exchange(battle_bytes(), {}));
    ASSERT_TRUE(backup.has_value());
    system_t restored;
    // Starting the counter at a value of its own moves the new serials away from the saved ones.
    // Otherwise objects remade in the same order could get their old serials back, and the test
    // could not tell translated serials from ones that were simply copied.
    restored.object_counter = 0x100;
    const unit::serial_map_t serials = restore_into(restored, *backup);

    EXPECT_EQ(placed(restored), saved_placed);
    // The serial map needs one entry for each saved object, units and floor objects together; a
    // record lost on the way shows up as a smaller map.
    EXPECT_EQ(serials.size(), saved_objects);
    for (const auto& [old_serial, new_serial] : serials)
        EXPECT_NE(old_serial, new_serial) << "every object takes a new serial";
    EXPECT_EQ(engine_states(restored), saved_engines);
    EXPECT_EQ(restored.rng_item.next(), saved_item.next());
    EXPECT_EQ(restored.floor_state.serial, saved_serial);
    ASSERT_TRUE(restored.turn_step.immediate_steps.has_value());
    EXPECT_EQ(*restored.turn_step.immediate_steps, (std::deque<serial_t>{serials.at(player), 0}))
        << "a queued serial whose unit was not restored becomes 0";
    ASSERT_NE(restored.floor(), nullptr);
    EXPECT_EQ(restored.floor()->width(), saved_width);
}

TEST_F(battle_backup, without_a_floor_source_only_the_members_that_always_exist_are_written)
{
    system_t system;
    const std::vector<std::uint8_t> bytes = backup_bytes(system);
    document_value_t root;
    const std::uint8_t* cursor = bytes.data();
    parse_tagged_document(root, cursor, bytes.data() + bytes.size(), false);
    std::vector<std::string> keys;
    for (const auto& [key, value] : *root.as_object())
        keys.push_back(key);
    // The vectors are compared in document order, so this fixes the order of the members as well
    // as the set. A member added to the writer for a system without a floor has to be added here
    // at its place. The race engine's key, used further down as "renemy", is not among them for an
    // empty system.
    EXPECT_EQ(keys, (std::vector<std::string>{"turn", "general", "hunger", "radar", "result", "seeds", "reloc", "rlocate", "ritem",
                                              "rtrap", "rbomb", "racqs", "marker", "units", "lowers"}));
}

TEST_F(battle_backup, a_broken_backup_is_refused_whole_with_one_line_and_the_store_untouched)
{
    struct case_t {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // None of these documents has a unit list either, which would be a reason to refuse of its
    // own. One log line is still expected for each, so the check has to stop at the first reason
    // it meets.
    const std::vector<case_t> cases{
        {"a root that is no object", [] {
             tagged_writer_t root = tagged_writer_t::begin_root_array();
             root.put_int(1);
             std::vector<std::uint8_t> bytes;
             root.finish(bytes);
             return bytes;
         }()},
        {"no bytes at all", {}},
        {"a radar of another size", document_of([](tagged_writer_t& root) {
             put_room_stratum(root, 10, 8, "");
             put_radar(root, 6, 4);
         })},
        {"a radar that does not read", document_of([](tagged_writer_t& root) {
             put_room_stratum(root, 10, 8, "");
             const std::uint8_t junk[] = {1, 2, 3};
             root.put_string("radar");
             root.put_binary(junk, junk + 3);
         })},
        {"a result that is no latest-result record", document_of([](tagged_writer_t& root) {
             // The result member is a binary value that holds a tagged document of its own. The
             // inner document parses, as an array with the single number 1, so the refusal has to
             // come from its shape and not from unreadable bytes.
             tagged_writer_t record = tagged_writer_t::begin_root_array();
             record.put_int(1);
             std::vector<std::uint8_t> bytes;
             record.finish(bytes);
             root.put_string("result");
             root.put_binary(bytes.data(), bytes.data() + bytes.size());
         })},
        {"a stratum larger than the builder makes", document_of([](tagged_writer_t& root) {
             // 4000 fits in the 16-bit field, so the width reaches the check as written and is
             // refused for its size, not because it wrapped to something else.
             put_room_stratum(root, 4000, 8, "");
         })},
        {"a field name leaving the data", document_of([](tagged_writer_t& root) {
             put_room_stratum(root, 10, 8, "..\\..\\secret");
         })},
    };
    // Game variable 25 is one that a restore writes, for the mirrored flag and for the sacrifice
    // mark. Together with the serialized result section it serves as the witness that a refused
    // backup changed nothing in the store.
    set_ivalue(25, 7);
    const std::vector<std::uint8_t> result_before = result_section().serialized();
    for (const case_t& c : cases) {
        // The capture is made anew for each case, so the count of one line belongs to that case
        // alone.
        rothmel::test::log_capture_t log;
        EXPECT_FALSE(check_backup(c.bytes).has_value()) << c.what;
        EXPECT_EQ(log.lines().size(), 1u) << c.what;
        EXPECT_EQ(get_ivalue(25), 7) << c.what;
        EXPECT_EQ(result_section().serialized(), result_before) << c.what;
    }
    // A radar of its own floor's size passes.
    stratum::floor_holder_t holder;
    ASSERT_TRUE(stratum::build_room_floor(holder, {1, 2, 3, 4}, nullptr, nullptr, 10, 8));
    const std::vector<std::uint8_t> blob = holder.floor->minimap_blob();
    // The current floor size is set to 64 x 64 after the radar was taken from a 10 x 8 floor. The
    // backup can pass only if the radar is measured against the stratum in the same document and
    // not against whatever floor happens to be current.
    stratum::set_current_floor_size(64, 64);
    EXPECT_TRUE(check_backup(room_battle({}, [&](tagged_writer_t& root) {
                    root.put_string("radar");
                    root.put_binary(blob.data(), blob.data() + blob.size());
                })).has_value());
}

// A floor-object list of one record per race, on cells of their own.
std::vector<std::uint8_t> room_with_floor_objects(const std::vector<std::int32_t>& races)
{
    return room_battle({}, [&](tagged_writer_t& root) {
        root.put_string("lowers");
        tagged_writer_t list = root.begin_array();
        std::int32_t serial = 100;
        for (const std::int32_t race : races) {
            tagged_writer_t record = list.begin_array();
            // The column follows from the serial: 100 gives the cell 3, 5, 101 gives 4, 5, and so
            // on. In a room 10 wide that leaves space for seven objects, up to column 9, none of
            // them on the hero's cell.
            put_saved_unit(record, {serial, race, 0, serial - 97, 5});
            ++serial;
        }
    });
}

TEST_F(battle_backup, a_battle_that_could_not_go_on_as_saved_is_refused_with_its_reason)
{
    struct case_t {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // The reasons also fix the order of the checks. The 20,000 copies share one serial and one
    // cell, yet the expected reason is the count, 20,000 plus the hero, so the size is judged
    // before serials and cells are compared. The boss at 4, 4 clashes with a slime at 5, 5, so the
    // cells a wide unit covers count and not only the one it is saved on. The potion before the
    // boss shows that a valid first floor object does not end the scan.
    const std::vector<case_t> cases{
        {"no stratum", document_of([](tagged_writer_t& root) { put_units(root, {{1, kDemoHero, unit::kPlayerSide, 1, 1}}); }),
         "it has no floor"},
        {"no unit list", document_of([](tagged_writer_t& root) { put_room_stratum(root, 10, 8, ""); }),
         "it has no unit list"},
        {"no player", document_of([](tagged_writer_t& root) {
             put_room_stratum(root, 10, 8, "");
             put_units(root, {{1, kDemoSlime, kEnemySides, 1, 1}});
         }),
         "it has no player unit"},
        {"two players", room_battle({{2, kDemoHero, unit::kPlayerSide, 3, 3}}), "it has 2 player units"},
        {"the player off its floor", document_of([](tagged_writer_t& root) {
             put_room_stratum(root, 10, 8, "");
             // A room 10 wide has columns 0 to 9, so column 20 lies outside it. An enemy off the
             // floor is left out during the restore, but a battle cannot go on without its player,
             // so this one refuses the whole backup.
             put_units(root, {{1, kDemoHero, unit::kPlayerSide, 20, 1}});
         }),
         "its player stands off its floor, at 20, 1"},
        {"plain numbers for unit records", document_of([](tagged_writer_t& root) {
             put_room_stratum(root, 10, 8, "");
             root.put_string("units");
             tagged_writer_t list = root.begin_array();
             for (int i = 0; i < 1000; ++i)
                 list.put_int(0);
         }),
         "a unit record is no record"},
        {"20,000 copies of one enemy", room_battle(std::vector<saved_unit_t>(20000, {7, kDemoSlime, kEnemySides, 4, 4})),
         "it holds 20001 units, more than any floor"},
        {"an enemy on the hero's cell", room_battle({{2, kDemoSlime, kEnemySides, 1, 1}}),
         "two units stand on the cell 1, 1"},
        {"an enemy under a wide boss", room_battle({{2, kDemoBoss, kEnemySides, 4, 4}, {3, kDemoSlime, kEnemySides, 5, 5}}),
         "two units stand on the cell 5, 5"},
        {"a serial twice", room_battle({{1, kDemoSlime, kEnemySides, 5, 5}}), "two saved objects have the serial 1"},
        {"an enemy with an item's record", room_battle({{2, kDemoPotion, kEnemySides, 5, 5}}),
         "saved with the record of an item or a floor object"},
        {"an enemy with the stairs' record", room_battle({{2, kDemoStairs, kEnemySides, 5, 5}}),
         "saved with the record of an item or a floor object"},
        {"a floor object with an enemy's record", room_with_floor_objects({kDemoSlime}),
         "a floor object is saved with the record of a unit (16777473)"},
        {"a floor object with the player's record", room_with_floor_objects({kDemoHero}),
         "a floor object is saved with the record of a unit (16777217)"},
        {"a floor object with a companion's record", room_with_floor_objects({kDemoCompanion}),
         "a floor object is saved with the record of a unit (16777232)"},
        {"a floor object with a boss's record after an item", room_with_floor_objects({kDemoPotion, kDemoBoss}),
         "a floor object is saved with the record of a unit (16777600)"},
        {"a floor-object list that is no list", room_battle({}, [](tagged_writer_t& root) {
             root.put_string("lowers");
             root.put_int(3);
         }),
         "its floor-object list is no list"},
        {"a member of a million values", room_battle({}, [](tagged_writer_t& root) {
             root.put_string("lyriki");
             tagged_writer_t list = root.begin_array();
             // 1 << 20 is 1,048,576 values. They sit in a member apart from the units and the
             // floor objects, so the limit has to count values over the document and not only in
             // the lists the restore walks.
             for (int i = 0; i < 1 << 20; ++i)
                 list.put_int(1);
         }),
         "it holds more values than any saved battle"},
    };
    for (const case_t& c : cases) {
        rothmel::test::log_capture_t log;
        EXPECT_FALSE(check_backup(c.bytes).has_value()) << c.what;
        // This has to be a fatal check, because the next line reads the first log line and there
        // may be none.
        ASSERT_EQ(log.lines().size(), 1u) << c.what;
        EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << c.what << ": " << log.lines()[0];
    }
    // The counterpart to the refusals: the same kinds of record pass once serials and cells are
    // distinct, so the cases above fail for their stated reason and not for the way the documents
    // are put together.
    EXPECT_TRUE(check_backup(room_battle({{2, kDemoSlime, kEnemySides, 3, 3}, {3, kDemoBoss, kEnemySides, 5, 5}})))
        << "units on cells of their own pass";
    EXPECT_TRUE(check_backup(room_with_floor_objects({kDemoPotion, kDemoStairs})))
        << "an item and the stairs pass as floor objects";
}

TEST_F(battle_backup, a_reason_met_many_times_writes_a_few_lines_and_a_count)
{
    std::vector<saved_unit_t> unknown;
    // All 500 stand on the cell 2, 2 and the backup still passes. A record whose race is unknown
    // will not become a unit, so it does not count as occupying its cell. The serials run from 100
    // to 599, clear of the hero's.
    for (std::int32_t i = 0; i < 500; ++i)
        unknown.push_back({100 + i, 0x21777777, kEnemySides, 2, 2});
    std::optional<checked_backup_t> backup = check_backup(room_battle(unknown));
    ASSERT_TRUE(backup.has_value()) << "records of an unknown race are left out, not refused";
    // The capture begins after the check, so only lines written by the restore are counted. Of 500
    // equal reasons 8 are shown in full, and the remaining 492 are told in one closing line.
    rothmel::test::log_capture_t log;
    system_t restored;
    restore_into(restored, *backup);
    EXPECT_EQ(restored.units.size(), 1u);
    std::size_t shown = 0, counted = 0;
    for (const std::string& line : log.lines()) {
        shown += line.find("unknown race left out") != std::string::npos ? 1 : 0;
        counted += line.find("492 more lines of this kind left out") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(shown, 8u);
    EXPECT_EQ(counted, 1u);
}

TEST_F(battle_backup, enemies_saved_with_levels_and_hp_out_of_range_write_a_few_lines_and_a_count)
{
    // Each enemy carries the same state with four faults: three levels at 0 and an HP below 0. The
    // faults are meant to be mended on restore, so the check must accept the backup and all 20
    // enemies must appear.
    unit::enemy_record_t broken;
    broken.levels.level = 0;
    broken.levels.best_level = 0;
    broken.base_level = 0;
    broken.hp = -5.0;
    const std::vector<std::uint8_t> state = unit::encode_enemy_record(broken);
    constexpr std::int32_t kEnemies = 20;
    const std::vector<std::uint8_t> bytes = document_of([&](tagged_writer_t& root) {
        put_room_stratum(root, 10, 8, "");
        root.put_string("units");
        tagged_writer_t list = root.begin_array();
        {
            tagged_writer_t hero = list.begin_array();
            put_saved_unit(hero, {1, kDemoHero, unit::kPlayerSide, 1, 1});
        }
        for (std::int32_t i = 0; i < kEnemies; ++i) {
            tagged_writer_t record = list.begin_array();
            // Seven enemies to a row, starting at 2, 2: number 0 stands on 2, 2, number 6 on 8, 2,
            // number 7 on 2, 3 and the last, number 19, on 7, 4. The cells are distinct, inside 10
            // x 8 and away from the hero, so the cell check does not refuse the backup before the
            // states are read.
            put_saved_unit(record, {2 + i, kDemoSlime, kEnemySides, 2 + i % 7, 2 + i / 7});
            record.put_string(unit::saved_keys::npc);
            record.put_binary(state.data(), state.data() + state.size());
        }
    });
    std::optional<checked_backup_t> backup = check_backup(bytes);
    ASSERT_TRUE(backup.has_value());
    rothmel::test::log_capture_t log;
    system_t restored;
    restore_into(restored, *backup);
    ASSERT_EQ(restored.units.size(), 1u + kEnemies);
    // The enemies' states are read as they are made, under the restore's cap: the three levels
    // share one reason (60 lines, 8 shown), the HP another (20 lines, 8 shown).
    struct reason_t {
        const char* text;
        const char* count;
    };
    // The counts left over follow from the cap of 8 for each reason: 60 - 8 = 52 for the levels
    // and 20 - 8 = 12 for the HP. Two separate closing lines show that the cap is kept per reason
    // and not for the log as a whole.
    for (const reason_t& reason : {reason_t{"level out of range: 0", "52 more lines of this kind left out"},
                                   reason_t{"HP is no number above 0", "12 more lines of this kind left out"}}) {
        std::size_t shown = 0, counted = 0;
        for (const std::string& line : log.lines()) {
            shown += line.find(reason.text) != std::string::npos ? 1 : 0;
            counted += line.find(reason.count) != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(shown, 8u) << reason.text;
        EXPECT_EQ(counted, 1u) << reason.text;
    }
    for (const auto& [serial, u] : restored.units)
        EXPECT_GE(u->level(), 1);
}

TEST_F(battle_backup, saved_objects_off_the_rebuilt_floor_are_left_out_and_logged)
{
    system_t source;
    restore(source, demo_battle());
    ASSERT_FALSE(source.units.empty());
    // The hero stands at 3, 3: on the floor, and most of the others off it.
    source.stratum_source = stratum_source_t{2, 2, 0, 0, 4, 4, ""};
    std::optional<checked_backup_t> backup = check_backup(backup_bytes(source));
    ASSERT_TRUE(backup.has_value());
    rothmel::test::log_capture_t log;
    system_t restored;
    restore_into(restored, *backup);
    ASSERT_NE(restored.floor(), nullptr);
    std::size_t off = 0;
    // A unit counts as off when either coordinate reaches the size, since valid cells end at width
    // - 1 and height - 1. The restored system must then hold exactly the remaining units.
    for (const auto& [serial, u] : source.units)
        off += u->position().x >= restored.floor()->width() || u->position().z >= restored.floor()->height() ? 1 : 0;
    ASSERT_GT(off, 0u) << "the demo battle has units beyond a 4 x 4 room";
    EXPECT_EQ(restored.units.size(), source.units.size() - off);
    std::size_t logged = 0;
    for (const std::string& line : log.lines())
        logged += line.find("off the floor left out") != std::string::npos ? 1 : 0;
    // Units and floor objects off the floor share the reason: a few lines, then a count.
    EXPECT_GE(logged, std::min<std::size_t>(off, 8));
    EXPECT_LE(logged, 8u);
    for (const auto& [serial, u] : restored.units)
        EXPECT_LT(u->position().x, restored.floor()->width());
}

TEST_F(battle_backup, an_older_backup_with_a_mirrored_flag_sets_the_mirrored_variable)
{
    for (const bool mirrored : {true, false}) {
        const std::vector<std::uint8_t> bytes = room_battle({}, [mirrored](tagged_writer_t& root) {
            root.put_string("general");
            tagged_writer_t general = root.begin_array();
            // Seven numbers put the bool in the eighth place, where the current layout has the
            // sacrifice mark as an int. The type of the value is what tells the two layouts apart,
            // so the writer must keep typing that word as an int.
            for (int i = 0; i < 7; ++i)
                general.put_int(0);
            general.put_bool(mirrored);
        });
        std::optional<checked_backup_t> backup = check_backup(bytes);
        ASSERT_TRUE(backup.has_value());
        // 5 is neither of the two expected results, so the variable has to be written for false as
        // well as for true; a restore that skipped the false case would leave 5 behind.
        set_ivalue(25, 5);
        system_t restored;
        restore_into(restored, *backup);
        EXPECT_EQ(get_ivalue(25), mirrored ? 1 : 0);
    }
}


// The twelve words of "general" as the writer types them: uints, ints and bools in their places.
struct general_words_t {
    // The defaults stand for a battle with nothing going on. 0xFFFFFFFF is -1 as an unsigned word,
    // the value player_cell holds when no cell is examined.
    std::uint32_t examined_cell = 0xFFFFFFFFu;
    std::int32_t win_check = 0;
    std::int32_t win_check_aux = 0;
    std::int32_t mutant_reserved = 0;
    std::uint32_t layer2 = 0;
    bool zako_reserved = false;
    bool mutant_aux = false;
    std::int32_t sacrifice_mark = 0;
    bool condition_switch = false;
    std::uint32_t layer3 = 0;
    std::int32_t extra_count = 0;
    std::uint32_t floor_flags = 0;
};

// The words carry no keys, so their place and type are the format. A word put in another position,
// or an int written where a bool belongs, would be read as something else; the order here has to
// follow the writer's.
void put_general(tagged_writer_t& root, const general_words_t& g)
{
    root.put_string("general");
    tagged_writer_t general = root.begin_array();
    general.put_uint(g.examined_cell);
    general.put_int(g.win_check);
    general.put_int(g.win_check_aux);
    general.put_int(g.mutant_reserved);
    general.put_uint(g.layer2);
    general.put_bool(g.zako_reserved);
    general.put_bool(g.mutant_aux);
    general.put_int(g.sacrifice_mark);
    general.put_bool(g.condition_switch);
    general.put_uint(g.layer3);
    general.put_int(g.extra_count);
    general.put_uint(g.floor_flags);
}

TEST_F(battle_backup, every_general_word_the_hunger_both_family_sets_and_both_race_engines_come_back)
{
    system_t saved;
    build(saved, kBackupFloor);
    populate(saved);
    // Cells are numbered row by row, so this is column 7 of row 3. It has to lie on the floor,
    // because an index beyond it is replaced with -1 on restore.
    saved.player_cell = 7 + 3 * saved.floor()->width();
    // Each value differs from its default, so a word that is dropped or swapped shows up. They
    // also stay in range, or the restore would mend them: the win check goes no higher than 2, the
    // sacrifice mark -1 is kept, and the floor flags fit in a byte.
    saved.win_check = 2;
    saved.win_check_aux = -77;
    saved.mutant_reserved = true;
    saved.field_conditions.flag_words[2] = 0x40;
    saved.zako_reserved = true;
    saved.mutant_aux = true;
    saved.turn_end.result_mark = -1;
    saved.field_conditions.active = true;
    saved.field_conditions.flag_words[3] = 0x1000;
    saved.field_conditions.extra_count = 5;
    saved.floor_extra.flags = 0x04;
    saved.turn_end.hunger = 140;
    defeat_drop_state_t saved_drops;
    saved_drops.dp_families = {0x01000100, 0x01000170};
    saved_drops.youriki_families = {0x01000180};
    race_distributer_t& races = floor_enemy_distributer(saved);
    // The two engines get different states, so a restore that mixed them up, or filled both from
    // one, would fail the comparison.
    races.engine().set_state(0x1122334455667788ull);
    races.hit_engine().set_state(0x99AABBCCDDEEFF00ull);
    std::vector<std::uint8_t> bytes;
    {
        tagged_writer_t root = tagged_writer_t::begin_root_object();
        // Written directly and not through backup_bytes, because the defeat-drop families travel
        // only when the parts name them.
        write_backup(saved, backup_parts_t{&saved_drops, nullptr}, root);
        root.finish(bytes);
    }
    std::optional<checked_backup_t> backup = check_backup(bytes);
    ASSERT_TRUE(backup.has_value());
    // Cleared first, so the 1 expected at the end can only come from the restore. The saved mark
    // is -1 and the variable still becomes 1.
    set_ivalue(25, 0);
    system_t restored;
    defeat_drop_state_t restored_drops;
    restore_into(restored, *backup, &restored_drops);

    struct value_t {
        const char* what;
        // Widening each value to a 64-bit integer lets bools, words and engine states share one
        // table. The engine states are cast the same way on both sides, so equal states stay equal
        // even where the cast turns them negative.
        std::function<std::int64_t(const system_t&)> of;
    };
    const std::vector<value_t> values{
        {"examined cell", [](const system_t& s) { return s.player_cell; }},
        {"win check", [](const system_t& s) { return s.win_check; }},
        {"its companion word", [](const system_t& s) { return s.win_check_aux; }},
        {"mutant reserved", [](const system_t& s) { return s.mutant_reserved; }},
        {"condition layer 2", [](const system_t& s) { return s.field_conditions.flag_words[2]; }},
        {"minor enemy reserved", [](const system_t& s) { return s.zako_reserved; }},
        {"mutant word", [](const system_t& s) { return s.mutant_aux; }},
        {"sacrifice mark", [](const system_t& s) { return s.turn_end.result_mark; }},
        {"condition switch", [](const system_t& s) { return s.field_conditions.active; }},
        {"condition layer 3", [](const system_t& s) { return s.field_conditions.flag_words[3]; }},
        {"extra count", [](const system_t& s) { return s.field_conditions.extra_count; }},
        {"floor condition flags", [](const system_t& s) { return s.floor_extra.flags; }},
        {"hunger", [](const system_t& s) { return s.turn_end.hunger; }},
        {"picks' engine", [](const system_t& s) { return static_cast<std::int64_t>(s.enemy_distributer->engine().state()); }},
        {"hit engine", [](const system_t& s) { return static_cast<std::int64_t>(s.enemy_distributer->hit_engine().state()); }},
    };
    ASSERT_TRUE(restored.enemy_distributer);
    for (const value_t& v : values)
        EXPECT_EQ(v.of(restored), v.of(saved)) << v.what;
    EXPECT_EQ(get_ivalue(25), 1) << "the sacrifice mark sets its game variable";
    // The combined word is not among the twelve saved ones. The restore has to form it from the
    // layers: 0x40 from layer 2 and 0x1000 from layer 3 give 0x1040.
    EXPECT_EQ(restored.field_conditions.combined_flags, 0x1040u);
    EXPECT_EQ(restored_drops.dp_families, saved_drops.dp_families);
    EXPECT_EQ(restored_drops.youriki_families, saved_drops.youriki_families);
}

TEST_F(battle_backup, general_words_out_of_range_are_mended_with_a_line_and_the_rest_is_taken)
{
    struct case_t {
        const char* what;
        general_words_t words;
        const char* reason;
        std::function<bool(const system_t&)> mended;
    };
    // Two words that come after or beside the broken ones are given values other than their
    // defaults. Finding them again in each case shows that one bad word does not make the restore
    // give up on the rest.
    general_words_t base;
    base.zako_reserved = true;
    base.layer3 = 0x20;
    const auto with = [&base](const std::function<void(general_words_t&)>& change) {
        general_words_t words = base;
        change(words);
        return words;
    };
    // Mending differs by word. The win check and the mark move to the nearest allowed value: -3
    // becomes 0, 90 becomes 2, and a mark of 7 becomes 1. The flags are dropped whole, so 0x1FF
    // gives 0 and not its low byte 0xFF. The cell 100000 lies beyond the 80 cells of a 10 x 8 room
    // and becomes -1, no cell.
    const std::vector<case_t> cases{
        {"a win check below none", with([](general_words_t& g) { g.win_check = -3; }), "win check out of range",
         [](const system_t& s) { return s.win_check == 0; }},
        {"a win check past the reserved win", with([](general_words_t& g) { g.win_check = 90; }),
         "win check out of range", [](const system_t& s) { return s.win_check == 2; }},
        {"a sacrifice mark of 7", with([](general_words_t& g) { g.sacrifice_mark = 7; }), "sacrifice mark out of range",
         [](const system_t& s) { return s.turn_end.result_mark == 1; }},
        {"floor flags wider than a byte", with([](general_words_t& g) { g.floor_flags = 0x1FF; }),
         "floor condition flags out of range", [](const system_t& s) { return s.floor_extra.flags == 0; }},
        {"an examined cell off the floor", with([](general_words_t& g) { g.examined_cell = 100000; }),
         "examined cell off the floor", [](const system_t& s) { return s.player_cell == -1; }},
    };
    for (const case_t& c : cases) {
        std::optional<checked_backup_t> backup =
            check_backup(room_battle({}, [&c](tagged_writer_t& root) { put_general(root, c.words); }));
        ASSERT_TRUE(backup.has_value()) << c.what;
        rothmel::test::log_capture_t log;
        system_t restored;
        restore_into(restored, *backup);
        std::size_t lines = 0;
        for (const std::string& line : log.lines())
            lines += line.find(c.reason) != std::string::npos ? 1 : 0;
        EXPECT_EQ(lines, 1u) << c.what;
        EXPECT_TRUE(c.mended(restored)) << c.what;
        EXPECT_TRUE(restored.zako_reserved) << c.what << ": the other words are taken";
        EXPECT_EQ(restored.field_conditions.flag_words[3], 0x20u) << c.what;
    }
    // A negative hunger count is mended the same way.
    std::optional<checked_backup_t> backup = check_backup(room_battle({}, [](tagged_writer_t& root) {
        root.put_string("hunger");
        root.begin_array().put_int(-40);
    }));
    ASSERT_TRUE(backup.has_value());
    rothmel::test::log_capture_t log;
    system_t restored;
    restore_into(restored, *backup);
    EXPECT_EQ(restored.turn_end.hunger, 0);
    // Exactly one line also means that the members this document does not have, such as the
    // general words, are passed over in silence.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("hunger out of range"), std::string::npos) << log.lines()[0];
}

TEST_F(battle_backup, an_older_backup_without_the_newer_words_takes_their_defaults)
{
    // Older saves wrote zeros past the first word, one race engine and no hunger.
    std::optional<checked_backup_t> backup = check_backup(room_battle({}, [](tagged_writer_t& root) {
        put_general(root, general_words_t{});
        root.put_string("renemy");
        // Only one state is given, where the current format carries two. The first engine takes
        // it, and the hit engine keeps the state of a newly made one. The empty log above the
        // comparisons matters as much: a missing newer word is not reported as an error.
        root.begin_array().put_uint64(0x0123456789ABCDEFull);
    }));
    ASSERT_TRUE(backup.has_value());
    rothmel::test::log_capture_t log;
    system_t restored;
    restore_into(restored, *backup);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(restored.win_check, 0);
    EXPECT_FALSE(restored.mutant_reserved);
    EXPECT_EQ(restored.turn_end.hunger, 0);
    ASSERT_TRUE(restored.enemy_distributer);
    EXPECT_EQ(restored.enemy_distributer->engine().state(), 0x0123456789ABCDEFull);
    EXPECT_EQ(restored.enemy_distributer->hit_engine().state(), Xorshift::xorshift_t<64>().state());
}

constexpr std::int32_t kBossFloor = 0x24000003;

TEST_F(battle_backup, a_boss_floor_saved_with_the_warden_alive_loads_with_its_boss)
{
    system_t saved;
    fill_population_hooks(saved);
    const info::floorinf_t* record = find_floor_record(kBossFloor);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(enter_floor_record(*record));
    // The boss floor is entered as the rest before it; the party goes on at once.
    ASSERT_TRUE(next_floor(false, false, false));
    // The order follows a real entry: the seeds go in before the stratum is loaded, the player is
    // placed on the loaded floor, and the boss comes after the player because its cell is taken
    // from the player's position.
    seed_battle(saved, current_seed_words());
    ASSERT_TRUE(load_stratum(saved, {}));
    ASSERT_TRUE(set_player(saved, kDemoHero, {stratum::kMissing, stratum::kMissing}, -1).ok);
    unit_spawn_t warden;
    warden.record = find_unitinf(kDemoBoss);
    // Three columns to the right of the player, who was placed without a fixed cell, so the boss's
    // cell can only be worked out once set_player has succeeded.
    warden.cell = saved.active_player()->position();
    warden.cell.x += 3;
    warden.boss = true;
    ASSERT_TRUE(spawn_npc(saved, warden));
    populate(saved);
    // Both conditions are established on the saved system first. Without them the comparisons
    // after the restore could not show that the boss state came back.
    ASSERT_TRUE(saved.has_step_request());
    const std::optional<stratum::float_point_t> framed = boss_frame_centre(saved);
    ASSERT_TRUE(framed.has_value());

    std::optional<checked_backup_t> backup = check_backup(backup_bytes(saved));
    ASSERT_TRUE(backup.has_value());
    system_t restored;
    restore_into(restored, *backup);
    ASSERT_EQ(restored.boss_units.size(), 1u);
    EXPECT_EQ(restored.boss_units.front().lock()->record->id, kDemoBoss);
    EXPECT_TRUE(restored.has_step_request()) << "the enemies hold back and sight as before the save";
    const std::optional<stratum::float_point_t> reframed = boss_frame_centre(restored);
    ASSERT_TRUE(reframed.has_value()) << "the camera frames the boss as before the save";
    EXPECT_EQ(reframed->x, framed->x);
    EXPECT_EQ(reframed->z, framed->z);
}

TEST_F(battle_backup, only_restored_enemies_saved_as_bosses_join_the_boss_list)
{
    constexpr std::uint32_t kBossSidesWord = unit::kBossSides;
    struct case_t {
        const char* what;
        saved_unit_t unit;
        std::size_t bosses;
        const char* line;  // nullptr: none
    };
    // Joining the list takes three things at once: the boss bit in the saved sides, a race the
    // tables know, and an enemy's record. The boss's race without the bit does not count, nor does
    // a companion that carries it. Only the unknown race is worth a log line; the other two are
    // restored quietly as ordinary units.
    const std::vector<case_t> cases{
        {"an enemy saved as a boss", {2, kDemoBoss, kBossSidesWord, 5, 5}, 1, nullptr},
        {"a boss of a race the tables lack", {2, 0x21777777, kBossSidesWord, 5, 5}, 0, "unknown race left out"},
        {"a companion with the boss bit", {2, kDemoCompanion, kBossSidesWord | 0x02, 5, 5}, 0, nullptr},
        {"an enemy without it", {2, kDemoBoss, kEnemySides, 5, 5}, 0, nullptr},
    };
    for (const case_t& c : cases) {
        std::optional<checked_backup_t> backup = check_backup(room_battle({c.unit}));
        ASSERT_TRUE(backup.has_value()) << c.what;
        rothmel::test::log_capture_t log;
        system_t restored;
        restore_into(restored, *backup);
        EXPECT_EQ(restored.boss_units.size(), c.bosses) << c.what;
        // The step request and the camera's frame both depend on the boss list, so all three have
        // to agree. A unit that reached only one of them would show up here.
        EXPECT_EQ(restored.has_step_request(), c.bosses != 0) << c.what;
        EXPECT_EQ(boss_frame_centre(restored).has_value(), c.bosses != 0) << c.what;
        std::size_t lines = 0;
        for (const std::string& line : log.lines())
            lines += c.line != nullptr && line.find(c.line) != std::string::npos ? 1 : 0;
        EXPECT_EQ(lines, c.line != nullptr ? 1u : 0u) << c.what;
    }
}

TEST_F(battle_backup, companions_saved_at_one_chain_place_keep_their_own_places)
{
    const std::vector<std::uint8_t> bytes = document_of([](tagged_writer_t& root) {
        put_room_stratum(root, 10, 8, "");
        root.put_string("units");
        tagged_writer_t list = root.begin_array();
        {
            tagged_writer_t hero = list.begin_array();
            put_saved_unit(hero, {1, kDemoHero, unit::kPlayerSide, 1, 1});
        }
        for (std::int32_t i = 0; i < 3; ++i) {
            tagged_writer_t record = list.begin_array();
            put_saved_unit(record, {2 + i, kDemoCompanion, 0x02, 3 + i, 3});
            record.put_string(unit::saved_keys::valet);
            tagged_writer_t valet = record.begin_array();
            // The first two values form the chain key, place 5 and false, and are the same for all
            // three companions, while their serials and cells differ. The check lets this pass;
            // the clash is settled during the restore.
            valet.put_int(5);
            valet.put_bool(false);
            valet.put_int(0);
        }
    });
    std::optional<checked_backup_t> backup = check_backup(bytes);
    ASSERT_TRUE(backup.has_value());
    rothmel::test::log_capture_t log;
    system_t restored;
    restore_into(restored, *backup);
    ASSERT_EQ(restored.units.size(), 4u);
    std::set<serial_t> chained;
    // Entries are collected by the serial of the unit behind them, so one companion listed under
    // two keys counts once. Three serials therefore mean that each companion has a place of its
    // own.
    for (const auto& [key, weak] : restored.valet_chain)
        if (const std::shared_ptr<unit::unit_t> valet = weak.lock())
            chained.insert(valet->serial);
    EXPECT_EQ(chained.size(), 3u) << "no companion takes another's place";
    EXPECT_EQ(restored.valet_chain.count(chain_key_t{5, false}), 1u) << "the first keeps the saved place";
    std::size_t lines = 0;
    for (const std::string& line : log.lines())
        lines += line.find("chain place already taken: 5") != std::string::npos ? 1 : 0;
    // The first companion finds place 5 free, and the second and third each find it taken, which
    // gives two lines for three companions.
    EXPECT_EQ(lines, 2u);
}

// The mark a cell of the radar map carries once the floor revealed it.
constexpr std::int32_t kRevealedMark = 0x04;

TEST_F(battle_backup, a_restored_battle_shows_its_loss_and_darkness_again_once_and_marks_what_the_floor_reveals)
{
    std::optional<checked_backup_t> backup = check_backup(room_battle({}, [](tagged_writer_t& root) {
        root.put_string("loss");
        root.begin_array().put_int(3);
        root.put_string("dkfh");
        root.begin_array().put_float(0.5f);
    }));
    ASSERT_TRUE(backup.has_value());
    // The floor's switch word, kept in the dungeon record: its reveal byte asks for the whole map.
    set_floor_flag_word(dungeon_instance().for_update(), 0x0100u);
    ASSERT_EQ(process::StartBattleProcess([] { return make_pre_shared<battle_core_t>(false, false); }), 1);
    battle_core_t* core = battle_core_t::current();
    ASSERT_NE(core, nullptr);
    EXPECT_TRUE(core->arrival_pending);
    core->restore_backup(*backup);
    EXPECT_FALSE(core->arrival_pending) << "the floor's entry is shown once";
    ASSERT_TRUE(core->implement && core->facade);
    // Restoring queues what is to be shown and does not play it at once. Forty frames of 0.125
    // seconds give it 5 seconds, after which the facade's engine must have nothing left to run;
    // the overlay and the darkness are looked at only then.
    for (int i = 0; i < 40; ++i) {
        core::frame_t frame;
        frame.running = frame.advancing = true;
        frame.delta = frame.elapsed = 0.125;
        core->advancers.advance_all(frame);
    }
    EXPECT_TRUE(core->facade->get_container()->engine->is_empty());
    const Interface::cockpit_t& cockpit = *core->implement->cockpit;
    EXPECT_FALSE(cockpit.loss.expired()) << "the loss overlay shows again";
    ASSERT_TRUE(cockpit.dark_requests);
    // A count of 1 means that the request was made under its own key, so the battle can later
    // withdraw this one without touching other requests for darkness.
    EXPECT_EQ(cockpit.dark_requests->count(logic::kDarknessRequest), 1u) << "the field darkens again";
    ASSERT_NE(core->system.floor(), nullptr);
    std::size_t unrevealed = 0;
    for (const auto& cell : core->system.floor()->map().cells)
        unrevealed += (cell.marks & kRevealedMark) == 0 ? 1 : 0;
    EXPECT_EQ(unrevealed, 0u) << "the reveal byte's whole map";
    // The battle process is reached through a global accessor and not owned by the test, so it is
    // stopped and its body released by hand. Otherwise the next test that starts a battle would
    // meet this one still running.
    process::BattleProcess().running = 0;
    process::BattleProcess().body->Release();
}

}  // namespace battle_backup_test

}  // namespace rothmel::battle::test
