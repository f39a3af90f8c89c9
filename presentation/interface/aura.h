// Condition auras: effects hung on a unit's body while a condition lasts. Pulse auras burst a ring
// of rising particles around the unit every period; the resident aura keeps one catalogue effect
// on the unit; the emotion aura shows flipping emotion symbols. An aura lives exactly as long as
// its actor's slot holds it; containers and the warm-up list hold it weakly.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/node_families.h"
#include "platform/gfx/d3dx_math.h"
#include "zentlib/data/table_records.h"

namespace rothmel::puppet {
class effect_body_t;
}

namespace rothmel::Interface {

class actor_t;
class manpu_t;

inline constexpr std::int32_t kAuraKinds = 22;
inline constexpr double kAuraVisibleAlpha = 0.25;

struct condition_aura_entry_t {
    std::int32_t kind = 0;
    float a = 0.0f;
    float b = 0.0f;
};

struct aura_params_t {
    float a = 0.0f;
    float b = 0.0f;
    bool operator==(const aura_params_t&) const = default;
};

// What the warm-up runs ahead of the first frame.
class aura_i {
public:
    virtual ~aura_i() = default;
    virtual void update(double dt) = 0;
};

// Where an aura is drawn this frame.
struct aura_place_t {
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
    float size = 0.0f;
    double alpha = 0.0;
};

class aura_t {
public:
    aura_t(const std::shared_ptr<actor_t>& actor, float scale, float lift, aura_params_t params);
    virtual ~aura_t() = default;
    virtual void set_params(aura_params_t value) { params = value; }

    // 1 to be drawn, -1 when the actor is too transparent, 0 when it is gone.
    std::int32_t locate(aura_place_t& place) const;
    bool is_frozen() const;

    std::weak_ptr<actor_t> actor;
    float scale;
    float lift;
    bool widget_flag;
    aura_params_t params;
};

class pulse_aura_t : public aura_t, public aura_i, public advancer::node_t {
public:
    pulse_aura_t(const std::shared_ptr<actor_t>& actor, const singlyinf_t* record, aura_params_t params, double period);
    void advance(core::frame_t& frame) override;
    void update(double dt) override;
    virtual void emit(const D3DXVECTOR3& position, aura_params_t pair, float size) = 0;

    double period;
    double countdown = 0.0;
};

// Which ring a pulse kind bursts.
enum class pulse_ring_t { smoke, smoke2, watery, red, evasion, element, tint };

class ring_aura_t final : public pulse_aura_t {
public:
    ring_aura_t(const std::shared_ptr<actor_t>& actor, const singlyinf_t* record, aura_params_t params, double period,
                pulse_ring_t ring, std::int32_t variant);
    void emit(const D3DXVECTOR3& position, aura_params_t pair, float size) override;

    const pulse_ring_t ring;
    const std::int32_t variant;  // the element or the colour index
};

class resident_aura_t final : public aura_t, public aura_i, public advancer::node_t {
public:
    resident_aura_t(const std::shared_ptr<actor_t>& actor, aura_params_t params);
    ~resident_aura_t() override;
    void advance(core::frame_t& frame) override;
    void update(double dt) override;
    // Whether its advance node was registered (it never updates otherwise).
    bool started() const { return started_; }

    const singlyinf_t* record;
    std::unique_ptr<puppet::effect_body_t> effect;

private:
    bool started_ = false;
};

class manpu_aura_t final : public aura_t {
public:
    manpu_aura_t(const std::shared_ptr<actor_t>& actor, aura_params_t params);
    void set_params(aura_params_t value) override;

    std::shared_ptr<manpu_t> icon;
};

// {scale, lift} of an aura sized by the record (the actor's width without one).
std::pair<float, float> singly_extent(const std::shared_ptr<actor_t>& actor, const singlyinf_t* record);

// The aura of a kind (none for kind 0 and kinds out of the table).
std::shared_ptr<aura_t> make_aura(std::int32_t kind, const std::shared_ptr<actor_t>& actor, aura_params_t params);

// Pulse and resident auras of actors with widgets, weakly, for the warm-up. Expired entries are
// dropped before each append.
std::vector<std::weak_ptr<aura_i>>& prewarm_auras();
// One update of every live aura of the list; expired ones leave it, the others keep their order.
void update_prewarm_auras(double dt);

}  // namespace rothmel::Interface
