/*
 * Draws small fields through DrawFieldScene and checks the order of the passes, when the hook may
 * stop them, and which device states are live while a material draws. The fixture puts recording
 * functions in the shared draw callbacks and pass hook; they append to two static lists that the
 * tests then compare with expected sequences. A test loads its quads with LoadField, may change
 * the shared render state afterwards, draws, and reads the lists. That state outlives a test, so
 * the fixture and the tests put back what they change.
 */
#include "graphics/field/field_scene.h"

#include <gtest/gtest.h>

#include "graphics/field/field_map.h"
#include "graphics/field/field_model_support.h"
#include "graphics/field/shadow_map.h"

namespace rothmel::test {
namespace {

// One event of a scene drawing: a hook call (code, phase) or a drawn material (blend code,
// with the device states it drew under).
struct event_t {
    bool hook;
    std::int32_t code; // hook code or blend code
    // Stays 0 for a drawn material, since the draw callback records no phase; Drew(x) therefore
    // matches a draw made in whatever phase.
    std::uint32_t phase = 0;
    bool operator==(const event_t& other) const
    {
        return hook == other.hook && code == other.code && phase == other.phase;
    }
};

// Device states read while a material draws, because a pass may restore them before the scene
// returns. StateRecordingDraw fills the members by position, and seven of them share one type: a
// changed order here would still compile but mix up the values.
struct drawn_states_t {
    std::int32_t blendCode;
    DWORD cull, fog, fogColour, stencil, stencilFunc, stencilPass, stencilRef;
};

std::vector<event_t>& Events()
{
    static std::vector<event_t> events;
    return events;
}

std::vector<drawn_states_t>& DrawnStates()
{
    static std::vector<drawn_states_t> states;
    return states;
}

// Hook code that gets the answer 0, which ends the scene. -1 matches none of the codes these tests
// expect, so by default the hook lets the drawing go on.
std::int32_t hookAnswerAt = -1;

std::int32_t RecordingHook(std::int32_t code, std::uint32_t phase, CFieldMap*)
{
    Events().push_back({true, code, phase});
    return code == hookAnswerAt ? 0 : 1;
}

DWORD State(D3DRENDERSTATETYPE state)
{
    DWORD value = 0;
    D3D_Device()->GetRenderState(state, &value);
    return value;
}

// Stands in for the real material drawing: it adds one event and one state record, so entry i of
// DrawnStates belongs to the i-th draw since both lists were last cleared.
std::int32_t StateRecordingDraw(CModel*, D3DFrame*, D3DMesh*, SModelMaterial* record, void*)
{
    Events().push_back({false, record->blendCode});
    DrawnStates().push_back({record->blendCode, State(D3DRS_CULLMODE), State(D3DRS_FOGENABLE), State(D3DRS_FOGCOLOR),
                             State(D3DRS_STENCILENABLE), State(D3DRS_STENCILFUNC), State(D3DRS_STENCILPASS),
                             State(D3DRS_STENCILREF)});
    return 1;
}

event_t Hook(std::int32_t code, std::uint32_t phase = 0) { return {true, code, phase}; }
event_t Drew(std::int32_t blendCode) { return {false, blendCode}; }

class field_scene_test : public application_test {
protected:
    void SetUp() override
    {
        application_test::SetUp();
        // A depth format with eight stencil bits, chosen before the map is created and a model
        // loaded; the stencil test asserts that kFieldStencil is set after loading.
        d3dApplication->presentParams.AutoDepthStencilFormat = D3DFMT_D24S8;
        FieldMaterialCallbacks() = SFieldMaterialCallbacks{};
        // All three draw callbacks lead to the same recorder, so a material is logged whichever of
        // them its pass calls. This has to follow the reset above, which would wipe the pointers.
        for (model_draw_callback_t* draw : {&FieldMaterialCallbacks().standardDraw, &FieldMaterialCallbacks().clipDraw,
                                            &FieldMaterialCallbacks().transDraw}) {
            *draw = &StateRecordingDraw;
        }
        FieldMaterialCallbacks().transAdvance = nullptr;
        LookAlongZ();
        map_ = new CFieldMap();
        FieldRenderState().passHook = &RecordingHook;
        Events().clear();
        DrawnStates().clear();
        hookAnswerAt = -1;
    }
    void TearDown() override
    {
        FieldRenderState().shadowMap.reset();
        map_->Release();
        // The callbacks are shared by the whole test program; without the reset, later tests would
        // draw through this recorder.
        FieldMaterialCallbacks() = SFieldMaterialCallbacks{};
        application_test::TearDown();
    }

