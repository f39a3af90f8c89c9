/*
 * Records the two ends of a trail as pairs of vertices and ages those pairs until they have faded.
 * sample() appends one record and two vertices per strip, so sample i owns vertices 2i and 2i+1 in
 * both strips. update() moves on the clock that sample() stamps into its records, then reworks
 * texture coordinates, far ends and colours from first_live_ onward. compact() shortens the
 * records and both strips together, which keeps those indices in step.
 */
#include "presentation/puppet/locus.h"

#include <algorithm>
#include <cmath>

#include "zentlib/data/easing.h"

namespace rothmel::puppet {
namespace {

graphic::textured_vertex_t vertex_at(const D3DXVECTOR3& p, std::uint32_t colour, float u)
{
    graphic::textured_vertex_t vertex;
    vertex.x = p.x;
    vertex.y = p.y;
    vertex.z = p.z;
    vertex.colour = colour;
    vertex.u = u;
    vertex.v = 0.0f;
    return vertex;
}

// Rounds what is left of the alpha to a byte: an eased fade of 0.25 on alpha 255 leaves 191.25,
// stored as 191. The negated test also turns a NaN into 0, and an easing that overshoots is held
// within 0 to 255.
std::uint32_t faded_alpha(double eased, std::uint32_t alpha)
{
    const double a = std::trunc((1.0 - eased) * alpha + 0.5);
    if (!(a > 0.0))
        return 0;
    return a >= 255.0 ? 255u : static_cast<std::uint32_t>(a);
}

}  // namespace

// The mask keeps mode within 0 to 3, so the default case of set_texture_coordinates is mode 3.
// param must not be null: sample and update read through it.
locus_t::locus_t(std::unique_ptr<locater_t> first, std::unique_ptr<locater_t> second,
                 std::shared_ptr<const locus_param_t> param, std::int32_t mode, float repeat)
    : ends_{std::move(first), std::move(second)}, param_(std::move(param)), mode_(mode & 3), repeat_(repeat)
{
    samples_.reserve(50);
    strip_color_.reserve(100);
    strip_white_.reserve(100);
}

void locus_t::sample(double dt)
{
    if (!(elapsed_ < param_->lifetime) || (!(dt > 0.0) && !samples_.empty()))
        return;
    if (!ends_[0] && !ends_[1])
        return;
    // With one end missing, both points come from the other one, and the ribbon has no width.
    const D3DXVECTOR3 p0 = (ends_[0] ? ends_[0] : ends_[1])->position();
    const D3DXVECTOR3 p1 = (ends_[1] ? ends_[1] : ends_[0])->position();
    const D3DXVECTOR3 d = p1 - p0;
    sample_t taken;
    taken.length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Coinciding ends would divide by zero; a zero direction keeps the far vertex on the near one
    // while it grows.
    taken.direction = taken.length > 0.0f ? d / taken.length : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    taken.time = elapsed_;
    samples_.push_back(taken);
    strip_color_.push_back(vertex_at(p0, param_->color, 0.0f));
    strip_color_.push_back(vertex_at(p1, param_->color, 1.0f));
    strip_white_.push_back(vertex_at(p0, 0xFFFFFFFFu, 0.0f));
    strip_white_.push_back(vertex_at(p1, 0xFFFFFFFFu, 1.0f));
}

// Time runs along v in mode 0 and along u in mode 1. Modes 2 and 3 are those two with both
// coordinates flipped.
void locus_t::set_texture_coordinates(std::size_t i, double time_fraction)
{
    const auto t = static_cast<float>(time_fraction);
    float uv[2][2];
    switch (mode_) {
    case 0:
        uv[0][0] = 0.0f, uv[0][1] = t, uv[1][0] = 1.0f, uv[1][1] = t;
        break;
    case 1:
        uv[0][0] = t, uv[0][1] = 0.0f, uv[1][0] = t, uv[1][1] = 1.0f;
        break;
    case 2:
        uv[0][0] = 1.0f, uv[0][1] = 1.0f - t, uv[1][0] = 0.0f, uv[1][1] = 1.0f - t;
        break;
    default:
        uv[0][0] = 1.0f - t, uv[0][1] = 1.0f, uv[1][0] = 1.0f - t, uv[1][1] = 0.0f;
        break;
    }
    for (auto* strip : {&strip_color_, &strip_white_})
        for (int k = 0; k < 2; ++k) {
            (*strip)[2 * i + k].u = uv[k][0];
            (*strip)[2 * i + k].v = uv[k][1];
        }
}

void locus_t::set_colours(std::size_t i, std::uint32_t colour, std::uint32_t white)
{
    for (int k = 0; k < 2; ++k) {
        strip_color_[2 * i + k].colour = colour;
        strip_white_[2 * i + k].colour = white;
    }
}

bool locus_t::update(double dt, bool current)
{
    if (!(dt > 0.0))
        return true;
    elapsed_ += dt;
    const locus_param_t& p = *param_;
    // The newest sample's time is the whole span, so the texture stretches again as the trail gets
    // longer: samples at 0, 0.1 and 0.2 seconds with a repeat of 2 get 0, 1 and 2.
    const double last_time = samples_.empty() ? 0.0 : samples_.back().time;
    const std::uint32_t alpha = p.color >> 24;
    bool fading = false;
    // Stays past the last sample unless one is still fading, so a trail that has faded out has no
    // live samples.
    std::size_t next_live = samples_.size();
    for (std::size_t i = first_live_; i < samples_.size(); ++i) {
        sample_t& s = samples_[i];
        // A single sample taken at the start has no time span to stretch over.
        set_texture_coordinates(i, last_time > 0.0 ? s.time / last_time * repeat_ : 0.0);
        if (s.grow < 1.0) {
            s.grow = p.grow_time > 0.0 ? std::min(1.0, s.grow + dt / p.grow_time) : 1.0;
            // An eased growth of 0.5 toward a grow_scale of 1.5 gives 1.25 times the measured
            // length. The far end is rebuilt from the near vertex each time, so steps do not
            // accumulate.
            const double scale =
                p.grow_scale == 1.0f ? 1.0 : 1.0 + (p.grow_scale - 1.0) * ease_by_type(p.grow_ease, s.grow);
            const graphic::textured_vertex_t& base = strip_color_[2 * i];
            const D3DXVECTOR3 far = D3DXVECTOR3(base.x, base.y, base.z) + s.direction * static_cast<float>(s.length * scale);
            for (auto* strip : {&strip_color_, &strip_white_}) {
                (*strip)[2 * i + 1].x = far.x;
                (*strip)[2 * i + 1].y = far.y;
                (*strip)[2 * i + 1].z = far.z;
            }
        }
        if (s.fade < 1.0) {
            s.fade = p.fade_time > 0.0 ? s.fade + dt / p.fade_time : 1.0;
            if (s.fade < 1.0) {
                fading = true;
                next_live = std::min(next_live, i);
                const std::uint32_t a = faded_alpha(ease_by_type(p.fade_ease, s.fade), alpha);
                set_colours(i, (p.color & 0xFFFFFFu) | a << 24, a << 24 | 0xFFFFFFu);
            } else {
                s.fade = 1.0;
                set_colours(i, 0, 0);
            }
        }
    }
    first_live_ = next_live;
    compact();
    if (fading)
        return true;
    return current && elapsed_ < p.lifetime;
}

void locus_t::compact()
{
    // Erasing at the front shifts everything behind it, so it waits for a batch: 64 faded samples
    // take 128 vertices out of each strip.
    if (first_live_ < kCompactAfter)
        return;
    samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(first_live_));
    for (auto* strip : {&strip_color_, &strip_white_})
        strip->erase(strip->begin(), strip->begin() + static_cast<std::ptrdiff_t>(2 * first_live_));
    first_live_ = 0;
}

}  // namespace rothmel::puppet
