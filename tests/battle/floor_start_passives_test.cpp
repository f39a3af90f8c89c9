// The bag's changes at a floor start over a headless presentation that plays sounds into a wave
// capture: the kind-110 passives of the active player transform the stacks of their target, the
// known ones with a log line and the floor start's one sound, then the targeted stacks grow.
#include "battle/floor_start_passives.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/floor_start.h"
#include "battle/text/battle_text_fixture.h"
#include "battle/unit/unit_entries.h"
#include "framework/core.h"
#include "framework/layer3d.h"
#include "presentation/interface/cockpit.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"
#include "sound/audio_test_support.h"
#include "sound/sound_device.h"
#include "sound/sound_levels.h"
#include "tests/battle/unit_fixture.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle::test {
namespace {

constexpr std::int32_t kSeed = 0x21000211;    // a stack whose kind is always known
constexpr std::int32_t kFlower = 0x21000212;  // what the seed turns into
// No passive targets this one; it shows that other stacks are left as they are.
constexpr std::int32_t kStone = 0x21000213;
// Left out of the unit table written in SetUp, so looking it up finds nothing.
constexpr std::int32_t kNoRecord = 0x21000299;
constexpr std::int32_t kBloom = 0x24000060;   // seed to flower, growth 0.5 up to 10
constexpr std::int32_t kWither = 0x24000061;  // seed to an id without a record
constexpr std::int32_t kIdle = 0x24000062;    // target id 0

// Builds a stack with its growth value in stack.extra, the field that the passives read, raise and
// reset.
item_t stack(std::int32_t id, std::uint32_t flags, float growth, std::int32_t count = 1)
{
    item_t item;
    item.id = id;
    item.info = find_unitinf(id);
    item.flags = flags;
    item.stack.count = count;
    item.stack.extra = growth;
    return item;
}

// Builds an individual item; its plus lies in words[1] and is read back through plus(), so growth
// meant for stacks must not be written to it.
item_t individual(std::int32_t id, std::int32_t plus)
{
    item_t item;
    item.id = id;
    item.info = find_unitinf(id);
    item.flags = item_flags::individual;
    item.words[1] = plus;
    return item;
}

// Writes small tables, a text and one sound file under the test's root, then builds the player and
// the presentation on them, so that a test can watch the bag, the log and the playing sounds
// together.
class FloorStartPassives : public audio_test::SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        soundEffectLevel = 10000;
        // Rows loaded by an earlier test would otherwise still be used in place of the files
        // written next.
        forget_tables();
        write("btUnit", rothmel::test::fld1_of(std::vector<info::unitinf_t>{
                            unit_record(kHero, 0, 150.0f, 0), unit_record(kSeed, 6, 0.0f, 0x01),
                            unit_record(kFlower, 6, 0.0f, 0), unit_record(kStone, 6, 0.0f, 0)}));
        // The three rows share growth 0.5 and maximum 10 and differ only in target and result, so
        // each case isolates one of these.
        write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{
                               passive_row(kBloom, 110, kSeed, kFlower, 0.5f, 10.0f),
                               passive_row(kWither, 110, kSeed, kNoRecord, 0.5f, 10.0f),
                               passive_row(kIdle, 110, 0, kFlower, 0.5f, 10.0f)}));
        std::vector<info::levelinf_t> levels(100, rothmel::test::blank<info::levelinf_t>());
        for (std::size_t level = 0; level < levels.size(); ++level)
            levels[level].exp = static_cast<std::int32_t>(level) * 100;
        write("btLevel", rothmel::test::fld1_of(levels));
        // The text keys are decimal: 553648657 is 0x21000211, the seed's id. Text 209 is the log
        // line into which the item's name is put.
        write("btText", text_document(R"({"1": {"553648657": "Seed"}, "2": {"209": "Changed: <item>"}})"));
        // The effect that the floor start plays; the file has to exist for a playing sound to be
        // counted.
        audio_test::WriteFile(root_ / "sound" / "ef098.wav",
                              audio_test::MakeWave(audio_test::Sine(440, 0.05, 8000), 1, 8000));
        clear_all_sections();
        install_status(std::make_unique<status_section_t>());
        install_dungeon(std::make_unique<dungeon_section_t>());
        player_ = std::make_shared<unit::player_unit_t>(
            unit::make_unit_init(system_, find_unitinf(kHero), {5, 5}, 0, unit::kPlayerSide, {1, 2, 3, 4}, nullptr));
        system_.add_unit(player_);
        // Core, implementation and facade are each built on the one before; TearDown releases them
        // in the opposite order.
        core_ = make_pre_shared<core::core_t>(&layer_);
        implement_ = Interface::make_implement(*core_, &layer_, Interface::floor_extent_t{10, 10});
        facade_ = std::make_unique<Interface::interface_t>(implement_);
    }
    void TearDown() override
    {
        facade_.reset();
        implement_.reset();
        core_.reset();
        player_.reset();
        clear_all_sections();
        forget_tables();
        SoundTest::TearDown();
    }

    void write(const std::string& table, const rothmel::test::bytes_t& bytes) const
    {
        audio_test::WriteFile(root_ / "data" / (table + ".dat"), bytes);
    }
    // Drops the loaded rows of each table in the catalogue, and the dungeon state with them, so
    // that neither leaks into another test.
    static void forget_tables()
    {
        for (fld_base_t* table : tables::fld_catalogue())
            table->invalidate();
        clear_dungeon_state();
    }

    static std::vector<item_t>& bag() { return items_container().view().records; }

    std::vector<std::u16string> logged() const
    {
        std::vector<std::u16string> lines;
        for (const Interface::cockpit_t::log_entry_t& entry : implement_->cockpit->history)
            lines.emplace_back(entry.text.view());
        return lines;
    }
    static std::size_t sounds_playing()
    {
        // The list is shared with the sound code, so its size is read only under the sound lock.
        std::lock_guard guard(SoundLock());
        return directSound->sounds.size();
    }

    battle_text_scope_t texts_;
    system_t system_;
    std::shared_ptr<unit::player_unit_t> player_;
    core::has_3d_t layer_;
    std::shared_ptr<core::core_t> core_;
    std::shared_ptr<Interface::implement_t> implement_;
    std::unique_ptr<Interface::interface_t> facade_;
};

