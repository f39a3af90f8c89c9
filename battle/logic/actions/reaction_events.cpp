/*
 * Filters, stores and chooses the event codes that unit records collect.
 */
#include "battle/logic/actions/reaction_events.h"

#include "battle/logic/actions/attack_rows.h"

namespace rothmel::battle::logic {

bool record_shows_events(const info::unitinf_t* record) { return record != nullptr && shows_events(*record); }

void add_event(act::unit_t& record, std::int32_t code) { record.voice_kinds.push_back(code); }

std::int32_t tp_fall_event(std::int64_t before, std::int64_t after)
{
    if (after < 1 && before >= 1)
        return kTpEmptyEvent;
    // A fall from 25 to 15 or from 15 to 8 gives 33, while 15 to 12 crosses no border and gives 0.
    if ((after >= 1 && after <= 10 && before >= 11) || (after >= 11 && after <= 20 && before >= 21))
        return kTpLowEvent;
    return 0;
}

}  // namespace rothmel::battle::logic
