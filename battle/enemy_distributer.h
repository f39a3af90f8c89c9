// The floor's enemy race picker: weighted races from the floor's enemy slots, drawn with its own
// engine so that the enemies of a floor repeat from its seeds whatever else the battle draws.
#pragma once
#include <cstdint>
#include <vector>

#include "base/random.h"
#include "zentlib/data/xorshift.h"

namespace rothmel::battle {

class race_distributer_t {
public:
    explicit race_distributer_t(const Xorshift::xorshift_t<64>& engine) : engine_(engine) {}

    // Entries with a weight that is no positive finite number are never picked, so they are not kept.
    void add(double weight, std::int32_t race);
    // Shuffles the entries after the first (with a copy of the engine), moves the heaviest last
    // and takes the total as the range the picks draw from.
    void finish();
    // A race drawn by weight; the fallback when there is none.
    std::int32_t pick(std::int32_t fallback);

    bool empty() const { return entries_.empty(); }
    const std::vector<::weighted_entry_t<std::int32_t>>& entries() const { return entries_; }
    Xorshift::xorshift_t<64>& engine() { return engine_; }
    // The hit check's engine, kept in a save beside the picks' engine.
    Xorshift::xorshift_t<64>& hit_engine() { return hit_engine_; }

private:
    Xorshift::xorshift_t<64> engine_;
    Xorshift::xorshift_t<64> hit_engine_;
    double total_ = 0.0;
    std::vector<::weighted_entry_t<std::int32_t>> entries_;
};

}  // namespace rothmel::battle
