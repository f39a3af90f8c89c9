// While a battle menu is open the radar's wide mode (2) would cover it: the menus hold a radar
// token, which shows the radar in mode 1 and, once its last holder lets go, brings the wide mode
// back; it also keeps the battle log in its narrow layout meanwhile. It holds the cockpit weakly,
// so a token that outlives the battle does nothing.
#pragma once
#include <cstdint>
#include <memory>

namespace rothmel::Interface {
class cockpit_t;
}

namespace rothmel::battle {

class auto_radar_t {
public:
    explicit auto_radar_t(const std::shared_ptr<Interface::cockpit_t>& cockpit);
    ~auto_radar_t();
    auto_radar_t(const auto_radar_t&) = delete;
    auto_radar_t& operator=(const auto_radar_t&) = delete;

private:
    std::weak_ptr<Interface::cockpit_t> cockpit_;
    std::int32_t saved_mode_ = 1;
    bool changed_ = false;
    std::shared_ptr<int> narrow_log_;
};

}  // namespace rothmel::battle
