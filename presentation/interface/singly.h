// One-shot effects on units from the "btSingly" table: where each target's effect starts (above
// it by its height or the record's, or beside it toward the acting unit), how large it is, and
// the command that starts them.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "dungeon/floor_geometry.h"
#include "platform/gfx/d3dx_math.h"
#include "presentation/interface/command.h"
#include "zentlib/data/table_records.h"

namespace rothmel::Interface {

class implement_t;

inline constexpr std::int32_t kSinglyFlash = 0x10000;
inline constexpr std::int32_t kSinglyItem = 0x10001;
inline constexpr std::int32_t kSinglyBall = 0x10002;

// How large and how tall one target is.
struct rs_volume_t {
    float size = 2.5f;
    float height = 7.5f;
};
using volume_function_t = std::function<bool(rs_volume_t& volume, unit_id_t unit)>;

struct singly_entry_t {
    D3DXVECTOR3 at{0.0f, 0.0f, 0.0f};
    float scale = 1.0f;
};

// Where the effects of the record start, one entry per target rectangle (unit ids beyond the
// list count as 0).
std::vector<singly_entry_t> singly_entries(const singlyinf_t& record, const stratum::both_edge_t& source,
                                           const std::vector<unit_id_t>& units,
                                           const std::vector<stratum::both_edge_t>& targets,
                                           const volume_function_t& volume);
// What the command of play_singly runs: the record's effect started once per target (nothing
// for a missing record or no targets). The places are chosen now.
std::function<void()> singly_starter(implement_t& implement, std::int32_t singly_id, const stratum::both_edge_t& source,
                                     const std::vector<unit_id_t>& units,
                                     const std::vector<stratum::both_edge_t>& targets, const volume_function_t& volume);
// The command that starts the record's effect once per target when it runs; a command that does
// nothing for a missing record or no targets.
std::shared_ptr<callback_t> play_singly(implement_t& implement, std::int32_t singly_id,
                                        const stratum::both_edge_t& source, const std::vector<unit_id_t>& units,
                                        const std::vector<stratum::both_edge_t>& targets, volume_function_t volume);
// The volume of a unit's actor; false without one.
bool unit_volume(implement_t& implement, rs_volume_t& volume, unit_id_t unit);

// True when any of the four 32-bit words of the two 16-byte values differ.
bool key16_differs(const void* a, const void* b);
// A 32-bit seed: the first word of a fresh random id.
std::uint32_t random_seed32();

}  // namespace rothmel::Interface
