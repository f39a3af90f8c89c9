// The backlog screen's capture on the recording device: the visual area is copied into a render
// target with the backdrop and the entries drawn into it, relative to the visual area, and put on
// screen faded by its plane alpha; a failed copy leaves black under them; a change of the shown
// entries captures again; without a usable capture the screen is drawn directly; the states
// the drawing changes come back in the reverse order; without a "voice" sprite a replayable
// entry is marked by a yellow note.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/settings_values.h"
#include "app/startup.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/plane.h"
#include "graphics/device/texture.h"
#include "graphics/text/text_services.h"
#include "platform/gfx/device_fixture.h"
#include "script/scene/backlog_view.h"
#include "script/scene/message_font_api.h"
#include "script/scene/message_font_cache.h"
#include "script/scene/message_record.h"
#include "script/scene/message_window.h"
#include "script/scene/scene_page.h"
#include "script/scene/scene_state.h"
#include "sound/sound_levels.h"
#include "script/script_test_support.h"

namespace {

namespace gfx = rothmel::gfx;

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 960;  // a letterbox: the visual area starts 120 pixels down
constexpr std::int32_t kVisualTop = 120;
constexpr D3DCOLOR kBars = 0xFFFF0000;
constexpr D3DCOLOR kScene = 0xFF3366CC;

struct Corner {
    float x = FLT_MAX;
    float y = FLT_MAX;
};

class BacklogDrawTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        std::filesystem::copy_file(std::filesystem::path(ROTHMEL_SOURCE_DIR) / "demo/program/localize.json",
                                   std::filesystem::path(folder_) / "localize.json");
        ASSERT_TRUE(StartGdiPlus());
        setup_ = gfx::UseRecordingBackend();
        ASSERT_EQ(D3D_CreateApplication(false), 1);
        D3DPRESENT_PARAMETERS params = rothmel::test::SmallWindowParams(kWidth, kHeight);
        ASSERT_EQ(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL), D3D_OK);
        ComputeLetterbox(kWidth, kHeight);
        saved_ = mainSettings;
        savedVoiceLevel_ = voiceLevel;
        mainSettings.AdvEffectEnable = 0;
        voiceLevel = 10000;
        ResetSceneState();
        ResetBacklog();
        ResetSceneTextState(GetSceneTextState());
        PaintBackBuffer();
        log().Clear();
    }
    void TearDown() override
    {
        ResetBacklog();
        ResetScenePage();
        ResetSceneTextState(GetSceneTextState());
        GetBacklogVoiceHooks() = BacklogVoiceHooks{};
        voiceLevel = savedVoiceLevel_;
        mainSettings = saved_;
        D3D_DestroyApplication();
        StopGdiPlus();
        gfx::SetBackendFactory({});
        ComputeLetterbox(1280, 720);
        ScriptTest::TearDown();
    }

    gfx::recording_log_t& log() { return *setup_.log; }

    // Red bars above and below the visual area, the scene's colour inside it.
    static void PaintBackBuffer()
    {
        IDirect3DSurface9* back = BackBuffer();
        const RECT visual{0, kVisualTop, static_cast<std::int32_t>(kWidth), static_cast<std::int32_t>(kHeight) - kVisualTop};
        D3D_Device()->ColorFill(back, nullptr, kBars);
        D3D_Device()->ColorFill(back, &visual, kScene);
    }
    static IDirect3DSurface9* BackBuffer()
    {
        IDirect3DSurface9* back = nullptr;
        D3D_Device()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
        back->Release();  // the device keeps it
        return back;
    }
    static IDirect3DSurface9* CaptureSurface()
    {
        IDirect3DSurface9* surface = nullptr;
        GetBacklogView()->capture->texture->Texture2D()->GetSurfaceLevel(0, &surface);
        surface->Release();  // the texture keeps it
        return surface;
    }
    static void OpenWith(int entries, const char16_t* voice = nullptr)
    {
        for (int i = 0; i < entries; ++i) {
            const std::u16string text = u"HHHH entry " + std::u16string(1, static_cast<char16_t>(u'A' + i));
            AddBacklogEntry(GetSceneTextState(), text.c_str(), u"Rb", voice, nullptr);
        }
        OpenBacklog(false);
    }
    std::vector<const gfx::recorded_draw_t*> DrawsInto(IDirect3DSurface9* target) const
    {
        std::vector<const gfx::recorded_draw_t*> found;
        for (const gfx::recorded_draw_t& draw : setup_.log->draws) {
            if (draw.renderTargets[0] == target)
                found.push_back(&draw);
        }
        return found;
    }
    // The first vertex's colour of a draw, and the top left of all vertices of some draws.
    static D3DCOLOR FirstColour(const gfx::recorded_draw_t& draw)
    {
        D3DCOLOR colour = 0;
        std::memcpy(&colour, VertexBytes(draw).data() + 16, sizeof colour);
        return colour;
    }
    static Corner TopLeft(const std::vector<const gfx::recorded_draw_t*>& draws)
    {
        Corner corner;
        for (const gfx::recorded_draw_t* draw : draws) {
            const std::vector<std::uint8_t> bytes = VertexBytes(*draw);
            const std::uint32_t stride = draw->call.userStride != 0 ? draw->call.userStride : 28;
            for (std::size_t at = 0; at + 8 <= bytes.size(); at += stride) {
                float xy[2];
                std::memcpy(xy, bytes.data() + at, sizeof xy);
                corner.x = std::min(corner.x, xy[0]);
                corner.y = std::min(corner.y, xy[1]);
            }
        }
        return corner;
    }
    // A draw's vertices: its own bytes (the *UP calls) or the start of its vertex buffer (planes).
    static std::vector<std::uint8_t> VertexBytes(const gfx::recorded_draw_t& draw)
    {
        if (!draw.vertices.empty() || draw.stream0 == nullptr)
            return draw.vertices;
        void* bytes = nullptr;
        std::vector<std::uint8_t> copy(4 * 28);
        if (SUCCEEDED(draw.stream0->Lock(0, static_cast<std::uint32_t>(copy.size()), &bytes, D3DLOCK_READONLY))) {
            std::memcpy(copy.data(), bytes, copy.size());
            draw.stream0->Unlock();
        }
        return copy;
    }
    static std::vector<const gfx::recorded_draw_t*> TextDraws(const std::vector<const gfx::recorded_draw_t*>& draws)
    {
        std::vector<const gfx::recorded_draw_t*> text;
        for (const gfx::recorded_draw_t* draw : draws) {
            if (!draw->vertices.empty())
                text.push_back(draw);
        }
        return text;
    }

    gfx::recording_setup_t setup_;
    MainSettings saved_;
    std::int32_t savedVoiceLevel_ = 0;
};

