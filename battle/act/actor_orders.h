// Toppable orders that change one unit's actor when its queued work has played: fading it out
// or in, its face, its passive state, its down motion, a one-shot effect or a sound over it.
#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/act/order.h"
#include "dungeon/floor_geometry.h"
#include "presentation/interface/aura.h"
#include "presentation/interface/speak.h"

namespace rothmel::battle::act {

// The fade of a hide or show by the orders' flag bytes: the fade itself over the seconds or at
// once, and the way back at its own pace or at once.
Interface::fade_timing_t fade_by_flag(double seconds, bool at_once);
Interface::fade_timing_t return_by_flag(bool at_once);

// The actor stands on the cell facing the direction, then lets go of its partner; returns the
// last command.
driver::node_ptr push_end_hug(Interface::interface_t& facade, const start_t& start, std::int32_t unit,
                              std::int32_t cell_x, std::int32_t cell_z, std::int32_t direction);

// The unit's status icons and condition auras become these.
driver::node_ptr actor_condition_command(Interface::interface_t& facade, std::int32_t unit,
                                         std::vector<std::int32_t> icons,
                                         std::vector<Interface::condition_aura_entry_t> extra);
// The actor's condition aura of the entry's kind on or off.
driver::node_ptr change_aura_command(Interface::interface_t& facade, std::int32_t unit,
                                     const Interface::condition_aura_entry_t& aura, bool on);

class actor_toppable_t : public toppable_t {
public:
    actor_toppable_t() : toppable_t(0) {}
};

// The actor fades out over `seconds` (at once with `at_once`) while the token lives.
class hide_t final : public actor_toppable_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    std::shared_ptr<const void> token;
    double seconds = 0.0;
    std::int32_t actor_unit = 0;
    std::int32_t value = 0;  // the layer's priority among the actor's fades
    bool at_once = false;
    bool back_at_once = false;  // the actor shows again at once when the token goes
};

// The actor shows while the token lives, above the hides of lower priority.
class show_t final : public actor_toppable_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    std::shared_ptr<const void> token;
    std::int32_t actor_unit = 0;
    std::int32_t value = 0;
    bool at_once = false;
    bool back_at_once = false;
};

struct hide_entry_t {
    std::weak_ptr<const void> token;
    double seconds = 0.0;
    std::int32_t unit = 0;
};

// Several actors fade out; entries whose token has gone are skipped.
class hides_t final : public actor_toppable_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    std::vector<hide_entry_t> entries;
    bool flag = false;  // fade at once
};

// The actor lets go of its partner, standing on the cell facing the direction; later work of the
// unit waits for it.
class end_hug_t final : public actor_toppable_t, public has_target_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    std::int32_t cell_x = 0;
    std::int32_t cell_z = 0;
    std::int32_t direction = 0;
};

class flash_unit_t final : public actor_toppable_t, public has_target_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;
};

class set_passive_t final : public actor_toppable_t, public has_target_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    std::int32_t passive = 0;
    bool on = false;
    bool restart = false;
};

// The down motion, kept on the actor until it is destroyed.
class dead_anime_t final : public actor_toppable_t, public has_target_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    double delay = 0.0;
};

class change_face_t final : public actor_toppable_t, public has_target_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    std::int32_t face = 0;
};

class singly_od final : public actor_toppable_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    std::int32_t id = 0;
    stratum::both_edge_t cells{};
    std::int32_t actor_unit = 0;
    stratum::both_edge_t cells2{};
    double delay = 0.0;
};

class se_speak_t final : public actor_toppable_t, public has_target_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    std::u16string sound;  // empty: none
    std::vector<Interface::voice_request_t> voices;
};

// The unit's status icons and condition auras become these.
class actor_condition_t final : public actor_toppable_t, public has_target_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    std::vector<std::int32_t> icons;
    std::vector<Interface::condition_aura_entry_t> extra;
};

// Switches the actor's aura of the entry's kind on or off.
class change_aura_t final : public actor_toppable_t, public has_target_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    Interface::condition_aura_entry_t aura;
    bool on = false;
};

// Exactly the units of the set show as marked; later work of the units waits for it.
class marker_t final : public actor_toppable_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    std::set<std::int32_t> units;
};

// The footer under the unit shows the text.
class footer_t final : public actor_toppable_t, public has_target_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    std::u16string footer;
};

// A prepared speech, said for no unit in particular.
class speak_t final : public actor_toppable_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    std::shared_ptr<const std::vector<Interface::voice_request_t>> speech;
};

// The actor fades out over `fade` seconds and is erased; without a fade it is erased at once.
class del_unit_actor_t final : public actor_toppable_t, public has_target_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    double fade = 0.0;
};

}  // namespace rothmel::battle::act
