/*
 * Turns a stream of @keyword statements into values in the SFieldSetting handed to the
 * constructor. Parse looks each statement's first token up in kKeywords; the index found selects
 * both the branch in ParseStatement and the message for malformed arguments. The branches pull
 * their arguments through the CTextLoader readers, which share one position in the text, so the
 * order of the reads is the order of the arguments in the file. A token that belongs to the next
 * statement must be left or pushed back, or Parse would miss its keyword.
 */
#include "graphics/field/field_extend.h"

#include <cmath>

#include "graphics/field/geometry.h"
#include "graphics/field/xfile_extend.h"

namespace {

// The values index kKeywords, so both lists must keep the same order: kSky is 4 and finds the
// fifth row, "@sky". kKeywordCount stays last because it sizes the table.
enum keyword_t {
    kTitle,
    kBgImage,
    kBgColor,
    kBgForm,
    kSky,
    kCamera,
    kCameraPos,
    kCameraAxis,
    kCameraAngle,
    kCameraZoom,
    kCameraSpeed,
    kCameraOffset,
    kPerspective,
    kLight,
    kLightDiffuse,
    kLightSpecular,
    kLightAmbient,
    kLightDir,
    kAmbient,
    kSpecular,
    kFog,
    kShadow,
    kShadowMap,
    kGlare,
    kKeywordCount,
};

struct keyword_info_t {
    const char* word;
    const char16_t* message;
};

// A null message marks a statement whose parsing reports nothing through it: @specular takes no
// arguments and ParseShadowMap reads its tokens itself.
const keyword_info_t kKeywords[kKeywordCount] = {
    {"@title", u"タイトルの指定が間違ってます。%s"},
    {"@bg_image", u"バックグラウンド画像の指定が間違ってます。%s"},
    {"@bg_color", u"バックグラウンド色の指定が間違ってます。%s"},
    {"@bg_form", u"バックグラウンド形状の指定が間違ってます。%s"},
    {"@sky", u"空の指定が間違ってます。%s"},
    {"@camera", u"カメラの指定が間違ってます。%s"},
    {"@camera_pos", u"カメラ位置範囲の指定が間違ってます。%s"},
    {"@camera_axis", u"カメラ方角範囲の指定が間違ってます。%s"},
    {"@camera_angle", u"カメラ仰角範囲の指定が間違ってます。%s"},
    {"@camera_zoom", u"カメラズーム範囲の指定が間違ってます。%s"},
    {"@camera_speed", u"カメラ速度の指定が間違ってます。%s"},
    {"@camera_offset", u"カメラオフセットの指定が間違ってます。%s"},
    {"@perspective", u"パースの指定が間違ってます。%s"},
    {"@light", u"ライトの指定が間違ってます。%s"},
    {"@light_diffuse", u"ライトのディフューズの指定が間違ってます。%s"},
    {"@light_specular", u"ライトのスペキュラの指定が間違ってます。%s"},
    {"@light_ambient", u"ライトのアンビエントの指定が間違ってます。%s"},
    {"@light_dir", u"ライトの方向の指定が間違ってます。%s"},
    {"@ambient", u"アンビエントの指定が間違ってます。%s"},
    {"@specular", nullptr},
    {"@fog", u"フォグの指定が間違ってます。%s"},
    {"@shadow", u"影の指定が間違ってます。%s"},
    {"@shadowmap", nullptr},
    {"@glare", u"グレアの指定が間違ってます。%s"},
};

// A word's position is the number stored in bgForm: flat 0, pipe 1, sphere 2, landscape 3. The
// drawing code switches on these numbers, so the order is fixed; the null ends the list.
const char* const kFormWords[] = {"flat", "pipe", "sphere", "landscape", nullptr};
constexpr int kLandscape = 3;
// A maximum below the minimum gains whole turns; far beyond a few turns it is set at once.
constexpr int kAxisTurnSteps = 64;

int FindKeyword(const char* token)
{
    for (int index = 0; index < kKeywordCount; ++index) {
        if (CTextLoader::SameWord(token, kKeywords[index].word)) {
            return index;
        }
    }
    return -1;
}

D3DCOLORVALUE LightColour(const std::int32_t rgb[3], float scale, float alpha)
{
    const auto channel = [scale](std::int32_t value) { return static_cast<float>(value & 0xFF) / 255.0f * scale; };
    return {channel(rgb[0]), channel(rgb[1]), channel(rgb[2]), alpha};
}

// Azimuth turns from +x towards +z and elevation lifts towards +y: (0, 0) gives (1, 0, 0), (90, 0)
// gives (0, 0, 1), and an elevation of -90 points straight down.
D3DXVECTOR3 LightDirection(float azimuthDegrees, float elevationDegrees)
{
    const float a = DegreesToRadians(azimuthDegrees);
    const float e = DegreesToRadians(elevationDegrees);
    const D3DXVECTOR3 raw(std::cos(a) * std::cos(e), std::sin(e), std::sin(a) * std::cos(e));
    D3DXVECTOR3 unit;
    D3DXVec3Normalize(&unit, &raw);
    return unit;
}

// Lets a range cross the zero direction: 300 to 60 degrees becomes 300 to 420, a span of 120
// degrees, instead of an empty range.
float WrapAxisMaximum(float minimum, float maximum)
{
    for (int step = 0; maximum < minimum && step < kAxisTurnSteps; ++step) {
        maximum += kTwoPi;
    }
    // Reached when the bounded loop was not enough; the number of missing turns is computed and
    // added in one step.
    if (maximum < minimum) {
        maximum += std::ceil((minimum - maximum) / kTwoPi) * kTwoPi;
    }
    // Rounding of large values can still leave the maximum a little short; the range then
    // collapses to the minimum and is never inverted.
    return maximum < minimum ? minimum : maximum;
}

} // namespace