TEST_F(BacklogDrawTest, TheCaptureHoldsTheVisualAreaTheBackdropAndTheEntriesThenGoesOnScreen)
{
    OpenWith(3);
    ASSERT_NE(GetBacklogView()->capture, nullptr);
    IDirect3DSurface9* capture = CaptureSurface();
    DrawBacklog();
    EXPECT_TRUE(GetBacklogView()->captured);

    // Into the capture, then back to the back buffer; the copy takes the point filter.
    const auto targets = log().Calls({"SetRenderTarget", "StretchRect"});
    ASSERT_GE(targets.size(), 3u);
    EXPECT_EQ(targets[0].name, "SetRenderTarget");
    EXPECT_EQ(targets[0].args[1], reinterpret_cast<std::uintptr_t>(capture));
    EXPECT_EQ(targets[1].name, "StretchRect");
    EXPECT_EQ(targets[1].args[0], static_cast<std::uint64_t>(D3DTEXF_POINT));
    EXPECT_EQ(targets[2].args[1], reinterpret_cast<std::uintptr_t>(BackBuffer()));
    EXPECT_EQ(log().Count("ColorFill"), 0u);

    // The copy is the visual area, without the bars.
    const std::vector<D3DCOLOR> copied = rothmel::test::ReadLevel(GetBacklogView()->capture->texture->Texture2D(), 0);
    ASSERT_EQ(copied.size(), static_cast<std::size_t>(kWidth) * (kHeight - 2 * kVisualTop));
    EXPECT_TRUE(std::all_of(copied.begin(), copied.end(), [](D3DCOLOR c) { return (c & 0xFFFFFF) == (kScene & 0xFFFFFF); }));

    // Inside: the backdrop at alpha 128 over the whole capture, then the entries' text.
    const auto inside = DrawsInto(capture);
    ASSERT_GE(inside.size(), 2u);
    EXPECT_EQ(FirstColour(*inside[0]), 0x80000000u);
    EXPECT_FALSE(TextDraws({inside.begin() + 1, inside.end()}).empty()) << "the entries are drawn into the capture";

    // On screen: the capture plane at full plane alpha, then the highlight bar and over it the
    // highlighted entry's text.
    const auto onScreen = DrawsInto(BackBuffer());
    ASSERT_GE(onScreen.size(), 3u);
    EXPECT_EQ(onScreen[0]->textures[0], GetBacklogView()->capture->texture->texture);
    EXPECT_EQ(FirstColour(*onScreen[0]) >> 24, 0xFFu);
    EXPECT_EQ(FirstColour(*onScreen[1]), 0xC00000A0u);
    EXPECT_FALSE(TextDraws({onScreen.begin() + 2, onScreen.end()}).empty());
}

