/*
 * Checks that the objects of a battle survive being saved and restored, and what a restore makes
 * of damaged or contradictory records. The bytes come from save, run over the fixture's system_,
 * or from records written by hand with tagged_writer_t. restore parses them and fills a separate
 * system_t, so old and new objects can be compared side by side. The root array holds the list of
 * units, then the list of floor objects, and links between units are rebuilt through a map from
 * saved to new serials. Many cases also count log lines, so how often a restore reports a problem
 * is part of the checked behaviour.
 */
#include "battle/unit/object_restore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "battle/unit/enemy_unit.h"
#include "battle/unit/hold.h"
#include "battle/unit/valet_unit.h"
#include "battle/unit_fixture.h"

namespace rothmel::battle::unit {
namespace {

using bytes_t = std::vector<std::uint8_t>;
using record_writer_t = std::function<void(tagged_writer_t&)>;

// SetUp writes a btUnit row for this id, so that find_unitinf can resolve it and a saved trap can
// name it as its race.
constexpr std::int32_t kTrap = 0x21000301;

// A root array with what the writer puts in it.
bytes_t written(const record_writer_t& elements)
{
    tagged_writer_t root = tagged_writer_t::begin_root_array();
    elements(root);
    bytes_t bytes;
    // By now the writers that the callback opened inside the root have gone out of scope, so the
    // nested arrays are ended before the bytes are taken.
    root.finish(bytes);
    return bytes;
}

class ObjectRestore : public test::unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        // The rows must be in place before the first unit is made below, since that loads the
        // tables. Tests lean on their numbers: the goblin's 200 is the full health expected
        // wherever a saved HP is refused. Ids without a row here serve as unknown races.
        folder_.write("btUnit", rothmel::test::fld1_of(std::vector<info::unitinf_t>{
                                    test::unit_record(test::kHero, 0, 150.0f, 0),
                                    test::unit_record(test::kCompanion, 1, 60.0f, 0),
                                    test::unit_record(test::kGoblin, 0, 200.0f, 0),
                                    test::unit_record(test::kSpeaker, 0, 80.0f, kFlagSpeaks),
                                    test::unit_record(test::kDagger, 7, 0.0f, 0),
                                    test::unit_record(test::kHerb, 6, 0.0f, 0),
                                    test::unit_record(kTrap, 4, 0.0f, 0),
                                }));
        stratum::set_current_floor_size(32, 32);
        // Loads every table and the tuning values now, so that the log captures below see
        // only the lines of the records under test.
        make_enemy(test::kGoblin, 1)->is_dying();
        // The enemy made for loading must not show up in a test's save, and the counter goes back
        // so that tests hand out serials from the start.
        system_.units.clear();
        system_.object_counter = 0;
    }
    void TearDown() override
    {
        // The floor size is held outside the fixture's own objects, so it has to be put back by
        // hand or it would stay set for later tests.
        stratum::set_current_floor_size(0, 0);
        unit_fixture::TearDown();
    }

    static bytes_t save(const system_t& system)
    {
        return written([&](tagged_writer_t& root) { save_objects(system, root); });
    }

    // Restores the saved bytes into `into`.
    static serial_map_t restore(system_t& into, const bytes_t& bytes)
    {
        document_value_t root;
        const std::uint8_t* cursor = bytes.data();
        parse_tagged_document(root, cursor, bytes.data() + bytes.size(), false);
        // The returned map is keyed by the serials found in the bytes. A restored object gets a
        // new serial, so tests go through this map to find it again.
        return restore_objects(into, root);
    }

    // A saved battle of one unit record and one floor-object record written by the callers.
    static bytes_t saved_battle(const record_writer_t& unit, const record_writer_t& lower)
    {
        return written([&](tagged_writer_t& root) {
            for (const record_writer_t* write : {&unit, &lower}) {
                // The list is opened even when there is nothing to put in it. Units and floor
                // objects are told apart by their place in the root, so leaving out an empty unit
                // list would put the floor objects in its place.
                tagged_writer_t list = root.begin_array();
                // Callers pass nullptr for a list that stays empty; that makes an empty
                // std::function, which would throw if it were called.
                if (*write) {
                    tagged_writer_t record = list.begin_array();
                    (*write)(record);
                }
            }
        });
    }
};

