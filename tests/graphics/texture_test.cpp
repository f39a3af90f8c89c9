// Textures and their registry on the recording device: sharing by path, creation rules and
// fallbacks, content across resets, pasting and drawing.
#include "graphics_test_support.h"

#include "graphics/device/texture.h"
#include "platform/image/run_length_files.h"

namespace rothmel::test {
namespace {

// Texels row by row from the top left as 0xAARRGGBB: red, green, blue and a half-transparent
// white. Four different values let one texel show whether a picture was shifted, flipped or lost
// its alpha.
const std::vector<std::uint32_t> kQuad = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF};

// Gives each test its own 2 by 2 picture file on disk, written after the base fixture has been set
// up.
class texture_test : public application_test {
protected:
    void SetUp() override
    {
        application_test::SetUp();
        path_ = WriteScratchFile("Quad.png", PngBytes(kQuad, 2, 2));
    }

    // Ends in the eight characters of Quad.png, a length the first test relies on when it swaps
    // the file name.
    std::u16string path_;
};

// Folds only a to z; digits, separators and accented letters pass through unchanged. The argument
// is taken by value, so the caller's string keeps its case.
std::u16string Upper(std::u16string text)
{
    for (char16_t& c : text) {
        if (c >= u'a' && c <= u'z') {
            c = static_cast<char16_t>(c - u'a' + u'A');
        }
    }
    return text;
}

TEST_F(texture_test, PathsDifferingInCaseShareOneTexture)
{
    D3DTexture* first = nullptr;
    D3DTexture* second = nullptr;
    ASSERT_EQ(D3D_LoadTexture(&first, path_.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), D3D_OK);
    // Cutting eight characters keeps the folder as written, so only the file name differs in case
    // here. The lookup further down puts the whole path in capitals.
    const std::u16string upper = path_.substr(0, path_.size() - 8) + u"QUAD.PNG";
    ASSERT_EQ(D3D_LoadTexture(&second, upper.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), D3D_OK);
    EXPECT_EQ(first, second);
    // Each load holds its own count on the one object, so each pointer needs its own Release at
    // the end, even though both are equal.
    EXPECT_EQ(first->refCount.load(), 2);
    ASSERT_TRUE(first->name.has_value());
    // The name keeps the spelling of the load that made the texture; the later load in capitals
    // leaves it alone.
    EXPECT_EQ(*first->name, u"Quad.png");
    EXPECT_EQ(ReadLevel(first->Texture2D(), 0), std::vector<D3DCOLOR>(kQuad.begin(), kQuad.end()));

    // Not sharing makes a second texture under the same key; finding still gives the first.
    D3DTexture* separate = nullptr;
    ASSERT_EQ(D3D_LoadTexture(&separate, path_.c_str(), kTextureNoShare, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), D3D_OK);
    EXPECT_NE(separate, first);
    EXPECT_EQ(D3D_RegisteredTextures(first->key).size(), 2u);
    EXPECT_EQ(D3D_FindTexture(Upper(path_).c_str(), 0, D3DFMT_UNKNOWN), first);
    separate->Release();
    second->Release();
    first->Release();
}

// A path match alone is not enough to share: the A8R8G8B8 request passes over the X8R8G8B8 texture
// already registered for this file and makes a second one under the same path.
TEST_F(texture_test, AFormatAskedForSkipsTexturesOfOtherFormats)
{
    D3DTexture* plain = nullptr;
    ASSERT_EQ(D3D_LoadTexture(&plain, path_.c_str(), 0, 0, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT), D3D_OK);
    EXPECT_EQ(plain->format, D3DFMT_X8R8G8B8);
    D3DTexture* alpha = nullptr;
    ASSERT_EQ(D3D_LoadTexture(&alpha, path_.c_str(), 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT), D3D_OK);
    EXPECT_NE(alpha, plain);
    D3DTexture* any = nullptr;
    ASSERT_EQ(D3D_LoadTexture(&any, path_.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), D3D_OK);
    EXPECT_EQ(any, plain) << "format 0 takes the first registered";
    any->Release();
    alpha->Release();
    plain->Release();
}

TEST_F(texture_test, MipLevelsComeFromTheCallerOrFromTheGlobalCount)
{
    // An 8 by 8 picture can have four levels (8, 4, 2, 1), so the three levels seen below can come
    // only from the caller's argument, not from a full chain.
    const std::u16string larger =
        WriteScratchFile("Larger.png", PngBytes(std::vector<std::uint32_t>(64, 0xFF102030), 8, 8));
    D3DTexture* chosen = nullptr;
    ASSERT_EQ(D3D_LoadTexture(&chosen, larger.c_str(), kTextureNoShare, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, 3),
              D3D_OK);
    EXPECT_EQ(chosen->texture->GetLevelCount(), 3u);
    // The count passed for one load must not leak into the global, which the next load falls back
    // on.
    EXPECT_EQ(D3D_TextureMipLevels, 1);
    D3DTexture* global = nullptr;
    // Without kTextureNoShare this load could be handed the texture made above, with its three
    // levels.
    ASSERT_EQ(D3D_LoadTexture(&global, larger.c_str(), kTextureNoShare, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), D3D_OK);
    EXPECT_EQ(global->texture->GetLevelCount(), 1u);
    chosen->Release();
    global->Release();
}

TEST_F(texture_test, TheLastReleaseForgetsThePath)
{
    D3DTexture* texture = nullptr;
    ASSERT_EQ(D3D_LoadTexture(&texture, path_.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), D3D_OK);
    // Copied out first, because the texture must not be read once its last reference is gone.
    const std::u16string key = texture->key;
    EXPECT_EQ(texture->Release(), 0);
    EXPECT_TRUE(D3D_RegisteredTextures(key).empty());
    EXPECT_EQ(D3D_FindTexture(path_.c_str(), 0, D3DFMT_UNKNOWN), nullptr);
}

// A file that exists but cannot be decoded still counts as a successful load: the caller gets a
// registered object whose device texture is null, and the log names the file. A file that does not
// exist is reported as E_FAIL instead.
TEST_F(texture_test, AFileThatIsNoPictureGivesATextureWithoutDeviceTexture)
{
    const std::u16string text = WriteScratchFile("notes.png", {'h', 'e', 'l', 'l', 'o'});
    D3DTexture* texture = nullptr;
    ASSERT_EQ(D3D_LoadTexture(&texture, text.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), D3D_OK);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->texture, nullptr);
    EXPECT_NE(DebugLogText().find("notes.png"), std::string::npos);
    ASSERT_EQ(D3D_DrawTexture(texture, {0, 0, 8, 8}, nullptr, 0xFFFFFFFF, 0.0f), D3D_OK);
    EXPECT_EQ(log().draws.back().textures[0], nullptr) << "draws untextured";
    texture->Release();
}

