/*
 * Builds a cut-in's file names, loads up to two pictures and draws them as ten-slot trails around
 * the viewport centre. Without keys the slots keep their first values and Update has no end of its
 * own. With keys, Update has FollowKeys write the current place into slot 0 of each trail and then
 * shifts the slots at each trail tick; Draw reads the slots, FlashLevel and the light planes. The
 * cut-in owns the light planes and must advance and draw them itself, while the streak plane is
 * handed over for registration.
 */
#include "effects/classes/cutin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

#include "base/debug_log.h"
#include "base/file_names.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/state_guards.h"
#include "graphics/device/texture.h"

namespace {

constexpr std::int32_t kCutInPictureKind = 17;

// A letter that can stand in a file name: printable ASCII that separates no path.
bool IsNameLetter(std::int32_t code)
{
    // Both 0 and 0x7F fail this test, which CutInPictureName relies on when it clamps a far-off
    // code to one of them.
    return code > 0x20 && code < 0x7F && code != '\\' && code != '/' && code != ':';
}

void LogBadCutInName(std::int32_t number, std::int32_t letter)
{
    // The set outlives each call, and emplace reports true only for a new pair, so a cut-in
    // started again and again with the same bad pair writes one line.
    static std::set<std::pair<std::int32_t, std::int32_t>> logged;
    if (logged.emplace(number, letter).second)
        DebugPrintf("cut-in picture %d with letter index %d has no file name; no picture is shown", number, letter);
}

}  // namespace

std::u16string CutInPictureName(std::int32_t number, std::int32_t letter, bool withLetter)
{
    // The sum is taken in 64 bits because 'a' + letter can overflow 32. Index 2 gives 'c'; index
    // -5 gives a backslash and is refused; index 1000 is clamped to 0x7F and refused.
    const std::int64_t code = static_cast<std::int64_t>('a') + letter;
    if (number < 0 || (withLetter && !IsNameLetter(static_cast<std::int32_t>(std::clamp<std::int64_t>(code, 0, 0x7F))))) {
        LogBadCutInName(number, letter);
        return {};
    }
    // The longest result, a twelve-character prefix, ten digits, a letter and the terminator, fits
    // in this buffer.
    char text[64];
    // Plain names pad the number to three digits and lettered ones to two: 7 gives cut007 or
    // cutin07c, 123 gives cut123 or cutin123c.
    if (!withLetter)
        std::snprintf(text, sizeof text, number < 1000 ? "effect\\cut%03d" : "effect\\cut%04d", number);
    else
        std::snprintf(text, sizeof text,
                      number < 100 ? "effect\\cutin%02d%c" : number < 1000 ? "effect\\cutin%03d%c" : "effect\\cutin%04d%c",
                      number, static_cast<char>(code));
    char16_t wide[64];
    CopyAnsiToWideName(wide, text);
    return wide;
}

