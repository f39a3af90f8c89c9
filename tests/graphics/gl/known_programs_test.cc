// Fixed-function programs: the demo's states are built when the device is made, so its draws
// build nothing during a frame; any other state is built at its first draw, once, and logged
// with the key a recorded run adds to the known ones.
#include <algorithm>
#include <mutex>
#include <string>

#include "gl_fixture.h"
#include "platform/gfx/gfx_log.h"
#include "platform/gfx/gl/ffp_program.h"
#include "gl_vertices.h"

namespace rothmel::test {
namespace {

// The key's text follows this prefix directly, so cutting the prefix off a line leaves what
// ParseFfpKey reads.
constexpr const char* kBuiltDuringAFrame = "fixed-function program built during a frame: ";
constexpr const char* kBuiltBefore = "fixed-function programs built before the first frame: ";

class known_programs_test : public gl_device_test {
protected:
    void SetUp() override
    {
        // The sink goes in before the base makes the device, because the known programs are built
        // and logged during that step. Set later, it would miss the line the first test looks for.
        gfx::SetLogSink([this](std::string_view line) {
            std::lock_guard guard(lock_);
            lines_.emplace_back(line);
        });
        gl_device_test::SetUp();
    }

    void TearDown() override
    {
        // The device is released while the sink can still take its lines. The sink is then cleared
        // because it holds a pointer to this fixture, which is about to be destroyed.
        gl_device_test::TearDown();
        gfx::SetLogSink({});
    }

    std::vector<std::string> LinesStartingWith(const std::string& start)
    {
        // The sink takes the same lock, so a line logged from another thread cannot move the
        // vector during the search.
        std::lock_guard guard(lock_);
        std::vector<std::string> found;
        // rfind with position 0 can match at the very start and nowhere else, which makes it a
        // prefix test.
        std::copy_if(lines_.begin(), lines_.end(), std::back_inserter(found),
                     [&](const std::string& line) { return line.rfind(start, 0) == 0; });
        return found;
    }

    void DrawQuad()
    {
        // An 8 by 8 square in strip order. The fields of screen_vertex_t have to follow the order
        // the FVF flags imply: position with rhw, diffuse colour, one texture coordinate pair.
        const screen_vertex_t v[4] = {{0, 0, 0, 1, 0xFFFFFFFF, 0, 0},
                                      {8, 0, 0, 1, 0xFFFFFFFF, 1, 0},
                                      {0, 8, 0, 1, 0xFFFFFFFF, 0, 1},
                                      {8, 8, 0, 1, 0xFFFFFFFF, 1, 1}};
        device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof v[0]), D3D_OK);
    }

    // Hands its reference to the caller, who releases it. The texels are left unwritten, as these
    // tests look at log lines and not at pixels.
    IDirect3DTexture9* Texture()
    {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(device_->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
        return texture;
    }

    std::mutex lock_;
    std::vector<std::string> lines_;
};

TEST_F(known_programs_test, TheDemosStatesAreBuiltWhenTheDeviceIsMade)
{
    ASSERT_FALSE(gfx::gl::KnownFfpKeys().empty());
    const std::vector<std::string> built = LinesStartingWith(kBuiltBefore);
    ASSERT_EQ(built.size(), 1u);
    // One line reports the whole batch, so its number has to equal the size of the known list.
    EXPECT_EQ(built[0], kBuiltBefore + std::to_string(gfx::gl::KnownFfpKeys().size()));

    // The first known state (the demo's text and pictures: pre-transformed, one texture) drawn
    // with its stage set up as the key says.
    gfx::gl::ffp_key_t known{};
    ASSERT_TRUE(gfx::gl::ParseFfpKey(gfx::gl::KnownFfpKeys()[0], known));
    const gfx::gl::ffp_stage_key_t& stage = known.stages[0];
    IDirect3DTexture9* texture = Texture();
    device_->SetTexture(0, texture);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, stage.colorOp);
    device_->SetTextureStageState(0, D3DTSS_COLORARG0, stage.colorArg[0]);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, stage.colorArg[1]);
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, stage.colorArg[2]);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, stage.alphaOp);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG0, stage.alphaArg[0]);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, stage.alphaArg[1]);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, stage.alphaArg[2]);
    DrawQuad();
    // No line means the draw found its program among those built with the device. A stage value
    // that differed from the key would have asked for another program and logged it.
    EXPECT_TRUE(LinesStartingWith(kBuiltDuringAFrame).empty());
    device_->SetTexture(0, nullptr);
    texture->Release();

    // A reset keeps them and builds nothing again.
    D3DPRESENT_PARAMETERS params = SmallWindowParams(64, 64);
    ASSERT_EQ(device_->Reset(&params), D3D_OK);
    // The count covers the whole life of the device, so it would be 2 if the reset had built the
    // batch again.
    EXPECT_EQ(LinesStartingWith(kBuiltBefore).size(), 1u);
}

TEST_F(known_programs_test, AnotherStateIsBuiltOnceDuringTheFrameAndLogged)
{
    IDirect3DTexture9* texture = Texture();
    device_->SetTexture(0, texture);
    // Stage 1 is disabled by default. The texture and the ADDSMOOTH operation below bring it into
    // use, which is why the key read back counts two stages.
    device_->SetTexture(1, texture);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_LERP);
    device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADDSMOOTH);
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_NOTEQUAL);
    DrawQuad();
    // The second draw has the same state, so one log line for the pair shows that the program was
    // kept after the first.
    DrawQuad();
    const std::vector<std::string> built = LinesStartingWith(kBuiltDuringAFrame);
    ASSERT_EQ(built.size(), 1u);
    gfx::gl::ffp_key_t key{};
    // Parsing the rest of the line back checks that the logged text is a complete key, and the
    // checks below that it describes the state set above.
    ASSERT_TRUE(gfx::gl::ParseFfpKey(built[0].substr(std::string(kBuiltDuringAFrame).size()), key));
    EXPECT_EQ(key.stageCount, 2);
    EXPECT_EQ(key.stages[0].colorOp, D3DTOP_LERP);
    EXPECT_EQ(key.alphaFunc, D3DCMP_NOTEQUAL);
    for (std::uint32_t stage = 0; stage < 2; ++stage) {
        device_->SetTexture(stage, nullptr);
    }
    texture->Release();
}

} // namespace
} // namespace rothmel::test
