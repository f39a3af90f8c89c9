// The cockpit's overlay operations: each overlay owns itself through the core; the cockpit keeps
// weak references and makes a new one when the old one has gone.
#include <algorithm>

#include "framework/camera.h"
#include "presentation/hud/dp_drawer.h"
#include "presentation/hud/hp_drawer.h"
#include "presentation/hud/value_drawers.h"
#include "presentation/hud/alert.h"
#include "presentation/hud/dark.h"
#include "presentation/hud/loss.h"
#include "presentation/hud/miasma.h"
#include "presentation/hud/scope.h"
#include "presentation/interface/cockpit.h"
#include "presentation/interface/implement.h"

namespace rothmel::Interface {
namespace {

// Shows an overlay picture, making it when none lives; a running one starts blinking again.
template <class T>
void show_picture(std::weak_ptr<T>& slot, core::core_t& core)
{
    // The slot is only a weak reference, so the lock both tests for a living overlay and keeps it
    // alive until this call ends.
    std::shared_ptr<T> overlay = slot.lock();
    if (!overlay) {
        overlay = make_pre_shared<T>(core);
        slot = overlay;
    }
    // An overlay already active is left alone, so on_show runs once for each switch from inactive
    // to active, not once for each request.
    if (!overlay->active) {
        overlay->active = true;
        overlay->on_show(core);
    }
}

template <class T>
void hide_picture(const std::weak_ptr<T>& slot)
{
    if (const std::shared_ptr<T> overlay = slot.lock()) {
        overlay->active = false;
        overlay->on_hide();
    }
}

// The loss factor of every gauge panel: the player's HP, MP, TP and DP panels and the valets'.
void apply_loss(cockpit_t& cockpit, double value)
{
    // The player's HP, MP and TP panels are held directly and may not have been made yet; the DP
    // and valet panels are weak references and have to be locked first.
    if (cockpit.pc_drawer)
        cockpit.pc_drawer->set_loss(value);
    if (cockpit.mp_drawer)
        cockpit.mp_drawer->set_loss(value);
    if (cockpit.tp_drawer)
        cockpit.tp_drawer->set_loss(value);
    if (const std::shared_ptr<dp_drawer_t> dp = cockpit.dp_drawer.lock())
        dp->set_loss(value);
    for (const auto& [actor, weak] : cockpit.valet_drawers_by_actor)
        if (const std::shared_ptr<vl_drawer_t> valet = weak.lock())
            valet->set_loss(value);
}

}  // namespace

// A request for the size class already on screen only adds its target to the living scope, and
// immediate then has no effect. A different size class empties the old scope's targets and puts a
// new scope in the slot.
void cockpit_t::set_scope(std::int32_t size_class, const std::weak_ptr<const void>& target, bool immediate)
{
    std::shared_ptr<scope_t> current = scope.lock();
    if (current && current->size_class == size_class) {
        current->targets.push_back(target);
        return;
    }
    if (current)
        current->targets.clear();
    current = make_pre_shared<scope_t>(*owner, size_class, immediate);
    current->targets.push_back(target);
    scope = current;
}

// Hiding with no overlay alive returns early, as otherwise one would be made just to be hidden.
void cockpit_t::show_loss(bool show, bool immediate)
{
    std::shared_ptr<loss_t> current = loss.lock();
    if (!current && !show)
        return;
    if (!current) {
        // The callback holds a bare pointer to this cockpit, so the cockpit has to outlive every
        // call the overlay makes to it.
        current = make_pre_shared<loss_t>(*owner, [this](double value) { apply_loss(*this, value); });
        loss = current;
    }
    current->set(show, immediate);
}

double cockpit_t::loss_value() const
{
    const std::shared_ptr<loss_t> current = loss.lock();
    return current ? current->value : 1.0;
}

void cockpit_t::show_dark(std::int32_t key, float darkness)
{
    if (darkness <= 0.0f) {
        if (dark_requests) {
            dark_requests->erase(key);
            if (dark_requests->empty())
                dark_requests.reset();
        }
    } else {
        if (!dark_requests)
            dark_requests = std::make_unique<std::unordered_map<std::int32_t, float>>();
        (*dark_requests)[key] = darkness;
    }
    float strongest = 0.0f;
    if (dark_requests)
        for (const auto& [k, value] : *dark_requests)
            strongest = std::max(strongest, value);
    // Every call retires the current overlay, even if the strongest value is unchanged. With no
    // request left none replaces it, and the slot goes on naming the retiring one while that
    // lives.
    if (const std::shared_ptr<dark_t> current = dark.lock())
        current->active = false;
    if (strongest > 0.0f)
        dark = make_pre_shared<dark_t>(*owner, strongest);
}

dark_state_t cockpit_t::dark_state() const
{
    const std::shared_ptr<dark_t> current = dark.lock();
    core::camera_block_t* block = owner->camera();
    if (!current || !current->enabled || current->light_slot < 0 || block == nullptr)
        return {};
    return {true, current->light_slot, block->field_setting.ambientColor};
}

void cockpit_t::show_alert(core::core_t& on) { show_picture(alert, on); }

void cockpit_t::hide_alert() { hide_picture(alert); }

void cockpit_t::show_anacoustic(core::core_t& on) { show_picture(anacoustic, on); }

void cockpit_t::hide_anacoustic() { hide_picture(anacoustic); }

// An overlay is made for whatever level is asked, 0 included, if none is alive.
void cockpit_t::set_miasma(std::int32_t level, bool immediate)
{
    std::shared_ptr<miasma_t> current = miasma.lock();
    if (!current) {
        current = make_pre_shared<miasma_t>(*owner);
        miasma = current;
    }
    current->set_level(level, immediate);
}

}  // namespace rothmel::Interface
