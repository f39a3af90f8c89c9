// The lists a tool opens over the bag: finding the tool after the bag changed, the dimmed names
// of rows a tool cannot take, the extra tool's raise and the transfer to storage with its
// refusals, driven as the widgets would drive them; the bag, the storage and the sounds are read
// back.
#include "camp/menus/tool_lists.h"

#include <limits>

#include "camp/camp_io.h"
#include "battle/logic/actions/message_action.h"
#include "camp/lists/list_menu.h"
#include "camp/menus/belongings_menu.h"
#include "camp/menus/storage_menus.h"
#include "tests/camp/camp_fixture.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/game_reset.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_lists.h"
#include "zentlib/store/item_names.h"
#include "zentlib/store/store_rules_fixture.h"
#include "ui/widgets.h"

namespace rothmel::test {
namespace {

constexpr std::int32_t kToolHerb = 0x101;
constexpr std::int32_t kToolSword = 0x26000101;
constexpr std::int32_t kWhetstone = 0x6200010;
constexpr std::int32_t kSender = 0x620001f;
constexpr std::int32_t kScroll = 0x6200008;
constexpr std::int32_t kRing = 0x2c000101;

// A stack made with 2 as second argument counts as known; the appraisal tests pass 1 for the ring
// to get an unknown one.
item_t tool_stack(std::int32_t id, std::int32_t count)
{
    item_t item = make_item_ref(id, 2);
    item.stack.count = count;
    return item;
}

// The second word is where plus() finds the weapon's bonus.
item_t tool_sword(std::int32_t plus)
{
    item_t sword = make_item_ref(kToolSword, 2);
    sword.words[1] = plus;
    return sword;
}

TEST(ToolLists, ColourTagDigitsAreHalved)
{
    // Each hex digit is halved by itself and rounded up: B (11) gives 6, F (15) gives 8, 1 stays
    // 1. Tags that are unclosed or hold anything but hex digits are left alone, as is the number
    // in braces; in "[[ff]]" the inner tag still counts.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"[ABCDEF]", u"[566778]"},
        {u"{07}[ffff40]Sword[]", u"{07}[888820]Sword[]"},
        {u"[0][12]x[ff", u"[0][11]x[ff"},
        {u"no tags [zz] [f0 ]", u"no tags [zz] [f0 ]"},
        {u"[[ff]]", u"[[88]]"},
    };
    // The pair is copied, because the text is dimmed in place and the cases are const.
    for (auto [text, dimmed] : cases) {
        camp::dim_colour_tags(text);
        EXPECT_EQ(text, dimmed);
    }
}

// Stands in for a battle that spends tools from the real bag, so a test can see both the calls
// made and what they leave behind.
class battle_tool_io_t final : public camp::camp_io_t {
public:
    bool is_battle() const override { return true; }
    // The refusal can be learned here before anything is spent; use_item refuses by the same
    // switch.
    bool is_item_skill_usable(std::int32_t) override { return !refuse; }
    // Makes the entry known as the battle would, and records which it was.
    void identify_item(item_t& entry) override
    {
        identified.push_back(entry.id);
        entry.flags = (entry.flags & ~item_flags::unidentified) | item_flags::identified;
    }
    // Spends a piece of the tool, or refuses when told to.
    result_id use_item(std::int32_t index, std::int32_t, std::int32_t, std::int32_t) override
    {
        // Counted before the refusal, so that a refused use can be told from one that was not
        // tried.
        ++uses;
        if (refuse) return nothing;
        item_container_t& items = items_container().view_for_update();
        if (index < 0 || static_cast<std::size_t>(index) >= items.records.size()) return nothing;
        used_at = index;
        // The last piece takes its record with it, and the entries behind it move up by one.
        if (--items.records[static_cast<std::size_t>(index)].stack.count == 0) items.records.erase(items.records.begin() + index);
        return handed_to_battle;
    }
    bool refuse = false;
    std::int32_t uses = 0;
    // Stays at -1 until a piece has really been spent.
    std::int32_t used_at = -1;
    std::vector<std::int32_t> identified;
};

// A battle's interface whose herbs can be thrown but find no cell to be dropped on; it records
// the item actions the belongings hand it.
class battle_bag_io_t final : public camp::camp_io_t {
public:
    bool is_battle() const override { return true; }
    bool item_action_allowed(std::int32_t, std::int32_t variant) override { return variant == 0; }
    bool place_item(std::int32_t) override { return false; }
    result_id item_action(std::int32_t index, completion_t, std::int32_t variant) override
    {
        // Keeps index and variant together, so a test can check which row was handed over and as
        // which action.
        acted.emplace_back(index, variant);
        return handed_to_battle;
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> acted;
};

class ToolListMenus : public camp_fixture {
protected:
    ToolListMenus()
    {
        auto herb = item_record(kToolHerb, 6);
        auto sword = item_record(kToolSword, 7);
        sword.stack_limit = 1;
        auto whetstone = item_record(kWhetstone, 10);
        // Offset 32 holds the special kind that decides which list a tool opens: 4 raises, 6
        // transfers, 1 appraises.
        fields::write_at(whetstone, 32, 4);
        auto sender = item_record(kSender, 10);
        fields::write_at(sender, 32, 6);
        auto scroll = item_record(kScroll, 10, 1);
        fields::write_at(scroll, 32, 1);
        auto ring = item_record(kRing, 9);
        ring.stack_limit = 1;
        folder.write("btUnit", fld1_of(std::vector{herb, sword, whetstone, sender, scroll, ring}));
        auto raise = blank<info::skillinf_t>();
        // The skill has the whetstone's own id, which ties the raise to the tool; its first
        // parameter, 3, is the number of points.
        raise.id = kWhetstone;
        raise.kind = 14;
        raise.params[0] = 3;
        raise.params[1] = 7;
        folder.write("btSkill", fld1_of(std::vector{raise}));
        // The reset comes after the files are written and before the limits are set, since it
        // starts the stored game afresh.
        ResetGameData();
        bag().limit = 40;
        // With room for two entries, two swords that do not stack are enough to fill the storage.
        storage().limit = 2;
        camp::InstallBelongingsMenu();
    }
    ~ToolListMenus() override { ResetGameData(); }

