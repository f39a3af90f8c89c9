// The camp's item lists over the bag and the storage: the organise order, the belongings with
// their action menu, and moving items between the bag and the storage. The player's choices go
// to the menus as the widgets would send them; the containers, sounds and notices are read back.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/settings_values.h"
#include "battle/text/battle_text_fixture.h"
#include "camp/camp_io.h"
#include "camp/lists/item_rows.h"
#include "camp/lists/organize_order.h"
#include "camp/menus/belongings_menu.h"
#include "camp/menus/storage_menus.h"
#include "input/input_devices.h"
#include "tests/camp/camp_fixture.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/store/game_reset.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_lists.h"
#include "zentlib/store/store_rules_fixture.h"

namespace rothmel::test {
namespace {

constexpr std::int32_t kLampOil = 0x102;
constexpr std::int32_t kOldCoat = 0x2a000101;
constexpr std::int32_t kShownMember = 10;
constexpr std::int32_t kThrowSkill = 0x10000020;

// A battle's interface whose item actions and drops are allowed; it records the variants asked.
class item_battle_io_t final : public camp::camp_io_t {
public:
    bool is_battle() const override { return true; }
    bool item_action_allowed(std::int32_t, std::int32_t) override { return true; }
    bool place_item(std::int32_t) override { return true; }
    result_id item_action(std::int32_t, completion_t, std::int32_t variant) override
    {
        variants.push_back(variant);
        return handed_to_battle;
    }
    std::vector<std::int32_t> variants;
};

item_t carried_piece(std::int32_t id, std::int32_t count_or_owner = 1)
{
    item_t item = make_item_ref(id, 2);
    if (item.individual()) item.words[0] = count_or_owner == 1 ? 0 : count_or_owner;
    else item.stack.count = count_or_owner;
    return item;
}

class ItemLists : public camp_fixture {
protected:
    ItemLists()
    {
        // The file's order is the items' sort key: the oil before the herbs.
        auto oil = item_record(kLampOil, 6);
        auto herb = item_record(kLeafHerb, 6);
        auto sword = item_record(kLongSword, 7);
        sword.stack_limit = 1;
        auto coat = item_record(kOldCoat, 8);
        coat.stack_limit = 1;
        // The member the camp shows, who can wield the sword (weapon mask bit 0).
        auto hero = item_record(kShownMember, 0);
        hero.stack_limit = 1;
        auto torch = item_record(kTorch, 10);
        folder.write("btUnit", fld1_of(std::vector{oil, herb, sword, coat, hero, torch}));
        // The battle's throw, and the torch's own use.
        auto throw_skill = blank<info::skillinf_t>();
        throw_skill.id = kThrowSkill;
        auto torch_use = blank<info::skillinf_t>();
        torch_use.id = kTorch;
        folder.write("btSkill", fld1_of(std::vector{throw_skill, torch_use}));
        folder.write("btText", battle::test::text_document(R"({"0": {"83": ["Use", "Use this.", "", "Not here."]}})"));
        ResetGameData();
        set_ivalue(0, kShownMember);
        bag().limit = 40;
        storage().limit = 100;
        saved_sort_mode_ = mainSettings.BtlSortMode;
        mainSettings.BtlSortMode = 2;
        camp::InstallBelongingsMenu();
        camp::InstallStorageMenus();
    }
    ~ItemLists() override
    {
        mainSettings.BtlSortMode = saved_sort_mode_;
        diApplication = nullptr;
        ResetGameData();
    }

    static item_container_t& bag() { return list_container(list_t::items).view_for_update(); }
    static item_container_t& storage() { return list_container(list_t::strage).view_for_update(); }
    static std::vector<std::int32_t> ids(item_container_t& container)
    {
        std::vector<std::int32_t> out;
        for (const item_t& entry : container.view().records) out.push_back(entry.id);
        return out;
    }

    camp::system_t* open_camp(std::shared_ptr<camp::io_t> io = std::make_shared<camp::camp_io_t>())
    {
        return open(std::make_shared<camp::camp_t>(true), std::move(io));
    }
    camp::system_t* open_storage() { return open(std::make_shared<camp::storage_t>(), std::make_shared<camp::camp_io_t>()); }

