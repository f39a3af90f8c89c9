// rigtool build: the demo guide read back by the Core in every version and byte order with the
// same evaluation, meshes that sample their own painting, companion files with their counts
// worked out, and broken sources refused with the object and the fault named.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "rig2d/core/facet_core.h"
#include "tools/rigtool/rig_build.h"
#include "tools/rigtool/rig_commands.h"
#include "tools/rigtool/rig_mold.h"
#include "json_text.h"

namespace {

using namespace rigtool;
using Object = picojson::object;
using Array = picojson::array;

picojson::value GuideSource()
{
    std::ifstream in(std::string(ROTHMEL_SOURCE_DIR) + "/demo/model/guide.rig.json", std::ios::binary);
    return Json(std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

// A revived model in blocks of its own.
struct Revived {
    // The mold is revived in place inside this block and the model refers to it, so the block has
    // to live as long as model is used.
    MoldImage image;
    // The block comes from aligned_alloc, which delete[] must not release, hence a deleter of its
    // own.
    std::unique_ptr<std::uint8_t[], FreeBlock> block;
    // Points into block and owns nothing. It stays null when Revive gives up, so the tests assert
    // on it before they use the other members.
    fctModel* model = nullptr;

    // Compares the id with the model's list of ids and returns the index that also serves
    // fctGetParameterValues, or -1 when no id matches.
    int Parameter(const char* id) const
    {
        for (int p = 0; p < fctGetParameterCount(model); ++p) {
            if (std::strcmp(fctGetParameterIds(model)[p], id) == 0)
                return p;
        }
        return -1;
    }
    // The same search over the drawables. The index fits the drawable arrays of this model:
    // positions, colours, flags, mask lists.
    int Drawable(const char* id) const
    {
        for (int d = 0; d < fctGetDrawableCount(model); ++d) {
            if (std::strcmp(fctGetDrawableIds(model)[d], id) == 0)
                return d;
        }
        return -1;
    }
    // Writes one value and updates the model at once, so positions and colours read afterwards
    // belong to the new value. The id has to be one that Parameter finds, because its result is
    // used directly as an index. Values set earlier stay in force, so several calls build up one
    // pose.
    void Set(const char* id, float value)
    {
        fctGetParameterValues(model)[Parameter(id)] = value;
        fctUpdateModel(model);
    }
};

// Turns an image into a running model: consistency check, revival, then initialisation in a second
// block. A refusal by the check or the revival returns early with a null model, which the caller
// can tell from the result.
Revived Revive(MoldImage image)
{
    Revived r;
    // The image moves into the result before it is revived, because the mold pointer obtained
    // below refers to the bytes where they lie at that moment.
    r.image = std::move(image);
    if (fctHasMoldConsistency(r.image.data(), r.image.size) != 1)
        return r;
    const fctMold* mold = fctReviveMoldInPlace(r.image.data(), r.image.size);
    if (!mold)
        return r;
    const unsigned size = fctGetSizeofModel(mold);
    // aligned_alloc wants a size that is a multiple of the alignment, so the size goes up to the
    // next multiple of 16: 1000 becomes 1008, and 1008 stays. The initialisation below still gets
    // the size the Core asked for.
    r.block.reset(static_cast<std::uint8_t*>(std::aligned_alloc(kModelAlignment, (size + 15) / 16 * 16)));
    r.model = fctInitializeModelInPlace(mold, r.block.get(), size);
    return r;
}

// Puts nine parameters into a fixed pose and returns the vertices of all drawables in one list, in
// drawable order. Two results can be compared index by index as long as both models hold the same
// drawables in the same order. ParamLanternFlicker is left at its default, so the widening tested
// further down plays no part. The model stays posed.
std::vector<fctVector2> PosedVertices(Revived& r)
{
    for (const auto& [id, value] : std::vector<std::pair<const char*, float>>{
             {"ParamAngleX", 12}, {"ParamAngleZ", 15}, {"ParamBodyAngleX", 5}, {"ParamBreath", 0.5f},
             {"ParamEyeLOpen", 0.3f}, {"ParamEyeBallX", 0.5f}, {"ParamMouthOpenY", 0.5f}, {"ParamArmRaise", 0.5f},
             {"ParamHairSwing", -4}})
        r.Set(id, value);
    std::vector<fctVector2> vertices;
    // Read after the last Set, so the positions reflect the whole pose and not a step on the way
    // to it.
    for (int d = 0; d < fctGetDrawableCount(r.model); ++d) {
        const fctVector2* p = fctGetDrawableVertexPositions(r.model)[d];
        vertices.insert(vertices.end(), p, p + fctGetDrawableVertexCounts(r.model)[d]);
    }
    return vertices;
}

TEST(RigBuild, GuideEvaluatesAlikeInEveryVersionAndByteOrder)
{
    // One build supplies the source and the meshes for all the molds below, so they differ just in
    // version and byte order, not in how the shapes were cut into triangles.
    const BuiltCharacter built = BuildCharacter(GuideSource(), 4, false);
    Revived reference = Revive(LayOutMold(built.source, built.meshes, 4).Build(4));
    ASSERT_NE(reference.model, nullptr);
    const std::vector<fctVector2> expected = PosedVertices(reference);
    for (int version = 1; version <= 4; ++version) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE("version " + std::to_string(version) + (bigEndian ? " big-endian" : " little-endian"));
            MoldImage image = LayOutMold(built.source, built.meshes, version).Build(version, bigEndian);
            // Byte 4 of the header holds the version and byte 5 is nonzero for big-endian. Both
            // are read here because the image is moved away two lines on.
            EXPECT_EQ(image.data()[4], version);
            EXPECT_EQ(image.data()[5] != 0, bigEndian);
            Revived r = Revive(std::move(image));
            ASSERT_NE(r.model, nullptr);
            const std::vector<fctVector2> vertices = PosedVertices(r);
            // Stops on a different vertex count, since the loop indexes expected with positions
            // taken from vertices.
            ASSERT_EQ(vertices.size(), expected.size());
            for (std::size_t v = 0; v < vertices.size(); ++v) {
                // EXPECT_FLOAT_EQ allows four units in the last place, so the evaluation may
                // differ in rounding but not in substance.
                EXPECT_FLOAT_EQ(vertices[v].x, expected[v].x) << v;
                EXPECT_FLOAT_EQ(vertices[v].y, expected[v].y) << v;
            }
        }
    }
}

TEST(RigBuild, VersionFourAddsTheGlowColoursAndItsBlendShape)
{
    Revived r = Revive(BuildCharacter(GuideSource(), 4, false).mold);
    ASSERT_NE(r.model, nullptr);
    const int glow = r.Drawable("LanternGlow");
    // Drawable gives -1 for a missing id, and glow indexes several arrays from here on.
    ASSERT_GE(glow, 0);
    // Masked with the flag, so other constant flags on the drawable do not matter.
    EXPECT_EQ(fctGetDrawableConstantFlags(r.model)[glow] & kFctBlendAdditive, kFctBlendAdditive);
    EXPECT_FLOAT_EQ(fctGetDrawableMultiplyColors(r.model)[glow].z, 0.6f);
    EXPECT_FLOAT_EQ(fctGetDrawableScreenColors(r.model)[glow].x, 0.05f);
    // The multiply colour is keyed to the arm: its blue part goes from 0.6 at the default to 0.8
    // at 1.
    r.Set("ParamArmRaise", 1);
    EXPECT_FLOAT_EQ(fctGetDrawableMultiplyColors(r.model)[glow].z, 0.8f);

    // The glow's horizontal extent in model units. It fetches the positions anew on each call, so
    // it measures the pose of the latest Set. The starting bounds lie far outside the model, and
    // the first vertex replaces both.
    const auto width = [&r, glow] {
        float low = 1e9f, high = -1e9f;
        for (int v = 0; v < fctGetDrawableVertexCounts(r.model)[glow]; ++v) {
            low = std::min(low, fctGetDrawableVertexPositions(r.model)[glow][v].x);
            high = std::max(high, fctGetDrawableVertexPositions(r.model)[glow][v].x);
        }
        return high - low;
    };
    // Taken with the arm already raised, so the two widths measured below differ from it by the
    // flicker alone. The tolerance is a ten-thousandth of this width.
    const float rest = width();
    r.Set("ParamLanternFlicker", 0.5f);  // halfway from the base key: half of the 1.25 widening
    EXPECT_NEAR(width(), rest * 1.125f, rest * 1e-4f);
    r.Set("ParamLanternFlicker", 1);
    EXPECT_NEAR(width(), rest * 1.25f, rest * 1e-4f);
}

// Two shapes on a 200 x 200 canvas of 100 pixels per unit.
const char* const kSmallSource = R"({
  "name": "small", "canvas": {"width": 200, "height": 200, "pixelsPerUnit": 100}, "atlas": 64,
  "parameters": [{"id": "ParamA", "min": -1, "max": 1, "default": 0, "keys": [-1, 0, 1]},
                 {"id": "ParamBlend", "min": 0, "max": 1, "blendShape": true}],
  "parts": [{"id": "PartMain"}, {"id": "PartOther"}],
  "deformers": [{"id": "Warp", "warp": [40, 20, 120, 120], "grid": [2, 2], "part": "PartMain",
                 "bind": ["ParamA"], "forms": [{"lean": -10}, {}, {"lean": 10}]}],
  "meshes": [
    {"id": "Dot", "part": "PartMain", "parent": "Warp", "ellipse": [100, 50, 12, 8], "colour": "#FFFF0000"},
    {"id": "Box", "part": "PartMain", "rect": [60, 120, 30, 20], "colour": "#FF0000FF", "masks": ["Dot"]}],
  "glues": [],
  "model": {"HitAreas": [{"Id": "Dot", "Name": "Head"}]},
  "motions": {"Idle": [{"name": "idle_00", "settings": {"JumpIndex": 0},
     "motion": {"Meta": {"Duration": 2, "Loop": true},
                "Curves": [{"Target": "Parameter", "Id": "ParamA",
                            "Segments": [0, 0, 1, 0.3, 0, 0.6, 1, 1, 1, 2, 2, -1]}],
                "UserData": [{"Time": 1, "Value": "step"}]}}]},
  "expressions": [{"name": "calm", "settings": {"PartsNo": 1},
                   "expression": {"Parameters": [{"Id": "ParamA", "Value": 0.5, "Blend": "Add"}]}}],
  "physics": {"Meta": {"Fps": 30},
              "PhysicsSettings": [{"Input": [{"Source": {"Id": "ParamA"}, "Weight": 100, "Type": "X"}],
                                   "Output": [{"Destination": {"Id": "ParamA"}, "VertexIndex": 1, "Scale": 1,
                                               "Weight": 100, "Type": "Angle"}],
                                   "Vertices": [{"Position": {"X": 0, "Y": 0}}, {"Position": {"X": 0, "Y": 5}}]}]},
  "pose": {"Groups": [[{"Id": "PartMain", "Link": []}, {"Id": "PartOther", "Link": []}]]},
  "userData": [{"Target": "ArtMesh", "Id": "Box", "Value": "box"}]
})";

