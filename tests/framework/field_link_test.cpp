/*
 * Checks the link between the framework and the field renderer: the maps and models made through
 * it, the pass hook, the model clock, deferred releases and the shader tests. The link, the pass
 * callback and the shader caps are process-wide, so the fixture sets them up before each test and
 * puts defaults back afterwards. Models come from a small quad file written to a scratch folder,
 * and passes are noted in one shared list.
 */
#include "framework/field_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/render_states.h"
#include "graphics/field/field_map.h"
#include "graphics/field/field_map_models.h"
#include "graphics/field/field_setting.h"
#include "graphics/field/model.h"
#include "platform/fs.h"
#include "recording_device.h"

using namespace rothmel;

namespace {

// A .x file of one quad in front of the default field camera, in a scratch folder.
std::u16string WriteQuadModel(const std::string& name)
{
    // Made once, at the first call, and shared by later calls. mkdtemp writes the final name over
    // the six X's in place, so it needs a mutable string.
    static const std::filesystem::path folder = [] {
        std::string pattern = std::string(::testing::TempDir()) + "field_link_XXXXXX";
        return std::filesystem::path(mkdtemp(pattern.data()));
    }();
    const std::filesystem::path path = folder / name;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a loader opens it.
    std::ofstream(path) << "xof 0303txt 0032\n"
                           "Frame f { Mesh m { 4; -1;0;-1;, -1;0;1;, 1;0;1;, 1;0;-1;; 2; 3;0,1,2;, 3;0,2,3;;\n"
                           " MeshMaterialList { 1; 2; 0,0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } } }\n";
    return rothmel::platform::FromHostPath(path.string());
}

// The callbacks are plain function pointers and cannot capture a fixture, so they write to this
// static list.
std::vector<std::pair<std::int32_t, std::int32_t>>& Passes()
{
    static std::vector<std::pair<std::int32_t, std::int32_t>> passes;
    return passes;
}

bool RecordPass(void*, std::int32_t pass, std::int32_t flag)
{
    Passes().emplace_back(pass, flag);
    return true;
}

struct field_link_fixture : ::testing::Test {
    field_link_fixture()
    {
        InstallFieldLink();
        FieldPassCallback = field_pass_callback_t{&RecordPass, nullptr};
        Passes().clear();
    }
    ~field_link_fixture() override
    {
        FieldPassCallback = field_pass_callback_t{};
        // Ending a deferral lets go of the models still held, so it is done through the installed
        // link, before the next line replaces that with an empty one.
        FieldLink().set_release_deferral(false);
        FieldLink() = field_link_t{};
        FieldShaderCaps() = SFieldShaderCaps{};
    }

    test::recording_device_t device;
};

TEST_F(field_link_fixture, AFieldMapOfTheLinkIsAListedFieldMapWhileItLives)
{
    std::shared_ptr<field_map_t> map = FieldLink().make_field_map();
    auto* link = dynamic_cast<field_map_link_t*>(map.get());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(CurrentFieldMap(), link->map());
    // The map leaves the list with its last owner, so link must not be used after this.
    map.reset();
    EXPECT_TRUE(FieldMapList().empty());
}

TEST_F(field_link_fixture, DrawingTheMapCallsTheFieldPassBetweenTheScenePassesAndAtTheEnd)
{
    std::shared_ptr<field_map_t> map = FieldLink().make_field_map();
    SFieldSetting setting;
    map->draw(setting, 1280, 720);
    std::vector<std::int32_t> codes;
    for (const auto& [pass, flag] : Passes()) {
        EXPECT_EQ(flag, 0) << "the main image only";
        codes.push_back(pass);
    }
    EXPECT_EQ(codes, (std::vector<std::int32_t>{32, 1, 5, 8, 12, 6, 14, 9, 10, 13, 11, 15}));
}

TEST_F(field_link_fixture, ThePassHookAnswersWhatTheLayerAnswersAndHandsOnThePhase)
{
    std::shared_ptr<field_map_t> map = FieldLink().make_field_map();
    // Static, so that the lambda needs no capture and converts to a function pointer.
    static bool answer = true;
    FieldPassCallback = field_pass_callback_t{[](void*, std::int32_t pass, std::int32_t flag) {
                                                  Passes().emplace_back(pass, flag);
                                                  return answer;
                                              },
                                              nullptr};
    const field_pass_hook_t hook = FieldRenderState().passHook;
    ASSERT_NE(hook, nullptr);
    answer = true;
    EXPECT_EQ(hook(8, kPhaseReflection, nullptr), 1);
    answer = false;
    EXPECT_EQ(hook(9, 0, nullptr), 0);
    // The phase arrives as the flag: kPhaseReflection as 0x20, the main image as 0.
    EXPECT_EQ(Passes(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{8, 0x20}, {9, 0}}));
}

