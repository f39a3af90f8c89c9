// A companion (valet) as the barn shows it: the sheet in the balloon with its level, youkon,
// youriki, values and skills, the changes a menu considers marked blue (rise) or red (fall),
// and the growth report, the notice listing what a development changed.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "camp/text/description_texts.h"

namespace rothmel {
struct masterinf_entry_t;
}

namespace rothmel::camp {

class balloon_viewer_t;
class system_t;

// Underlined line of the sheet: the value the menu develops.
enum class valet_line_t : std::int32_t { none = 0, buildup = 1, youkon = 2, youriki = 3 };

// A change under consideration: levels bought, youkon added per slot (0 to 3) or taken back
// all at once (reset), youriki ranks gained. `youkon_step` is the last step applied to the slot
// being edited (`youkon_slot` 1 to 3, 4 for none): the sheet colours by what that step did.
struct valet_change_t {
    std::int32_t levels = 0;
    std::array<std::int32_t, 4> youkon{};
    std::int32_t ranks = 0;
    std::int32_t youkon_slot = 4;
    std::int32_t youkon_step = 0;
    bool empty() const { return levels == 0 && ranks == 0 && youkon == std::array<std::int32_t, 4>{}; }
};

// The valet's buildup level: its record's level or the level its best experience reaches.
std::int32_t valet_buildup_level(std::int32_t valet);
// The skills the valet knows at the level and youriki rank, in master record order.
std::vector<std::int32_t> valet_skills(std::int32_t valet, std::int32_t level, std::int32_t rank);

// One skill of the valet's youriki track: whether the level and rank reach it, its master entry
// and its name (a tag first when it is new against the valet's own level and rank).
struct valet_skill_t {
    bool reachable = false;
    const masterinf_entry_t* entry = nullptr;
    std::u16string text;
};
// Every skill the valet can ever learn (the level cap, the rank limit), in master record order;
// those the level and rank do not reach carry the unknown-skill text.
std::vector<valet_skill_t> valet_skill_list(std::int32_t valet, std::int32_t level, std::int32_t rank,
                                            const std::u16string& new_tag);

// The sheet's page; empty when the valet has no record.
page_token_t show_valet_page(balloon_viewer_t& viewer, std::int32_t valet, valet_line_t line,
                             const valet_change_t& change = {});

// What a development may change, read before and after it.
struct valet_snapshot_t {
    std::int32_t level = 0;
    std::int32_t youriki_rank = 0;
    std::vector<std::int32_t> skills;
    std::array<std::int32_t, 4> youkon{};

    static valet_snapshot_t take(std::int32_t valet);
};

struct growth_report_t {
    std::int32_t valet = 0;
    valet_snapshot_t before;
    // Kept on screen while the report shows.
    std::vector<std::shared_ptr<void>> parts;
};

// The report's text for the change from before to after; empty when nothing changed.
std::u16string growth_report_text(const growth_report_t& report, const valet_snapshot_t& after);
// Shows the report as a notice; on_close runs when it closes, or at once when nothing changed.
// Whether a notice was shown.
bool show_growth_report(system_t& system, growth_report_t report, std::function<void()> on_close = {});

}  // namespace rothmel::camp