// Targa and run-length-encoded bitmap files load by path as models and fields load their
// textures: in the file's own format where the device takes it, with the file's pixels.
TEST_F(texture_test, TargaAndRunLengthBitmapFilesLoadByPath)
{
    // Colours that 5 bits hold, alpha that one bit holds, and runs.
    const picture_t picture{4, 2, {0xFF844200, 0x00C50842, 0x00C50842, 0xFFFFFFFF, 0xFF000000, 0xFF08C584,
                                   0xFF08C584, 0x0008C584}};
    // The sixteen-bit Targa keeps its alpha bit, while the other three files are expected back as
    // X8R8G8B8 with full alpha. For them 0x00C50842 has to read as 0xFFC50842.
    picture_t opaque = picture;
    for (std::uint32_t& pixel : opaque.argb) {
        pixel |= 0xFF000000u;
    }
    struct case_t {
        const char* name;
        std::vector<std::uint8_t> file;
        // Refers to one of the two pictures above, which have to outlive the table.
        const picture_t& pixels;
        D3DFORMAT format;
    };
    const case_t cases[] = {
        {"Sixteen.tga", Targa(picture, {targa_kind::true_colour, 16, true, false}), picture, D3DFMT_A1R5G5B5},
        {"Mapped.tga", Targa(opaque, {targa_kind::mapped, 8, true, true, 24}), opaque, D3DFMT_X8R8G8B8},
        {"Eight.bmp", RunLengthBmp(opaque, false), opaque, D3DFMT_X8R8G8B8},
        {"Four.bmp", RunLengthBmp(opaque, true), opaque, D3DFMT_X8R8G8B8},
    };
    for (const case_t& c : cases) {
        const std::u16string path = WriteScratchFile(c.name, c.file);
        D3DTexture* texture = nullptr;
        ASSERT_EQ(D3D_LoadTexture(&texture, path.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED), D3D_OK) << c.name;
        ASSERT_NE(texture->Texture2D(), nullptr) << c.name;
        EXPECT_EQ(texture->format, c.format) << c.name;
        EXPECT_EQ(texture->sourceWidth, c.pixels.width) << c.name;
        // Exact equality works for the sixteen-bit file because its colours survive the trip
        // through 5 bits. For example, 24 of 31 scales to 24 * 255 / 31 = 197.4, which rounds to
        // 0xC5.
        EXPECT_EQ(ReadLevel(texture->Texture2D(), 0), std::vector<D3DCOLOR>(c.pixels.argb.begin(), c.pixels.argb.end()))
            << c.name;
        texture->Release();
    }
}