    // Gives the live list, so a test can change the bag while a menu is open over it.
    static item_container_t& bag() { return list_container(list_t::items).view_for_update(); }
    static item_container_t& storage() { return list_container(list_t::strage).view_for_update(); }

    // The list of the tool at the index over a camp (or a battle) and its data rows.
    std::shared_ptr<camp::itemlike_menu_t> open_tool_list(std::int32_t use_state, camp::tool_ref_t tool,
                                                          std::shared_ptr<camp::io_t> io)
    {
        // The camp must be open before the list is made, because the plugin is built on the
        // running camp. The use state is one that tool_use_state returns: 2 appraises, 4 raises,
        // 11 transfers.
        open(camp::make_shared_camp_t(0), std::move(io));
        return camp::make_list(*top_menu(), camp::make_tool_list(*camp::running_camp(), use_state, tool));
    }
    // Rows without item data are passed over, so n in the tests counts items and not rows of the
    // widget. The pointers belong to the list's rows and must be fetched again once the list is
    // rebuilt.
    static std::vector<const camp::itemlike_data_t*> data_rows(camp::itemlike_menu_t& list)
    {
        std::vector<const camp::itemlike_data_t*> out;
        for (std::int32_t row = 0; const any::CAny* value = list.menu->value_at(row); ++row)
            if (const auto* data = camp::data_row_of(*value)) out.push_back(data->first.get());
        return out;
    }
    // Calls the row directly, whether or not it is enabled, so the tests can also choose a grey
    // row and see it refused. A missing row throws from at().
    std::int32_t choose(camp::itemlike_menu_t& list, std::size_t n)
    {
        core::frame_t frame = input_frame();
        return data_rows(list).at(n)->choose(list, frame);
    }
    void close_camp()
    {
        top_menu()->close_all();
        // Closing takes some frames; the limit of 600 keeps a menu that will not close from
        // hanging the test.
        for (int frame = 0; frame < 600 && step_camp(); ++frame) {}
    }

