// A valet's resistances as its sheet shows them: the strongest resistance and weakness its
// passives give against each condition and element, graded into a word and a colour.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "camp/balloon/balloon_viewer.h"

namespace rothmel::info {
struct passiveinf_t;
struct unitinf_t;
}  // namespace rothmel::info

namespace rothmel::camp {

// (strongest resistance, strongest weakness) against one condition or element.
using resist_pair_t = std::pair<float, float>;
using resist_map_t = std::map<std::int32_t, resist_pair_t>;
using passive_records_t = std::vector<const info::passiveinf_t*>;

struct resist_grade_t {
    std::int32_t grade = 0;
    std::uint32_t colour = 0;
    std::u16string text;
};

// A resistance of 1 percent or more wins over a weakness held at the same time.
resist_grade_t resist_grade(resist_pair_t pair);
// Kind 3 rows go to the condition map, kind 5 rows to the element map, keyed by their target.
void collect_resistances(resist_map_t& conditions, resist_map_t& elements, const passive_records_t& passives);
// The valet's passive records at the level and youriki rank, in passive-table order.
passive_records_t valet_passives(std::int32_t valet, const info::unitinf_t& unit, std::int32_t level, std::int32_t rank);

// The resistance line of the sheet (line 17): each condition and element with the grade the
// change leads to, brighter where it rises; the valet's kind-138 words at the right.
void place_resistances(balloon_viewer_t& viewer, const balloon_viewer_t::page_request_t& page,
                       const passive_records_t& before, const passive_records_t& after);

}  // namespace rothmel::camp