// A run-length-encoded bitmap whose run overflows its row is refused with the reason in the
// log, and stays registered without a device texture.
TEST_F(texture_test, ARunLengthBitmapRunningPastItsRowIsRefusedWithTheReason)
{
    // The pair 6, 0 asks for six pixels of palette entry 0 in a row only four wide, two too many.
    // The pair 0, 1 is the regular end-of-bitmap mark, so the overlong run is the only fault in
    // the data.
    const std::u16string path = WriteScratchFile("overrun.bmp", RunLengthBmpOf(4, 2, false, {0xFF102030}, {6, 0, 0, 1}));
    // Cleared just before the load, so that the messages found below belong to it.
    ResetDebugLog();
    D3DTexture* texture = nullptr;
    ASSERT_EQ(D3D_LoadTexture(&texture, path.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED), D3D_OK);
    EXPECT_EQ(texture->texture, nullptr);
    EXPECT_NE(DebugLogText().find("image file: BMP run past the end of a row"), std::string::npos) << DebugLogText();
    EXPECT_NE(DebugLogText().find("overrun.bmp"), std::string::npos) << DebugLogText();
    texture->Release();
}

TEST_F(texture_test, AMissingFileIsAFailure)
{
    // Starts as a non-null pointer that is never followed, so the null seen afterwards proves that
    // the failing load wrote to its output.
    D3DTexture* texture = reinterpret_cast<D3DTexture*>(this);
    ResetDebugLog();
    EXPECT_EQ(D3D_LoadTexture(&texture, u"/nowhere/missing.png", 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), E_FAIL);
    EXPECT_EQ(texture, nullptr);
    EXPECT_NE(DebugLogText().find(": E_FAIL \"/nowhere/missing.png\""), std::string::npos) << DebugLogText();
    // Unlike an undecodable file, a missing one leaves nothing in the registry.
    EXPECT_TRUE(D3D_TextureSet().empty());
}

TEST_F(texture_test, TheSizeDivisorShrinksFileTextures)
{
    const std::u16string wide = WriteScratchFile("wide.png", PngBytes(std::vector<std::uint32_t>(600 * 400, 0xFF336699),
                                                                      600, 400));
    D3D_TextureSizeDivisor = 2;
    D3DTexture* texture = nullptr;
    const HRESULT hr = D3D_LoadTexture(&texture, wide.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT);
    // Put back before the first assertion, since a failing ASSERT returns at once and would leave
    // the global at 2 for later tests.
    D3D_TextureSizeDivisor = 1;
    ASSERT_EQ(hr, D3D_OK);
    EXPECT_EQ(texture->surfaceWidth, 300u);
    EXPECT_EQ(texture->surfaceHeight, 200u);
    EXPECT_EQ(texture->imageWidth, 300u);
    // The surface and image sizes are halved, 600 / 2 = 300, while the source size stays that of
    // the file. Drawing needs both to convert source rectangles.
    EXPECT_EQ(texture->sourceWidth, 600u);
    EXPECT_EQ(texture->filter, D3DX_FILTER_LINEAR);
    // The source rectangle is in the file's pixels and maps the whole image.
    const D3DRECTF whole{0, 0, 600, 400};
    ASSERT_EQ(D3D_DrawTexture(texture, {0, 0, 10, 10}, &whole, 0xFFFFFFFF, 0.0f), D3D_OK);
    // Mirrors the 28 bytes of a recorded vertex: six floats with the colour after the fourth.
    // Order and size must match what the draw submits, because the raw bytes are reinterpreted.
    struct vertex_t {
        float x, y, z, rhw;
        D3DCOLOR colour;
        float u, v;
    };
    const auto* v = reinterpret_cast<const vertex_t*>(log().draws.back().vertices.data());
    EXPECT_EQ(v[0].u, 0.0f);
    // Dividing by the file's width gives 600 / 600 = 1; dividing by the shrunken width would give
    // 2 and run past the edge.
    EXPECT_EQ(v[3].u, 1.0f);
    EXPECT_EQ(v[3].v, 1.0f);
    texture->Release();
}