TEST_F(FloorStartPassives, TheTargetsStacksChangeByTheirGrowthValueAndOnlyKnownOnesAreLogged)
{
    struct expected_t {
        std::int32_t id;
        float growth;
    };
    struct case_t {
        const char* what;
        std::int32_t passive;
        std::vector<item_t> carried;
        bool changed;
        std::vector<expected_t> after;
        std::size_t lines;
    };
    // Worked numbers for growth 0.5 up to 10: from 0 the sum 0.5 is raised to 1.0, and from 100
    // the stack is brought down to 10. A changed stack is no longer the target, so its growth
    // stays at 0.
    const case_t cases[] = {
        {"two known stacks at 100: both change, two lines",
         kBloom,
         {stack(kSeed, item_flags::identified, 100.0f, 3), stack(kSeed, 0, 250.0f)},
         true,
         {{kFlower, 0.0f}, {kFlower, 0.0f}},
         2},
        {"an unknown stack changes silently", kBloom, {stack(kSeed, item_flags::unidentified, 100.0f)}, true,
         {{kFlower, 0.0f}}, 0},
        {"a growth of 0 never changes it; it grows to 1.0", kBloom, {stack(kSeed, 0, 0.0f)}, false, {{kSeed, 1.0f}}, 0},
        {"other items are left alone", kBloom, {stack(kStone, 0, 100.0f)}, false, {{kStone, 100.0f}}, 0},
        {"a result without a record changes nothing; the stack grows", kWither, {stack(kSeed, 0, 100.0f)}, false,
         {{kSeed, 10.0f}}, 0},
        {"target id 0 does nothing", kIdle, {stack(kSeed, 0, 100.0f)}, false, {{kSeed, 100.0f}}, 0},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.what);
        // The player is the same in all cases; a passive left from an earlier one would change
        // stacks that the current case expects to keep.
        remove_passives_of(*player_, kBloom);
        remove_passives_of(*player_, kWither);
        remove_passives_of(*player_, kIdle);
        add_passives_of(*player_, c.passive, 9.0);
        implement_->cockpit->history.clear();
        items_container().view_for_update().records = c.carried;
        (void)items_container().serialized();
        ASSERT_TRUE(items_container().bytes_valid);

        // The result tells whether a stack turned into something else; growth alone still returns
        // false.
        EXPECT_EQ(apply_floor_start_passives(system_, facade_.get()), c.changed);
        EXPECT_FALSE(items_container().bytes_valid) << "the changed records are what is kept";
        ASSERT_EQ(bag().size(), c.after.size());
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            EXPECT_EQ(bag()[i].id, c.after[i].id) << i;
            // The record pointer has to follow the id, or the stack would go on behaving as the
            // seed.
            EXPECT_EQ(bag()[i].info, find_unitinf(c.after[i].id)) << i;
            EXPECT_FLOAT_EQ(bag()[i].stack.extra, c.after[i].growth) << i;
            EXPECT_EQ(bag()[i].flags, c.carried[i].flags) << "the flags stay";
        }
        const std::vector<std::u16string> lines = logged();
        ASSERT_EQ(lines.size(), c.lines);
        // rfind limited to position 0 is a test of the line's beginning.
        for (const std::u16string& line : lines)
            EXPECT_EQ(line.rfind(u"Changed: ", 0), 0u);
        if (!lines.empty()) {
            // The name and count must be taken before the change: afterwards the stack is a flower
            // and the line would name the wrong item.
            EXPECT_NE(lines.front().find(u"Seed x3"), std::u16string::npos) << "the item as it was, with its count";
        }
        EXPECT_EQ(sounds_playing(), c.lines != 0 ? 1u : 0u) << "one sound however many lines";
        // Waits for the sound to end, since one still playing would be counted in the next case.
        audio_test::PumpUntil([] { return sounds_playing() == 0; }, std::chrono::seconds(3));
    }
}

