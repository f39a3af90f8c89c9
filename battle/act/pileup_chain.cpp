/*
 * Follows the `pileups` links into a list of plain pointers, which own nothing and hold only while
 * the linked records live.
 */
#include "battle/act/pileup_chain.h"

#include <set>

#include "zentlib/data/log_lines.h"

namespace rothmel::battle::act {

std::vector<pileup_t*> pileup_chain(const pre_subject_t& subject)
{
    std::vector<pileup_t*> chain;
    // Starts with the subject itself, so a link back to it also ends the walk.
    std::set<const pre_subject_t*> visited{&subject};
    for (pileup_t* link = subject.pileups.get(); link != nullptr; link = link->pileups.get()) {
        if (!visited.insert(link).second) {
            log_line_t("battle/act/pileup_chain", __LINE__, log_line_t::error)
                << "the pile-up chain runs back into unit " << link->unit << "; it ends there";
            break;
        }
        chain.push_back(link);
    }
    return chain;
}

}  // namespace rothmel::battle::act
