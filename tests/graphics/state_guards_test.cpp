// The scoped device-state guards on the recording device: every kind sets its value, restores
// what it read, restores nothing after a failed read, and nested guards unwind in reverse order.
// Text drawing, built on them, leaves the device as it found it.
#include "graphics_test_support.h"

#include <functional>
#include <string>

#include "graphics/device/state_guards.h"
#include "graphics/text/d3d_font.h"

namespace rothmel::test {
namespace {

using device_state::set_when;

using reader_t = std::function<std::uint64_t()>;

// One kind of state: how the test puts the starting value, reads the current one (as a number)
// and runs a guard that sets the other value.
struct kind_case_t {
    // Added to the failure messages, because the tests loop over the kinds and a bare mismatch
    // would not tell which one failed.
    std::string name;
    // The name by which the recording device is told to fail a read. It has to be the call the
    // guard itself makes, or the injected failure would not reach the guard.
    std::string get_call;
    // Must differ from the guarded value, or a guard that did nothing would pass.
    std::uint64_t initial;
    std::uint64_t guarded;
    std::function<void()> put_initial;
    std::function<std::uint64_t()> read;
    // Builds the guard, calls read while it is alive and stores the result in during. The guard is
    // destroyed before this returns, so a later read sees the restored state.
    std::function<void(set_when rule, const std::function<std::uint64_t()>& read, std::uint64_t& during)> run_guard;
    // The number of reads to fail. With too few, a guard that reads twice would still get one
    // value and restore that half; with too many, the test's own read would fail as well.
    int reads = 1;  // device reads the guard makes
};

// Turns a pointer into a number so that bound objects can be compared like plain state values.
std::uint64_t Id(const void* object) { return reinterpret_cast<std::uintptr_t>(object); }

// Device getters add a reference to the object they return. The number is taken first and the
// reference given back after, so repeated reads do not keep objects alive. An empty slot gives
// null, which is not released.
template <class Object>
std::uint64_t IdAndRelease(Object* object)
{
    const std::uint64_t id = Id(object);
    if (object != nullptr) object->Release();
    return id;
}

class state_guards_test : public application_test {
protected:
    void SetUp() override
    {
        application_test::SetUp();
        // In each pair, element 0 is the starting object and element 1 the one a guard binds.
        ASSERT_EQ(device()->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &textures_[0]), D3D_OK);
        ASSERT_EQ(device()->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &textures_[1]), D3D_OK);
        ASSERT_EQ(device()->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &vertices_[0]), D3D_OK);
        ASSERT_EQ(device()->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &vertices_[1]), D3D_OK);
        ASSERT_EQ(device()->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices_[0]), D3D_OK);
        ASSERT_EQ(device()->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices_[1]), D3D_OK);
    }
    void TearDown() override
    {
        // The objects are unbound before they are released, so the device is not left with them
        // bound when the base class takes it down.
        device()->SetTexture(0, nullptr);
        device()->SetStreamSource(0, nullptr, 0, 0);
        device()->SetIndices(nullptr);
        for (auto* t : textures_) t->Release();
        for (auto* v : vertices_) v->Release();
        for (auto* i : indices_) i->Release();
        application_test::TearDown();
    }

    // The lambdas hold the device pointer and this fixture, so the list is built inside each test
    // and must not outlive it. A new kind added here is run by the three tests that loop over the
    // list.
    std::vector<kind_case_t> Kinds()
    {
        IDirect3DDevice9* d = device();
        std::vector<kind_case_t> kinds;
        kinds.push_back({"render state", "GetRenderState", D3DCULL_NONE, D3DCULL_CW,
                         [d] { d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE); },
                         [d] {
                             std::uint32_t v = 0;
                             d->GetRenderState(D3DRS_CULLMODE, &v);
                             return std::uint64_t{v};
                         },
                         [this](set_when rule, const reader_t& read, std::uint64_t& during) {
                             // The guard is a named local on purpose: it lives to the closing
                             // brace, so the read on the next line sees the guarded value. An
                             // unnamed temporary would restore the state before that read.
                             device_state::render_state_guard_t g(D3DRS_CULLMODE, D3DCULL_CW, rule);
                             during = read();
                         }});
        kinds.push_back({"sampler state", "GetSamplerState", D3DTADDRESS_MIRROR, D3DTADDRESS_CLAMP,
                         [d] { d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR); },
                         [d] {
                             std::uint32_t v = 0;
                             d->GetSamplerState(0, D3DSAMP_ADDRESSU, &v);
                             return std::uint64_t{v};
                         },
                         [this](set_when rule, const reader_t& read, std::uint64_t& during) {
                             // A sampler state is addressed by two numbers, the sampler and the
                             // state, so the guard takes them together as one key.
                             device_state::sampler_state_guard_t g({0, D3DSAMP_ADDRESSU}, D3DTADDRESS_CLAMP, rule);
                             during = read();
                         }});
        // Two filters are packed into one number, minification times 16 plus magnification. Point
        // is 1 and linear 2, so the state goes from 17 to 34; a guard that missed magnification
        // would show 33.
        kinds.push_back({"filter pair", "GetSamplerState", D3DTEXF_POINT * 16 + D3DTEXF_POINT,
                         D3DTEXF_LINEAR * 16 + D3DTEXF_LINEAR,
                         [d] {
                             d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
                             d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
                         },
                         [d] {
                             std::uint32_t min = 0, mag = 0;
                             d->GetSamplerState(0, D3DSAMP_MINFILTER, &min);
                             d->GetSamplerState(0, D3DSAMP_MAGFILTER, &mag);
                             return std::uint64_t{min * 16u + mag};
                         },
                         [this](set_when rule, const reader_t& read, std::uint64_t& during) {
                             device_state::filter_pair_guard_t g(D3DTEXF_LINEAR, rule);
                             // The filter guard reads minification and magnification separately,
                             // hence the count of 2 that follows.
                             during = read();
                         },
                         2});
        kinds.push_back({"texture stage state", "GetTextureStageState", D3DTA_DIFFUSE, D3DTA_CONSTANT,
                         [d] { d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE); },
                         [d] {
                             std::uint32_t v = 0;
                             d->GetTextureStageState(0, D3DTSS_COLORARG1, &v);
                             return std::uint64_t{v};
                         },
                         [this](set_when rule, const reader_t& read, std::uint64_t& during) {
                             // The key is the stage and the state, as with the sampler guard.
                             device_state::stage_state_guard_t g({0, D3DTSS_COLORARG1}, D3DTA_CONSTANT, rule);
                             during = read();
                         }});
        // Identity is what counts: the two textures are alike in size and format, and only their
        // addresses tell them apart.
        kinds.push_back({"stage-0 texture", "GetTexture", Id(textures_[0]), Id(textures_[1]),
                         [this, d] { d->SetTexture(0, textures_[0]); },
                         [d] {
                             IDirect3DBaseTexture9* t = nullptr;
                             d->GetTexture(0, &t);
                             return IdAndRelease(t);
                         },
                         [this](set_when rule, const reader_t& read, std::uint64_t& during) {
                             device_state::stage_texture_guard_t g(0u, textures_[1], rule);
                             during = read();
                         }});
        kinds.push_back({"stream source", "GetStreamSource", Id(vertices_[0]), Id(vertices_[1]),
                         [this, d] { d->SetStreamSource(0, vertices_[0], 0, 20); },
                         [d] {
                             IDirect3DVertexBuffer9* b = nullptr;
                             std::uint32_t offset = 0, stride = 0;
                             d->GetStreamSource(0, &b, &offset, &stride);
                             // The comparison rests on the buffer's address; offset and stride are
                             // fetched because the call returns them along with it.
                             return IdAndRelease(b);
                         },
                         [this](set_when rule, const reader_t& read, std::uint64_t& during) {
                             // The guarded value has three parts, buffer, offset and stride, since
                             // the device sets them in one call.
                             device_state::stream_source_guard_t g(0u, {vertices_[1], 0, 24}, rule);
                             during = read();
                         }});
        kinds.push_back({"index buffer", "GetIndices", Id(indices_[0]), Id(indices_[1]),
                         [this, d] { d->SetIndices(indices_[0]); },
                         [d] {
                             IDirect3DIndexBuffer9* b = nullptr;
                             d->GetIndices(&b);
                             return IdAndRelease(b);
                         },
                         [this](set_when rule, const reader_t& read, std::uint64_t& during) {
                             // The key is empty because a device has a single index buffer
                             // binding, with no slot to name.
                             device_state::index_buffer_guard_t g({}, indices_[1], rule);
                             during = read();
                         }});
        kinds.push_back({"FVF", "GetFVF", D3DFVF_XYZ, D3DFVF_XYZRHW | D3DFVF_DIFFUSE,
                         [d] { d->SetFVF(D3DFVF_XYZ); },
                         [d] {
                             std::uint32_t v = 0;
                             d->GetFVF(&v);
                             return std::uint64_t{v};
                         },
                         [this](set_when rule, const reader_t& read, std::uint64_t& during) {
                             // The vertex format is also a single setting of the device, so its
                             // key is empty too.
                             device_state::fvf_guard_t g({}, D3DFVF_XYZRHW | D3DFVF_DIFFUSE, rule);
                             during = read();
                         }});
        return kinds;
    }

    IDirect3DTexture9* textures_[2] = {};
    IDirect3DVertexBuffer9* vertices_[2] = {};
    IDirect3DIndexBuffer9* indices_[2] = {};
};

