// The lower menu of a battle's camp (command 36): which commands it lists for the item or the
// floor object underfoot and which are open, what choosing them does, and the refusal of a grey
// one. The battle's interface is a fake that answers as the test says and, like the battle,
// moves a taken item from the floor into the bag.
#include <algorithm>
#include <memory>
#include <vector>

#include "battle/text/battle_text_fixture.h"
#include "camp/camp_io.h"
#include "camp/lists/list_menu.h"
#include "camp/menus/lower_menu.h"
#include "camp/menus/swap_menu.h"
#include "tests/camp/camp_fixture.h"
#include "camp/menus/tool_lists.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/game_reset.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_lists.h"
#include "zentlib/store/store_rules_fixture.h"

namespace rothmel::test {
namespace {

constexpr std::int32_t kStairs = 0x2b000010;
constexpr std::int32_t kAppraiser = 0x6200008;
constexpr std::int32_t kWhetstone = 0x6200010;
constexpr std::int32_t kSender = 0x620001f;
constexpr std::int32_t kUnderfoot = 36;
constexpr std::int32_t kLabelRow = 0;

// The battle beneath the camp: what lies underfoot, whether each command is open, and what the
// actions did.
class underfoot_io_t final : public camp::camp_io_t {
public:
    bool is_battle() const override { return true; }
    void get_player_surroundings(surroundings_t& out) override { out = lying; }
    bool underfoot_can_use(const item_t&) override
    {
        ++use_asked;
        return open;
    }
    bool underfoot_actions_allowed(const item_t&) override { return open; }
    bool underfoot_can_equip(item_t) override
    {
        ++equip_asked;
        return open;
    }
    bool underfoot_can_take(const item_t&) override { return open; }
    bool underfoot_can_swap(const item_t&) override { return open; }
    bool can_swap_out(std::int32_t index) override { return index != fixed_index; }
    // As the battle: the carried piece lies underfoot, the held item is carried.
    std::int32_t swap_with_held(const std::shared_ptr<const item_t>& held, bool& sound, std::int32_t index) override
    {
        swaps.emplace_back(held->id, index);
        item_container_t& bag = list_container(list_t::items).view_for_update();
        const item_t given = bag.records[static_cast<std::size_t>(index)];
        bag.erase_one(static_cast<std::size_t>(index), true);
        bag.push_copy(*held);
        lying.items = {given};
        sound = false;
        return 5;
    }
    bool object_can_act(const info::unitinf_t&) override { return open; }
    result_id underfoot_take(const item_t& entry, bool& keep_open) override
    {
        list_container(list_t::items).view_for_update().push_copy(entry);
        lying.items.clear();
        keep_open = false;
        return data_changed;
    }
    result_id object_act(const info::unitinf_t& record) override
    {
        acted.push_back(record.id);
        return handed_to_battle;
    }
    result_id underfoot_use(const item_t& entry) override
    {
        used.push_back(entry.id);
        return handed_to_battle;
    }
    // A carried piece's use; none is expected while a tool lies underfoot.
    result_id use_item(std::int32_t index, std::int32_t, std::int32_t, std::int32_t) override
    {
        carried_uses.push_back(index);
        return handed_to_battle;
    }

    surroundings_t lying;
    bool open = true;
    std::vector<std::int32_t> acted;
    std::vector<std::int32_t> used;
    std::vector<std::int32_t> carried_uses;
    std::vector<std::pair<std::int32_t, std::int32_t>> swaps;
    std::int32_t fixed_index = -1;
    int use_asked = 0;
    int equip_asked = 0;
};

item_t lying_piece(std::int32_t id)
{
    item_t item = make_item_ref(id, 2);
    if (!item.individual()) item.stack.count = 2;
    return item;
}

class LowerMenu : public camp_fixture {
protected:
    LowerMenu()
    {
        auto herb = item_record(kLeafHerb, 6);
        auto torch = item_record(kTorch, 10);
        auto sword = item_record(kLongSword, 7);
        sword.stack_limit = 1;
        auto stairs = item_record(kStairs, 3);
        // Tools by their special kind: 1 appraises, 3 raises a plus, 6 sends to storage.
        auto appraiser = item_record(kAppraiser, 11);
        fields::write_at(appraiser, 32, 1);
        auto whetstone = item_record(kWhetstone, 10);
        fields::write_at(whetstone, 32, 3);
        auto sender = item_record(kSender, 10);
        fields::write_at(sender, 32, 6);
        folder.write("btUnit", fld1_of(std::vector{herb, torch, sword, stairs, appraiser, whetstone, sender}));
        folder.write("btText", battle::test::text_document(R"({"0": {"36": ["Underfoot", "", "", "Nothing lies here."],
                                                                  "90": ["Pick up", "", "", "The bag is full."],
                                                                  "97": ["Use", "", "", "Nothing happens."]},
                                                            "1": {"721420304": "Stairs down", "259": "Torch"}})"));
        ResetGameData();
        list_container(list_t::items).view_for_update().limit = 40;
        camp::CampLinks().request_save_point = [this](bool labelled) { save_points.push_back(labelled); };
        camp::InstallLowerMenu();
        io = std::make_shared<underfoot_io_t>();
    }
    ~LowerMenu() override { ResetGameData(); }

