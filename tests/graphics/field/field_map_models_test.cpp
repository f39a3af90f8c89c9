/*
 * Writes small model files to a scratch folder, loads them through CFieldMap::LoadModel with
 * definition texts, and checks the material records, extensions, textures and vertex layouts that
 * come out. Definitions, shader capabilities, callbacks and the depth format are read during the
 * load, so a test sets them before calling LoadModel. Feature bits and the water plane end up in
 * the shared FieldRenderState, where loads of several maps meet. The last tests cover broken input
 * and call FixTangentFrame directly on a hand-made mesh.
 */
#include "graphics/field/field_map_models.h"

#include <gtest/gtest.h>

#include <cstring>

#include "graphics/field/field_map.h"
#include "graphics/field/field_model_support.h"
#include "graphics/model/skinning_pool.h"

namespace rothmel::test {
namespace {

// Callbacks and shader capabilities are shared objects reached through functions, so a value set
// by one test would reach the next. SetUp and TearDown both put them back to empty; a test that
// needs shaders or other callbacks sets them itself.
class field_map_models_test : public application_test {
protected:
    void SetUp() override
    {
        application_test::SetUp();
        FieldMaterialCallbacks() = SFieldMaterialCallbacks{};
        FieldMaterialCallbacks().standardDraw = &RecordingDraw;
        FieldMaterialCallbacks().clipDraw = &ClipDraw;
        FieldShaderCaps() = SFieldShaderCaps{};
        // Starts from a depth format with stencil, so that @poket and @clip take effect unless a
        // test picks another format.
        d3dApplication->presentParams.AutoDepthStencilFormat = D3DFMT_D24S8;
        LookAlongZ();
    }
    void TearDown() override
    {
        // Maps go first, while the callbacks and everything application_test set up are still in
        // place.
        for (CFieldMap* map : maps_) {
            map->Release();
        }
        FieldMaterialCallbacks() = SFieldMaterialCallbacks{};
        FieldShaderCaps() = SFieldShaderCaps{};
        application_test::TearDown();
    }

    // The fixture keeps the map and releases it in TearDown, so a test must not release it. Tests
    // that need a map gone before the next table row use a local CFieldMap instead.
    CFieldMap* NewMap()
    {
        maps_.push_back(new CFieldMap());
        return maps_.back();
    }

    // Takes the mesh directly from the root frame and checks no pointer on the way, so tests
    // assert the model first. The skinned model is searched with EnumerateMeshes instead.
    static D3DMesh* Container(const CModel* model) { return model->object->frameRoot->Container(); }
    static SModelMaterial& Record(const CModel* model, std::uint32_t i) { return Container(model)->materialRecords[i]; }

    // Draws nothing. Its address serves to recognise which callback a material was given.
    static std::int32_t ClipDraw(CModel*, D3DFrame*, D3DMesh*, SModelMaterial*, void*) { return 1; }