    data_folder_t folder;
};

TEST_F(ToolListMenus, TheToolIsFoundAtOrAfterItsHintElseFirst)
{
    item_container_t& items = bag();
    // The senders lie at indices 1 and 3, with herbs around them.
    for (const std::int32_t id : {kToolHerb, kSender, kToolHerb, kSender, kToolHerb, kToolHerb})
        items.records.push_back(tool_stack(id, 1));
    struct find_case_t {
        const char* name;
        camp::tool_ref_t tool;
        std::optional<std::uint32_t> found;
    };
    // The search starts at the hint and falls back to the first match in the bag. From 2 it
    // reaches the sender at 3; from 5 only a herb is left, so it returns to 1. Id 0 finds nothing.
    const find_case_t cases[] = {
        {"organised from 5 to 3", {kSender, 5}, 1},
        {"the first at the hint", {kSender, 2}, 3},
        {"at the hint itself", {kSender, 1}, 1},
        {"a hint outside", {kSender, 40}, 1},
        {"no tool", {0, 0}, std::nullopt},
        {"not carried", {kWhetstone, 0}, std::nullopt},
    };
    for (const find_case_t& c : cases) EXPECT_EQ(camp::find_tool(items, c.tool), c.found) << c.name;
}

TEST_F(ToolListMenus, UsingAToolFromTheBelongingsOpensItsListAndAUseNamesTheItemOnce)
{
    bag().records = {tool_stack(kToolHerb, 2), tool_stack(kWhetstone, 1)};
    open(std::make_shared<camp::camp_t>(true), std::make_shared<camp::camp_io_t>());
    core::frame_t frame = input_frame();
    top_menu()->on_decide(any::CAny(34), frame);
    auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(top_menu());
    ASSERT_TRUE(list);
    // Takes the whole way a player would: choose the row, then command 83 in the actions that
    // open. The -2 says that no actions menu came up, apart from the -1 of a refusal.
    const auto use_row = [&](std::size_t n) {
        core::frame_t decide = input_frame();
        data_rows(*list).at(n)->choose(*list, decide);
        auto actions = std::dynamic_pointer_cast<camp::belongings_menu_t>(top_menu());
        return actions ? actions->choose_command(83, decide) : -2;
    };
    auto& subjects = battle::logic::recent_message_subjects();
    // The list of subjects is shared by the whole program, so entries left by other tests must go
    // before counting.
    subjects.clear();
    use_row(0);
    ASSERT_EQ(subjects.size(), 1u) << "the herbs, named before their use";
    EXPECT_EQ(subjects.back().id, kToolHerb);
    // Gives the menu of the first use a few frames to finish before the second row is chosen.
    for (int step = 0; step < 3; ++step) step_camp();
    EXPECT_EQ(use_row(1), 0);
    const auto tools = std::dynamic_pointer_cast<camp::itemlike_menu_t>(top_menu());
    ASSERT_TRUE(tools);
    EXPECT_NE(dynamic_cast<camp::tool_list_plugin_t*>(tools->plugin.get()), nullptr) << "the whetstone's list";
    // The tool is named when it is spent on something, not when its list opens.
    EXPECT_EQ(subjects.size(), 1u) << "opening the list uses nothing";
    subjects.clear();
    // The test's own pointer would keep the menu alive past the closing.
    list.reset();
    close_camp();
}

// Over a battle a herb's actions are Use and the battle's item actions (throw, hand over, put
// down), each as the battle's interface allows, then Drop; Throw hands the chosen row's index to
// the battle as the first action.
TEST_F(ToolListMenus, OverABattleTheBelongingsThrowAsTheFirstItemActionAndGreyADropWithoutRoom)
{
    // The herbs are put second so that index 1 in the recorded action proves the row was passed on
    // and not a default of 0.
    bag().records = {tool_stack(kWhetstone, 1), tool_stack(kToolHerb, 2)};
    const auto io = std::make_shared<battle_bag_io_t>();
    open(std::make_shared<camp::camp_t>(true), io);
    core::frame_t frame = input_frame();
    top_menu()->on_decide(any::CAny(34), frame);
    auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(top_menu());
    ASSERT_TRUE(list);
    core::frame_t decide = input_frame();
    data_rows(*list).at(1)->choose(*list, decide);
    auto actions = std::dynamic_pointer_cast<camp::belongings_menu_t>(top_menu());
    ASSERT_TRUE(actions);
    std::vector<std::int32_t> offered;
    // Separators and other rows without a number are skipped; the walk ends at the first grid row
    // that holds no item.
    for (std::int32_t row = 0; actions->menu->grid().GetItem({0, row}) != nullptr; ++row)
        if (const any::CAny* value = actions->menu->value_at(row); value != nullptr && value->kind() == any::CAny::kInt32)
            offered.push_back(value->ReadInt());
    // The herbs' kind is for battles alone: no Use, only the battle's actions; Drop finds no room.
    EXPECT_EQ(offered, (std::vector<std::int32_t>{86, 88, 87, -89}));
    // Command 86 reaches the battle as variant 0.
    EXPECT_EQ(actions->choose_command(86, decide), camp::io_t::handed_to_battle);
    EXPECT_EQ(io->acted, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 0}}));
    // The menu holds this command as -89 because it is greyed; calling it all the same gives -1
    // and hands nothing over.
    EXPECT_EQ(actions->choose_command(89, decide), -1);
    EXPECT_EQ(sounds.back(), u"se003") << "a refused drop buzzes";
    list.reset();
    actions.reset();
    close_camp();
}

