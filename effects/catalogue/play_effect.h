// The effect catalogue: every effect of battles and puppets is started by number. An entry
// builds its effects, spawners and sounds at once and reports at most one effect to its caller.
#pragma once
#include <bit>
#include <cstdint>

#include "effects/framework/effect_request.h"
#include "effects/framework/effect_task.h"

// Runs the entry of the request's number (unknown numbers play the fallback, a puff of smoke)
// and returns the effect the entry reports, else null. A registered result belongs to the task
// table; an unregistered one to the caller, who registers or deletes it (test Registered). An
// entry that throws is logged and gives null. ActorEffectFlag is as found on entry afterwards.
CEffect* PlayEffect(const EffectRequest& request);
// PlayEffect's work with the entry given: the entry's result, null (logged) when it throws.
CEffect* RunCatalogueEntry(CEffect* (*entry)(const EffectRequest&), const EffectRequest& request);
// A request of the number, place, scale and target (none: the zero vector), everything else zero.
// An unregistered result has no owner here and is deleted at once.
void PlayEffectAt(std::int32_t number, const D3DXVECTOR3& position, float scale, const D3DXVECTOR3* target);
// The same at scale 1 without a target.
void PlayEffectHere(std::int32_t number, const D3DXVECTOR3& position);

// The entry-specific parameters carry 32 bits: a float for most entries, an integer (the value
// a pop-up shows, a picture number) for a few. These put an integer in and read it back.
constexpr float IntegerParam(std::int32_t value) { return std::bit_cast<float>(value); }
constexpr std::int32_t ParamAsInteger(float param) { return std::bit_cast<std::int32_t>(param); }
