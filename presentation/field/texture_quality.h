// The texture quality options of the field characters and stages: while a loader's scope lives,
// textures read from files are made at their size divided by 2 to the power of the option
// ("SpriteTextureQuality" for sprites, "EffectTextureQuality" for models and fields).
#pragma once
#include <cstdint>

namespace senvaro {

enum class texture_quality_t { sprite, effect };

// 2 to the power of the option, at least 1 (no option, or one below 1, gives 1); options above 8
// count as 8, so that a damaged setting cannot overflow the size.
std::int32_t TextureQualityDivisor(texture_quality_t which);

class scoped_texture_quality_t {
public:
    explicit scoped_texture_quality_t(texture_quality_t which);
    ~scoped_texture_quality_t();
    scoped_texture_quality_t(const scoped_texture_quality_t&) = delete;
    scoped_texture_quality_t& operator=(const scoped_texture_quality_t&) = delete;

private:
    std::int32_t saved_;
};

}  // namespace senvaro
