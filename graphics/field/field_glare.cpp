#include "graphics/field/field_glare.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/file_names.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/shader.h"
#include "graphics/device/state_guards.h"
#include "graphics/device/texture.h"
#include "graphics/field/field_extend.h"
#include "graphics/field/field_setting.h"
#include "graphics/field/geometry.h"

namespace {

// The scene under the streaks, as a colour byte of each channel.
constexpr std::uint32_t kSceneDim = 0xD9;
// The effect's room for streaks: every direction and step a field definition may ask for.
constexpr std::size_t kMostStreaks = kMaxGlareDirections * kMaxGlareSteps;

// A level as the colour byte a vertex would carry, back in 0..1.
float ByteLevel(float level)
{
    return static_cast<float>(std::lround(std::clamp(level, 0.0f, 1.0f) * 255.0f)) / 255.0f;
}

// The glare image's coordinates of a screen pixel for a streak drawn as the image stretched over
// `to`: u = 0 at the left edge of pixel to.left, 1 at the left edge of pixel to.right.
D3DXVECTOR4 StreakMapping(const D3DRECTF& to)
{
    const float width = to.right - to.left;
    const float height = to.bottom - to.top;
    return D3DXVECTOR4(1.0f / width, 1.0f / height, (0.5f - to.left) / width, (0.5f - to.top) / height);
}

// Each step of each direction: one direction grows the picture about its centre; more stretch
// it towards each direction in turn.
std::vector<D3DXVECTOR4> Streaks(const SFieldSetting& setting, const RECT& viewport)
{
    const auto [backWidth, backHeight] = D3D_BackBufferSize();
    const float w = static_cast<float>(backWidth);
    const float h = static_cast<float>(backHeight);
    const std::int32_t n = std::max(setting.glareSteps, 1);
    const std::int32_t m = std::max(setting.glareDirections, 1);
    const float spread = setting.glareSpread;
    std::vector<D3DXVECTOR4> streaks;
    if (m < 2) {
        for (std::int32_t k = 1; k <= n; ++k) {
            const float f = static_cast<float>(k) / static_cast<float>(n) * 0.5f;
            streaks.push_back(StreakMapping({viewport.left - w * spread * f, viewport.top - h * spread * f,
                                             viewport.right + w * spread * f, viewport.bottom + h * spread * f}));
        }
        return streaks;
    }
    for (std::int32_t i = 0; i < m; ++i) {
        const float angle = (static_cast<float>(i) + 0.5f) * kTwoPi / static_cast<float>(m);
        for (std::int32_t k = 1; k <= n; ++k) {
            const float f = static_cast<float>(k) / static_cast<float>(n);
            const float ox = w * spread * f * std::cos(angle);
            const float oy = h * spread * f * std::sin(angle);
            D3DRECTF to{static_cast<float>(viewport.left), static_cast<float>(viewport.top),
                        static_cast<float>(viewport.right), static_cast<float>(viewport.bottom)};
            (ox < 0.0f ? to.left : to.right) += ox;
            (oy < 0.0f ? to.top : to.bottom) += oy;
            streaks.push_back(StreakMapping(to));
        }
    }
    return streaks;
}

// The device viewport a viewport rectangle makes, as x, y, width, height in pixels.
D3DXVECTOR4 ScreenArea(const RECT& viewport)
{
    return D3DXVECTOR4(static_cast<float>(std::max<std::int32_t>(viewport.left, 0)),
                       static_cast<float>(std::max<std::int32_t>(viewport.top, 0)),
                       static_cast<float>(std::max<std::int32_t>(viewport.right - viewport.left, 0)),
                       static_cast<float>(std::max<std::int32_t>(viewport.bottom - viewport.top, 0)));
}

// A sampler filtering as the scene's own stage 0 does, until the end of the scope.
class stage_filter_copy_t {
public:
    explicit stage_filter_copy_t(std::uint32_t sampler)
        : min_(D3D_Device(), {sampler, D3DSAMP_MINFILTER}, StageFilter(D3DSAMP_MINFILTER)),
          mag_(D3D_Device(), {sampler, D3DSAMP_MAGFILTER}, StageFilter(D3DSAMP_MAGFILTER))
    {
    }

private:
    static DWORD StageFilter(D3DSAMPLERSTATETYPE type)
    {
        DWORD filter = D3DTEXF_POINT;
        D3D_Device()->GetSamplerState(0, type, &filter);
        return filter;
    }

