// The demo's one-shot and travelling effect records: every one-shot record the battle asks for
// by number is there, and the travelling records hold a bolt timed per cell, a thrown item and
// the thrown ball.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "base/file_names.h"
#include "platform/fs.h"
#include "presentation/interface/actor_table.h"
#include "presentation/interface/effect_command.h"
#include "presentation/interface/effect_timing.h"
#include "presentation/interface/singly.h"
#include "zentlib/data/tables.h"

namespace rothmel::Interface {
namespace {

void demo_effect_forget_tables()
{
    for (fld_base_t* table : tables::fld_catalogue())
        table->invalidate();
}

// Points the program at the built demo stage for one test at a time, and puts back the empty
// folder afterwards so that later tests do not read demo data.
class DemoEffectData : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::filesystem::path stage = std::filesystem::path(ROTHMEL_BINARY_DIR) / "demo/stage";
        ASSERT_TRUE(std::filesystem::exists(stage / "data/btSingly.dat")) << "the demo data is not built";
        platform::SetProgramFolder(platform::FromHostPath(stage.string()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        demo_effect_forget_tables();
    }
    void TearDown() override
    {
        demo_effect_forget_tables();
        platform::SetProgramFolder(u"");
    }
};

TEST_F(DemoEffectData, EveryOneShotTheBattleAsksForIsThere)
{
    // The ids are spelled out because a lookup without a record gives null; the loop uses EXPECT,
    // so one run lists every id that is absent.
    for (const std::int32_t id : {10, 11, 25, 33, 36, 37, 38, 40, 41, 42, 43, 44, 45, 46, 50, 51, 52, 80, 81, 90, 91,
                                  92, 93, 94, 95, 96, 97, 98})
        EXPECT_NE(find_singly_record(id), nullptr) << id;
    // The flash is searched by its effect number, since its record id is not fixed here.
    const auto flash = std::find_if(tables::btSingly.begin(), tables::btSingly.end(),
                                    [](const singlyinf_t& record) { return record.effect_no == kSinglyFlash; });
    EXPECT_NE(flash, tables::btSingly.end()) << "a screen flash record";
}

TEST_F(DemoEffectData, ABoltTimedPerCellAThrownItemAndTheBall)
{
    const auto with_effect = [](std::int32_t effect_no) {
        return std::find_if(tables::btEffect.begin(), tables::btEffect.end(),
                            [effect_no](const effectinf_t& record) { return record.effect_no == effect_no; });
    };
    // Bit 0x01 of flags_a marks a record whose time0 counts per cell of distance instead of for
    // the whole flight.
    const auto bolt = std::find_if(tables::btEffect.begin(), tables::btEffect.end(),
                                   [](const effectinf_t& record) { return (record.flags_a & 0x01) != 0; });
    ASSERT_NE(bolt, tables::btEffect.end());
    // The far edge is exclusive, so this source covers cell 0 alone and its middle has the
    // coordinate 0. The target at x = 4 is therefore exactly four cells off, and a time0 of 0.1
    // would give 0.4 s.
    const stratum::both_edge_t source{{0, 0}, {1, 1}};
    const std::array<double, 4> times = effect_timing(bolt->id, source, {4.0f, 0.0f});
    EXPECT_NEAR(times[0], 4.0 * bolt->time0, 1e-6) << "four cells away";
    EXPECT_GT(times[0], 0.0);

    const auto item = with_effect(kEffectItem);
    // The search returns end() when nothing matches, and that must not be dereferenced, so these
    // checks are fatal.
    ASSERT_NE(item, tables::btEffect.end());
    EXPECT_FLOAT_EQ(item->value_a, 0.5f) << "seconds in the air";
    EXPECT_FLOAT_EQ(item->value_b, 2.0f) << "height of the arc";
    const auto ball = with_effect(kEffectBall);
    ASSERT_NE(ball, tables::btEffect.end());
    EXPECT_GT(ball->value_a, 0.0f);
    // Bit 0x02 exchanges the start and the end of the entry. The expression &*item turns the
    // iterator into a plain pointer for the list.
    for (const auto* thrown : {&*item, &*ball})
        EXPECT_TRUE(thrown->flags_a & 0x02) << "thrown from the acting unit, so its entry is swapped";
}

}  // namespace
}  // namespace rothmel::Interface
