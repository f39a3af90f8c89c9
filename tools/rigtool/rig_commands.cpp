/*
 * Reads files back and reports on them. DumpMold drives the Core directly on blocks it allocates
 * itself, while DumpMotion and CheckFolder start the framework, use its readers and dispose of it
 * before returning. Results go to stdout as JSON and complaints to stderr. The log sink learns
 * which file is in work from a global, which each command sets before it hands over data.
 */
#include "tools/rigtool/rig_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "base/stored_values.h"
#include "rig2d/core/facet_core.h"
#include "rig2d/framework/facet_expression.h"
#include "rig2d/framework/facet_model.h"
#include "rig2d/framework/facet_motion.h"
#include "rig2d/framework/facet_physics.h"
#include "rig2d/framework/facet_pose.h"
#include "rig2d/framework/facet_user_data.h"

using namespace Rig2D::Facet::Framework;

namespace rigtool {

namespace {

// Releases with std::free, so a Block may own only memory that std::free accepts.
struct FreeBlock {
    void operator()(void* p) const { std::free(p); }
};
using Block = std::unique_ptr<std::uint8_t, FreeBlock>;

// The file being read: the Core's and the framework's lines name it first.
std::string fileInWork;

// The sink is a plain function that receives nothing but the text, so the file name has to come
// from fileInWork. No line break is added; the text brings its own.
void ToStderr(const char* text)
{
    if (fileInWork.empty())
        std::fputs(text, stderr);
    else
        std::fprintf(stderr, "%s: %s", fileInWork.c_str(), text);
}

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // An empty file leaves bytes empty and still counts as read.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// A zeroed block of the size rounded up to the alignment; null (after a line) when it cannot be had.
Block Aligned(std::size_t alignment, std::size_t size, const char* what)
{
    Block block(static_cast<std::uint8_t*>(AlignedHeapBlock(size, alignment)));
    if (!block) {
        std::fprintf(stderr, "rigtool: no memory for %s of %zu bytes\n", what, size);
        return block;
    }
    // Clears the rounded size, at least one alignment unit: with alignment 64, a size of 100
    // clears 128 bytes and a size of 0 clears 64. The mask works only for powers of two.
    std::memset(block.get(), 0, std::max(alignment, (size + alignment - 1) & ~(alignment - 1)));
    return block;
}

// A JSON number, or null for a value that is not a finite number (JSON has no NaN).
std::string Number(double value)
{
    if (!std::isfinite(value))
        return "null";
    char text[32];
    // %g keeps six significant digits, so the buffer is ample for any finite double.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Quoted(const char* text)
{
    std::string out = "\"";
    for (const char* c = text; *c; ++c) {
        const auto u = static_cast<unsigned char>(*c);
        if (*c == '"' || *c == '\\') {
            out += '\\';
            out += *c;
        } else if (u < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            out += escape;
        } else {
            out += *c;
        }
    }
    return out + "\"";
}

// Writes straight into the model's value array. IDs and values share their index, so the distance
// of the found name from the start picks the value; when an ID is given twice, the later
// assignment wins.
bool ApplyAssignments(fctModel* model, const std::vector<std::string>& assignments)
{
    const char** ids = fctGetParameterIds(model);
    float* values = fctGetParameterValues(model);
    for (const std::string& assignment : assignments) {
        const auto equals = assignment.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "rigtool: expected ID=VALUE, got %s\n", assignment.c_str());
            return false;
        }
        const std::string id = assignment.substr(0, equals);
        char* end = nullptr;
        const float value = std::strtof(assignment.c_str() + equals + 1, &end);
        const auto* found = std::find_if(ids, ids + fctGetParameterCount(model),
                                         [&id](const char* name) { return id == name; });
        // strtof stops at the first character it cannot use, so text left after the number, as in
        // "1.5x", is refused.
        if (found == ids + fctGetParameterCount(model) || *end != '\0') {
            std::fprintf(stderr, "rigtool: no parameter or no number in %s\n", assignment.c_str());
            return false;
        }
        values[found - ids] = value;
    }
    // Runs once after all values are set, and also without any assignment, so the vertex positions
    // printed later belong to the current values.
    fctUpdateModel(model);
    return true;
}

// Expects ApplyAssignments to have updated the model before.
void PrintDrawables(fctModel* model)
{
    std::printf("  \"drawables\": [");
    const fctVector2** positions = fctGetDrawableVertexPositions(model);
    for (int d = 0; d < fctGetDrawableCount(model); ++d) {
        const int vertices = fctGetDrawableVertexCounts(model)[d];
        float bounds[4] = {0, 0, 0, 0};
        for (int v = 0; v < vertices; ++v) {
            const fctVector2 p = positions[d][v];
            // The first vertex seeds the box. Starting from zeros would pull the origin in: x from
            // 2 to 5 would be reported as 0 to 5. A drawable without vertices keeps four zeros.
            if (v == 0) {
                bounds[0] = bounds[2] = p.x;
                bounds[1] = bounds[3] = p.y;
            }
            bounds[0] = std::min(bounds[0], p.x);
            bounds[1] = std::min(bounds[1], p.y);
            bounds[2] = std::max(bounds[2], p.x);
            bounds[3] = std::max(bounds[3], p.y);
        }
        std::printf("%s\n    {\"id\": %s, \"vertices\": %d, \"indices\": %d, \"bounds\": [%s, %s, %s, %s]}",
                    d ? "," : "", Quoted(fctGetDrawableIds(model)[d]).c_str(), vertices,
                    fctGetDrawableIndexCounts(model)[d], Number(bounds[0]).c_str(), Number(bounds[1]).c_str(),
                    Number(bounds[2]).c_str(), Number(bounds[3]).c_str());
    }
    std::printf("\n  ]\n");
}

bool EndsWith(const std::string& text, const char* suffix)
{
    const std::size_t n = std::strlen(suffix);
    // The length is compared first, since the unsigned subtraction would wrap round for a text
    // shorter than the suffix.
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// Reads one file through the reader of its kind; files of no Rig2D kind count as read.
bool CheckFile(const std::string& path)
{
    fileInWork = path;
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(path, bytes))
        return false;
    const std::uint8_t* data = bytes.data();
    const std::size_t size = bytes.size();
    if (EndsWith(path, ".mold3")) {
        FacetMold* mold = FacetMold::Create(data, size, true);
        // A mold is accepted only when a model can be made from it as well.
        FacetModel* model = mold ? mold->CreateModel() : nullptr;
        // The model is given back before its mold is discarded.
        if (mold)
            mold->DiscardModel(model);
        FacetMold::Discard(mold);
        // The object is gone by now; its pointer is merely compared with null, here and in the
        // branches below.
        return model != nullptr;
    }
    if (EndsWith(path, ".rigmotion.json")) {
        FacetMotion* motion = FacetMotion::FromJson(data, size, nullptr);
        AFacetMotion::Destroy(motion);
        return motion != nullptr;
    }
    if (EndsWith(path, ".rigexp.json")) {
        FacetExpressionMotion* expression = FacetExpressionMotion::FromJson(data, size);
        AFacetMotion::Destroy(expression);
        return expression != nullptr;
    }
    if (EndsWith(path, ".rigpose.json")) {
        FacetPose* pose = FacetPose::FromJson(data, size);
        FacetPose::Destroy(pose);
        return pose != nullptr;
    }
    if (EndsWith(path, ".rigphysics.json")) {
        FacetPhysics* physics = FacetPhysics::FromJson(data, size);
        FacetPhysics::Destroy(physics);
        return physics != nullptr;
    }
    if (EndsWith(path, ".riguserdata.json")) {
        FacetModelUserData* userData = FacetModelUserData::FromJson(data, size);
        FacetModelUserData::Destroy(userData);
        return userData != nullptr;
    }
    // Any other ending, such as .png or .rigmodel.json, passes once its bytes could be read.
    return true;
}

}  // namespace