TEST_F(BacklogDrawTest, EntriesInTheCaptureStandRelativeToTheVisualArea)
{
    OpenWith(3);
    IDirect3DSurface9* capture = CaptureSurface();
    DrawBacklog();
    const Corner captured = TopLeft(TextDraws(DrawsInto(capture)));
    ResetBacklog();

    // The same entries drawn directly, without a capture.
    log().FailNext("CreateTexture", E_OUTOFMEMORY);
    OpenBacklog(false);
    ASSERT_EQ(GetBacklogView()->capture, nullptr);
    log().draws.clear();
    DrawBacklog();
    const auto direct = DrawsInto(BackBuffer());
    ASSERT_GE(direct.size(), 3u);  // backdrop, text, highlight
    const Corner screen = TopLeft(TextDraws({direct.begin() + 1, direct.end() - 1}));
    ASSERT_LT(captured.x, FLT_MAX);
    EXPECT_FLOAT_EQ(captured.x, screen.x);
    EXPECT_FLOAT_EQ(captured.y, screen.y - static_cast<float>(kVisualTop));
}

TEST_F(BacklogDrawTest, AFailedCopyLeavesOpaqueBlackUnderTheEntries)
{
    OpenWith(3);
    log().FailNext("StretchRect", D3DERR_INVALIDCALL);
    DrawBacklog();
    EXPECT_TRUE(GetBacklogView()->captured);
    const auto fills = log().Calls({"ColorFill"});
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].args[0], 0xFF000000u);
    const std::vector<D3DCOLOR> pixels = rothmel::test::ReadLevel(GetBacklogView()->capture->texture->Texture2D(), 0);
    ASSERT_FALSE(pixels.empty());
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](D3DCOLOR c) { return (c & 0xFFFFFF) == 0; }));
    EXPECT_NE(TakeLog().find("D3D_CopyBackBuffer"), std::string::npos);
}

TEST_F(BacklogDrawTest, ShowingOtherEntriesCapturesAgainAndMovingTheHighlightDoesNot)
{
    OpenWith(6);
    DrawBacklog();
    ASSERT_EQ(log().Count("StretchRect"), 1u);
    DrawBacklog();
    EXPECT_EQ(log().Count("StretchRect"), 1u) << "a taken capture is drawn as it is";
    ASSERT_TRUE(BacklogOlder(0));
    DrawBacklog();
    EXPECT_EQ(log().Count("StretchRect"), 1u) << "the highlight is drawn over the capture";
    ASSERT_TRUE(BacklogOlder(1));
    EXPECT_FALSE(GetBacklogView()->captured);
    DrawBacklog();
    EXPECT_EQ(log().Count("StretchRect"), 2u);
}

