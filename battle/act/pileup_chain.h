// The units a knocked-back unit ran into, one behind another. The logic links them by shared
// references; a link back to a record already met (a fault of the logic) ends the walk, so a
// bad chain is shown short instead of looping.
#pragma once
#include <vector>

#include "battle/act/unit_records.h"

namespace rothmel::battle::act {

// The chain's records in order, each at most once.
std::vector<pileup_t*> pileup_chain(const pre_subject_t& subject);

}  // namespace rothmel::battle::act