// Which list a used tool opens, by its special kind and whether a battle runs: an appraiser the
// appraise list, kinds 3 and 4 the extra list (4 only outside a battle), 6 the transfer list;
// other kinds, and records of a kind that holds no tools, are used at once.
TEST_F(ToolListMenus, AToolsSpecialKindChoosesTheListItOpens)
{
    struct tool_t {
        std::int32_t id;
        std::int32_t type;
        std::int32_t special;
    };
    // The last entry has the appraiser's special kind 1 but type 7, so it must open no list. The
    // other types used here, 6, 10 and 11, can all hold tools.
    const tool_t tools[] = {{0x6200008, 11, 1}, {0x6200011, 10, 3}, {kWhetstone, 10, 4}, {kSender, 6, 6},
                            {0x6200012, 10, 2}, {kToolSword, 7, 1}};
    std::vector<info::unitinf_t> records;
    for (const tool_t& tool : tools) {
        auto record = item_record(tool.id, tool.type);
        fields::write_at(record, 32, tool.special);
        records.push_back(record);
    }
    folder.write("btUnit", fld1_of(records));
    // The constructor has already loaded other records under some of these ids.
    ResetGameData();
    struct case_t {
        std::int32_t id;
        std::int32_t in_camp;
        std::int32_t in_battle;
    };
    // State 0 means used at once. Only special kind 4 differs between the columns: 4 in the camp,
    // 0 in a battle.
    const case_t cases[] = {{0x6200008, 2, 2}, {0x6200011, 4, 4}, {kWhetstone, 4, 0}, {kSender, 11, 11},
                            {0x6200012, 0, 0}, {kToolSword, 0, 0}};
    for (const case_t& c : cases) {
        const item_t entry = make_item_ref(c.id, 2);
        EXPECT_EQ(camp::tool_use_state(entry, false), c.in_camp) << std::hex << c.id;
        EXPECT_EQ(camp::tool_use_state(entry, true), c.in_battle) << std::hex << c.id;
    }
}

// A cancel held from the menu that opened the list starts its timing again, so it does not
// act on the new list; no other list touches that timing.
TEST_F(ToolListMenus, TheToolListRestartsTheHeldCancelTiming)
{
    bag().records = {tool_stack(kWhetstone, 1)};
    std::shared_ptr<menu2::CLongCancel> held;
    menu2::AcquireLongCancel(held, true);
    ASSERT_TRUE(held);
    // Pretends that a hold is already being timed; both values must be overwritten when the list
    // opens.
    held->state = 0;
    held->start_time = 2.5;
    auto list = open_tool_list(4, {kWhetstone, 0}, std::make_shared<camp::camp_io_t>());
    ASSERT_TRUE(list);
    EXPECT_EQ(held->state, 1u);
    // An infinite start time means that timing has not begun again yet.
    EXPECT_EQ(held->start_time, std::numeric_limits<double>::infinity());
    list.reset();
    close_camp();
    // Gives back the share taken above, so the timing does not outlive the test.
    menu2::AcquireLongCancel(held, false);
}