    // The camp over the battle, its command menu chosen Underfoot; the lower menu, or null.
    std::shared_ptr<camp::lower_menu_t> open_lower_menu()
    {
        if (open(camp::make_shared_camp_t(1), io) == nullptr) return nullptr;
        core::frame_t frame = input_frame();
        top_menu()->on_decide(any::CAny(kUnderfoot), frame);
        return std::dynamic_pointer_cast<camp::lower_menu_t>(top_menu());
    }
    // The row values in order, the heading as kLabelRow.
    static std::vector<std::int32_t> row_values(camp::menu_node_t& menu)
    {
        std::vector<std::int32_t> out;
        for (std::int32_t row = 0; menu.menu->grid().GetItem({0, row}) != nullptr; ++row) {
            const any::CAny* value = menu.menu->value_at(row);
            out.push_back(value != nullptr && value->kind() == any::CAny::kInt32 ? value->ReadInt() : kLabelRow);
        }
        return out;
    }
    static void decide(camp::menu_node_t& menu, std::int32_t value)
    {
        core::frame_t frame = input_frame();
        menu.on_decide(any::CAny(value), frame);
    }
    static bool command_enabled(std::int32_t command)
    {
        const auto menu = top_menu();
        const std::vector<std::int32_t> values = row_values(*menu);
        return std::find(values.begin(), values.end(), command) != values.end();
    }

