// The turn's gains shown one by one over a headless presentation: each list of the floor's battle
// state drained into one chain of named reports, equal records reported once, the log lines and
// the scene scripts' "BtlArg0" and "BtlArg1" set as the reports play, and the token that keeps the
// driver busy gone once they have.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/battle_reports.h"
#include "battle/demo_battle_fixture.h"
#include "battle/kotodama.h"
#include "battle/text/battle_text_fixture.h"
#include "dungeon/floor.h"
#include "framework/core.h"
#include "framework/frame.h"
#include "framework/layer3d.h"
#include "presentation/interface/cockpit.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"
#include "script/host/script_variables.h"
#include "zentlib/store/save_document.h"

namespace rothmel::battle::test {

namespace battle_reports_test {

// Neither number is a cell count of the floor built in SetUp, which the tests ask for its own
// size.
constexpr std::int32_t kReportWidth = 10;
constexpr std::int32_t kReportHeight = 8;
// The variant sits in the hex digit after 08 and the stage in the low digits: 3 is the variant and
// 0x78 is stage 120. In decimal the id is 137363576, the key of its name in the text table of
// SetUp, so the two must change together.
constexpr std::uint32_t kReportKotodama = 0x08300078;

// Reports are drained from the global dungeon state into facade_, frames run through core_, and
// the log is read back from implement_.
class battle_reports : public demo_battle_fixture {
protected:
    void SetUp() override
    {
        demo_battle_fixture::SetUp();
        folder_.write("btText", text_document(R"({
            "1": {"137363576": "Word of Ash"},
            "2": {"206": "Learned <item>!", "207": "Gained a youkon.", "208": "Gained <num> youkon."}
        })"));
        ASSERT_TRUE(stratum::build_room_floor(system_.floor_holder, {1, 2, 3, 4}, nullptr, nullptr, 4, 4));
        width_ = system_.floor()->width();
        core_ = make_pre_shared<core::core_t>(&layer_);
        implement_ = Interface::make_implement(*core_, &layer_, Interface::floor_extent_t{width_, system_.floor()->height()});
        facade_ = std::make_unique<Interface::interface_t>(implement_);
        // No report here sets -7, so a variable that still holds it after play_out was not
        // touched.
        SetVar("BtlArg0", -7);
        SetVar("BtlArg1", -7);
    }
    void TearDown() override
    {
        // Released in the reverse of the order they were made: the interface holds the implement,
        // which was built on the core.
        facade_.reset();
        implement_.reset();
        core_.reset();
        demo_battle_fixture::TearDown();
    }

    // Plays the presentation out: a few seconds of frames.
    void play_out()
    {
        // Forty frames of 0.125 seconds make five seconds, which must outlast the longest chain
        // queued here; the check below fails while a report is still waiting.
        for (int i = 0; i < 40; ++i) {
            core::frame_t record;
            record.running = record.advancing = true;
            record.delta = record.elapsed = 0.125;
            core_->advancers.advance_all(record);
        }
        EXPECT_TRUE(facade_->get_container()->engine->is_empty());
    }

    std::vector<std::u16string> logged() const
    {
        std::vector<std::u16string> lines;
        for (const Interface::cockpit_t::log_entry_t& entry : implement_->cockpit->history)
            lines.emplace_back(entry.text.view());
        return lines;
    }

