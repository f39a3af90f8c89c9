// Field definition files: keyword statements that set a field's background, sky, camera and its
// limits, perspective, light, ambient colour, fog, shadows, shadow map and glare in a settings
// record. A failing statement writes nothing; earlier statements stay.
#pragma once
#include <string>

#include "graphics/field/field_setting.h"
#include "graphics/field/text_loader.h"

// Glare draws one full-screen quad per direction and step each frame; larger counts are
// refused as malformed.
inline constexpr std::int32_t kMaxGlareDirections = 16;
inline constexpr std::int32_t kMaxGlareSteps = 16;

class CFieldExtend : public CTextLoader {
public:
    explicit CFieldExtend(SFieldSetting* setting);

    bool Parse(char* firstToken) override;

private:
    bool ParseStatement(int keyword);
    bool ParseTitle();
    bool ParseBackgroundForm();
    bool ParseLight(int keyword);
    bool ParseShadowMap();
    bool ParseGlare();
    // count reals into values; false after reporting the message.
    bool ReadReals(const char16_t* message, float* values, int count);
    // A picture name followed by two reals (background and sky statements).
    bool ReadNameAndPair(const char16_t* message, std::u16string& name, float (&pair)[6]);
    bool ReadColour(const char16_t* message, std::int32_t rgb[3]);

    SFieldSetting* setting_;
};

// Degrees to radians with the single-precision factor the files are written for.
float DegreesToRadians(float degrees);
// Opaque ARGB of the low 8 bits of red, green and blue.
std::uint32_t OpaqueColour(const std::int32_t rgb[3]);