    data_folder_t folder;
    battle::test::battle_text_scope_t texts;
    std::shared_ptr<underfoot_io_t> io;
    std::vector<bool> save_points;
};

// The first item wins over the objects; a stack offers use, a piece of equipment equip, a stack of
// kind 6 neither; the floor object alone offers its one command.
TEST_F(LowerMenu, ItListsTheCommandsOfWhatLiesUnderfootOpenAsTheBattleAnswers)
{
    struct case_t {
        const char* name;
        std::vector<std::int32_t> items;
        bool objects;
        bool open;
        std::vector<std::int32_t> rows;
    };
    const case_t cases[] = {
        {"a torch", {kTorch}, false, true, {kLabelRow, 83, 86, 88, 87, 90, 91}},
        {"a torch the battle refuses", {kTorch}, false, false, {kLabelRow, -83, -86, -88, -87, -90, -91}},
        {"a herb", {kLeafHerb}, false, true, {kLabelRow, 86, 88, 87, 90, 91}},
        {"a sword above a herb", {kLongSword, kLeafHerb}, true, true, {kLabelRow, 84, 86, 88, 87, 90, 91}},
        {"the stairs", {}, true, true, {kLabelRow, 97}},
        {"the stairs the battle refuses", {}, true, false, {kLabelRow, -97}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        io->lying = {};
        for (const std::int32_t id : c.items) io->lying.items.push_back(lying_piece(id));
        if (c.objects) io->lying.records.push_back(find_unitinf(kStairs));
        io->open = c.open;
        const auto menu = open_lower_menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(row_values(*menu), c.rows);
        delete process::CampProcess().body;
        camp::focus_stack().clear();
    }
}

// Use on a tool lying underfoot opens the list of the bag it works on, captioned with the tool;
// another stack is used at once.
TEST_F(LowerMenu, UseOnAToolUnderfootOpensItsListAndAnotherStackIsUsedAtOnce)
{
    struct case_t {
        std::int32_t id;
        bool list;
    };
    for (const case_t c : {case_t{kAppraiser, true}, case_t{kWhetstone, true}, case_t{kSender, true}, case_t{kTorch, false}}) {
        SCOPED_TRACE(c.id);
        io->lying = {};
        io->lying.items.push_back(lying_piece(c.id));
        io->used.clear();
        const auto menu = open_lower_menu();
        ASSERT_NE(menu, nullptr);
        sounds.clear();
        decide(*menu, 83);
        auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(top_menu());
        const auto* plugin = list ? dynamic_cast<camp::tool_list_plugin_t*>(list->plugin.get()) : nullptr;
        if (c.list) {
            ASSERT_NE(plugin, nullptr);
            EXPECT_EQ(plugin->name_id, c.id);
            EXPECT_EQ(sounds, std::vector<std::u16string>{u"se001"});
            EXPECT_TRUE(io->used.empty()) << "the tool waits for its target";
            EXPECT_TRUE(save_points.empty());
        } else {
            EXPECT_EQ(plugin, nullptr);
            EXPECT_EQ(io->used, std::vector<std::int32_t>{kTorch});
        }
        list.reset();
        delete process::CampProcess().body;
        camp::focus_stack().clear();
        save_points.clear();
    }
}

// A whetstone lying underfoot previews, under the cursor on its Use, the worn sword raised by its
// three on the status panel, as the bag's whetstone does; nothing is previewed while no sword is
// worn.
TEST_F(LowerMenu, AWhetstoneUnderfootPreviewsTheWornSwordRaised)
{
    auto raise = blank<info::skillinf_t>();
    raise.id = kWhetstone;
    raise.kind = 14;
    raise.params[0] = 3;
    raise.params[1] = 7;
    folder.write("btSkill", fld1_of(std::vector{raise}));
    for (const bool worn : {true, false}) {
        SCOPED_TRACE(worn);
        ResetGameData();
        set_ivalue(0, 10);
        item_t sword = lying_piece(kLongSword);
        sword.words[0] = worn ? 10 : 0;
        list_container(list_t::items).view_for_update().records = {sword};
        io->lying = {};
        io->lying.items.push_back(lying_piece(kWhetstone));
        const auto menu = open_lower_menu();
        ASSERT_NE(menu, nullptr);
        camp::system_t* system = camp::running_camp();
        ASSERT_TRUE(system != nullptr && system->status_viewer);
        camp::holders_t holders;
        const any::CAny use(83);
        menu->on_cursor(&use, holders);
        // The Damage row: its label and value, and with the preview the arrow and the raised value.
        const auto shown = system->status_viewer->shown_texts();
        EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const auto& text) { return text.y == 116.0f; }),
                  worn ? 4 : 2);
        holders.clear();
        delete process::CampProcess().body;
        camp::focus_stack().clear();
    }
}

// The sender lying underfoot sends one carried piece to storage and is spent where it lies; once
// the battle no longer finds it there, a choice buzzes and nothing moves.
TEST_F(LowerMenu, ASenderUnderfootSendsACarriedPieceAndIsSpentWhereItLies)
{
    list_container(list_t::strage).view_for_update().limit = 10;
    list_container(list_t::items).view_for_update().push_copy(lying_piece(kTorch));
    io->lying.items.push_back(lying_piece(kSender));
    const auto menu = open_lower_menu();
    ASSERT_NE(menu, nullptr);
    decide(*menu, 83);
    const auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(top_menu());
    ASSERT_NE(list, nullptr);
    const camp::itemlike_data_t* torch = nullptr;
    for (std::int32_t row = 0; const any::CAny* value = list->menu->value_at(row); ++row)
        if (const camp::data_row_t* data = camp::data_row_of(*value)) torch = data->first.get();
    ASSERT_NE(torch, nullptr);
    ASSERT_TRUE(torch->enabled()) << "the tool's own stack is not in the bag, so any piece may go";

    io->open = false;
    core::frame_t frame = input_frame();
    EXPECT_EQ(torch->choose(*list, frame), -1);
    EXPECT_EQ(sounds.back(), u"se003");
    EXPECT_TRUE(list_container(list_t::strage).view().records.empty());
    EXPECT_TRUE(io->used.empty());

    io->open = true;
    frame = input_frame();
    EXPECT_EQ(torch->choose(*list, frame), 6);
    EXPECT_EQ(io->used, std::vector<std::int32_t>{kSender});
    EXPECT_TRUE(io->carried_uses.empty()) << "no carried piece was spent";
    ASSERT_EQ(list_container(list_t::strage).view().records.size(), 1u);
    EXPECT_EQ(list_container(list_t::strage).view().records[0].id, kTorch);
    EXPECT_EQ(list_container(list_t::items).view().records.at(0).stack.count, 1);
    EXPECT_EQ(sounds.back(), u"se001");
}