float DegreesToRadians(float degrees) { return degrees * 0.017453292f; }

// For example {255, 128, 0} gives 0xFFFF8000. Alpha is always set, so the result is never 0, the
// value that stands for no background colour.
std::uint32_t OpaqueColour(const std::int32_t rgb[3])
{
    return 0xFF000000u | (static_cast<std::uint32_t>(rgb[0] & 0xFF) << 16) |
           (static_cast<std::uint32_t>(rgb[1] & 0xFF) << 8) | static_cast<std::uint32_t>(rgb[2] & 0xFF);
}

// The record is borrowed: it must not be null and must outlive the parsing.
CFieldExtend::CFieldExtend(SFieldSetting* setting) : CTextLoader("CFieldExtend"), setting_(setting) {}

// Stops at the first unknown keyword or failed statement. A null first token, an empty text,
// counts as success and changes nothing.
bool CFieldExtend::Parse(char* token)
{
    for (; token != nullptr; token = GetToken()) {
        const int keyword = FindKeyword(token);
        if (keyword < 0) {
            ErrorF(u"拡張データの記述が間違ってます。%s", token);
            return false;
        }
        if (!ParseStatement(keyword)) {
            return false;
        }
    }
    return true;
}

// Fills only the first two elements; the array is six long so that ParseStatement can hand over
// its scratch buffer.
bool CFieldExtend::ReadNameAndPair(const char16_t* message, std::u16string& name, float (&pair)[6])
{
    const char* file = nullptr;
    if (ReadNameArgument(message, false, file) != argument_t::read) {
        return false;
    }
    name = DefinitionFileName(file);
    return ReadReals(message, pair, 2);
}

// On failure the values read so far have already been written, so callers pass scratch arrays and
// not fields of the record.
bool CFieldExtend::ReadReals(const char16_t* message, float* values, int count)
{
    for (int index = 0; index < count; ++index) {
        if (ReadRealArgument(message, false, values[index]) != argument_t::read) {
            return false;
        }
    }
    return true;
}

bool CFieldExtend::ReadColour(const char16_t* message, std::int32_t rgb[3])
{
    for (int index = 0; index < 3; ++index) {
        if (ReadIntegerArgument(message, false, rgb[index]) != argument_t::read) {
            return false;
        }
    }
    return true;
}

