// Paper pieces scattered on curved paths, rising green streaks and the paper whirl that lifts
// paper in a column of wind.
#pragma once
#include "effects/framework/animators.h"
#include "platform/gfx/d3dx_math.h"

// The quadratic curve from the start through the control point A to the end point B at the
// eased fraction of the life.
bool AnimBezier3(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
                 const float* a, const float* b);

// Thirty "kyper0" paper pieces (one of four pictures of the sheet each) that start above the
// point at the height, dip over a ring of the spread and settle outside it, turning a little;
// lifetimes scale with the time factor.
void SpawnKyperScatter(const D3DXVECTOR3& position, float pieceSize, float spread, float height, double timeFactor,
                       double delay);
// Thirty green streaks rising from a ring of the spread, leaning outwards.
void SpawnGreenRisers(const D3DXVECTOR3& position, float size, float spread, double delay);
// Three paper scatters one above the other, twenty levels of spinning white puffs, a wind helix
// and four sounds.
void SpawnPaperWhirl(const D3DXVECTOR3& position, float size);