// A record is a flat array in which each key is followed by its value, so one call adds two
// elements.
void put_int(tagged_writer_t& w, std::string_view key, std::int32_t value)
{
    w.put_string(key);
    w.put_int(value);
}


TEST_F(ObjectRestore, SavedRestoredSavedKeepsTheBattle)
{
    auto holder = make_enemy(test::kGoblin, 12);
    auto held = make_enemy(test::kGoblin, 3);
    held->move_to({6, 3});
    // Up to 14 and back to 12 makes the current and the highest level differ, so a save that kept
    // just one of them would fail below.
    holder->set_level(14);
    holder->set_level(12);
    holder->set_stored_hp(150, false);
    holder->give_item(make_carried_item(*find_unitinf(test::kDagger)));
    holder->give_item(make_carried_item(*find_unitinf(test::kHerb)));
    holder->add_money(77);
    // From here the enemy's record is kSpeaker while its race stays kGoblin; the save has to carry
    // both.
    holder->set_record(find_unitinf(test::kSpeaker), false, 0);
    make_hold(*holder, *held);
    system_.lowers.add(std::make_shared<litem_t>(object_init_t{&system_, system_.take_serial(), find_unitinf(test::kHerb), 4, 4},
                                                 make_carried_item(*find_unitinf(test::kHerb))));
    system_.lowers.add(std::make_shared<ltrap_t>(object_init_t{&system_, system_.take_serial(), find_unitinf(kTrap), 5, 5},
                                                 trap_state_t{kTrapNext, true, 3}));
    const bytes_t first = save(system_);

    system_t restored;
    // The counter starts away from the original's. With equal serials a restore that ignored the
    // serial map could pass unseen.
    restored.object_counter = 40;  // new serials
    const serial_map_t serials = restore(restored, first);
    ASSERT_EQ(2u, restored.units.size());
    ASSERT_EQ(2u, restored.lowers.entries().size());
    // at throws if the saved serial is missing from the map, which fails the test.
    const auto again_holder = std::dynamic_pointer_cast<enemy_unit_t>(restored.find_unit(serials.at(holder->serial)));
    const auto again_held = std::dynamic_pointer_cast<enemy_unit_t>(restored.find_unit(serials.at(held->serial)));
    ASSERT_TRUE(again_holder && again_held);
    EXPECT_NE(holder->serial, again_holder->serial);

    EXPECT_EQ(12, again_holder->level());
    EXPECT_EQ(14, again_holder->highest_level());
    EXPECT_EQ(12, again_holder->level_record().base_level);
    EXPECT_EQ(150.0, again_holder->stored_hp());
    EXPECT_EQ(holder->statistics(), again_holder->statistics());
    EXPECT_EQ(holder->seeds.state(), again_holder->seeds.state());
    EXPECT_EQ(77, again_holder->carried_money(nullptr));
    EXPECT_EQ(test::kSpeaker, again_holder->record->id);
    EXPECT_EQ(test::kGoblin, again_holder->race());
    ASSERT_EQ(2u, again_holder->level_record().held_items.size());
    // The herb was given last and is expected in front, the dagger given first at the back.
    EXPECT_EQ(test::kHerb, again_holder->level_record().held_items.front().id);
    EXPECT_EQ(test::kDagger, again_holder->level_record().held_items.back().id);
    EXPECT_TRUE(again_holder->level_record().held_items.back().individual());
    EXPECT_EQ(again_holder, lock_chain(*again_held));  // the hold, re-linked by the serial map
    // The hold record names its two units by serial, so these must be the new serials as well as
    // the chain pointing to the right unit.
    EXPECT_EQ(again_holder->serial, again_holder->hold->holder.serial);
    EXPECT_EQ(again_held->serial, again_holder->hold->held.serial);
    EXPECT_EQ(holder->hold->dir, again_holder->hold->dir);

    // Floor objects come back in the order they were added: the item first, the trap last.
    const auto trap = std::dynamic_pointer_cast<ltrap_t>(restored.lowers.entries().back().object);
    ASSERT_TRUE(trap);
    EXPECT_EQ(kTrapNext, trap->state.no);
    EXPECT_TRUE(trap->state.ext);
    EXPECT_EQ(3, trap->state.rem);
    const auto item = std::dynamic_pointer_cast<litem_t>(restored.lowers.entries().front().object);
    ASSERT_TRUE(item);
    EXPECT_EQ(test::kHerb, item->item.id);

    // A second round gives the same battle with the same saved size.
    system_t third;
    const bytes_t second = save(restored);
    restore(third, second);
    // Sizes are compared and not bytes, because the serials written in the two saves differ.
    EXPECT_EQ(first.size(), second.size());
    EXPECT_EQ(2u, third.units.size());
}

