/*
 * Checks how catalogue numbers are turned into effects, and what happens for numbers that have
 * none. Most cases build a request through CatalogueRequest, hand it to PlayEffect or
 * RunCatalogueEntry, then advance frames and inspect the shared task table, live particles, played
 * sounds and effect log. The fixture resets the log before the base set-up, so log counts belong
 * to a single test. ActorEffectFlag is global state that an entry may change, and the runner must
 * put it back whether the entry returns or throws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "effect_log_support.h"
#include "effects/catalogue/fallback_smoke.h"
#include "effects/catalogue/play_effect.h"
#include "effects/classes/popup.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class catalogue_test : public element_effect_test {
protected:
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
};

EffectRequest CatalogueRequest(std::int32_t number)
{
    EffectRequest request;
    request.number = number;
    request.position = D3DXVECTOR3(1.0f, 2.0f, 30.0f);
    return request;
}

std::size_t CatalogueLiveParticles()
{
    std::size_t live = 0;
    for (std::int32_t type = 0; type < 16; ++type)
        if (const CVertexMgr* manager = VertexMgrFor(type)) live += manager->LiveCount();
    return live;
}

TEST_F(catalogue_test, numbers_without_an_entry_play_a_short_visible_puff_and_report_nothing)
{
    // One pass must end with an empty table and no particles, because the next pass again expects
    // exactly one task. The extremes INT_MIN and INT_MAX catch a lookup that indexes without a
    // range check.
    for (const std::int32_t number : {0, -3, 106, 108, 109, 732, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(PlayEffect(CatalogueRequest(number)), nullptr);
        // One task of the table's own makes the puff: seen, then gone with nothing left behind.
        EXPECT_EQ(TasksOf<CFallbackSmoke>().size(), 1u);
        EXPECT_EQ(std::count_if(TaskTable().begin(), TaskTable().end(), [](CEffect* task) { return task != nullptr; }), 1);
        RunFrames(CFallbackSmoke::kEmitSeconds / 2.0);
        EXPECT_GT(CatalogueLiveParticles(), 0u);
        // One and a half emit times have now passed, so the task is gone, while its last particles
        // may need the further 3 s to die.
        RunFrames(CFallbackSmoke::kEmitSeconds);
        EXPECT_TRUE(TasksOf<CFallbackSmoke>().empty());
        RunFrames(3.0);
        EXPECT_EQ(CatalogueLiveParticles(), 0u);
    }
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(CountInLog("no entry yet"), 0u);
}

TEST_F(catalogue_test, the_fallback_puff_stands_where_the_request_asks)
{
    EffectRequest request = CatalogueRequest(0);
    request.position = D3DXVECTOR3(-40.0f, 5.0f, 60.0f);
    PlayEffect(request);
    RunFrames(CFallbackSmoke::kEmitSeconds);
    std::size_t near = 0;
    std::size_t all = 0;
    for (std::int32_t type = 0; type < 16; ++type)
        for (CBillboard* particle : LiveParticles(type)) {
            ++all;
            // The target is 41 units in x and 30 in z from the helper's default position, so a
            // puff that ignored the request would miss the 10 unit box. Height is not checked.
            const D3DXVECTOR3 d = particle->Position - request.position;
            if (std::abs(d.x) < 10.0f && std::abs(d.z) < 10.0f) ++near;
        }
    EXPECT_GT(all, 0u);
    EXPECT_EQ(near, all);
}

TEST_F(catalogue_test, a_number_whose_entry_is_not_written_yet_says_so_at_most_once)
{
    // Said once per process: an earlier test may have played the number already.
    EXPECT_EQ(PlayEffect(CatalogueRequest(400)), nullptr);
    // The count is 0 or 1 depending on earlier tests, so the second play is compared with it and
    // not with a fixed number.
    const std::size_t first = CountInLog("effect 400: no entry yet");
    EXPECT_EQ(PlayEffect(CatalogueRequest(400)), nullptr);
    EXPECT_LE(first, 1u);
    EXPECT_EQ(CountInLog("effect 400: no entry yet"), first);
}

TEST_F(catalogue_test, an_entry_that_throws_gives_null_is_logged_and_leaves_the_actor_flag_as_found)
{
    // Both start values are needed: a runner that merely cleared the flag after a throw would pass
    // with false and fail with true.
    for (const bool found : {false, true}) {
        ActorEffectFlag = found;
        const auto throwing = [](const EffectRequest&) -> CEffect* {
            ActorEffectFlag = !ActorEffectFlag;
            throw std::runtime_error("no memory for the task");
        };
        EXPECT_EQ(RunCatalogueEntry(throwing, CatalogueRequest(5)), nullptr);
        EXPECT_EQ(ActorEffectFlag, found);
    }
    EXPECT_EQ(CountInLog("effect 5 could not be started: no memory for the task"), 2u);
}

TEST_F(catalogue_test, an_entry_that_clears_the_actor_flag_leaves_it_set_when_it_was_set)
{
    ActorEffectFlag = true;
    const auto clearing = [](const EffectRequest&) -> CEffect* {
        ActorEffectFlag = false;
        return nullptr;
    };
    // This entry returns normally, so restoring the flag in an exception handler alone would not
    // be enough.
    RunCatalogueEntry(clearing, CatalogueRequest(10));
    EXPECT_TRUE(ActorEffectFlag);
}

TEST_F(catalogue_test, the_builders_fill_the_request_and_the_table_keeps_a_registered_result)
{
    // A pop-up registers itself: the table owns it and ends it after its one update.
    PlayEffectHere(702, D3DXVECTOR3(0.0f, 0.0f, 20.0f));
    const D3DXVECTOR3 target(5.0f, 0.0f, 0.0f);
    PlayEffectAt(703, D3DXVECTOR3(0.0f, 0.0f, 20.0f), 2.0f, &target);
    EXPECT_EQ(TasksOf<efEffect::CPopup>().size(), 2u);
    UpdateEffects(0.0);
    EXPECT_TRUE(TasksOf<efEffect::CPopup>().empty());
    // Counted after both pop-ups have left the table, so what they made has to outlive them.
    EXPECT_EQ(LiveCount(8), 2u + 3u);
}

TEST_F(catalogue_test, integer_parameters_keep_every_value_through_the_float_field)
{
    // A numeric conversion to float would round INT_MAX up to 2147483648, and the round trip would
    // fail.
    for (const std::int32_t value : {0, 1234, -1, INT_MIN, INT_MAX})
        EXPECT_EQ(ParamAsInteger(IntegerParam(value)), value);
}

}  // namespace
}  // namespace rothmel::test
