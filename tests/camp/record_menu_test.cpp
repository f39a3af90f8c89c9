// The records: which rows the two lists make from the race table, the companions and the races
// former companions left, in which order and colour, what their number cells read, and the menu
// that opens them in the barn.
#include "camp/menus/record_menu.h"

#include "battle/text/battle_text_fixture.h"
#include "camp/camp_io.h"
#include "camp_fixture.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/store/game_reset.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/store_rules_fixture.h"

namespace rothmel::test {
namespace {

constexpr std::int32_t kRecordFox = 0x01000010;
constexpr std::int32_t kRecordOwl = 0x01000011;
constexpr std::int32_t kRecordHare = 0x01000012;
constexpr std::int32_t kRecordNewt = 0x01000013;
constexpr std::uint32_t kCompanionRow = 0x20020;
constexpr std::uint32_t kMarkedRow = 0x21000020;
constexpr std::uint32_t kUnmarkedRow = 0x40;

info::racenoinf_t race_row(std::uint32_t low, std::int32_t unit, std::int32_t race)
{
    return {low, static_cast<std::uint32_t>(unit), race};
}

class RecordMenu : public camp_fixture {
protected:
    RecordMenu()
    {
        std::vector<info::levelinf_t> levels;
        for (int n = 0; n < 20; ++n) {
            auto record = blank<info::levelinf_t>();
            record.exp = n <= 1 ? 0 : 100 * (n - 1);
            levels.push_back(record);
        }
        folder.write("btLevel", fld1_of(levels));
        // In key order (the unit id is the high half): an unmarked and two marked race rows, then
        // the companion units (fox and owl of race 3, hare of race 4; the newt has no row).
        folder.write("btRaceNo", fld1_of(std::vector{race_row(kUnmarkedRow, 0, 6), race_row(kMarkedRow, 0, 4),
                                                     race_row(kMarkedRow, 0x100, 5), race_row(kCompanionRow, kRecordFox, 3),
                                                     race_row(kCompanionRow, kRecordOwl, 3), race_row(kCompanionRow, kRecordHare, 4)}));
        folder.write("btText", battle::test::text_document(R"({
            "0": {"43": "Back", "75": "Records", "76": "Companions", "77": "Races", "149": "Youkon", "163": "Youriki",
                  "192": "unknown", "202": ["Build-up", "", "", "Lv"]},
            "1": {"16777232": ["Fox", "", "d-fox"], "16777233": ["Owl", "", "e-owl"], "16777235": ["Newt", "", "a-newt"]},
            "9": {"3": ["Fox kin", "", "c-fox"], "4": ["Hares", "", "f-hare"], "5": ["Moths", "", "b-moth"],
                  "6": ["Crows", "", "0-crow"]}})"));
        ResetGameData();
        camp::InstallRecordMenu();
    }
    ~RecordMenu() override
    {
        if (auto* body = process::CampProcess().body) delete body;
        ResetGameData();
    }

    static void join(std::int32_t unit, std::array<std::int32_t, 4> youkon = {})
    {
        dvalet_record_t& record = dvalet_section_for_update()[unit];
        record.kind_id = unit;
        record.youkon = youkon;
    }
    static void leave_race(std::int32_t race, build_record_t record) { store_sections().build.for_update()[race] = record; }

    struct shown_t {
        std::int32_t id;
        bool inactive;
        std::int32_t kind;
        bool operator==(const shown_t&) const = default;
    };
    static std::vector<shown_t> listed(bool second)
    {
        std::vector<shown_t> out;
        for (const camp::record_entry_t& entry : camp::record_entries(second)) out.push_back({entry.id, entry.inactive, entry.kind});
        return out;
    }

