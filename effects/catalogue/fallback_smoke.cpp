#include "effects/catalogue/fallback_smoke.h"

CFallbackSmoke::CFallbackSmoke(const D3DXVECTOR3& position, float scale) : smoke_(NewSmokeTest(position, scale)) {}

bool CFallbackSmoke::Update(double dt)
{
    // The emitter keeps no clock of its own outside the table: it reads the task's.
    smoke_->Elapsed = Elapsed;
    smoke_->Update(dt);
    return Elapsed < kEmitSeconds;
}
