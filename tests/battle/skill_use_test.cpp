// The skill-use record's four forms and the two small queries the skill code asks of units.
#include "battle/unit/skill_use.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/unit/lower.h"
#include "battle/unit_fixture.h"
#include "zentlib/data/battle_params.h"

namespace rothmel::battle::test {

namespace skill_use_test {

constexpr std::int32_t kSumKind = 131;
constexpr std::int32_t kPlain = 0x24000070;     // 0.25, no parameters
constexpr std::int32_t kNeedsMark = 0x24000071;  // 0.5 while the unit holds kMark
constexpr std::int32_t kUnlessMark = 0x24000072;  // 2.0 while the unit lacks kMark
constexpr std::int32_t kMark = 0x24000073;

// The item needs a record under its id in the unit table. It is not put among the system's floor
// objects here, so a test can destroy it by dropping the returned pointer.
std::shared_ptr<unit::litem_t> floor_item(system_t& system, const item_t& item)
{
    return std::make_shared<unit::litem_t>(unit::object_init_t{&system, system.take_serial(), find_unitinf(item.id), 1, 1},
                                           item);
}

class skill_use_fixture : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        // The third and fourth arguments are the condition the unit must hold and the one it must
        // lack. The mark has kind 5, so it switches the other rows without adding to the sum
        // itself.
        folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{
                                       passive_row(kPlain, kSumKind, 0, 0, 0.25f),
                                       passive_row(kNeedsMark, kSumKind, kMark, 0, 0.5f),
                                       passive_row(kUnlessMark, kSumKind, 0, kMark, 2.0f),
                                       passive_row(kMark, 5, 0),
                                   }));
    }
};

TEST_F(skill_use_fixture, each_form_names_its_source)
{
    const info::skillinf_t skill = skill_row(0x22000040, 0, 0, 0, 0);
    auto player = make_player();
    // The plain form names no source, so its source id stays 0, and it holds the user only weakly,
    // as the lock below shows.
    const unit::skill_use_t plain(&skill, 7, 0, player, 1);
    EXPECT_EQ(plain.item_slot, unit::kNoItemSlot) << "a plain use leaves the item container alone";
    EXPECT_EQ(plain.source_id, 0);
    EXPECT_EQ(plain.origin.lock(), player);
    EXPECT_EQ(plain.alt_message, 1);
    EXPECT_EQ(plain.user_value, 7);
    EXPECT_EQ(plain.active, 1);
    EXPECT_EQ(plain.message_id, 0);

    // A use from an item slot takes the skill's own id as its source id, whereas the floor form
    // below takes the item's id.
    const unit::skill_use_t slot(3, &skill, 5);
    EXPECT_EQ(slot.item_slot, 3);
    EXPECT_EQ(slot.source_id, 0x22000040);

    item_t herb;
    herb.id = kHerb;
    herb.info = find_unitinf(kHerb);
    herb.stack.count = 2;
    auto lying = floor_item(system_, herb);
    // This form only points at the item on the floor and makes no copy; the form with a second
    // skill and a token, tested next, does copy it.
    const unit::skill_use_t floor(lying, &skill, 9);
    EXPECT_EQ(floor.source.lock(), lying);
    EXPECT_EQ(floor.source_id, kHerb);
    EXPECT_EQ(floor.item, nullptr);
}

TEST_F(skill_use_fixture, the_item_object_form_copies_the_value_part_of_the_items_own_form)
{
    const info::skillinf_t first = skill_row(0x22000041, 0, 0, 0, 0);
    const info::skillinf_t second = skill_row(0x22000042, 0, 0, 0, 0);
    item_t stack;
    stack.id = kHerb;
    stack.words[0] = 4;
    // A stack carries one value word, so the copy has 4 and then zeros and the 77 and 88 are
    // dropped. The individual flag on the dagger makes all four words count.
    stack.words[2] = 77;  // beyond a stack's value part
    stack.words[3] = 88;
    item_t dagger;
    dagger.id = kDagger;
    dagger.flags = item_flags::individual;
    for (int i = 0; i < 4; ++i)
        dagger.words[i] = 10 + i;
    struct case_t {
        item_t item;
        std::int32_t words[4];
    };
    for (const case_t& c : {case_t{stack, {4, 0, 0, 0}}, case_t{dagger, {10, 11, 12, 13}}}) {
        auto token = std::make_shared<int>(1);
        auto lying = floor_item(system_, c.item);
        unit::skill_use_t use(lying, &first, &second, std::move(token));
        EXPECT_EQ(token, nullptr) << "the token is taken over";
        ASSERT_NE(use.token, nullptr);
        EXPECT_EQ(use.second, &second);
        EXPECT_EQ(use.user_value, 0);
        ASSERT_NE(use.item, nullptr);
        EXPECT_EQ(use.item->id, c.item.id);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(use.item->words[i], c.words[i]) << i;
        // Watches the copy without owning it. Once the floor item is gone only the use can keep it
        // alive, so an expired pointer would mean that the use had merely borrowed it.
        const std::weak_ptr<item_t> copy = use.item;
        lying.reset();
        EXPECT_FALSE(copy.expired()) << "the copy lives with the use, not with the floor item";
    }
}

