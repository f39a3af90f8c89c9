// Textured planes: placement on the CPU, colour and alpha, buffers, drawing, callbacks and
// surfaces across resets.
#include "graphics_test_support.h"

#include "graphics/device/plane.h"

namespace rothmel::test {
namespace {

// Gives the tests a grey picture of 8 by 4 pixels. The two sides differ, so a mix-up of width and
// height shows.
class plane_test : public application_test {
protected:
    void SetUp() override
    {
        application_test::SetUp();
        path_ = WriteScratchFile("picture.png", PngBytes(std::vector<std::uint32_t>(8 * 4, 0xFF808080), 8, 4));
    }

    // The plane's transformed vertices as the vertex buffer holds them.
    static std::vector<screen_vertex_t> Placed(D3DPlane* plane)
    {
        // Offset and size of zero lock the whole buffer. The pointer is good only until Unlock, so
        // the vertices are copied first.
        screen_vertex_t* data = nullptr;
        plane->vertexBuffer->Lock(0, 0, reinterpret_cast<void**>(&data), D3DLOCK_READONLY);
        std::vector<screen_vertex_t> copy(data, data + plane->vertexCount);
        plane->vertexBuffer->Unlock();
        return copy;
    }

    std::u16string path_;
};

TEST_F(plane_test, LoadedTextureBuildsAQuadOfThePictureSize)
{
    D3DPlane* plane = nullptr;
    // The third argument selects a texture; false, used further down, loads the picture into
    // surfaces instead.
    ASSERT_EQ(D3D_CreatePlaneFromFile(path_.c_str(), &plane, true, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), D3D_OK);
    EXPECT_EQ(plane->width, 8u);
    EXPECT_EQ(plane->height, 4u);
    EXPECT_EQ(plane->fvf, 0x144u);
    // The name keeps the file name without its folder.
    EXPECT_EQ(*plane->name, u"picture.png");
    const std::vector<screen_vertex_t> v = Placed(plane);
    // Direct3D 9 has pixel centres at whole coordinates, so a quad from -0.5 to 7.5 covers pixels
    // 0 to 7 exactly and matches texels to pixels.
    EXPECT_EQ(v[0].x, -0.5f);
    EXPECT_EQ(v[3].x, 7.5f);
    EXPECT_EQ(v[3].y, 3.5f);
    EXPECT_EQ(v[1].u, 1.0f);
    plane->Release();

    ASSERT_EQ(D3D_CreatePlaneFromFile(path_.c_str(), &plane, true, kPlaneMirrored, 0, D3DFMT_UNKNOWN,
                                      D3DPOOL_DEFAULT),
              D3D_OK);
    const std::vector<screen_vertex_t> mirrored = Placed(plane);
    EXPECT_EQ(mirrored[0].u, 1.0f) << "mirrored: u runs from U to 0";
    EXPECT_EQ(mirrored[1].u, 0.0f);
    EXPECT_NE(plane->flags & kPlaneMirrored, 0u);
    plane->Release();
}

TEST_F(plane_test, PlacementScalesMirrorsTurnsAndMoves)
{
    D3DPlane* plane = nullptr;
    ASSERT_EQ(D3D_CreatePlaneFromFile(path_.c_str(), &plane, true, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), D3D_OK);
    struct case_t {
        D3DXVECTOR2 scale;
        float angle;
        D3DXVECTOR2 pivot;
        std::uint32_t flags;
        float x0, y0; // where vertex 0 (-0.5, -0.5) lands
        float x3, y3; // where vertex 3 (7.5, 3.5) lands
    };
    // The pivot is subtracted, then scale and turn apply, then the position is added; the pivot is
    // not added back. In the second row -0.5 - 4 = -4.5, mirrored to 4.5, lands at 104.5. In the
    // third a point (x, y) becomes (-y, x), so (7.5, 3.5) lands at (96.5, 57.5). In the last the
    // half pixel is taken out before scaling: (7.5 + 0.5) * 2 - 0.5 = 15.5, where plain scaling
    // would give 15.
    const case_t cases[] = {
        {{1, 1}, 0, {0, 0}, 0, 99.5f, 49.5f, 107.5f, 53.5f},
        {{-1, 1}, 0, {4, 0}, 0, 104.5f, 49.5f, 96.5f, 53.5f},              // mirrored about the pivot
        {{1, 1}, D3DX_PI / 2, {0, 0}, 0, 100.5f, 49.5f, 96.5f, 57.5f},     // a quarter turn clockwise
        {{2, 2}, 0, {0, 0}, kPlanePixelCentres, 99.5f, 49.5f, 115.5f, 57.5f}, // corners on pixel edges
    };
    for (const case_t& c : cases) {
        plane->scale = c.scale;
        plane->angle = c.angle;
        plane->pivot = c.pivot;
        plane->position = D3DXVECTOR3(100, 50, 0.25f);
        // Clears the centring flag left by the row before. kPlaneMoved is what makes Draw place
        // the vertices again, and Draw clears it afterwards.
        plane->flags = (plane->flags & ~kPlanePixelCentres) | c.flags | kPlaneMoved;
        ASSERT_EQ(plane->Draw(false), D3D_OK);
        const std::vector<screen_vertex_t> v = Placed(plane);
        EXPECT_NEAR(v[0].x, c.x0, 1e-4f);
        EXPECT_NEAR(v[0].y, c.y0, 1e-4f);
        EXPECT_NEAR(v[3].x, c.x3, 1e-4f);
        EXPECT_NEAR(v[3].y, c.y3, 1e-4f);
        EXPECT_NEAR(v[0].z, 0.25f, 1e-6f);
        EXPECT_EQ(plane->flags & kPlaneMoved, 0u);
    }
    // The bounds are those of the last row: left edge at index 0, right edge at index 2.
    EXPECT_NEAR(plane->bounds[0], 99.5f, 1e-4f);
    EXPECT_NEAR(plane->bounds[2], 115.5f, 1e-4f);
    plane->Release();
}

TEST_F(plane_test, ColourAndAlphaFlagsRewriteTheVertices)
{
    D3DPlane* plane = nullptr;
    ASSERT_EQ(D3D_CreatePlaneFromFile(path_.c_str(), &plane, true, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), D3D_OK);
    plane->colour = 0x80FFFFFF;
    // Changing the colour field alone is not enough; a flag tells Draw what to rewrite. This one
    // changes alpha only, the one below takes the whole colour.
    plane->flags |= kPlaneRefaded;
    plane->Draw(false);
    EXPECT_EQ(Placed(plane)[2].diffuse, 0x80FFFFFFu);
    plane->colour = 0x40112233;
    plane->flags |= kPlaneRecoloured;
    plane->Draw(false);
    EXPECT_EQ(Placed(plane)[2].diffuse, 0x40112233u);
    // The plane's colour is now black and the vertices hold 0x112233, yet white comes out: with
    // both flags set, the RGB comes from the quad's stored colour and only the alpha from the
    // plane.
    plane->colour = 0x40000000;
    plane->flags |= kPlaneRecoloured | kPlaneRefaded;
    plane->Draw(false);
    EXPECT_EQ(Placed(plane)[2].diffuse, 0x40FFFFFFu) << "the alpha rule wins: the stored colour keeps its RGB";
    plane->Release();
}

TEST_F(plane_test, AColourQuadReplacesThePictureAndTakesThePlaneAlpha)
{
    D3DPlane* plane = nullptr;
    ASSERT_EQ(D3D_CreatePlaneFromFile(path_.c_str(), &plane, true, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), D3D_OK);
    D3DTexture* picture = plane->texture;
    // The extra reference keeps the picture alive after the plane drops it, so that the final
    // Release can show that nobody else holds it.
    picture->AddRef();
    ASSERT_EQ(plane->CreateColourQuad(40.0f, 10.0f, 0x80000000), D3D_OK);
    EXPECT_EQ(plane->texture, nullptr);
    EXPECT_EQ(picture->Release(), 0) << "the plane let go of its picture";
    EXPECT_EQ(plane->width, 40u);
    EXPECT_EQ(plane->height, 10u);
    plane->position = D3DXVECTOR3(100, 50, 0);
    // The plane's alpha replaces the quad's and is not multiplied with it: 0x20 stands in for
    // 0x80, and the black RGB stays.
    plane->colour = 0x20FFFFFF;
    plane->flags |= kPlaneMoved | kPlaneRefaded;
    ASSERT_EQ(plane->Draw(true), D3D_OK);
    const std::vector<screen_vertex_t> v = Placed(plane);
    EXPECT_EQ(v[0].x, 99.5f);
    EXPECT_EQ(v[0].y, 49.5f);
    EXPECT_EQ(v[3].x, 139.5f);
    EXPECT_EQ(v[3].y, 59.5f);
    for (const screen_vertex_t& corner : v)
        EXPECT_EQ(corner.diffuse, 0x20000000u) << "the vertex colour under the plane's alpha";
    EXPECT_EQ(log().draws.back().textures[0], nullptr);
    plane->Release();
}

TEST_F(plane_test, DrawingSetsItsStatesAndDrawsFromItsBuffer)
{
    D3DPlane* plane = nullptr;
    ASSERT_EQ(D3D_CreatePlaneFromFile(path_.c_str(), &plane, true, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), D3D_OK);
    plane->filter = D3DTEXF_LINEAR;
    plane->srcBlend = D3DBLEND_ONE;
    ASSERT_EQ(plane->Draw(true), D3D_OK);
    // Refers into the log, so it is read before anything else is drawn.
    const gfx::recorded_draw_t& draw = log().draws.back();
    EXPECT_EQ(draw.stream0, plane->vertexBuffer);
    EXPECT_EQ(draw.textures[0], plane->texture->texture);
    EXPECT_EQ(draw.sampler[0][D3DSAMP_MINFILTER], D3DTEXF_LINEAR);
    EXPECT_EQ(draw.render[D3DRS_SRCBLEND], D3DBLEND_ONE);
    // The destination blend was not set above, so this is the plane's default.
    EXPECT_EQ(draw.render[D3DRS_DESTBLEND], D3DBLEND_INVSRCALPHA);
    // Four vertices of a strip make two triangles.
    EXPECT_EQ(draw.call.primitiveCount, 2u);
    plane->Release();
}

TEST_F(plane_test, VertexBuffersTakeOnlyScreenFormats)
{
    D3DPlane* plane = new D3DPlane();
    const screen_vertex_t quad[4] = {};
    ResetDebugLog();
    EXPECT_EQ(plane->CreateVB(D3DPT_TRIANGLESTRIP, 0, 0x142, quad, 4, 0, D3DPOOL_SYSTEMMEM), E_INVALIDARG);
    EXPECT_NE(DebugLogText().find("D3DPlane::CreateVB: invalid fvf format."), std::string::npos);
    // The refused format left no vertex buffer, so there is nothing to extend.
    EXPECT_EQ(plane->AddSecondTexCoords(), E_FAIL);
    ASSERT_EQ(plane->CreateVB(D3DPT_TRIANGLESTRIP, 0, 0x144, quad, 4, 0, D3DPOOL_SYSTEMMEM), D3D_OK);
    ASSERT_EQ(plane->AddSecondTexCoords(), D3D_OK);
    EXPECT_EQ(plane->fvf, 0x244u);
    EXPECT_EQ(plane->vertexStride, 36u);
    // Asking again when the second set is already there counts as success.
    EXPECT_EQ(plane->AddSecondTexCoords(), D3D_OK);
    plane->Release();
}

TEST_F(plane_test, APlaneShowsARectangleOfATexture)
{
    D3DTexture* texture = nullptr;
    ASSERT_EQ(D3D_CreateTexture(&texture, 16, 8, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT), D3D_OK);
    const RECT part{4, 2, 12, 6};
    D3DPlane* plane = nullptr;
    ASSERT_EQ(D3D_CreatePlaneFromTexture(texture, &plane, &part), D3D_OK);
    // One reference belongs to the test and one to the plane.
    EXPECT_EQ(texture->refCount.load(), 2);
    EXPECT_NE(plane->flags & kPlaneFromTexture, 0u);
    const std::vector<screen_vertex_t> v = Placed(plane);
    // The rectangle is 12 - 4 = 8 wide, so the right edge is at 7.5. The coordinates are fractions
    // of the whole texture: u starts at 4 / 16 = 0.25 and v ends at 6 / 8 = 0.75.
    EXPECT_EQ(v[3].x, 7.5f);
    EXPECT_EQ(v[0].u, 0.25f);
    EXPECT_EQ(v[3].v, 0.75f);
    plane->Release();
    EXPECT_EQ(texture->Release(), 0);
}

// Shared between a test and its callbacks: the number of calls, the answer to give, and the planes
// to create or destroy on the way.
struct callback_state_t {
    int calls = 0;
    bool answer = true;
    D3DPlane* spawned = nullptr;
    D3DPlane* victim = nullptr;
};

bool Callback(D3DPlane*, double delta, void* context)
{
    auto* state = static_cast<callback_state_t*>(context);
    ++state->calls;
    EXPECT_EQ(delta, 0.5);
    if (state->victim != nullptr) {
        state->victim->Release();
        // Cleared so that the next run does not release the same plane again.
        state->victim = nullptr;
    }
    return state->answer;
}

// Adds a plane while the callbacks are being run, but only the first time. It does not count its
// calls.
bool Spawning(D3DPlane*, double, void* context)
{
    auto* state = static_cast<callback_state_t*>(context);
    if (state->spawned == nullptr) {
        state->spawned = new D3DPlane();
    }
    return true;
}

TEST_F(plane_test, CallbacksRunOncePerFrameEvenWhenPlanesComeAndGo)
{
    callback_state_t first;
    callback_state_t second;
    D3DPlane* a = new D3DPlane();
    D3DPlane* b = new D3DPlane();
    D3DPlane* c = new D3DPlane();
    a->callback = Callback;
    a->callbackContext = &first;
    // The first callback gives up the only reference to c, which is why the test does not release
    // it at the end.
    first.victim = c; // the first callback destroys a later plane
    b->callback = Spawning;
    b->callbackContext = &second;
    c->callback = Callback;
    // Shares its state with b, but only Callback raises the count, so zero calls proves that c
    // never had its turn.
    c->callbackContext = &second;
    D3D_RunPlaneCallbacks(0.5);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0) << "destroyed before its turn";
    ASSERT_NE(second.spawned, nullptr);

