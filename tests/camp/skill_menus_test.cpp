// The skill lists over a fake battle: a skill table, texts and companions written for each test,
// the lists opened from the camp's command menu and their rows read back as the player sees
// them.
#include "camp/menus/skill_menus.h"

#include <cstring>
#include <set>

#include "battle/text/battle_text_fixture.h"
#include "camp/camp_io.h"
#include "camp_fixture.h"
#include "script/host/script_variables.h"
#include "ui/widgets.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/store/game_reset.h"
#include "zentlib/store/game_store.h"

namespace rothmel::test::skill_list_tests {
namespace {

// Each test runs against a fixture that writes small skill, difficulty and text tables, then opens
// a camp over a recording battle interface. Opening a list sends a command number to the top menu,
// and helpers walk the resulting menu to collect notes, enabled states and keys. The fake
// interface decides what is usable and logs what the rows hand back, so a test can check both
// sides. Table contents, interface lists and stored companions are shared fixture state, and tests
// adjust them before opening a list, or while it is open to see rows react.
constexpr std::int32_t kSlash = 0x10000010;
constexpr std::int32_t kDrain = 0x10000011;  // costs the current points
constexpr std::int32_t kStrike = 0x10000012;  // a basic attack
constexpr std::int32_t kMissing = 0x10000013;  // not in the table
constexpr std::int32_t kGust = 0x12000001;    // devil skill, rate 25
constexpr std::int32_t kHaze = 0x12000002;    // devil skill kept apart
constexpr std::int32_t kWhisper = 0x12000003;  // devil skill without a rate
constexpr std::int32_t kRest = 0x14000001;    // repos
constexpr std::int32_t kCalm = 0x14000002;    // repos
constexpr std::int32_t kFox = 0x01000010;
constexpr std::int32_t kOwl = 0x01000011;     // left out of the summon list
constexpr std::int32_t kToad = 0x01000012;

// Starts from a blank record and copies the cost into byte 4 and the rate into bytes 6 and 7, so
// these offsets must stay in step with the layout of skillinf_t. The cost is a signed byte: -10 is
// stored as a negative number, which is what makes the list print "all" for kDrain.
info::skillinf_t skill(std::int32_t id, std::int8_t cost = 0, std::uint16_t rate = 0)
{
    auto record = blank<info::skillinf_t>();
    record.id = id;
    std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + 4, &cost, sizeof cost);
    std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + 6, &rate, sizeof rate);
    return record;
}

// A battle's interface: the skill and devil lists and what can be used are the test's.
class skill_battle_io_t final : public camp::camp_io_t {
public:
    bool is_battle() const override { return battle; }
    void get_master_list(std::vector<entry_element_t>& out) override { out = entries(skills); }
    // Takes each entry's active state from devil_flags at the same index. The at() call throws
    // when devil_flags is shorter than devils, so a test that adds a devil must add a flag too.
    void get_devil_list(skill_entries_t& out) override
    {
        out = entries(devils);
        for (std::size_t i = 0; i < out.size(); ++i) out[i].active = devil_flags.at(i);
    }
    // A null record, as for an id missing from the skill table, counts as not usable; otherwise
    // the id must be in the usable set.
    bool can_use_skill(skill_t record) override { return record != nullptr && usable.contains(record->id); }
    bool can_use_devil(skill_t record) override { return record != nullptr && usable.contains(record->id); }
    bool can_call_companion(std::int32_t id) override { return id != kToad; }
    bool is_summon_marked(std::int32_t id) override { return id == kToad; }
    // Logs the id and reports that the battle took the skill over. The completion is dropped
    // without being called, so nothing that waits for it will run in these tests.
    result_id use_skill(skill_t record, completion_t) override
    {
        used.push_back(record->id);
        return handed_to_battle;
    }
    // Stores a copy of the record as passed, so a test can later see fields the row changed for
    // the preview. The returned handle is non-null, which lets the preview count as a holder.
    preview_t skill_preview(skill_t record) override
    {
        previewed.push_back(*record);
        return {std::make_shared<int>(0), dim_preview};
    }
    // Logs the companion's id and not the skill's, in the same vector use_skill fills, so a test
    // tells the two apart by the id it finds.
    result_id summon(skill_t, std::int32_t companion, completion_t) override
    {
        used.push_back(companion);
        return handed_to_battle;
    }