    std::shared_ptr<camp::itemlike_menu_t> open_list(std::int32_t command)
    {
        core::frame_t frame = input_frame();
        top_menu()->on_decide(any::CAny(command), frame);
        return std::dynamic_pointer_cast<camp::itemlike_menu_t>(top_menu());
    }
    static constexpr std::int32_t kDataRow = -1000;
    static constexpr std::int32_t kOtherRow = -2000;
    // The integer rows of a list (organise, close, empty), its data rows and the rest, in order.
    static std::vector<std::int32_t> row_kinds(camp::menu_node_t& menu)
    {
        std::vector<std::int32_t> out;
        for (std::int32_t row = 0; menu.menu->grid().GetItem({0, row}) != nullptr; ++row) {
            const any::CAny* value = menu.menu->value_at(row);
            if (value == nullptr) out.push_back(kOtherRow);
            else if (camp::data_row_of(*value) != nullptr) out.push_back(kDataRow);
            else if (value->kind() == any::CAny::kInt32 || value->kind() == any::CAny::kInt64) out.push_back(value->ReadInt());
            else out.push_back(kOtherRow);
        }
        return out;
    }
    static std::int32_t count_of(const std::vector<std::int32_t>& kinds, std::int32_t kind)
    {
        return static_cast<std::int32_t>(std::count(kinds.begin(), kinds.end(), kind));
    }
    static void decide_data_row(camp::itemlike_menu_t& list, std::int32_t n)
    {
        for (std::int32_t row = 0; list.menu->grid().GetItem({0, row}) != nullptr; ++row)
            if (const any::CAny* value = list.menu->value_at(row); value != nullptr && camp::data_row_of(*value) != nullptr && n-- == 0) {
                core::frame_t frame = input_frame();
                list.on_decide(*value, frame);
                return;
            }
        ADD_FAILURE() << "no such data row";
    }
    // The belongings list the command opens, and the action menu of its first row.
    std::pair<std::shared_ptr<camp::itemlike_menu_t>, std::shared_ptr<camp::belongings_menu_t>> open_actions(
        std::int32_t command, std::shared_ptr<camp::io_t> io = std::make_shared<camp::camp_io_t>())
    {
        open_camp(std::move(io));
        auto list = open_list(command);
        if (!list) return {};
        decide_data_row(*list, 0);
        return {list, std::dynamic_pointer_cast<camp::belongings_menu_t>(top_menu())};
    }
    static void close_camp()
    {
        if (const auto top = top_menu()) top->close_all();
        for (int frame = 0; frame < 600 && step_camp(); ++frame) {}
        EXPECT_EQ(camp::running_camp(), nullptr);
    }
    // Holds the key (0: none) from now on.
    void hold_key(std::uint8_t key)
    {
        devices_ = std::make_unique<DIApplication>();
        if (key != 0) devices_->keys[key] = 0x80;
        diApplication = devices_.get();
    }

