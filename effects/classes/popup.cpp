/*
 * Turns one pop-up request into independent billboards. The constructors only record the kind and
 * split a number into digits; the first Update reads the camera, picks a scale, spawns either
 * digits or a label, and ends the task. Motion, size and fading are then set as channels on each
 * particle, driven by the easings at the end. Later camera moves no longer affect the chosen scale
 * or the row's direction.
 */
#include "effects/classes/popup.h"

#include <cmath>
#include <cstdlib>

#include "effects/framework/billboard.h"
#include "effects/framework/easing.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/vertex_manager.h"

namespace efEffect {
namespace {

constexpr std::int32_t kPopupRenderType = 8;
constexpr std::int32_t kColourRows = 5;
constexpr double kDigitLifetime = 0.7;
constexpr double kLabelLifetime = 1.2;
constexpr double kGlowLifetime = 0.5;
constexpr std::uint32_t kGlowColour = 0x28FFFFFFu;
// Beyond this camera distance pop-ups grow with it, keeping their size on screen.
constexpr float kNearDistance = 40.0f;

// The camera's horizontal right: along x when it looks straight down or up.
D3DXVECTOR3 PopupRightAxis()
{
    const D3DXVECTOR3& d = EffectView::Instance().Direction;
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    // Written as a negation so that a NaN length takes the fallback as well as a zero one.
    if (!(length > 0.0f)) return {1.0f, 0.0f, 0.0f};
    return {d.z / length, 0.0f, -d.x / length};
}

// The sheet's cell of digit d in row k: ten columns of 32 pixels, rows of 40, the last 32 high.
std::array<float, 4> DigitCell(std::int32_t d, std::int32_t k)
{
    // Cells are inset by a pixel so that filtering does not pick up the neighbours. Digit 3 in row
    // 1 spans pixels 97 to 127 and 41 to 79; the last row ends at 192, exactly the sheet's edge.
    const float left = static_cast<float>(32 * d + 1) / 320.0f;
    const float right = static_cast<float>(32 * d + 31) / 320.0f;
    const float top = static_cast<float>(40 * k + 1) / 192.0f;
    const float bottom = static_cast<float>(40 * k + (k == kColourRows - 1 ? 32 : 39)) / 192.0f;
    return {left, top, right, bottom};
}

CBillboard* NewPopupParticle(const char16_t* texture, const D3DXVECTOR3& at, float w, float h, std::uint32_t colour,
                             double lifetime, const std::array<float, 4>& uv = {0.0f, 0.0f, 1.0f, 1.0f})
{
    CBillboard* particle =
        RegisterTexturedPrimitive(texture, new CBillboard(PrimitiveDesc(at, D3DXVECTOR2(w, h), colour, uv), lifetime,
                                                          kPopupRenderType));
    // Without the depth test, scenery in front of the unit cannot hide the pop-up.
    if (particle != nullptr) particle->DepthTest = false;
    return particle;
}

}  // namespace

CPopup::CPopup(const D3DXVECTOR3& position, std::int32_t kind)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot), position_(position), kind_(kind)
{
    // The number constructor delegates here first, so this fill comes before its digits are
    // written.
    digits_.fill(-1);
}

CPopup::CPopup(const D3DXVECTOR3& position, std::int32_t number, std::int32_t kind, bool large)
    : CPopup(position, kind)
{
    large_ = large;
    // As 64 bits, so that the lowest integer keeps its magnitude.
    std::int64_t value = std::llabs(static_cast<std::int64_t>(number));
    // The body runs before the test so that 0 still gives one digit; 305 is stored as 5, 0, 3. Ten
    // places hold every 32-bit magnitude, the largest being 2147483648.
    do {
        digits_[digitCount_++] = static_cast<std::int32_t>(value % 10);
        value /= 10;
    } while (value != 0 && digitCount_ < kPopupMaxDigits);
}

bool CPopup::Update(double)
{
    const float distance = EffectView::Instance().Distance;
    float s = large_ ? 1.5f : 1.0f;
    // At a distance of 60 a small number gets 1.5 and a large one 2.25.
    if (distance > kNearDistance) s *= distance / kNearDistance;
    if (kind_ >= 0 && kind_ < kColourRows) {
        SpawnDigits(s);
    } else if (kind_ == kPopupMiss || kind_ == kPopupLevelUp) {
        // Not continuous at the near distance: 3.5 up to it, 2.625 just beyond.
        SpawnLabel(s, distance > kNearDistance ? 2.625f * distance / kNearDistance : 3.5f);
    }
    return false;
}