int DumpMold(const std::string& path, const std::vector<std::string>& assignments)
{
    fctInstallLogSink(ToStderr);
    fileInWork = path;
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(path, bytes)) {
        std::fprintf(stderr, "rigtool: cannot read %s\n", path.c_str());
        return 1;
    }
    // The Core works on the mold in place, so the file's bytes are copied into a block of the
    // alignment it asks for. The mold lives inside this block and the model inside the next one;
    // both blocks must last until the printing is done.
    Block image = Aligned(kMoldAlignment, bytes.size(), "the mold");
    if (!image)
        return 1;
    // The data pointer of an empty vector may be null, which memcpy must not be given even for
    // zero bytes.
    if (!bytes.empty())
        std::memcpy(image.get(), bytes.data(), bytes.size());
    const unsigned version = fctGetMoldVersion(image.get(), bytes.size());
    const fctMold* mold = fctReviveMoldInPlace(image.get(), bytes.size());
    if (!mold)
        return 1;
    // The size depends on the mold, so it can be asked for only after the revival.
    const unsigned size = fctGetSizeofModel(mold);
    Block block = Aligned(kModelAlignment, size, "the model");
    if (!block)
        return 1;
    fctModel* model = fctInitializeModelInPlace(mold, block.get(), size);
    // Checked before the first printf, so a bad assignment leaves stdout empty and not with half a
    // document.
    if (!model || !ApplyAssignments(model, assignments))
        return 1;
    std::printf("{\n  \"version\": %u,\n  \"parameters\": [", version);
    for (int p = 0; p < fctGetParameterCount(model); ++p) {
        std::printf("%s\n    {\"id\": %s, \"min\": %s, \"max\": %s, \"default\": %s}", p ? "," : "",
                    Quoted(fctGetParameterIds(model)[p]).c_str(),
                    Number(fctGetParameterMinimumValues(model)[p]).c_str(),
                    Number(fctGetParameterMaximumValues(model)[p]).c_str(),
                    Number(fctGetParameterDefaultValues(model)[p]).c_str());
    }
    std::printf("\n  ],\n  \"parts\": [");
    for (int p = 0; p < fctGetPartCount(model); ++p)
        std::printf("%s\n    {\"id\": %s}", p ? "," : "", Quoted(fctGetPartIds(model)[p]).c_str());
    std::printf("\n  ],\n");
    PrintDrawables(model);
    std::printf("}\n");
    return 0;
}