// A device reset loses what the capture held: the next draw captures again. A view that is gone
// is no longer told of resets.
TEST_F(BacklogDrawTest, ADeviceResetCapturesAgain)
{
    OpenWith(6);
    DrawBacklog();
    ASSERT_EQ(log().Count("StretchRect"), 1u);
    ASSERT_EQ(d3dApplication->Reset(&d3dApplication->presentParams), D3D_OK);
    EXPECT_FALSE(GetBacklogView()->captured);
    PaintBackBuffer();
    DrawBacklog();
    EXPECT_EQ(log().Count("StretchRect"), 2u);
    EXPECT_TRUE(GetBacklogView()->captured);
    ResetBacklog();
    EXPECT_EQ(d3dApplication->Reset(&d3dApplication->presentParams), D3D_OK);
}

// Without a capture plane, or with one that cannot be drawn into, every frame draws the backdrop
// and the entries on screen.
struct DirectCase {
    const char* failing;
    bool capture_made;
};

class BacklogDirectTest : public BacklogDrawTest, public ::testing::WithParamInterface<DirectCase> {};

TEST_P(BacklogDirectTest, TheScreenIsDrawnDirectly)
{
    log().FailNext(GetParam().failing, GetParam().capture_made ? D3DERR_INVALIDCALL : E_OUTOFMEMORY);
    OpenWith(3);
    EXPECT_EQ(GetBacklogView()->capture != nullptr, GetParam().capture_made);
    DrawBacklog();
    EXPECT_EQ(GetBacklogView()->capture, nullptr);
    EXPECT_FALSE(GetBacklogView()->captured);
    EXPECT_EQ(log().Count("StretchRect"), 0u);
    const auto onScreen = DrawsInto(BackBuffer());
    ASSERT_EQ(onScreen.size(), log().draws.size()) << "nothing is drawn elsewhere";
    ASSERT_GE(onScreen.size(), 3u);
    EXPECT_EQ(FirstColour(*onScreen.front()), 0x80000000u);
    const auto highlight = std::find_if(onScreen.begin(), onScreen.end(),
                                        [](const gfx::recorded_draw_t* d) { return FirstColour(*d) == 0xC00000A0u; });
    ASSERT_NE(highlight, onScreen.end());
    EXPECT_FALSE(TextDraws({onScreen.begin() + 1, highlight}).empty()) << "the entries";
    EXPECT_FALSE(TextDraws({highlight + 1, onScreen.end()}).empty()) << "the highlighted entry over its bar";
}

INSTANTIATE_TEST_SUITE_P(Backlog, BacklogDirectTest,
                         ::testing::Values(DirectCase{"CreateTexture", false}, DirectCase{"SetRenderTarget", true}));

TEST_F(BacklogDrawTest, HalfwayThroughTheFadeTheCaptureBlendsByItsPlaneAlphaAlone)
{
    mainSettings.AdvEffectEnable = 1;
    OpenWith(3);
    double delta = kBacklogFadeSeconds / 2;
    bool consumed = false;
    UpdateBacklogInput(BacklogInput{}, delta, consumed);
    DrawBacklog();
    const auto onScreen = DrawsInto(BackBuffer());
    ASSERT_FALSE(onScreen.empty());
    const gfx::recorded_draw_t& draw = *onScreen.front();
    ASSERT_EQ(draw.textures[0], GetBacklogView()->capture->texture->texture);
    EXPECT_EQ(FirstColour(draw) >> 24, 127u);
    EXPECT_EQ(draw.render[D3DRS_ALPHABLENDENABLE], 1u);
    EXPECT_EQ(draw.render[D3DRS_SRCBLEND], static_cast<std::uint32_t>(D3DBLEND_SRCALPHA));
    EXPECT_EQ(draw.render[D3DRS_DESTBLEND], static_cast<std::uint32_t>(D3DBLEND_INVSRCALPHA));
    EXPECT_EQ(draw.stage[0][D3DTSS_ALPHAOP], static_cast<std::uint32_t>(D3DTOP_SELECTARG1));
    EXPECT_EQ(draw.stage[0][D3DTSS_ALPHAARG1], static_cast<std::uint32_t>(D3DTA_DIFFUSE));
    EXPECT_EQ(draw.render[D3DRS_SEPARATEALPHABLENDENABLE], 1u);
    EXPECT_EQ(draw.render[D3DRS_SRCBLENDALPHA], static_cast<std::uint32_t>(D3DBLEND_ZERO));
    EXPECT_EQ(draw.render[D3DRS_DESTBLENDALPHA], static_cast<std::uint32_t>(D3DBLEND_ONE));
}