TEST_F(LowerMenu, TakingTheItemPutsItInTheBagClosesTheMenuAndGreysUnderfoot)
{
    io->lying.items.push_back(lying_piece(kTorch));
    const auto menu = open_lower_menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se001"}) << "the menu opened";
    sounds.clear();

    decide(*menu, 90);
    ASSERT_EQ(list_container(list_t::items).view().records.size(), 1u);
    EXPECT_EQ(list_container(list_t::items).view().records[0].id, kTorch);
    EXPECT_TRUE(sounds.empty()) << "the battle's pick-up sound was the feedback";
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(save_points, std::vector<bool>{false}) << "an automatic save point, unlabelled";
    step_camp();
    const auto top = top_menu();
    ASSERT_NE(top, nullptr);
    EXPECT_NE(dynamic_cast<camp::command_menu_t*>(top.get()), nullptr) << "back in the command menu";
    EXPECT_TRUE(command_enabled(-kUnderfoot)) << "nothing lies underfoot any more";
}

TEST_F(LowerMenu, AGreyCommandBuzzesShowsItsRefusalAndKeepsTheMenu)
{
    io->lying.items.push_back(lying_piece(kTorch));
    io->open = false;
    const auto menu = open_lower_menu();
    ASSERT_NE(menu, nullptr);
    sounds.clear();

    decide(*menu, -90);
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se003"});
    EXPECT_EQ(notices, std::vector<std::u16string>{u"The bag is full."});
    EXPECT_TRUE(list_container(list_t::items).view().records.empty());
    EXPECT_TRUE(save_points.empty());
    EXPECT_EQ(top_menu(), menu);

    // A grey swap opens no list.
    sounds.clear();
    decide(*menu, -91);
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se003"});
    EXPECT_EQ(top_menu(), menu);
}

// Swap lists the bag under the held item's name; a piece the battle keeps is grey, and choosing
// another exchanges it for the held item and returns to the command menu.
TEST_F(LowerMenu, SwapListsTheBagAndExchangesTheChosenPieceForTheItemUnderfoot)
{
    item_container_t& bag = list_container(list_t::items).view_for_update();
    bag.push_copy(lying_piece(kLeafHerb));
    bag.push_copy(lying_piece(kLongSword));
    io->lying.items.push_back(lying_piece(kTorch));
    io->fixed_index = 1;
    const auto menu = open_lower_menu();
    ASSERT_NE(menu, nullptr);
    sounds.clear();

    decide(*menu, 91);
    auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(top_menu());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se001"});
    const auto* plugin = dynamic_cast<camp::swap_menu_t::plugin_t*>(list->plugin.get());
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->held->id, kTorch);
    EXPECT_NE(plugin->held_name.find(u"Torch"), std::u16string::npos) << "captioned with the held item";
    std::vector<std::pair<std::int32_t, bool>> rows;
    const any::CAny* herb_row = nullptr;
    for (std::int32_t row = 0; list->menu->grid().GetItem({0, row}) != nullptr; ++row)
        if (const any::CAny* value = list->menu->value_at(row))
            if (const camp::data_row_t* data = camp::data_row_of(*value)) {
                const auto* item_row = dynamic_cast<const camp::swap_menu_t::data_t*>(data->first.get());
                ASSERT_NE(item_row, nullptr);
                rows.emplace_back(item_row->entry.id, data->second);
                if (item_row->entry.id == kLeafHerb) herb_row = value;
            }
    EXPECT_EQ(rows, (std::vector<std::pair<std::int32_t, bool>>{{kLeafHerb, true}, {kLongSword, false}}));
    ASSERT_NE(herb_row, nullptr);

    sounds.clear();
    core::frame_t frame = input_frame();
    list->on_decide(*herb_row, frame);
    EXPECT_EQ(io->swaps, (std::vector<std::pair<std::int32_t, std::int32_t>>{{kTorch, 0}}));
    EXPECT_TRUE(sounds.empty()) << "the battle's exchange gave the feedback";
    ASSERT_EQ(io->lying.items.size(), 1u);
    EXPECT_EQ(io->lying.items[0].id, kLeafHerb);
    list.reset();
    for (int step = 0; step < 3; ++step) step_camp();
    EXPECT_NE(dynamic_cast<camp::command_menu_t*>(top_menu().get()), nullptr) << "back in the command menu";
}