// The atlas pixel under a revived texture coordinate, whose v counts upward as the renderer
// expects.
std::uint32_t AtlasPixel(const BuiltCharacter& built, fctVector2 uv)
{
    // With the 64 pixel atlas, uv (0.25, 0.75) gives x = 16 and y = (1 - 0.75) * 64 = 16, hence
    // entry 16 * 64 + 16 = 1040 of the rows stored from the top. The casts cut off fractions. u
    // has to stay below 1 and v above 0, or the index leaves its row or the atlas.
    const int x = static_cast<int>(uv.x * built.atlas.size);
    const int y = static_cast<int>((1.0f - uv.y) * built.atlas.size);
    return built.atlas.argb[static_cast<std::size_t>(y) * built.atlas.size + x];
}

TEST(RigBuild, MeshesStandWhereTheirShapesAreAndSampleTheirOwnPainting)
{
    // Not const, because the mold is moved out of it for Revive. The atlas stays behind for
    // AtlasPixel.
    BuiltCharacter built = BuildCharacter(Json(kSmallSource), 4, false);
    Revived r = Revive(std::move(built.mold));
    ASSERT_NE(r.model, nullptr);
    // The ellipse's first vertex is its centre: (100, 50) px lies 0.5 units above the canvas centre.
    const int dot = r.Drawable("Dot");
    EXPECT_NEAR(fctGetDrawableVertexPositions(r.model)[dot][0].x, 0.0f, 1e-6f);
    EXPECT_NEAR(fctGetDrawableVertexPositions(r.model)[dot][0].y, 0.5f, 1e-6f);
    EXPECT_EQ(AtlasPixel(built, fctGetDrawableVertexUvs(r.model)[dot][0]), 0xFFFF0000u);
    // The rect's opposite corners enclose its middle.
    const int box = r.Drawable("Box");
    const fctVector2* uvs = fctGetDrawableVertexUvs(r.model)[box];
    const int last = fctGetDrawableVertexCounts(r.model)[box] - 1;
    // The middle is sampled because it lies well inside the painted rect, whereas a corner sits on
    // its border.
    EXPECT_EQ(AtlasPixel(built, {(uvs[0].x + uvs[last].x) / 2, (uvs[0].y + uvs[last].y) / 2}), 0xFF0000FFu);
    // The y axis points up from the canvas centre at 100 px: (100 - 120) / 100 = -0.2.
    EXPECT_NEAR(fctGetDrawableVertexPositions(r.model)[box][0].y, -0.2f, 1e-6f);  // top edge at 120 px
    ASSERT_EQ(fctGetDrawableMaskCounts(r.model)[box], 1);
    // A mask is stored as the index of a drawable, so the id "Dot" from the source has to come out
    // as the index that Drawable finds.
    EXPECT_EQ(fctGetDrawableMasks(r.model)[box][0], dot);
    // The warp leans: its top row follows the parameter, so the dot near the top moves right.
    r.Set("ParamA", 1);
    // The dot's centre is 30 px below the top of a warp 120 px high, a quarter of the way down, so
    // it takes a good part of the lean. It started at x = 0; the bound of 0.05 units is 5 px.
    EXPECT_GT(fctGetDrawableVertexPositions(r.model)[dot][0].x, 0.05f);
}