    bool battle = true;
    std::vector<masterinf_entry_t> skills;
    std::vector<masterinf_entry_t> devils;
    std::vector<bool> devil_flags;
    std::set<std::int32_t> usable;
    std::vector<std::int32_t> used;
    std::vector<info::skillinf_t> previewed;
    bool dim_preview = false;

private:
    // The entries point into the given vector's own storage. Assigning or growing skills or devils
    // while a list still uses its entries would leave those pointers dangling, so change the
    // vectors before opening.
    static std::vector<entry_element_t> entries(const std::vector<masterinf_entry_t>& from)
    {
        std::vector<entry_element_t> out;
        for (const masterinf_entry_t& entry : from) out.push_back({&entry, 0, true});
        return out;
    }
};

masterinf_entry_t master_entry(std::int32_t id) { return {id, 0, 0, 0.0f}; }

class SkillMenus : public camp_fixture {
protected:
    SkillMenus()
    {
        auto strike = skill(kStrike, 2);
        // This bit makes kStrike a basic attack: its row then offers kBasicAttackSkill as its key
        // in place of its own id.
        strike.flags_84 = 0x80;
        auto haze = skill(kHaze, 0, 40);
        // With this flag the devil list prints the "sealed" text, and the rate of 40 given above
        // must not show.
        haze.flags = 0x20;
        auto rest = skill(kRest);
        // The repos list picks skills by this bit in flags_82. Only kRest and kCalm carry it, so
        // that list has two rows although the table holds ten skills.
        rest.flags_82 = 0x20;
        auto calm = skill(kCalm);
        calm.flags_82 = 0x20;
        // Kind 55 makes the preview use a linked call. The 7 and 8 below are there to be replaced:
        // the preview must carry params[0] as its effective and another number as its value.
        calm.kind = 55;
        calm.effective = 7;
        calm.value = 8;
        calm.params[0] = 0x21000042;
        folder.write("btSkill", fld1_of(std::vector{skill(kSlash, 5), skill(kDrain, -10), strike,
                                                     skill(camp::kSummonSkill, 3),
                                                     skill(camp::kFoodToSweetsSkill), skill(kGust, 0, 25), haze,
                                                     skill(kWhisper), rest, calm}));
        auto easy = blank<info::difficultyinf_t>();
        easy.id = 2;
        // The free-skills bit: under difficulty 2 every cost reads 0, while difficulty 3 is in the
        // table without it.
        easy.flags = 0x02;
        auto hard = blank<info::difficultyinf_t>();
        hard.id = 3;
        folder.write("btDifficulty", fld1_of(std::vector{easy, hard}));
        // Names are keyed by the id in decimal: 268435472 is kSlash (0x10000010) and 16777232 is
        // kFox (0x01000010). A changed constant needs its key changed here as well.
        folder.write("btText", battle::test::text_document(R"({
            "0": {"37": "Skills", "38": "Devil", "60": "Repose", "128": "Cost", "129": "Level",
                  "130": "Lv %d", "137": "  sealed", "169": "  all"},
            "1": {"268435472": "Slash", "268435500": "Summon", "16777232": "Fox"}})"));
        ResetGameData();
        SetVar("Difficulty", 0);
        camp::InstallSkillMenus();
        io->skills = {master_entry(kSlash), master_entry(kDrain), master_entry(kStrike), master_entry(kMissing),
                      master_entry(camp::kSummonSkill)};
        io->devils = {master_entry(kGust), master_entry(kHaze), master_entry(kWhisper)};
        io->devil_flags = {true, true, false};
        // kDrain, kStrike, kMissing and kCalm are left out on purpose of the enabled checks.
        // kWhisper is in, so only its false devil flag can disable its row.
        io->usable = {kSlash, kGust, kHaze, kWhisper, camp::kSummonSkill, kRest};
    }
    // Runs before the members are destroyed, so the camp goes while the data folder, texts and
    // interface still exist. Tests that delete the body themselves rely on the pointer being null
    // afterwards, or it would be deleted twice.
    ~SkillMenus() override
    {
        if (auto* body = process::CampProcess().body) delete body;
        ResetGameData();
    }

    // The camp over the battle, with the list of the command open.
    std::shared_ptr<camp::itemlike_menu_t> open_list(std::int32_t command, std::shared_ptr<camp::io_t> over = nullptr)
    {
        if (open(camp::make_shared_camp_t(1), over ? over : io) == nullptr) return nullptr;
        core::frame_t frame = input_frame();
        top_menu()->on_decide(any::CAny(command), frame);
        return std::dynamic_pointer_cast<camp::itemlike_menu_t>(top_menu());
    }