TEST_F(BacklogDrawTest, TheStatesTheDrawChangesComeBackInReverseOrder)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    const std::vector<std::pair<D3DRENDERSTATETYPE, std::uint32_t>> before = {
        {D3DRS_ALPHABLENDENABLE, 0}, {D3DRS_SRCBLEND, D3DBLEND_ONE},       {D3DRS_DESTBLEND, D3DBLEND_ZERO},
        {D3DRS_ALPHATESTENABLE, 1},  {D3DRS_SEPARATEALPHABLENDENABLE, 1}, {D3DRS_SRCBLENDALPHA, D3DBLEND_DESTALPHA},
        {D3DRS_DESTBLENDALPHA, D3DBLEND_SRCCOLOR}};
    for (const auto& [state, value] : before)
        device->SetRenderState(state, value);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_ADD);
    OpenWith(3);
    log().Clear();
    DrawBacklog();
    for (const auto& [state, value] : before) {
        std::uint32_t now = 0;
        device->GetRenderState(state, &now);
        EXPECT_EQ(now, value) << "render state " << state;
    }
    std::uint32_t filter = 0;
    device->GetSamplerState(0, D3DSAMP_MINFILTER, &filter);
    EXPECT_EQ(filter, static_cast<std::uint32_t>(D3DTEXF_ANISOTROPIC));
    std::uint32_t alphaOp = 0;
    device->GetTextureStageState(0, D3DTSS_ALPHAOP, &alphaOp);
    EXPECT_EQ(alphaOp, static_cast<std::uint32_t>(D3DTOP_ADD));

    // The entries' states: set in one order before the text and written back in the reverse one.
    std::vector<std::uint64_t> order;
    for (const gfx::recorded_call_t& call : log().Calls({"SetRenderState"}))
        order.push_back(call.args[0]);
    const std::vector<std::uint64_t> set = {D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND,
                                            D3DRS_SEPARATEALPHABLENDENABLE, D3DRS_ALPHATESTENABLE};
    const std::vector<std::uint64_t> restored(set.rbegin(), set.rend());
    const auto setAt = std::search(order.begin(), order.end(), set.begin(), set.end());
    ASSERT_NE(setAt, order.end());
    EXPECT_NE(std::search(setAt + static_cast<std::ptrdiff_t>(set.size()), order.end(), restored.begin(), restored.end()),
              order.end());
}

// Where a colour's glyphs landed: the top left of their vertices, and how many there were.
struct Ink {
    std::size_t vertices = 0;
    float left = FLT_MAX;
    float top = FLT_MAX;
};

Ink InkOf(const gfx::recording_log_t& log, D3DCOLOR colour)
{
    struct Vertex {
        float x, y, z, rhw;
        D3DCOLOR diffuse;
        float u, v;
    };
    Ink ink;
    for (const gfx::recorded_draw_t& draw : log.draws) {
        if (draw.fvf != (D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1))
            continue;
        for (std::size_t at = 0; at + sizeof(Vertex) <= draw.vertices.size(); at += sizeof(Vertex)) {
            Vertex v;
            std::memcpy(&v, draw.vertices.data() + at, sizeof v);
            if (v.diffuse != colour)
                continue;
            ++ink.vertices;
            ink.left = std::min(ink.left, v.x);
            ink.top = std::min(ink.top, v.y);
        }
    }
    return ink;
}

