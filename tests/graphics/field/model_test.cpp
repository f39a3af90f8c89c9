/*
 * Checks how models share loaded files, advance in time, and are chosen and ordered for drawing. A
 * test usually writes a small .x file, loads it through the fixture and runs a walk over the live
 * models: DrawPassAll goes layer by layer, DrawSortedPass goes by distance within a layer, and
 * AdvanceAll moves time on and refreshes the layer tables. The fixture's draw callbacks record
 * what was drawn, and the tests compare that list. The callbacks, the list and the tables are
 * global, so they must be reset between tests and sometimes between steps.
 */
#include "graphics/field/model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "graphics/field/field_map.h"
#include "graphics/field/field_model_support.h"
#include "graphics/model/skinning_pool.h"

namespace rothmel::test {
namespace {

// The models a test holds are given up through Release, so the smart pointer needs its own
// deleter.
struct model_releaser_t {
    void operator()(CModel* model) const { model->Release(); }
};
using model_ptr = std::unique_ptr<CModel, model_releaser_t>;

// Owns the models a test loads and routes both kinds of material draw into the recorded list.
class model_test : public application_test {
protected:
    void SetUp() override
    {
        application_test::SetUp();
        // The list and the callbacks outlive a test, so both are emptied before the recording
        // draws are installed.
        DrawnMaterials().clear();
        FieldMaterialCallbacks() = SFieldMaterialCallbacks{};
        FieldMaterialCallbacks().standardDraw = &RecordingDraw;
        FieldMaterialCallbacks().transDraw = &RecordingDraw;
        // The camera faces +z, which is why the tests place visible quads at positive z.
        LookAlongZ();
    }
    void TearDown() override
    {
        // The models must go while the application still exists; left to the member's destructor,
        // they would be released only after the base tear-down.
        models_.clear();
        FieldMaterialCallbacks() = SFieldMaterialCallbacks{};
        application_test::TearDown();
    }

    // Returns a borrowed pointer that stays valid until its entry leaves models_. The model is
    // stored before it loads, so it is released even when loading fails. A failure is reported
    // without stopping the test, and the pointer is still returned.
    CModel* Load(const std::u16string& path, CXFileExtend* definitions = nullptr)
    {
        SFieldLoadContext context;
        context.definitions = definitions;
        models_.emplace_back(new CModel());
        EXPECT_EQ(models_.back()->Load(path.c_str(), &context, nullptr, false, 0), S_OK);
        return models_.back().get();
    }

    // Takes the container of the root's first child, or the root's own when it has no child. The
    // result can be null, and the model must have loaded, since object is followed unchecked.
    static D3DMesh* Container(CModel* model) { return model->object->frameRoot->FirstChild() != nullptr
                                                          ? model->object->frameRoot->FirstChild()->Container()
                                                          : model->object->frameRoot->Container(); }