// Gives a test a folder of its own in the temporary directory, with the source at its top and the
// built files under "out".
class RigBuildFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path()
                 / ("rig_build_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left, so that a file found later was made by
        // this run.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Returns the full path for use as a command argument. The stream is a temporary that closes
    // at the end of its statement, so the file is complete when the path is handed back.
    std::string Write(const std::string& name, const std::string& text)
    {
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).string();
    }
    picojson::value Read(const std::string& relative)
    {
        std::ifstream in(folder / "out" / relative, std::ios::binary);
        return Json(std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    }

    std::filesystem::path folder;
};

TEST_F(RigBuildFolder, CompanionFilesCarryTheirCountsAndReadBack)
{
    const std::string source = Write("small.rig.json", kSmallSource);
    // An assertion, because the reads below need the files of a successful build. CheckFolder then
    // has to accept a mold of version 2 in big-endian order.
    ASSERT_EQ(BuildFolder({source, (folder / "out").string(), "--version", "2", "--big-endian"}), 0);
    EXPECT_EQ(CheckFolder((folder / "out").string()), 0);

    // Kept in a variable because meta refers into it; a reference into the temporary that Read
    // returns would dangle.
    const picojson::value motionFile = Read("motions/idle_00.rigmotion.json");
    const Object& meta = motionFile.get<Object>().at("Meta").get<Object>();
    // The source gives just Duration and Loop, so the build has to work out the counts. The
    // Segments list reads as the start (0, 0), code 1 with the points (0.3, 0), (0.6, 1), (1, 1),
    // then code 2 with (2, -1).
    EXPECT_EQ(meta.at("CurveCount").get<std::int64_t>(), 1);
    EXPECT_EQ(meta.at("TotalSegmentCount").get<std::int64_t>(), 2);  // a Bezier and a stepped segment
    EXPECT_EQ(meta.at("TotalPointCount").get<std::int64_t>(), 5);    // the start, three, one
    EXPECT_EQ(meta.at("UserDataCount").get<std::int64_t>(), 1);
    // The one value, "step", has four characters, so the size counts one more than the text.
    EXPECT_EQ(meta.at("TotalUserDataSize").get<std::int64_t>(), 5);
    const picojson::value physicsFile = Read("small.rigphysics.json");
    const Object& physics = physicsFile.get<Object>().at("Meta").get<Object>();
    EXPECT_EQ(physics.at("PhysicsSettingCount").get<std::int64_t>(), 1);
    EXPECT_EQ(physics.at("TotalInputCount").get<std::int64_t>(), 1);
    EXPECT_EQ(physics.at("TotalOutputCount").get<std::int64_t>(), 1);
    EXPECT_EQ(physics.at("VertexCount").get<std::int64_t>(), 2);

    const Object settings = Read("small.rigmodel.json").get<Object>();
    const Object& references = settings.at("FileReferences").get<Object>();
    EXPECT_EQ(references.at("Mold").get<std::string>(), "small.mold3");
    // The texture folder is named after the model and the atlas size, 64 in this source.
    EXPECT_EQ(references.at("Textures").get<Array>()[0].get<std::string>(), "small.64/texture_00.png");
    const Object& motion = references.at("Motions").get<Object>().at("Idle").get<Array>()[0].get<Object>();
    EXPECT_EQ(motion.at("File").get<std::string>(), "motions/idle_00.rigmotion.json");
    // The entries of a motion's "settings" land beside "File" in its reference. PartsNo of the
    // expression below is carried over the same way.
    EXPECT_EQ(motion.at("JumpIndex").get<std::int64_t>(), 0);
    const Object& expression = references.at("Expressions").get<Array>()[0].get<Object>();
    EXPECT_EQ(expression.at("Name").get<std::string>(), "calm");
    EXPECT_EQ(expression.at("PartsNo").get<std::int64_t>(), 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "out" / "small.64" / "texture_00.png"));
}