TEST_F(ObjectRestore, AHolderWhosePartnerWasLeftOutLetsGo)
{
    // The partner's old serial is the serial the restored holder itself gets, and the one the
    // second restored enemy gets: neither may be taken for the partner.
    const bytes_t bytes = written([](tagged_writer_t& root) {
        tagged_writer_t units = root.begin_array();
        for (const std::int32_t old : {0x20000005, 0x20000006}) {
            tagged_writer_t record = units.begin_array();
            put_int(record, saved_keys::unit, old);
            put_int(record, saved_keys::race, test::kGoblin);
            record.put_string(saved_keys::type);
            record.put_uint(0x100);
            if (old == 0x20000005) {
                record.put_string(saved_keys::hug2);
                tagged_writer_t words = record.begin_array();
                // The first word names the held unit and the second the holder, which is this
                // record itself.
                words.put_int(0x20000001);
                words.put_int(old);
            }
        }
        tagged_writer_t unknown = units.begin_array();
        put_int(unknown, saved_keys::unit, 0x20000001);
        // This race has no btUnit row, so the partner is dropped and its serial leads to no
        // restored unit.
        put_int(unknown, saved_keys::race, 0x21777777);
        root.begin_array();
    });
    system_t restored;
    restore(restored, bytes);
    ASSERT_EQ(2u, restored.units.size());
    // Both enemies are checked, since a wrong match could tie the holder to itself or to the other
    // one.
    for (const auto& [serial, unit] : restored.units) {
        EXPECT_EQ(nullptr, unit->hold) << serial;
        EXPECT_EQ(nullptr, lock_chain(*unit)) << serial;
    }
}

