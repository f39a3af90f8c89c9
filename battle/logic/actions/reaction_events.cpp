#include "battle/logic/actions/reaction_events.h"

#include "battle/logic/actions/attack_rows.h"

namespace rothmel::battle::logic {

bool record_shows_events(const info::unitinf_t* record) { return record != nullptr && shows_events(*record); }

void add_event(act::unit_t& record, std::int32_t code) { record.voice_kinds.push_back(code); }

}  // namespace rothmel::battle::logic
