/*
 * Starts catalogue entries by number and shields callers from what an entry does: PlayEffectAt
 * fills a request, PlayEffect looks the entry up, and RunCatalogueEntry runs it with exceptions
 * caught and the actor flag restored.
 */
#include "effects/catalogue/play_effect.h"

#include <exception>

#include "base/debug_log.h"
#include "effects/catalogue/catalogue_table.h"

namespace {

// Puts the actor flag back as it was found, whatever the entry did with it.
class actor_flag_keeper_t {
public:
    actor_flag_keeper_t() : found_(ActorEffectFlag) {}
    ~actor_flag_keeper_t() { ActorEffectFlag = found_; }
    actor_flag_keeper_t(const actor_flag_keeper_t&) = delete;
    actor_flag_keeper_t& operator=(const actor_flag_keeper_t&) = delete;

private:
    bool found_;
};

// Deletes a result nothing can own: one the table does not hold.
void DropUnowned(CEffect* effect)
{
    // A registered effect is left alone because the task table owns it; deleting it here as well
    // would end in a double delete.
    if (effect != nullptr && !effect->Registered()) delete effect;
}

}  // namespace

CEffect* PlayEffect(const EffectRequest& request) { return RunCatalogueEntry(CatalogueEntryFor(request.number), request); }

CEffect* RunCatalogueEntry(CEffect* (*entry)(const EffectRequest&), const EffectRequest& request)
{
    // Declared outside the try block, so its destructor restores the flag after a normal return
    // and after either handler alike.
    const actor_flag_keeper_t keeper;
    try {
        return entry(request);
    } catch (const std::exception& error) {
        DebugPrintf("effect %d could not be started: %s", request.number, error.what());
    } catch (...) {
        DebugPrintf("effect %d could not be started", request.number);
    }
    return nullptr;
}

void PlayEffectAt(std::int32_t number, const D3DXVECTOR3& position, float scale, const D3DXVECTOR3* target)
{
    EffectRequest request;
    request.number = number;
    request.position = position;
    request.scale = scale;
    if (target != nullptr) request.target = *target;
    DropUnowned(PlayEffect(request));
}

void PlayEffectHere(std::int32_t number, const D3DXVECTOR3& position)
{
    PlayEffectAt(number, position, 1.0f, nullptr);
}