    battle_text_scope_t texts_;
    system_t system_;
    std::int32_t width_ = 0;
    core::has_3d_t layer_;
    std::shared_ptr<core::core_t> core_;
    std::shared_ptr<Interface::implement_t> implement_;
    std::unique_ptr<Interface::interface_t> facade_;
};

TEST_F(battle_reports, youkon_on_one_cell_is_one_report_with_its_count)
{
    // Cell 5 occurs three times and cell 9 once, and the last 5 is counted with the first two
    // although 9 stands between them. That makes two reports: text 208 with the number 3, then
    // text 207 for the single one.
    dung2_instance().youkon_queue = {5, 5, 9, 5};
    // The driver keeps only a weak copy: the queued reports hold the token.
    const std::weak_ptr<const void> token = report_youkon(system_, *facade_);
    EXPECT_FALSE(token.expired());
    EXPECT_TRUE(dung2_instance().youkon_queue.empty());
    play_out();
    EXPECT_TRUE(token.expired()) << "the driver is busy no longer once every report has played";
    EXPECT_EQ(logged(), (std::vector<std::u16string>{u"Gained 3 youkon.", u"Gained a youkon."}));
    EXPECT_EQ(GetVar("BtlArg1"), 1) << "the last report's count";
    EXPECT_EQ(GetVar("BtlArg0"), -7) << "youkon leaves BtlArg0 alone";
}

TEST_F(battle_reports, a_kotodama_tells_its_stage_and_variant_once_for_equal_records)
{
    dung2_instance().kotodama_queue = {{static_cast<std::int32_t>(kReportKotodama), 3},
                                       {static_cast<std::int32_t>(kReportKotodama), 3}};
    ASSERT_NE(report_kotodama(system_, *facade_), nullptr);
    EXPECT_TRUE(dung2_instance().kotodama_queue.empty());
    play_out();
    ASSERT_EQ(logged().size(), 1u);
    EXPECT_NE(logged()[0].find(u"Word of Ash"), std::u16string::npos);
    EXPECT_EQ(GetVar("BtlArg0"), 120);
    EXPECT_EQ(GetVar("BtlArg1"), 3);
}

TEST_F(battle_reports, a_capture_tells_the_kind_only)
{
    dung2_instance().capture_queue = {static_cast<std::uint32_t>(kDemoSlime), 4};
    ASSERT_NE(report_captures(system_, *facade_), nullptr);
    EXPECT_TRUE(dung2_instance().capture_queue.empty());
    play_out();
    EXPECT_EQ(GetVar("BtlArg0"), kDemoSlime);
    // The 4 in the queue reaches neither variable.
    EXPECT_EQ(GetVar("BtlArg1"), -7);
}

TEST_F(battle_reports, empty_lists_queue_nothing)
{
    // With nothing to report the answer is null, so a driver gets no token to wait on.
    EXPECT_EQ(report_captures(system_, *facade_), nullptr);
    EXPECT_EQ(report_youkon(system_, *facade_), nullptr);
    EXPECT_EQ(report_kotodama(system_, *facade_), nullptr);
    EXPECT_TRUE(facade_->get_container()->engine->is_empty());
}

TEST_F(battle_reports, a_cell_number_off_the_grid_is_the_missing_point)
{
    // A cell number is z times the width plus x, so width + 2 is cell 2, 1. The cell count is the
    // first number past the grid.
    const auto count = static_cast<std::uint32_t>(width_ * system_.floor()->height());
    EXPECT_EQ(report_point(system_, 0), (stratum::horizontal_t{0, 0}));
    EXPECT_EQ(report_point(system_, static_cast<std::uint32_t>(width_ + 2)), (stratum::horizontal_t{2, 1}));
    EXPECT_EQ(report_point(system_, count), (stratum::horizontal_t{stratum::kMissing, stratum::kMissing}));
    EXPECT_EQ(report_point(system_, 0xFFFFFFFFu), (stratum::horizontal_t{stratum::kMissing, stratum::kMissing}));
}

TEST(kotodama_ids, the_stage_rounds_down_to_ten_under_the_variant)
{
    struct case_t {
        std::int32_t stage;
        std::int32_t variant;
        std::uint32_t id;
    };
    // Stage 25 becomes 20, which is 0x14, and stage 7 becomes 0 while its variant stays in the id.
    // A stage or variant of 0 gives id 0. Of 0x01000014 only the low digits count, so it gives the
    // same id as stage 25.
    for (const case_t c : {case_t{25, 1, 0x08100014u}, case_t{7, 2, 0x08200000u}, case_t{0, 1, 0u}, case_t{25, 0, 0u},
                           case_t{0x01000014, 1, 0x08100014u}, case_t{120, 3, kReportKotodama}})
        EXPECT_EQ(make_kotodama_id(c.stage, c.variant), c.id) << c.stage << " " << c.variant;
}

TEST(kotodama_ids, without_a_script_the_stage_rank_is_one)
{
    // The lookup leaves the answer empty; the default of 1 is added by stage_rank.
    EXPECT_FALSE(script_get_stage_rank(nullptr, 25).has_value());
    EXPECT_EQ(stage_rank(nullptr, 25), 1);
}

}  // namespace battle_reports_test

}  // namespace rothmel::battle::test
