// Cut-in pictures: a full-screen portrait or title picture drawn over the scene in the
// screen-fade layer with a trail of fading copies. Picture 10 flies through: in from the right,
// a drift, out to the lower left with a white flash, with two scrolling light planes and a
// streak plane; it ends at 1.8 s. Other cut-ins stay until their owner removes them.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effects/framework/easing.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_task.h"

class C2DPlane;
class D3DTexture;

// The picture name of a cut-in: "effect\cut007" without a letter (a negative letter index in
// the plain form), else "effect\cutin05c" with the letter 'a' + index. Empty (logged once per
// number and letter) for a negative number or a letter that is a control or path separator
// character: such a cut-in shows no picture.
std::u16string CutInPictureName(std::int32_t number, std::int32_t letter, bool withLetter);

namespace efEffect {

class CCutIn final : public CEffect {
public:
    CCutIn(std::int32_t number, std::int32_t letter, std::int32_t secondNumber, float opacity,
           const D3DXVECTOR3& position, const D3DXVECTOR2& scale, int spare, bool mirrored, bool sounds);
    ~CCutIn() override;
    bool Update(double dt) override;
    bool Draw() override;

    static constexpr std::uint32_t kTrailLength = 10;

    struct key_t {
        double duration;
        EaseFunction ease;  // null: the last phase, held
        D3DXVECTOR2 position1;
        D3DXVECTOR2 position2;
        float flash;
    };

    float DisplayScale;
    D3DXVECTOR2 PictureScale[2]{{0.0f, 0.0f}, {0.0f, 0.0f}};
    D3DXVECTOR2 PictureOffset[2]{{0.0f, 0.0f}, {0.0f, 0.0f}};
    float Tint[4]{1.0f, 1.0f, 1.0f, 1.0f};
    float Opacity;
    bool Mirrored;
    float SpareFactor = 0.0f;
    EffectResources Resources;
    D3DTexture* Pictures[2]{nullptr, nullptr};
    std::array<std::unique_ptr<C2DPlane>, 2> LightPlanes;
    double TrailInterval = 0.06666666766;
    std::array<D3DXVECTOR2, kTrailLength> TrailPositions[2];
    std::array<D3DXVECTOR2, kTrailLength> TrailScales[2];
    float FlashLevel = 0.0f;
    float Depth = 5.0f;
    std::vector<key_t> Keys;

private:
    void SetupFlyThrough(const D3DXVECTOR3& entry, const D3DXVECTOR3& exit);
    void MakeLightPlane(std::size_t i, float diagonal, float rotation, double lifetime);
    void FollowKeys(double t);
    void AdvancePlanes(double dt);
    void DrawPicture(std::size_t which, std::uint32_t j, std::uint32_t colour) const;
};

}  // namespace efEffect

// A cut-in started for a character: mirrored when the side is negative. The actor effect flag is
// set while it is made and then put back as it was.
efEffect::CCutIn* PlayCutIn(std::int32_t number, std::int32_t letter, float scale, std::int32_t side, bool sounds);