// One way to spoil kSmallSource: change edits a parsed copy in place, and error is the complete
// message expected for it.
struct BrokenSource {
    const char* name;
    std::function<void(Object&)> change;
    const char* error;
};

// Returns a reference into root, so an assignment through it changes the source itself. It takes
// an object rather than the whole document, which lets the physics case use it one level down. The
// list has to exist and be longer than index.
Object& At(Object& root, const char* list, std::size_t index)
{
    return root[list].get<Array>()[index].get<Object>();
}

TEST(RigBuild, BrokenSourcesNameTheObjectAndTheFault)
{
    // The cases lean on numbers in kSmallSource. ParamA has three keys, so removing one of Warp's
    // three forms leaves 2 for 3 combinations. Box is 30 px wide and cannot fit an atlas of 16.
    // The dot ends at 58 px and the box starts at 120, far beyond a reach of 2.
    const std::vector<BrokenSource> cases = {
        {"unknown parent", [](Object& s) { At(s, "meshes", 0)["parent"] = picojson::value("Nope"); },
         "mesh \"Dot\": parent \"Nope\" is not declared before it"},
        {"forms per combination", [](Object& s) { At(s, "deformers", 0)["forms"].get<Array>().pop_back(); },
         "deformer \"Warp\": has 2 forms for 3 key combinations"},
        {"unknown bound parameter", [](Object& s) { At(s, "deformers", 0)["bind"] = Json(R"(["ParamZ"])"); },
         "deformer \"Warp\": binds the unknown parameter \"ParamZ\""},
        {"mask of no mesh", [](Object& s) { At(s, "meshes", 1)["masks"] = Json(R"(["Box"])"); },
         "mesh \"Box\": mask \"Box\" is not another mesh"},
        {"id twice", [](Object& s) { At(s, "meshes", 1)["id"] = picojson::value("Dot"); },
         "mesh \"Dot\": the id is used twice"},
        {"keys descend", [](Object& s) { At(s, "parameters", 0)["keys"] = Json("[1, 0]"); },
         "parameter \"ParamA\": keys must ascend"},
        {"atlas too small", [](Object& s) { s["atlas"] = picojson::value(16.0); },
         "atlas: the shapes do not fit 16 x 16 pixels"},
        {"glue out of reach",
         [](Object& s) { s["glues"] = Json(R"([{"id": "G", "a": "Dot", "b": "Box", "reach": 2}])"); },
         "glue \"G\": no vertices of its meshes lie within its reach"},
        {"segment code",
         [](Object& s) {
             s["motions"].get<Object>()["Idle"].get<Array>()[0].get<Object>()["motion"].get<Object>()["Curves"] =
                 Json(R"([{"Target": "Parameter", "Id": "ParamA", "Segments": [0, 0, 7, 1, 1]}])");
         },
         "motion \"idle_00\" curve 0: segment code 7 is not 0 to 3"},
        {"curve of no parameter",
         [](Object& s) {
             // The start point alone is enough here, so the unknown id is what the message has to
             // name.
             s["motions"].get<Object>()["Idle"].get<Array>()[0].get<Object>()["motion"].get<Object>()["Curves"] =
                 Json(R"([{"Target": "Parameter", "Id": "ParamQ", "Segments": [0, 0]}])");
         },
         "motion \"idle_00\" curve 0: names the unknown parameter \"ParamQ\""},
        {"physics output vertex",
         [](Object& s) {
             // The setting has two vertices, 0 and 1. An output may not name vertex 0, which
             // leaves 1 as the valid index; 2 is the first one past the end.
             At(s["physics"].get<Object>(), "PhysicsSettings", 0)["Output"].get<Array>()[0].get<Object>()["VertexIndex"] =
                 picojson::value(2.0);
         },
         "physics setting 0: an output's VertexIndex names a vertex after the first"},
        {"hit area of no mesh",
         [](Object& s) { s["model"] = Json(R"({"HitAreas": [{"Id": "Hat", "Name": "Head"}]})"); },
         "hit area \"Hat\": names no mesh"},
        {"pose of no part",
         [](Object& s) { s["pose"] = Json(R"({"Groups": [[{"Id": "PartArm"}]]})"); },
         "pose: names the unknown part \"PartArm\""},
        {"jump past the group",
         [](Object& s) {
             // Idle holds a single motion, so 0 is the one index that exists.
             s["motions"].get<Object>()["Idle"].get<Array>()[0].get<Object>()["settings"] = Json(R"({"JumpIndex": 3})");
         },
         "motion \"idle_00\": JumpIndex names no motion of its group"},
    };
    {
        // Outside the table because the fault depends on the version: the same source has to pass
        // at 2 and fail at 1.
        picojson::value source = Json(kSmallSource);
        At(source.get<Object>(), "deformers", 0)["quad"] = picojson::value(true);
        EXPECT_NO_THROW(BuildCharacter(source, 2, false));
        EXPECT_THROW(
            {
                try {
                    BuildCharacter(source, 1, false);
                } catch (const SourceError& error) {
                    EXPECT_STREQ(error.what(), "deformer \"Warp\": a quad warp needs version 2 or later");
                    // Rethrown so that EXPECT_THROW still sees the exception after its text has
                    // been checked.
                    throw;
                }
            },
            SourceError);
    }
    for (const BrokenSource& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed afresh for each case, so the edits do not add up.
        picojson::value source = Json(kSmallSource);
        c.change(source.get<Object>());
        try {
            BuildCharacter(source, 4, false);
            // Reached when nothing was thrown. It records a failure without leaving the loop, so
            // the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const SourceError& error) {
            EXPECT_EQ(std::string(error.what()), c.error);
        }
    }
}

}  // namespace
