/*
 * Feeds a field effect with the transforms, lights, material, fog and textures of a draw, most of
 * them read back from the device's own states. SelectTechnique opens the effect and its pass,
 * SetMaterialParameters fills and commits the parameters, and EndTechnique closes both, so the
 * calls belong in that order around a draw. FoldShadow only remembers a shadow map; BindShadow
 * sends it along with the parameters of the materials that follow.
 */
#include "graphics/field/field_shader.h"

#include <bit>

#include "graphics/device/d3d_application.h"
#include "graphics/device/resource_lock.h"
#include "graphics/device/shader.h"
#include "graphics/device/texture.h"
#include "graphics/field/render_state_value.h"
#include "graphics/field/shadow_map.h"

namespace {

field_light_record_t LightOff()
{
    field_light_record_t off{};
    off.Type = static_cast<D3DLIGHTTYPE>(kLightOff);
    off.Attenuation0 = 1.0f;
    return off;
}

D3DXVECTOR4 ColourVector(std::uint32_t argb)
{
    // Alpha is dropped and w is 0: 0xFF336699 gives (0.2, 0.4, 0.6, 0).
    return D3DXVECTOR4(static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                       static_cast<float>(argb & 0xFF) / 255.0f, 0.0f);
}

// (end / (end − start), −1 / (end − start)) of linear fog: the factor is x + y × view depth.
D3DXVECTOR4 FogVector(IDirect3DDevice9* device)
{
    if (RenderStateValue(device, D3DRS_FOGENABLE) == 0) return D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    // The device keeps these floats as raw bits in a DWORD, so they are reinterpreted, not
    // converted.
    const float start = std::bit_cast<float>(RenderStateValue(device, D3DRS_FOGSTART));
    const float end = std::bit_cast<float>(RenderStateValue(device, D3DRS_FOGEND));
    // An empty range fogs nothing rather than dividing by zero.
    if (end == start) return D3DXVECTOR4(1.0f, 0.0f, 0.0f, 0.0f);
    // For start 100 and end 300 this is (1.5, -0.005): the factor is 1 at depth 100, 0.5 at 200
    // and 0 at 300.
    return D3DXVECTOR4(end / (end - start), -1.0f / (end - start), 0.0f, 0.0f);
}

} // namespace

std::array<field_light_record_t, 8> ObjectSpaceLights(IDirect3DDevice9* device, const D3DXMATRIX& world, bool lighting)
{
    std::array<field_light_record_t, 8> records;
    records.fill(LightOff());
    D3DXMATRIX inverse;
    // A world matrix that cannot be inverted, such as one with a zero scale, leaves the lights in
    // world space.
    if (D3DXMatrixInverse(&inverse, nullptr, &world) == nullptr) D3DXMatrixIdentity(&inverse);
    const std::uint32_t maxLights = d3dApplication != nullptr ? d3dApplication->caps.MaxActiveLights : 8;
    std::size_t on = 0;
    for (std::uint32_t i = 0; i < records.size(); ++i) {
        std::int32_t enabled = 0;
        if (FAILED(device->GetLightEnable(i, &enabled))) enabled = 0;
        field_light_record_t light{};
        // Skipped lights leave no gap: with lights 0 and 3 enabled, they land in records 0 and 1
        // and the rest stay off. LightSet depends on this packing.
        if (enabled == 0 || i >= maxLights || FAILED(device->GetLight(i, &light))) continue;
        D3DXVECTOR4 direction(light.Direction.x, light.Direction.y, light.Direction.z, 0.0f);
        // With w 0 the translation does not touch a direction, while the position below takes w 1.
        // The direction is normalised afterwards because a scaled world changes its length.
        D3DXVec4Transform(&direction, &direction, &inverse);
        D3DXVECTOR3 unit(direction.x, direction.y, direction.z);
        D3DXVec3Normalize(&unit, &unit);
        D3DXVECTOR4 position(light.Position.x, light.Position.y, light.Position.z, 1.0f);
        D3DXVec4Transform(&position, &position, &inverse);
        light.Direction = {unit.x, unit.y, unit.z};
        light.Position = {position.x, position.y, position.z};
        if (!lighting) {
            light.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
            light.Specular = {0.0f, 0.0f, 0.0f, 0.0f};
            light.Ambient = {0.0f, 0.0f, 0.0f, 0.0f};
        }
        // Fields a type does not need are overwritten with fixed values. A point light keeps its
        // attenuation and a spot light its cone, while a directional light uses Theta and Phi as a
        // lighting flag instead of angles.
        switch (light.Type) {
        case D3DLIGHT_POINT:
            light.Direction = {0.0f, 0.0f, 0.0f};
            light.Range = 1.0f;
            light.Falloff = light.Theta = light.Phi = 0.0f;
            break;
        case D3DLIGHT_SPOT:
            light.Attenuation0 = 1.0f;
            light.Attenuation1 = light.Attenuation2 = 0.0f;
            break;
        case D3DLIGHT_DIRECTIONAL:
            light.Position = {0.0f, 0.0f, 0.0f};
            light.Range = light.Falloff = 0.0f;
            light.Attenuation0 = 1.0f;
            light.Attenuation1 = light.Attenuation2 = 0.0f;
            // Theta 1 tells the shader to light without shading.
            light.Theta = lighting ? 0.0f : 1.0f;
            light.Phi = lighting ? 1.0f : 0.0f;
            break;
        default:
            // This continues the loop, not the switch, so a light of unknown type takes no record.
            continue;
        }
        records[on++] = light;
    }
    return records;
}

