// An attachment point that stays where it was put, for tests of what follows points.
#pragma once
#include <memory>

#include "presentation/puppet/locater.h"

namespace rothmel::puppet {

class fixed_point_t final : public locater_t {
public:
    explicit fixed_point_t(D3DXVECTOR3 at) : at_(at) {}
    D3DXMATRIX matrix() const override
    {
        D3DXMATRIX m;
        D3DXMatrixTranslation(&m, at_.x, at_.y, at_.z);
        return m;
    }
    std::unique_ptr<locater_t> clone() const override { return std::make_unique<fixed_point_t>(at_); }

private:
    D3DXVECTOR3 at_;
};

}  // namespace rothmel::puppet
