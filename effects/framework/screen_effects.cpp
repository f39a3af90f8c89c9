/*
 * Runs short tasks off their Elapsed time, with Update returning false once a task is through. A
 * screen fade computes its colour from an envelope at the moment it is drawn. Lights enter a
 * shared list on construction and leave it on destruction; BindAll walks that list to hand out
 * device light slots, and CLight::Update rescales range and attenuation while a light fades. A
 * CAutoLight starts the fade-out of its CLight, after which the light ends by itself.
 */
#include "effects/framework/screen_effects.h"

#include <algorithm>
#include <cfloat>

#include "graphics/device/d3d_application.h"
#include "graphics/device/state_guards.h"

namespace efEffect {

// --- CScreenFade ----------------------------------------------------------------------------------

CScreenFade::CScreenFade(std::uint32_t colour, double duration, float fadeInEnd, float fadeOutStart)
    : CEffect(8, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      Duration(duration),
      Color(colour),
      StartAlpha(static_cast<std::int32_t>(colour >> 24))
{
    Fade.motion = AnimEnvelope1;
    Fade.ease.function = EaseLinear;
    Fade.a[0] = fadeInEnd;
    Fade.b[0] = fadeOutStart;
}

bool CScreenFade::Update(double) { return Elapsed < Duration; }

std::uint32_t CScreenFade::CurrentColor() const
{
    // From a start of 1 the channel yields a plain factor for the alpha: StartAlpha 128 at 0.5
    // gives 64. The test against 0 keeps negative values out of the unsigned cast, and the limit
    // of 255 keeps the alpha within its byte.
    const float start = 1.0f;
    float factor = 0.0f;
    Fade.motion(&factor, &start, Elapsed, Duration, Fade.ease, Fade.a.data(), Fade.b.data());
    const float scaled = static_cast<float>(StartAlpha) * factor;
    const std::uint32_t alpha = scaled > 0.0f ? std::min(255u, static_cast<std::uint32_t>(scaled)) : 0u;
    std::uint32_t colour = (Color & 0x00FFFFFFu) | alpha << 24;
    // The darken blend in Draw multiplies the screen by one minus the source colour and does not
    // read alpha, so the alpha has to be worked into the colour.
    if (BlendMode == kFadeDarken) colour = PremultiplyAlpha(colour);
    return colour;
}

bool CScreenFade::Draw()
{
    using namespace rothmel::device_state;
    stage_state_guard_t colourOp({0, D3DTSS_COLOROP}, D3DTOP_MODULATE, set_when::read);
    render_state_guard_t source(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA, set_when::read);
    render_state_guard_t destination(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA, set_when::read);
    render_state_guard_t zEnable(D3DRS_ZENABLE, 0, set_when::read);
    render_state_guard_t zWrite(D3DRS_ZWRITEENABLE, 0, set_when::read);
    if (IDirect3DDevice9* device = D3D_Device()) {
        // These two modes replace the blend factors set above; another mode keeps plain alpha
        // blending. Additive adds the colour weighted by its alpha, darken adds nothing and dims
        // what is there.
        if (BlendMode == kFadeAdditive) {
            device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        } else if (BlendMode == kFadeDarken) {
            device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
            device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCCOLOR);
        }
    }
    D3D_ColorFill(nullptr, CurrentColor());
    return true;
}

// --- CFieldFade -----------------------------------------------------------------------------------

CFieldFade::CFieldFade(double duration, float value, double delay)
    : CEffect(kDefaultEffectLayer, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      Duration(duration),
      Delay(delay),
      Values{1.0f, value}
{
}

bool CFieldFade::Update(double)
{
    // A zero duration is caught before the division and ends the task with the delay. With Delay 1
    // and Duration 2 the end comes at Elapsed 3.
    if (Elapsed < Delay) return true;
    if (Duration == 0.0) return false;
    return (Elapsed - Delay) / Duration < 1.0;
}

// --- CLight ---------------------------------------------------------------------------------------

namespace {

// The pointers do not own their lights; the constructor and destructor of CLight keep the list in
// step.
std::list<CLight*>& Lights()
{
    static std::list<CLight*> lights;
    return lights;
}

// Direct3D answers D3DERR_INVALIDCALL for an index on which no light was ever set, so that counts
// as free.
bool SlotFree(IDirect3DDevice9* device, std::uint32_t index)
{
    std::int32_t enabled = 0;
    const HRESULT result = device->GetLightEnable(index, &enabled);
    return result == D3DERR_INVALIDCALL || (SUCCEEDED(result) && enabled == 0);
}

bool Bind(IDirect3DDevice9* device, std::uint32_t index, const D3DLIGHT9& light)
{
    return SUCCEEDED(device->SetLight(index, &light)) && SUCCEEDED(device->LightEnable(index, true));
}

}  // namespace

CLight::CLight(const D3DXVECTOR3& position, const float* rgba, float radius, double fadeIn)
    : CEffect(kDefaultEffectLayer, kUpdateOrdinary, 1, 0.0, kRegisterSlot), Radius(radius), FadeIn(fadeIn)
{
    Light.Type = D3DLIGHT_POINT;
    const D3DCOLORVALUE colour{rgba[0], rgba[1], rgba[2], rgba[3]};
    Light.Diffuse = Light.Specular = Light.Ambient = colour;
    Light.Position = {position.x, position.y, position.z};
    Light.Falloff = 1.0f;
    Lights().push_back(this);
}

CLight::~CLight()
{
    Lights().remove(this);
    ReleaseDeviceLight(DeviceIndex);
}

const std::list<CLight*>& CLight::LiveLights() { return Lights(); }

bool CLight::Update(double)
{
    float level = 0.0f;
    // Once FadeOut is set it takes over from the fade-in, and Elapsed then counts along the
    // fade-out. When that is over, the light ends only if FadingOut is set. At 0.5 seconds, a fade
    // of 2 seconds gives level 0.25 going in and 0.75 going out.
    if (FadeOut != 0.0) {
        if (FadeOut < Elapsed) return !FadingOut;
        level = 1.0f - static_cast<float>(std::min(1.0, Elapsed / FadeOut));
    } else {
        if (FadeIn == 0.0) return true;
        level = static_cast<float>(std::min(1.0, Elapsed / FadeIn));
    }
    // Stored before easing, because CAutoLight converts it back into a time on the linear fade.
    Level = level;
    const float k = Ease(level);
    // Direct3D uses no range or attenuation for directional lights.
    if (Light.Type == D3DLIGHT_DIRECTIONAL) return true;
    const float s = k * Radius;
    // Radius 10 at k = 0.5 gives s = 5, a Range of about 49.3 and an Attenuation1 of about 0.25.
    // An s of 0 would divide by zero, so the light is put out with no range and the largest
    // attenuation.
    if (s != 0.0f) {
        Light.Range = s * 9.869605f;
        Light.Attenuation0 = 1.0f;
        Light.Attenuation1 = 6.2831855f / (s * s);
        Light.Attenuation2 = Light.Attenuation1 * AttenuationScale;
    } else {
        Light.Range = 0.0f;
        Light.Attenuation0 = Light.Attenuation1 = Light.Attenuation2 = FLT_MAX;
    }
    return true;
}

void CLight::BindAll()
{
    IDirect3DDevice9* device = D3D_Device();
    if (device == nullptr || d3dApplication == nullptr) return;
    const std::uint32_t maximum = d3dApplication->caps.MaxActiveLights;
    for (CLight* light : Lights()) {
        if (light->DeviceIndex != -1) {
            // A light that fails to bind drops its index and looks for a slot again at the next
            // call.
            if (!Bind(device, static_cast<std::uint32_t>(light->DeviceIndex), light->Light)) light->DeviceIndex = -1;
            continue;
        }
        std::uint32_t index = 1;
        while (index < maximum && !SlotFree(device, index)) ++index;
        // Goes on instead of stopping, since later lights in the list may hold slots that must be
        // set again. A light left out tries anew at the next call.
        if (index >= maximum) continue;
        light->DeviceIndex = Bind(device, index, light->Light) ? static_cast<std::int32_t>(index) : -1;
    }
}

// --- CAutoLight -----------------------------------------------------------------------------------

CAutoLight::CAutoLight(CLight* light, double litUntil, double fadeOut)
    : CEffect(kDefaultEffectLayer, kUpdateOrdinary, 1, 0.0, kRegisterSlot), Light(light), LitUntil(litUntil), FadeOut(fadeOut)
{
}

bool CAutoLight::Update(double)
{
    if (Elapsed < LitUntil) return true;
    Light->FadeOut = FadeOut;
    Light->FadingOut = true;
    // Enters the fade-out where its level equals the present one, so an unfinished fade-in does
    // not jump: Level 0.5 and FadeOut 2 give Elapsed 1, and 1 - 1 / 2 is 0.5 again. The light must
    // still exist here.
    Light->Elapsed = (1.0 - Light->Level) * FadeOut;
    return false;
}

}  // namespace efEffect

efEffect::CScreenFade* NewScreenFade(std::uint32_t colour, double duration, float fadeInEnd, float fadeOutStart)
{
    return new efEffect::CScreenFade(colour, duration, fadeInEnd, fadeOutStart);
}

efEffect::CFieldFade* NewFieldFade(double duration, float value, double delay)
{
    if (duration == 0.0 && delay == 0.0) return nullptr;
    return new efEffect::CFieldFade(duration, value, delay);
}

efEffect::CAutoLight* NewAutoLight(const D3DXVECTOR3& position, const float* rgba, float radius, double fadeIn,
                                   double hold, double fadeOut)
{
    // The caller receives the controlling task and reaches the light through its Light member.
    auto* light = new efEffect::CLight(position, rgba, radius, fadeIn);
    return new efEffect::CAutoLight(light, fadeIn + hold, fadeOut);
}

void ReleaseDeviceLight(std::int32_t& deviceIndex)
{
    if (deviceIndex == -1) return;
    // The index is forgotten even without a device, and a second call finds -1 and does nothing.
    if (IDirect3DDevice9* device = D3D_Device()) device->LightEnable(static_cast<std::uint32_t>(deviceIndex), false);
    deviceIndex = -1;
}
