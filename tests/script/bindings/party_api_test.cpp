// The party's script functions: players, levels, companions, youkon and youriki as scripts call
// them, over small tables of their own.
#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "script/bindings/party_api.h"
#include "script/bindings/store_api.h"
#include "script/script_test_support.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/game_reset.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/status_record.h"

namespace {

struct ScriptCase {
    const char* what;
    std::string chunk;
    std::string expected;
};

constexpr std::int32_t kPartyValet = 0x01000201;
constexpr std::int32_t kPartyEnemy = 0x01000202;  // a unit kind that takes no youriki
// Stands outside the fixture because the reader's lambda captures nothing; each SetUp replaces the
// whole map.
std::map<std::uint32_t, std::int32_t> party_tuning;

// Gives each test its own tuning values and tables and a freshly reset store, then starts the
// script. Tests prepare state in the store, run chunks with Eval and compare the text of the
// result.
class PartyApiTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // The expectations below follow from these: player levels stop at 5 and youriki at 80.
        party_tuning = {{6, 5}, {7, 9}, {197, 2}, {198, 30}, {200, 80}};
        // Static because the installed pointer is used long after SetUp has returned.
        static const rothmel::config::tuning_reader_t reader{
            [](std::uint32_t id, std::int32_t fallback) {
                const auto it = party_tuning.find(id);
                // An id the map lacks gets the caller's own fallback, as all float values do.
                return it != party_tuning.end() ? it->second : fallback;
            },
            [](std::uint32_t, float fallback) { return fallback; }};
        rothmel::config::install_tuning_reader(&reader);
        auto valet = rothmel::test::blank<rothmel::info::unitinf_t>();
        valet.id = kPartyValet;
        valet.type = 1;
        valet.valet_min_level = 3;
        auto enemy = rothmel::test::blank<rothmel::info::unitinf_t>();
        enemy.id = kPartyEnemy;
        enemy.type = 2;
        enemy.reserved_69[4] = 0x04;
        // Level n begins at 100 * (n - 1): records 0 to 9, so level 9 is the table's last.
        std::vector<rothmel::info::levelinf_t> levels;
        for (int n = 0; n < 10; ++n) {
            auto record = rothmel::test::blank<rothmel::info::levelinf_t>();
            // Records 0 and 1 both begin at 0, since the formula would give -100 for n = 0. Record
            // 4 holds 300 and record 9 holds 800.
            record.exp = n <= 1 ? 0 : 100 * (n - 1);
            levels.push_back(record);
        }
        auto master = rothmel::test::blank<rothmel::info::masterinf_t>();
        master.id = kPartyValet;
        master.entries[0] = {0x11000001, 0, 5, 0.0f};
        // This entry alone gives the ranks: the limit the youriki test expects is its 2, not the 5
        // above, and rank 2 answers its 0x11000002, which is 285212674 in decimal.
        master.entries[1] = {0x11000002, 0x7FFF, 2, 0.0f};
        Write("btUnit", rothmel::test::fld1_of(std::vector{valet, enemy}));
        Write("btLevel", rothmel::test::fld1_of(levels));
        Write("btMaster", rothmel::test::fld1_of(std::vector{master}));
        rothmel::ResetGameData();
        Start();
    }
    void TearDown() override
    {
        rothmel::ResetGameData();
        // The HP source and the tuning reader belong to the process, not the fixture; left in
        // place they would reach into the next test.
        PlayerMaximumHpSource() = nullptr;
        rothmel::config::install_tuning_reader(nullptr);
        ScriptTest::TearDown();
    }
    // The stream is a temporary, so the file is closed and complete when the call returns.
    void Write(const std::string& table, const rothmel::test::bytes_t& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(folder_) / "data");
        std::ofstream(std::filesystem::path(folder_) / "data" / (table + ".dat"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Runs the cases in order on one store and one script state, so a case may build on what the
    // one before left; moving or removing one can change later answers.
    void ExpectCases(const std::vector<ScriptCase>& cases)
    {
        for (const ScriptCase& c : cases)
            EXPECT_EQ(Eval(c.chunk), c.expected) << c.what;
    }
    // Makes the companion's record, or resets the levels of the one it has and leaves its other
    // fields. The level goes in twice, as the current and the best one.
    static rothmel::dvalet_record_t& Valet(std::int32_t level = 1, std::int32_t exp = 0)
    {
        rothmel::dvalet_record_t& record = rothmel::dvalet_section_for_update()[kPartyValet];
        record.kind_id = kPartyValet;
        record.levels = {level, level, exp};
        return record;
    }
};

TEST_F(PartyApiTest, TheActivePlayersNeighboursWrapAround)
{
    struct Case {
        const char* what;
        std::set<std::int32_t> present;
        std::int32_t active;
        bool forward;
        std::int32_t expected;
    };
    // An answer of 0 means there is nobody to change to. An absent active player does not count
    // from its own place: with 2, 5 and 9 present, 7 goes to 2 and not to 9.
    const Case cases[] = {
        {"next from the highest wraps to the lowest", {2, 5, 9}, 9, true, 2},
        {"previous from the lowest wraps to the highest", {2, 5, 9}, 2, false, 9},
        {"next in the middle", {2, 5, 9}, 2, true, 5},
        {"an absent active player starts from the lowest", {2, 5, 9}, 7, true, 2},
        {"one present and active player: no change", {4}, 4, true, 0},
        {"one present and active player backwards", {4}, 4, false, 0},
        {"nobody present", {}, 0, true, 0},
    };
    for (const Case& c : cases) {
        rothmel::store_sections().exist.for_update() = c.present;
        // Variable 0 holds the active player.
        rothmel::set_ivalue(0, c.active);
        EXPECT_EQ(rothmel::bindings::NeighbourPlayer(c.forward), c.expected) << c.what;
    }
}

TEST_F(PartyApiTest, PlayerLevelsStayInsideTheCapAndTheTable)
{
    // The level setters answer 2 for a new best level, 1 for a rise below the best and -1 for a
    // fall. Experience 250 lies between the starts of level 3 (200) and level 4 (300), so it lifts
    // level 1 to 3, and the answer is 1 because the best level is 5.
    ExpectCases({
        {"entering with id 0 is refused", "return BTL_EnterPlayer(0)", "false"},
        {"leaving with id 0 is refused", "return BTL_LeavePlayer(0)", "false"},
        {"entering twice keeps one", "BTL_EnterPlayer(5); return BTL_EnterPlayer(5)", "true"},
        {"present", "return BTL_IsExistPlayer(5)", "true"},
        {"left", "BTL_LeavePlayer(5); return BTL_IsExistPlayer(5)", "false"},
        {"raising to a new best level", "return BTL_SetPlayerLevel(4)", "2"},
        {"the experience moves to the level's start", "return BTL_GetPlayerExp()", "300"},
        {"above the cap sets the cap", "BTL_SetPlayerLevel(99); return BTL_GetPlayerLevel()", "5"},
        {"level 0 falls to level 1", "return BTL_SetPlayerLevel(0)", "-1"},
        {"with experience 0", "return BTL_GetPlayerLevel() .. ' ' .. BTL_GetPlayerExp()", "1 0"},
        {"the best level stays", "return BTL_GetPlayerBestLevel()", "5"},
        {"experience below level 2's start is level 1", "BTL_SetPlayerExp(99); return BTL_GetPlayerLevel()", "1"},
        {"experience finds its level", "return BTL_SetPlayerExp(250)", "1"},
        {"negative experience is 0", "BTL_SetPlayerExp(-7); return BTL_GetPlayerExp()", "0"},
        {"no status yet: not alive", "return BTL_IsPlayerAlive()", "false"},
    });
    // Being alive needs 1 HP, not merely more than 0.
    rothmel::status_instance().for_update().hp = 0.5;
    EXPECT_EQ(Eval("return BTL_IsPlayerAlive()"), "false");
    rothmel::status_instance().for_update().hp = 1.0;
    EXPECT_EQ(Eval("return BTL_IsPlayerAlive()"), "true");
}

TEST_F(PartyApiTest, ValetsAnswerNeutrallyWithoutTheRecord)
{
    // Setting the level of a missing companion makes no record, as the last case shows. Its level
    // reads 0, yet its experience span is that of level 1: 100 - 0 = 100.
    ExpectCases({
        {"no such valet", "return BTL_IsValetExist(0x01000201)", "false"},
        {"its level", "return BTL_GetValetLevel(0x01000201)", "0"},
        {"setting its level", "return BTL_SetValetLevel(0x01000201, 4)", "0"},
        {"its span counts from level 1", "return BTL_GetTenderExp(0x01000201)", "100"},
        {"alive without a status entry", "return _BTL_IsValetAlive(0x01000201)", "true"},
        {"id 0 is no valet", "return _BTL_IsValetAlive(0)", "false"},
        {"erasing id 0", "return BTL_EraseValet(0)", "false"},
        {"the minimum level of a companion kind", "return BTL_GetValetMinLevel(0x01000201)", "3"},
        {"other kinds have none", "return BTL_GetValetMinLevel(0x01000202)", "0"},
        {"the cap is the same for all", "return _BTL_GetValetMaxLevel(0.5)", "9"},
        {"a bogy is never set", "return _BTL_SetBogy(1)", "false"},
        {"nothing counted", "return BTL_GetValetCount()", "0"},
    });
}

TEST_F(PartyApiTest, ValetLevelsAndExperienceFollowTheTable)
{
    Valet(2, 150);
    rothmel::store_unit_hp(kPartyValet, 0.5);
    // The level 4 span is 400 - 300 = 100. Experience 120 is past level 2's start at 100, a fall
    // from 9 that answers -1; 100 more makes 220, level 3, a rise below the best of 9 that answers
    // 1.
    ExpectCases({
        {"its HP below 1", "return _BTL_IsValetAlive(0x01000201)", "false"},
        {"raising its level", "return BTL_SetValetLevel(0x01000201, 4)", "2"},
        {"the span of level 4", "return BTL_GetTenderExp(0x01000201)", "100"},
        {"the cap holds", "BTL_SetValetLevel(0x01000201, 50); return BTL_GetValetLevel(0x01000201)", "9"},
        {"at the table's last level the span is 0", "return BTL_GetTenderExp(0x01000201)", "0"},
        {"experience sets the level", "return BTL_SetValetExp(0x01000201, 120) .. ' ' .. BTL_GetValetLevel(0x01000201)",
         "-1 2"},
        {"adding experience", "return BTL_AddValetExp(0x01000201, 100) .. ' ' .. BTL_GetValetExp(0x01000201)", "1 220"},
        {"counted", "return BTL_GetValetCount()", "1"},
        {"erased", "return tostring(BTL_EraseValet(0x01000201)) .. ' ' .. tostring(BTL_IsValetExist(0x01000201))",
         "true false"},
    });
}

TEST_F(PartyApiTest, ExperienceSumsSaturateInsteadOfWrapping)
{
    Valet(9, 2147483647);
    // The sum stops at the largest 32-bit value. Wrapped, it would be negative and could take the
    // level down with it.
    EXPECT_EQ(Eval("BTL_AddValetExp(0x01000201, 1); return BTL_GetValetExp(0x01000201)"), "2147483647");
    EXPECT_EQ(Eval("return BTL_GetValetLevel(0x01000201)"), "9");
}

TEST_F(PartyApiTest, YoukonIsClampedAndReturnsTheChange)
{
    // Slots 0 to 3. Slot 0 stays out of the sum, 10 + 20 + 5 = 35.
    Valet().youkon = {3, 10, 20, 5};
    // Each slot's limit is what the others leave of the total of 50: slot 2 may hold 50 - 10 - 5 =
    // 35, so asking for 99 adds 15. That fills the total, and slot 1 can take nothing more. For
    // the player, 990 + 20 stops at 999, a change of 9.
    ExpectCases({
        {"the player's limit", "return BTL_GetYoukonLimit()", "999"},
        {"a negative value stores 0", "BTL_SetYoukon(-5); return BTL_GetYoukon()", "0"},
        {"setting returns the change", "return BTL_SetYoukon(990)", "990"},
        {"adding past the limit stops there", "return BTL_AddYoukon(20) .. ' ' .. BTL_GetYoukon()", "9 999"},
        {"a huge amount saturates before the clamp", "BTL_SetYoukon(990); return BTL_AddYoukon(2147483647)", "9"},
        {"adding 0 changes nothing", "return BTL_AddYoukon(0)", "0"},
        {"slot 4 reads the sum of slots 1 to 3", "return _BTL_GetValetYoukon(0x01000201, 4)", "35"},
        {"slot 5 reads 0", "return _BTL_GetValetYoukon(0x01000201, 5)", "0"},
        {"a slot's limit", "return _BTL_GetValetYoukonLimit(0x01000201, 2)", "35"},
        {"slot 4's limit is the total", "return _BTL_GetValetYoukonLimit(0x01000201, 4)", "50"},
        {"slot 4 cannot be set", "return BTL_SetValetYoukon(0x01000201, 4, 1)", "0"},
        {"nor slot -1", "return BTL_SetValetYoukon(0x01000201, -1, 1)", "0"},
        {"setting clamps to the slot's limit", "return BTL_SetValetYoukon(0x01000201, 2, 99)", "15"},
        {"adding a huge amount saturates first", "return BTL_AddValetYoukon(0x01000201, 1, 2147483647)", "0"},
        {"the slots are full", "return _BTL_GetValetYoukon(0x01000201, 4)", "50"},
        {"setting below 0 stores 0", "return BTL_SetValetYoukon(0x01000201, 3, -4)", "-5"},
        {"adding to a missing valet", "return BTL_AddValetYoukon(0x01000202, 1, 5)", "0"},
        {"no cost for slot 4", "return BTL_ComputeAddYoukonCost(0x01000201, 4, 5)", "0"},
    });
}

TEST_F(PartyApiTest, YourikiAndItsRanksStayInsideTheirLimits)
{
    Valet();
    // The setters return the change and not the new value: going from 0 towards 500 stops at 80,
    // and removing the entry gives -80. Seven ranks added to 0 stop at the limit of 2.
    ExpectCases({
        {"the youriki limit is the largest requirement", "return BTL_GetValetYourikiLimit()", "80"},
        {"setting clamps", "return BTL_SetValetYouriki(0x01000201, 500)", "80"},
        {"adding a huge amount saturates first", "return BTL_AddValetYouriki(0x01000201, 2147483647)", "0"},
        {"id 0 changes nothing", "return BTL_SetValetYouriki(0, 5)", "0"},
        {"0 removes the entry", "return BTL_SetValetYouriki(0x01000201, 0)", "-80"},
        {"and reads 0", "return BTL_GetValetYouriki(0x01000201)", "0"},
        {"the rank limit comes from the master record", "return BTL_GetValetYourikiRankLimit(0x01000201)", "2"},
        {"ranks clamp to it", "return BTL_AddValetYourikiRank(0x01000201, 7)", "2"},
        {"the rank's skill", "return BTL_GetValetYourikiRankSkill(0x01000201, 2)", "285212674"},
        {"a rank without a skill", "return BTL_GetValetYourikiRankSkill(0x01000201, 1)", "0"},
        {"rank 16 is out of range", "return BTL_GetValetYourikiRankSkill(0x01000201, 16)", "0"},
        {"id 0 takes youriki", "return _BTL_IsActiveYouriki(0)", "true"},
        {"a kind marked so does not", "return _BTL_IsActiveYouriki(0x01000202)", "false"},
        {"an unknown kind does not", "return _BTL_IsActiveYouriki(0x01000299)", "false"},
        {"no valet at the cap", "return BTL_CheckYouriki()", "false"},
        {"never the demo", "return BTL_IsDemoMode()", "false"},
    });
    // Only the level changes here, so reaching the cap is what turns the answer to true.
    Valet(9);
    EXPECT_EQ(Eval("return BTL_CheckYouriki()"), "true");
}

TEST_F(PartyApiTest, TestStatusTwoScalesTheMaximumHp)
{
    PlayerMaximumHpSource() = [] { return 200.0; };
    struct Case {
        const char* what;
        const char* rate;
        double hp;
    };
    // A rate of 1 or more stores DBL_MAX without regard to the maximum. Below that 0.5 is added to
    // the product and left there, so 200 * 0.5 gives 100.5; a result under 1 becomes 1.
    const Case cases[] = {
        {"1 is full", "1", DBL_MAX},
        {"above 1 is full", "3", DBL_MAX},
        {"0 leaves 1", "0", 1.0},
        {"half of 200, rounded", "0.5", 100.5},
        {"NaN leaves 1", "QuietNaN", 1.0},
    };
    for (const Case& c : cases) {
        // A call that raised an error would leave the HP of the case before, so the loop stops
        // there.
        ASSERT_EQ(Eval(std::string("_BTL_TestStatus2(3, ") + c.rate + ", 7, 2, 4, 0, 0, 0, 0)"), "nil") << c.what;
        EXPECT_EQ(rothmel::status_instance().get().hp, c.hp) << c.what;
    }
    const rothmel::status_t& status = rothmel::status_instance().get();
    EXPECT_EQ(status.mp, 7);
    EXPECT_EQ(status.tp, 4);
    EXPECT_EQ(status.dp, 2.0f);
    // The first argument is the level, and the experience moves to its start, 100 * (3 - 1) = 200.
    EXPECT_EQ(Eval("return BTL_GetPlayerLevel() .. ' ' .. BTL_GetPlayerExp()"), "3 200");
    EXPECT_NE(Eval("_BTL_TestStatus2(3, 1, 7, 2, 4)").find("argument #6 is '[no object]'; 'number' expected"),
              std::string::npos);
}

TEST_F(PartyApiTest, ArgumentsAreCheckedByTheFramesRules)
{
    // pcall turns the error into a second result, which select picks. The texts are compared
    // whole, line ends included.
    ExpectCases({
        {"one argument too many", "return select(2, pcall(BTL_GetYoukon, 1))",
         "error in function 'BTL_GetYoukon'.\n     argument #1 is 'number'; '[no object]' expected.\n"},
        {"a missing argument", "return select(2, pcall(BTL_SetValetYoukon, 1, 2))",
         "error in function 'BTL_SetValetYoukon'.\n     argument #3 is '[no object]'; 'number' expected.\n"},
        {"a numeric string passes", "return BTL_SetYoukon('12')", "12"},
    });
}

}  // namespace
