#include "battle/logic/targeting/range_links.h"

#include "battle/act/parts/effect_part.h"
#include "battle/logic/targeting/range_cells.h"
#include "battle/logic/targeting/range_offsets.h"

namespace rothmel::battle::logic {

namespace {

// Played orders read no unit objects, so the offsets are only placed: no floor cuts.
std::vector<stratum::horizontal_t> effect_range_cells(const act::effect_range_query_t& query)
{
    range_key_t key;
    key.id = query.skill_id;
    range_points_t cells = range_offsets(rangeinf_find(key, query.reach), kFullMode, query.direction);
    place_offsets(cells, query.origin);
    return cells;
}

}  // namespace

void install_range_lookups() { act::effect_range_cells() = effect_range_cells; }

}  // namespace rothmel::battle::logic
