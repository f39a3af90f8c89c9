// A companion (valet) as the barn shows it: the sheet in the balloon with its level, youkon,
// youriki, values and skills, the changes a menu considers marked blue (rise) or red (fall),
// and the growth report, the notice listing what a development changed.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "camp/int32_range.h"
#include "camp/text/description_texts.h"

namespace rothmel {
struct masterinf_entry_t;
}

namespace rothmel::camp {

class balloon_viewer_t;
class system_t;

// Underlined line of the sheet: the value the menu develops.
enum class valet_line_t : std::int32_t { none = 0, buildup = 1, youkon = 2, youriki = 3 };

// The low key of a valet's master entry that stands for a rank (its high key).
inline constexpr std::int32_t kRankEntry = 0x7fff;
// The group 1 texts of the youkon bonuses: this key with the slot (from bit 8) and the level.
inline constexpr std::int32_t kYoukonBonusKey = 0x2c010000;
// Group 0 texts the sheet, the panels and the menus share.
inline constexpr std::int32_t kYoukonLabel = 149;
inline constexpr std::int32_t kYoukonWord = 150;
inline constexpr std::int32_t kYourikiLabel = 163;

// Slots 1 to 3 of the youkon together.
inline std::int32_t youkon_sum(const std::array<std::int32_t, 4>& youkon)
{
    return clamp32(std::int64_t{youkon[1]} + youkon[2] + youkon[3]);
}

// A youkon change under consideration. `additions` (slots 0 to 3) are added to the valet's own
// values, or with `replace` stand for the whole values; null for none. `step` is the last step
// applied to `slot` (1 to 3, 4 for none): the sheet colours by what that step did.
struct youkon_change_t {
    const std::array<std::int32_t, 4>* additions = nullptr;
    std::int32_t slot = 4;
    std::int32_t step = 0;
    bool replace = false;
};
// Youriki ranks gained and points spent; counted only when `present`.
struct youriki_change_t {
    std::int32_t rank_change = 0;
    std::int32_t point_change = 0;
    bool present = false;
};

// What the sheet shows: `bonus` levels bought (counted with `use_bonus`), the shortcut note of an
// item key, the figure beside it, the changes considered and the underlined line.
struct valet_description_t {
    std::int32_t valet = 0;
    std::int32_t bonus = 0;
    bool use_bonus = false;
    const std::pair<std::int32_t, std::int32_t>* shortcut_key = nullptr;
    bool with_figure = false;
    youkon_change_t youkon;
    youriki_change_t youriki;
    valet_line_t kind = valet_line_t::none;

    static valet_description_t of(std::int32_t valet, bool with_figure, valet_line_t kind)
    {
        valet_description_t description;
        description.valet = valet;
        description.with_figure = with_figure;
        description.kind = kind;
        return description;
    }
};

// Holds the sheet's page and the valet's figure while it lives.
using valet_sheet_t = std::shared_ptr<void>;

// The sheet as a menu asks for it: in the buildup list (not over a battle) the sheet tells the
// valet's best experience and level, the level line keeping the level it has now.
valet_sheet_t show_valet_description(balloon_viewer_t& viewer, const valet_description_t& description);
// The sheet itself; `shown_level` above 0 stands on the level line instead of the record's.
// Without a record no page opens and only the figure is held.
valet_sheet_t build_valet_description(balloon_viewer_t& viewer, std::int32_t shown_level, const valet_description_t& description);

// The entry points the menus call.
valet_sheet_t show_valet_page(balloon_viewer_t& viewer, std::int32_t valet, valet_line_t kind);
valet_sheet_t show_valet_page_plain(balloon_viewer_t& viewer, std::int32_t valet);
valet_sheet_t show_valet_page_with_shortcut(balloon_viewer_t& viewer, std::int32_t valet,
                                            const std::pair<std::int32_t, std::int32_t>& item_key);
valet_sheet_t show_valet_page_with_levels(balloon_viewer_t& viewer, std::int32_t valet, std::int32_t bonus, valet_line_t kind);
valet_sheet_t show_valet_page_with_youriki(balloon_viewer_t& viewer, std::int32_t valet, std::int32_t rank_change,
                                           valet_line_t kind);
valet_sheet_t show_valet_page_with_youkon_step(balloon_viewer_t& viewer, std::int32_t valet,
                                               const std::array<std::int32_t, 4>& additions, std::int32_t slot,
                                               std::int32_t step);
valet_sheet_t show_valet_page_with_youkon(balloon_viewer_t& viewer, std::int32_t valet,
                                          const std::array<std::int32_t, 4>& values, valet_line_t kind);

// The camp's buildup lists hold these flags while open; the sheet reads the newest live one.
std::vector<std::weak_ptr<bool>>& buildup_flags();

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