namespace efEffect {
namespace {

D3DXVECTOR2 Lerp2(const D3DXVECTOR2& a, const D3DXVECTOR2& b, float u) { return a + (b - a) * u; }

}  // namespace

// A negative letter selects the plain name for the first picture; a second picture, asked for by a
// nonzero secondNumber, uses the lettered form with the same letter. Only x and y of the position
// count, as pixels from the viewport centre.
CCutIn::CCutIn(std::int32_t number, std::int32_t letter, std::int32_t secondNumber, float opacity,
               const D3DXVECTOR3& position, const D3DXVECTOR2& scale, int, bool mirrored, bool sounds)
    : CEffect(8, ActorEffectFlag ? kUpdateActor : kUpdateOrdinary, 1, 0.0, kRegisterBack),
      DisplayScale(d3dApplication != nullptr ? d3dApplication->pixelScale : 1.0f),
      Opacity(opacity),
      Mirrored(mirrored)
{
    const std::u16string names[2] = {CutInPictureName(number, letter, letter >= 0),
                                     secondNumber != 0 ? CutInPictureName(secondNumber, letter, true) : u""};
    for (std::size_t i = 0; i < 2; ++i) {
        // A skipped slot keeps its null picture, which DrawPicture passes over.
        if (names[i].empty()) continue;
        Pictures[i] = Resources.Picture(names[i], kCutInPictureKind);
        if (Pictures[i] != nullptr) PictureScale[i] = {1.0f, 1.0f};
    }
    for (std::size_t i = 0; i < 2; ++i) {
        // All ten slots start equal, so a cut-in without keys draws its copies exactly on top of
        // one another.
        TrailPositions[i].fill(D3DXVECTOR2(position.x, position.y));
        TrailScales[i].fill(scale);
    }
    if (number == 10) {
        PictureOffset[0] = {-30.0f, 150.0f};
        SpareFactor = -1.5f;
        // Must follow the fill above, which it overwrites: picture 10 starts at its first key with
        // scale 1, whatever position and scale were passed.
        SetupFlyThrough(D3DXVECTOR3(-1.0f, 0.0f, 0.0f), D3DXVECTOR3(-1.0f, 1.0f, 0.0f));
    }
    if (sounds) {
        PlaySE(u"ef70z2", 100, 0.0);
        PlaySE(u"ef906", 100, 0.9);
        PlaySE(u"ef907", 100, 0.9);
    } else {
        PlaySE(u"ef720", 100, 0.0);
    }
}

// Defined here because the header only forward-declares C2DPlane, and destroying the LightPlanes
// pointers needs the complete type.
CCutIn::~CCutIn() = default;

void CCutIn::MakeLightPlane(std::size_t i, float diagonal, float rotation, double lifetime)
{
    const D3DVIEWPORT9 v = d3dApplication != nullptr ? d3dApplication->viewport : D3DVIEWPORT9{};
    const D3DXVECTOR3 centre(static_cast<float>(v.X) + static_cast<float>(v.Width) / 2.0f,
                             static_cast<float>(v.Y) + static_cast<float>(v.Height) / 2.0f, Depth);
    // The second plane has 1.5 times the drift rate, half the alpha (100 against 200) and a clock
    // that starts at 0.1 s, so the two layers do not move in step.
    const float rate = i == 0 ? 1.0f : 1.5f;
    const PrimitiveDesc desc(centre, D3DXVECTOR2(0.6f * diagonal, 0.6f * diagonal), i == 0 ? 0xC8FFFFFFu : 0x64FFFFFFu,
                             {0.0f, 0.0f, i == 0 ? 2.0f : 1.5f, 1.0f}, rotation);
    LightPlanes[i] = std::make_unique<C2DPlane>(desc, lifetime, 5);
    C2DPlane& plane = *LightPlanes[i];
    LoadEffectTexture(plane.Texture, u"cutin");
    plane.SetChannel(kChannelUV, AnimDrift4, EaseSquare, {0.0f, rate, 0.0f, rate});
    Envelope(plane, i == 0 ? 0.25f : 0.5f, 0.75f);
    plane.Elapsed = i == 0 ? 0.0 : 0.1;
}

// Both vectors are normalised, so only their directions matter. The first picture comes in along
// the entry direction and goes out along the exit direction; the second runs the same path
// backwards.
void CCutIn::SetupFlyThrough(const D3DXVECTOR3& entry, const D3DXVECTOR3& exit)
{
    const D3DVIEWPORT9 v = d3dApplication != nullptr ? d3dApplication->viewport : D3DVIEWPORT9{};
    const auto w = static_cast<float>(v.Width);
    const auto h = static_cast<float>(v.Height);
    const float diagonal = std::sqrt(w * w + h * h);
    // Start and end points lie two viewport diagonals from the centre: 800 by 600 has a diagonal
    // of 1000, so the pictures start 2000 pixels away.
    const float far = 2.0f * diagonal;
    D3DXVECTOR3 d1;
    D3DXVECTOR3 d2;
    D3DXVec3Normalize(&d1, &entry);
    D3DXVec3Normalize(&d2, &exit);
    const D3DXVECTOR2 in(d1.x, d1.y);
    const D3DXVECTOR2 out(d2.x, d2.y);
    // Each row gives the positions at the start of its phase, and the next row gives where it
    // ends. For picture 10 the first picture goes from (far, 0) to (40, 0), drifts to (-40, 0) and
    // leaves to the lower left, as y grows downward. The held last row lasts ten trail intervals,
    // about 0.667 s, which brings the sum to 1.8 s.
    Keys = {{0.2666667, EaseSqrt, in * -far, out * far, 0.0f},
            {0.6, EaseLinear, in * -40.0f, in * 40.0f, 0.0f},
            {0.2666667, EaseSquare, in * 40.0f, in * -40.0f, 0.0f},
            {kTrailLength * TrailInterval, nullptr, out * far, in * -far, 1.0f}};
    for (std::size_t i = 0; i < 2; ++i) {
        TrailPositions[i].fill(i == 0 ? Keys[0].position1 : Keys[0].position2);
        TrailScales[i].fill(D3DXVECTOR2(1.0f, 1.0f));
    }
    // The planes last for the three moving phases, about 1.13 s, and not for the held one.
    const double planeLifetime = Keys[0].duration + Keys[1].duration + Keys[2].duration;
    const float slant = std::atan2(d2.y, d2.x);
    for (std::size_t i = 0; i < 2; ++i) MakeLightPlane(i, diagonal, slant + kEffectPi / 2.0f, planeLifetime);
    const D3DXVECTOR3 centre(static_cast<float>(v.X) + w / 2.0f, static_cast<float>(v.Y) + h / 2.0f, 0.0f);
    const PrimitiveDesc desc(centre, D3DXVECTOR2(0.6f * diagonal, 0.6f * diagonal), 0x80FFFFFFu,
                             {0.1f, 0.6f, 0.4f, 1.4f}, slant + kEffectPi);
    if (CBillboard* streak = RegisterTexturedPrimitive(u"effect06", new C2DPlane(desc, planeLifetime, 5)))
        Envelope(*streak, 0.25f, 0.75f);
}

// Finds the key that covers t by adding up durations, then sets FlashLevel and slot 0 of both
// trails; the older slots are left to Update. A key without easing catches any later t.
void CCutIn::FollowKeys(double t)
{
    double start = 0.0;
    for (std::size_t i = 0; i < Keys.size(); ++i) {
        const key_t& key = Keys[i];
        if (t < start + key.duration || key.ease == nullptr) {
            // The blend below reads key i + 1, so the last key has to be held even if it has an
            // easing.
            if (key.ease == nullptr || i + 1 >= Keys.size()) {
                TrailPositions[0][0] = key.position1;
                TrailPositions[1][0] = key.position2;
                FlashLevel = key.flash;
                return;
            }
            const auto u = static_cast<float>((t - start) / key.duration);
            const float e = key.ease(u);
            TrailPositions[0][0] = Lerp2(key.position1, Keys[i + 1].position1, e);
            TrailPositions[1][0] = Lerp2(key.position2, Keys[i + 1].position2, e);
            // The flash follows the plain fraction, not the eased one: t = 1.0 is (1.0 - 0.8667) /
            // 0.2667 = 0.5 of the way through the third key, so the flash is 0.5.
            FlashLevel = key.flash + (Keys[i + 1].flash - key.flash) * u;
            return;
        }
        start += key.duration;
    }
}

void CCutIn::AdvancePlanes(double dt)
{
    for (auto& plane : LightPlanes) {
        if (plane == nullptr) continue;
        // The clock is advanced here before the plane's own Update. A plane that reports its end
        // is freed, and both this loop and Draw skip the null it leaves.
        plane->Elapsed += dt;
        if (plane->Elapsed >= 0.0 && !plane->Update(dt)) plane.reset();
    }
}

bool CCutIn::Update(double dt)
{
    if (!Keys.empty()) {
        double total = 0.0;
        for (const key_t& key : Keys) total += key.duration;
        if (Elapsed >= total) return false;
        FollowKeys(Elapsed);
    }
    AdvancePlanes(dt);
    // Slot 0 is already up to date, so slot 1 receives this frame's place. A long frame with
    // several ticks shifts several times and repeats that place.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, TrailInterval); n > 0; --n) {
        for (std::size_t i = 0; i < 2; ++i) {
            // The ranges overlap and move towards the end, so the copy must run from the back; a
            // forward copy would spread slot 0 over the whole trail.
            std::copy_backward(TrailPositions[i].begin(), TrailPositions[i].end() - 1, TrailPositions[i].end());
            std::copy_backward(TrailScales[i].begin(), TrailScales[i].end() - 1, TrailScales[i].end());
        }
    }
    return true;
}