    std::vector<model_ptr> models_;
};

TEST_F(model_test, TwoModelsOnOneFileShareTheHierarchyAndItsRecords)
{
    const std::u16string path = WriteQuadModel("shared.x", {{0, 0, 5}, {1, 0, 5}});
    CModel* first = Load(path);
    CModel* second = Load(path);
    ASSERT_NE(first->object, nullptr);
    EXPECT_EQ(first->object, second->object);
    D3DMesh* container = Container(first);
    ASSERT_NE(container, nullptr);
    const std::shared_ptr<SModelMaterial[]> records = container->materialRecords;
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(container->recordUseCount, 1u) << "records are built once per hierarchy";

    // The first model goes while the second still holds the hierarchy, so container stays valid.
    // The local copy keeps the records' memory alive by itself, which is why the test looks at the
    // container's pointer.
    models_.erase(models_.begin());
    EXPECT_EQ(container->materialRecords, records) << "the second model still draws with them";
    DrawPassAll(kBlendCopy, 0xFFFFFFFFu, nullptr);
    // One model is left, and it has two materials.
    EXPECT_EQ(DrawnMaterials().size(), 2u);
}

TEST_F(model_test, ModelsOnFilesOfOneNameInOtherFoldersShareAndTheDifferenceIsLogged)
{
    const std::u16string first = WriteQuadModel("same_name.x", {{0, 0, 5}});
    // The same file name in another folder: only the name counts.
    const std::u16string sameName = u"elsewhere\\same_name.x";
    CModel* a = Load(first);
    // Cleared after the first load, so the message found below must come from the second.
    ResetDebugLog();
    models_.emplace_back(new CModel());
    // The test writes no file at this path; the load succeeds because the hierarchy is found by
    // its bare name.
    EXPECT_EQ(models_.back()->Load(sameName.c_str(), nullptr, nullptr, false, 0), S_OK);
    EXPECT_EQ(models_.back()->object, a->object);
    EXPECT_NE(DebugLogText().find("CModel::Load"), std::string::npos) << DebugLogText();
}

TEST_F(model_test, LayersDrawInAscendingOrderWithinAPass)
{
    const std::u16string path = WriteQuadModel("layers.x", {{0, 0, 5}, {0, 0, 6}, {0, 0, 7}});
    // The layers are deliberately out of material order: m1 has 0, m2 has 1 and m0 has 2, so the
    // pass must draw 1, 2, 0.
    definitions_t definitions("@material m0 @layer 2\n@material m1 @layer 0\n@material m2 @layer 1\n");
    Load(path, &definitions);
    EXPECT_EQ(GetHighestLayer(kBlendCopy), 2);
    DrawPassAll(kBlendCopy, 0xFFFFFFFFu, nullptr);
    const std::vector<drawn_t> expected = {{1, kBlendCopy, 0}, {2, kBlendCopy, 1}, {0, kBlendCopy, 2}};
    EXPECT_EQ(DrawnMaterials(), expected);
}

// Layers are the outer loop and models the inner one. Drawing model by model would give 0, 1, 0, 1
// here, not 0, 0, 1, 1.
TEST_F(model_test, LayersOfAllModelsComeBeforeTheNextLayer)
{
    definitions_t definitions("@material m0 @layer 1\n@material m1 @layer 0\n");
    Load(WriteQuadModel("layer_a.x", {{0, 0, 5}, {0, 0, 6}}), &definitions);
    Load(WriteQuadModel("layer_b.x", {{1, 0, 5}, {1, 0, 6}}), &definitions);
    DrawPassAll(kBlendCopy, 0xFFFFFFFFu, nullptr);
    ASSERT_EQ(DrawnMaterials().size(), 4u);
    EXPECT_EQ(DrawnMaterials()[0].layer, 0);
    EXPECT_EQ(DrawnMaterials()[1].layer, 0);
    EXPECT_EQ(DrawnMaterials()[2].layer, 1);
    EXPECT_EQ(DrawnMaterials()[3].layer, 1);
}

TEST_F(model_test, ThePassMaskAndBlendCodeSelectMaterials)
{
    // The third quad has no definition, so it stays an ordinary copy material.
    definitions_t definitions("@material m0 @blend alpha\n@material m1 @trans 4 100 0\n");
    Load(WriteQuadModel("masks.x", {{0, 0, 5}, {0, 0, 6}, {0, 0, 7}}), &definitions);
    struct case_t {
        std::int32_t blendCode;
        std::uint32_t mask;
        std::vector<std::uint32_t> drawn;
    };
    // Blend code and mask must both match. Mask 0x1 picks ordinary materials and 0x8 the
    // see-through one, so copy with 0x1 finds only material 2 and copy with 0x8 only material 1.
    // No material adds, so even the full mask draws nothing for that code.
    const case_t cases[] = {
        {kBlendCopy, 0x1, {2}},
        {kBlendAlpha, 0x1, {0}},
        {kBlendCopy, 0x8, {1}}, // a see-through material keeps its blend code, drawn by its mask
        {kBlendAdd, 0xFFFFFFFFu, {}},
    };
    for (const case_t& c : cases) {
        DrawnMaterials().clear();
        // Both passes run on the same code and mask to show that they select alike; only their
        // ordering differs.
        DrawPassAll(c.blendCode, c.mask, nullptr);
        DrawSortedPass(c.blendCode, c.mask, nullptr);
        std::vector<std::uint32_t> drawn;
        for (const drawn_t& d : DrawnMaterials()) {
            drawn.push_back(d.material);
        }
        // Each selected material shows up once from the layer pass and once from the sorted one.
        std::vector<std::uint32_t> twice;
        for (std::uint32_t m : c.drawn) {
            twice.push_back(m);
        }
        for (std::uint32_t m : c.drawn) {
            twice.push_back(m);
        }
        EXPECT_EQ(drawn, twice) << "blend " << c.blendCode << " mask " << c.mask;
    }
}

// Layer 0 holds m1 at depth 3 and m2 at 9, giving 2, 1. Layer 1 holds m0 at 4 and m3 at 8, giving
// 3, 0. The layer outranks distance: m1 at 3 is drawn before m3 at 8.
TEST_F(model_test, TheSortedPassDrawsBackToFrontWithinEachLayer)
{
    definitions_t definitions("@material m0 @blend alpha @layer 1\n"
                              "@material m1 @blend alpha\n"
                              "@material m2 @blend alpha\n"
                              "@material m3 @blend alpha @layer 1\n");
    Load(WriteQuadModel("sorted.x", {{0, 0, 4}, {0, 0, 3}, {0, 0, 9}, {0, 0, 8}}), &definitions);
    DrawSortedPass(kBlendAlpha, 0xFFFFFFFFu, nullptr);
    const std::vector<drawn_t> expected = {
        {2, kBlendAlpha, 0}, {1, kBlendAlpha, 0}, {3, kBlendAlpha, 1}, {0, kBlendAlpha, 1}};
    EXPECT_EQ(DrawnMaterials(), expected);
}

TEST_F(model_test, TheSortedPassOrdersByThePlacedPosition)
{
    definitions_t definitions("@material m0 @blend alpha\n");
    // Both quads sit at their file's origin, so only the placements of 20 and 40 can tell them
    // apart. The near one is loaded first, so plain load order would fail the check.
    CModel* near = Load(WriteQuadModel("sorted_near.x", {{0, 0, 0}}), &definitions);
    CModel* far = Load(WriteQuadModel("sorted_far.x", {{0, 0, 0}}), &definitions);
    D3DXMATRIX at;
    near->SetMatrix(*D3DXMatrixTranslation(&at, 0, 0, 20));
    far->SetMatrix(*D3DXMatrixTranslation(&at, 0, 0, 40));
    std::vector<CModel*> order;
    // The hook captures nothing, so it reaches the test's local vector through a static pointer
    // that is set anew on every run.
    static std::vector<CModel*>* seen = nullptr;
    seen = &order;
    const auto hook = [](CModel* model, std::int32_t phase, std::int32_t, std::int32_t, std::uint32_t, void*,
                         void*) -> std::int32_t {
        // Phase 1 is the call before the model draws, so each model is noted once; returning 0
        // lets the draw go ahead.
        if (phase == 1) {
            seen->push_back(model);
        }
        return 0;
    };
    near->drawHook = hook;
    far->drawHook = hook;
    DrawSortedPass(kBlendAlpha, 0xFFFFFFFFu, nullptr);
    EXPECT_EQ(order, (std::vector<CModel*>{far, near}));
}

// The advance rebuilds the highest-layer table only after something that can change it.
TEST_F(model_test, TheLayerTableCatchesUpOnTheAdvanceAfterAFreezeAndAfterAWalkOverTheRecords)
{
    const std::u16string path = WriteQuadModel("frozen.x", {{0, 0, 5}, {0, 0, 6}});
    definitions_t definitions("@material m0 @layer 2\n@material m1 @layer 1\n");
    // Frozen before the load, so the new model cannot enter the table; -1 means that a blend code
    // has no layer.
    FreezeLayerTable(true);
    CModel* model = Load(path, &definitions);
    EXPECT_EQ(GetHighestLayer(kBlendCopy), -1) << "not rebuilt while frozen";
    FreezeLayerTable(false);
    // The table is read only after an advance, which is where the delayed rebuild is due.
    CModel::AdvanceAll(nullptr, 0.1);
    EXPECT_EQ(GetHighestLayer(kBlendCopy), 2);

    // The walk also visits frames and containers, with a null record, so the pointer is checked
    // before the write. Returning 1 keeps the walk going, and both records end up in layer 4.
    model->EnumerateMeshes(
        [](CModel*, D3DFrame*, D3DMesh*, SModelMaterial* record, void*) -> std::int32_t {
            if (record != nullptr) record->layer = 4;
            return 1;
        },
        nullptr);
    CModel::AdvanceAll(nullptr, 0.1);
    EXPECT_EQ(GetHighestLayer(kBlendCopy), 4);

    FreezeLayerTable(true);
    // While frozen the table keeps its old answer even though no model is left; the next advance
    // after the thaw brings it to -1.
    models_.clear();
    EXPECT_EQ(GetHighestLayer(kBlendCopy), 4);
    FreezeLayerTable(false);
    CModel::AdvanceAll(nullptr, 0.1);
    EXPECT_EQ(GetHighestLayer(kBlendCopy), -1);
}

// A pass leaves out a model whose records have nothing in it, but a hook is told of every layer
// and a walk that changed the records counts before the advance rebuilds the tables.
TEST_F(model_test, AHookSeesEveryLayerOfAPassAndChangedRecordsDrawAtOnce)
{
    definitions_t layered("@material m0 @layer 1\n");
    // The first model supplies layers 0 and 1. The hooked one has a single material in layer 0,
    // yet its hook must hear of both layers.
    Load(WriteQuadModel("two_layers.x", {{0, 0, 5}, {0, 0, 6}}), &layered);
    CModel* hooked = Load(WriteQuadModel("one_layer.x", {{1, 0, 5}}));
    static std::vector<std::int32_t> layers;
    layers.clear();
    hooked->drawHook = [](CModel*, std::int32_t phase, std::int32_t, std::int32_t layer, std::uint32_t, void*,
                          void*) -> std::int32_t {
        if (phase == 1) layers.push_back(layer);
        return 0;
    };
    DrawPassAll(kBlendCopy, 0xFFFFFFFFu, nullptr);
    EXPECT_EQ(layers, (std::vector<std::int32_t>{0, 1}));

    hooked->drawHook = nullptr;
    hooked->EnumerateMeshes(
        [](CModel*, D3DFrame*, D3DMesh*, SModelMaterial* record, void*) -> std::int32_t {
            // Changing the blend code through the walk moves the material to another pass. The
            // sorted alpha pass must find it at once, with no advance in between.
            if (record != nullptr) record->blendCode = kBlendAlpha;
            return 1;
        },
        nullptr);
    DrawnMaterials().clear();
    DrawSortedPass(kBlendAlpha, 0xFFFFFFFFu, nullptr);
    EXPECT_EQ(DrawnMaterials(), (std::vector<drawn_t>{{0, kBlendAlpha, 0}}));
    CModel::AdvanceAll(nullptr, 0.1);
    DrawnMaterials().clear();
    DrawSortedPass(kBlendAlpha, 0xFFFFFFFFu, nullptr);
    // After the rebuild the hooked model is gone from the copy pass: the list holds its alpha
    // material from the sorted pass, then the first model's m1 in layer 0 and m0 in layer 1.
    DrawPassAll(kBlendCopy, 0xFFFFFFFFu, nullptr);
    EXPECT_EQ(DrawnMaterials(), (std::vector<drawn_t>{{0, kBlendAlpha, 0}, {1, kBlendCopy, 0}, {0, kBlendCopy, 1}}));
}

// In an opaque pass the models whose draws keep the depth states go nearest first within their
// run; one that switches the depth test off, and any pass with blending or stencil or of the
// shadow map, keeps the registry's order.
TEST_F(model_test, AnOpaquePassDrawsRunsOfMovableModelsNearestFirst)
{
    // Static because the draw callback cannot capture; it is emptied before every case.
    static std::vector<float> drawnDepths;
    FieldMaterialCallbacks().standardDraw = [](CModel* model, D3DFrame*, D3DMesh*, SModelMaterial*,
                                               void*) -> std::int32_t {
        // _43 is the z translation, so the recorded depths identify the models and show their
        // order.
        drawnDepths.push_back(model->placement._43);
        return 1;
    };
    const std::u16string movable = WriteQuadModel("movable.x", {{0, 0, 0}});
    definitions_t undepthed("@material m0 @zenable false\n");
    const std::u16string fixed = WriteQuadModel("undepthed.x", {{0, 0, 0}});
    // The model at 3 switches the depth test off and splits the others into two runs. 9, 5, 7
    // becomes 5, 7, 9 and 6, 4 becomes 4, 6, while 3 stays fourth although it is the nearest of
    // all.
    const struct {
        const std::u16string* path;
        float z;
    } placed[] = {{&movable, 9}, {&movable, 5}, {&movable, 7}, {&fixed, 3}, {&movable, 6}, {&movable, 4}};
    for (const auto& p : placed) {
        CModel* model = p.path == &fixed ? Load(*p.path, &undepthed) : Load(*p.path);
        D3DXMATRIX at;
        model->SetMatrix(*D3DXMatrixTranslation(&at, 0, 0, p.z));
    }
    // As a frame's advance would: a model sharing a loaded hierarchy leaves the tables stale.
    RebuildLayerTable();
    const std::vector<float> registry = {9, 5, 7, 3, 6, 4};
    const std::vector<float> nearestFirst = {5, 7, 9, 3, 4, 6};
    struct case_t {
        D3DRENDERSTATETYPE state;
        std::uint32_t value;
        std::uint32_t phase;
        const std::vector<float>* expected;
    };
    // The first two rows keep the opaque baseline and may reorder. Each later row departs from it
    // in one state or in the phase, which must be enough to keep the registry's order.
    const case_t cases[] = {
        {D3DRS_ZENABLE, 1, 0, &nearestFirst},
        {D3DRS_ZENABLE, 1, kPhaseReflection, &nearestFirst},
        {D3DRS_ZENABLE, 0, 0, &registry},
        {D3DRS_ZWRITEENABLE, 0, 0, &registry},
        {D3DRS_ALPHABLENDENABLE, 1, 0, &registry},
        {D3DRS_STENCILENABLE, 1, 0, &registry},
        {D3DRS_ZFUNC, D3DCMP_ALWAYS, 0, &registry},
        {D3DRS_ZENABLE, 1, kPhaseShadowDepth, &registry},
        {D3DRS_ZENABLE, 1, kPhaseShadowReceive, &registry},
    };
    IDirect3DDevice9Ex* device = D3D_Device();
    for (const case_t& c : cases) {
        // Render states persist on the device, so each case starts from the full baseline and then
        // applies its single change.
        device->SetRenderState(D3DRS_ZENABLE, 1);
        device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        device->SetRenderState(D3DRS_STENCILENABLE, 0);
        device->SetRenderState(c.state, c.value);
        FieldRenderState().passPhase = c.phase;
        drawnDepths.clear();
        DrawPassAll(kBlendCopy, 0xFFFFFFFFu, nullptr);
        EXPECT_EQ(drawnDepths, *c.expected) << "state " << c.state << " value " << c.value << " phase " << c.phase;
    }
    // The phase is global, so it is put back for whatever draws next.
    FieldRenderState().passPhase = 0;
}

TEST_F(model_test, UnusedBlendCodesHaveNoLayerAndDrawNothing)
{
    Load(WriteQuadModel("unused.x", {{0, 0, 5}}));
    // A copy material is loaded, so -1 shows that the answer is kept per blend code.
    EXPECT_EQ(GetHighestLayer(kBlendSub), -1);
    DrawPassAll(kBlendSub, 0xFFFFFFFFu, nullptr);
    EXPECT_TRUE(DrawnMaterials().empty());
}

TEST_F(model_test, AMaterialWithoutFacesIsNeverDrawnNorAdvanced)
{
    // Two materials, the second used by no face.
    const std::u16string path = WriteModel(
        "faceless.x", "Frame f {\n" +
                          TriangleMesh("m", "MeshMaterialList { 2; 1; 0;;\n" + Material("", "#a.png") +
                                                Material("", "#b.png") + "}\n") +
                          "}\n");
    // The unused material is made see-through so that an advance of its record would reach the
    // counting callback.
    definitions_t definitions("@material b @trans 4 100 0\n");
    static int advanced = 0;
    advanced = 0;
    FieldMaterialCallbacks().transAdvance = [](CModel*, D3DFrame*, D3DMesh*, SModelMaterial*, CFieldMap*,
                                               double) -> std::int32_t { return ++advanced; };
    CModel* model = Load(path, &definitions);
    // Moves the triangle in front of the camera; otherwise the draw check could fail for lack of
    // visibility.
    model->placement._43 = 5;
    D3DMesh* container = Container(model);
    ASSERT_NE(container, nullptr);
    EXPECT_TRUE(container->materialRecords[1].vertices.empty());
    // Both walks must pass over the empty record: the counter stays 0, and only material 0 is
    // drawn.
    CModel::AdvanceAll(nullptr, 0.1);
    DrawPassAll(kBlendCopy, 0xFFFFFFFFu, nullptr);
    EXPECT_EQ(advanced, 0);
    ASSERT_EQ(DrawnMaterials().size(), 1u);
    EXPECT_EQ(DrawnMaterials()[0].material, 0u);
}

TEST_F(model_test, ModelsOutsideTheViewAreNotDrawn)
{
    struct case_t {
        float x, y, z;
        bool drawn;
    };
    // The hidden rows lie behind the camera, far too deep, and well outside the side and lower
    // edges at depth 5.
    const case_t cases[] = {
        {0, 0, 5, true}, {0, 0, -5, false}, {0, 0, 1500, false}, {100, 0, 5, false}, {0, -100, 5, false},
    };
    CModel* model = Load(WriteQuadModel("visibility.x", {{0, 0, 0}}));
    for (const case_t& c : cases) {
        DrawnMaterials().clear();
        D3DXMATRIX at;
        model->SetMatrix(*D3DXMatrixTranslation(&at, c.x, c.y, c.z));
        DrawPassAll(kBlendCopy, 0xFFFFFFFFu, nullptr);
        EXPECT_EQ(!DrawnMaterials().empty(), c.drawn) << c.x << " " << c.y << " " << c.z;
    }
}

// The reflection image is drawn with the projection's vertical scale negated: a sphere the
// camera sees is still seen, one beside the view still hidden.
TEST_F(model_test, TheMirroredProjectionSeesWhatTheCameraSees)
{
    struct case_t {
        D3DXVECTOR3 centre;
        float radius;
        bool visible;
    };
    const case_t cases[] = {
        {{0, 0, 10}, 0.5f, true}, {{0, 0, 10}, 5.0f, true},   {{0, 6, 10}, 5.0f, true},
        {{0, 40, 10}, 5.0f, false}, {{0, -40, 10}, 5.0f, false}, {{40, 0, 10}, 5.0f, false},
    };
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    const D3DXMATRIX projection = d3dApplication->projection;
    for (const bool mirror : {false, true}) {
        // Starts from the saved projection each time, so the mirrored round does not build on an
        // altered matrix.
        D3DXMATRIX used = projection;
        if (mirror) used._22 = -used._22;
        D3D_SetTransform(D3DTS_PROJECTION, &used);
        for (const case_t& c : cases) {
            EXPECT_EQ(ModelSphereVisible(c.centre, c.radius, identity), c.visible)
                << (mirror ? "mirrored " : "") << c.centre.x << " " << c.centre.y << " " << c.centre.z << " radius "
                << c.radius;
        }
    }
}

TEST_F(model_test, FogHidesModelsBeyondItsEnd)
{
    CModel* model = Load(WriteQuadModel("fogged.x", {{0, 0, 50}}));
    ASSERT_NE(model, nullptr);
    // The fog ends at 20 and the quad stands at 50, so it would be fogged completely.
    const float fogEnd = 20.0f;
    device()->SetRenderState(D3DRS_FOGENABLE, 1);
    // Render states are DWORDs, so the float goes over as its bit pattern, 0x41A00000 for 20; a
    // numeric conversion would pass the integer 20 instead.
    device()->SetRenderState(D3DRS_FOGEND, *reinterpret_cast<const DWORD*>(&fogEnd));
    DrawPassAll(kBlendCopy, 0xFFFFFFFFu, nullptr);
    EXPECT_TRUE(DrawnMaterials().empty());
    // The same model is drawn once fog is off, so it was the fog and not the view that hid it.
    device()->SetRenderState(D3DRS_FOGENABLE, 0);
    DrawPassAll(kBlendCopy, 0xFFFFFFFFu, nullptr);
    EXPECT_EQ(DrawnMaterials().size(), 1u);
}

TEST_F(model_test, ADrawHookCanSkipAModelAndSeesBothPhases)
{
    CModel* model = Load(WriteQuadModel("hooked.x", {{0, 0, 5}}));
    static std::vector<std::int32_t> phases;
    // The hook's answer is static so that the test can change it between passes without a capture.
    static std::int32_t answer = 0;
    phases.clear();
    model->drawHook = [](CModel*, std::int32_t phase, std::int32_t, std::int32_t, std::uint32_t, void*,
                         void*) -> std::int32_t {
        phases.push_back(phase);
        // Phase 1 asks before drawing and phase 0 reports afterwards. Answer 0 draws and gives 1,
        // 0; answer 1 skips the model, and phase 0 is then not reported either.
        return phase == 1 ? answer : 0;
    };
    answer = 0;
    DrawPassAll(kBlendCopy, 0xFFFFFFFFu, nullptr);
    EXPECT_EQ(phases, (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(DrawnMaterials().size(), 1u);
    phases.clear();
    DrawnMaterials().clear();
    answer = 1;
    DrawPassAll(kBlendCopy, 0xFFFFFFFFu, nullptr);
    EXPECT_EQ(phases, (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(DrawnMaterials().empty());
}

TEST_F(model_test, AFlippedModelDrawsWithSwappedCullingAndLeavesTheCullModeAsFound)
{
    CModel* model = Load(WriteQuadModel("mirrored.x", {{0, 0, 5}}));
    model->flags |= kModelFlipCull;
    static DWORD cullWhileDrawing = 0;
    // The fixture's recording draw is removed so that the record's own callback does the drawing
    // and can read the cull mode in force at that moment.
    FieldMaterialCallbacks().standardDraw = nullptr;
    SModelMaterial& record = Container(model)->materialRecords[0];
    record.drawCallback = [](CModel*, D3DFrame*, D3DMesh*, SModelMaterial*, void*) -> std::int32_t {
        D3D_Device()->GetRenderState(D3DRS_CULLMODE, &cullWhileDrawing);
        return 1;
    };
    // Each row holds the mode found and the mode expected while drawing. No culling has no
    // opposite, so it stays as it is.
    const DWORD modes[][2] = {{D3DCULL_CCW, D3DCULL_CW}, {D3DCULL_CW, D3DCULL_CCW}, {D3DCULL_NONE, D3DCULL_NONE}};
    for (const auto& mode : modes) {
        device()->SetRenderState(D3DRS_CULLMODE, mode[0]);
        DrawPassAll(kBlendCopy, 0xFFFFFFFFu, nullptr);
        EXPECT_EQ(cullWhileDrawing, mode[1]);
        // The swap must not leak to later models: after the pass the device has the mode it
        // started with.
        DWORD after = 0;
        device()->GetRenderState(D3DRS_CULLMODE, &after);
        EXPECT_EQ(after, mode[0]);
    }
}

TEST_F(model_test, AModelOnTheGlobalClockNeverStepsBackwards)
{
    CModel* model = Load(WriteQuadModel("clocked.x", {{0, 0, 5}}));
    model->flags |= kModelFollowsClock;
    // The model is set 10 ahead of the clock. Catching up after an advance of 0.5 would take a
    // step of -9.5, so the step is held at 0 and the time set to the clock. The next advance then
    // gives an ordinary step of 0.25.
    model->time = ModelClock() + 10.0;
    CModel::AdvanceAll(nullptr, 0.5);
    EXPECT_EQ(ModelPassContext().scaledStep, 0.0);
    EXPECT_EQ(model->time, ModelClock());
    CModel::AdvanceAll(nullptr, 0.25);
    EXPECT_DOUBLE_EQ(ModelPassContext().scaledStep, 0.25);
}

TEST_F(model_test, OwnClockRunsAtTheModelsSpeed)
{
    CModel* model = Load(WriteQuadModel("speed.x", {{0, 0, 5}}));
    // At speed 2 an advance of 0.5 moves the model's time by 1, and the scaled step reports the
    // same amount.
    model->speed = 2.0;
    CModel::AdvanceAll(nullptr, 0.5);
    EXPECT_DOUBLE_EQ(model->time, 1.0);
    EXPECT_DOUBLE_EQ(ModelPassContext().scaledStep, 1.0);
}

TEST_F(model_test, AdvanceCallbacksReceiveTheMapAndTheScaledStep)
{
    definitions_t definitions("@material m0 @trans 4 100 0\n");
    static double step = 0;
    static CFieldMap* seenMap = nullptr;
    FieldMaterialCallbacks().transAdvance = [](CModel*, D3DFrame*, D3DMesh*, SModelMaterial*, CFieldMap* map,
                                               double elapsed) -> std::int32_t {
        seenMap = map;
        step = elapsed;
        return 1;
    };
    CModel* model = Load(WriteQuadModel("advanced.x", {{0, 0, 5}}), &definitions);
    model->speed = 3.0;
    // The address only has to be recognised in the callback, so any distinct object will do.
    auto* map = reinterpret_cast<CFieldMap*>(&definitions);
    // At speed 3 an elapsed 0.5 reaches the callback as 1.5.
    CModel::AdvanceAll(map, 0.5);
    EXPECT_EQ(seenMap, map);
    EXPECT_DOUBLE_EQ(step, 1.5);
    // Constructing the map is enough to make it the current one, which a null argument then stands
    // for.
    CFieldMap current;
    CModel::AdvanceAll(nullptr, 0.5);
    EXPECT_EQ(seenMap, &current) << "no map means the current one";
    // The complement is an int, hence the cast back to the flag's width. Without this flag the
    // model's materials are not advanced, so the zeroed step stays 0.
    model->flags &= static_cast<std::uint8_t>(~kModelAdvanced);
    step = 0;
    CModel::AdvanceAll(map, 0.5);
    EXPECT_EQ(step, 0.0);
}

// A callback may destroy models the walk has not reached, or make new ones: the walk advances
// the models alive at its start that are still there when it reaches them, once each.
TEST_F(model_test, AModelDestroyedByAnAdvanceCallbackIsNotAdvancedAndANewOneWaits)
{
    definitions_t definitions("@material m0 @trans 4 100 0\n");
    static std::vector<CModel*> advanced;
    // The callback itself cannot capture, so it forwards to this function, which can reach the
    // test's locals.
    static std::function<void(CModel*)> onAdvance;
    advanced.clear();
    FieldMaterialCallbacks().transAdvance = [](CModel* model, D3DFrame*, D3DMesh*, SModelMaterial*, CFieldMap*,
                                               double) -> std::int32_t {
        advanced.push_back(model);
        onAdvance(model);
        return 1;
    };
    const std::u16string file = WriteQuadModel("walked.x", {{0, 0, 5}});
    CModel* first = Load(file, &definitions);
    CModel* second = Load(file, &definitions);
    Load(file, &definitions);
    CModel* made = nullptr;
    onAdvance = [&](CModel* model) {
        // Only the first model's turn changes the registry, so the change falls in the middle of
        // the walk.
        if (model != first) return;
        // Made before the third goes, so that it cannot take the third's address.
        made = Load(file, &definitions);
        // The list now holds first, second, third and made, so the last but one is the third.
        models_.erase(models_.end() - 2);  // the third, not reached yet
    };
    CModel::AdvanceAll(nullptr, 0.5);
    EXPECT_EQ(advanced, (std::vector<CModel*>{first, second}));
    // Replaced before the next walk so that no more models are made or destroyed, and so that the
    // static keeps no reference to this test's locals.
    onAdvance = [](CModel*) {};
    advanced.clear();
    CModel::AdvanceAll(nullptr, 0.5);
    EXPECT_EQ(advanced, (std::vector<CModel*>{first, second, made})) << "the new model from the next walk on";
}

TEST_F(model_test, DestroyingTheLastModelFreesTheRecordsWithTheObject)
{
    const std::u16string path = WriteQuadModel("released.x", {{0, 0, 5}});
    CModel* model = Load(path);
    // A weak pointer watches the records without keeping them alive, so it expires only if the
    // hierarchy really lets them go.
    std::weak_ptr<SModelMaterial[]> records = Container(model)->materialRecords;
    ASSERT_FALSE(records.expired());
    models_.clear();
    EXPECT_TRUE(records.expired());
    // The object must also be gone from the lookup by file name, or a later load of that name
    // would find it.
    EXPECT_EQ(D3D_FindObject(u"released.x"), nullptr);
    EXPECT_EQ(GetHighestLayer(kBlendCopy), -1);
}

TEST_F(model_test, EnumerateMeshesVisitsFramesContainersAndRecordsAndStopsOnZero)
{
    CModel* model = Load(WriteQuadModel("enumerated.x", {{0, 0, 5}, {0, 0, 6}}));
    struct visit_t {
        int frames = 0, containers = 0, records = 0;
        int stopAfter = 1000;
    };
    // A record's visit also carries its container, so the most specific pointer is tested first.
    // The countdown returns 0 on the visit that brings it to zero: stopAfter 1 ends the walk at
    // once, while 1000 is far more than this model needs.
    const auto count = [](CModel*, D3DFrame*, D3DMesh* container, SModelMaterial* record, void* context) {
        auto* visit = static_cast<visit_t*>(context);
        (record != nullptr ? visit->records : container != nullptr ? visit->containers : visit->frames)++;
        return --visit->stopAfter > 0 ? 1 : 0;
    };
    visit_t all;
    // The walk returns 1 when it reaches the end and 0 when a callback stopped it.
    EXPECT_EQ(model->EnumerateMeshes(count, &all), 1);
    EXPECT_EQ(all.containers, 1);
    EXPECT_EQ(all.records, 2);
    // Only a minimum is checked, as the number of frames around the mesh does not matter here.
    EXPECT_GE(all.frames, 1);
    visit_t stopped;
    stopped.stopAfter = 1;
    EXPECT_EQ(model->EnumerateMeshes(count, &stopped), 0);
    EXPECT_EQ(stopped.frames + stopped.containers + stopped.records, 1);
}

TEST_F(model_test, ABrokenModelFileIsLoggedAndLeavesTheModelEmpty)
{
    // Six bytes are not even a whole .x header, which takes sixteen.
    const std::u16string broken = WriteScratchFile("broken_model.x", {'x', 'o', 'f', ' ', '0', '3'});
    struct case_t {
        std::u16string path;
    };
    // An unreadable file, a missing one and an empty path must all end the same way.
    const case_t cases[] = {{broken}, {u"no_such_folder/missing_model.x"}, {u""}};
    for (const case_t& c : cases) {
        ResetDebugLog();
        CModel model;
        EXPECT_TRUE(FAILED(model.Load(c.path.c_str(), nullptr, nullptr, false, 0)));
        EXPECT_EQ(model.object, nullptr);
        EXPECT_EQ(model.DrawTable(), nullptr);
        EXPECT_FALSE(DebugLogText().empty());
        // Both walks run while the empty model is alive, to show that they get past a null object
        // and a null draw table.
        DrawPassAll(kBlendCopy, 0xFFFFFFFFu, nullptr);
        CModel::AdvanceAll(nullptr, 0.1);
    }
}

TEST_F(model_test, TheBoundingBoxOfTheMeshesFollowsThePlacement)
{
    CModel* model = Load(WriteQuadModel("boxed.x", {{0, 0, 0}}));
    D3DXMATRIX at;
    model->SetMatrix(*D3DXMatrixTranslation(&at, 10, 0, 0));
    // Carries the new placement into the frames before the box is measured from them.
    model->UpdateWorld();
    // The box starts inside out, so the first vertex replaces both corners.
    D3DXVECTOR3 min(3.4e38f, 3.4e38f, 3.4e38f), max(-3.4e38f, -3.4e38f, -3.4e38f);
    EXPECT_EQ(ComputeBoundingBoxMesh(model->object->frameRoot, &min, &max), S_OK);
    // The quad is one unit wide about its centre, so at x 10 it spans 9.5 to 10.5.
    EXPECT_FLOAT_EQ(min.x, 9.5f);
    EXPECT_FLOAT_EQ(max.x, 10.5f);
    const SModelDrawTable* table = model->DrawTable();
    ASSERT_NE(table, nullptr);
    // The radius is half the diagonal of the unit square, about 0.707, and moving the model does
    // not change it.
    EXPECT_FLOAT_EQ(table->radius, std::sqrt(2.0f) / 2.0f);
}

} // namespace
} // namespace rothmel::test