bool CFieldExtend::ParseStatement(int keyword)
{
    const char16_t* message = kKeywords[keyword].message;
    SFieldSetting& s = *setting_;
    // Scratch for the branches that use them: these store into the record after their last read
    // has succeeded, so a half-read statement cannot mix old and new values.
    float v[6] = {};
    std::int32_t rgb[3] = {};
    switch (keyword) {
    case kTitle:
        return ParseTitle();
    case kBgImage: {
        std::u16string name;
        if (!ReadNameAndPair(message, name, v)) {
            return false;
        }
        s.bgImageName = name;
        s.bgScaleU = v[0];
        s.bgScaleV = v[1];
        // The picture is multiplied by this colour, so white shows it unchanged. A colour set by
        // an earlier @bg_color is kept, and a later one replaces the white.
        s.bgColor = s.bgColor == 0 ? 0xFFFFFFFFu : s.bgColor;
        return true;
    }
    case kBgColor:
        if (!ReadColour(message, rgb)) {
            return false;
        }
        s.bgColor = OpaqueColour(rgb);
        return true;
    case kBgForm:
        return ParseBackgroundForm();
    case kSky: {
        std::u16string name;
        if (!ReadNameAndPair(message, name, v)) {
            return false;
        }
        s.skyImageName = name;
        s.skyScrollU = v[0];
        s.skyScrollV = v[1];
        return true;
    }
    case kCamera:
        if (!ReadReals(message, v, 6)) {
            return false;
        }
        s.cameraTarget = {v[0], v[1], v[2]};
        // The file gives angles in degrees, the record holds radians; the distance is taken as it
        // is.
        s.cameraYaw = DegreesToRadians(v[3]);
        s.cameraPitch = DegreesToRadians(v[4]);
        s.cameraDistance = v[5];
        return true;
    case kCameraPos:
        if (!ReadReals(message, v, 6)) {
            return false;
        }
        s.cameraPosMin = {v[0], v[1], v[2]};
        s.cameraPosMax = {v[3], v[4], v[5]};
        return true;
    case kCameraAxis:
        if (!ReadReals(message, v, 2)) {
            return false;
        }
        s.cameraAxisMin = DegreesToRadians(v[0]);
        s.cameraAxisMax = WrapAxisMaximum(s.cameraAxisMin, DegreesToRadians(v[1]));
        return true;
    case kCameraAngle:
        if (!ReadReals(message, v, 2)) {
            return false;
        }
        s.cameraAngleMin = DegreesToRadians(v[0]);
        s.cameraAngleMax = DegreesToRadians(v[1]);
        return true;
    case kCameraZoom:
        if (!ReadReals(message, v, 2)) {
            return false;
        }
        s.cameraZoomMin = v[0];
        s.cameraZoomMax = v[1];
        return true;
    case kCameraSpeed:
        if (!ReadReals(message, v, 6)) {
            return false;
        }
        std::copy(v, v + 6, s.cameraSpeed);
        return true;
    case kCameraOffset:
        if (!ReadReals(message, v, 3)) {
            return false;
        }
        s.cameraOffset = {v[0], v[1], v[2]};
        return true;
    case kPerspective: {
        if (!ReadReals(message, v, 3)) {
            return false;
        }
        // The default goes in first because a missing fourth argument is not a failure; only a
        // malformed one is.
        float aspect = LogicalScreenAspect();
        if (ReadRealArgument(message, true, aspect) == argument_t::failed) {
            return false;
        }
        s.fov = DegreesToRadians(v[0]);
        s.nearZ = v[1];
        s.farZ = v[2];
        s.aspect = aspect;
        return true;
    }
    case kLight:
    case kLightDiffuse:
    case kLightSpecular:
    case kLightAmbient:
    case kLightDir:
        return ParseLight(keyword);
    case kAmbient:
        if (!ReadColour(message, rgb)) {
            return false;
        }
        s.ambientColor = OpaqueColour(rgb);
        return true;
    case kSpecular:
        s.specularEnable = 1;
        return true;
    case kFog:
        if (!ReadReals(message, v, 2) || !ReadColour(message, rgb)) {
            return false;
        }
        s.fogStart = v[0];
        s.fogEnd = v[1];
        s.fogColor = OpaqueColour(rgb);
        s.fogEnable = 1;
        return true;
    case kShadow: {
        if (!ReadReals(message, v, 2)) {
            return false;
        }
        // The optional third value defaults to 0.1 and has to be set before the read, as v starts
        // out zeroed.
        v[2] = 0.1f;
        if (ReadRealArgument(message, true, v[2]) == argument_t::failed) {
            return false;
        }
        std::copy(v, v + 3, s.shadowParams);
        return true;
    }
    case kShadowMap:
        return ParseShadowMap();
    case kGlare:
        return ParseGlare();
    default:
        return false;
    }
}

// Checks one name, six required integers and up to six optional ones, and moves the text past
// them; the record is not changed.
bool CFieldExtend::ParseTitle()
{
    const char16_t* message = kKeywords[kTitle].message;
    const char* text = nullptr;
    if (ReadNameArgument(message, false, text) != argument_t::read) {
        return false;
    }
    std::int32_t value = 0;
    for (int index = 0; index < 6; ++index) {
        if (ReadIntegerArgument(message, false, value) != argument_t::read) {
            return false;
        }
    }
    for (int index = 0; index < 6; ++index) {
        const argument_t result = ReadIntegerArgument(message, true, value);
        if (result != argument_t::read) {
            // Running out of optional integers is a normal end of the statement.
            return result == argument_t::ended;
        }
    }
    // With all twelve integers present one more token is taken. A keyword goes back for Parse to
    // handle; anything else is skipped.
    const char* extra = GetToken();
    if (extra != nullptr && IsKeyword(extra)) {
        UngetToken();
    }
    return true;
}

