// The magic circle: four circle pictures turning two full turns in opposite pairs while they
// grow, and a late flash, with two sounds.
#pragma once
#include "platform/gfx/d3dx_math.h"

void SpawnMagicCircle(const D3DXVECTOR3& position, float s);
