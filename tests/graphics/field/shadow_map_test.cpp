// The shadow map: its target format, the pass protocol, and the light matrices when the view
// runs along the light.
#include "graphics/field/field_test_support.h"

#include <cmath>

#include "graphics/device/shader.h"
#include "graphics/device/texture.h"
#include "graphics/field/shadow_map.h"

namespace rothmel::test {
namespace {

class shadow_map_test : public field_device_test {};

TEST_F(shadow_map_test, TargetFormatFallsBackFromR16FToR32F)
{
    // Each row takes one more format away from the device: with nothing removed the map is R16F,
    // without R16F it is R32F, and without both Create has to fail. D3DFMT_UNKNOWN marks the
    // failing row.
    const struct {
        std::set<D3DFORMAT> unsupported;
        HRESULT result;
        D3DFORMAT format;
    } cases[] = {
        {{}, D3D_OK, D3DFMT_R16F},
        {{D3DFMT_R16F}, D3D_OK, D3DFMT_R32F},
        {{D3DFMT_R16F, D3DFMT_R32F}, D3DERR_NOTAVAILABLE, D3DFMT_UNKNOWN},
    };
    for (const auto& c : cases) {
        // Set before Create, since that is where the format is picked; the map is new in each
        // round, so no row inherits a texture from the one before.
        setup_.options->unsupportedFormats = c.unsupported;
        SShadowMap map;
        const HRESULT hr = map.Create(128, 128);
        if (c.format == D3DFMT_UNKNOWN) {
            EXPECT_TRUE(FAILED(hr));
            EXPECT_EQ(map.texture, nullptr);
            // The failing row leaves here because the checks below read through the texture
            // pointer, which is null in that case.
            continue;
        }
        ASSERT_EQ(hr, c.result);
        ASSERT_NE(map.texture, nullptr);
        EXPECT_EQ(map.texture->format, c.format);
        EXPECT_EQ(*map.texture->name, u"SHADOWMAP");
        ASSERT_NE(map.depthSurface, nullptr);
        EXPECT_EQ(*map.depthSurface->name, u"SHADOWDEPTH");
        EXPECT_EQ(map.depthSurface->surface->format(), D3DFMT_D16);
    }
}

TEST_F(shadow_map_test, EndingADepthPassThatNeverBeganChangesNothing)
{
    SShadowMap map;
    ASSERT_EQ(map.Create(64, 64), D3D_OK);
    // Drops what Create recorded, so the count below covers EndDepthPass alone.
    log().Clear();
    EXPECT_EQ(map.EndDepthPass(), E_FAIL);
    EXPECT_EQ(log().Count("SetRenderTarget"), 0u);
    // This map had no Create call, so it owns neither texture nor depth surface and both passes
    // must refuse to start.
    SShadowMap empty;
    EXPECT_EQ(empty.BeginDepthPass(), E_FAIL) << "no map to draw into";
    EXPECT_EQ(empty.BeginReceive(), E_FAIL);
}

// One infinite or NaN element among the sixteen is enough to return false.
bool Finite(const D3DXMATRIX& m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(m(r, c))) return false;
    return true;
}

// Looking straight along the light leaves the warp without depth: the plain fit is used, and the
// matrices stay finite.
TEST_F(shadow_map_test, ViewAlongTheLightFitsWithoutTheWarp)
{
    SShadowMap map;
    ASSERT_EQ(D3D_CreateShader(&map.effect, DemoEffectPath("ShadowMap").c_str()), D3D_OK);
    ASSERT_EQ(map.Create(64, 64), D3D_OK);
    D3D_SetPerspective(0.8f, 1.0f, 1.0f, 100.0f);
    // The view runs straight down y, so the up vector has to be another axis; with y as up, the
    // cross product in the look-at matrix would be zero.
    const D3DXVECTOR3 up(0.0f, 0.0f, 1.0f);
    // From (0, 50, 0) to the origin the view direction is (0, -1, 0), exactly the light direction
    // set below.
    D3D_SetLookAt(D3DXVECTOR3(0.0f, 50.0f, 0.0f), D3DXVECTOR3(0.0f, 0.0f, 0.0f), up);
    map.light.Type = D3DLIGHT_DIRECTIONAL;
    map.light.Direction = {0.0f, -1.0f, 0.0f};
    map.receiverMin = D3DXVECTOR3(-20.0f, -1.0f, -20.0f);
    map.receiverMax = D3DXVECTOR3(20.0f, 1.0f, 20.0f);
    ASSERT_EQ(map.BeginScene(), D3D_OK);
    EXPECT_TRUE(Finite(map.lightProjection));
    EXPECT_TRUE(Finite(map.lightView));
    // With row vectors, w is x·_14 + y·_24 + z·_34 + _44. A _44 of 1 and a _24 of 0 mean that y
    // has no influence on the divisor.
    EXPECT_FLOAT_EQ(map.lightProjection._44, 1.0f) << "no perspective warp";
    EXPECT_FLOAT_EQ(map.lightProjection._24, 0.0f);
    // The receiver floor under the eye lands inside the map.
    const D3DXVECTOR3 floor(5.0f, 0.0f, 5.0f);
    D3DXMATRIX lightMatrix;
    // View comes before projection because D3DX multiplies row vectors from the left.
    D3DXMatrixMultiply(&lightMatrix, &map.lightView, &map.lightProjection);
    D3DXVECTOR3 onMap;
    // TransformCoord divides by w, so x and y from -1 to 1 are the area the map covers.
    D3DXVec3TransformCoord(&onMap, &floor, &lightMatrix);
    EXPECT_LE(std::fabs(onMap.x), 1.0f);
    EXPECT_LE(std::fabs(onMap.y), 1.0f);
    EXPECT_EQ(map.EndScene(), D3D_OK);
}

TEST_F(shadow_map_test, ObliqueViewWarpsAndTheDepthPassDrawsIntoTheMap)
{
    SShadowMap map;
    ASSERT_EQ(D3D_CreateShader(&map.effect, DemoEffectPath("ShadowMap").c_str()), D3D_OK);
    ASSERT_EQ(map.Create(64, 64), D3D_OK);
    D3D_SetPerspective(0.8f, 1.0f, 1.0f, 100.0f);
    D3D_SetLookAt(D3DXVECTOR3(0.0f, 20.0f, -30.0f), D3DXVECTOR3(0.0f, 0.0f, 0.0f), D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    map.light.Direction = {0.3f, -1.0f, 0.2f};
    map.receiverMin = D3DXVECTOR3(-20.0f, -1.0f, -20.0f);
    map.receiverMax = D3DXVECTOR3(20.0f, 1.0f, 20.0f);
    ASSERT_EQ(map.BeginScene(), D3D_OK);
    // Here y feeds into w, unlike in the fit above, where this element is 0.
    EXPECT_FLOAT_EQ(map.lightProjection._24, 1.0f) << "the warp's perspective along y";
    EXPECT_TRUE(Finite(map.lightProjection));
    log().Clear();
    ASSERT_EQ(map.BeginDepthPass(), D3D_OK);
    EXPECT_EQ(d3dApplication->viewport.Width, 64u);
    EXPECT_EQ(log().Count("SetDepthStencilSurface"), 1u);
    ASSERT_EQ(map.EndDepthPass(), D3D_OK);
    EXPECT_EQ(d3dApplication->viewport.Width, 64u);
    // The first EndDepthPass closed the pass, so the second finds none open and fails, as on a map
    // whose pass was not begun.
    EXPECT_EQ(map.EndDepthPass(), E_FAIL) << "already ended";
    EXPECT_EQ(map.EndScene(), D3D_OK);
    EXPECT_EQ(D3D_ActiveShader(), nullptr);
}

TEST(shadow_focus, ClippingACubeByAPlaneClosesTheCut)
{
    // The unit cube [0, 1]³ as six faces, cut at x ≤ 0.5.
    const D3DXVECTOR3 c[8] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    // Corner i has x in bit 0, y in bit 1 and z in bit 2, so c[5] is (1, 0, 1). All six loops wind
    // the same way seen from outside the cube.
    polyhedron_t cube = {{c[0], c[1], c[3], c[2]}, {c[4], c[6], c[7], c[5]}, {c[0], c[2], c[6], c[4]},
                         {c[1], c[5], c[7], c[3]}, {c[0], c[4], c[5], c[1]}, {c[2], c[3], c[7], c[6]}};
    // The plane is a normal and a distance: points whose dot product with the normal is at most
    // 0.5 stay.
    ClipPolyhedron(cube, D3DXVECTOR3(1.0f, 0.0f, 0.0f), 0.5f);
    ASSERT_EQ(cube.size(), 6u) << "the x = 1 face is gone and a closing face at x = 0.5 is added";
    // The tolerance allows for rounding in the cut points, which are computed and not copied from
    // the corners.
    for (const auto& face : cube)
        for (const D3DXVECTOR3& p : face) EXPECT_LE(p.x, 0.5f + 1e-6f);
    EXPECT_EQ(cube.back().size(), 5u) << "four cut points chained, the loop closed on the first";
    for (const D3DXVECTOR3& p : cube.back()) EXPECT_FLOAT_EQ(p.x, 0.5f);
}

} // namespace
} // namespace rothmel::test