// No "voice" sprite exists here: the newest slot's replayable voice gets the eighth-note mark in
// opaque yellow, three character widths left of the text column and one line below its start.
TEST_F(BacklogDrawTest, WithoutTheVoiceSpriteAYellowNoteMarksTheReplayableEntry)
{
    constexpr D3DCOLOR kYellow = 0xFFFFFF00;
    GetBacklogVoiceHooks().volume = [](std::u16string_view) { return 100; };
    OpenWith(1, u"Rb_0001");
    ASSERT_TRUE(CanReplaySlotVoice(3));
    DrawBacklog();
    const Ink note = InkOf(log(), kYellow);
    ASSERT_GT(note.vertices, 0u);
    EXPECT_EQ(note.vertices % 4, 0u);

    const std::int32_t character = static_cast<std::int32_t>(MessageFontSize() * 1.1);
    const std::int32_t line = static_cast<std::int32_t>(character * 1.45);
    const std::int32_t x0 = (static_cast<std::int32_t>(kWidth) - 28 * character) / 2;
    const std::int32_t slotHeight = (static_cast<std::int32_t>(kHeight) - 2 * kVisualTop) / kBacklogSlots;
    const std::int32_t textTop = kVisualTop + 3 * slotHeight + (slotHeight - 4 * line) / 2;
    // The glyph's own bearing and ascent place its quad a few pixels off the pen position.
    EXPECT_NEAR(note.left, static_cast<float>(x0 - 3 * character), character / 4.0) << "three widths left, not one";
    EXPECT_NEAR(note.top, static_cast<float>(textTop + line), line / 4.0) << "one line below the text start";
}

TEST_F(BacklogDrawTest, AnEntryWithoutAReplayableVoiceHasNoNote)
{
    GetBacklogVoiceHooks().volume = [](std::u16string_view) { return 0; };
    OpenWith(2, u"Rb_0001");
    DrawBacklog();
    EXPECT_EQ(InkOf(log(), 0xFFFFFF00).vertices, 0u);
}

// The fonts of the records the backlog draws: which descriptions count as the same font, the
// cache trimmed to four with the one used longest ago going first, the fonts of the four slots
// cached, and a face that is not installed leaving the window's font in place with one log
// line, for a record and for `_font`.
class BacklogFontTest : public BacklogDrawTest {
protected:
    void SetUp() override
    {
        BacklogDrawTest::SetUp();
        ClearFontCache();
        TakeLog();
    }

    static constexpr const char16_t* kMissingFace = u"No Such Face At All";

    // The window's description at another height, or with another face.
    static FontDescription AtHeight(std::int32_t height)
    {
        FontDescription description = WindowFontDescription(0);
        description.logfont.lfHeight = height;
        return description;
    }
    static FontDescription WithFace(const char16_t* face)
    {
        FontDescription description = WindowFontDescription(0);
        std::fill(std::begin(description.logfont.lfFaceName), std::end(description.logfont.lfFaceName), u'\0');
        std::u16string_view(face).copy(description.logfont.lfFaceName, LF_FACESIZE - 1);
        return description;
    }
};

