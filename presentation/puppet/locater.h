// An attachment point of a puppet's part (a bone of its model), followed by sword trails,
// smoke, accessories and shadows.
#pragma once
#include <memory>

#include "platform/gfx/d3dx_math.h"

namespace rothmel::puppet {

class locater_t {
public:
    virtual ~locater_t() = default;
    // The point's world transform; the identity once its puppet is gone.
    virtual D3DXMATRIX matrix() const = 0;
    virtual std::unique_ptr<locater_t> clone() const = 0;

    D3DXVECTOR3 position() const
    {
        const D3DXMATRIX m = matrix();
        return {m._41, m._42, m._43};
    }
};

}  // namespace rothmel::puppet