TEST_F(state_guards_test, EveryKindSetsItsValueAndRestoresWhatItRead)
{
    for (const kind_case_t& kind : Kinds()) {
        kind.put_initial();
        std::uint64_t during = 0;
        // By the time this returns the guard is gone. during therefore holds the value from inside
        // its life, and the read further down shows the state after it.
        kind.run_guard(set_when::always, kind.read, during);
        EXPECT_EQ(during, kind.guarded) << kind.name;
        EXPECT_EQ(kind.read(), kind.initial) << kind.name;
    }
}

TEST_F(state_guards_test, AFailedReadStillSetsButRestoresNothing)
{
    for (const kind_case_t& kind : Kinds()) {
        kind.put_initial();
        // Placed after the starting value and just before the guard, with exactly as many failures
        // as the guard makes reads. For the filter pair both failures are used up by the
        // constructor, so the read inside the scope succeeds and can report 34.
        log().FailNext(kind.get_call, D3DERR_INVALIDCALL, kind.reads);
        std::uint64_t during = 0;
        kind.run_guard(set_when::always, kind.read, during);
        EXPECT_EQ(during, kind.guarded) << kind.name;
        // Without a value that was read there is nothing to restore, and writing a made-up one
        // could be worse than leaving the guarded value.
        EXPECT_EQ(kind.read(), kind.guarded) << kind.name << ": the guarded value stays";
    }
}