TEST_F(texture_test, DrawingPlacesAndTurnsTheQuad)
{
    D3DTexture* texture = nullptr;
    ASSERT_EQ(D3D_LoadTexture(&texture, path_.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), D3D_OK);
    // Takes the right-hand column of the 2 by 2 picture, so u runs from 1 / 2 = 0.5 to 2 / 2 = 1.
    const D3DRECTF source{1, 0, 2, 2};
    ASSERT_EQ(D3D_DrawTexture(texture, {10, 20, 30, 40}, &source, 0x80808080, D3DX_PI / 2), D3D_OK);
    const gfx::recorded_draw_t& draw = log().draws.back();
    // The sum of D3DFVF_XYZRHW (0x004), D3DFVF_DIFFUSE (0x040) and D3DFVF_TEX1 (0x100), which is
    // the layout vertex_t reads below.
    EXPECT_EQ(draw.fvf, 0x144u);
    EXPECT_EQ(draw.textures[0], texture->texture);
    struct vertex_t {
        float x, y, z, rhw;
        D3DCOLOR colour;
        float u, v;
    };
    const auto* v = reinterpret_cast<const vertex_t*>(draw.vertices.data());
    // The top-left corner (9.5, 19.5) turned a quarter about (20, 30) lands at the top right.
    EXPECT_NEAR(v[0].x, 30.5f, 1e-4f);
    // Relative to the centre the corner is (-10.5, -10.5), and the quarter turn makes it (10.5,
    // -10.5). With y growing downwards, a positive angle therefore turns clockwise on screen.
    EXPECT_NEAR(v[0].y, 19.5f, 1e-4f);
    // Only the positions turn; each corner keeps the texture coordinates it had before.
    EXPECT_EQ(v[0].u, 0.5f);
    EXPECT_EQ(v[1].u, 1.0f);
    EXPECT_EQ(v[2].colour, 0x80808080u);
    texture->Release();
}

TEST_F(texture_test, UnusableFormatsFollowTheFallbackChain)
{
    struct case_t {
        std::vector<D3DFORMAT> refused;
        D3DFORMAT made;
    };
    // Each row refuses one format more than the row above, so each step of the chain is reached in
    // turn.
    const case_t cases[] = {
        {{}, D3DFMT_A8R8G8B8},
        {{D3DFMT_A8R8G8B8}, D3DFMT_A4R4G4B4},
        {{D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4}, D3DFMT_X8R8G8B8},
        {{D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_X8R8G8B8}, D3DFMT_R5G6B5},
    };
    for (const case_t& c : cases) {
        // Changed while the device is running, so the refusals have to be noticed at the next
        // creation.
        setup_.options->unsupportedFormats = {c.refused.begin(), c.refused.end()};
        D3DTexture* texture = nullptr;
        ASSERT_EQ(D3D_LoadTexture(&texture, path_.c_str(), kTextureNoShare, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT),
                  D3D_OK);
        EXPECT_EQ(texture->format, c.made);
        texture->Release();
    }
    // With the last fallback refused too, the load still returns D3D_OK and hands out an object
    // without a device texture, as for an undecodable file.
    setup_.options->unsupportedFormats = {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5};
    D3DTexture* texture = nullptr;
    ASSERT_EQ(D3D_LoadTexture(&texture, path_.c_str(), kTextureNoShare, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), D3D_OK);
    EXPECT_EQ(texture->texture, nullptr) << "no usable format: registered without device texture";
    texture->Release();
}