TEST_F(ObjectRestore, UntrustedRecordsAreMendedOrSkippedWithOneLineEach)
{
    // Wraps extra keys in an otherwise valid goblin record, so that a case differs from a good
    // record in these keys alone. The inner lambda captures more by value: it is stored in the
    // table and called long after the argument is gone.
    const auto enemy_with = [](const record_writer_t& more) {
        return [more](tagged_writer_t& w) {
            put_int(w, saved_keys::unit, 0x20000005);
            put_int(w, saved_keys::race, test::kGoblin);
            w.put_string(saved_keys::type);
            w.put_uint(0x100);
            more(w);
        };
    };
    // The npc value is a document of its own, stored as binary inside the record. Its elements
    // have no keys and are read by position, beginning with the level, the highest level and the
    // HP.
    const auto npc = [](const record_writer_t& elements) {
        return [elements](tagged_writer_t& w) {
            const bytes_t bytes = written(elements);
            w.put_string(saved_keys::npc);
            w.put_binary(bytes.data(), bytes.data() + bytes.size());
        };
    };
    // units and lines are the expected numbers of restored units and of log lines. check is left
    // null where no unit is expected.
    struct case_t {
        const char* name;
        record_writer_t unit;
        std::size_t units, lines;
        std::function<void(const enemy_unit_t&)> check;
    };
    const case_t cases[] = {
        {"direction 9 reads 4", enemy_with([](tagged_writer_t& w) { put_int(w, saved_keys::dir, 9); }), 1, 1,
         [](const enemy_unit_t& e) { EXPECT_EQ(4, e.dir); }},
        {"no direction reads 4 silently", enemy_with([](tagged_writer_t&) {}), 1, 0,
         [](const enemy_unit_t& e) {
             EXPECT_EQ(4, e.dir);
             // The record carries no seed state either. The expected state is a constant, so
             // restoring such a record gives the same seeds each time.
             EXPECT_EQ(0x0139408D00000000ull, e.seeds.state());
         }},
        {"x beyond 2^24 skips the record", enemy_with([](tagged_writer_t& w) { put_int(w, saved_keys::x, (1 << 24) + 1); }),
         0, 1, nullptr},
        {"z below -2^24 skips the record", enemy_with([](tagged_writer_t& w) { put_int(w, saved_keys::z, -(1 << 24) - 1); }),
         0, 1, nullptr},
        {"levels clamp to 1..0x7FFF",
         enemy_with(npc([](tagged_writer_t& w) {
             // 0x9000 is 36864, above the limit of 32767, and -3 is below 1. Each of the two
             // values is mended with a line of its own, hence 2 lines.
             w.put_int(0x9000);
             w.put_int(-3);
         })),
         1, 2, [](const enemy_unit_t& e) { EXPECT_EQ(0x7FFF, e.level()); }},
        {"a non-finite HP reads as absent: full health",
         enemy_with(npc([](tagged_writer_t& w) {
             // Both levels are in range, so the one expected line comes from the HP.
             w.put_int(5);
             w.put_int(5);
             w.put_double(std::nan(""));
         })),
         1, 1, [](const enemy_unit_t& e) { EXPECT_EQ(200.0, e.stored_hp()); }},
        {"an infinite HP too",
         enemy_with(npc([](tagged_writer_t& w) {
             w.put_int(5);
             w.put_int(5);
             w.put_double(INFINITY);
         })),
         1, 1, [](const enemy_unit_t& e) { EXPECT_EQ(200.0, e.stored_hp()); }},
        {"a HP of -5 reads as absent: full health",
         enemy_with(npc([](tagged_writer_t& w) {
             w.put_int(5);
             w.put_int(5);
             w.put_double(-5.0);
         })),
         1, 1, [](const enemy_unit_t& e) { EXPECT_EQ(200.0, e.stored_hp()); }},
        {"a HP of -1e300 too",
         enemy_with(npc([](tagged_writer_t& w) {
             w.put_int(5);
             w.put_int(5);
             // This value is finite, so a test for NaN and infinity alone would let it through; HP
             // below 0 has to be refused as well.
             w.put_double(-1e300);
         })),
         1, 1, [](const enemy_unit_t& e) { EXPECT_EQ(200.0, e.stored_hp()); }},
        {"five elements with a single item id",
         enemy_with(npc([](tagged_writer_t& w) {
             w.put_int(12);
             w.put_int(15);
             w.put_double(300.0);
             // The fourth element is a bare item id here and not a list, and the document ends
             // after five elements. Both are accepted without a log line.
             w.put_int(test::kHerb);
             w.put_int(0);
         })),
         1, 0,
         [](const enemy_unit_t& e) {
             ASSERT_EQ(1u, e.level_record().held_items.size());
             EXPECT_EQ(test::kHerb, e.level_record().held_items.front().id);
             // 300 is above the 200 of the goblin's row and is still kept as saved.
             EXPECT_EQ(300.0, e.stored_hp());
         }},
        {"[12, 15, 300.0, 0, 0, null, 12, null]",
         enemy_with(npc([](tagged_writer_t& w) {
             w.put_int(12);
             w.put_int(15);
             w.put_double(300.0);
             // An id of 0 means no item, so nothing is held. The null elements read as absent
             // without a log line, and the money stays unset.
             w.put_int(0);
             w.put_int(0);
             w.put_null();
             w.put_int(12);
             w.put_null();
         })),
         1, 0,
         [](const enemy_unit_t& e) {
             EXPECT_EQ(12, e.level());
             EXPECT_EQ(15, e.highest_level());
             EXPECT_EQ(300.0, e.stored_hp());
             EXPECT_TRUE(e.level_record().held_items.empty());
             EXPECT_EQ(12, e.level_record().base_level);
             EXPECT_FALSE(e.level_record().money_set);
         }},
        {"npc bytes that are no document", enemy_with([](tagged_writer_t& w) {
             const std::uint8_t junk[] = {0x09, 0xFF, 0xFF, 0xFF, 0x7F, 0x01};
             // When the inner document cannot be parsed the enemy is still restored, as if it had
             // no npc value: level 1 and no log line.
             w.put_string(saved_keys::npc);
             w.put_binary(junk, junk + sizeof junk);
         }),
         1, 0, [](const enemy_unit_t& e) { EXPECT_EQ(1, e.level()); }},
        {"a hold with a point off every floor is left out",
         enemy_with([](tagged_writer_t& w) {
             w.put_string(saved_keys::hug2);
             tagged_writer_t words = w.begin_array();
             // After the two serials and the direction come three points as pairs of x and z. The
             // first has the largest possible x. That costs the enemy its hold but not its place
             // in the battle.
             for (const std::int32_t v : {0x20000005, 0x20000005, 2, std::numeric_limits<std::int32_t>::max(), 3, 4, 3, 5, 3})
                 words.put_int(v);
         }),
         1, 1, [](const enemy_unit_t& e) { EXPECT_EQ(e.hold, nullptr); }},
        {"an unknown race is left out",
         [](tagged_writer_t& w) {
             put_int(w, saved_keys::race, 0x21777777);
         },
         0, 1, nullptr},
    };
    for (const case_t& c : cases) {
        // A fresh capture for each case, opened before the restore, so that lines of one case are
        // not counted in the next.
        rothmel::test::log_capture_t log;
        system_t restored;
        restore(restored, saved_battle(c.unit, nullptr));
        EXPECT_EQ(c.units, restored.units.size()) << c.name;
        EXPECT_EQ(c.lines, log.lines().size()) << c.name;
        // A wrong unit count does not stop the loop, as EXPECT_EQ goes on after a failure. Without
        // the test for an empty map, begin() would then be dereferenced with nothing there.
        if (c.check && !restored.units.empty())
            c.check(dynamic_cast<const enemy_unit_t&>(*restored.units.begin()->second));
    }
}

