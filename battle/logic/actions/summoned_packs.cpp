#include "battle/logic/actions/summoned_packs.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "base/random.h"
#include "battle/battle_system.h"
#include "battle/logic/actions/ai_target_tests.h"
#include "battle/logic/actions/call_support.h"
#include "battle/logic/controllers.h"
#include "battle/support/cell_passing.h"
#include "battle/support/seed_roles.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit.h"
#include "zentlib/data/battle_params.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kFromPool = 0;
constexpr std::int32_t kCountedDeck = -1;
constexpr std::int32_t kDecksInOrder = -2;
constexpr std::int32_t kNoLimit = 0x7FFFFFFF;
constexpr std::int32_t kLowestLevel = 1;
constexpr std::int32_t kHighestLevel = 99;
constexpr std::uint32_t kRowIdFlag = 0x00800000u;
constexpr std::int32_t kDirections = 8;
constexpr stratum::horizontal_t kSteps[kDirections] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

using records_t = std::vector<const info::unitinf_t*>;

struct placement_t {
    stratum::horizontal_t cell;
    std::int32_t facing = 0;
    bool operator==(const placement_t&) const = default;
};

bool placement_less(const placement_t& a, const placement_t& b)
{
    return std::tie(a.cell.z, a.cell.x, a.facing) < std::tie(b.cell.z, b.cell.x, b.facing);
}

// Picks from the deck with the engine copy until the list holds the count or the draws run out.
void pick_from_deck(records_t& units, const weighted_entries_t& deck, Xorshift::xorshift_t<64>& engine)
{
    weighted_list_t<std::int32_t> list;
    for (const auto& [weight, id] : deck.entries)
        list.add(weight, id);
    if (const std::int32_t* id = weighted_pick(engine, list))
        if (const info::unitinf_t* record = find_unitinf(*id))
            units.push_back(record);
}

std::size_t deck_count(const document_value_t& param)
{
    const document_object_t* members = param.as_object();
    const document_value_t* decks = members != nullptr ? members->find("deliverable") : nullptr;
    const document_value_t::array_t* array = decks != nullptr ? decks->as_array() : nullptr;
    return array != nullptr ? array->size() : 0;
}

}  // namespace

std::function<std::int32_t()>& enemy_pool_pick_link()
{
    static std::function<std::int32_t()> link;
    return link;
}

std::int32_t pack_level(std::int32_t base, std::int32_t floor_level, float factor)
{
    const std::int64_t level = base <= 0 ? std::int64_t{base} + floor_level : base;
    const double scaled = std::nearbyint(static_cast<double>(level) * static_cast<double>(factor));
    if (!(scaled >= kLowestLevel))
        return kLowestLevel;
    return scaled > kHighestLevel ? kHighestLevel : static_cast<std::int32_t>(scaled);
}

namespace {

class pack_builder_t {
public:
    pack_builder_t(const info::skillinf_t& row, unit::npc_unit_t& summoner, std::int32_t count)
        : row_(row), summoner_(summoner), count_(static_cast<std::size_t>(count)),
          budget_(static_cast<std::size_t>(count) * 2 + 10)
    {
    }

    records_t units()
    {
        const std::int32_t source = row_word(row_, 0);
        records_t units;
        if (source > 0) {
            if (const info::unitinf_t* record = find_unitinf(source))
                units.assign(count_, record);
        } else if (source == kCountedDeck) {
            from_counted_deck(units);
        } else if (source == kDecksInOrder) {
            from_decks_in_order(units);
        } else {
            from_pool(units);
        }
        return units;
    }

private:
    const document_value_t& param() const
    {
        return bt_param_lookup(static_cast<std::int32_t>(static_cast<std::uint32_t>(row_.id) & ~kRowIdFlag));
    }

    void from_counted_deck(records_t& units)
    {
        const weighted_entries_t deck =
            deliverable_weights(param(), static_cast<std::uint32_t>(summoner_.ai().e_summon_count), false);
        if (deck.entries.empty())
            return;
        Xorshift::xorshift_t<64> engine = take_engine_copy(summoner_.ai().pick_engine);
        for (std::size_t draw = 0; draw < budget_ && units.size() < count_; ++draw)
            pick_from_deck(units, deck, engine);
    }

    void from_decks_in_order(records_t& units)
    {
        const document_value_t& doc = param();
        const std::size_t decks = deck_count(doc);
        if (decks == 0)
            return;
        Xorshift::xorshift_t<64> engine = take_engine_copy(summoner_.ai().pick_engine);
        weighted_entries_t deck;
        for (std::size_t attempt = 0; attempt < budget_ && units.size() < count_; ++attempt) {
            if (attempt < decks)
                deck = deliverable_weights(doc, static_cast<std::uint32_t>(attempt), false);
            if (!deck.entries.empty())
                pick_from_deck(units, deck, engine);
        }
    }

    void from_pool(records_t& units) const
    {
        const std::function<std::int32_t()>& pick = enemy_pool_pick_link();
        for (std::size_t draw = 0; draw < budget_ && units.size() < count_ && pick; ++draw)
            if (const info::unitinf_t* record = find_unitinf(pick()))
                units.push_back(record);
    }