    // Walks the rows until value_at returns null and skips those that hold no data, such as a
    // close row. Indices into the result therefore count data rows and can differ from the menu's
    // row numbers.
    static std::vector<std::shared_ptr<const camp::itemlike_data_t>> data_rows(camp::itemlike_menu_t& list)
    {
        std::vector<std::shared_ptr<const camp::itemlike_data_t>> out;
        for (std::int32_t row = 0; const any::CAny* value = list.menu->value_at(row); ++row)
            if (const camp::data_row_t* data = camp::data_row_of(*value)) out.push_back(data->first);
        return out;
    }
    static std::vector<std::u16string> notes(camp::itemlike_menu_t& list)
    {
        std::vector<std::u16string> out;
        for (const auto& row : data_rows(list)) out.push_back(row->note());
        return out;
    }
    // Asks each row anew on every call, so calling it twice on one open list shows a change of
    // state made in between.
    static std::vector<bool> enabled(camp::itemlike_menu_t& list)
    {
        std::vector<bool> out;
        for (const auto& row : data_rows(list)) out.push_back(row->enabled());
        return out;
    }
    // Decides the list's n-th data row.
    static void choose(camp::itemlike_menu_t& list, std::size_t n)
    {
        core::frame_t frame = input_frame();
        std::size_t seen = 0;
        // The counter grows only for data rows, because the null test comes first in the
        // condition. With n = 4 the fifth data row is decided, whatever other rows stand between.
        for (std::int32_t row = 0; const any::CAny* value = list.menu->value_at(row); ++row)
            if (camp::data_row_of(*value) != nullptr && seen++ == n) {
                list.on_decide(*value, frame);
                return;
            }
        ADD_FAILURE() << "no data row " << n;
    }

    data_folder_t folder;
    battle::test::battle_text_scope_t texts;
    std::shared_ptr<skill_battle_io_t> io = std::make_shared<skill_battle_io_t>();
};