    // A field of one quad per definition line, all in view.
    void LoadField(const std::string& file, const std::vector<std::string>& options)
    {
        std::string text;
        std::vector<quad_t> quads;
        for (std::size_t i = 0; i < options.size(); ++i) {
            text += "@material m" + std::to_string(i) + " " + options[i] + "\n";
            // Quad i uses material i, the one defined by line i. The centres lie on the view axis,
            // a unit apart from z = 5, between the near plane at 1 and the far plane at 1000:
            // options[2] becomes "@material m2 ..." with its quad at z = 7.
            quads.push_back({0, 0, 5.0f + static_cast<float>(i)});
        }
        definitions_t definitions(text);
        ASSERT_NE(map_->LoadModel(WriteQuadModel(file, quads).c_str(), &definitions, nullptr, nullptr, false, 0),
                  nullptr);
        // Tests start without the shadow passes, which would repeat the opaque hook and draws. A
        // test that wants them must set the flag after this call. Clearing the events drops
        // anything recorded while loading.
        FieldRenderState().featureFlags &= ~kFieldShadowMap;
        Events().clear();
    }

    CFieldMap* map_ = nullptr;
};

TEST_F(field_scene_test, PassesRunInTheirFixedOrderWithTheHookBetween)
{
    // Neither definition order nor depth explains the expected list. "add" is defined first but
    // draws ninth, and sorting back to front would put alpha3 at z = 6 before add at z = 5, while
    // the passes draw add first.
    LoadField("order.x", {"@blend add", "@blend alpha3", "@blend alpha2", "@blend alpha", "@blend sub", "@blend multi",
                          "@blend add0", "@blend alpha0", "@blend step", "@blend copy"});
    EXPECT_EQ(DrawFieldScene(map_), 1);
    const std::vector<event_t> expected = {
        Hook(32),          Drew(kBlendCopy),  Hook(1),          Drew(kBlendStep),   Hook(5),
        Drew(kBlendAlpha0), Hook(8),          Drew(kBlendAdd0), Hook(12),           Drew(kBlendMulti),
        Hook(6),           Drew(kBlendSub),   Hook(14),         Drew(kBlendAlpha),  Hook(9),
        Drew(kBlendAlpha2), Hook(10),         Drew(kBlendAdd),  Hook(13),           Drew(kBlendAlpha3),
        Hook(11),
    };
    EXPECT_EQ(Events(), expected);
}

TEST_F(field_scene_test, AHookAnsweringZeroStopsTheScene)
{
    LoadField("stopped.x", {"@blend alpha0", "@blend add", "@blend copy"});
    struct case_t {
        std::int32_t stopAt;
        std::vector<event_t> expected;
    };
    // The hook is asked even after a pass without materials: with no step material, Hook(5)
    // directly follows Hook(1). Stopping at 8 keeps the alpha0 draw made before that call and
    // loses add, whose pass comes later; stopping at 32 draws nothing at all.
    const case_t cases[] = {
        {8, {Hook(32), Drew(kBlendCopy), Hook(1), Hook(5), Drew(kBlendAlpha0), Hook(8)}},
        {32, {Hook(32)}},
        {1, {Hook(32), Drew(kBlendCopy), Hook(1)}},
    };
    for (const case_t& c : cases) {
        Events().clear();
        hookAnswerAt = c.stopAt;
        EXPECT_EQ(DrawFieldScene(map_), 0);
        EXPECT_EQ(Events(), c.expected) << "stop at " << c.stopAt;
    }
}

TEST_F(field_scene_test, TheReflectionImageIsDrawnWithClockwiseCulling)
{
    LoadField("culled.x", {"@blend copy"});
    struct case_t {
        std::uint32_t phase;
        DWORD cull;
    };
    // Mirroring reverses the winding of triangles, so front faces survive only with the opposite
    // cull mode. The reflection runs first, so a clockwise mode left on the device would show up
    // in the next two cases.
    for (const case_t& c : {case_t{kPhaseReflection, D3DCULL_CW}, case_t{0, D3DCULL_CCW},
                            case_t{kPhaseUnderwater, D3DCULL_CCW}}) {
        DrawnStates().clear();
        FieldRenderState().passPhase = c.phase;
        DrawFieldScene(map_);
        ASSERT_EQ(DrawnStates().size(), 1u);
        EXPECT_EQ(DrawnStates()[0].cull, c.cull) << c.phase;
    }
    FieldRenderState().passPhase = 0;
}

TEST_F(field_scene_test, TheSubPassDrawsWithoutFogAndPutsTheFogColourBack)
{
    LoadField("fogged_sub.x", {"@blend sub", "@blend add0"});
    device()->SetRenderState(D3DRS_FOGENABLE, 1);
    device()->SetRenderState(D3DRS_FOGCOLOR, 0xFF336699u);
    const float fogEnd = 1000.0f;
    // The render state takes a DWORD holding the bits of the float, here 0x447A0000; converting
    // the number itself would pass the integer 1000.
    device()->SetRenderState(D3DRS_FOGEND, *reinterpret_cast<const DWORD*>(&fogEnd));
    DrawFieldScene(map_);
    ASSERT_EQ(DrawnStates().size(), 2u);
    // Pass order decides the indices: add0 draws before sub although sub is defined first.
    const drawn_states_t& add0 = DrawnStates()[0];
    const drawn_states_t& sub = DrawnStates()[1];
    EXPECT_EQ(add0.fog, 1u) << "add0 keeps the fog";
    EXPECT_EQ(sub.blendCode, kBlendSub);
    EXPECT_EQ(sub.fog, 0u);
    EXPECT_EQ(sub.fogColour, 0u);
    EXPECT_EQ(State(D3DRS_FOGCOLOR), 0xFF336699u);
    EXPECT_EQ(State(D3DRS_FOGENABLE), 1u);
}

TEST_F(field_scene_test, StencilWritersMarkAndReadersDrawWhereMarked)
{
    LoadField("stencil.x", {"@clip", "@poket"});
    ASSERT_NE(FieldRenderState().featureFlags & kFieldStencil, 0u);
    DrawFieldScene(map_);
    ASSERT_EQ(DrawnStates().size(), 2u);
    const drawn_states_t& writer = DrawnStates()[0];
    const drawn_states_t& reader = DrawnStates()[1];
    // Over a stencil buffer cleared to 0, the writer raises the pixels it covers to 1. The reader
    // then passes where the value equals its reference 1, and KEEP leaves the mark unchanged for
    // further readers.
    EXPECT_EQ(writer.stencil, 1u);
    EXPECT_EQ(writer.stencilPass, static_cast<DWORD>(D3DSTENCILOP_INCR));
    EXPECT_EQ(writer.stencilRef, 0u);
    EXPECT_EQ(reader.stencil, 1u);
    EXPECT_EQ(reader.stencilFunc, static_cast<DWORD>(D3DCMP_EQUAL));
    EXPECT_EQ(reader.stencilPass, static_cast<DWORD>(D3DSTENCILOP_KEEP));
    EXPECT_EQ(reader.stencilRef, 1u);
    EXPECT_EQ(State(D3DRS_STENCILENABLE), 0u);
}

TEST_F(field_scene_test, AShadowMapDrawsTheOpaquePassesThreeTimesOutsideTheMirrorImages)
{
    LoadField("shadowed.x", {"@blend copy"});
    FieldRenderState().shadowMap = std::make_unique<SShadowMap>();
    FieldRenderState().featureFlags |= kFieldShadowMap;
    struct case_t {
        std::uint32_t phase;
        std::vector<std::uint32_t> opaquePhases;
    };
    const case_t cases[] = {
        // The casters' depth first: the ordinary pass reads the shadow map.
        {0, {kPhaseShadowDepth, 0, kPhaseShadowReceive}},
        {kPhaseReflection, {kPhaseReflection}},
        {kPhaseUnderwater, {kPhaseUnderwater}},
    };
    // The phase is set by the caller and must come back unchanged: the shadow passes add their
    // bits for the duration of a pass, and a leftover bit would alter the next drawing.
    for (const case_t& c : cases) {
        Events().clear();
        FieldRenderState().passPhase = c.phase;
        EXPECT_EQ(DrawFieldScene(map_), 1);
        std::vector<std::uint32_t> phases;
        for (const event_t& e : Events()) {
            if (e.hook && e.code == kFieldHookOpaque) {
                phases.push_back(e.phase);
            }
        }
        EXPECT_EQ(phases, c.opaquePhases) << c.phase;
        EXPECT_EQ(FieldRenderState().passPhase, c.phase) << "the shadow bits are taken out again";
    }
    FieldRenderState().passPhase = 0;
    FieldRenderState().featureFlags &= ~kFieldShadowMap;
    Events().clear();
    DrawFieldScene(map_);
    EXPECT_EQ(std::count(Events().begin(), Events().end(), Hook(1)), 1);
}

TEST_F(field_scene_test, StageFiltersAreSetOnEveryStageOfTheRange)
{
    // The second argument is the last stage, included in the range. Different filters for min and
    // mag make swapped arguments visible.
    SetStageFilters(0, 1, D3DTEXF_POINT, D3DTEXF_LINEAR, 4);
    for (std::uint32_t stage : {0u, 1u}) {
        DWORD min = 0, mag = 0, anisotropy = 0;
        device()->GetSamplerState(stage, D3DSAMP_MINFILTER, &min);
        device()->GetSamplerState(stage, D3DSAMP_MAGFILTER, &mag);
        device()->GetSamplerState(stage, D3DSAMP_MAXANISOTROPY, &anisotropy);
        EXPECT_EQ(min, static_cast<DWORD>(D3DTEXF_POINT));
        EXPECT_EQ(mag, static_cast<DWORD>(D3DTEXF_LINEAR));
        EXPECT_EQ(anisotropy, 4u);
    }
}

} // namespace
} // namespace rothmel::test