TEST_F(BacklogFontTest, TheSameFontComparesStyleHeightAndFaceOnly)
{
    const FontDescription window = WindowFontDescription(0);
    const auto changed = [&](auto change) {
        FontDescription other = window;
        change(other);
        return other;
    };
    const struct {
        const char* name;
        FontDescription a;
        bool same;
    } cases[] = {
        {"itself", window, true},
        {"height 0 is the window's", AtHeight(0), true},
        {"other width and character set", changed([](FontDescription& d) {
             d.logfont.lfWidth = 3;
             d.logfont.lfCharSet = 128;
             d.logfont.lfQuality = 3;
         }), true},
        {"other height", AtHeight(window.logfont.lfHeight + 4), false},
        {"bold", changed([](FontDescription& d) { d.logfont.lfWeight = 700; }), false},
        {"italic", changed([](FontDescription& d) { d.logfont.lfItalic = 1; }), false},
        {"underlined", changed([](FontDescription& d) { d.logfont.lfUnderline = 1; }), false},
        {"struck out", changed([](FontDescription& d) { d.logfont.lfStrikeOut = 1; }), false},
        {"other option word", changed([](FontDescription& d) { d.option ^= 0x4000000; }), false},
        {"other face", WithFace(u"DejaVu Serif"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameFontDescription(c.a, window), c.same) << c.name;
}

TEST_F(BacklogFontTest, TheWindowsOwnFontIsNotCachedAndATrimKeepsTheFourUsedLast)
{
    ASSERT_NE(WindowFont(0), nullptr);
    CacheFont(WindowFontDescription(0));
    EXPECT_EQ(FontCacheSize(), 0u);
    EXPECT_EQ(FindCachedFont(WindowFontDescription(0)), WindowFont(0));

    const std::int32_t base = WindowFontDescription(0).logfont.lfHeight;
    for (std::int32_t step = 1; step <= 6; ++step)
        CacheFont(AtHeight(base + 2 * step));
    ASSERT_EQ(FontCacheSize(), 6u);
    ASSERT_NE(FindCachedFont(AtHeight(base + 2)), nullptr);  // the first made is used again now
    TrimFontCache();
    EXPECT_EQ(FontCacheSize(), 4u);
    const auto cached = [&](std::int32_t step) {
        const std::size_t before = FontCacheSize();
        const bool found = FindCachedFont(AtHeight(base + 2 * step)) != nullptr;
        EXPECT_EQ(FontCacheSize(), before);
        return found;
    };
    EXPECT_TRUE(cached(1));
    EXPECT_FALSE(cached(2)) << "used longest ago";
    EXPECT_FALSE(cached(3));
    EXPECT_TRUE(cached(4));
    EXPECT_TRUE(cached(6));
    ClearFontCache();
    EXPECT_EQ(FontCacheSize(), 0u);
}

TEST_F(BacklogFontTest, TheBacklogCachesTheFontsOfItsFourSlotsAndTrimsWhenItMoves)
{
    const std::int32_t base = WindowFontDescription(0).logfont.lfHeight;
    SceneTextState& state = GetSceneTextState();
    for (std::int32_t entry = 0; entry < 8; ++entry) {
        AddBacklogEntry(state, u"A line.", u"Rb", nullptr, nullptr);
        state.backlog.back()->font = AtHeight(base + 2 + 2 * entry);
    }
    OpenBacklog(false);
    EXPECT_EQ(FontCacheSize(), 4u);
    for (int step = 0; step < 3; ++step)
        ASSERT_TRUE(BacklogOlder(1));
    EXPECT_LE(FontCacheSize(), 5u) << "trimmed to four before the new slot's font came in";
    for (const MessageRecord* record : GetBacklogView()->slots)
        EXPECT_NE(FindCachedFont(record->font), nullptr);
    CloseBacklog();
    ResetBacklog();
    EXPECT_EQ(FontCacheSize(), 0u) << "emptied with the backlog";
}

TEST_F(BacklogFontTest, AFaceThatIsNotInstalledLeavesTheWindowsFontWithOneLogLine)
{
    CacheFont(WithFace(kMissingFace));
    CacheFont(WithFace(kMissingFace));
    EXPECT_EQ(FontCacheSize(), 0u);
    EXPECT_EQ(FindCachedFont(WithFace(kMissingFace)), nullptr) << "the backlog then draws with the window's font";
    std::string log = TakeLog();
    EXPECT_NE(log.find("No Such Face At All"), std::string::npos) << log;
    EXPECT_EQ(log.find("No Such Face At All"), log.rfind("No Such Face At All")) << log;

    // `_font` with such a face keeps the window's face and takes the rest.
    ScriptFont({1.0f, 700, false, false, false, kMissingFace, 255, 255, 255});
    const FontDescription& chosen = GetMessageWindows().Current().font;
    EXPECT_EQ(std::u16string(chosen.logfont.lfFaceName), std::u16string(DefaultMessageFontDescription().logfont.lfFaceName));
    EXPECT_EQ(chosen.logfont.lfWeight, 700);
    EXPECT_EQ(TakeLog().find("No Such Face At All"), std::string::npos) << "logged once";
    CacheFont(WithFace(u"DejaVu Serif"));
    EXPECT_EQ(FontCacheSize(), 1u) << "an installed face is made";
}

}  // namespace