TEST_F(ObjectRestore, AHoldDirectionOutOfRangeReadsAsZeroWithOneLine)
{
    constexpr std::int32_t kHolder = 0x20000005;
    constexpr std::int32_t kHeld = 0x20000006;
    // The holder and the unit it holds, side by side, and no floor objects.
    const auto battle_holding = [](std::int32_t dir) {
        return written([dir](tagged_writer_t& root) {
            {
                // The surrounding block ends this writer before the next list of the root is
                // opened.
                tagged_writer_t units = root.begin_array();
                for (const std::int32_t old : {kHolder, kHeld}) {
                    tagged_writer_t record = units.begin_array();
                    put_int(record, saved_keys::unit, old);
                    put_int(record, saved_keys::race, test::kGoblin);
                    record.put_string(saved_keys::type);
                    record.put_uint(0x100);
                    // The holder stands at {3, 3} and the held unit at {4, 3}, which agrees with
                    // the first two points in the hold's words below.
                    put_int(record, saved_keys::x, old == kHolder ? 3 : 4);
                    put_int(record, saved_keys::z, 3);
                    if (old != kHolder)
                        continue;
                    record.put_string(saved_keys::hug2);
                    tagged_writer_t words = record.begin_array();
                    // The direction is the third word and the one value that changes from case to
                    // case.
                    for (const std::int32_t v : {kHeld, kHolder, dir, 3, 3, 4, 3, 5, 3})
                        words.put_int(v);
                }
            }
            root.begin_array();
        });
    };
    struct case_t {
        std::int32_t saved, kept;
        std::size_t lines;
    };
    // Kept are 0 to 7 and also -1. The cases take both ends, 7 and -1, their outer neighbours 8
    // and -2, and values further out.
    const case_t cases[] = {
        {9, 0, 1}, {8, 0, 1}, {-2, 0, 1}, {std::numeric_limits<std::int32_t>::min(), 0, 1}, {7, 7, 0}, {-1, -1, 0},
    };
    for (const case_t& c : cases) {
        rothmel::test::log_capture_t log;
        system_t restored;
        const serial_map_t serials = restore(restored, battle_holding(c.saved));
        const std::shared_ptr<unit_t> holder = restored.find_unit(serials.at(kHolder));
        // A bad direction costs the direction and nothing else: the hold itself must still be
        // there and link both units.
        ASSERT_TRUE(holder && holder->hold) << c.saved;
        EXPECT_EQ(c.kept, holder->hold->dir) << c.saved;
        const std::shared_ptr<unit_t> held = restored.find_unit(serials.at(kHeld));
        ASSERT_TRUE(held) << c.saved;
        EXPECT_EQ(holder, lock_chain(*held)) << c.saved;
        EXPECT_EQ(c.lines, log.lines().size()) << c.saved;
    }
}