TEST_F(field_link_fixture, AdvancingTheModelsRunsTheModelClock)
{
    std::shared_ptr<field_map_t> map = FieldLink().make_field_map();
    auto model = LoadFieldModel(WriteQuadModel("advanced.x"), nullptr);
    ASSERT_NE(model, nullptr);
    // The clock is global and may already have run in another test, so its change is measured; the
    // new model's own time starts at 0.
    const double before = ModelClock();
    FieldLink().advance_models(map.get(), 0.25);
    EXPECT_DOUBLE_EQ(ModelClock() - before, 0.25);
    EXPECT_DOUBLE_EQ(model->model()->time, 0.25);
}

TEST_F(field_link_fixture, ReleasesWaitWhileDeferredAndHappenWhenTheDeferralEnds)
{
    auto model = LoadFieldModel(WriteQuadModel("deferred.x"), nullptr);
    ASSERT_NE(model, nullptr);
    // Kept raw to look the model up once the owning pointer is reset. It may be dereferenced while
    // the deferral holds the model; after that it is just compared as an address.
    CModel* node = model->model();
    FieldLink().set_release_deferral(true);
    EXPECT_TRUE(FieldLink().release_deferral());
    model.reset();
    const auto& registry = CModel::Registry();
    EXPECT_NE(std::find(registry.begin(), registry.end(), node), registry.end());
    // A model loaded again meanwhile shares the hierarchy still held.
    auto again = LoadFieldModel(WriteQuadModel("deferred.x"), nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->model()->object, node->object);
    FieldLink().set_release_deferral(false);
    EXPECT_EQ(std::find(registry.begin(), registry.end(), node), registry.end());
    EXPECT_NE(again->model()->object, nullptr);
}

TEST_F(field_link_fixture, AFieldModelShowsItsObjectToTheLayer)
{
    D3DXMATRIX placement;
    D3DXMatrixTranslation(&placement, 1, 2, 3);
    auto model = LoadFieldModel(WriteQuadModel("shown.x"), &placement);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->object_name(), u"shown.x");
    EXPECT_EQ(model->object().get(), model->model()->object);
    EXPECT_FALSE(model->has_animation_controller());
    EXPECT_TRUE(FAILED(model->set_animation(0)));
    // _42 is the y part of the translation, here 2.
    EXPECT_FLOAT_EQ(model->model()->placement._42, 2.0f);
    model->model()->drawHook = [](CModel*, std::int32_t, std::int32_t, std::int32_t, std::uint32_t, void*, void*) {
        return 0;
    };
    model->clear_owner_link();
    EXPECT_EQ(model->model()->drawHook, nullptr);
}

TEST_F(field_link_fixture, AModelFileThatCannotBeReadGivesNoModel)
{
    EXPECT_EQ(LoadFieldModel(u"no_such_folder/absent.x", nullptr), nullptr);
    // A failed load must leave no entry behind; this also relies on earlier tests having released
    // their models.
    EXPECT_TRUE(CModel::Registry().empty());
}

TEST_F(field_link_fixture, TheFieldRendererAsksTheLayersShaderTests)
{
    ASSERT_NE(FieldShaderCaps().pixel, nullptr);
    EXPECT_EQ(FieldCanUseShaders(), CanUseShaders());
    EXPECT_EQ(FieldCanUseVertexShaders(), CanUseVertexShaders());
}

}  // namespace