// Draws copy j of one picture. It uses d3dApplication unchecked, as Draw has already returned if
// that is null.
void CCutIn::DrawPicture(std::size_t which, std::uint32_t j, std::uint32_t colour) const
{
    D3DTexture* picture = Pictures[which];
    if (picture == nullptr || picture->imageHeight == 0) return;
    const D3DVIEWPORT9 v = d3dApplication->viewport;
    const auto width = static_cast<float>(picture->imageWidth);
    const auto height = static_cast<float>(picture->imageHeight);
    // Mirrored: the source runs from the right edge back to the left, whatever the sampler's
    // address mode; the destination keeps its place and size.
    const D3DRECTF source = Mirrored ? D3DRECTF{width, 0.0f, 0.0f, height} : D3DRECTF{0.0f, 0.0f, width, height};
    const float aspect = width / height;
    const D3DXVECTOR2 s = TrailScales[which][j];
    const D3DXVECTOR2 p = TrailPositions[which][j];
    // The height is 1024 pixels times the scales whatever the image's resolution, and the width
    // follows the aspect: a 512 by 1024 image at scale 1 has half extents of 256 and 512.
    const float hx = s.x * PictureScale[which].x * DisplayScale * 512.0f * aspect;
    const float hy = s.y * PictureScale[which].y * DisplayScale * 512.0f;
    // The offset scales with the picture, while the trail position does not. Offset and edges are
    // truncated separately, so their sums are whole pixels.
    const float dx = std::trunc(s.x * PictureScale[which].x * DisplayScale * PictureOffset[which].x +
                                static_cast<float>(v.Width) / 2.0f + static_cast<float>(v.X));
    const float dy = std::trunc(s.y * PictureScale[which].y * DisplayScale * PictureOffset[which].y +
                                static_cast<float>(v.Height) / 2.0f + static_cast<float>(v.Y));
    const D3DRECTF destination{std::trunc(p.x - hx) + dx, std::trunc(p.y - hy) + dy, std::trunc(p.x + hx) + dx,
                               std::trunc(p.y + hy) + dy};
    D3D_DrawTexture(picture, destination, &source, colour, 0.0f);
    // A second pass adds the picture again in a grey of the flash level, 0.5 giving 127. It keeps
    // the first pass's alpha, so it fades out with the picture.
    if (FlashLevel > 0.0f) {
        using namespace rothmel::device_state;
        stage_state_guard_t brighten({0, D3DTSS_COLOROP}, D3DTOP_MODULATE4X);
        render_state_guard_t add(D3DRS_DESTBLEND, D3DBLEND_ONE);
        const auto level = static_cast<std::uint32_t>(FlashLevel * 255.0f);
        D3D_DrawTexture(picture, destination, &source, (colour & 0xFF000000u) | level << 16 | level << 8 | level, 0.0f);
    }
}

