// A lasting yin-yang circle: the turning symbol, alternating light and dark rings, streaks and
// motes. It never ends by itself; its owner deletes it.
#pragma once
#include "effects/framework/effect_task.h"

namespace efEffect {

class CYinyang final : public CEffect {
public:
    // Registers itself.
    CYinyang(const D3DXVECTOR3& position, float size);
    bool Update(double dt) override;

private:
    void SpawnSymbol(double angle);
    void SpawnCircle();
    void SpawnStreak();
    void SpawnMote();

    D3DXVECTOR3 position_;
    float size_;
    bool lightCircle_ = false;
    bool lightStreak_ = false;
    bool lightMote_ = false;
};

}  // namespace efEffect