    std::vector<CFieldMap*> maps_;
};

TEST_F(field_map_models_test, AMaterialWithoutDefinitionGetsTheDefaultsAndTheStandardDraw)
{
    // The only definition is for a material the model doesn't have, so its layer 3 must not show
    // up in the record.
    definitions_t definitions("@material other @layer 3\n");
    CModel* model = NewMap()->LoadModel(WriteQuadModel("plain.x", {{0, 0, 5}}).c_str(), &definitions, nullptr,
                                        nullptr, false, 0);
    ASSERT_NE(model, nullptr);
    const SModelMaterial& record = Record(model, 0);
    EXPECT_EQ(record.blendCode, kBlendCopy);
    EXPECT_EQ(record.layer, 0);
    // The low bits select the passes that draw the material: 0x1 here, while the stencil test
    // expects 0x2 for @poket and 0x4 for @clip. A material without any of them is left out of
    // drawing.
    EXPECT_EQ(record.flags, 0x3001u);
    EXPECT_EQ(record.drawCallback, &RecordingDraw);
    // An extension exists even without a definition, and it repeats the record's blend code.
    ASSERT_NE(record.extension, nullptr);
    EXPECT_EQ(record.extension->blendCode, kBlendCopy);
}

TEST_F(field_map_models_test, DefinitionsAreFoundByMaterialNameThenByTextureFileName)
{
    WriteScratchFile("rock_wall.png", PngBytes({0xFF808080u}, 1, 1));
    // Names match without regard to case: ROCK_WALL.PNG finds rock_wall.png. The second quad's
    // material is called named, the part after the # in its texture name, so two entries could
    // apply to it: layer 4 by material and layer 7 by texture.
    definitions_t definitions("@texture ROCK_WALL.PNG @layer 2 @blend add\n"
                              "@material named @layer 4\n"
                              "@texture named.png @layer 7\n");
    CModel* model = NewMap()->LoadModel(
        WriteQuadModel("lookup.x", {{0, 0, 5}, {0, 0, 6}}, {"rock_wall.png", "rock_wall#named.png"}).c_str(),
        &definitions, nullptr, nullptr, false, 0);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(Record(model, 0).layer, 2);
    EXPECT_EQ(Record(model, 0).blendCode, kBlendAdd);
    EXPECT_EQ(Record(model, 1).layer, 4) << "the material name comes first";
    // The highest layer is kept per blend code. The material on layer 4 asks for no add blending,
    // so the answer for kBlendAdd is 2.
    EXPECT_EQ(GetHighestLayer(kBlendAdd), 2);
}

TEST_F(field_map_models_test, StencilMaterialsNeedADepthFormatWithStencil)
{
    struct case_t {
        D3DFORMAT depth;
        std::uint32_t poketFlags;
        std::uint32_t clipFlags;
        bool featureBits;
    };
    // A single stencil bit is enough, as D15S1 shows. D24X8 is as wide as D24S8, but its last 8
    // bits are unused, so it counts as having no stencil.
    const case_t cases[] = {
        {D3DFMT_D24S8, 0x3002u, 0x3004u, true},
        {D3DFMT_D15S1, 0x3002u, 0x3004u, true},
        {D3DFMT_D24X4S4, 0x3002u, 0x3004u, true},
        {D3DFMT_D16, 0x3000u, 0x3000u, false},
        {D3DFMT_D24X8, 0x3000u, 0x3000u, false},
    };
    int n = 0;
    for (const case_t& c : cases) {
        d3dApplication->presentParams.AutoDepthStencilFormat = c.depth;
        definitions_t definitions("@material m0 @poket\n@material m1 @clip\n");
        // The map ends with its row. If an earlier row's materials were still there, the passes
        // below would draw them and the rows that expect an empty list would fail.
        CFieldMap map;
        const std::string file = "stencil" + std::to_string(n++) + ".x";
        CModel* model = map.LoadModel(WriteQuadModel(file, {{0, 0, 5}, {0, 0, 6}}).c_str(), &definitions, nullptr,
                                      nullptr, false, 0);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(Record(model, 0).flags, c.poketFlags) << c.depth;
        EXPECT_EQ(Record(model, 1).flags, c.clipFlags) << c.depth;
        // The rows without stencil come after three that set these bits, so they also show that no
        // bit is left over from an earlier row.
        EXPECT_EQ((FieldRenderState().featureFlags & (kFieldPoket | kFieldClip)) != 0, c.featureBits) << c.depth;
        // Without a pass-mask bit left the material is drawn by no pass.
        DrawnMaterials().clear();
        // Tries the low pass bits one at a time. Copy blending is enough, since both materials are
        // drawn in the copy pass.
        for (std::uint32_t mask : {0x1u, 0x2u, 0x4u, 0x8u}) {
            DrawPassAll(kBlendCopy, mask, nullptr);
        }
        EXPECT_EQ(DrawnMaterials().empty(), !c.featureBits) << c.depth;
    }
}

TEST_F(field_map_models_test, CallbacksAndFeatureBitsFollowTheMaterialKind)
{
    // Stored as a plain function pointer, so the address put into the callbacks can be compared
    // with the one found in the record.
    static const model_advance_callback_t advance = [](CModel*, D3DFrame*, D3DMesh*, SModelMaterial*, CFieldMap*,
                                                       double) -> std::int32_t { return 1; };
    FieldMaterialCallbacks().transAdvance = advance;
    FieldMaterialCallbacks().transDraw = &ClipDraw;
    // Capabilities are function pointers that answer yes or no. Left null, as after SetUp, they
    // count as no shaders.
    FieldShaderCaps().pixel = [] { return true; };
    FieldShaderCaps().vertex = [] { return true; };
    definitions_t definitions("@material m0 @trans 4 100 0 @poket\n"
                              "@material m1 @clip @blend alpha\n"
                              "@material m2 @water 0.1 0.2 @normalmap n.png 1 @reflect\n"
                              "@material m3 @blend alpha @layer 3\n");
    // Cleared so that the exact comparison at the end sees nothing but the bits this one load
    // adds.
    FieldRenderState().featureFlags = 0;
    CModel* model = NewMap()->LoadModel(WriteQuadModel("kinds.x", {{0, 0, 5}, {0, 0, 6}, {0, 0, 7}, {0, 0, 8}}).c_str(),
                                        &definitions, nullptr, nullptr, false, 0);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(Record(model, 0).advanceCallback, advance) << "see-through wins over the stencil";
    EXPECT_EQ(Record(model, 0).extension->transMode, 2);
    EXPECT_EQ(Record(model, 1).drawCallback, &ClipDraw);
    // The definition asks for alpha, but @clip overrides it, so the stencil is written in the copy
    // pass.
    EXPECT_EQ(Record(model, 1).blendCode, kBlendCopy) << "stencil writers draw in the copy pass";
    EXPECT_EQ(Record(model, 2).drawCallback, &RecordingDraw);
    EXPECT_EQ(Record(model, 3).layer, 3);
    // kFieldPoket is missing although m0 names @poket, because @trans displaced it.
    // kFieldUnderwater comes with the @water material, as shaders are available here.
    const std::uint32_t expected = kFieldTrans | kFieldClip | kFieldWater | kFieldUnderwater | kFieldReflect |
                                   kFieldNormalMap | kFieldLoadRequests;
    EXPECT_EQ(FieldRenderState().featureFlags, expected);
}

TEST_F(field_map_models_test, SeeThroughMaterialsKeepTheirBoxAndAlpha)
{
    definitions_t definitions("@material m0 @trans 4 100 0\n");
    // One triangle with corners (0,0,2), (2,0,2) and (0,3,2), so its box runs from 0 to 2 in x and
    // 0 to 3 in y and is flat at z = 2. The fourth colour number, 0.5, is the alpha that must
    // reach transAlpha.
    const std::string body = "Frame f {\n Mesh m { 3; 0;0;2;, 2;0;2;, 0;3;2;; 1; 3;0,1,2;;\n"
                             " MeshMaterialList { 1; 1; 0;; Material { 1;1;1;0.5;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"#m0.png\"; } } } } }\n";
    CModel* model =
        NewMap()->LoadModel(WriteModel("seethrough.x", body).c_str(), &definitions, nullptr, nullptr, false, 0);
    ASSERT_NE(model, nullptr);
    const SFieldMaterialExtend& extension = *Record(model, 0).extension;
    EXPECT_FLOAT_EQ(extension.transAlpha, 0.5f);
    EXPECT_EQ(extension.boxMin[0], 0.0f);
    EXPECT_EQ(extension.boxMax[0], 2.0f);
    EXPECT_EQ(extension.boxMax[1], 3.0f);
    EXPECT_EQ(extension.boxMin[2], 2.0f);
}

TEST_F(field_map_models_test, ShaderMeshesGainColourSecondCoordinatesAndATangentFrame)
{
    struct case_t {
        bool shaders;
        const char* definition;
        std::vector<std::uint8_t> usages;
        std::vector<std::uint8_t> absent;
    };
    // Colour is added in every row. The tangent needs both a @normalmap and shaders: the second
    // row lacks the first, the third row the second.
    const case_t cases[] = {
        {true, "@material m0 @normalmap n.png 1\n",
         {D3DDECLUSAGE_COLOR, D3DDECLUSAGE_NORMAL, D3DDECLUSAGE_TANGENT, D3DDECLUSAGE_BINORMAL},
         {}},
        {true, "@material m0\n", {D3DDECLUSAGE_COLOR}, {D3DDECLUSAGE_TANGENT}},
        {false, "@material m0 @normalmap n.png 1\n", {D3DDECLUSAGE_COLOR}, {D3DDECLUSAGE_TANGENT}},
    };
    int n = 0;
    for (const case_t& c : cases) {
        // The unary plus turns the lambda into a function pointer; without it the two arms of the
        // conditional, a lambda and nullptr, have no common type.
        FieldShaderCaps().pixel = c.shaders ? +[] { return true; } : nullptr;
        FieldShaderCaps().vertex = FieldShaderCaps().pixel;
        definitions_t definitions(c.definition);
        CFieldMap map;
        CModel* model = map.LoadModel(WriteQuadModel("grown" + std::to_string(n++) + ".x", {{0, 0, 5}}).c_str(),
                                      &definitions, nullptr, nullptr, false, 0);
        ASSERT_NE(model, nullptr);
        ID3DXMesh* mesh = Container(model)->MeshData.pMesh;
        for (std::uint8_t usage : c.usages) {
            // The result is the element's byte offset in the vertex, negative when the element is
            // missing. Offset 0 is a valid find, hence the comparison with 0 rather than a test
            // for non-zero.
            EXPECT_GE(D3D_FindDeclElement(mesh, usage, 0), 0) << c.definition << " usage " << int(usage);
        }
        for (std::uint8_t usage : c.absent) {
            EXPECT_LT(D3D_FindDeclElement(mesh, usage, 0), 0) << c.definition << " usage " << int(usage);
        }
        // Colours start opaque white.
        const std::int32_t colour = D3D_FindDeclElement(mesh, D3DDECLUSAGE_COLOR, 0);
        void* data = nullptr;
        ASSERT_EQ(mesh->LockVertexBuffer(D3DLOCK_READONLY, &data), S_OK);
        std::uint32_t first = 0;
        // The offset is added to the start of the buffer, so this reads the colour of the first
        // vertex.
        std::memcpy(&first, static_cast<std::uint8_t*>(data) + colour, 4);
        mesh->UnlockVertexBuffer();
        EXPECT_EQ(first, 0xFFFFFFFFu);
    }
}

TEST_F(field_map_models_test, SecondLayerCoordinatesAreTheFirstScaled)
{
    FieldShaderCaps().pixel = [] { return true; };
    definitions_t definitions("@material m0 @multi moss.png 2 3\n");
    // The first vertex has the coordinates 0.5 and 0.25. With the factors 2 and 3 of the @multi
    // statement the second set must be 1.0 and 0.75, while the vertex's own set is only the
    // source.
    const std::string body = "Frame f {\n Mesh m { 3; 0;0;5;, 1;0;5;, 0;1;5;; 1; 3;0,1,2;;\n"
                             " MeshTextureCoords { 3; 0.5;0.25;, 1;1;, 0;0;; }\n"
                             " MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"#m0.png\"; } } } } }\n";
    CModel* model = NewMap()->LoadModel(WriteModel("multi.x", body).c_str(), &definitions, nullptr, nullptr, false, 0);
    ASSERT_NE(model, nullptr);
    ID3DXMesh* mesh = Container(model)->MeshData.pMesh;
    const std::int32_t second = D3D_FindDeclElement(mesh, D3DDECLUSAGE_TEXCOORD, 1);
    ASSERT_GE(second, 0);
    void* data = nullptr;
    ASSERT_EQ(mesh->LockVertexBuffer(D3DLOCK_READONLY, &data), S_OK);
    float uv[2];
    std::memcpy(uv, static_cast<std::uint8_t*>(data) + second, sizeof uv);
    mesh->UnlockVertexBuffer();
    EXPECT_FLOAT_EQ(uv[0], 1.0f);
    EXPECT_FLOAT_EQ(uv[1], 0.75f);
}

// Second-layer textures are read beside the material's texture, whatever folders the definition
// puts before the name, so data cannot reach outside the model's folder.
// A skinned mesh grows in its source mesh and its drawn mesh alike, and still skins.
TEST_F(field_map_models_test, SkinnedMeshesGrowBothMeshesAndKeepSkinning)
{
    FieldShaderCaps().pixel = [] { return true; };
    FieldShaderCaps().vertex = [] { return true; };
    CFieldMap map;
    // No definitions are passed at all; the colour element is still added to both meshes.
    CModel* model =
        map.LoadModel(WriteModel("skinned_field.x", AnimatedModel("")).c_str(), nullptr, nullptr, nullptr, false, 0);
    ASSERT_NE(model, nullptr);
    D3DMesh* container = nullptr;
    // Container() looks only at the root frame, but a skinned mesh may hang further down, so every
    // mesh is visited. The last argument carries the address of the local pointer that the
    // callback fills.
    model->EnumerateMeshes(
        [](CModel*, D3DFrame*, D3DMesh* found, SModelMaterial*, void* out) {
            if (found != nullptr && found->IsSkinned()) {
                *static_cast<D3DMesh**>(out) = found;
            }
            return 1;
        },
        &container);
    ASSERT_NE(container, nullptr);
    ASSERT_NE(container->sourceMesh, nullptr);
    // Skinning goes from the source mesh to the drawn one. Were only one of them to gain the
    // colour, their vertex layouts would no longer agree.
    EXPECT_GE(D3D_FindDeclElement(container->sourceMesh, D3DDECLUSAGE_COLOR, 0), 0);
    EXPECT_GE(D3D_FindDeclElement(container->MeshData.pMesh, D3DDECLUSAGE_COLOR, 0), 0);
    // The order matters: the animation is chosen, time moves on, world matrices are computed from
    // the new pose, and only then is the skin updated from them. Skinning earlier would use the
    // old pose.
    ASSERT_EQ(model->object->SetAnimation(0, 0.0), S_OK);
    model->object->AdvanceTime(1.0);
    model->UpdateWorld();
    ASSERT_EQ(D3DMesh_UpdateSkin(container), S_OK);
    void* data = nullptr;
    ASSERT_EQ(container->MeshData.pMesh->LockVertexBuffer(D3DLOCK_READONLY, &data), S_OK);
    D3DXVECTOR3 first;
    // The position is the first element of the vertex, so copying from the start of the buffer
    // gives the first vertex's position.
    std::memcpy(&first, data, sizeof first);
    container->MeshData.pMesh->UnlockVertexBuffer();
    EXPECT_NEAR(first.x, 1.0f, 1e-4f) << "the bone moved the vertex one unit along x";
}

TEST_F(field_map_models_test, SecondLayerTexturesAreReadBesideTheMaterialTexture)
{
    WriteScratchFile("stone_base.png", PngBytes({0xFF808080u}, 1, 1));
    WriteScratchFile("moss_layer.png", PngBytes({0xFF00FF00u}, 1, 1));
    struct case_t {
        std::string multi;
    };
    // A bare name, a path that climbs two folders and an absolute path. All three must end at the
    // same file, which means only the last part of the path is used.
    const case_t cases[] = {{"moss_layer.png"}, {"..\\..\\moss_layer.png"}, {"/etc/moss_layer.png"}};
    int n = 0;
    for (const case_t& c : cases) {
        definitions_t definitions("@texture stone_base.png @multi " + c.multi + " 1 1\n");
        CFieldMap map;
        CModel* model = map.LoadModel(
            WriteQuadModel("layered" + std::to_string(n++) + ".x", {{0, 0, 5}}, {"stone_base.png"}).c_str(),
            &definitions, nullptr, nullptr, false, 0);
        ASSERT_NE(model, nullptr);
        const D3DMesh* container = Container(model);
        ASSERT_EQ(container->secondTextures.size(), 1u);
        const D3DTexture* second = container->secondTextures[0];
        ASSERT_NE(second, nullptr) << c.multi;
        const std::u16string base = *container->textures[0]->path;
        // Cuts the file name off the first texture's path by length. What remains is the folder
        // the second texture must share, whatever the definition said.
        const std::u16string folder = base.substr(0, base.size() - std::u16string(u"stone_base.png").size());
        EXPECT_EQ(*second->path, folder + u"moss_layer.png") << c.multi;
    }
}

TEST_F(field_map_models_test, AnimatedTextureFramesCountOnFromTheName)
{
    struct case_t {
        std::u16string path;
        std::size_t count;
        std::vector<std::u16string> names;
    };
    // A number at the end of the name counts on and keeps its leading zeros: 03 leads to 04, 007
    // to 008. It may grow wider, as w9 to w10. A name without a number gets one starting at 0. In
    // a.b\frame the dot belongs to the folder, so it starts no extension and the 0 goes to the
    // end.
    const case_t cases[] = {
        {u"tex\\wave03.png", 4, {u"tex\\wave03.png", u"tex\\wave04.png", u"tex\\wave05.png", u"tex\\wave06.png"}},
        {u"wave.png", 4, {u"wave0.png", u"wave1.png", u"wave2.png", u"wave3.png"}},
        {u"w9.dds", 2, {u"w9.dds", u"w10.dds"}},
        {u"f1\\007", 2, {u"f1\\007", u"f1\\008"}},
        {u"a.b\\frame", 1, {u"a.b\\frame0"}},
    };
    for (const case_t& c : cases) {
        EXPECT_EQ(AnimeFrameNames(c.path, c.count), c.names);
    }
}

TEST_F(field_map_models_test, AnimatedTexturesLoadTheirFrames)
{
    // Two files are written but @anime asks for three frames. The load must still succeed and keep
    // three slots, so that a frame's index stays tied to its number.
    for (const char* name : {"lamp01.png", "lamp02.png"}) {
        WriteScratchFile(name, PngBytes({0xFFFFFF00u}, 1, 1));
    }
    definitions_t definitions("@texture lamp01.png @anime 3 1.0\n");
    CModel* model = NewMap()->LoadModel(WriteQuadModel("lamp.x", {{0, 0, 5}}, {"lamp01.png"}).c_str(), &definitions,
                                        nullptr, nullptr, false, 0);
    ASSERT_NE(model, nullptr);
    const auto& frames = Record(model, 0).extension->animeFrames;
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_NE(frames[0], nullptr);
    EXPECT_NE(frames[1], nullptr);
    EXPECT_EQ(frames[2], nullptr) << "a missing frame leaves its slot empty";
}

TEST_F(field_map_models_test, WaterSurfacesDefineTheSharedWaterPlane)
{
    // The under-water bit that marks a surface needs shaders.
    FieldShaderCaps().pixel = [] { return true; };
    FieldShaderCaps().vertex = [] { return true; };
    definitions_t definitions("@material m0 @water\n");
    // A square at height 1 from (0,1,0) to (2,1,2) with normals pointing up. Its middle is
    // (1,1,1), which is the water point expected below, and the plane's b is the y part of the
    // normal.
    const std::string pool = "Frame f {\n Mesh m { 4; 0;1;0;, 2;1;0;, 2;1;2;, 0;1;2;; 2; 3;0,2,1;, 3;0,3,2;;\n"
                             " MeshNormals { 4; 0;1;0;, 0;1;0;, 0;1;0;, 0;1;0;; 2; 3;0,2,1;, 3;0,3,2;; }\n"
                             " MeshMaterialList { 1; 2; 0,0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"#m0.png\"; } } } } }\n";
    ASSERT_NE(NewMap()->LoadModel(WriteModel("pool_a.x", pool).c_str(), &definitions, nullptr, nullptr, false, 0),
              nullptr);
    const SFieldRenderState& state = FieldRenderState();
    EXPECT_EQ(state.waterNormal, D3DXVECTOR3(0, 1, 0));
    EXPECT_FLOAT_EQ(state.waterPoint.x, 1.0f);
    EXPECT_FLOAT_EQ(state.waterPoint.z, 1.0f);
    EXPECT_FLOAT_EQ(state.waterPlane.b, 1.0f);

    // A second pool, 4 units to the side: the normal stays, the points average.
    std::string shifted = pool;
    // Moves the corners 4 units along x, so the middle of this pool is at x = 5. Averaged with the
    // first pool's 1, that gives the 3 expected below.
    for (const auto& [from, to] : {std::pair{"0;1;0;, 2;1;0;, 2;1;2;, 0;1;2;;", "4;1;0;, 6;1;0;, 6;1;2;, 4;1;2;;"}}) {
        shifted.replace(shifted.find(from), std::strlen(from), to);
    }
    ASSERT_NE(NewMap()->LoadModel(WriteModel("pool_b.x", shifted).c_str(), &definitions, nullptr, nullptr, false, 0),
              nullptr);
    EXPECT_EQ(state.waterNormal, D3DXVECTOR3(0, 1, 0));
    EXPECT_FLOAT_EQ(state.waterPoint.x, 3.0f);

    // The same model in a third map leaves the shared values alone.
    FieldRenderState().featureFlags = 0;
    const D3DXVECTOR3 before = state.waterPoint;
    ASSERT_NE(NewMap()->LoadModel(WriteModel("pool_a.x", pool).c_str(), &definitions, nullptr, nullptr, false, 0),
              nullptr);
    EXPECT_EQ(state.featureFlags, 0u);
    EXPECT_EQ(state.waterPoint, before);
}

TEST_F(field_map_models_test, ABrokenModelLeavesTheMapWithoutModel)
{
    // A good model is loaded first, so the map has something to lose: after the first broken file
    // its model must be null, not the earlier one.
    CFieldMap* map = NewMap();
    ASSERT_NE(map->LoadModel(WriteQuadModel("good_field.x", {{0, 0, 5}}).c_str(), nullptr, nullptr, nullptr, false, 0),
              nullptr);
    const std::vector<std::string> brokenFiles = {
        "xof 0303txt 0032\nFrame f { Mesh m { 3; 0;0;0;, 1;0;0;",         // cut short
        "xof 0303txt 0032\nFrame f { Mesh m { 99999999; 0;0;0;; 1; 3;0,1,2;; } }\n", // counts beyond its data
        "not a model at all",
    };
    int n = 0;
    for (const std::string& text : brokenFiles) {
        // Emptied for every row, so the file name found in the log comes from this load and not
        // from the one before.
        ResetDebugLog();
        const std::u16string path =
            WriteScratchFile("broken_field" + std::to_string(n++) + ".x", std::vector<std::uint8_t>(text.begin(), text.end()));
        EXPECT_EQ(map->LoadModel(path.c_str(), nullptr, nullptr, nullptr, false, 0), nullptr) << text;
        EXPECT_EQ(map->model, nullptr);
        EXPECT_NE(DebugLogText().find("broken_field"), std::string::npos) << DebugLogText();
    }
}

// A definition file with an error stops at the error line, which is logged; the field still
// loads, with the entries read before it.
TEST_F(field_map_models_test, ABrokenDefinitionFileKeepsItsEarlierEntriesForTheField)
{
    struct case_t {
        std::string text;
    };
    // The first line is valid and the second fails in a different way in each row: a layer that is
    // no number, a negative frame count, and a blend value with nothing after 0x.
    const case_t cases[] = {
        {"@material m0 @layer 5\n@material m1 @layer x\n"},
        {"@material m0 @layer 5\n@material m1 @anime -3 1.0\n"},
        {"@material m0 @layer 5\n@material m1 @blend 0x\n"},
    };
    int n = 0;
    for (const case_t& c : cases) {
        ResetDebugLog();
        const std::u16string file =
            WriteScratchFile("broken_definitions" + std::to_string(n) + ".txt", {c.text.begin(), c.text.end()});
        CXFileExtend definitions;
        EXPECT_FALSE(definitions.Load(file)) << c.text;
        EXPECT_NE(DebugLogText().find("CXFileExtend: error: file("), std::string::npos) << DebugLogText();
        CFieldMap map;
        CModel* model = map.LoadModel(
            WriteQuadModel("defined" + std::to_string(n++) + ".x", {{0, 0, 5}, {0, 0, 6}}).c_str(), &definitions,
            nullptr, nullptr, false, 0);
        ASSERT_NE(model, nullptr) << c.text;
        // Layer 5 comes from the entry before the error. The entry that failed leaves m1 on the
        // default layer 0.
        EXPECT_EQ(Record(model, 0).layer, 5) << c.text;
        EXPECT_EQ(Record(model, 1).layer, 0) << c.text;
    }
}

TEST_F(field_map_models_test, FixTangentFrameSwapsInTheBinormalAndTurnsTheTangent)
{
    const D3DVERTEXELEMENT9 layout[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
        {0, 24, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TANGENT, 0},
        {0, 36, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BINORMAL, 0},
        D3DDECL_END(),
    };
    struct case_t {
        D3DXVECTOR3 normal, tangent;
        D3DXVECTOR3 newTangent, newBinormal;
    };
    // The new tangent in these rows is the old tangent crossed with the normal: (1,0,0) x (0,1,0)
    // = (0,0,1). The new binormal holds the normal's components moved on by one place, so (0,0,-1)
    // gives (0,-1,0).
    const case_t cases[] = {
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 1}},
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}},
    };
    ID3DXMesh* mesh = nullptr;
    ASSERT_EQ(D3DXCreateMesh(1, 3, D3DXMESH_SYSTEMMEM, layout, D3D_Device(), &mesh), S_OK);
    for (const case_t& c : cases) {
        void* data = nullptr;
        ASSERT_EQ(mesh->LockVertexBuffer(0, &data), S_OK);
        auto* bytes = static_cast<std::uint8_t*>(data);
        // Only normal and tangent are written, at the offsets 12 and 24 of the layout above. The
        // binormal still holds what the previous row left, so the result must not depend on it.
        // The buffer is unlocked before FixTangentFrame works on the mesh.
        std::memcpy(bytes + 12, &c.normal, 12);
        std::memcpy(bytes + 24, &c.tangent, 12);
        mesh->UnlockVertexBuffer();
        ASSERT_EQ(FixTangentFrame(mesh), S_OK);
        ASSERT_EQ(mesh->LockVertexBuffer(D3DLOCK_READONLY, &data), S_OK);
        D3DXVECTOR3 tangent, binormal;
        std::memcpy(&tangent, static_cast<std::uint8_t*>(data) + 24, 12);
        std::memcpy(&binormal, static_cast<std::uint8_t*>(data) + 36, 12);
        mesh->UnlockVertexBuffer();
        for (int i = 0; i < 3; ++i) {
            // Indexes from the address of x, relying on x, y and z being three floats in a row.
            EXPECT_NEAR((&tangent.x)[i], (&c.newTangent.x)[i], 1e-5f);
            EXPECT_NEAR((&binormal.x)[i], (&c.newBinormal.x)[i], 1e-5f);
        }
    }
    mesh->Release();

    // This layout has a normal but no room for a tangent or binormal, and the call must answer
    // E_FAIL instead of writing past the elements that exist.
    ID3DXMesh* plain = nullptr;
    ASSERT_EQ(D3DXCreateMeshFVF(1, 3, D3DXMESH_SYSTEMMEM, D3DFVF_XYZ | D3DFVF_NORMAL, D3D_Device(), &plain), S_OK);
    EXPECT_EQ(FixTangentFrame(plain), E_FAIL);
    plain->Release();
}

} // namespace
} // namespace rothmel::test