TEST_F(ToolListMenus, APlusThreeToolOnAWeaponAtNinetySevenRaisesItTwo)
{
    // The sword can go no higher than 99, so of the whetstone's three points only two are used: 97
    // becomes 99.
    bag().records = {tool_sword(97), tool_stack(kWhetstone, 2)};
    auto list = open_tool_list(4, {kWhetstone, 1}, std::make_shared<camp::camp_io_t>());
    ASSERT_TRUE(list);
    const auto rows = data_rows(*list);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0]->enabled());
    EXPECT_FALSE(rows[1]->enabled()) << "the whetstone is no weapon";
    std::int32_t mode = 3;
    rows[0]->adjust_describe_mode(mode);
    // The mode comes in as 3 and leaves as -2, the negative of the two points the sword can still
    // gain.
    EXPECT_EQ(mode, -2);
    EXPECT_EQ(choose(*list, 0), 1);
    EXPECT_EQ(bag().records[0].plus(), 99);
    // With two pieces the whetstone's record survives, so its index is still valid here.
    EXPECT_EQ(bag().records[1].stack.count, 1) << "one whetstone spent";
    EXPECT_EQ(sounds.back(), u"se001");
    list.reset();
    close_camp();
}

// A player switch builds a tool list again (its rows depend on the member) and only announces
// the withdraw list's cursor again: what lies in storage is nobody's.
TEST_F(ToolListMenus, APlayerSwitchBuildsAToolListAgainButNotTheWithdrawList)
{
    bag().records = {tool_sword(0), tool_stack(kWhetstone, 2)};
    storage().records = {tool_stack(kToolHerb, 1)};
    auto list = open_tool_list(4, {kWhetstone, 1}, std::make_shared<camp::camp_io_t>());
    ASSERT_TRUE(list);
    // Remembered from before the switch: another widget afterwards means that the list was built
    // again.
    const auto tool_widget = list->menu;
    camp::running_camp()->switch_player(11);
    EXPECT_NE(list->menu, tool_widget) << "built again";
    // The rows are fetched anew, since those of the old widget are gone.
    EXPECT_EQ(data_rows(*list).size(), 2u);

    auto withdraw = camp::make_list(*top_menu(), camp::make_withdraw_plugin(*camp::running_camp()));
    ASSERT_TRUE(withdraw);
    const auto storage_widget = withdraw->menu;
    camp::running_camp()->switch_player(10);
    EXPECT_EQ(withdraw->menu, storage_widget) << "kept, its cursor announced again";
    withdraw.reset();
    list.reset();
    close_camp();
}

// The scroll's list offers only what is unknown; choosing the ring has the battle identify that
// entry and then spends the scroll, and the scroll's line names the ring as it is now known.
TEST_F(ToolListMenus, AnAppraisalIdentifiesTheChosenItemThenSpendsTheScroll)
{
    // The ring is made with 1 and is therefore unknown; the scroll lies behind it at index 2,
    // which is also the hint given to the list.
    bag().records = {tool_stack(kToolHerb, 1), make_item_ref(kRing, 1), tool_stack(kScroll, 1)};
    auto io = std::make_shared<battle_tool_io_t>();
    auto list = open_tool_list(2, {kScroll, 2}, io);
    ASSERT_TRUE(list);
    const auto rows = data_rows(*list);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FALSE(rows[0]->enabled()) << "the herbs are known";
    EXPECT_TRUE(rows[1]->enabled()) << "the ring is not";
    EXPECT_FALSE(rows[2]->enabled()) << "nor is the scroll unknown";
    auto& subjects = battle::logic::recent_message_subjects();
    subjects.clear();
    // The result of spending the scroll is passed on as the result of the choice.
    EXPECT_EQ(choose(*list, 1), camp::io_t::handed_to_battle);
    EXPECT_EQ(io->identified, std::vector<std::int32_t>{kRing});
    EXPECT_EQ(io->used_at, 2) << "the scroll is spent";
    // The single scroll is used up and its record goes; the ring keeps index 1 because it lies
    // before it.
    ASSERT_EQ(bag().records.size(), 2u);
    EXPECT_TRUE(bag().records[1].is_identified());
    ASSERT_EQ(subjects.size(), 1u);
    EXPECT_EQ(subjects.back().id, kScroll) << "the scroll's use";
    // The expected name is formatted from the bag after the choice, so it matches only if the ring
    // was identified before the line was written.
    EXPECT_EQ(subjects.back().name, format_item_name(bag().records[1], {0, 5, 10, 3, 8, true, true, false}));
    EXPECT_EQ(sounds.back(), u"se001");
    subjects.clear();
    list.reset();
    close_camp();
}