TEST_F(state_guards_test, UnderTheReadRuleAFailedReadLeavesTheStateAlone)
{
    for (const kind_case_t& kind : Kinds()) {
        kind.put_initial();
        log().FailNext(kind.get_call, D3DERR_INVALIDCALL, kind.reads);
        std::uint64_t during = 0;
        // Under this rule the guard sets its value only if it could read the old one. The state
        // therefore keeps its starting value both inside the scope and after it.
        kind.run_guard(set_when::read, kind.read, during);
        EXPECT_EQ(during, kind.initial) << kind.name;
        EXPECT_EQ(kind.read(), kind.initial) << kind.name;
    }
}

TEST_F(state_guards_test, NestedGuardsRestoreInReverseOrder)
{
    IDirect3DDevice9* d = device();
    d->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    d->SetFVF(D3DFVF_XYZ);
    // Drops the two starting writes, so the list below holds the guards' own.
    log().Clear();
    {
        // The outer guard reads ALWAYS and sets LESS; the inner one reads LESS and sets GREATER.
        // Unwinding writes LESS first and ALWAYS last. In the opposite order the inner guard's
        // LESS would be the final value and the starting state would be lost.
        device_state::render_state_guard_t outer(D3DRS_ZFUNC, D3DCMP_LESS);
        device_state::fvf_guard_t between({}, D3DFVF_XYZRHW);
        device_state::render_state_guard_t inner(D3DRS_ZFUNC, D3DCMP_GREATER);
    }
    std::vector<std::string> sets;
    for (const auto& call : log().Calls({"SetRenderState", "SetFVF"})) {
        // The value is the last argument of both calls, so back() serves for either.
        sets.push_back(call.name + " " + std::to_string(call.args.back()));
    }
    const std::vector<std::string> expected = {
        "SetRenderState " + std::to_string(D3DCMP_LESS),    "SetFVF " + std::to_string(D3DFVF_XYZRHW),
        "SetRenderState " + std::to_string(D3DCMP_GREATER), "SetRenderState " + std::to_string(D3DCMP_LESS),
        "SetFVF " + std::to_string(D3DFVF_XYZ),             "SetRenderState " + std::to_string(D3DCMP_ALWAYS),
    };
    EXPECT_EQ(sets, expected);
}

