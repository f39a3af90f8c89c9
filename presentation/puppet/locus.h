// Sword trails: a ribbon between two attachment points, sampled at every step of the puppet
// while its motion keeps it current, each sample growing and then fading out on its own. The
// ribbon is two triangle strips: one in the trail's colour, one in white for the additive pass.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/round_shadow.h"
#include "presentation/puppet/definition.h"
#include "presentation/puppet/locater.h"

namespace rothmel::puppet {

class locus_t {
public:
    struct sample_t {
        D3DXVECTOR3 direction{0.0f, 0.0f, 0.0f};  // unit vector from the first end to the far one
        float length = 0.0f;
        double grow = 0.0;
        double fade = 0.0;
        double time = 0.0;
    };

    // Faded samples below the first live one are dropped once this many have gathered.
    static constexpr std::size_t kCompactAfter = 64;

    locus_t(std::unique_ptr<locater_t> first, std::unique_ptr<locater_t> second,
            std::shared_ptr<const locus_param_t> param, std::int32_t mode, float repeat);

    // Takes one sample of the two ends while the trail lives (and dt > 0, or it has none yet).
    void sample(double dt);
    // Ages every sample; false once the trail is over: nothing fades any more and it either
    // stopped being its motion's current trail or outlived its lifetime.
    bool update(double dt, bool current);

    const std::shared_ptr<const locus_param_t>& param() const { return param_; }
    const std::vector<sample_t>& samples() const { return samples_; }
    const std::vector<graphic::textured_vertex_t>& strip_color() const { return strip_color_; }
    const std::vector<graphic::textured_vertex_t>& strip_white() const { return strip_white_; }
    std::size_t first_live() const { return first_live_; }

private:
    void set_texture_coordinates(std::size_t i, double t);
    void set_colours(std::size_t i, std::uint32_t colour, std::uint32_t white);
    void compact();

    std::unique_ptr<locater_t> ends_[2];
    std::shared_ptr<const locus_param_t> param_;
    std::int32_t mode_;
    float repeat_;
    double elapsed_ = 0.0;
    std::vector<sample_t> samples_;
    std::vector<graphic::textured_vertex_t> strip_color_;
    std::vector<graphic::textured_vertex_t> strip_white_;
    std::size_t first_live_ = 0;
};

}  // namespace rothmel::puppet