namespace {

void StartFramework()
{
    // Static, so the pointer handed to the framework stays valid after this function returns.
    static StartUpSettings settings{ToStderr, kLogWarning};
    StartFrameworkOnHeap(&settings);
}

// Indexed by a curve's target, 0 to 2.
const char* const kCurveTargets[] = {"Model", "Parameter", "PartOpacity"};

}  // namespace

int DumpMotion(const std::string& path, float step)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(path, bytes)) {
        std::fprintf(stderr, "rigtool: cannot read %s\n", path.c_str());
        return 1;
    }
    // Written as a negation so that NaN is refused too.
    if (!(step > 0.0f)) {
        std::fprintf(stderr, "rigtool: the time step must be positive\n");
        return 1;
    }
    fileInWork = path;
    StartFramework();
    FacetMotion* motion = FacetMotion::FromJson(bytes.data(), bytes.size(), nullptr);
    if (!motion) {
        // From StartFramework on, every way out has to dispose of the framework.
        FacetFramework::Dispose();
        return 1;
    }
    // A reference into the motion, which therefore must not be destroyed until the events are
    // printed.
    const MotionCurveTable& table = motion->Table();
    std::printf("{\n  \"duration\": %s,\n  \"fps\": %s,\n  \"loop\": %s,\n  \"curves\": [",
                Number(table.duration).c_str(), Number(table.fps).c_str(), table.loop ? "true" : "false");
    for (std::int32_t c = 0; c < table.curveCount; ++c) {
        const FacetMotionCurve& curve = table.curves[c];
        // The clamp keeps the index inside the table: a target of 7 would print as PartOpacity. A
        // curve without an id prints an empty one.
        std::printf("%s\n    {\"target\": \"%s\", \"id\": %s, \"values\": [", c ? "," : "",
                    kCurveTargets[std::clamp(curve.target, 0, 2)],
                    Quoted(curve.id ? curve.id->Name().CharData() : "").c_str());
        // Rounded towards zero: duration 1 and step 0.25 give 4, hence five values from 0 to 1.
        // With step 0.3 the result is 3 and the last sample lies at 0.9, short of the duration.
        const std::int32_t samples = rothmel::truncate_to_int32(table.duration / step);
        // The 64-bit counter lets the loop end even when samples is the largest 32-bit value.
        for (std::int64_t i = 0; i <= samples; ++i) {
            // Multiplied afresh each time, so rounding errors do not add up along the curve.
            const float time = static_cast<float>(i) * step;
            std::printf("%s[%g, %s]", i ? ", " : "", time, Number(EvaluateCurve(table, c, time)).c_str());
        }
        std::printf("]}");
    }
    std::printf("\n  ],\n  \"events\": [");
    for (std::int32_t e = 0; e < table.userDataCount; ++e) {
        std::printf("%s\n    {\"time\": %s, \"value\": %s}", e ? "," : "", Number(table.events[e].eventTime).c_str(),
                    Quoted(table.events[e].value.CharData()).c_str());
    }
    std::printf("\n  ]\n}\n");
    // The motion goes first, while the framework is still running.
    AFacetMotion::Destroy(motion);
    FacetFramework::Dispose();
    return 0;
}

int CheckFolder(const std::string& folder)
{
    StartFramework();
    std::error_code error;
    int failures = 0;
    int files = 0;
    // With an error code, a folder that cannot be opened yields an empty range instead of an
    // exception.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        // A refused file does not stop the walk, so one run lists them all.
        if (!CheckFile(entry.path().string())) {
            std::fprintf(stderr, "rigtool: %s is refused\n", entry.path().c_str());
            ++failures;
        }
    }
    FacetFramework::Dispose();
    // A folder without files counts as a failure, so a mistyped path does not pass as a good
    // check.
    if (error || files == 0) {
        std::fprintf(stderr, "rigtool: nothing to check in %s\n", folder.c_str());
        return 1;
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace rigtool
