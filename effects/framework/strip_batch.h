// The bolts' triangle strips, gathered into fewer device draws. A bolt the effect list draws
// queues its strips here instead of drawing them; the list draws what is queued before any other
// task draws and at the end of each pass, so no other draw ever comes between a bolt and its
// place. Strips of one texture and depth test join into one strip through zero-area triangles;
// under an order-free blend the strips of a run of bolts are grouped by texture and depth test,
// otherwise only neighbours join.
#pragma once
#include <cstdint>

#include "effects/framework/billboard.h"

class CEffect;

struct strip_state_t {
    D3DTexture* texture = nullptr;
    bool depth = true;
};

// The task the effect list is drawing now (null outside its draws): only a task drawn by the list
// itself may leave its strips queued, as whoever draws it otherwise draws on after it.
CEffect* StripBatchTask();
void SetStripBatchTask(CEffect* task);

// A bolt drawn by the list starts: what it binds is what the device is left with after the draw.
void QueueBolt(const strip_state_t& state);
// One triangle strip of the bolt queued last.
void QueueStrip(const EffectScreenVertex* vertices, std::uint32_t count);
// Draws what is queued, then leaves the device bound as the last bolt left it.
void FlushStripBatch();