    data_folder_t folder;
    battle::test::battle_text_scope_t texts;
    std::unique_ptr<DIApplication> devices_;

private:
    std::int32_t saved_sort_mode_ = 2;
};

TEST_F(ItemLists, OrganisingPutsWornItemsFirstThenSortsByKeyAndFullerStacks)
{
    bag().push_copy(carried_piece(kLeafHerb, 2));
    bag().push_copy(carried_piece(kOldCoat, 12));          // worn by another member
    bag().push_copy(carried_piece(kLeafHerb, 5));
    bag().push_copy(carried_piece(kLampOil, 1));
    bag().push_copy(carried_piece(kLongSword, kShownMember));
    item_t unknown = carried_piece(kLampOil, 4);
    unknown.flags = (unknown.flags & ~item_flags::identified) | item_flags::unidentified;
    bag().push_copy(unknown);

    camp::organize_items(bag(), kShownMember);

    struct expected_t {
        std::int32_t id;
        std::int32_t owner;
        std::int32_t count;
    };
    const expected_t expected[] = {
        {kLongSword, kShownMember, 0}, {kOldCoat, 12, 0}, {kLampOil, 0, 1}, {kLeafHerb, 0, 7}, {kLampOil, 0, 4},
    };
    ASSERT_EQ(bag().records.size(), std::size(expected)) << "the two partial herb stacks merged into one";
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const item_t& entry = bag().records[i];
        EXPECT_EQ(entry.id, expected[i].id);
        if (entry.individual()) EXPECT_EQ(entry.owner(), expected[i].owner);
        else EXPECT_EQ(entry.stack.count, expected[i].count);
    }
    EXPECT_FALSE(bag().records.back().is_identified()) << "the unknown oil comes after every known item";
}

TEST_F(ItemLists, OrganisingToleratesAnyEntriesWithoutLosingOne)
{
    // Entries as a save may hold them: missing records, foreign races, odd flags.
    std::uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, static_cast<std::int32_t>(seed >> 8); };
    for (int i = 0; i < 200; ++i) {
        const std::int32_t ids_pool[] = {kLeafHerb, kLampOil, kLongSword, kOldCoat, 0x777, 0};
        item_t entry = carried_piece(ids_pool[static_cast<std::size_t>(next()) % std::size(ids_pool)], 1 + next() % 3);
        entry.flags ^= static_cast<std::uint32_t>(next()) & 0x218u;
        bag().push_copy(entry);
    }
    std::int32_t pieces_before = 0;
    for (const item_t& entry : bag().records) pieces_before += entry.pieces();
    camp::organize_items(bag(), kShownMember);
    std::int32_t pieces_after = 0;
    for (const item_t& entry : bag().records) pieces_after += entry.pieces();
    EXPECT_EQ(pieces_after, pieces_before);
}

TEST_F(ItemLists, BelongingsShowTheOrganiseRowBySettingAndOrganiseOnRequest)
{
    bag().push_copy(carried_piece(kLeafHerb, 2));
    bag().push_copy(carried_piece(kLongSword, kShownMember));
    struct case_t {
        std::int32_t mode;
        bool shift;
        bool organise_row;
        std::int32_t first_id;
    };
    // Shift shows the row and skips organising on the way in, in every mode.
    const case_t cases[] = {{0, false, false, kLeafHerb}, {1, false, true, kLeafHerb}, {2, false, true, kLeafHerb},
                            {3, false, false, kLongSword}, {0, true, true, kLeafHerb},   {3, true, true, kLeafHerb}};
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.shift ? " with Shift" : ""));
        mainSettings.BtlSortMode = c.mode;
        hold_key(c.shift ? 0xA1 : 0);
        std::stable_sort(bag().records.begin(), bag().records.end(),
                         [](const item_t& a, const item_t& b) { return !a.individual() && b.individual(); });
        open_camp();
        auto list = open_list(34);
        ASSERT_TRUE(list);
        const auto kinds = row_kinds(*list);
        EXPECT_EQ(count_of(kinds, 51), c.organise_row ? 1 : 0);
        EXPECT_EQ(count_of(kinds, kDataRow), 2);
        EXPECT_EQ(count_of(kinds, 43), 1) << "the close row";
        EXPECT_EQ(bag().records.front().id, c.first_id) << "mode 3 organises as the list opens";
        list.reset();
        close_camp();
    }

    // Deciding the organise row sorts the bag and keeps the list open.
    mainSettings.BtlSortMode = 2;
    open_camp();
    auto list = open_list(34);
    ASSERT_TRUE(list);
    core::frame_t frame = input_frame();
    list->on_decide(any::CAny(51), frame);
    EXPECT_EQ(bag().records.front().id, kLongSword);
    EXPECT_EQ(sounds.back(), u"se001");
    EXPECT_EQ(top_menu(), list);
    list.reset();
    close_camp();
}

