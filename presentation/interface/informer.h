// Where a unit stands and how big it looks, answered by its live actor or, once the actor is
// gone, by the residuum it left behind.
#pragma once
#include "platform/gfx/d3dx_math.h"
#include "zentlib/data/table_records.h"

namespace rothmel::Interface {

class action_informer_t {
public:
    virtual ~action_informer_t() = default;
    virtual const actorinf_t* record() const = 0;
    virtual D3DXVECTOR3 position() const = 0;
    virtual D3DXVECTOR3 base_position() const = 0;
    virtual D3DXVECTOR2 puppet_scale() const = 0;
    virtual float width() const = 0;
    virtual float height() const = 0;
    virtual float unit_scale() const = 0;
    virtual float extra_angle() const = 0;
};

// The last answers of an actor that is gone.
class residuum_t final : public action_informer_t {
public:
    explicit residuum_t(const action_informer_t& from);
    const actorinf_t* record() const override { return record_; }
    D3DXVECTOR3 position() const override { return position_; }
    D3DXVECTOR3 base_position() const override { return base_position_; }
    D3DXVECTOR2 puppet_scale() const override { return puppet_scale_; }
    float width() const override { return width_; }
    float height() const override { return height_; }
    float unit_scale() const override { return unit_scale_; }
    float extra_angle() const override { return extra_angle_; }

private:
    const actorinf_t* record_;
    D3DXVECTOR3 position_;
    D3DXVECTOR3 base_position_;
    D3DXVECTOR2 puppet_scale_;
    float width_;
    float height_;
    float unit_scale_;
    float extra_angle_;
};

}  // namespace rothmel::Interface
