// Things an effect record throws instead of starting a catalogue effect: an item picture that
// flies along an arc from one point to another, largest at the top, and a ball thrown straight
// out that comes back along an arc, half as fast again. Each removes itself when its flight ends.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/node_families.h"
#include "framework/suicider.h"
#include "platform/gfx/d3dx_math.h"
#include "presentation/interface/geometry.h"
#include "presentation/puppet/puppet.h"

namespace rothmel::Interface {

class implement_t;

inline constexpr char kFlyItemShape[] = "BATTLE\\ITEM";
inline constexpr char kFlyBallShape[] = "..\\MESH\\ENEMY\\CH490ZASHIKIW_WEAPON";
inline constexpr char kFlyItemMotion[] = "ITEM005";

// What the effect player hands a flight: its two points, its size and the entry's two effect
// values as raw bits, read here as floats (flight seconds and arc height).
struct fly_request_t {
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 target{0.0f, 0.0f, 0.0f};
    float scale = 1.0f;
    std::uint32_t first_value = 0;
    std::uint32_t second_value = 0;
};

// What both flights share: the points, the flight time and the arc.
class flight_t : public suicider::node_t, public advancer::node_t {
public:
    void advance(core::frame_t& frame) override;
    // One step of the given seconds.
    virtual void step(double dt) = 0;

    D3DXVECTOR3 from;  // the request's position
    D3DXVECTOR3 to;    // the request's target
    double duration;
    parabola_t height;
    double elapsed = 0.0;
    puppet::puppet_t shape;

protected:
    // The arc runs from y0 to y1 and rises the second value above their midpoint.
    flight_t(const fly_request_t& request, float y0, float y1);
    // On the straight line from a to b at u in x and z, on the arc in y.
    void place_on_arc(const D3DXVECTOR3& a, const D3DXVECTOR3& b, double u);
    void place(const D3DXVECTOR3& at);
};

class fly_appearance_t final : public flight_t {
public:
    fly_appearance_t(implement_t& implement, const fly_request_t& request, std::string_view motion);
    void step(double dt) override;

    parabola_t size;
    std::shared_ptr<puppet::passive_t> motion;

private:
    void set_size(double u);
};

class fly_temari_t final : public flight_t {
public:
    // The two low bytes of the flags pick the ball's tuning size (bits 2-3 of either byte).
    fly_temari_t(implement_t& implement, const fly_request_t& request, std::uint32_t flags);
    void step(double dt) override;

    bool outbound = true;
};

// Both register with the core's advancer container and self-removal list; the caller may drop
// the returned reference.
std::shared_ptr<fly_appearance_t> make_fly_appearance(implement_t& implement, const fly_request_t& request,
                                                      std::string_view motion);
std::shared_ptr<fly_temari_t> make_fly_temari(implement_t& implement, const fly_request_t& request,
                                              std::uint32_t flags);

}  // namespace rothmel::Interface