TEST_F(texture_test, OutOfVideoMemoryFallsBackToSystemMemoryOnce)
{
    // Only one creation fails, so the second attempt, in system memory, succeeds and the texture
    // records the pool it ended up in.
    log().FailNext("CreateTexture", D3DERR_OUTOFVIDEOMEMORY);
    D3DTexture* texture = nullptr;
    ASSERT_EQ(D3D_LoadTexture(&texture, path_.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), D3D_OK);
    EXPECT_EQ(texture->pool, D3DPOOL_SYSTEMMEM);
    texture->Release();

    // Two failures in a row also use up the retry, and then the error reaches the caller. The
    // pointer still holds the texture released above, so the null check shows that it was cleared.
    log().FailNext("CreateTexture", E_OUTOFMEMORY, 2);
    ResetDebugLog();
    EXPECT_EQ(D3D_CreateTexture(&texture, 8, 8, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT), E_OUTOFMEMORY);
    EXPECT_EQ(texture, nullptr);
    EXPECT_NE(DebugLogText().find("D3DTexture::Create: E_OUTOFMEMORY"), std::string::npos);
}

// Direct3D 9 demands that default-pool textures be released before a reset, so the render target
// has to be made anew and refilled. Its copy is found in backup afterwards, while the
// system-memory texture keeps its device object.
TEST_F(texture_test, ContentSurvivesAReset)
{
    D3DTexture* target = nullptr;
    ASSERT_EQ(D3D_CreateTexture(&target, 4, 4, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT), D3D_OK);
    ASSERT_EQ(target->ColorFill(nullptr, 0xFF112233), D3D_OK);
    // One texel in another colour shows that real content came back and not just a uniform fill.
    // Index 5 is row 1, column 1, outside this corner.
    const RECT corner{0, 0, 1, 1};
    target->ColorFill(&corner, 0xFFFFFFFF);
    D3DTexture* system = nullptr;
    ASSERT_EQ(D3D_CreateTexture(&system, 4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM), D3D_OK);
    // Kept for comparison only; it holds no reference of its own.
    IDirect3DBaseTexture9* systemTexture = system->texture;
    ASSERT_EQ(d3dApplication->Reset(nullptr), D3D_OK);
    ASSERT_NE(target->texture, nullptr);
    const std::vector<D3DCOLOR> pixels = ReadLevel(target->Texture2D(), 0);
    EXPECT_EQ(pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[5], 0xFF112233u);
    EXPECT_NE(target->backup, nullptr);
    EXPECT_EQ(system->texture, systemTexture) << "system-memory textures are left alone";
    system->Release();
    target->Release();
}

TEST_F(texture_test, ColorFillClampsItsRectangle)
{
    D3DTexture* texture = nullptr;
    ASSERT_EQ(D3D_CreateTexture(&texture, 4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT), D3D_OK);
    // Clamped to the texture this becomes 0, 0, 4, 4, so all sixteen texels take the colour.
    const RECT huge{-10, -10, 5000, 5000};
    ASSERT_EQ(texture->ColorFill(&huge, 0xFF445566), D3D_OK);
    EXPECT_EQ(ReadLevel(texture->Texture2D(), 0), std::vector<D3DCOLOR>(16, 0xFF445566));
    texture->Release();
}