    const info::skillinf_t& row_;
    unit::npc_unit_t& summoner_;
    std::size_t count_;
    std::size_t budget_;
};

std::vector<std::shared_ptr<unit::unit_t>> anchors_of(system_t& system)
{
    std::vector<std::shared_ptr<unit::unit_t>> anchors;
    if (auto player = system.active_player())
        anchors.push_back(player);
    for (const auto& [key, valet] : system.valet_chain)
        if (auto locked = valet.lock())
            anchors.push_back(locked);
    return anchors;
}

// Two rings of eight cells around each anchor at the distance and one further, facing it.
std::vector<placement_t> ring_placements(const std::vector<std::shared_ptr<unit::unit_t>>& anchors,
                                         std::int32_t distance)
{
    std::vector<placement_t> placements;
    for (const auto& anchor : anchors)
        for (std::int32_t d = 0; d < kDirections; ++d)
            for (const std::int32_t r : {distance, distance + 1}) {
                const stratum::horizontal_t lo = anchor->area().lo;
                placements.push_back({{lo.x + kSteps[d].x * r, lo.z + kSteps[d].z * r}, (d + 4) % kDirections});
            }
    std::sort(placements.begin(), placements.end(), placement_less);
    placements.erase(std::unique(placements.begin(), placements.end()), placements.end());
    return placements;
}

// The user's own cells, facing the first anchor that lies in a direction from it.
std::vector<placement_t> own_cells(const unit::unit_t& user, const std::vector<std::shared_ptr<unit::unit_t>>& anchors)
{
    std::int32_t facing = 4;
    for (const auto& anchor : anchors) {
        const std::int32_t d = direction_toward(stratum::rect_center(user.area()), stratum::rect_center(anchor->area()));
        if (d >= 0) {
            facing = d;
            break;
        }
    }
    std::vector<placement_t> placements;
    const stratum::both_edge_t& area = user.area();
    for (std::int32_t z = area.lo.z; z < area.hi.z; ++z)
        for (std::int32_t x = area.lo.x; x < area.hi.x; ++x)
            placements.push_back({{x, z}, facing});
    return placements;
}

// Shuffled with the placing word in place; the list so far is copied, shuffled and appended
// until every unit has a place.
void shuffle_placements(std::vector<placement_t>& placements, std::size_t wanted)
{
    std::uint32_t& word = dungeon_instance().for_update().words[seed_position(seed_role_t::placing)];
    xorshift32_t engine(word);
    shuffle_range(engine, placements.begin(), placements.end());
    while (placements.size() < wanted) {
        std::vector<placement_t> more = placements;
        shuffle_range(engine, more.begin(), more.end());
        placements.insert(placements.end(), more.begin(), more.end());
    }
    word = engine.x;
}

}  // namespace

bool e_summon_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    if (hit_state(*subject) < kHit || !callable(*target.unit) || system == nullptr)
        return false;
    auto* summoner = dynamic_cast<unit::npc_unit_t*>(user->unit.get());
    if (summoner == nullptr)
        return false;
    pack_builder_t builder(*effect, *summoner, cap_to_floor_cells(param_word(2)));
    const records_t units = builder.units();
    ++summoner->ai().e_summon_count;
    if (units.empty())
        return false;
    const std::vector<std::shared_ptr<unit::unit_t>> anchors = anchors_of(*system);
    const std::int32_t cells = cap_to_floor_cells(INT32_MAX);
    std::vector<placement_t> placements = ring_placements(anchors, std::clamp(param_word(4), -cells, cells));
    const info::unitinf_t& first = *units.front();
    std::erase_if(placements, [&](const placement_t& p) {
        return !is_rect_passable(*system, p.cell, first.id, first.size, first.type, false, nullptr);
    });
    if (placements.empty())
        placements = own_cells(*summoner, anchors);
    if (placements.empty())
        return false;
    shuffle_placements(placements, units.size());
    const std::int32_t level = pack_level(param_word(1), system->floor_number, param_float(5));
    called_list_t called;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const info::unitinf_t& record = *units[i];
        const placement_query_t query{false, record.type, record.size, record.id, system};
        const cell_search_t found = find_free_cell_near(placements[i].cell, placements[i].facing, query, 0, std::nullopt);
        if (!found.found)
            continue;
        if (auto unit = spawn_npc(*system, record, {found.x, found.z}, placements[i].facing, level))
            called.push_back(std::move(unit));
    }
    enter_and_announce(*order, called, false, 1, true);
    return true;
}

std::int32_t e_summon_ai_test(unit::unit_t& actor, unit::unit_t&, const info::skillinf_t& row, std::int32_t)
{
    const std::int32_t limit = row_word(row, 3);
    if (limit == kNoLimit || actor.owner == nullptr)
        return kAiGood;
    const auto live = std::count_if(actor.owner->units.begin(), actor.owner->units.end(), [](const auto& entry) {
        const std::shared_ptr<unit::unit_t>& unit = entry.second;
        return unit && unit::hostile_byte(unit->sides) != 0 && !unit->free_target() && unit->stored_hp() >= 1.0;
    });
    return live > limit ? kAiNotGood : kAiGood;
}

}  // namespace rothmel::battle::logic
