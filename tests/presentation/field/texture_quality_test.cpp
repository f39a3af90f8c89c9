// The texture quality options of field characters and stages: the divisor they give and its
// scope around a load.
#include "presentation/field/texture_quality.h"

#include <gtest/gtest.h>

#include "base/registry_settings.h"
#include "graphics/device/texture.h"
#include "platform/registry.h"

namespace senvaro {
namespace {

// Writes quality options to an in-memory registry and checks the divisor made from them, first as
// a returned value and then as the global that a scope object sets and puts back. The tests need a
// registry without options at the start, and the global divisor at 1.
class TextureQuality : public ::testing::Test {
protected:
    void SetUp() override { rothmel::registry::use_memory(); }
    void TearDown() override
    {
        rothmel::registry::use_memory();
        D3D_TextureSizeDivisor = 1;
    }
    static void Set(const char16_t* name, std::int32_t value)
    {
        // A negative option is stored as its unsigned bit pattern and has to be read back as
        // signed.
        WriteRegistryDword(static_cast<std::uint32_t>(value), u"main", name);
    }
};

TEST_F(TextureQuality, TheOptionIsAPowerOfTwoAtLeastOne)
{
    struct quality_case_t {
        std::int32_t option;
        std::int32_t divisor;
    };
    EXPECT_EQ(TextureQualityDivisor(texture_quality_t::sprite), 1) << "no option";
    // The divisor is 2 to the power of the option, with the option held between 0 and 8: 2 gives
    // 4, -3 gives 1 and 1000 gives 256.
    for (const quality_case_t c : {quality_case_t{0, 1}, {1, 2}, {2, 4}, {-3, 1}, {8, 256}, {1000, 256}}) {
        Set(u"SpriteTextureQuality", c.option);
        EXPECT_EQ(TextureQualityDivisor(texture_quality_t::sprite), c.divisor) << c.option;
    }
    Set(u"EffectTextureQuality", 3);
    EXPECT_EQ(TextureQualityDivisor(texture_quality_t::effect), 8);
    // The sprite option still has 1000 from the loop's last round.
    EXPECT_EQ(TextureQualityDivisor(texture_quality_t::sprite), 256) << "each kind its own option";
}

TEST_F(TextureQuality, TheDivisorHoldsForTheLoadOnly)
{
    Set(u"EffectTextureQuality", 2);
    {
        // Option 2 gives 4 while this object lives; its destructor restores the 1.
        const scoped_texture_quality_t quality(texture_quality_t::effect);
        EXPECT_EQ(D3D_TextureSizeDivisor, 4);
    }
    EXPECT_EQ(D3D_TextureSizeDivisor, 1);
}

}  // namespace
}  // namespace senvaro