TEST_F(skill_use_fixture, passive_value_sum_counts_rows_by_their_entry_conditions)
{
    auto enemy = make_enemy(kGoblin, 1);
    EXPECT_EQ(unit::passive_value_sum(*enemy, kSumKind), 0.0);
    for (const std::int32_t source : {kPlain, kNeedsMark, kUnlessMark})
        add_passive_entry(enemy->entries_for_update(), source, 0, 0.0);
    // Without the mark the plain row and the unless row count: 0.25 + 2.0 = 2.25. With it the
    // needs row replaces the unless row: 0.25 + 0.5 = 0.75.
    EXPECT_DOUBLE_EQ(unit::passive_value_sum(*enemy, kSumKind), 2.25);
    add_passive_entry(enemy->entries_for_update(), kMark, 0, 0.0);
    EXPECT_DOUBLE_EQ(unit::passive_value_sum(*enemy, kSumKind), 0.75);
}

// Parameter 0x22000090 delivers the goblin and the speaker at weight 1.5, then the goblin again
// and the crate at 2.
rothmel::test::bytes_t deliverables_document()
{
    // Strings before a nested object or array are its key. An inner writer is closed before its
    // parent goes on, so each id list is closed before the next weight is written.
    auto root = tagged_writer_t::begin_root_object(tagged_writer_t::strings_t::interned);
    root.put_string(std::to_string(0x22000090));
    auto param = root.begin_object();
    param.put_string("deliverable");
    auto list = param.begin_array();
    auto weights = list.begin_object();
    weights.put_string("1.5");
    auto ids = weights.begin_array();
    ids.put_int(kGoblin);
    ids.put_int(kSpeaker);
    ids.close();
    weights.put_string("2");
    auto more = weights.begin_array();
    more.put_int(kGoblin);
    more.put_int(kCrate);
    more.close();
    weights.close();
    list.close();
    param.close();
    rothmel::test::bytes_t bytes;
    root.finish(bytes);
    return bytes;
}

TEST_F(skill_use_fixture, param_deliverables_leave_out_only_the_owners_entries)
{
    // Drops any parameter document already loaded, so the lookup reads the one written next. The
    // same call at the end keeps this document from reaching later tests.
    set_bt_param(nullptr);
    folder_.write("btParam", deliverables_document());
    const auto races = [](std::int32_t owner) {
        std::vector<std::int32_t> ids;
        // The id asked for differs from the document's key, 0x22000090, by the bit 0x00800000 and
        // still finds that entry.
        for (const auto& [weight, record] : unit::param_deliverables_except(0x22800090, owner))
            ids.push_back(record->id);
        return ids;
    };
    // Owner 0 and the hero match no listed id, so the list comes back whole, in document order and
    // with the goblin twice. With the goblin as owner both of its entries go, whatever their
    // weight.
    EXPECT_EQ(races(0), (std::vector<std::int32_t>{kGoblin, kSpeaker, kGoblin, kCrate}));
    EXPECT_EQ(races(kHero), (std::vector<std::int32_t>{kGoblin, kSpeaker, kGoblin, kCrate}));
    EXPECT_EQ(races(kGoblin), (std::vector<std::int32_t>{kSpeaker, kCrate}));
    set_bt_param(nullptr);
}

}  // namespace skill_use_test

}  // namespace rothmel::battle::test
