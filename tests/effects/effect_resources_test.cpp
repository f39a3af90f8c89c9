/*
 * Drives texture loading, primitive registration, the format choice and the fog factor with small
 * inputs, and checks return values, recorded draws and lines in the effect log. Failures are
 * counted as well as detected: repeated bad requests must leave one line, so the fixture empties
 * the log before each of its tests. Misses are remembered between calls, which is why the
 * late-file test has to clear them before and after it ends. The format and fog tests are plain
 * tables that need no device fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/file_names.h"
#include "base/localized_path.h"
#include "effect_device_support.h"
#include "effect_log_support.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/vertex_manager.h"
#include "graphics/device/texture.h"
#include "platform/image/image.h"

namespace rothmel::test {
namespace {

class effect_resources_test : public effect_device_test {
protected:
    void SetUp() override
    {
        // Reset first, so that the counts below also cover whatever the device set-up logs.
        ResetEffectLog();
        effect_device_test::SetUp();
    }
};

TEST_F(effect_resources_test, a_missing_texture_is_logged_once_and_the_particle_draws_without_it)
{
    for (int i = 0; i < 3; ++i) {
        CBillboard* p = RegisterTexturedPrimitive(
            u"no_such_glow", new CBillboard(PrimitiveDesc(D3DXVECTOR3(0.0f, 0.0f, 9.0f), D3DXVECTOR2(1.0f, 1.0f), ~0u), 1.0, 9));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Texture, nullptr);
    }
    // A step of zero starts the effects without ageing them; a task that has had no update is not
    // drawn.
    UpdateEffects(0.0);
    ::DrawEffectLayer(9, kAllBits);
    EXPECT_EQ(log().draws.size(), 1u);
    EXPECT_EQ(CountInLog("no_such_glow.png\" could not be loaded"), 1u);
}

TEST_F(effect_resources_test, a_texture_that_appears_loads_once_the_missing_files_are_forgotten)
{
    const char16_t* name = u"eftest_late_glow";
    std::u16string wide = CreateFileName(19, name);
    // The test writes its file to the path without the marker, so the marker is cut out of the
    // name.
    if (const auto marker = wide.find(kLocalizeMarker); marker != std::u16string::npos)
        wide.erase(marker, kLocalizeMarker.size());  // the neutral place
    std::string path;
    // The cast keeps only the low byte of each character, so this works for ASCII paths alone.
    for (char16_t c : wide) path.push_back(c == u'\\' ? '/' : static_cast<char>(c));
    // A file left by an aborted run would make the first load succeed.
    std::filesystem::remove(path);
    D3DTexture* texture = nullptr;
    EXPECT_FALSE(LoadEffectTexture(texture, name));

    const std::vector<std::uint32_t> pixels(8 * 8, 0xFFFFFFFFu);
    std::vector<std::uint8_t> png;
    std::string error;
    ASSERT_TRUE(image::EncodeImage(image::file_format::png, pixels.data(), 8 * 4, 8, 8, png, error)) << error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // the next load.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    EXPECT_FALSE(LoadEffectTexture(texture, name));  // still known missing

    ForgetMissingEffectFiles();
    EXPECT_TRUE(LoadEffectTexture(texture, name));
    ASSERT_NE(texture, nullptr);
    texture->Release();
    std::filesystem::remove(path);
    // Without this the name would stay known as missing for tests that run later in the process.
    ForgetMissingEffectFiles();
    EXPECT_EQ(CountInLog("eftest_late_glow.png\" could not be loaded"), 1u);
}

TEST_F(effect_resources_test, names_from_scripts_stay_in_the_effect_folder)
{
    for (const char16_t* name : {u"..\\..\\save\\save001", u"\\etc\\passwd", u"C:\\secret", u"sub/../../x"}) {
        // A non-null value that is never dereferenced: it shows that a refusal sets the pointer to
        // null and does not just leave it alone.
        D3DTexture* texture = reinterpret_cast<D3DTexture*>(1);
        EXPECT_FALSE(LoadConfinedEffectTexture(texture, name));
        EXPECT_EQ(texture, nullptr);
    }
    EXPECT_EQ(CountInLog("leaves the effect folder"), 4u);
}

TEST_F(effect_resources_test, a_render_type_outside_the_table_is_logged_once)
{
    for (int i = 0; i < 3; ++i)
        RegisterPrimitive(new CBillboard(PrimitiveDesc(D3DXVECTOR3(0.0f, 0.0f, 5.0f), D3DXVECTOR2(1.0f, 1.0f), ~0u), 1.0, 23));
    EXPECT_EQ(CountInLog("render type 23"), 1u);
}

TEST(effect_texture_format, formats_follow_the_display)
{
    // A 16-bit display pulls 32-bit images down to 16 bits, with an alpha format where the image
    // has alpha: on R5G6B5, A8R8G8B8 becomes A4R4G4B4. An unknown display is treated like a 32-bit
    // one, and DXT5 passes through.
    const struct {
        D3DFORMAT display, image, chosen;
    } rows[] = {
        {D3DFMT_X8R8G8B8, D3DFMT_P8, D3DFMT_A8R8G8B8},       {D3DFMT_X8R8G8B8, D3DFMT_A2R10G10B10, D3DFMT_A8R8G8B8},
        {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_R5G6B5},     {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5},
        {D3DFMT_R5G6B5, D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4},   {D3DFMT_X1R5G5B5, D3DFMT_P8, D3DFMT_A1R5G5B5},
        {D3DFMT_UNKNOWN, D3DFMT_A8P8, D3DFMT_A8R8G8B8},      {D3DFMT_UNKNOWN, D3DFMT_DXT5, D3DFMT_DXT5},
    };
    for (const auto& row : rows) EXPECT_EQ(MapTextureFormat(row.display, row.image), row.chosen) << row.display << " " << row.image;
}

TEST(effect_texture_format, unreadable_bytes_give_no_format)
{
    // Starts like a PNG signature but departs from it after four bytes.
    const std::uint8_t junk[] = {0x89, 'P', 'N', 'G', 0, 1, 2};
    EXPECT_EQ(ChooseTextureFormatFromBytes(junk, sizeof junk, D3DFMT_X8R8G8B8), D3DFMT_UNKNOWN);
    EXPECT_EQ(ChooseTextureFormatFromBytes(nullptr, 0, D3DFMT_X8R8G8B8), D3DFMT_UNKNOWN);
}

TEST(effect_fog, fog_factors_by_mode)
{
    // Mode 3 is linear: depth 20 between 10 and 30 gives (30 - 20) / 20 = 0.5, and 127.5 is cut to
    // 127. Depths 40 and 5 clamp to 0 and 255. Equal start and end would divide by zero and must
    // give 255.
    const struct {
        std::int32_t mode;
        float densityOrStart, end, depth;
        std::uint32_t alpha;
    } rows[] = {
        {3, 10.0f, 30.0f, 20.0f, 127}, {3, 10.0f, 30.0f, 40.0f, 0},  {3, 10.0f, 30.0f, 5.0f, 255},
        {3, 25.0f, 25.0f, 100.0f, 255}, {1, 0.0f, 0.0f, 50.0f, 255}, {2, 0.1f, 0.0f, 0.0f, 255},
    };
    for (const auto& row : rows) {
        EffectFog fog;
        fog.Mode = row.mode;
        fog.DensityOrStart = row.densityOrStart;
        fog.End = row.end;
        EXPECT_EQ(FogFactor(fog, row.depth, 0x00123456u), row.alpha << 24 | 0x123456u) << row.mode << " " << row.depth;
    }
    // Default fog returns the colour whole, its own alpha 0x11 included.
    EffectFog none;
    EXPECT_EQ(FogFactor(none, 5.0f, 0x11223344u), 0x11223344u);
}

}  // namespace
}  // namespace rothmel::test
