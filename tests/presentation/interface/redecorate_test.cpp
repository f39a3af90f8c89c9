// What an actor's decorations do when it takes another record, with the hook wired as start-up
// wires it.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "presentation/interface/aura.h"
#include "presentation/interface/decoration_hooks.h"
#include "presentation/interface/floating.h"
#include "presentation/interface/interface_fixture.h"
#include "presentation/interface/marker.h"
#include "presentation/interface/redecorate.h"

namespace rothmel::Interface::interface_test {
namespace {

class Redecorate : public InterfaceFixture {
protected:
    void SetUp() override
    {
        InterfaceFixture::SetUp();
        // The hook is global, so TearDown clears it again for tests that expect no decorations to
        // react.
        decoration_hooks().record_changed = redecorate;
    }
    void TearDown() override
    {
        decoration_hooks().record_changed = nullptr;
        InterfaceFixture::TearDown();
    }
    // Uses the id as the column, so each unit stands on its own cell. mark_units then reveals the
    // marker, which leaves it latched and listed among the shown ones.
    std::shared_ptr<actor_t> revealed_unit(unit_id_t id)
    {
        presentation::unit_view_t unit;
        unit.id = id;
        unit.cell_x = static_cast<std::int32_t>(id);
        unit.actor_id = kWalkerRecord;
        unit.marker = 2;
        unit.kind = 2;
        std::shared_ptr<actor_t> actor = implement_->add_unit_actor(unit);
        mark_units(*implement_, {id});
        return actor;
    }
};

// The two auras get different pairs on purpose: after the change both must carry 0.25 and 0.5, the
// pair set last, because the actor keeps one pair for all its auras.
TEST_F(Redecorate, AurasWornBeforeAreMadeAgainForTheNewBody)
{
    const auto actor = add_unit(1, 2, 2);
    actor->set_condition_aura({1, 0.5f, 0.75f}, true);
    actor->set_condition_aura({5, 0.25f, 0.5f}, true);
    // Weak pointers, so that the test does not keep the old auras alive.
    const std::weak_ptr<aura_t> smoke = actor->auras[1], red = actor->auras[5];
    actor->change_record(kWideRecord, 1.0f, 1.0f, 0);
    ASSERT_TRUE(actor->auras[1] && actor->auras[5]);
    EXPECT_TRUE(smoke.expired()) << "a new aura, on the new body";
    EXPECT_TRUE(red.expired());
    for (const std::size_t kind : {1u, 5u})
        EXPECT_EQ(actor->auras[kind]->params, (aura_params_t{0.25f, 0.5f})) << "the actor's last aura pair";
    // Walks all the slots to make sure that no aura appears which was not worn before.
    for (std::size_t kind = 0; kind < actor->auras.size(); ++kind)
        EXPECT_EQ(actor->auras[kind] != nullptr, kind == 1 || kind == 5) << kind;
}

// The same record and size keep the body, so the very same aura object must remain on it.
TEST_F(Redecorate, OnlyAlphaChangedKeepsTheAuras)
{
    const auto actor = add_unit(1, 2, 2);
    actor->set_condition_aura({1, 0.5f, 0.75f}, true);
    const std::shared_ptr<aura_t> smoke = actor->auras[1];
    actor->change_record(kWalkerRecord, 1.0f, 0.5f, 0);
    EXPECT_EQ(actor->auras[1], smoke);
}

// A full second is given for the lift to show as the gap between the actor's position and its
// base. Changing back to a record that does not float must remove it.
TEST_F(Redecorate, FloatingFollowsTheNewRecord)
{
    const auto actor = add_unit(1, 2, 2);
    actor->change_record(kFloatingRecord, 1.0f, 1.0f, 0);
    ASSERT_TRUE(actor->floating);
    frame(1.0);
    EXPECT_GT(actor->position().y, actor->base_position().y);
    actor->change_record(kWalkerRecord, 1.0f, 1.0f, 0);
    EXPECT_FALSE(actor->floating);
}

TEST_F(Redecorate, DisplayKindsOneToSixLeaveTheRevealedMarkers)
{
    struct case_t {
        std::int32_t kind;
        bool stays;
    };
    unit_id_t id = 1;
    // Kind 0 falls back to the unit's own kind, which is 2 and so lies within one to six; that is
    // why its marker goes too.
    for (const case_t c : {case_t{1, false}, case_t{6, false}, case_t{0, false}, case_t{7, true}, case_t{13, true}}) {
        const auto actor = revealed_unit(id);
        ASSERT_TRUE(actor->marker.latched);
        actor->change_record(kWideRecord, 1.0f, 1.0f, c.kind);
        EXPECT_EQ(actor->marker.latched, c.stays) << c.kind;
        EXPECT_EQ(implement_->shown_markers.get().contains(static_cast<std::int32_t>(id)), c.stays) << c.kind;
        ++id;
    }
}

}  // namespace
}  // namespace rothmel::Interface::interface_test
