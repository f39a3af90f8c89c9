/*
 * Reads a quality option and holds the global texture size divisor at its value for the life of a
 * scope, putting the earlier one back at the end.
 */
#include "presentation/field/texture_quality.h"

#include <algorithm>

#include "base/registry_settings.h"
#include "graphics/device/texture.h"

namespace senvaro {
namespace {

constexpr std::int32_t kLargestQualityStep = 8;

}  // namespace

std::int32_t TextureQualityDivisor(texture_quality_t which)
{
    const char16_t* name = which == texture_quality_t::sprite ? u"SpriteTextureQuality" : u"EffectTextureQuality";
    std::int32_t exponent = 0;
    std::uint32_t bytes = 0;
    if (ReadRegistryValue(u"main", name, &exponent, sizeof exponent, &bytes) == 0 || bytes != sizeof exponent)
        exponent = 0;
    // Option 2 gives 4, -3 gives 1 and 20 gives 256.
    return 1 << std::clamp(exponent, 0, kLargestQualityStep);
}

scoped_texture_quality_t::scoped_texture_quality_t(texture_quality_t which) : saved_(D3D_TextureSizeDivisor)
{
    D3D_TextureSizeDivisor = TextureQualityDivisor(which);
}

// A saved value below 1 is replaced, so the divisor left behind is at least 1.
scoped_texture_quality_t::~scoped_texture_quality_t() { D3D_TextureSizeDivisor = saved_ > 0 ? saved_ : 1; }

}  // namespace senvaro