bool CFieldExtend::ParseBackgroundForm()
{
    const char16_t* message = kKeywords[kBgForm].message;
    const char* const* words = kFormWords;
    const int form = ReadWordArgument(message, words);
    if (form < 0) {
        return false;
    }
    setting_->bgForm = form;
    if (form != kLandscape) {
        return true;
    }
    // The present height is the default, so a landscape statement without a number keeps it.
    float height = setting_->landscapeHeight;
    if (ReadRealArgument(message, true, height) == argument_t::failed) {
        return false;
    }
    setting_->landscapeHeight = height;
    return true;
}

// @light reads a colour and then two angles, @light_dir only the angles, and the other three only
// the colour.
bool CFieldExtend::ParseLight(int keyword)
{
    const char16_t* message = kKeywords[keyword].message;
    std::int32_t rgb[3] = {};
    float angles[2] = {};
    if (keyword != kLightDir && !ReadColour(message, rgb)) {
        return false;
    }
    if ((keyword == kLight || keyword == kLightDir) && !ReadReals(message, angles, 2)) {
        return false;
    }
    // Works on a copy of light 0, so the parts a keyword does not name keep their earlier values
    // and several statements can build up one light.
    D3DLIGHT9 light = setting_->lights[0];
    switch (keyword) {
    case kLight:
        light.Diffuse = LightColour(rgb, 1.0f, 1.0f);
        light.Specular = light.Diffuse;
        // Ambient gets a tenth of the colour: a component of 255 gives a diffuse of 1.0 and an
        // ambient of 0.1.
        light.Ambient = LightColour(rgb, 0.1f, 0.1f);
        setting_->lightEnabled[0] = 1;
        break;
    case kLightDiffuse:
        light.Diffuse = LightColour(rgb, 1.0f, 1.0f);
        setting_->lightEnabled[0] = 1;
        break;
    case kLightSpecular:
        light.Specular = LightColour(rgb, 1.0f, 1.0f);
        break;
    case kLightAmbient:
        light.Ambient = LightColour(rgb, 1.0f, 1.0f);
        break;
    default:
        break;
    }
    if (keyword == kLight || keyword == kLightDir) {
        light.Direction = LightDirection(angles[0], angles[1]);
    }
    setting_->lights[0] = light;
    return true;
}

// Both numbers are optional. "@shadowmap 0.5 @fog" stores a strength of 0.5 and the default bias
// 0.01, and pushes @fog back for Parse.
bool CFieldExtend::ParseShadowMap()
{
    float values[2] = {0.7f, 0.01f};
    for (float& value : values) {
        const char* token = GetToken();
        if (token == nullptr) {
            break;
        }
        if (!IsNumber(token)) {
            UngetToken();
            break;
        }
        value = ReadReal(token);
    }
    setting_->shadowMapStrength = values[0];
    setting_->shadowMapBias = values[1];
    return true;
}

// The five arguments are optional but positional: the first one missing ends the reading and the
// rest keep their defaults. "@glare 0.5" gives 0.5, 0, 0.06, 4 directions and 2 steps.
bool CFieldExtend::ParseGlare()
{
    const char16_t* message = kKeywords[kGlare].message;
    float reals[3] = {0.3f, 0.0f, 0.06f};
    std::int32_t counts[2] = {4, 2};
    argument_t result = argument_t::read;
    for (int index = 0; index < 3 && result == argument_t::read; ++index) {
        result = ReadRealArgument(message, true, reals[index]);
    }
    const std::int32_t limits[2] = {kMaxGlareDirections, kMaxGlareSteps};
    for (int index = 0; index < 2 && result == argument_t::read; ++index) {
        result = ReadIntegerArgument(message, true, counts[index]);
        // Zero is accepted for both counts; PrepareGlare takes a zero as a request for no glare.
        if (result == argument_t::read && (counts[index] < 0 || counts[index] > limits[index])) {
            ErrorF(message, CurrentToken());
            return false;
        }
    }
    if (result == argument_t::failed) {
        return false;
    }
    setting_->glareIntensity = reals[0];
    setting_->glareSceneAlpha = reals[1];
    setting_->glareSpread = reals[2];
    setting_->glareDirections = counts[0];
    setting_->glareSteps = counts[1];
    return true;
}
