// The companion chain as the player and the companions take part in it: who walks ahead, who
// follows, and the run of adjacent living units around one of them.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace rothmel::battle::unit {

class unit_t;

struct chain_view_t {
    std::vector<std::shared_ptr<unit_t>> units;
    std::int32_t index = -1;  // the asking unit's place; -1 when it is not in the chain
};

class has_unit_chain_t {
public:
    virtual ~has_unit_chain_t() = default;

    virtual std::shared_ptr<unit_t> prev_in_chain() = 0;
    virtual std::shared_ptr<unit_t> next_in_chain(bool alive_only) = 0;
    virtual chain_view_t chain_action() = 0;
};

// The living player, then the living companions in chain order, cut to the run around the
// asking unit in which each touches the next (diagonals count).
chain_view_t connected_chain(unit_t& asking);

}  // namespace rothmel::battle::unit