TEST_F(texture_test, ImagesPasteNowOrLater)
{
    D3DTexture* canvas = nullptr;
    ASSERT_EQ(D3D_CreateTexture(&canvas, 4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT), D3D_OK);
    canvas->ColorFill(nullptr, 0xFF000000);
    ASSERT_EQ(canvas->LoadImageAt(path_.c_str(), 2, 1), D3D_OK);
    // Texels are indexed as row * 4 + column. Pasted at column 2, row 1, the 2 by 2 picture covers
    // columns 2 and 3 of rows 1 and 2, so its last texel lands at 2 * 4 + 3 = 11.
    std::vector<D3DCOLOR> pixels = ReadLevel(canvas->Texture2D(), 0);
    EXPECT_EQ(pixels[1 * 4 + 2], kQuad[0]);
    EXPECT_EQ(pixels[2 * 4 + 3], kQuad[3]);
    EXPECT_EQ(pixels[0], 0xFF000000u);

    // Queuing stores the file's bytes and the target rectangle, and the test then passes both to
    // Load itself. The rectangle is the position plus the picture's size: left 0 + 2 gives right
    // 2.
    ASSERT_EQ(canvas->QueueImageAt(path_.c_str(), 0, 2), D3D_OK);
    ASSERT_EQ(canvas->queuedImages.size(), 1u);
    const QueuedImage& queued = canvas->queuedImages[0];
    EXPECT_EQ(queued.rect.top, 2);
    EXPECT_EQ(queued.rect.right, 2);
    ASSERT_EQ(canvas->Load(queued.data.data(), static_cast<std::uint32_t>(queued.size), &queued.rect), D3D_OK);
    pixels = ReadLevel(canvas->Texture2D(), 0);
    EXPECT_EQ(pixels[2 * 4 + 0], kQuad[0]);
    EXPECT_EQ(canvas->QueueImageAt(u"/nowhere/missing.png", 0, 0), E_FAIL);
    canvas->Release();
}

TEST_F(texture_test, CubeTexturesLoadFromPlainPictures)
{
    D3DTexture* cube = nullptr;
    ASSERT_EQ(D3D_LoadCubeTexture(&cube, path_.c_str()), D3D_OK);
    ASSERT_NE(cube->CubeTexture(), nullptr);
    // Masked, because only this bit of kind is being checked.
    EXPECT_EQ(cube->kind & 2, 2u);
    D3DTexture* again = nullptr;
    ASSERT_EQ(D3D_LoadCubeTexture(&again, path_.c_str()), D3D_OK);
    EXPECT_EQ(again, cube);
    again->Release();
    ASSERT_EQ(d3dApplication->Reset(nullptr), D3D_OK);
    ASSERT_NE(cube->CubeTexture(), nullptr);
    IDirect3DSurface9* face = nullptr;
    // Adds a reference to the surface, which is why the face is released separately from the cube.
    // Reading it after the reset shows that the cube's content was restored as well.
    cube->CubeTexture()->GetCubeMapSurface(D3DCUBEMAP_FACE_NEGATIVE_Y, 0, &face);
    EXPECT_EQ(ReadPixels(face)[2], kQuad[2]);
    face->Release();
    cube->Release();
}

TEST_F(texture_test, NamesAreSetAndFoundIgnoringCase)
{
    D3DTexture* texture = nullptr;
    ASSERT_EQ(D3D_CreateTexture(&texture, 2, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT), D3D_OK);
    EXPECT_EQ(D3D_SetName(texture, u"Glyphs"), D3D_OK);
    EXPECT_EQ(D3D_FindTextureByName(u"GLYPHS"), texture);
    // A null name removes the current one and reports E_OUTOFMEMORY, so this result does not mean
    // that the old name was kept.
    EXPECT_EQ(D3D_SetName(texture, nullptr), E_OUTOFMEMORY);
    EXPECT_FALSE(texture->name.has_value());
    EXPECT_EQ(D3D_FindTextureByName(u"glyphs"), nullptr);
    texture->Release();
}

TEST_F(texture_test, TheApplicationsEndLeavesHoldersHarmless)
{
    D3DTexture* kept = nullptr;
    ASSERT_EQ(D3D_LoadTexture(&kept, path_.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), D3D_OK);
    // Takes away the device texture and empties the registry, but the object itself lives on until
    // its holder releases it. That late Release must still work with no application left.
    D3D_DestroyApplication();
    EXPECT_EQ(kept->texture, nullptr);
    EXPECT_TRUE(D3D_TextureSet().empty());
    EXPECT_EQ(D3D_FindTexture(path_.c_str(), 0, D3DFMT_UNKNOWN), nullptr);
    EXPECT_EQ(kept->Release(), 0);
}

} // namespace
} // namespace rothmel::test