// Outside a battle nothing may be swapped: every row is grey and a choice buzzes, the bag as it was.
TEST_F(LowerMenu, TheCampsOwnInterfaceGreysEverySwapRow)
{
    item_container_t& bag = list_container(list_t::items).view_for_update();
    bag.push_copy(lying_piece(kLeafHerb));
    ASSERT_NE(open(camp::make_shared_camp_t(0), std::make_shared<camp::camp_io_t>()), nullptr);
    auto list = camp::make_list(*top_menu(), std::make_unique<camp::swap_menu_t::plugin_t>(
                                                 *camp::running_camp(), std::make_shared<const item_t>(lying_piece(kTorch))));
    ASSERT_NE(list, nullptr);
    std::vector<const camp::data_row_t*> rows;
    for (std::int32_t row = 0; list->menu->grid().GetItem({0, row}) != nullptr; ++row)
        if (const any::CAny* value = list->menu->value_at(row))
            if (const camp::data_row_t* data = camp::data_row_of(*value)) rows.push_back(data);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0]->second);
    sounds.clear();
    core::frame_t frame = input_frame();
    EXPECT_EQ(rows[0]->first->choose(*list, frame), -1);
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se003"});
    ASSERT_EQ(list_container(list_t::items).view().records.size(), 1u);
    EXPECT_EQ(list_container(list_t::items).view().records[0].id, kLeafHerb);
}

TEST_F(LowerMenu, ActingOnTheStairsHandsTheTurnToTheBattleAndClosesTheCamp)
{
    io->lying.records.push_back(find_unitinf(kStairs));
    auto menu = open_lower_menu();
    ASSERT_NE(menu, nullptr);
    sounds.clear();

    decide(*menu, 97);
    menu.reset();
    EXPECT_EQ(io->acted, std::vector<std::int32_t>{kStairs});
    EXPECT_TRUE(sounds.empty()) << "the battle asks with its own sound";
    EXPECT_EQ(save_points, std::vector<bool>{false});
    for (int frame = 0; frame < 600 && step_camp(); ++frame) {}
    EXPECT_EQ(camp::running_camp(), nullptr) << "every menu closed";
}

// Whether the shown member may wear the piece is asked again when the member changes; a stack's
// use does not depend on the member, so its menu only announces its cursor again.
TEST_F(LowerMenu, ASwitchOfMemberListsEquipmentAgainButNotAStack)
{
    struct case_t {
        std::int32_t id;
        int equip_asked;
        int use_asked;
    };
    for (const case_t& c : {case_t{kLongSword, 2, 0}, case_t{kTorch, 0, 1}}) {
        SCOPED_TRACE(c.id);
        io->lying = {};
        io->lying.items.push_back(lying_piece(c.id));
        io->use_asked = io->equip_asked = 0;
        camp::system_t* camp = open(camp::make_shared_camp_t(1), io);
        ASSERT_NE(camp, nullptr);
        core::frame_t frame = input_frame();
        top_menu()->on_decide(any::CAny(kUnderfoot), frame);
        ASSERT_NE(std::dynamic_pointer_cast<camp::lower_menu_t>(top_menu()), nullptr);
        camp->switch_player(12);
        EXPECT_EQ(io->equip_asked, c.equip_asked);
        EXPECT_EQ(io->use_asked, c.use_asked);
        delete process::CampProcess().body;
        camp::focus_stack().clear();
    }
}

TEST_F(LowerMenu, UnderfootWithNothingThereBuzzesAndOpensNothing)
{
    ASSERT_NE(open(camp::make_shared_camp_t(1), io), nullptr);
    const auto command_menu = top_menu();
    decide(*command_menu, kUnderfoot);
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se003"});
    EXPECT_EQ(top_menu(), command_menu);
}

}  // namespace
}  // namespace rothmel::test