TEST_F(state_guards_test, TheFilterPairRestoresMagnificationBeforeMinification)
{
    log().Clear();
    { device_state::filter_pair_guard_t filters(D3DTEXF_LINEAR); }
    std::vector<std::uint64_t> types;
    // Argument 1 is the sampler state's type, between the sampler's number and the value.
    for (const auto& call : log().Calls({"SetSamplerState"})) types.push_back(call.args[1]);
    // Set in one order and restored in the reverse, as two nested guards would do it.
    const std::vector<std::uint64_t> expected = {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MAGFILTER,
                                                 D3DSAMP_MINFILTER};
    EXPECT_EQ(types, expected);
}

TEST_F(state_guards_test, ATextureGuardOverAnEmptyStageRestoresNoTexture)
{
    // An empty stage is a successful read of null, not a failed one, so null is a value the guard
    // has to put back.
    device()->SetTexture(0, nullptr);
    {
        device_state::stage_texture_guard_t g(0u, textures_[0]);
    }
    // Starts as a real texture, so a null afterwards must have come from the device.
    IDirect3DBaseTexture9* bound = textures_[1];
    device()->GetTexture(0, &bound);
    EXPECT_EQ(bound, nullptr);
}

// Every state of texture stage 0 and sampler 0 that the device reads.
std::vector<std::uint32_t> StageAndSamplerStates(IDirect3DDevice9* d)
{
    std::vector<std::uint32_t> values;
    // Texture stage state types lie between 1 and 32, with gaps. A type the device does not answer
    // leaves the marker in place, which is the same in both snapshots and so does not upset the
    // comparison.
    for (std::uint32_t type = 1; type <= 32; ++type) {
        std::uint32_t v = 0xDEADu;
        d->GetTextureStageState(0, static_cast<D3DTEXTURESTAGESTATETYPE>(type), &v);
        values.push_back(v);
    }
    // Sampler state types run from 1 to 13. They follow the stage states in a fixed order, so two
    // snapshots can be compared as whole vectors.
    for (std::uint32_t type = 1; type <= 13; ++type) {
        std::uint32_t v = 0xDEADu;
        d->GetSamplerState(0, static_cast<D3DSAMPLERSTATETYPE>(type), &v);
        values.push_back(v);
    }
    return values;
}

TEST_F(state_guards_test, ScaledTextDrawingLeavesTheDeviceAsItFoundIt)
{
    // GDI+ has to be running before the font is created and is shut down only after the fonts are
    // released.
    GDIPLUS::Initialize();
    // Zeroed first, because the copy below brings no closing null; the zeros after the 11
    // characters end the face name.
    FontDescription description{};
    description.logfont.lfHeight = 12;
    description.logfont.lfWeight = FW_NORMAL;
    description.logfont.lfCharSet = ANSI_CHARSET;
    const std::u16string_view face = u"DejaVu Sans";
    std::copy(face.begin(), face.end(), description.logfont.lfFaceName);
    D3DFont* font = nullptr;
    ASSERT_EQ(D3D_CreateFont(&font, description, 0), S_OK);
    // A scale other than 1 makes the drawing switch to linear filtering, the change of state this
    // test is about.
    font->scaleX = font->scaleY = 2.0f;
    IDirect3DDevice9* d = device();
    // Point and anisotropic differ from linear and from each other, so a filter that was not
    // restored, or was swapped with its partner, shows in the second snapshot.
    d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_ANISOTROPIC);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_CONSTANT, 0x12345678u);
    // Taken after the starting states are set and before the draw, so it is the state the drawing
    // has to bring back.
    const auto before = StageAndSamplerStates(d);
    log().Clear();
    const std::u16string text = u"Ag";
    EXPECT_EQ(DrawTextWithStyle(font, 0, 0, text.data(), text.data() + text.size(), 0), S_OK);
    // An assertion rather than an expectation, because front() on an empty list would be
    // undefined.
    ASSERT_FALSE(log().draws.empty());
    // Each draw is logged with the sampler states in force at that moment, so the filter can be
    // checked although it has been restored by now.
    EXPECT_EQ(log().draws.front().sampler[0][D3DSAMP_MINFILTER], static_cast<std::uint32_t>(D3DTEXF_LINEAR))
        << "scaled text is filtered";
    EXPECT_EQ(StageAndSamplerStates(d), before);
    // The test's own reference goes first, then the remaining fonts, and GDI+ last.
    font->Release();
    ReleaseAllFonts();
    GDIPLUS::Shutdown();
}

}  // namespace
}  // namespace rothmel::test