    first.answer = false;
    ResetDebugLog();
    D3D_RunPlaneCallbacks(0.5);
    D3D_RunPlaneCallbacks(0.5);
    // One call from the first run and two more after the answer turned false; the failure is
    // logged and the callback is kept.
    EXPECT_EQ(first.calls, 3) << "a callback answering false stays installed";
    EXPECT_NE(DebugLogText().find(": E_FAIL \"no name\""), std::string::npos);
    second.spawned->Release();
    a->Release();
    b->Release();
}

TEST_F(plane_test, SurfacePlanesLoadAndComeBackAfterAReset)
{
    D3DPlane* plane = nullptr;
    // With false the picture goes into surfaces, which the plane owns.
    ASSERT_EQ(D3D_CreatePlaneFromFile(path_.c_str(), &plane, false, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), D3D_OK);
    ASSERT_NE(plane->surface, nullptr);
    ASSERT_NE(plane->surfaceCopy, nullptr);
    EXPECT_NE(plane->flags & kPlaneOwnsSurfaces, 0u);
    EXPECT_EQ(ReadPixels(plane->surface)[0], 0xFF808080u);
    // A reset does away with surfaces in the default pool, so the plane has to make its surface
    // again and put the picture back.
    ASSERT_EQ(d3dApplication->Reset(nullptr), D3D_OK);
    ASSERT_NE(plane->surface, nullptr);
    EXPECT_EQ(ReadPixels(plane->surface)[5], 0xFF808080u);
    plane->Release();

    // Four bytes are enough to look like a PNG but not to hold a picture.
    const std::u16string broken = WriteScratchFile("broken.png", {0x89, 'P', 'N', 'G'});
    ASSERT_NE(D3D_CreatePlaneFromFile(broken.c_str(), &plane, false, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), D3D_OK);
    EXPECT_EQ(plane->surface, nullptr);
    EXPECT_EQ(plane->flags & kPlaneOwnsSurfaces, 0u);
    // A failed load still hands out a plane, without surfaces, and the caller has to release it.
    plane->Release();

    // The picture is readable this time, so the failure comes from the refused formats and must
    // still reach the caller.
    setup_.options->unsupportedFormats = {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5};
    ASSERT_NE(D3D_CreatePlaneFromFile(path_.c_str(), &plane, false, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), D3D_OK)
        << "a plane whose surfaces cannot be made reports the failure";
    plane->Release();
}

} // namespace
} // namespace rothmel::test