TEST_F(SkillMenus, SkillListShowsCostsByTheirRule)
{
    struct case_t {
        const char* name;
        std::int32_t difficulty;
        std::vector<std::u16string> costs;
    };
    // The five notes follow io->skills in order. The negative cost prints "all", and kMissing,
    // which has no record, prints 0. With free skills even "all" becomes 0.
    const std::vector<case_t> cases = {
        {"no difficulty", 0, {u"   5", u"  all", u"   2", u"   0", u"   3"}},
        {"a difficulty without free skills", 3, {u"   5", u"  all", u"   2", u"   0", u"   3"}},
        {"a difficulty with free skills", 2, {u"   0", u"   0", u"   0", u"   0", u"   0"}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        SetVar("Difficulty", c.difficulty);
        const auto list = open_list(37);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(notes(*list), c.costs);
        EXPECT_EQ(data_rows(*list).front()->name(), u"Slash");
        EXPECT_EQ(list->plugin->caption(), u"Skills");
        // Closes this round's camp so that the next difficulty is read by a newly opened one.
        delete process::CampProcess().body;
    }
}

TEST_F(SkillMenus, SkillRowsOfferTheirShortcutAndTheirUse)
{
    const auto list = open_list(37);
    ASSERT_NE(list, nullptr);
    const auto rows = data_rows(*list);
    ASSERT_EQ(rows.size(), 5u);
    using key_t = std::pair<std::int32_t, std::int32_t>;
    EXPECT_EQ(rows[0]->key(), key_t(kSlash, 0));
    EXPECT_EQ(rows[2]->key(), key_t(camp::kBasicAttackSkill, 0)) << "a basic attack offers the unit's own";
    EXPECT_EQ(rows[3]->key(), key_t(kMissing, 0));
    // The second, third and fourth rows are off because their ids are not in usable; the missing
    // skill still keeps its id as key.
    EXPECT_EQ(enabled(*list), (std::vector<bool>{true, false, false, false, true}));
    choose(*list, 0);
    EXPECT_EQ(io->used, std::vector<std::int32_t>{kSlash});
}

TEST_F(SkillMenus, SkillListShowsAtMostFifteenRowsWithTheCloseRowOutsideABattle)
{
    struct case_t {
        std::size_t skills;
        bool battle;
        std::int32_t rows;
    };
    // Outside a battle one row is added for closing, then the total is capped at 15: 3 skills give
    // 4 rows, 14 give 15, and 20 would give 21 but stay at 15. The interface's battle flag decides
    // this, as the camp is opened with 1 in each case.
    for (const case_t c : {case_t{3, true, 3}, case_t{3, false, 4}, case_t{14, true, 14}, case_t{14, false, 15},
                           case_t{20, false, 15}}) {
        SCOPED_TRACE(testing::Message() << c.skills << " skills, battle " << c.battle);
        io->skills.assign(c.skills, master_entry(kSlash));
        io->battle = c.battle;
        ASSERT_NE(open(camp::make_shared_camp_t(1), io), nullptr);
        camp::skill_menu_t::plugin_t plugin(*camp::running_camp());
        EXPECT_EQ(plugin.visible_rows(), c.rows);
        delete process::CampProcess().body;
    }
}

TEST_F(SkillMenus, InTheCampEverySkillIsForReadingOnly)
{
    SetVar("Difficulty", 0);
    // Uses the plain camp interface, so the fixture's usable set plays no part. The rows are built
    // directly, and the devil row is disabled even though its flag is passed as true.
    ASSERT_NE(open(camp::make_shared_camp_t(0), std::make_shared<camp::camp_io_t>()), nullptr);
    camp::skill_menu_t::data_t slash(*camp::running_camp(), kSlash);
    camp::repos_menu_t::data_t rest(*camp::running_camp(), kRest);
    camp::devil_menu_t::data_t gust(*camp::running_camp(), kGust, true);
    EXPECT_FALSE(slash.enabled());
    EXPECT_FALSE(rest.enabled());
    EXPECT_FALSE(gust.enabled());
    EXPECT_EQ(slash.note(), u"   5");
}

TEST_F(SkillMenus, DevilListShowsRatesAndItsFlags)
{
    const auto list = open_list(38);
    ASSERT_NE(list, nullptr);
    // A rate of 25 prints as a percentage, the flagged kHaze prints its text although its rate is
    // 40, and a rate of 0 leaves the note empty.
    EXPECT_EQ(notes(*list), (std::vector<std::u16string>{u"    25%", u"  sealed", u""}));
    EXPECT_EQ(enabled(*list), (std::vector<bool>{true, true, false})) << "the list's flag disables the third";
    EXPECT_EQ(list->plugin->page_label(), u"Cost");
}

TEST_F(SkillMenus, ReposListTakesTheFlaggedSkillsOnlyWhileACompanionIsActive)
{
    const auto list = open_list(60);
    ASSERT_NE(list, nullptr);
    const auto rows = data_rows(*list);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->key().first, kRest);
    EXPECT_EQ(rows[1]->key().first, kCalm);
    EXPECT_EQ(enabled(*list), (std::vector<bool>{false, false})) << "no companion is active";
    // The companion is added while the list is open, and the same rows must change without being
    // rebuilt.
    store_sections().avalet.for_update().insert(kFox);
    EXPECT_EQ(enabled(*list), (std::vector<bool>{true, false})) << "the second is not usable";
}

TEST_F(SkillMenus, RowsShowTheBattlesPreviewBesideTheirDescription)
{
    const auto list = open_list(37);
    ASSERT_NE(list, nullptr);
    io->previewed.clear();  // the cursor's row was described as the list opened
    camp::holders_t holders;
    data_rows(*list).front()->show_description(holders);
    EXPECT_EQ(holders.size(), 2u) << "the description page and the preview";
    ASSERT_EQ(io->previewed.size(), 1u);
    EXPECT_EQ(io->previewed[0].id, kSlash);
    io->dim_preview = true;
    // Emptied so that the 3 counts this call alone.
    holders.clear();
    data_rows(*list).front()->show_description(holders);
    EXPECT_EQ(holders.size(), 3u) << "and the balloon's sheer";
}

