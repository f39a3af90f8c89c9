// An actor taking another record through modify_actor: the new body goes on where and as the old
// one was, holds and state motions move over, and the decorations hear of it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/file_names.h"
#include "framework/recording_device.h"
#include "graphics/model/allocate_hierarchy.h"
#include "graphics/model/d3d_object.h"
#include "interface_fixture.h"
#include "presentation/interface/decoration_hooks.h"

namespace rothmel::Interface::interface_test {
namespace {

// Each 16-bit unit is cut to one char, so this works for ASCII paths only.
std::string narrow_path(const std::u16string& wide)
{
    std::string narrow;
    for (const char16_t c : wide)
        narrow.push_back(c == u'\\' ? '/' : static_cast<char>(c));
    return narrow;
}

class RecordChange : public InterfaceFixture {
protected:
    // The kind is copied when the hook runs because a later change overwrites it on the actor. The
    // pointer only serves to compare identity.
    struct heard_t {
        actor_t* actor;
        bool rebuilt;
        std::int32_t kind;
    };

    void SetUp() override
    {
        InterfaceFixture::SetUp();
        // The hook is global and captures this fixture, so TearDown must clear it before the
        // fixture goes.
        decoration_hooks().record_changed = [this](actor_t& actor, bool rebuilt) {
            heard_.push_back({&actor, rebuilt, actor.display_kind});
        };
    }
    void TearDown() override
    {
        decoration_hooks().record_changed = nullptr;
        InterfaceFixture::TearDown();
    }

    // The zero-length frame lets the pushed command run without moving any animation or path
    // forward.
    void modify(unit_id_t unit, std::int32_t record, float size, float alpha, std::int32_t kind)
    {
        implement_->back->push(facade_->modify_actor(unit, record, size, alpha, kind));
        frame(0.0);
    }
    // The puppet combines its alpha from several modifiers only on update, so a plain read could
    // return an old value.
    static float alpha_of(const std::shared_ptr<actor_t>& actor)
    {
        actor->puppet->update_modifiers();
        return actor->puppet->alpha;
    }