bool CCutIn::Draw()
{
    // Without the first picture nothing is drawn, not even the second picture or the light planes.
    if (Opacity == 0.0f || Pictures[0] == nullptr || d3dApplication == nullptr) return true;
    D3DXVECTOR3 depth(d3dApplication->lookAt.x, d3dApplication->lookAt.y, Depth);
    D3DXVec3TransformCoord(&depth, &depth, &d3dApplication->viewProj);
    // D3D_ScreenDepth is shared with other drawing, so the old value is put back before returning.
    const float savedDepth = D3D_ScreenDepth;
    if (std::isfinite(depth.z)) D3D_ScreenDepth = depth.z;  // a camera without a projection keeps the 2-D depth
    {
        using namespace rothmel::device_state;
        stage_state_guard_t colourOp({0, D3DTSS_COLOROP}, D3DTOP_MODULATE);
        render_state_guard_t source(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        render_state_guard_t destination(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        render_state_guard_t zEnable(D3DRS_ZENABLE, 0);
        render_state_guard_t zWrite(D3DRS_ZWRITEENABLE, 0);
        for (const auto& plane : LightPlanes) {
            if (plane == nullptr) continue;
            sampler_state_guard_t wrapU({0, D3DSAMP_ADDRESSU}, D3DTADDRESS_WRAP);
            sampler_state_guard_t wrapV({0, D3DSAMP_ADDRESSV}, D3DTADDRESS_WRAP);
            render_state_guard_t add(D3DRS_DESTBLEND, D3DBLEND_ONE);
            plane->Position.z = depth.z;
            plane->Draw();
        }
        // The picture holds until the flash is half up and then fades: 0.75 gives 0.5, and 1, the
        // level of the held key, gives 0.
        const float k = FlashLevel < 0.5f ? 1.0f : 2.0f - 2.0f * FlashLevel;
        // Oldest copy first, so that the current one ends on top, and at each step the first
        // picture covers the second.
        for (std::uint32_t j = kTrailLength; j-- > 0;) {
            const float e = static_cast<float>(kTrailLength - j) / static_cast<float>(kTrailLength);
            std::uint32_t rgb = 0;
            for (int c = 0; c < 3; ++c) {
                const float x = std::clamp((Tint[c] + e * (1.0f - Tint[c])) * 255.0f + 0.5f, 0.0f, 255.0f);
                rgb = rgb << 8 | static_cast<std::uint32_t>(x);
            }
            // Slot 0 gets 255 at full opacity, while the copies get 0.4 of their share: slot 1
            // about 92, slot 9 about 10. The clamp keeps the value within a byte before the shift.
            const float alpha = std::clamp(255.0f * e * Opacity * k * (j > 0 ? 0.4f : 1.0f), 0.0f, 255.0f);
            const std::uint32_t colour = static_cast<std::uint32_t>(alpha) << 24 | rgb;
            DrawPicture(1, j, colour);
            DrawPicture(0, j, colour);
        }
    }
    D3D_ScreenDepth = savedDepth;
    return true;
}

}  // namespace efEffect

efEffect::CCutIn* PlayCutIn(std::int32_t number, std::int32_t letter, float scale, std::int32_t side, bool sounds)
{
    // The CCutIn constructor reads the flag to choose its update group, so it has to be set before
    // the object is made.
    const bool saved = ActorEffectFlag;
    ActorEffectFlag = true;
    auto* cutIn = new efEffect::CCutIn(number, letter, 0, 1.0f, D3DXVECTOR3(0.0f, 0.0f, 0.0f),
                                       D3DXVECTOR2(scale, scale), 0, side < 0, sounds);
    ActorEffectFlag = saved;
    return cutIn;
}