field_light_set_t LightSet(const std::array<field_light_record_t, 8>& records)
{
    field_light_set_t set;
    for (const field_light_record_t& record : records) {
        if (static_cast<std::uint32_t>(record.Type) == kLightOff) break;
        ++set.count;
        // A spot light sets this too: anything not directional has a position.
        set.points = set.points || record.Type != D3DLIGHT_DIRECTIONAL;
    }
    return set;
}

std::int32_t WholeShinePower(float power)
{
    // The negated test also turns away NaN, for which both comparisons are false.
    if (!(power >= 1.0f && power <= static_cast<float>(kMostWholeShinePower))) return 0;
    const auto whole = static_cast<std::int32_t>(power);
    return static_cast<float>(whole) == power ? whole : 0;
}

SFieldShader::~SFieldShader()
{
    if (effect != nullptr) {
        // The effect is ended while still alive if it is the active one; only then is the
        // reference given up.
        if (D3D_ActiveShader() == effect) effect->End();
        effect->Release();
    }
}

HRESULT SFieldShader::SelectTechnique(std::int32_t type)
{
    if (type < 0 || type >= kFieldTechniqueCount || effect == nullptr || effect->effect == nullptr) return E_FAIL;
    techniqueType = type;
    ID3DXEffect* fx = effect->effect;
    D3DXHANDLE technique = fx->GetTechniqueByName(kFieldTechniqueNames[static_cast<std::size_t>(type)]);
    if (technique == nullptr) return E_FAIL;
    HRESULT hr = fx->SetTechnique(technique);
    if (FAILED(hr)) return hr;
    hr = effect->Begin();
    if (FAILED(hr)) return hr;
    // On success the pass is left open for the draws, and EndTechnique must close it.
    return fx->BeginPass(0);
}