TEST_F(SkillMenus, ReposRowsPreviewOnlyWhileEnabledAndAsTheirLinkedCall)
{
    store_sections().avalet.for_update().insert(kFox);
    // kCalm is not usable by default, and a disabled repos row asks for no preview, so both this
    // and the active companion are needed.
    io->usable.insert(kCalm);
    ASSERT_NE(open(camp::make_shared_camp_t(1), io), nullptr);
    camp::holders_t holders;
    camp::repos_menu_t::data_t(*camp::running_camp(), kRest).show_description(holders);
    camp::repos_menu_t::data_t(*camp::running_camp(), kCalm).show_description(holders);
    ASSERT_EQ(io->previewed.size(), 2u);
    EXPECT_EQ(io->previewed[0].value, 0) << "a plain repos skill is previewed as it is";
    // The linked call replaced the table's 8 here and its 7 in the next check, where params[0] now
    // stands.
    EXPECT_EQ(io->previewed[1].value, static_cast<std::int32_t>(0x220000f0));
    EXPECT_EQ(io->previewed[1].effective, 0x21000042);
    io->previewed.clear();
    store_sections().avalet.for_update().clear();
    camp::repos_menu_t::data_t(*camp::running_camp(), kCalm).show_description(holders);
    EXPECT_TRUE(io->previewed.empty()) << "no companion is active: the row is disabled";
}

TEST_F(SkillMenus, SummonListCallsTheCompanionsNotLeftOut)
{
    auto& companions = dvalet_section_for_update();
    companions[kFox].levels.level = 7;
    companions[kOwl].leaves_on_reset = true;
    // The bare index expression creates the entry, which is enough to list kToad. No level is set,
    // and its row reads "Lv 1".
    companions[kToad];
    const auto list = open_list(93);
    ASSERT_NE(list, nullptr);
    const auto rows = data_rows(*list);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->name(), u"Fox");
    EXPECT_EQ(notes(*list), (std::vector<std::u16string>{u"Lv 7", u"Lv 1"}));
    // kToad is off because can_call_companion refuses it, although the summon skill itself is
    // usable.
    EXPECT_EQ(enabled(*list), (std::vector<bool>{true, false}));
    EXPECT_EQ(rows[0]->key(), (std::pair<std::int32_t, std::int32_t>(camp::kSummonSkill, kFox)));
    EXPECT_EQ(rows[1]->colour(false), camp::kMarkedSummonColour) << "marked whatever its state";
    EXPECT_EQ(list->plugin->caption(), u"Summon");
    choose(*list, 0);
    EXPECT_EQ(io->used, std::vector<std::int32_t>{kFox});
    EXPECT_EQ(sounds.back(), u"se001");
}

TEST_F(SkillMenus, SummonRowsAreDisabledWhileTheSummonSkillIsNot)
{
    dvalet_section_for_update()[kFox];
    // kFox could be called, so the skill's absence from usable is the only reason for the disabled
    // row and its empty (0, 0) key.
    io->usable.erase(camp::kSummonSkill);
    const auto list = open_list(93);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(enabled(*list), std::vector<bool>{false});
    EXPECT_EQ(data_rows(*list).front()->key(), (std::pair<std::int32_t, std::int32_t>(0, 0)));
}

TEST_F(SkillMenus, ChoosingTheSummonSkillOpensTheSummonListBesideIt)
{
    dvalet_section_for_update()[kFox];
    std::shared_ptr<menu2::CLongCancel> held;
    // Taken before the list opens and set to 0, so that the later 1 can only come from what
    // follows.
    menu2::AcquireLongCancel(held, true);
    held->state = 0;
    const auto list = open_list(37);
    ASSERT_NE(list, nullptr);
    sounds.clear();
    // Index 4 is kSummonSkill, the last of the five skills the fixture lists.
    choose(*list, 4);
    const auto summons = std::dynamic_pointer_cast<camp::itemlike_menu_t>(top_menu());
    ASSERT_NE(summons, list);
    ASSERT_NE(summons, nullptr);
    EXPECT_EQ(summons->plugin->caption(), u"Summon");
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se001"});
    EXPECT_EQ(held->state, 1u) << "the press still held from the skill list must not act on the new list";
    EXPECT_TRUE(io->used.empty());
}

TEST_F(SkillMenus, TheFoodToSweetsSkillBuzzesWhileNoListCanOpen)
{
    io->skills = {master_entry(camp::kFoodToSweetsSkill)};
    // Marked usable so the interface does not refuse it; the buzz then comes from there being no
    // list to open, and the skill list stays on top.
    io->usable = {camp::kFoodToSweetsSkill};
    const auto list = open_list(37);
    ASSERT_NE(list, nullptr);
    sounds.clear();
    choose(*list, 0);
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se003"});
    EXPECT_TRUE(io->used.empty()) << "the skill is used on a chosen food, never at once";
    EXPECT_EQ(top_menu(), list);
}

}  // namespace
}  // namespace rothmel::test::skill_list_tests
