// A catalogue effect held by a puppet: the puppet registers the effect the catalogue hands back,
// keeps it past its end, moves and resizes it, and deletes it when the body goes.
#pragma once
#include <memory>

#include "effects/framework/effect_task.h"
#include "presentation/puppet/effect_part.h"

class catalogue_body_t final : public rothmel::puppet::effect_body_t {
public:
    explicit catalogue_body_t(CEffect* effect);
    ~catalogue_body_t() override;
    catalogue_body_t(const catalogue_body_t&) = delete;
    catalogue_body_t& operator=(const catalogue_body_t&) = delete;

    void move(const D3DXVECTOR3& position) override { effect_->SetPosition(position); }
    void set_scale(float scale) override { effect_->SetParam(scale); }
    void set_alpha(std::uint32_t alpha) override { effect_->SetActive(static_cast<int>(alpha)); }
    bool finished() const override { return !effect_->Registered() && effect_->Started(); }

private:
    CEffect* effect_;
};

// The catalogue's answer to a puppet's request: its effect in a body, or none.
std::unique_ptr<rothmel::puppet::effect_body_t> PlayPuppetEffect(const rothmel::puppet::effect_request_t& request);