TEST_F(ObjectRestore, PartyRestoresWithItsChainAndHold)
{
    auto player = make_player({5, 5});
    auto companion = make_valet(test::kCompanion, {6, 6}, 3);
    // A value set after creation, which the saved record has to carry for the companion to keep
    // it.
    companion->summon_source_id = 0x22000044;
    auto enemy = make_enemy(test::kGoblin, 4, 0x0100, {7, 6});
    make_hold(*enemy, *companion);
    const bytes_t first = save(system_);

    system_t restored;
    restored.object_counter = 40;
    const serial_map_t serials = restore(restored, first);
    ASSERT_EQ(3u, restored.units.size());
    // The restored system must have the new player as its active player, not just have it among
    // its units.
    EXPECT_EQ(restored.find_unit(serials.at(player->serial)), restored.active_player());
    const auto again = std::dynamic_pointer_cast<valet_unit_t>(restored.find_unit(serials.at(companion->serial)));
    ASSERT_TRUE(again);
    EXPECT_EQ(3, again->chain_position);
    EXPECT_EQ(0x22000044, again->summon_source_id);
    // The companion is the sole one in the chain, so it has to come out first although its place
    // is 3.
    EXPECT_EQ(again, restored.first_chain_valet(true));
    EXPECT_EQ(restored.find_unit(serials.at(enemy->serial)), lock_chain(*again));
    EXPECT_EQ(first.size(), save(restored).size());
}

TEST_F(ObjectRestore, CompanionsSavedAtOneChainPlaceTakeTheNextFreeOnes)
{
    constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
    struct case_t {
        const char* name;
        std::vector<std::int32_t> saved;
        std::vector<std::int32_t> restored;  // in the order saved
    };
    // A place that is taken sends the companion upwards to the next free one: with 7 and 8 in use,
    // the second 7 becomes 9. At the largest int there is no way up, so the search turns down: the
    // second kTop takes kTop - 1, and the companion saved at that place then ends at kTop - 2.
    std::vector<case_t> cases = {
        {"a second at 7 moves past 8", {7, 8, 7}, {7, 8, 9}},
        {"at the top the next free place is below", {kTop, kTop, kTop - 1}, {kTop, kTop - 1, kTop - 2}},
        {"many at one place", std::vector<std::int32_t>(2000, 5), {}},
    };
    // All 2000 were saved at place 5, so they are expected in a row from 5 to 2004, in the order
    // saved.
    for (std::int32_t i = 0; i < 2000; ++i)
        cases.back().restored.push_back(5 + i);
    for (const case_t& c : cases) {
        std::vector<serial_t> saved_serials;
        // Collected in the order of the case's list, so that index i names the same companion in
        // the saved places, the serials and the expected places.
        for (const std::int32_t place : c.saved)
            saved_serials.push_back(make_valet(test::kCompanion, {6, 6}, static_cast<std::uint32_t>(place))->serial);
        const bytes_t bytes = save(system_);
        // system_ is shared by the cases, so it is emptied once the bytes are taken; otherwise
        // these companions would also be in the next case's save.
        system_.units.clear();
        system_.valet_chain.clear();

        system_t restored;
        const serial_map_t serials = restore(restored, bytes);
        ASSERT_EQ(c.saved.size(), restored.valet_chain.size()) << c.name;
        for (std::size_t i = 0; i < saved_serials.size(); ++i) {
            const auto valet = std::dynamic_pointer_cast<valet_unit_t>(restored.find_unit(serials.at(saved_serials[i])));
            ASSERT_TRUE(valet) << c.name;
            EXPECT_EQ(c.restored[i], valet->chain_position) << c.name << ' ' << i;
            // The chain keeps weak pointers under each companion's key. Checking the entry as well
            // as chain_position makes sure that the two agree and that nobody has pushed another
            // companion out of its key.
            EXPECT_EQ(valet, restored.valet_chain.at(valet->chain_key()).lock()) << c.name << ' ' << i;
        }
    }
}

TEST_F(ObjectRestore, AUnitSavedAsHeldByTwoStaysWithTheFirstHolder)
{
    auto first = make_enemy(test::kGoblin, 4, 0x0100, {2, 2});
    auto second = make_enemy(test::kGoblin, 4, 0x0100, {8, 8});
    auto held = make_enemy(test::kGoblin, 4, 0x0100, {5, 5});
    make_hold(*second, *held);
    // Kept so that it can be put back after the next call, which passes the held unit on to the
    // other enemy.
    const std::shared_ptr<hug_t> second_record = second->hold;
    make_hold(*first, *held);
    second->hold = second_record;  // as a hand-made save would hold it
    const bytes_t bytes = save(system_);

    rothmel::test::log_capture_t log;
    system_t restored;
    const serial_map_t serials = restore(restored, bytes);
    const auto again_first = restored.find_unit(serials.at(first->serial));
    const auto again_second = restored.find_unit(serials.at(second->serial));
    const auto again_held = restored.find_unit(serials.at(held->serial));
    ASSERT_TRUE(again_first && again_second && again_held);
    // The enemy made first keeps the unit, although its hold was made last. The other one must be
    // left with no hold record at all, or it would go on claiming a unit that is chained
    // elsewhere.
    EXPECT_EQ(again_first, lock_chain(*again_held));
    EXPECT_NE(nullptr, again_first->hold);
    EXPECT_EQ(nullptr, again_second->hold);
    ASSERT_EQ(1u, log.lines().size());
    EXPECT_NE(std::string::npos, log.lines()[0].find("held by two"));
}