    rothmel::device_state::sampler_state_guard_t min_;
    rothmel::device_state::sampler_state_guard_t mag_;
};

// The effect's passes: the streaks summed into the streak image, then the picture composed.
constexpr std::uint32_t kSumPass = 0;
constexpr std::uint32_t kComposePass = 1;

} // namespace

SFieldGlare::~SFieldGlare()
{
    if (effect != nullptr) {
        if (D3D_ActiveShader() == effect) effect->End();
        effect->Release();
    }
}

HRESULT SFieldGlare::SumStreaks(D3DTexture* glare, D3DTexture* streaks, const SFieldSetting& setting,
                                const RECT& viewport)
{
    if (D3D_Device() == nullptr || effect == nullptr || effect->effect == nullptr || glare == nullptr ||
        streaks == nullptr) {
        return E_FAIL;
    }
    ID3DXEffect* fx = effect->effect;
    std::vector<D3DXVECTOR4> mappings = Streaks(setting, viewport);
    mappings.resize(std::min(mappings.size(), kMostStreaks));
    const std::int32_t directions = std::max(setting.glareDirections, 1);
    const std::int32_t steps = std::max(setting.glareSteps, 1);
    const float level = setting.glareIntensity / static_cast<float>(directions < 2 ? steps : steps * directions);
    const float width = static_cast<float>(streaks->surfaceWidth);
    const float height = static_cast<float>(streaks->surfaceHeight);
    const D3DXVECTOR4 area(0.0f, 0.0f, width, height);
    fx->SetVector("Viewport", &area);
    const D3DXVECTOR4 screen = ScreenArea(viewport);
    fx->SetVector("Screen", &screen);
    fx->SetFloat("StreakLevel", ByteLevel(level));
    fx->SetInt("StreakCount", static_cast<std::int32_t>(mappings.size()));
    // The block is read whole: the streaks past the count are zeros.
    mappings.resize(kMostStreaks);
    fx->SetValue("StreakBlock", mappings.data(), static_cast<std::uint32_t>(kMostStreaks * sizeof(D3DXVECTOR4)));
    fx->SetTexture("GlareTex", glare->texture);
    // The streaks sample the glare image as the scene's own stage would.
    const stage_filter_copy_t filters(1);
    return DrawPass(kSumPass, glare, D3DRECTF{0.0f, 0.0f, width, height}, nullptr);
}

HRESULT SFieldGlare::Compose(D3DTexture* scene, D3DTexture* streaks, const SFieldSetting& setting, const RECT& viewport)
{
    if (D3D_Device() == nullptr || effect == nullptr || effect->effect == nullptr || scene == nullptr ||
        streaks == nullptr) {
        return E_FAIL;
    }
    ID3DXEffect* fx = effect->effect;
    const D3DXVECTOR4 screen = ScreenArea(viewport);
    fx->SetVector("Viewport", &screen);
    fx->SetVector("Screen", &screen);
    fx->SetFloat("SceneDim", static_cast<float>(kSceneDim) / 255.0f);
    fx->SetFloat("SceneAlpha", setting.glareSceneAlpha > 0.0f ? ByteLevel(setting.glareSceneAlpha) : 0.0f);
    fx->SetTexture("SceneTex", scene->texture);
    fx->SetTexture("StreakTex", streaks->texture);
    const stage_filter_copy_t filters(2);
    const D3DRECTF to{static_cast<float>(viewport.left), static_cast<float>(viewport.top),
                      static_cast<float>(viewport.right), static_cast<float>(viewport.bottom)};
    return DrawPass(kComposePass, scene, to, &to);
}

HRESULT SFieldGlare::DrawPass(std::uint32_t pass, D3DTexture* texture, const D3DRECTF& to, const D3DRECTF* from)
{
    HRESULT hr = effect->Begin();
    if (SUCCEEDED(hr)) hr = effect->effect->BeginPass(pass);
    if (SUCCEEDED(hr)) {
        hr = D3D_DrawTexture(texture, to, from, 0xFFFFFFFFu, 0.0f);
        effect->effect->EndPass();
    }
    effect->End();
    return hr;
}

std::u16string FieldGlarePath() { return CreateFileName(12, u"Glare"); }

std::unique_ptr<SFieldGlare> MakeFieldGlare()
{
    auto glare = std::make_unique<SFieldGlare>();
    const std::u16string path = FieldGlarePath();
    glare->effect = D3D_FindShader(path.c_str());
    if (glare->effect != nullptr) {
        glare->effect->AddRef();
    } else if (FAILED(D3D_CreateShader(&glare->effect, path.c_str()))) {
        return nullptr;
    }
    return glare;
}
