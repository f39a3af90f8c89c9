// The battle's help page: the key-guide table drawn over the battle until the player decides,
// cancels or presses F2.
#pragma once
#include <functional>
#include <memory>

#include "framework/node_families.h"
#include "presentation/hud/click_wait.h"
#include "presentation/hud/manual_draw.h"

namespace rothmel::Interface {

inline constexpr std::int32_t kManualDrawOrder = 0x7FFF800F;

class manual_t : public click_wait_t {
public:
    class drawer_t : public manual_draw_t, public draw::node_t {
    public:
        drawer_t() : manual_draw_t(NAN, 0.0), draw::node_t(kManualDrawOrder, 1.0f) {}
        void draw(draw::context_t&) override { draw_table(); }
    };

    manual_t(const pre_shared::self_t<manual_t>& self, core::core_t& core, std::function<void()> done);

    bool is_decide_pressed() override;

    const std::shared_ptr<drawer_t>& drawer() const { return drawer_; }

private:
    std::shared_ptr<drawer_t> drawer_;
};

}  // namespace rothmel::Interface