TEST_F(ItemLists, AnItemIsEquippedAndTakenOffFromItsActionMenu)
{
    bag().push_copy(carried_piece(kLongSword));
    auto [list, actions] = open_actions(34);
    ASSERT_TRUE(list && actions);
    EXPECT_EQ(row_kinds(*actions), (std::vector<std::int32_t>{kOtherRow, 84, 43})) << "the name, equip, back";
    // Resting on Equip shows the status panel with the sword worn; Take off was not offered.
    camp::holders_t equip_preview;
    actions->command_cursor(84, equip_preview);
    EXPECT_EQ(equip_preview.size(), 1u);
    camp::holders_t unequip_preview;
    actions->command_cursor(85, unequip_preview);
    EXPECT_TRUE(unequip_preview.empty());
    core::frame_t frame = input_frame();
    actions->on_decide(any::CAny(84), frame);
    EXPECT_EQ(bag().records[0].owner(), kShownMember);
    EXPECT_EQ(sounds.back(), u"se001");
    actions.reset();
    for (int step = 0; step < 3; ++step) step_camp();
    EXPECT_EQ(top_menu(), list) << "the action menu closed";

    // Built again (as when it regains the focus), the list's sword offers to be taken off.
    list->reopen();
    decide_data_row(*list, 0);
    actions = std::dynamic_pointer_cast<camp::belongings_menu_t>(top_menu());
    ASSERT_TRUE(actions);
    EXPECT_EQ(row_kinds(*actions), (std::vector<std::int32_t>{kOtherRow, 85, 43}));
    frame = input_frame();
    actions->on_decide(any::CAny(85), frame);
    EXPECT_EQ(bag().records[0].owner(), 0);
    actions.reset();
    list.reset();
    close_camp();
}

TEST_F(ItemLists, UsingAnItemInTheCampBuzzesAndExplainsWhy)
{
    bag().push_copy(carried_piece(kLeafHerb, 3));
    auto [list, actions] = open_actions(35);
    ASSERT_TRUE(list && actions);
    // The herb has no use here: its use row is grey (a negative value).
    EXPECT_EQ(row_kinds(*actions), (std::vector<std::int32_t>{kOtherRow, -83, 43}));
    core::frame_t frame = input_frame();
    const std::size_t notices_at_grey = notices.size();
    actions->on_decide(any::CAny(-83), frame);
    EXPECT_EQ(sounds.back(), u"se003");
    EXPECT_EQ(bag().records[0].stack.count, 3);
    // The grey row explains itself with its command's refusal, never with an empty box.
    ASSERT_EQ(notices.size(), notices_at_grey + 1);
    EXPECT_EQ(notices.back(), u"Not here.");
    // An enabled use the camp still refuses: the buzzer and the refusal.
    frame = input_frame();
    const std::size_t notices_before = notices.size();
    actions->on_decide(any::CAny(83), frame);
    EXPECT_EQ(sounds.back(), u"se003");
    EXPECT_EQ(notices.size(), notices_before + 1);
    EXPECT_EQ(top_menu(), actions) << "the menu stays";
    actions.reset();
    list.reset();
    close_camp();
}