void CPopup::SpawnDigits(float s)
{
    const D3DXVECTOR3 right = PopupRightAxis();
    const float w = 0.84f * 0.93f * s;
    const float h = 1.05f * 0.93f * s;
    for (; nextDigit_ < digitCount_; ++nextDigit_) {
        // Centres the row on the position. Three digits at scale 1 get offsets 1.12, 0 and -1.12;
        // the least significant comes first and so lands rightmost.
        const float offset = static_cast<float>(digitCount_ - 1) * 0.56f * s - static_cast<float>(nextDigit_) * 1.12f * s;
        const D3DXVECTOR3 at = position_ + right * offset;
        const std::array<float, 4> uv = DigitCell(digits_[nextDigit_], kind_);
        if (large_) {
            CBillboard* digit = NewPopupParticle(u"bt_number", at + D3DXVECTOR3(0.0f, 0.75f * s, 0.0f), 3.0f * w,
                                                 3.0f * h, 0xFFFFFFFFu, kDigitLifetime, uv);
            // A digit that fails leaves a gap, since the others' offsets depend only on their
            // index.
            if (digit == nullptr) continue;
            // Starts at three times the final size and shrinks ever faster until the easing
            // reaches 1 at t = 0.2, which makes the slam.
            digit->SetChannel(kChannelSize, AnimLerp2, EaseSquareIn20, {w, h});
            digit->SetChannel(kChannelAlpha, AnimEnvelope1, EaseLinear, {0.2f}, {0.75f});
        } else {
            CBillboard* digit = NewPopupParticle(u"bt_number", at, w, h, 0xFFFFFFFFu, kDigitLifetime, uv);
            if (digit == nullptr) continue;
            digit->SetChannel(kChannelPosition, AnimDrift3, EaseSqrt, {0.0f, 1.5f * s, 0.0f});
            digit->SetChannel(kChannelAlpha, AnimEnvelope1, EaseLinear, {0.0f}, {0.75f});
        }
    }
}

void CPopup::SpawnLabel(float s, float u)
{
    const char16_t* texture = kind_ == kPopupMiss ? u"bt_miss" : u"B_lvup";
    if (CBillboard* label = NewPopupParticle(texture, position_, u / 2.0f, u / 4.0f, 0xFFFFFFFFu, kLabelLifetime)) {
        // The easing settles at 0.5, so the label comes to rest 1.5 * s up, half the drift given
        // here.
        label->SetChannel(kChannelPosition, AnimDrift3, EasePopBounce, {0.0f, 3.0f * s, 0.0f});
        label->SetChannel(kChannelSize, AnimLerp2, EaseRamp30, {u, u / 2.0f});
        label->SetChannel(kChannelAlpha, AnimEnvelope1, EaseLinear, {0.0f}, {0.8f});
    }
    const int glows = kind_ == kPopupMiss ? 1 : 2;
    for (int j = 0; j < glows; ++j) {
        // Placed where the label comes to rest; changing that drift or its easing means moving the
        // glow too.
        CBillboard* glow = NewPopupParticle(texture, position_ + D3DXVECTOR3(0.0f, 1.5f * s, 0.0f), u, u / 2.0f,
                                            kGlowColour, kGlowLifetime);
        if (glow == nullptr) continue;
        // Negative time delays the glow. 0.36 s is 0.3 of the label's 1.2 s life, when it has
        // reached full size and finished its first drop; a second glow follows 0.1 s later.
        glow->Elapsed = -(0.36 + 0.1 * j);
        glow->SetChannel(kChannelSize, AnimLerp2, EaseSqrt, {2.0f * u, u});
        glow->SetChannel(kChannelAlpha, AnimEnvelope1, EaseLinear, {0.0f}, {0.5f});
    }
}

}  // namespace efEffect

float EasePopBounce(double t)
{
    constexpr double kPi = 3.14159265358979323846;
    if (t < 0.3) {
        const double u = t / 0.3;
        const double a = std::fabs(std::sin(kPi * u));
        // Both halves give 1 at u = 0.5, so the curve has no jump; the second squeezes the sine's
        // fall into 1 to 0.5 instead of 1 to 0.
        return static_cast<float>(u < 0.5 ? a : 0.5 + 0.5 * a);
    }
    if (t < 0.5) return static_cast<float>(0.5 + 0.25 * std::fabs(std::sin(kPi * (t - 0.3) / 0.2)));
    return 0.5f;
}

float EaseRamp30(double t) { return t < 0.3 ? static_cast<float>(t / 0.3) : 1.0f; }

float EaseSquareIn20(double t)
{
    if (!(t < 0.2)) return 1.0f;
    const double u = t / 0.2;
    return static_cast<float>(u * u);
}
