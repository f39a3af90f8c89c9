/*
 * Checks who owns an effect once a catalogue body wraps it: the body registers it if needed,
 * passes position and scale on, and deletes it when the body itself goes. A probe effect records
 * what it was given and reports its own deletion through a flag.
 */
#include <gtest/gtest.h>

#include "effects/effect_test_support.h"
#include "game/catalogue_body.h"

namespace rothmel::test {
namespace {

class catalogue_body_test : public effect_table_test {};

class body_probe_t final : public CEffect {
public:
    explicit body_probe_t(bool* deleted) : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterNone), deleted_(deleted) {}
    // Writes through the pointer, so the flag must outlive the effect.
    ~body_probe_t() override { *deleted_ = true; }
    void SetPosition(const D3DXVECTOR3& position) override { placed = position; }
    void SetParam(float size) override { sized = size; }
    // Reports its end once Elapsed reaches 0.5, so the step of 0.6 in the first test finishes it.
    bool Update(double) override { return Elapsed < 0.5; }

    D3DXVECTOR3 placed{0.0f, 0.0f, 0.0f};
    float sized = 0.0f;

private:
    bool* deleted_;
};

TEST_F(catalogue_body_test, the_body_registers_an_unregistered_effect_and_keeps_it_past_its_end)
{
    bool deleted = false;
    auto* effect = new body_probe_t(&deleted);
    {
        catalogue_body_t body(effect);
        EXPECT_TRUE(effect->Registered());
        body.move(D3DXVECTOR3(1.0f, 2.0f, 3.0f));
        body.set_scale(4.0f);
        EXPECT_EQ(effect->placed, D3DXVECTOR3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(effect->sized, 4.0f);
        UpdateEffects(0.0);
        EXPECT_FALSE(body.finished());
        UpdateEffects(0.6);
        // Ended by itself, yet alive until its owner lets it go.
        EXPECT_TRUE(body.finished());
        EXPECT_FALSE(deleted);
    }
    EXPECT_TRUE(deleted);
}

TEST_F(catalogue_body_test, a_body_let_go_while_its_effect_runs_takes_it_out_of_the_table)
{
    bool deleted = false;
    auto* effect = new body_probe_t(&deleted);
    effect->RegisterTask(kRegisterSlot);
    { catalogue_body_t body(effect); }
    EXPECT_TRUE(deleted);
    // Runs the table once more after the deletion; an entry left behind would lead this update to
    // a deleted effect.
    UpdateEffects(0.1);
}

TEST_F(catalogue_body_test, a_number_that_reports_nothing_gives_no_body_and_the_actor_flag_is_kept)
{
    ActorEffectFlag = false;
    puppet::effect_request_t request;
    request.number = 702;
    request.screen_layer = true;
    EXPECT_EQ(PlayPuppetEffect(request), nullptr);
    EXPECT_FALSE(ActorEffectFlag);
    ClearTasks();
}

}  // namespace
}  // namespace rothmel::test
