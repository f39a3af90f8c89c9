#include "battle/enemy_distributer.h"

#include <algorithm>
#include <cmath>

namespace rothmel::battle {

void race_distributer_t::add(double weight, std::int32_t race)
{
    if (std::isfinite(weight) && weight > 0.0)
        entries_.push_back({weight, race});
}

void race_distributer_t::finish()
{
    if (entries_.size() > 2) {
        Xorshift::xorshift_t<64> copy = engine_;
        shuffle_range(copy, entries_.begin() + 1, entries_.end());
    }
    if (entries_.size() > 1) {
        auto heaviest = entries_.begin();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->weight >= heaviest->weight)
                heaviest = it;
        std::rotate(entries_.begin(), heaviest + 1, entries_.end());
    }
    total_ = sum_weights(entries_, 0.0);
}

std::int32_t race_distributer_t::pick(std::int32_t fallback)
{
    if (entries_.empty() || !(total_ > 0.0))
        return fallback;
    // The whole total is the range: weights are shares, and a range one short of the total would
    // leave fractional weights only the first entry.
    double u = canonical_double(engine_) * total_;
    for (const ::weighted_entry_t<std::int32_t>& entry : entries_) {
        if (u < entry.weight)
            return entry.value;
        u -= entry.weight;
    }
    return fallback;
}

}  // namespace rothmel::battle
