// The plain way of drawing effect quads: screen vertices, four to a quad, drawn with
// DrawIndexedPrimitiveUP in batches of as many vertices as a vertex manager's batch holds.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "effects/framework/vertex_manager.h"
#include "graphics/device/d3d_application.h"

inline void DrawPlainBatches(const EffectScreenVertex* vertices, std::size_t count)
{
    IDirect3DDevice9* d = D3D_Device();
    d->SetFVF(kEffectScreenFvf);
    for (std::size_t at = 0; at < count; at += kBatchVertexLimit) {
        const auto batch = static_cast<std::uint32_t>(std::min<std::size_t>(kBatchVertexLimit, count - at));
        d->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, batch, batch / 2, QuadIndexList(), D3DFMT_INDEX16,
                                  &vertices[at], sizeof(EffectScreenVertex));
    }
}