// Nothing is appraised for free: without the scroll, without the target, with a scroll its use
// would refuse (the camp's, or one the player cannot pay for) the ring stays unknown.
TEST_F(ToolListMenus, AnAppraisalThatCannotSpendItsScrollLeavesTheItemUnknown)
{
    struct case_t {
        const char* name;
        bool carries_scroll;
        bool shrinks;
        bool refuses;
        bool in_camp;
    };
    const case_t cases[] = {
        {"the scroll is gone", false, false, false, false},
        {"the bag shrank below the row", true, true, false, false},
        {"the use is refused", true, false, true, false},
        {"in the camp", true, false, false, true},
    };
    for (const case_t& c : cases) {
        bag().records = {tool_stack(kToolHerb, 1), make_item_ref(kRing, 1), tool_stack(kScroll, 1)};
        auto battle_io = std::make_shared<battle_tool_io_t>();
        battle_io->refuse = c.refuses;
        std::shared_ptr<camp::io_t> io = battle_io;
        if (c.in_camp) io = std::make_shared<camp::camp_io_t>();
        auto list = open_tool_list(2, {kScroll, 2}, io);
        ASSERT_TRUE(list) << c.name;
        // The bag is changed after the list was opened, so the row still holds its old index. The
        // scroll is the last entry and goes first.
        if (!c.carries_scroll) bag().records.pop_back();
        // Only the scroll is left, at index 0, so the chosen row's index 1 points past the end.
        if (c.shrinks) bag().records.erase(bag().records.begin(), bag().records.begin() + 2);
        EXPECT_EQ(choose(*list, 1), -1) << c.name;
        EXPECT_EQ(sounds.back(), u"se003") << c.name;
        EXPECT_TRUE(battle_io->identified.empty()) << c.name;
        // Zero even where the use is refused: the list asks whether the scroll can be used before
        // it calls use_item.
        EXPECT_EQ(battle_io->uses, 0) << c.name;
        for (const item_t& entry : bag().records) {
            if (entry.id == kRing) {
                EXPECT_FALSE(entry.is_identified()) << c.name;
            }
        }
        // A scroll that was carried must still be there, since a failed appraisal may not cost it.
        EXPECT_EQ(c.carries_scroll, camp::find_tool(bag(), {kScroll, 0}).has_value()) << c.name;
        list.reset();
        close_camp();
    }
}

TEST_F(ToolListMenus, TheSenderCannotSendItsLastPieceAndIsGreyInTheCamp)
{
    // Sending spends a piece of the sender, so a single one cannot both be sent and pay for the
    // transfer; with three it can.
    for (const std::int32_t count : {1, 3}) {
        bag().records = {tool_stack(kSender, count)};
        auto list = open_tool_list(11, {kSender, 0}, std::make_shared<battle_tool_io_t>());
        ASSERT_TRUE(list);
        EXPECT_EQ(data_rows(*list).at(0)->enabled(), count == 3) << count;
        list.reset();
        close_camp();
    }
    bag().records = {tool_stack(kToolHerb, 2), tool_stack(kSender, 3)};
    // The herbs could be sent in a battle, so what greys them is the camp's interface alone.
    auto list = open_tool_list(11, {kSender, 1}, std::make_shared<camp::camp_io_t>());
    ASSERT_TRUE(list);
    for (const auto* row : data_rows(*list)) EXPECT_FALSE(row->enabled()) << "only in a battle";
    // The grey row is chosen all the same, to show that the choice checks again and leaves the bag
    // as it was.
    EXPECT_EQ(choose(*list, 0), -1);
    EXPECT_EQ(sounds.back(), u"se003");
    EXPECT_EQ(bag().records[0].stack.count, 2);
    list.reset();
    close_camp();
}

