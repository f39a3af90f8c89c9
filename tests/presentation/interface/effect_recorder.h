// Stands in for the effect catalogue and the effect system: records every catalogue effect the
// presentation starts and every update of all effects, with the effect sound level at that moment.
// The effects it hands out run until `done` is set.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/scene_links.h"
#include "presentation/puppet/effect_part.h"
#include "presentation/puppet/puppet.h"
#include "sound/sound_levels.h"

namespace rothmel::Interface::interface_test {

class recorded_effect_body_t final : public puppet::effect_body_t {
public:
    explicit recorded_effect_body_t(std::shared_ptr<bool> done) : done_(std::move(done)) {}
    void move(const D3DXVECTOR3&) override {}
    void set_scale(float) override {}
    bool finished() const override { return *done_; }

private:
    std::shared_ptr<bool> done_;
};

class effect_recorder_t {
public:
    effect_recorder_t() : saved_play_(puppet::Links().play_effect), saved_effects_(EffectLink())
    {
        puppet::Links().play_effect = [this](const puppet::effect_request_t& request) {
            requests.push_back(request);
            start_levels.push_back(soundEffectLevel);
            return std::unique_ptr<puppet::effect_body_t>(std::make_unique<recorded_effect_body_t>(done));
        };
        EffectLink().update = [this](double seconds) {
            updates.push_back(seconds);
            update_levels.push_back(soundEffectLevel);
        };
    }
    ~effect_recorder_t()
    {
        puppet::Links().play_effect = saved_play_;
        EffectLink() = saved_effects_;
    }
    effect_recorder_t(const effect_recorder_t&) = delete;
    effect_recorder_t& operator=(const effect_recorder_t&) = delete;

    std::vector<puppet::effect_request_t> requests;
    std::vector<std::int32_t> start_levels;   // the effect sound level at each start
    std::vector<double> updates;              // the seconds of each update of all effects
    std::vector<std::int32_t> update_levels;  // the effect sound level at each update
    std::shared_ptr<bool> done = std::make_shared<bool>(false);

private:
    decltype(puppet::links_t::play_effect) saved_play_;
    effect_link_t saved_effects_;
};

}  // namespace rothmel::Interface::interface_test