// What the action menu lists for an item, in the camp and in a battle: a battle lists its item
// actions and the drop after the use or the equip row (none for a kind-6 stack).
TEST_F(ItemLists, TheActionsListedFollowTheItemAndWhetherABattleRuns)
{
    struct case_t {
        const char* name;
        std::int32_t id;
        bool battle;
        std::vector<std::int32_t> rows;
    };
    const case_t cases[] = {
        {"a stack in the camp", kTorch, false, {kOtherRow, -83, 43}},
        {"a stack in a battle", kTorch, true, {kOtherRow, -83, 86, 88, 87, 89}},
        {"a weapon in a battle", kLongSword, true, {kOtherRow, 84, 86, 88, 87, 89}},
        // Kind 6 is for battles alone: there no use of its own, only the battle's actions.
        {"a kind-6 stack in the camp", kLeafHerb, false, {kOtherRow, -83, 43}},
        {"a kind-6 stack in a battle", kLeafHerb, true, {kOtherRow, 86, 88, 87, 89}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        bag().records = {carried_piece(c.id)};
        const auto io = std::make_shared<item_battle_io_t>();
        auto [list, actions] = c.battle ? open_actions(34, io) : open_actions(34);
        ASSERT_TRUE(list && actions);
        EXPECT_EQ(row_kinds(*actions), c.rows);
        // Over a battle there is no Back row: the close button takes its place.
        EXPECT_EQ(actions->menu->button(widget::menu::menu_t::kClose) != nullptr, c.battle);
        if (c.battle) {
            core::frame_t frame = input_frame();
            actions->on_decide(any::CAny(87), frame);
            EXPECT_EQ(io->variants, std::vector<std::int32_t>{1}) << "87 is the second variant";
        }
        actions.reset();
        list.reset();
        close_camp();
    }
}

// A battle's interface that records which previews the rows ask of it.
class preview_battle_io_t final : public camp::camp_io_t {
public:
    bool is_battle() const override { return true; }
    preview_t skill_preview(skill_t skill) override
    {
        asked.push_back({"skill", skill != nullptr ? skill->id : 0, 0});
        return {std::make_shared<int>(0), false};
    }
    preview_t action_preview(skill_t skill, skill_t own) override
    {
        asked.push_back({"action", skill != nullptr ? skill->id : 0, own != nullptr ? own->id : 0});
        return {std::make_shared<int>(0), false};
    }
    struct asked_t {
        std::string what;
        std::int32_t skill;
        std::int32_t own;
        bool operator==(const asked_t&) const = default;
    };
    std::vector<asked_t> asked;
};

// A row of the battle-only kind previews the throw, with the item's own skill when it has one;
// another stack previews its own use.
TEST_F(ItemLists, ABattleOnlyStackPreviewsTheThrowAndAnotherStackItsUse)
{
    struct case_t {
        const char* name;
        std::int32_t id;
        std::vector<preview_battle_io_t::asked_t> asked;
    };
    const case_t cases[] = {
        {"a kind-6 stack", kLeafHerb, {{"action", kThrowSkill, 0}}},
        {"a kind-10 stack", kTorch, {{"skill", kTorch, 0}}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        bag().records = {carried_piece(c.id, 2)};
        const auto io = std::make_shared<preview_battle_io_t>();
        open_camp(io);
        auto list = open_list(34);
        ASSERT_TRUE(list);
        const camp::itemlike_data_t* row = nullptr;
        for (std::int32_t at = 0; const any::CAny* value = list->menu->value_at(at); ++at)
            if (const camp::data_row_t* data = camp::data_row_of(*value)) row = data->first.get();
        ASSERT_NE(row, nullptr);
        io->asked.clear();
        camp::menu_node_t::holders_t holders;
        row->show_description(holders);
        EXPECT_EQ(io->asked, c.asked);
        EXPECT_FALSE(holders.empty()) << "the battle's page is held while the cursor stays";
        list.reset();
        close_camp();
    }
}

// The equip row is for the member shown: a weapon another member wears offers Equip, and once
// that member is shown the rebuilt menu offers Take off.
TEST_F(ItemLists, AWeaponWornByAnotherMemberIsOfferedAgainAfterTheSwitch)
{
    bag().records = {carried_piece(kLongSword, 11)};
    auto [list, actions] = open_actions(34);
    ASSERT_TRUE(list && actions);
    EXPECT_EQ(row_kinds(*actions), (std::vector<std::int32_t>{kOtherRow, 84, 43}));
    set_ivalue(0, 11);
    camp::running_camp()->switch_player(11);
    EXPECT_EQ(row_kinds(*actions), (std::vector<std::int32_t>{kOtherRow, 85, 43})) << "worn by the member now shown";
    actions.reset();
    list.reset();
    close_camp();
}

TEST(BelongingsActionMenu, RisesAsTheChosenRowLiesLower)
{
    struct case_t {
        std::int32_t actions;
        std::int32_t row;
        float top;
    };
    const case_t cases[] = {{2, 0, 200}, {2, 7, 188}, {2, 14, 176}, {2, 30, 176}, {1, 9, 200}, {5, 7, 152}};
    for (const case_t& c : cases)
        EXPECT_EQ(camp::action_menu_top(200, c.actions, c.row), c.top) << c.actions << " actions, row " << c.row;
}

TEST_F(ItemLists, EntrustAndWithdrawMoveOnePieceOrTheWholeStackWithControl)
{
    bag().push_copy(carried_piece(kLeafHerb, 5));
    open_storage();
    auto list = open_list(47);
    ASSERT_TRUE(list);
    decide_data_row(*list, 0);
    EXPECT_EQ(sounds.back(), u"se001");
    ASSERT_EQ(bag().records.size(), 1u);
    EXPECT_EQ(bag().records[0].stack.count, 4);
    ASSERT_EQ(storage().records.size(), 1u);
    EXPECT_EQ(storage().records[0].stack.count, 1);

    hold_key(0xA2);
    decide_data_row(*list, 0);
    EXPECT_TRUE(bag().records.empty());
    EXPECT_EQ(storage().records[0].stack.count, 5);
    const auto kinds = row_kinds(*list);
    EXPECT_EQ(count_of(kinds, 131), 1) << "the bag is empty now";
    EXPECT_EQ(count_of(kinds, 43), 1);
    list.reset();
    close_camp();

    // Withdrawing into a full bag changes nothing.
    diApplication = nullptr;
    open_storage();
    bag().limit = 0;
    list = open_list(48);
    ASSERT_TRUE(list);
    decide_data_row(*list, 0);
    EXPECT_EQ(sounds.back(), u"se003");
    EXPECT_EQ(storage().records[0].stack.count, 5);
    EXPECT_TRUE(bag().records.empty());
    bag().limit = 40;
    decide_data_row(*list, 0);
    EXPECT_EQ(ids(bag()), std::vector<std::int32_t>{kLeafHerb});
    list.reset();
    close_camp();
}

TEST_F(ItemLists, AListThatShrankKeepsItsCursorOnAnEntry)
{
    bag().push_copy(carried_piece(kLeafHerb, 1));
    bag().push_copy(carried_piece(kLongSword));
    open_storage();
    auto list = open_list(47);
    ASSERT_TRUE(list);
    // Organise, herbs, sword, close, footer (no header without texts): the cursor on the sword,
    // which is entrusted.
    list->menu->set_pending_cursor_row(2);
    step_camp();
    ASSERT_EQ(list->menu->grid().GetCursor().row, 2);
    decide_data_row(*list, 1);
    EXPECT_EQ(ids(storage()), std::vector<std::int32_t>{kLongSword});
    step_camp();
    EXPECT_EQ(list->menu->grid().GetCursor().row, 1) << "on the herbs, not on the close row that took the sword's place";
    list.reset();
    close_camp();
}

TEST_F(ItemLists, DeliveriesGoIntoTheBagOrAllIntoStorageAfterAQuestion)
{
    item_container_t& box = list_container(list_t::delivery).view_for_update();
    box.push_copy(carried_piece(kLeafHerb, 2));
    box.push_copy(carried_piece(kLongSword));
    open(std::make_shared<camp::delivery_t>(), std::make_shared<camp::camp_io_t>());
    auto list = open_list(49);
    ASSERT_TRUE(list);
    const any::CAny* store_all = list->menu->value_at(row_kinds(*list)[1] == 51 ? 2 : 1);
    ASSERT_NE(store_all, nullptr);
    const camp::command_row_t* command = camp::command_row_of(*store_all);
    ASSERT_NE(command, nullptr) << "the store-everything row opens the list";
    EXPECT_EQ(*command, (camp::command_row_t{52, true}));

    // Choosing a delivered row takes one piece into the bag.
    decide_data_row(*list, 0);
    EXPECT_EQ(ids(bag()), std::vector<std::int32_t>{kLeafHerb});

    // Store everything: the question, its cursor on yes, says all of it fits; no moves nothing.
    core::frame_t frame = input_frame();
    list->on_decide(*list->menu->value_at(row_kinds(*list)[1] == 51 ? 2 : 1), frame);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(yes_first, std::vector<bool>{true});
    answers[0](false);
    EXPECT_EQ(ids(list_container(list_t::delivery).view_for_update()), (std::vector<std::int32_t>{kLeafHerb, kLongSword}));
    EXPECT_TRUE(storage().records.empty());
    EXPECT_EQ(top_menu(), list);

    // Yes moves the box and tells so.
    frame = input_frame();
    list->on_decide(*list->menu->value_at(row_kinds(*list)[1] == 51 ? 2 : 1), frame);
    ASSERT_EQ(answers.size(), 2u);
    answers[1](true);
    EXPECT_TRUE(list_container(list_t::delivery).view().records.empty());
    EXPECT_EQ(ids(storage()), (std::vector<std::int32_t>{kLeafHerb, kLongSword}));
    ASSERT_FALSE(notices.empty());

    // The box is empty now: the row is grey and explains itself.
    const std::size_t notices_before = notices.size();
    frame = input_frame();
    list->on_decide(*list->menu->value_at(row_kinds(*list)[1] == 51 ? 2 : 1), frame);
    EXPECT_EQ(sounds.back(), u"se003");
    EXPECT_EQ(notices.size(), notices_before + 1);
    list.reset();
    close_camp();
}

TEST_F(ItemLists, AFullStorageBlocksStoringUnlessSomethingStacksOntoIt)
{
    struct case_t {
        const char* name;
        std::int32_t stored_id;
        bool blocked;
    };
    const case_t cases[] = {{"nothing to stack onto", kLongSword, true}, {"the herbs stack onto the stored herbs", kLeafHerb, false}};
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        item_container_t box(item_container_t::section_t::delivery);
        box.push_copy(carried_piece(kLeafHerb, 2));
        item_container_t stored(item_container_t::section_t::strage);
        stored.limit = 1;
        stored.push_copy(carried_piece(c.stored_id, c.stored_id == kLeafHerb ? 3 : 1));
        const camp::store_all_state_t state = camp::store_all_state(box, stored);
        EXPECT_FALSE(state.box_empty);
        EXPECT_EQ(state.storage_blocked, c.blocked);
    }
    EXPECT_TRUE(camp::store_all_state(item_container_t(item_container_t::section_t::delivery),
                                      item_container_t(item_container_t::section_t::strage))
                    .box_empty);
}

// A row's name starts with its wearer's icon (image record 0x21100000 | wearer): "{00}" for an
// unworn piece or a wearer without a record. A stack notes its count, a single piece only when
// the item stacks at all.
TEST_F(ItemLists, RowsShowTheWearersIconAndTheCountsOfStacks)
{
    auto herb = item_record(kLeafHerb, 6);
    auto torch = item_record(kTorch, 10);
    torch.stack_limit = 1;
    auto sword = item_record(kLongSword, 7);
    sword.stack_limit = 1;
    folder.write("btUnit", fld1_of(std::vector{herb, torch, sword}));
    auto icon = blank<imageinf_t>();
    icon.id = 0x21100003;
    icon.icon_code = 7;
    folder.write("btImage", fld1_of(std::vector{icon}));
    ResetGameData();
    auto stack = [](std::int32_t id, std::int32_t count) {
        item_t entry = make_item_ref(id, 2);
        entry.stack.count = count;
        return entry;
    };
    auto worn_by = [](std::int32_t wearer) {
        item_t entry = make_item_ref(kLongSword, 2);
        entry.words[0] = wearer;
        return entry;
    };
    struct case_t {
        const char* what;
        item_t entry;
        const char16_t* icon;
        const char16_t* note;
    } cases[] = {
        {"worn by member 3", worn_by(3), u"{07}", u""},
        {"worn by a member without an icon", worn_by(5), u"{00}", u""},
        {"not worn", worn_by(0), u"{00}", u""},
        {"a stack of three", stack(kLeafHerb, 3), u"{00}", u"x3"},
        {"one piece of what stacks", stack(kLeafHerb, 1), u"{00}", u"x1"},
        {"one piece of what does not stack", stack(kTorch, 1), u"{00}", u""},
    };
    camp::system_t* system = open(camp::make_shared_camp_t(0), std::make_shared<camp::camp_io_t>());
    ASSERT_NE(system, nullptr);
    for (const case_t& c : cases) {
        const camp::belongings_menu_t::data_t row(*system, c.entry, 0);
        EXPECT_EQ(row.name().substr(0, 4), c.icon) << c.what;
        EXPECT_EQ(row.note(), c.note) << c.what;
    }
    top_menu()->close_all();
    for (int frame = 0; frame < 60 && step_camp(); ++frame) {}
}

}  // namespace
}  // namespace rothmel::test
