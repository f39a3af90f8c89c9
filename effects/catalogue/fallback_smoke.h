// The catalogue's fallback look: the field smoke emitter, which never ends by itself, run for a
// moment by a task of the table's own, so that a number without a look shows a short puff and
// leaves nothing behind.
#pragma once
#include <memory>

#include "effects/classes/field_markers.h"
#include "effects/framework/effect_task.h"

class CFallbackSmoke final : public CEffect {
public:
    // How long the emitter makes clusters; the puffs live on a second or so after that.
    static constexpr double kEmitSeconds = 0.5;

    // Registers itself at once, as the entries' effects do.
    CFallbackSmoke(const D3DXVECTOR3& position, float scale);
    bool Update(double dt) override;

private:
    std::unique_ptr<efEffect::CSmokeTest> smoke_;
};