HRESULT SFieldShader::SetMaterialParameters(D3DTexture* decal, D3DTexture* normalMap, D3DTexture* reflectMap,
                                            D3DTexture* cubeMap, D3DTexture* underMap, float waterWave,
                                            float underWave, float heightScale)
{
    IDirect3DDevice9* device = D3D_Device();
    if (device == nullptr || effect == nullptr || effect->effect == nullptr) return E_FAIL;
    ID3DXEffect* fx = effect->effect;
    D3DXMATRIX world;
    D3DXMATRIX view;
    device->GetTransform(D3DTS_WORLD, &world);
    device->GetTransform(D3DTS_VIEW, &view);
    D3DXMATRIX worldView;
    D3DXMatrixMultiply(&worldView, &world, &view);
    fx->SetMatrix("mWV", &worldView);
    D3DXMATRIX inverse;
    if (D3DXMatrixInverse(&inverse, nullptr, &worldView) == nullptr) D3DXMatrixIdentity(&inverse);
    D3DXVECTOR4 eye(0.0f, 0.0f, 0.0f, 1.0f);
    // The eye is the origin of view space; the inverse world-view matrix carries it into object
    // space, the space of the lights.
    D3DXVec4Transform(&eye, &eye, &inverse);
    fx->SetVector("vEyePos", &eye);

    const bool lighting = RenderStateValue(device, D3DRS_LIGHTING) != 0;
    const D3DXVECTOR4 zero(0.0f, 0.0f, 0.0f, 0.0f);
    const D3DXVECTOR4 ambient = lighting ? ColourVector(RenderStateValue(device, D3DRS_AMBIENT)) : zero;
    fx->SetVector("AmbientColor", &ambient);
    const std::array<field_light_record_t, 8> lights = ObjectSpaceLights(device, world, lighting);
    fx->SetValue("LightObj", lights.data(), kLightBlockBytes);
    const field_light_set_t set = LightSet(lights);
    fx->SetInt("LightCount", set.count);
    fx->SetBool("PointLights", set.points);
    fx->SetBool("Unlit", !lighting);

    D3DMATERIAL9 material{};
    device->GetMaterial(&material);
    fx->SetValue("Material", &material, sizeof material);
    const D3DXVECTOR4 specular =
        lighting ? D3DXVECTOR4(material.Specular.r, material.Specular.g, material.Specular.b, 0.0f) : zero;
    fx->SetVector("LightSpecular", &specular);
    fx->SetFloat("Power", lighting ? material.Power : 0.0f);
    fx->SetBool("Shiny", lighting && material.Power > 0.0f);
    fx->SetInt("ShinePower", lighting ? WholeShinePower(material.Power) : 0);
    const D3DXVECTOR4 fog = FogVector(device);
    fx->SetVector("vFog", &fog);
    // Our effects fog themselves, so they are told the colour the device would fog to.
    const D3DXVECTOR4 fogColour = ColourVector(RenderStateValue(device, D3DRS_FOGCOLOR));
    fx->SetVector("FogColor", &fogColour);
    fx->SetTexture("DecaleTex", decal != nullptr ? decal->texture : nullptr);
    const D3DXMATRIX texture0 = StageTextureMatrix(0);
    const D3DXMATRIX texture1 = StageTextureMatrix(1);
    fx->SetMatrix("mTex0", &texture0);
    fx->SetMatrix("mTex1", &texture1);
    BindShadow(world);

    // The two default techniques skip the map parameters. For the others, the Enable flags are
    // sent even without a map, so one from an earlier material does not linger.
    if (techniqueType != kTechniqueDefault && techniqueType != kTechniqueDefault2) {
        if (normalMap != nullptr) fx->SetTexture("NormalMap", normalMap->texture);
        if (reflectMap != nullptr || cubeMap != nullptr) fx->SetFloat("WaterWave", waterWave);
        if (reflectMap != nullptr) {
            fx->SetTexture("ReflectMap", reflectMap->texture);
            fx->SetFloat("Aspect", height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f);
        }
        fx->SetBool("ReflectEnable", reflectMap != nullptr);
        if (cubeMap != nullptr) fx->SetTexture("CubeMap", cubeMap->texture);
        fx->SetBool("CubeEnable", cubeMap != nullptr);
        if (underMap != nullptr) {
            fx->SetTexture("UnderMap", underMap->texture);
            fx->SetFloat("UnderWave", underWave);
        }
        fx->SetFloat("HeightScale", heightScale);
    }
    // Parameters set while a pass is open reach the device only through this call.
    return fx->CommitChanges();
}

void SFieldShader::FoldShadow(const SShadowMap* map, float lightAmbient)
{
    // The pointer is kept, not the map, so the map must live until the last BindShadow that uses
    // it.
    shadow_ = map;
    shadowAmbient_ = lightAmbient;
}

void SFieldShader::BindShadow(const D3DXMATRIX& world)
{
    ID3DXEffect* fx = effect->effect;
    // Shadowed is sent even when false, which turns off a shadow from an earlier material.
    const bool shadowed = shadow_ != nullptr && shadow_->texture != nullptr;
    fx->SetBool("Shadowed", shadowed);
    if (!shadowed) return;
    fx->SetTexture("ShadowTex", shadow_->texture->texture);
    fx->SetFloat("TexSize", static_cast<float>(shadow_->texture->imageWidth));
    fx->SetFloat("Bias", shadow_->bias);
    fx->SetFloat("LightAmbient", shadowAmbient_);
    D3DXMATRIX lightMatrix;
    // Object space goes to world, then to the light's view, then to its projection; the order
    // follows row vectors.
    D3DXMatrixMultiply(&lightMatrix, &world, &shadow_->lightView);
    D3DXMatrixMultiply(&lightMatrix, &lightMatrix, &shadow_->lightProjection);
    fx->SetMatrix("mLVP", &lightMatrix);
}

HRESULT SFieldShader::EndTechnique()
{
    if (effect == nullptr || effect->effect == nullptr) return E_FAIL;
    // The pass is closed before the effect, and End runs even if EndPass fails; the first error is
    // the one returned.
    const HRESULT hr = effect->effect->EndPass();
    const HRESULT ended = effect->End();
    return FAILED(hr) ? hr : ended;
}
