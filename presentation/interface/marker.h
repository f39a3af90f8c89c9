// Whether a unit's marker icon shows. Kinds 1-12 belong to categories the battle enables; kind
// 13 always shows. A marked unit's marker waits while hide tokens live (or the whole battle is
// blind to markers); once shown, kinds 1-6 stay revealed, and the revealed units are kept with a
// saved battle under "marker".
#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "zentlib/data/document.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel::Interface {

class actor_t;
class implement_t;

inline constexpr std::int32_t kMarkerNone = 0;
inline constexpr std::int32_t kMarkerAlways = 13;

// While set, marked markers wait as if a hide token lived.
extern bool marker_blind;

// The category bit of category_mask a kind needs (0 for kinds without one).
std::int32_t marker_category_bit(std::int32_t kind);

class marker_t {
public:
    class watcher_t;

    // The record's name flag turns every marker of the unit into kind 3.
    void set_kind(std::int32_t requested, std::uint8_t record_flags);
    void update(implement_t& implement);
    void reset(implement_t& implement);
    // No longer revealed for good: the unit leaves the record of revealed markers.
    void unlatch(implement_t& implement);

    std::int32_t requested_kind = kMarkerNone;
    std::int32_t kind = kMarkerNone;
    bool visible = false;
    bool marked = false;
    bool latched = false;
    std::vector<std::weak_ptr<const void>> hide_tokens;
    std::vector<std::weak_ptr<const void>> holds;
    std::int32_t unit = 0;
    std::weak_ptr<actor_t> actor;
    std::weak_ptr<watcher_t> watcher;

private:
    bool hide_tokens_live();
    void watch(implement_t& implement);
};

// Marks the units of the set (all others unmarked) and updates every actor's marker.
void set_marks(implement_t& implement, const std::set<std::int32_t>& ids);
// Updates the marker of every actor whose unit is in the set, its mark left as it is.
void refresh_marks(implement_t& implement, const std::set<std::int32_t>& ids);
// The same with the record of revealed units started empty.
void mark_units(implement_t& implement, const std::set<std::int32_t>& ids);
// The revealed units under "marker" as an id-set image.
void save_markers(implement_t& implement, tagged_writer_t& writer);
// The revealed units read back from a saved battle; the presentation's own record is left empty.
// A missing, empty or broken image gives an empty set (a broken one is logged).
std::set<std::int32_t> load_markers(implement_t& implement, const document_value_t& document);

}  // namespace rothmel::Interface