TEST_F(FloorStartPassives, GrowthAddsTheAmountUpToTheMaximumAndAtLeastOne)
{
    struct case_t {
        float amount;
        float maximum;
        float before;
        float after;
    };
    // 8.5 + 3 = 11.5 is cut to 10, 2 + 3 gives 5, 0.2 + 0.5 = 0.7 is raised to 1, and 10 + 0.5
    // stays at 10.
    const case_t cases[] = {{3.0f, 10.0f, 8.5f, 10.0f}, {3.0f, 10.0f, 2.0f, 5.0f}, {0.5f, 10.0f, 0.2f, 1.0f},
                            {0.5f, 10.0f, 10.0f, 10.0f}};
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " on " << c.before);
        // A container of its own, passed to grow_passive_items directly, so neither the player's
        // passives nor a transformation takes part.
        item_container_t items(item_container_t::section_t::items);
        items.records = {stack(kSeed, 0, c.before), stack(kStone, 0, c.before)};
        grow_passive_items(items, passive_row(kBloom, 110, kSeed, kFlower, c.amount, c.maximum));
        EXPECT_FLOAT_EQ(items.records[0].stack.extra, c.after);
        EXPECT_FLOAT_EQ(items.records[1].stack.extra, c.before) << "only the target grows";
    }
}

TEST_F(FloorStartPassives, AnIndividualItemOfTheTargetNeitherChangesNorLosesItsPlus)
{
    add_passives_of(*player_, kBloom, 9.0);
    // The id matches the passive's target, so only the individual flag keeps the item from being
    // changed.
    items_container().view_for_update().records = {individual(kSeed, 7)};
    EXPECT_FALSE(apply_floor_start_passives(system_, facade_.get()));
    EXPECT_EQ(bag()[0].id, kSeed);
    EXPECT_EQ(bag()[0].plus(), 7);
}

TEST_F(FloorStartPassives, AFloorThatSkipsThemOrNoActivePlayerChangesNothing)
{
    add_passives_of(*player_, kBloom, 9.0);
    items_container().view_for_update().records = {stack(kSeed, 0, 100.0f)};
    // The passive and a full-grown stack are in place, so this flag alone holds back both the
    // change and the growth.
    system_.floor_extra.flags = floor_extra_t::kSkipsBagPassives;
    EXPECT_FALSE(apply_floor_start_passives(system_, facade_.get()));
    EXPECT_EQ(bag()[0].id, kSeed);
    EXPECT_FLOAT_EQ(bag()[0].stack.extra, 100.0f) << "no growth either";

    system_.floor_extra.flags = 0x03;
    system_.remove_unit(player_->serial);
    // The active player is also kept in a cache; removing the unit alone could leave the passives
    // with a player to work for.
    system_.active_player_cache.reset();
    EXPECT_FALSE(apply_floor_start_passives(system_, facade_.get()));
    EXPECT_EQ(bag()[0].id, kSeed);
    EXPECT_FLOAT_EQ(bag()[0].stack.extra, 100.0f);
    EXPECT_TRUE(logged().empty());
}

TEST_F(FloorStartPassives, AFloorStartChangesTheBagWithoutAPresentationToo)
{
    add_passives_of(*player_, kBloom, 9.0);
    items_container().view_for_update().records = {stack(kSeed, item_flags::identified, 100.0f)};
    // Goes through the whole floor start with a null facade: the bag must change all the same,
    // although a known stack would otherwise bring a log line and a sound.
    start_floor_conditions(system_, nullptr);
    EXPECT_EQ(bag()[0].id, kFlower);
    EXPECT_EQ(sounds_playing(), 0u);
}

}  // namespace
}  // namespace rothmel::battle::test