    data_folder_t folder;
    battle::test::battle_text_scope_t texts;
};

TEST_F(RecordMenu, WithoutCompanionsTheRacesListShowsFormerCompanionsAndMarkedRaces)
{
    leave_race(3, {250, 7, 1, {0, 5, 10, 0}});
    // By sort text: moths (b), fox kin (c), hares (f); the crows' row is not marked.
    EXPECT_EQ(listed(true), (std::vector<shown_t>{{5, true, 0}, {3, true, 1}, {4, true, 0}}));
    EXPECT_EQ(camp::record_summary(1, camp::inactive_record_stats(&build_section().at(3))), u"       3       7      15");
    // The unknown text three places right of the middle of 24.
    EXPECT_EQ(camp::record_summary(0, camp::inactive_record_stats(nullptr)), u"           unknown      ");
}

TEST_F(RecordMenu, ACompanionOfNowStandsForItsRaceOnceAndARacelessOneStandsAlone)
{
    join(kRecordFox, {0, 5, 5, 5});
    join(kRecordOwl);
    join(kRecordNewt);
    leave_race(3, {250, 7, 1, {}});
    // The owl shares the fox's race and comes after it; the newt has no race; race 3's stored
    // values give way to the fox.
    EXPECT_EQ(listed(true), (std::vector<shown_t>{{kRecordNewt, false, 2}, {5, true, 0}, {kRecordFox, false, 2}, {4, true, 0}}));
    EXPECT_EQ(camp::active_record_stats(kRecordFox)[2], 15);
    EXPECT_EQ(camp::active_record_stats(0), (std::array<std::int32_t, 3>{0, 0, 0}));
}

TEST_F(RecordMenu, TheUnitsListFollowsTheTableGreyUntilTheUnitJoined)
{
    join(kRecordOwl);
    EXPECT_EQ(listed(false), (std::vector<shown_t>{{kRecordFox, false, 0}, {kRecordOwl, false, 1}, {kRecordHare, false, 0}}));
}

TEST_F(RecordMenu, NumbersAndColumnHeadsKeepTheirWidths)
{
    EXPECT_EQ(camp::record_summary(2, {123456789, -5, 0}), u"123456789      -5       0");
    // Heads are padded by their UTF-8 bytes: two-byte letters count twice, three-byte ones thrice.
    EXPECT_EQ(camp::record_columns_line({u"Lv", u"\u0420\u0430\u043d\u0433", u"\u65e5\u672c"}),
              u"      Lv\u0420\u0430\u043d\u0433  \u65e5\u672c");
    EXPECT_EQ(camp::record_columns_line({u"ninechars", u"", u"x"}), u"ninechars               x");
}

TEST_F(RecordMenu, TheBarnsRecordsOpenAListAndAChoiceClosesIt)
{
    join(kRecordOwl);
    ASSERT_NE(open(std::make_shared<camp::barn_t>(u""), std::make_shared<camp::camp_io_t>()), nullptr);
    core::frame_t frame = input_frame();
    top_menu()->on_decide(any::CAny(75), frame);
    auto records = std::dynamic_pointer_cast<camp::record_menu_t>(top_menu());
    ASSERT_TRUE(records);
    // Under the heading: the two lists and the close row.
    std::vector<std::int32_t> values;
    for (std::int32_t row = 0; row < records->menu->grid().GetRowCount(); ++row)
        if (const any::CAny* value = records->menu->value_at(row); value != nullptr && value->kind() == any::CAny::kInt32)
            values.push_back(value->ReadInt());
    EXPECT_EQ(values, (std::vector<std::int32_t>{76, 77, 43}));

    sounds.clear();
    frame = input_frame();
    records->on_decide(any::CAny(76), frame);
    auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(top_menu());
    ASSERT_TRUE(list);
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se001"});
    std::vector<std::u16string> names;
    const any::CAny* chosen = nullptr;
    for (std::int32_t row = 0; const any::CAny* value = list->menu->value_at(row); ++row)
        if (const camp::data_row_t* data = camp::data_row_of(*value)) {
            names.push_back(data->first->name());
            if (chosen == nullptr) chosen = value;
        }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Fox", u"Owl", u""}));
    ASSERT_NE(chosen, nullptr);
    frame = input_frame();
    list->on_decide(*chosen, frame);
    list.reset();
    step_camp();
    EXPECT_EQ(top_menu(), records) << "the choice closes the list";

    sounds.clear();
    frame = input_frame();
    records->on_decide(any::CAny(43), frame);
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se002"});
    const std::weak_ptr<camp::record_menu_t> closed = records;
    records.reset();
    step_camp();
    EXPECT_TRUE(closed.expired()) << "the close row removes the records";
}

}  // namespace
}  // namespace rothmel::test
