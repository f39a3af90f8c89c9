// The range table "btRange": which cells a skill reaches, as offsets from the user's low corner,
// by range id and by the user's volume (side length in cells). A range is given for every
// direction at once, or as a north and a north-east list from which the other six directions
// are derived on first need. Read once and kept for the run; derived lists are cached inside the
// records and shared by every user of a record.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "dungeon/floor_geometry.h"
#include "zentlib/store/passive_map.h"

namespace rothmel {
class document_value_t;
}

namespace rothmel::battle::logic {

using range_points_t = std::vector<stratum::horizontal_t>;

// Stands in a cached list to record that it was worked out and is empty.
inline constexpr stratum::horizontal_t range_empty_marker{-32768, -32768};

// Range flag bits.
inline constexpr std::uint32_t kRangeEveryone = 0x00000002u;
inline constexpr std::uint32_t kRangeThroughEarlier = 0x00000100u;
inline constexpr std::uint32_t kRangeOpenOnly = 0x00000200u;
inline constexpr std::uint32_t kRangeOwnRoom = 0x00000400u;
inline constexpr std::uint32_t kRangeContinuityCut = 0x00000800u;
inline constexpr std::uint32_t kRangeExtendable = 0x00001000u;
inline constexpr std::uint32_t kRangeSolidNeighbours = 0x00008000u;
inline constexpr std::uint32_t kRangePartySize = 0x00010000u;
inline constexpr std::uint32_t kRangeMirrored = 0x00020000u;

// Alias option bits.
inline constexpr std::uint32_t kAliasWithoutFootprint = 0x1u;
inline constexpr std::uint32_t kAliasEveryone = 0x2u;

struct rangeinf_t {
    struct offsets_t {
        offsets_t() = default;
        // A deep copy: the direction lists are copied, not shared.
        offsets_t(const offsets_t& other);
        offsets_t& operator=(const offsets_t&) = delete;

        bool is_directional() const { return directional != nullptr; }
        // A copy without the user's own cells when the option asks for it.
        std::shared_ptr<offsets_t> without_footprint(std::uint32_t option, std::int32_t volume) const;
        static void remove_footprint(range_points_t& points, std::int32_t volume);

        // Directions 0-7; null for a range that is the same in every direction.
        std::unique_ptr<std::array<range_points_t, 8>> directional;
        // [0] the full range, [1] the line-only range; of a directional range, the union of
        // its directions once worked out.
        std::array<range_points_t, 2> base;
    };

    std::int32_t id = 0;
    std::int32_t volume = 1;
    std::uint32_t flags = 0;
    std::shared_ptr<offsets_t> offsets;
    // Made on first need: the offsets kept to the eight lines through the low corner.
    std::shared_ptr<offsets_t> line_offsets;
};

// What a lookup is asked with: the range id and the user's range-extending passives (kind 86)
// with their counts.
struct range_key_t {
    std::int32_t id = 0;
    passive_counts_t extensions;
    std::uint8_t flag = 0;
};

// Ordered by (volume, id), both unsigned.
using range_table_key_t = std::pair<std::uint32_t, std::uint32_t>;
class range_table_t {
public:
    std::map<range_table_key_t, rangeinf_t> records;

    // The record of exactly this volume and id, or null.
    rangeinf_t* find(std::int32_t volume, std::int32_t id);
    // The record of the largest volume from `volume` down to 1 that has the id, or null.
    rangeinf_t* find_at_most(std::int32_t volume, std::int32_t id);
    // Whether some volume holds the id.
    bool has_id(std::int32_t id) const { return ids_.contains(id); }
    const std::set<std::int32_t>& ids() const { return ids_; }
    rangeinf_t& put(rangeinf_t record);

private:
    std::set<std::int32_t> volumes_;
    std::set<std::int32_t> ids_;
};

// Builds a table from a parsed document (records, then aliases in bounded passes). A root that
// is not an object gives an empty table.
range_table_t build_range_table(const document_value_t& root);

// The process-wide table: read from "btRange" on the first call. A missing or broken file logs
// one error and leaves the table empty.
range_table_t& load_range_table();
// Drops the table, so that the next call reads the file again (tests and the fuzz target).
void unload_range_table();

// The record for the key and the user's volume: smaller volumes down to 1 stand in; party-size
// and extendable ranges may pick a neighbouring id. Null when none.
rangeinf_t* rangeinf_find(const range_key_t& key, std::int32_t volume);
// The same over a given table; `companions` is the number of active companions.
rangeinf_t* rangeinf_find_in(range_table_t& table, const range_key_t& key, std::int32_t volume,
                             std::size_t companions);

}  // namespace rothmel::battle::logic
