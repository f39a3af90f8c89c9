/*
 * Drives the auras an actor wears, either by calling update on one directly or by switching them
 * through set_condition_aura, set_conditions and the creation of a new actor. The Auras fixture
 * writes a btSingly table with aura sizes and swaps the global play_effect link for its own, so an
 * effect started by an aura lands in requests and its body can be reached through last_body. Each
 * such body adds one to a shared counter when it is destroyed, which shows whether an aura
 * releases its effect exactly once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "presentation/interface/aura.h"
#include "presentation/interface/conditions.h"
#include "presentation/interface/interface_fixture.h"
#include "presentation/puppet/effect_part.h"

namespace rothmel::Interface::interface_test {
namespace {

// NaN marks a field as not given. Without a size_factor the size is used as it stands; with one,
// the scale is the actor's width times the factor. The effect number is 500 plus the id, so record
// 38 asks for effect 538.
singlyinf_t aura_singly(std::int32_t id, float size, float size_factor, float lift)
{
    singlyinf_t record = test::blank<singlyinf_t>();
    record.id = id;
    record.effect_no = 500 + id;
    record.height = kNaNf;
    record.size = size;
    record.height_factor = kNaNf;
    record.size_factor = size_factor;
    record.lift = lift;
    return record;
}

// A pulse aura that counts its bursts instead of spawning particles.
class counting_pulse_t final : public pulse_aura_t {
public:
    counting_pulse_t(const std::shared_ptr<actor_t>& actor, double period)
        : pulse_aura_t(actor, nullptr, {1.0f, 1.0f}, period)
    {
    }
    void emit(const D3DXVECTOR3&, aura_params_t, float) override { ++bursts; }
    int bursts = 0;
};

// A catalogue effect that counts how often it is ended.
class aura_effect_body_t final : public puppet::effect_body_t {
public:
    explicit aura_effect_body_t(std::shared_ptr<int> ended) : ended_(std::move(ended)) {}
    // The counter is shared with the fixture, so it can still be read after the body is gone.
    ~aura_effect_body_t() override { ++*ended_; }
    void move(const D3DXVECTOR3& at) override { position = at; }
    void set_scale(float value) override { scale = value; }
    void set_alpha(std::uint32_t value) override { alpha = value; }
    bool finished() const override { return done; }

    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
    float scale = 0.0f;
    std::uint32_t alpha = 0;
    // Set by a test to make the effect look as if it had run to its end.
    bool done = false;

private:
    std::shared_ptr<int> ended_;
};

class Auras : public InterfaceFixture {
protected:
    void SetUp() override
    {
        InterfaceFixture::SetUp();
        // Kind 1 takes its size from record 33, kind 4 from 38 and kind 5 from 90. Record 92,
        // which kind 7 asks for, is absent and leaves that aura on its fallback.
        folder_.write("btSingly", test::fld1_of(std::vector<singlyinf_t>{
                                      aura_singly(33, 2.0f, kNaNf, 0.0f), aura_singly(38, 3.0f, kNaNf, 0.0f),
                                      aura_singly(90, 0.0f, 0.5f, 1.0f), aura_singly(91, 1.5f, kNaNf, 0.0f)}));
        saved_play_ = puppet::Links().play_effect;
        // The function captures the fixture, so it must not stay in the global link once the test
        // is over; TearDown puts the saved one back.
        puppet::Links().play_effect = [this](const puppet::effect_request_t& request) {
            requests.push_back(request);
            auto body = std::make_unique<aura_effect_body_t>(ended);
            // Taken before the body is handed over, as the unique pointer is empty after the move.
            last_body = body.get();
            return std::unique_ptr<puppet::effect_body_t>(std::move(body));
        };
    }
    void TearDown() override
    {
        puppet::Links().play_effect = saved_play_;
        InterfaceFixture::TearDown();
    }

    std::vector<puppet::effect_request_t> requests;
    // Not owning, and only the latest body: it dangles as soon as the aura drops its effect.
    aura_effect_body_t* last_body = nullptr;
    std::shared_ptr<int> ended = std::make_shared<int>(0);

private:
    std::function<std::unique_ptr<puppet::effect_body_t>(const puppet::effect_request_t&)> saved_play_;
};

TEST_F(Auras, PulseIsSilentAtAQuarterAlphaAndBurstsAbove)
{
    auto actor = add_unit(1, 3, 3);
    counting_pulse_t aura(actor, 0.1);
    actor->puppet->alpha = 0.25f;
    // The countdown starts at 0, so this step runs it out. The burst is held back because alpha
    // has to be above 0.25, yet the period starts again at 0.1. The later step of 0.1 s runs that
    // out, and 0.26 lets the burst through.
    aura.update(0.05);
    EXPECT_EQ(aura.bursts, 0);
    EXPECT_DOUBLE_EQ(aura.countdown, 0.1) << "keeps counting its period while too transparent";
    actor->puppet->alpha = 0.26f;
    aura.update(0.1);
    EXPECT_EQ(aura.bursts, 1);
}

TEST_F(Auras, LongFramesBurstOncePerFrame)
{
    auto actor = add_unit(1, 3, 3);
    counting_pulse_t aura(actor, 0.1);
    // Each step covers two and a half periods. Missed bursts are not made up for, so one second
    // gives 4 and not 10.
    for (int i = 0; i < 4; ++i)
        aura.update(0.25);
    EXPECT_EQ(aura.bursts, 4);
}

TEST_F(Auras, PulseOfAGoneActorFallsSilentForGood)
{
    auto actor = add_unit(1, 3, 3);
    counting_pulse_t aura(actor, 0.1);
    // The test's own reference has to go as well as the implement's, or the actor would live on
    // and the aura would still burst.
    actor.reset();
    implement_->erase_actor(1);
    aura.update(0.1);
    EXPECT_EQ(aura.bursts, 0);
    // An infinite countdown is never run out by a later update.
    EXPECT_TRUE(std::isinf(aura.countdown));
}

struct aura_kind_case_t {
    std::int32_t kind;
    pulse_ring_t ring;
    double period;
    std::int32_t variant;
};

TEST_F(Auras, KindsMakeTheirRingsWithTheirPeriods)
{
    auto actor = add_unit(1, 3, 3);
    // The last column tells apart kinds that share a ring: 6 and 12 are both tint with variants 4
    // and 7, while 14 and 21 are both element with 0 and 12.
    const aura_kind_case_t cases[] = {
        {1, pulse_ring_t::smoke, 0.1, 0},     {2, pulse_ring_t::watery, 0.1, 0},  {3, pulse_ring_t::smoke2, 0.1, 0},
        {5, pulse_ring_t::red, 0.075, 0},     {6, pulse_ring_t::tint, 0.3, 4},    {12, pulse_ring_t::tint, 0.3, 7},
        {13, pulse_ring_t::evasion, 0.15, 0}, {14, pulse_ring_t::element, 0.1, 0}, {21, pulse_ring_t::element, 0.1, 12},
    };
    for (const aura_kind_case_t& c : cases) {
        actor->set_condition_aura({c.kind, 1.0f, 1.0f}, true);
        // The slot index is the kind itself. The cast gives null both for an empty slot and for an
        // aura of another class.
        const auto* ring = dynamic_cast<const ring_aura_t*>(actor->auras[static_cast<std::size_t>(c.kind)].get());
        ASSERT_NE(ring, nullptr) << c.kind;
        EXPECT_EQ(ring->ring, c.ring) << c.kind;
        EXPECT_DOUBLE_EQ(ring->period, c.period) << c.kind;
        EXPECT_EQ(ring->variant, c.variant) << c.kind;
        EXPECT_DOUBLE_EQ(ring->countdown, 0.0) << "a new pulse aura bursts in its first running frame";
    }
}

TEST_F(Auras, RecordsSizeThePulse)
{
    auto actor = add_unit(1, 3, 3);
    actor->set_condition_aura({1, 1.0f, 1.0f}, true);   // record 33: size 2
    actor->set_condition_aura({5, 1.0f, 1.0f}, true);   // record 90: width x 0.5, lift 1
    actor->set_condition_aura({7, 1.0f, 1.0f}, true);   // record 92 missing: the width
    EXPECT_FLOAT_EQ(actor->auras[1]->scale, 2.0f);
    EXPECT_FLOAT_EQ(actor->auras[5]->scale, actor->width() * 0.5f);
    EXPECT_FLOAT_EQ(actor->auras[5]->lift, 1.0f);
    EXPECT_FLOAT_EQ(actor->auras[7]->scale, actor->width());
    EXPECT_FLOAT_EQ(actor->auras[7]->lift, 0.0f);
}

TEST_F(Auras, SwitchingRecordsThePairAndReleasesSlots)
{
    auto actor = add_unit(1, 3, 3);
    actor->set_condition_aura({1, 1.0f, 1.0f}, false);
    EXPECT_FALSE(actor->auras[1]);
    // Kind 0 fills no slot, but its pair is still recorded.
    actor->set_condition_aura({0, 0.3f, 0.4f}, true);
    EXPECT_FALSE(actor->auras[0]);
    EXPECT_EQ(actor->aura_params, std::make_pair(0.3f, 0.4f));
    // Kinds 22 and -1 lie outside the slots and are ignored altogether, so the pair from the call
    // before stays.
    actor->set_condition_aura({22, 1.0f, 1.0f}, true);
    actor->set_condition_aura({-1, 1.0f, 1.0f}, true);
    EXPECT_EQ(actor->aura_params, std::make_pair(0.3f, 0.4f));
    actor->set_condition_aura({2, 1.0f, 1.0f}, true);
    // Expires only if the slot was the last owner, which shows that switching off destroys the
    // aura and does not just hide it.
    std::weak_ptr<aura_t> watched = actor->auras[2];
    actor->set_condition_aura({2, 1.0f, 1.0f}, false);
    EXPECT_TRUE(watched.expired());
}

TEST_F(Auras, ConditionsCombineEntriesOfOneKind)
{
    auto actor = add_unit(1, 3, 3);
    // Entries of one kind merge by taking the larger value of each half: 0.2 and 0.6 give 0.6, 1.0
    // and 0.5 give 1.0.
    actor->set_conditions({3}, {{5, 0.2f, 1.0f}, {5, 0.6f, 0.5f}});
    ASSERT_TRUE(actor->auras[5]);
    EXPECT_EQ(actor->auras[5]->params, (aura_params_t{0.6f, 1.0f}));
    ASSERT_TRUE(actor->conditions);
    // A new list replaces the old one: kind 5 goes because it is no longer named, and the empty
    // icon list takes the condition icons away.
    actor->set_conditions({}, {{2, 1.0f, 1.0f}});
    EXPECT_FALSE(actor->auras[5]);
    EXPECT_TRUE(actor->auras[2]);
    EXPECT_FALSE(actor->conditions);
}

struct aura_birth_case_t {
    std::int32_t record;
    presentation::aura_request_t request;
    std::vector<std::size_t> worn;
};

TEST_F(Auras, ANewActorWearsItsRequestAndItsRecordsAurasWithTheUnitsPair)
{
    // The flags record brings kinds 1, 3 and 4 by itself, and the request adds its own kind to
    // them. Kind 0 adds nothing, and 22 is out of range, but the pair is recorded even then.
    const aura_birth_case_t cases[] = {
        {kAuraFlagsRecord, {5, 0.5f, 0.75f}, {1, 3, 4, 5}},
        {kAuraFlagsRecord, {0, 0.25f, 2.0f}, {1, 3, 4}},
        {kWalkerRecord, {2, 0.5f, 0.5f}, {2}},
        {kWalkerRecord, {22, 0.5f, 0.5f}, {}},
        {kFloatingRecord, {}, {}},
    };
    unit_id_t id = 1;
    for (const aura_birth_case_t& c : cases) {
        presentation::unit_view_t unit;
        unit.id = id;
        // The cell takes the id before it is raised, so every unit gets an id and a cell of its
        // own.
        unit.cell_x = static_cast<std::int32_t>(id++);
        unit.actor_id = c.record;
        unit.aura = c.request;
        const auto actor = implement_->add_unit_actor(unit);
        ASSERT_TRUE(actor) << c.record;
        EXPECT_EQ(actor->aura_params, std::make_pair(c.request.a, c.request.b)) << c.record;
        for (std::size_t kind = 0; kind < actor->auras.size(); ++kind) {
            const bool worn = std::find(c.worn.begin(), c.worn.end(), kind) != c.worn.end();
            ASSERT_EQ(actor->auras[kind] != nullptr, worn) << c.record << " kind " << kind;
            if (worn) {
                // Auras that come from the record take the request's pair too.
                EXPECT_EQ(actor->auras[kind]->params, (aura_params_t{c.request.a, c.request.b})) << kind;
            }
        }
    }
    // Only the first two cases wear kind 4, the one that plays an effect.
    ASSERT_EQ(requests.size(), 2u) << "each twinkle aura starts its effect at once";
    EXPECT_EQ(requests[0].number, 538);
}

TEST_F(Auras, EmotionAuraShowsItsSymbolsAndTakesNewSizes)
{
    auto actor = add_unit(1, 3, 3);
    actor->set_condition_aura({8, 80.0f, 1.0f}, true);
    auto* emotion = dynamic_cast<manpu_aura_t*>(actor->auras[8].get());
    ASSERT_NE(emotion, nullptr);
    EXPECT_EQ(emotion->icon->ids(), (std::vector<std::int32_t>{1019, 1020}));
    // The first value of the pair is the icon size, and it reaches the icon already shown without
    // making a new one.
    emotion->set_params({40.0f, 1.0f});
    EXPECT_FLOAT_EQ(emotion->icon->size, 40.0f);
    std::weak_ptr<manpu_t> icon = emotion->icon;
    actor->set_condition_aura({8, 0.0f, 0.0f}, false);
    EXPECT_TRUE(icon.expired());
}

TEST_F(Auras, ResidentEffectFollowsAndIsEndedOnceByItsAura)
{
    auto actor = add_unit(1, 3, 3);
    actor->set_condition_aura({4, 2.0f, 1.0f}, true);
    auto* resident = dynamic_cast<resident_aura_t*>(actor->auras[4].get());
    ASSERT_NE(resident, nullptr);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].number, 538);
    EXPECT_TRUE(resident->started());
    ASSERT_NE(last_body, nullptr);
    EXPECT_EQ(last_body->alpha, 255u);
    actor->puppet->alpha = 0.2f;
    resident->update(0.1);
    // The actor's alpha scales the effect's: 0.2 * 255 is 51.
    EXPECT_EQ(last_body->alpha, 51u) << "too transparent: faded, not moved";
    EXPECT_EQ(*ended, 0);
    actor->set_condition_aura({4, 2.0f, 1.0f}, false);
    EXPECT_EQ(*ended, 1);
}

TEST_F(Auras, ResidentEffectEndedByItselfOrWithItsActorIsDropped)
{
    auto actor = add_unit(1, 3, 3);
    actor->set_condition_aura({4, 1.0f, 1.0f}, true);
    // A second owner, so the aura can still be examined after its slot is filled anew or its actor
    // is gone.
    std::shared_ptr<aura_t> kept = actor->auras[4];
    auto& resident = static_cast<resident_aura_t&>(*kept);
    last_body->done = true;
    resident.update(0.1);
    // The aura drops a finished effect in its own update, and destroying the body counts the first
    // end.
    EXPECT_FALSE(resident.effect);
    EXPECT_EQ(*ended, 1);

    // Fills the slot with a fresh aura and a second effect. The first aura has none left, so
    // replacing it adds nothing to the count.
    actor->set_condition_aura({4, 1.0f, 1.0f}, true);
    std::shared_ptr<aura_t> second = actor->auras[4];
    actor.reset();
    implement_->erase_actor(1);
    static_cast<resident_aura_t&>(*second).update(0.1);
    EXPECT_FALSE(static_cast<resident_aura_t&>(*second).effect);
    // One end for each of the two bodies; a body released twice or kept would give another number.
    EXPECT_EQ(*ended, 2);
}

TEST_F(Auras, ResidentWithoutItsRecordNeverStarts)
{
    // Overwrites the fixture's table without record 38. The aura still takes its slot but asks for
    // no effect.
    folder_.write("btSingly", test::fld1_of(std::vector<singlyinf_t>{aura_singly(33, 2.0f, kNaNf, 0.0f)}));
    auto actor = add_unit(1, 3, 3);
    actor->set_condition_aura({4, 1.0f, 1.0f}, true);
    auto* resident = dynamic_cast<resident_aura_t*>(actor->auras[4].get());
    ASSERT_NE(resident, nullptr);
    EXPECT_FALSE(resident->started());
    EXPECT_TRUE(requests.empty());
}

TEST_F(Auras, WarmUpRunsLiveAurasAndForgetsExpiredOnes)
{
    // The list is shared by the whole program, so entries from earlier tests would upset the
    // counts.
    prewarm_auras().clear();
    auto actor = add_unit(1, 3, 3);
    ASSERT_TRUE(actor->widgets);
    actor->set_condition_aura({1, 1.0f, 1.0f}, true);
    actor->set_condition_aura({2, 1.0f, 1.0f}, true);
    ASSERT_EQ(prewarm_auras().size(), 2u);
    auto& first = static_cast<ring_aura_t&>(*actor->auras[1]);
    // The list does not keep auras alive. This one expires here but stays listed until the next
    // warm-up pass.
    actor->set_condition_aura({2, 1.0f, 1.0f}, false);
    // Aura 1 starts with a countdown of 0, so even this short step makes it burst and sets it back
    // to 0.1.
    update_prewarm_auras(1.0 / 30.0);
    EXPECT_EQ(prewarm_auras().size(), 1u);
    EXPECT_DOUBLE_EQ(first.countdown, 0.1) << "the warm-up burst and restarted the period";
}

}  // namespace
}  // namespace rothmel::Interface::interface_test