    std::vector<heard_t> heard_;
};

TEST_F(RecordChange, NewBodyStandsWhereTheOldOneStoodAndAnswersForTheNewRecord)
{
    presentation::unit_view_t unit;
    unit.id = 1;
    unit.cell_x = 3;
    unit.cell_z = 4;
    unit.facing = 2;
    unit.actor_id = kWalkerRecord;
    unit.kind = 7;
    const auto actor = implement_->add_unit_actor(unit);
    // The extra height of 2 shows that the whole base position is carried over and not just the
    // cell.
    actor->set_base_position(world(3, 4) + D3DXVECTOR3(0.0f, 2.0f, 0.0f));
    // A weak pointer, so that the test does not itself keep the old body alive and defeat the
    // expiry check.
    const std::weak_ptr<puppet::implement_t> old_body = actor->puppet.runtime;
    // Read now, because the old body and its main part are gone after the change.
    const float old_turn = body(actor).main_part->facing;
    EXPECT_FLOAT_EQ(body(actor).sprite_layout_hint, kActorLayoutHint);
    EXPECT_FLOAT_EQ(actor->width(), 5.0f);

    modify(1, kWideRecord, 2.0f, 1.0f, 0);
    EXPECT_TRUE(old_body.expired()) << "the old body is let go";
    EXPECT_EQ(actor->record()->id, kWideRecord);
    EXPECT_EQ(body(actor).base_position, world(3, 4) + D3DXVECTOR3(0.0f, 2.0f, 0.0f));
    EXPECT_FLOAT_EQ(body(actor).main_part->facing, old_turn);
    EXPECT_FLOAT_EQ(body(actor).sprite_layout_hint, kActorLayoutHint) << "every actor's body stands upright";
    EXPECT_FLOAT_EQ(body(actor).scale, 2.0f) << "size times the record's scale";
    EXPECT_FLOAT_EQ(actor->base_scale(), 2.0f);
    // Extents grow with the size against the unit's own scale.
    EXPECT_FLOAT_EQ(actor->width(), 2.0f * 5.0f * 2.0f);
    // Size 2 doubles the height of 3 to 6, just as it doubles the width of 10 to 20 above.
    EXPECT_FLOAT_EQ(actor->height(), 3.0f * 2.0f);
    EXPECT_EQ(part(actor).animation, "stand") << "the new body is in its first pose";
    EXPECT_EQ(implement_->find_actor(1), actor);
    ASSERT_EQ(heard_.size(), 1u);
    EXPECT_EQ(heard_[0].actor, actor.get());
    EXPECT_TRUE(heard_[0].rebuilt);
    EXPECT_EQ(heard_[0].kind, 7) << "kind 0 keeps the unit's own";
}

// With the record and the size unchanged the body object itself must stay, so its address is
// compared. The hook is still called, with rebuilt false, so decorations can react to the display
// kind.
TEST_F(RecordChange, SameRecordAndSizeOnlyChangesTheAlpha)
{
    const auto actor = add_unit(1, 0, 0);
    const puppet::implement_t* before = actor->puppet.runtime.get();
    modify(1, kWalkerRecord, 1.0f, 0.25f, 4);
    EXPECT_EQ(actor->puppet.runtime.get(), before);
    EXPECT_FLOAT_EQ(alpha_of(actor), 0.25f);
    modify(1, kWalkerRecord, 1.0f, 1.0f, 0);
    EXPECT_EQ(actor->puppet.runtime.get(), before);
    EXPECT_FLOAT_EQ(alpha_of(actor), 1.0f);
    // Full alpha needs no modifier, so the token that held the 0.25 is dropped.
    EXPECT_FALSE(actor->alpha_token);
    ASSERT_EQ(heard_.size(), 2u);
    EXPECT_FALSE(heard_[0].rebuilt);
    EXPECT_EQ(heard_[0].kind, 4);
    // Kind 0 goes back to the unit's own kind; it does not keep the 4 of the call before.
    EXPECT_EQ(heard_[1].kind, 0);
}

// An unknown record cancels the whole change, the alpha of 0.5 included, and the hook stays
// silent. A command for an absent actor must still finish, or it would stay in the queue.
TEST_F(RecordChange, MissingRecordOrMissingActorChangesNothing)
{
    const auto actor = add_unit(1, 0, 0);
    const puppet::implement_t* before = actor->puppet.runtime.get();
    modify(1, 999, 2.0f, 0.5f, 3);
    EXPECT_EQ(actor->puppet.runtime.get(), before);
    EXPECT_EQ(actor->record()->id, kWalkerRecord);
    EXPECT_FLOAT_EQ(alpha_of(actor), 1.0f);
    driver::node_ptr nobody = facade_->modify_actor(2, kWideRecord, 1.0f, 1.0f, 0);
    implement_->back->push(nobody);
    frame(0.0);
    EXPECT_TRUE(nobody->finished);
    EXPECT_TRUE(heard_.empty());
}

TEST_F(RecordChange, HoldsFreezeAndInversionMoveToTheNewBody)
{
    const auto actor = add_unit(1, 0, 0);
    auto token = std::make_shared<int>(0);
    // The stop and the inversion last as long as the token lives, and the actor does not own it.
    // Resetting it after the change therefore shows that the new body follows the same token and
    // not a copied state.
    actor->take_along(token, true);
    modify(1, kWideRecord, 1.0f, 1.0f, 0);
    EXPECT_TRUE(actor->is_stopped());
    EXPECT_TRUE(actor->puppet->check_invert());
    EXPECT_EQ(part(actor).animation, "freeze");
    token.reset();
    EXPECT_FALSE(actor->is_stopped());
    EXPECT_FALSE(actor->puppet->check_invert());
    frame(0.01);
    frame(0.01);
    EXPECT_EQ(part(actor).animation, "stand");
}

TEST_F(RecordChange, AccessoriesMoveToTheNewBodyWhichHoldsItsOwnReference)
{
    // Set before the unit is added, since it decides how the fixture builds the bodies from then
    // on.
    bodies_have_hands_ = true;
    const auto actor = add_unit(1, 0, 0);
    auto* sword = new D3DObject();
    // The object starts with one reference, which passes to the body on attaching, so the count is
    // 2 here. After the change it must be 2 again, the new body's and this one, for Release to
    // return 1.
    sword->AddRef();  // the test's own reference, to see the count
    body(actor).attach_accessory(0, sword);
    modify(1, kWideRecord, 1.0f, 1.0f, 0);
    ASSERT_EQ(body(actor).accessories.size(), 1u);
    ASSERT_TRUE(body(actor).accessories[0]);
    EXPECT_EQ(body(actor).accessories[0]->model, sword);
    // The old body is gone with its reference: the new one and the test's remain.
    EXPECT_EQ(sword->Release(), 1u);
}

// Tells apart two kinds of failure: an unknown record or actor leaves the slot as it was, while a
// known record whose model file does not load empties it.
TEST_F(RecordChange, AnAccessoryIsTheModelOfARecordAndOneThatDoesNotLoadEmptiesItsSlot)
{
    test::recording_device_t device;
    const std::filesystem::path folder = std::filesystem::path(narrow_path(GetDataRoot())) / "mesh" / "ENEMY";
    std::filesystem::create_directories(folder);
    const std::string triangle = "Frame blade { Mesh blade_mesh { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,1,2;;\n"
                                 " MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } } }\n";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything loads it.
    std::ofstream(folder / "SWORD.x", std::ios::binary) << "xof 0303txt 0032\n" << kModelTemplates << triangle;
    actorinf_t sword = interface_record(70, 'M');
    std::memcpy(sword.model_name, "sword", 5);
    actorinf_t missing = interface_record(71, 'M');
    std::memcpy(missing.model_name, "nothing", 7);
    // The table written here replaces the fixture's, so it has to include the walker record that
    // add_unit uses.
    folder_.write("btActor", test::fld1_of(std::vector<actorinf_t>{interface_record(kWalkerRecord), sword, missing}));
    bodies_have_hands_ = true;
    const auto actor = add_unit(1, 0, 0);
    // The zero-length frame runs the pushed command at once. Slot 0 is used throughout, so each
    // call acts on the result of the one before.
    const auto attach = [&](unit_id_t unit, std::int32_t record) {
        implement_->back->push(facade_->attach_accessory(unit, 0, record));
        frame(0.0);
    };
    attach(1, 70);
    ASSERT_EQ(body(actor).accessories.size(), 1u);
    ASSERT_TRUE(body(actor).accessories[0]);
    const D3DObject* model = body(actor).accessories[0]->model;
    ASSERT_NE(model, nullptr);
    attach(1, 999);  // no record
    attach(2, 70);   // no actor
    EXPECT_EQ(body(actor).accessories[0]->model, model);
    attach(1, 71);
    EXPECT_FALSE(body(actor).accessories[0]);
}

// The state is set on the actor before the change and switched off after it, so it must be kept by
// the actor and played again on whichever body it has.
TEST_F(RecordChange, StateMotionsPlayOnTheNewBodyAndStillSwitchOff)
{
    const auto actor = add_unit(1, 0, 0);
    actor->set_passive(111, true, false);
    modify(1, kWideRecord, 1.0f, 1.0f, 0);
    EXPECT_EQ(part(actor).animation, "run");
    actor->set_passive(111, false, false);
    frame(0.01);
    EXPECT_EQ(part(actor).animation, "stand");
    modify(1, kOwnMotionRecord, 1.0f, 1.0f, 0);
    EXPECT_EQ(part(actor).animation, "dead") << "the new record's own motion plays above every state";
}

// The two fades multiply: half from the height of 20 and half from the new alpha give 0.25. Back
// on the ground only the 0.5 of the alpha remains, so the height's fade is still live on the new
// body.
TEST_F(RecordChange, FadesScalesAndTheNewAlphaApplyToTheNewBody)
{
    const auto actor = add_unit(1, 0, 0);
    actor->set_base_position({0.0f, 20.0f, 0.0f});  // half faded by its height
    // The factor was added to the actor before the change, and the new body must show it as a
    // width scale of 2 without another apply_scale.
    const std::shared_ptr<float> doubled = actor->add_scale_factor(2.0f);
    actor->apply_scale();
    modify(1, kWideRecord, 1.0f, 0.5f, 0);
    EXPECT_FLOAT_EQ(alpha_of(actor), 0.25f) << "the height's fade and the new alpha";
    EXPECT_FLOAT_EQ(actor->puppet->scale_x, 2.0f);
    actor->set_base_position({0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(alpha_of(actor), 0.5f);
}

}  // namespace
}  // namespace rothmel::Interface::interface_test
