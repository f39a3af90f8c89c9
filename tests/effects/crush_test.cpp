/*
 * Steps a crush effect through its life by hand. The tests create a CCrush, in most cases load a
 * rock mesh into it, move time with UpdateEffects and then draw. The bursts of debris are thrown
 * by the draw and not by the update, so a test has to advance time first and draw afterwards
 * before it counts anything. Debris picks the thrown pieces out of the live particles, and SetUp
 * empties the effect log before the base fixture runs.
 */
#include <gtest/gtest.h>

#include "effect_log_support.h"
#include "effect_mesh_file.h"
#include "effects/classes/crush.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_resources.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

const D3DXVECTOR3 kCrushAt(0.0f, 0.0f, 30.0f);

// A one-triangle rock in the object mesh folder, removed after the test.
class crush_mesh_file : public effect_mesh_file_t {
public:
    crush_mesh_file()
        : effect_mesh_file_t("effect_test_crush",
                             "Frame rock { Mesh rock_mesh { 3; -1;0;0;, 1;1;0;, 0;2;1;; 1; 3;0,1,2;;\n"
                             " MeshMaterialList { 1; 1; 0;; Material rock { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } } }\n")
    {
    }
};

class crush_test : public element_effect_test {
protected:
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    static std::size_t Debris()
    {
        std::size_t n = 0;
        // The mask drops the alpha byte, so pieces match on red, green and blue alone. A lifetime
        // of exactly 0.8 counts, one of 1.3 does not.
        for (const CBillboard* p : LiveParticles(5))
            n += (p->StartDesc.colour & 0xFFFFFFu) == 0xC86432u && p->Lifetime >= 0.8 && p->Lifetime < 1.3 ? 1u : 0u;  // not the rings
        return n;
    }
};

TEST_F(crush_test, a_crush_without_its_mesh_ends_at_once_leaving_its_tubes_and_ring)
{
    new efEffect::CCrush(kCrushAt, D3DXVECTOR3(2.0f, 4.0f, 2.0f));
    EXPECT_EQ(TasksOf<CEffectModel>().size(), 3u);
    EXPECT_EQ(LiveCount(5), 1u);
    // Even an update of zero length ends a crush that has no mesh. The three models and the ring
    // are tasks and particles of their own, so they outlive it.
    UpdateEffects(0.0);
    EXPECT_TRUE(TasksOf<efEffect::CCrush>().empty());
    EXPECT_EQ(TasksOf<CEffectModel>().size(), 3u);
}

TEST_F(crush_test, the_rock_bursts_twice_breaks_and_fades_then_lets_go_of_its_mesh)
{
    crush_mesh_file file;
    auto* crush = new efEffect::CCrush(kCrushAt, D3DXVECTOR3(2.0f, 4.0f, 2.0f));
    ASSERT_TRUE(LoadEffectMesh(crush->Mesh, u"effect_test_crush", nullptr));
    UpdateEffects(0.0);
    crush->Draw();
    EXPECT_EQ(Debris(), 0u);
    UpdateEffects(0.2);
    crush->Draw();
    EXPECT_TRUE(crush->FirstBurst);
    EXPECT_EQ(Debris(), 24u);
    // The clock now stands at 1.0 s. The count of 24 at 0.2 s shows that the second burst was not
    // yet due then.
    UpdateEffects(0.8);
    crush->Draw();
    EXPECT_TRUE(crush->SecondBurst);
    UpdateEffects(0.5);
    EXPECT_GT(crush->MeshClock, 0.0);
    UpdateEffects(1.0);  // 2.5 s: past the fade
    // Letting go takes two steps: this draw releases the mesh, and the next update ends the crush.
    crush->Draw();
    EXPECT_EQ(crush->Mesh, nullptr);
    UpdateEffects(0.02);
    EXPECT_TRUE(TasksOf<efEffect::CCrush>().empty());
}

TEST_F(crush_test, a_late_first_draw_throws_both_bursts_first_one_first)
{
    crush_mesh_file file;
    auto* crush = new efEffect::CCrush(kCrushAt, D3DXVECTOR3(2.0f, 4.0f, 2.0f));
    ASSERT_TRUE(LoadEffectMesh(crush->Mesh, u"effect_test_crush", nullptr));
    crush->SoundsOn = false;
    UpdateEffects(0.0);
    // One step of a whole second passes with no draw in between, so a single draw finds both
    // bursts due and throws 24 + 12 = 36 pieces.
    UpdateEffects(1.0);
    crush->Draw();
    EXPECT_TRUE(crush->FirstBurst);
    EXPECT_TRUE(crush->SecondBurst);
    EXPECT_EQ(Debris(), 24u + 12u);
    EXPECT_TRUE(played.empty());
}

TEST_F(crush_test, the_rock_is_drawn_with_the_ground_layer_only)
{
    crush_mesh_file file;
    auto* crush = new efEffect::CCrush(kCrushAt, D3DXVECTOR3(2.0f, 4.0f, 2.0f));
    ASSERT_TRUE(LoadEffectMesh(crush->Mesh, u"effect_test_crush", nullptr));
    crush->SoundsOn = false;
    UpdateEffects(0.0);
    UpdateEffects(0.2);
    ::DrawEffectLayer(16, kAllBits);
    // Drawing another layer must leave the burst unspent, or the pieces would be thrown by the
    // wrong pass.
    EXPECT_FALSE(crush->FirstBurst);
    ::DrawEffectLayer(0, kAllBits);
    EXPECT_TRUE(crush->FirstBurst);
    EXPECT_EQ(Debris(), 24u);
}

}  // namespace
}  // namespace rothmel::test
