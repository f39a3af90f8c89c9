// The battle's backup in a save document: a populated floor of the demo written and rebuilt has
// the same objects on the same cells and the same next draw of every engine; a backup from a file
// is checked whole before anything is touched, and a broken one is refused with one log line.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/battle_backup.h"
#include "battle/enemy_distributer.h"
#include "battle/populated_floor_fixture.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/saved_record.h"
#include "dungeon/floor.h"
#include "dungeon/rogue_map.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/save_document.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle::test {

namespace battle_backup_test {

constexpr std::int32_t kBackupFloor = 0x24000001;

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
    tagged_writer_t root = tagged_writer_t::begin_root_object();
    members(root);
    std::vector<std::uint8_t> bytes;
    root.finish(bytes);
    return bytes;
}

void put_room_stratum(tagged_writer_t& root, std::int32_t width, std::int32_t height, const std::string& name)
{
    stratum::floor_build_t build;
    build.type = stratum::floor_type_t::open_field;
    build.name = name;
    build.x = static_cast<std::int16_t>(width);
    build.z = static_cast<std::int16_t>(height);
    stratum::write_stratum(root, build);
}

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
constexpr std::int32_t kDemoPotion = 0x00000101;
constexpr std::int32_t kDemoStairs = 1011;

struct saved_unit_t {
    std::int32_t serial;
    std::int32_t race;
    std::uint32_t sides;
    std::int32_t x, z;
};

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
        std::vector<saved_unit_t> units{{1, kDemoHero, unit::kPlayerSide, 1, 1}};
        units.insert(units.end(), more.begin(), more.end());
        put_units(root, units);
        if (members)
            members(root);
    });
}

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

class battle_backup : public populated_floor_fixture {
protected:
    void TearDown() override
    {
        install_battle_state_writer(nullptr);
        populated_floor_fixture::TearDown();
    }

    // Restores as the battle does, the floor built headless.
    unit::serial_map_t restore_into(system_t& system, const checked_backup_t& backup)
    {
        fill_population_hooks(system);
        stratum_builder_t builder;
        builder.generated = [&system](std::int32_t kind, std::int32_t id, const std::string& field, std::int32_t second) {
            return load_raw_stratum(system, {}, kind, id, field, second);
        };
        builder.room = [&system](std::int32_t w, std::int32_t h, const std::string& field, std::int32_t second) {
            return load_room_stratum(system, {}, w, h, field, second);
        };
        return restore_backup(system, {}, backup, builder);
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
    saved.turn_step.immediate_steps = std::deque<serial_t>{player, 0x2077FFFFu};
    install_battle_state_writer([&saved](tagged_writer_t& writer) { return write_backup(saved, {}, writer); });
    std::vector<std::uint8_t> document;
    WriteGameDataSections(document);
    install_battle_state_writer(nullptr);
    // Loading a save resets the game data, tables included: what the saved battle shows is taken first.
    const placed_t saved_placed = placed(saved);
    const std::size_t saved_objects = saved.units.size() + saved.lowers.entries().size();
    const std::vector<std::uint64_t> saved_engines = engine_states(saved);
    Xorshift::xorshift_t<64> saved_item = saved.rng_item;
    const std::int32_t saved_serial = saved.floor_state.serial;
    const std::int32_t saved_width = saved.floor()->width();

    ASSERT_TRUE(ReadGameDataSections(document.data(), document.data() + document.size()));
    ASSERT_FALSE(battle_bytes().empty());
    std::optional<checked_backup_t> backup = check_backup(std::exchange(battle_bytes(), {}));
    ASSERT_TRUE(backup.has_value());
    system_t restored;
    restored.object_counter = 0x100;
    const unit::serial_map_t serials = restore_into(restored, *backup);

    EXPECT_EQ(placed(restored), saved_placed);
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
    EXPECT_EQ(keys, (std::vector<std::string>{"turn", "general", "radar", "result", "seeds", "reloc", "rlocate", "ritem",
                                              "rtrap", "rbomb", "racqs", "marker", "units", "lowers"}));
}

TEST_F(battle_backup, a_broken_backup_is_refused_whole_with_one_line_and_the_store_untouched)
{
    struct case_t {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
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
             tagged_writer_t record = tagged_writer_t::begin_root_array();
             record.put_int(1);
             std::vector<std::uint8_t> bytes;
             record.finish(bytes);
             root.put_string("result");
             root.put_binary(bytes.data(), bytes.data() + bytes.size());
         })},
        {"a stratum larger than the builder makes", document_of([](tagged_writer_t& root) {
             put_room_stratum(root, 4000, 8, "");
         })},
        {"a field name leaving the data", document_of([](tagged_writer_t& root) {
             put_room_stratum(root, 10, 8, "..\\..\\secret");
         })},
    };
    set_ivalue(25, 7);
    const std::vector<std::uint8_t> result_before = result_section().serialized();
    for (const case_t& c : cases) {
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
    stratum::set_current_floor_size(64, 64);
    EXPECT_TRUE(check_backup(room_battle({}, [&](tagged_writer_t& root) {
                    root.put_string("radar");
                    root.put_binary(blob.data(), blob.data() + blob.size());
                })).has_value());
}

TEST_F(battle_backup, a_battle_that_could_not_go_on_as_saved_is_refused_with_its_reason)
{
    struct case_t {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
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
        {"a floor-object list that is no list", room_battle({}, [](tagged_writer_t& root) {
             root.put_string("lowers");
             root.put_int(3);
         }),
         "its floor-object list is no list"},
        {"a member of a million values", room_battle({}, [](tagged_writer_t& root) {
             root.put_string("lyriki");
             tagged_writer_t list = root.begin_array();
             for (int i = 0; i < 1 << 20; ++i)
                 list.put_int(1);
         }),
         "it holds more values than any saved battle"},
    };
    for (const case_t& c : cases) {
        rothmel::test::log_capture_t log;
        EXPECT_FALSE(check_backup(c.bytes).has_value()) << c.what;
        ASSERT_EQ(log.lines().size(), 1u) << c.what;
        EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << c.what << ": " << log.lines()[0];
    }
    EXPECT_TRUE(check_backup(room_battle({{2, kDemoSlime, kEnemySides, 3, 3}, {3, kDemoBoss, kEnemySides, 5, 5}})))
        << "units on cells of their own pass";
}

TEST_F(battle_backup, a_reason_met_many_times_writes_a_few_lines_and_a_count)
{
    std::vector<saved_unit_t> unknown;
    for (std::int32_t i = 0; i < 500; ++i)
        unknown.push_back({100 + i, 0x21777777, kEnemySides, 2, 2});
    std::optional<checked_backup_t> backup = check_backup(room_battle(unknown));
    ASSERT_TRUE(backup.has_value()) << "records of an unknown race are left out, not refused";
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
            for (int i = 0; i < 7; ++i)
                general.put_int(0);
            general.put_bool(mirrored);
        });
        std::optional<checked_backup_t> backup = check_backup(bytes);
        ASSERT_TRUE(backup.has_value());
        set_ivalue(25, 5);
        system_t restored;
        restore_into(restored, *backup);
        EXPECT_EQ(get_ivalue(25), mirrored ? 1 : 0);
    }
}

}  // namespace battle_backup_test

}  // namespace rothmel::battle::test
