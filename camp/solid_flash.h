// A full-screen colour that fades out over the camp: the refinery's white flash. It draws
// through the top-level drawer list, so it covers every process, menu and message box, and
// leaves that list when it is destroyed.
#pragma once
#include <cstdint>
#include <memory>

#include "framework/node_families.h"
#include "framework/suicider.h"

namespace rothmel::camp {

class system_t;

// Something drawn through the top-level drawer list; its destruction takes it off the list.
class has_toplevel_draw_t : noncopyable {
public:
    has_toplevel_draw_t();
    virtual ~has_toplevel_draw_t();
    virtual void toplevel_draw() = 0;

private:
    static void draw_entry(void* self);
};

class solid_flash_t final : public advancer::node_t, public suicider::node_t, public has_toplevel_draw_t {
public:
    solid_flash_t() = default;

    // Fades; removes itself once the duration has passed.
    void advance(core::frame_t& frame) override;
    void toplevel_draw() override;
    // The colour's alpha scaled by the time left, 0 to 255.
    std::uint32_t current_alpha() const;

    std::uint32_t colour = 0xffffffff;
    double duration = 0.5;
    double elapsed = 0.0;
};

// A white flash over the scene, kept by its core until it has faded.
std::shared_ptr<solid_flash_t> make_solid_flash(system_t& system);

}  // namespace rothmel::camp