TEST_F(ObjectRestore, ASecondPlayerIsLeftOut)
{
    // These records have no serial, and the root has no list of floor objects. Neither may add a
    // log line, since exactly one is expected, for the second player.
    const bytes_t bytes = written([&](tagged_writer_t& root) {
        tagged_writer_t units = root.begin_array();
        for (int i = 0; i < 2; ++i) {
            tagged_writer_t record = units.begin_array();
            put_int(record, saved_keys::race, test::kHero);
            record.put_string(saved_keys::type);
            record.put_uint(0x01);
        }
    });
    rothmel::test::log_capture_t log;
    system_t restored;
    restore(restored, bytes);
    EXPECT_EQ(1u, restored.units.size());
    ASSERT_EQ(1u, log.lines().size());
    EXPECT_NE(std::string::npos, log.lines()[0].find("second player"));
    // Leaving out the second player must not cost the first its role.
    EXPECT_TRUE(restored.active_player());
}

TEST_F(ObjectRestore, TrapRecordsReadAnyNumber)
{
    struct case_t {
        const char* name;
        record_writer_t rem;
        std::int32_t expected;
    };
    // A missing count and a count of 0 are different things: without the key the trap is
    // unlimited, while a written 0 stays 0. A count below 0 must become 0 too and not be taken for
    // unlimited.
    const case_t cases[] = {
        {"missing: unlimited", [](tagged_writer_t&) {}, kTrapUnlimited},
        {"the string 7", [](tagged_writer_t& w) {
             w.put_string(saved_keys::rem);
             w.put_string("7");
         },
         7},
        {"the double 7.9", [](tagged_writer_t& w) {
             w.put_string(saved_keys::rem);
             // The fraction is cut off and not rounded, so 7.9 gives 7.
             w.put_double(7.9);
         },
         7},
        {"zero", [](tagged_writer_t& w) { put_int(w, saved_keys::rem, 0); }, 0},
        {"below 0: none left, so that a touch cannot run past the range",
         [](tagged_writer_t& w) { put_int(w, saved_keys::rem, std::numeric_limits<std::int32_t>::min()); }, 0},
    };
    for (const case_t& c : cases) {
        system_t restored;
        // No unit writer is passed, so the unit list is written empty and the trap lands in the
        // second list.
        restore(restored, saved_battle(nullptr, [&](tagged_writer_t& w) {
                    put_int(w, saved_keys::unit, 3);
                    put_int(w, saved_keys::race, kTrap);
                    c.rem(w);
                }));
        ASSERT_EQ(1u, restored.lowers.entries().size()) << c.name;
        // The cast to a reference throws if the record came back as another kind of floor object.
        EXPECT_EQ(c.expected, dynamic_cast<const ltrap_t&>(*restored.lowers.entries().front().object).state.rem)
            << c.name;
    }

    // A plain trap saves only the four common keys.
    system_t battle;
    battle.lowers.add(std::make_shared<ltrap_t>(object_init_t{&battle, 0x20000000u, find_unitinf(kTrap), 1, 2}, trap_state_t{}));
    // The object writes its keys straight into the root here, with no list around them, so the
    // size of the parsed root is the size of the record.
    const bytes_t bytes = written([&](tagged_writer_t& root) { battle.lowers.entries().front().object->save(root); });
    document_value_t parsed;
    const std::uint8_t* cursor = bytes.data();
    parse_tagged_document(parsed, cursor, bytes.data() + bytes.size(), false);
    // Four keys with one value each make 8 elements. A default trap state must add none, so a new
    // key that is written without a condition would break this.
    EXPECT_EQ(8u, parsed.as_array()->size());
}

}  // namespace
}  // namespace rothmel::battle::unit