TEST_F(ToolListMenus, ATransferMovesOnePieceAndSpendsTheToolBelowIt)
{
    // The herbs leave the bag, so the sender's place moves up by one before it is spent.
    bag().records = {tool_stack(kToolHerb, 1), tool_stack(kSender, 2)};
    auto io = std::make_shared<battle_tool_io_t>();
    auto list = open_tool_list(11, {kSender, 1}, io);
    ASSERT_TRUE(list);
    EXPECT_EQ(choose(*list, 0), 6);
    // The tool is looked up again after the move; the old index 1 would lie outside the bag and
    // spend nothing.
    EXPECT_EQ(io->used_at, 0);
    ASSERT_EQ(storage().records.size(), 1u);
    EXPECT_EQ(storage().records[0].id, kToolHerb);
    ASSERT_EQ(bag().records.size(), 1u);
    // Two senders less the one spent.
    EXPECT_EQ(bag().records[0].stack.count, 1);
    EXPECT_EQ(sounds.back(), u"se001");
    list.reset();
    close_camp();
}

TEST_F(ToolListMenus, ATransferWhoseToolIsRefusedIsUndone)
{
    bag().records = {tool_stack(kToolHerb, 1), tool_stack(kSender, 2)};
    auto io = std::make_shared<battle_tool_io_t>();
    io->refuse = true;
    auto list = open_tool_list(11, {kSender, 1}, io);
    ASSERT_TRUE(list);
    EXPECT_EQ(choose(*list, 0), -1);
    // The use was tried once, after the herbs had already been moved, so the refusal has something
    // to undo.
    EXPECT_EQ(io->uses, 1);
    EXPECT_TRUE(storage().records.empty()) << "the herbs came back";
    ASSERT_EQ(bag().records.size(), 2u);
    // The herbs are back in their old place before the sender, not added at the end.
    EXPECT_EQ(bag().records[0].id, kToolHerb);
    EXPECT_EQ(sounds.back(), u"se003");
    list.reset();
    close_camp();
}

TEST_F(ToolListMenus, ATransferIntoAFullStorageExplainsAndBuzzes)
{
    // Swords have a stack limit of 1, so two of them fill the storage's two places.
    storage().records = {tool_sword(1), tool_sword(2)};
    bag().records = {tool_stack(kToolHerb, 1), tool_stack(kSender, 2)};
    auto io = std::make_shared<battle_tool_io_t>();
    auto list = open_tool_list(11, {kSender, 1}, io);
    ASSERT_TRUE(list);
    EXPECT_TRUE(data_rows(*list).at(0)->enabled()) << "enabled, to explain why not";
    // The same 6 as a transfer that worked; the notice, the buzz and the unused tool tell the two
    // apart.
    EXPECT_EQ(choose(*list, 0), 6);
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(sounds.back(), u"se003");
    EXPECT_EQ(io->uses, 0);
    EXPECT_EQ(bag().records.size(), 2u);
    list.reset();
    close_camp();
}

TEST_F(ToolListMenus, OnlyFoodTurnsIntoSweetsAndTheCampLeavesItToTheBattle)
{
    auto food = item_record(kToolHerb, 6);
    // The race alone decides which rows are enabled; the sword's record has none set.
    food.race_id = 0x21000060;
    auto sword = item_record(kToolSword, 7);
    folder.write("btUnit", fld1_of(std::vector{food, sword}));
    ResetGameData();
    bag().records = {tool_stack(kToolHerb, 2), tool_sword(0)};
    // The rows keep a pointer to this skill, so it must outlive the list, which is released before
    // the test ends.
    const auto skill = blank<info::skillinf_t>();
    open(camp::make_shared_camp_t(0), std::make_shared<camp::camp_io_t>());
    // The plugin calls the given function for each entry to make its row, so a test can put in any
    // kind of row without a tool that opens it.
    auto list = camp::make_list(*top_menu(), std::make_unique<camp::tool_list_plugin_t>(
                                                  *camp::running_camp(), 0, [&](camp::system_t& s, const item_t& entry, std::uint32_t index) {
                                                      return std::make_unique<camp::food2sweets_data_t>(s, entry, index, &skill);
                                                  }));
    ASSERT_TRUE(list);
    const auto rows = data_rows(*list);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0]->enabled());
    EXPECT_FALSE(rows[1]->enabled()) << "not of the food race";
    // The row is enabled, yet choosing it in the camp gives -1 and leaves both pieces of food in
    // the bag.
    EXPECT_EQ(choose(*list, 0), -1);
    EXPECT_EQ(sounds.back(), u"se003");
    EXPECT_EQ(bag().records[0].stack.count, 2);
    list.reset();
    close_camp();
}

}  // namespace
}  // namespace rothmel::test
