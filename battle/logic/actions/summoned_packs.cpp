/*
 * Chooses the records of a pack, finds a cell for each unit, spawns it at a computed level and
 * hands all spawned units over in one call. Both compute methods start with pack_summoner, which
 * turns a use away before any state changes, and both count the use before they know whether
 * anyone can come. Kind 41 gets its records from pack_builder_t and shuffles its placements with a
 * seed word of the dungeon record; kind 73 draws records from a reshuffled bag and walks the ring
 * in order. The summon count and flag in the dungeon record tie kind 73's compute to its AI test.
 */
#include "battle/logic/actions/summoned_packs.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <numbers>
#include <tuple>

#include "base/random.h"
#include "battle/battle_system.h"
#include "battle/btConfig.h"
#include "battle/logic/actions/ai_target_tests.h"
#include "battle/logic/actions/call_support.h"
#include "battle/logic/actions/capture_actions.h"
#include "battle/logic/actions/condition_put.h"
#include "battle/logic/controllers.h"
#include "battle/support/cell_passing.h"
#include "battle/support/seed_roles.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/defeat_rewards.h"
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
// The index is the facing number: 0 is toward smaller z, and each next step turns clockwise by an
// eighth. Opposite directions lie four apart, which ring_placements relies on, and ring_key
// measures its angles from the same zero, so the order must not change.
constexpr stratum::horizontal_t kSteps[kDirections] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

using records_t = std::vector<const info::unitinf_t*>;

struct placement_t {
    stratum::horizontal_t cell;
    std::int32_t facing = 0;
    bool operator==(const placement_t&) const = default;
};

// Compares the same three fields as the equality above, so equal placements end up side by side
// for std::unique. It also gives the later shuffle a starting order that doesn't depend on the
// order of the anchors.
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
    // One call makes one draw and adds at most one record. A failed pick or an id without a record
    // adds nothing, and the draw budget in the calling loops keeps such misses from going on
    // without end.
    if (const std::int32_t* id = weighted_pick(engine, list))
        if (const info::unitinf_t* record = find_unitinf(*id))
            units.push_back(record);
}

// A parameter that is no object, has no such member or holds something other than an array counts
// as zero decks.
std::size_t deck_count(const document_value_t& param)
{
    const document_object_t* members = param.as_object();
    const document_value_t* decks = members != nullptr ? members->find("deliverable") : nullptr;
    const document_value_t::array_t* array = decks != nullptr ? decks->as_array() : nullptr;
    return array != nullptr ? array->size() : 0;
}

}  // namespace

// The one shared link, built on first use. It is returned by reference so that the battle can
// assign it; callers must test it before the call, since an empty std::function throws.
std::function<std::int32_t()>& enemy_pool_pick_link()
{
    static std::function<std::int32_t()> link;
    return link;
}

std::int32_t pack_level(std::int32_t base, std::int32_t floor_level, float factor)
{
    // The sum is taken in 64 bits so that it can't overflow. With base -2, floor 10 and factor 1.5
    // the level is 8 and the result 12.
    const std::int64_t level = base <= 0 ? std::int64_t{base} + floor_level : base;
    const double scaled = std::nearbyint(static_cast<double>(level) * static_cast<double>(factor));
    // Written as a negated comparison so that a NaN from the factor also ends at the lowest level
    // instead of reaching the cast.
    if (!(scaled >= kLowestLevel))
        return kLowestLevel;
    return scaled > kHighestLevel ? kHighestLevel : static_cast<std::int32_t>(scaled);
}

namespace {

// Up to the count from the floor's enemy pool, in at most count x 2 + 10 draws.
void pick_floor_enemy_ids(records_t& units, std::size_t count)
{
    const std::function<std::int32_t()>& pick = enemy_pool_pick_link();
    // Ids without a record use up draws too, so the list may stay short. For a count of 3 there
    // are at most 16 draws.
    const std::size_t budget = count * 2 + 10;
    for (std::size_t draw = 0; draw < budget && units.size() < count && pick; ++draw)
        if (const info::unitinf_t* record = find_unitinf(pick()))
            units.push_back(record);
}

// The summoning NPC once the target has passed the family's test; none for a user that is no NPC,
// before anything changes.
unit::npc_unit_t* pack_summoner(const action_t& action, subject_ref_t subject, const unit::unit_snapshot_t& target)
{
    if (hit_state(*subject) < kHit || !callable(*target.unit) || action.system == nullptr)
        return nullptr;
    // The cast gives null for any other kind of unit, and both compute methods then return false.
    // The pointer is borrowed from the user's unit and owns nothing.
    return dynamic_cast<unit::npc_unit_t*>(action.user->unit.get());
}

// Turns the skill row's source word into a list of records, with repeats allowed and possibly
// fewer than the count. It keeps references to the row and the summoner, so it must not outlive
// them, and the count must not be negative because it becomes a size_t.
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
            // A fixed record fills the whole list with the same pointer; an unknown id leaves it
            // empty, with no fallback to the pool.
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
        // The flag bit is cleared before the lookup, so the ids 0x00800005 and 5 share the same
        // parameter document.
        return bt_param_lookup(static_cast<std::int32_t>(static_cast<std::uint32_t>(row_.id) & ~kRowIdFlag));
    }

    void from_counted_deck(records_t& units)
    {
        // The summon count picks the deck, so successive uses move from deck to deck. This reads
        // the count as it was before the present use, because compute raises it only after units()
        // has returned.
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
            // The first attempts load deck 0, 1, 2 and so on, one each, whether or not the draw
            // succeeds. After that the last deck stays loaded: three decks and a count of 5 draw
            // from 0, 1, 2, 2, 2 when each draw succeeds. An empty deck costs its attempt.
            if (attempt < decks)
                deck = deliverable_weights(doc, static_cast<std::uint32_t>(attempt), false);
            if (!deck.entries.empty())
                pick_from_deck(units, deck, engine);
        }
    }

    void from_pool(records_t& units) const { pick_floor_enemy_ids(units, count_); }

    const info::skillinf_t& row_;
    unit::npc_unit_t& summoner_;
    std::size_t count_;
    std::size_t budget_;
};

// The player comes first, then the companions still alive as objects, in chain order. own_cells
// depends on this order, as it faces the first anchor that has a direction. The shared pointers
// keep the units alive while places are worked out.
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
                // The facing is the opposite direction, back toward the anchor: the cell at step 0
                // faces 4. Cells are measured from the low corner of the anchor's area, not from
                // its centre.
                placements.push_back({{lo.x + kSteps[d].x * r, lo.z + kSteps[d].z * r}, (d + 4) % kDirections});
            }
    std::sort(placements.begin(), placements.end(), placement_less);
    // Rings of neighbouring anchors can overlap. With anchors at x 0 and x 1 in one row and
    // distance 1, both give the cell at x 2 with facing 6, and only one is kept. The same cell
    // with another facing stays as a separate placement.
    placements.erase(std::unique(placements.begin(), placements.end()), placements.end());
    return placements;
}

// The user's own cells, facing the first anchor that lies in a direction from it.
std::vector<placement_t> own_cells(const unit::unit_t& user, const std::vector<std::shared_ptr<unit::unit_t>>& anchors)
{
    // Facing 4 remains when there is no anchor or when none yields a direction.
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
    // The high edge is exclusive, so a single-cell unit gives exactly one placement.
    for (std::int32_t z = area.lo.z; z < area.hi.z; ++z)
        for (std::int32_t x = area.lo.x; x < area.hi.x; ++x)
            placements.push_back({{x, z}, facing});
    return placements;
}

// Shuffled with the placing word in place; the list so far is copied, shuffled and appended
// until every unit has a place.
void shuffle_placements(std::vector<placement_t>& placements, std::size_t wanted)
{
    // A reference into the dungeon record: the shuffles start from this word and the advanced
    // state is written back at the end, so the next placing goes on from there instead of
    // repeating the same order.
    std::uint32_t& word = dungeon_instance().for_update().words[seed_position(seed_role_t::placing)];
    xorshift32_t engine(word);
    shuffle_range(engine, placements.begin(), placements.end());
    // Each pass doubles the list: 3 placements for 10 units grow to 6 and then 12. The list must
    // not be empty, since doubling nothing would never end the loop; compute checks this before
    // the call.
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
    unit::npc_unit_t* summoner = pack_summoner(*this, subject, target);
    if (summoner == nullptr)
        return false;
    pack_builder_t builder(*effect, *summoner, cap_to_floor_cells(param_word(2)));
    const records_t units = builder.units();
    // Raised even when no unit was found, so a use with an empty deck still moves on to the next
    // one. It has to follow units(), which reads the count to choose the deck.
    ++summoner->ai().e_summon_count;
    if (units.empty())
        return false;
    const std::vector<std::shared_ptr<unit::unit_t>> anchors = anchors_of(*system);
    const std::int32_t cells = cap_to_floor_cells(INT32_MAX);
    std::vector<placement_t> placements = ring_placements(anchors, std::clamp(param_word(4), -cells, cells));
    const info::unitinf_t& first = *units.front();
    // The cells are tested for the first record only. Units of other sizes or types are settled
    // later by the search for a free cell, which runs for each of them.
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
        // The placement is where the search begins, not where the unit must stand. The index is
        // valid because the shuffle made the list at least as long as the units. A unit without a
        // free cell is skipped, and the use still succeeds.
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
    // The limit itself is still allowed: with a limit of 3, three live hostiles pass and four
    // don't. The actor is counted too if it meets the conditions.
    return live > limit ? kAiNotGood : kAiGood;
}

namespace {

constexpr std::int32_t kFloorSummonList = static_cast<std::int32_t>(0x80000000u);
constexpr std::int32_t kSummonListLength = 16;
constexpr std::int32_t kNoCondition = static_cast<std::int32_t>(0x80000000u);
// One past the last direction, so has_facing turns it down; it stands for no facing both as a
// search hint and at the spawn.
constexpr std::int32_t kMissingFacing = 8;
constexpr std::uint32_t kSummonedOrVariant = 0x0Cu;  // hostile side bits
constexpr std::uint32_t kReducedLevelConfig = 119;
// Both bounds are cut off just below the true fractions, so a share of exactly one third falls in
// the middle band and exactly two thirds falls outside both.
constexpr double kLowShare = 0.3333333333;
constexpr double kMiddleShare = 0.6666666666;

bool has_facing(std::int32_t facing) { return facing >= 0 && facing < kDirections; }

// A list value as a record id: truncated, nothing for a value no id can be.
std::optional<std::int32_t> list_id(float value)
{
    // The value is widened to double because float can't hold the largest 32-bit integer exactly.
    // 12.9 becomes 12; NaN and values out of range fail the test below, as casting them would be
    // undefined.
    const double truncated = std::trunc(static_cast<double>(value));
    if (!(truncated >= std::numeric_limits<std::int32_t>::min() && truncated <= std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(truncated);
}

// The records of the first entries of the floor's summon list, in list order.
records_t floor_summon_records(std::int32_t entries)
{
    records_t units;
    const info::floorinf_t* list = find_floor_record(kFloorSummonList);
    if (list == nullptr)
        return units;
    // A negative number of entries reads nothing and 20 reads 16. Entries without a usable id or
    // record are passed over, so the result can be shorter, and repeated ids stay repeated.
    for (std::int32_t i = 0; i < std::clamp(entries, 0, kSummonListLength); ++i)
        if (const std::optional<std::int32_t> id = list_id(list->weights[i]))
            if (const info::unitinf_t* record = find_unitinf(*id))
                units.push_back(record);
    return units;
}

// The angle from the facing in [-pi, pi), nudged so that of two cells as far off on either side
// the counter-clockwise one sorts first.
float ring_key(stratum::float_point_t centre, stratum::horizontal_t cell, double facing_angle)
{
    constexpr double kPi = std::numbers::pi;
    // The added quarter turn puts angle 0 toward smaller z, in line with direction 0; a cell
    // toward larger x then gets pi/2, which is direction 2.
    const double angle = std::atan2(cell.z - static_cast<double>(centre.z), cell.x - static_cast<double>(centre.x)) + kPi / 2;
    double delta = angle - facing_angle;
    // With a NaN facing both loops end at once, since the comparisons are false, and the NaN
    // passes through to the returned key.
    while (delta >= kPi)
        delta -= 2 * kPi;
    while (delta < -kPi)
        delta += 2 * kPi;
    const auto size = static_cast<float>(std::fabs(delta));
    return delta >= 0 ? std::nextafter(size, std::numeric_limits<float>::infinity())
                      : std::nextafter(size, -std::numeric_limits<float>::infinity());
}

// Keys in ascending order; a key without a value (no facing) after every other.
bool key_less(float a, float b) { return std::isnan(a) ? false : std::isnan(b) || a < b; }

std::vector<const info::conditioninf_t*> pack_conditions(std::int32_t first, std::int32_t second)
{
    std::vector<const info::conditioninf_t*> conditions;
    // The order of the two parameters is kept, and the same id given twice yields the condition
    // twice.
    for (const std::int32_t id : {first, second})
        if (id != 0 && id != kNoCondition)
            if (const info::conditioninf_t* condition = find_conditioninf(id))
                conditions.push_back(condition);
    return conditions;
}

}  // namespace

std::vector<ring_entry_t> summon_ring(const stratum::both_edge_t& area, std::int32_t facing)
{
    const stratum::float_point_t centre = stratum::rect_center(area);
    const double facing_angle = has_facing(facing) ? facing * std::numbers::pi / 4 : std::numeric_limits<double>::quiet_NaN();
    std::vector<std::pair<float, stratum::horizontal_t>> keyed;
    // The loops run one cell beyond the area on each side, and the test inside drops the area
    // itself. The high edge is exclusive, so hi is already outside: one cell gives a ring of 8, a
    // two by two area a ring of 12.
    for (std::int32_t z = area.lo.z - 1; z <= area.hi.z; ++z)
        for (std::int32_t x = area.lo.x - 1; x <= area.hi.x; ++x)
            if (x < area.lo.x || x >= area.hi.x || z < area.lo.z || z >= area.hi.z)
                keyed.emplace_back(ring_key(centre, {x, z}, facing_angle), stratum::horizontal_t{x, z});
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return key_less(a.first, b.first); });
    std::vector<ring_entry_t> ring;
    for (const auto& [key, cell] : keyed)
        ring.push_back({cell, angle_to_dir8(key)});
    return ring;
}

std::int32_t y_summon_level(unit::unit_t& summoner, const system_t& system)
{
    const std::uint32_t hostile = unit::hostile_byte(summoner.sides);
    // Worked out in 64 bits so that the subtractions can't wrap. A level of 40 with an adjustment
    // of 5 gives 35. Unlike pack_level, the result isn't capped at 99.
    std::int64_t level = std::int64_t{summoner.level()} -
                         unit::level_adjustment(unit::difficulty_of(system), (hostile & unit::kBossSide) != 0,
                                                system.floor_number);
    // Either of the two bits is enough, and the reduction is taken off once even when both are
    // set.
    if ((hostile & kSummonedOrVariant) != 0)
        level -= bt_config_int(kReducedLevelConfig, 0);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(level, kLowestLevel, std::numeric_limits<std::int32_t>::max()));
}

bool y_summon_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    unit::npc_unit_t* summoner = pack_summoner(*this, subject, target);
    if (summoner == nullptr)
        return false;
    dungeon_t& floor_record = dungeon_instance().for_update();
    // Count and flag change before any unit is chosen, so a use that brings nobody still counts
    // and y_summon_ai_chance then refuses another. The count stops at the largest integer instead
    // of overflowing.
    const std::int32_t packs = summon_count(floor_record);
    set_summon_count(floor_record, packs < std::numeric_limits<std::int32_t>::max() ? packs + 1 : packs);
    set_summon_flag(floor_record, false);
    const std::int32_t count = cap_to_floor_cells(param_word(0));
    records_t units = floor_summon_records(param_word(1));
    if (units.empty())
        pick_floor_enemy_ids(units, static_cast<std::size_t>(count));
    // Ordering by record address makes the shuffle independent of the order in which the records
    // were collected; std::less gives a total order even for pointers into different objects.
    std::stable_sort(units.begin(), units.end(), std::less<const info::unitinf_t*>());
    if (units.empty())
        return false;
    const std::vector<ring_entry_t> ring = summon_ring(summoner->area(), summoner->dir);
    const std::int32_t level = y_summon_level(*summoner, *system);
    const std::vector<const info::conditioninf_t*> conditions = pack_conditions(param_word(3), param_word(4));
    Xorshift::xorshift_t<64> engine = take_engine_copy(summoner->ai().pick_engine);
    // The working list is a bag drawn without replacement, so each entry is used once before any
    // comes again. Two entries and a count of 5 give both, both again and then one of them.
    records_t working = units;
    shuffle_range(engine, working.begin(), working.end());
    std::deque<ring_entry_t> queue(ring.begin(), ring.end());
    const stratum::float_point_t centre = stratum::rect_center(summoner->area());
    called_list_t called;
    for (std::int32_t n = 0; n < count; ++n) {
        if (working.empty()) {
            working = units;
            shuffle_range(engine, working.begin(), working.end());
        }
        // The ring is refilled unshuffled, so with 8 cells the ninth unit starts its search at the
        // same cell as the first.
        if (queue.empty())
            queue.assign(ring.begin(), ring.end());
        const info::unitinf_t& record = *working.back();
        const ring_entry_t entry = queue.front();
        // Record and ring entry are both used up before the search, so a unit that finds no cell
        // is not tried again and the pack can stay below the count.
        working.pop_back();
        queue.pop_front();
        // The sum wraps around the eight directions: facing 6 and relative direction 3 give 1.
        const std::int32_t hint = has_facing(summoner->dir) && entry.direction >= 0
                                      ? (summoner->dir + entry.direction) % kDirections
                                      : kMissingFacing;
        const placement_query_t query{false, record.type, record.size, record.id, system};
        const cell_search_t found = find_free_cell_near(entry.cell, hint, query, 0, std::nullopt);
        if (!found.found)
            continue;
        // Taken from the cell actually found, which may differ from the ring cell, and measured
        // from the summoner's centre, so the unit looks away from the summoner.
        const std::int32_t facing = direction_toward(centre, stratum::to_float_point({found.x, found.z}));
        auto unit = spawn_npc(*system, record, {found.x, found.z}, facing >= 0 ? facing : kMissingFacing, level);
        if (!unit)
            continue;
        for (const info::conditioninf_t* condition : conditions)
            put_condition(*summoner, *unit, *condition, 0, param_word(2), 0);
        hit_state(*subject_of(*unit)) = kHit;
        // The pointer is moved into the list, so the conditions and the hit state above have to be
        // set first.
        called.push_back(std::move(unit));
    }
    enter_and_announce(*order, called, true, 2, true);
    return true;
}

bool y_summon_ai_chance(unit::unit_t& actor, const info::skillinf_t& row)
{
    if (no_valet_floor() != 0)
        return false;
    const dungeon_t& floor_record = dungeon_instance().get();
    if (summon_count(floor_record) >= 1)
        return false;
    // A set flag decides without looking at HP and without a draw from the engine.
    if (summon_flag(floor_record))
        return true;
    // At least 1, so the division below can't be by zero.
    const double most = std::max(1.0, actor.max_hp());
    const double share = actor.stored_hp_limited(most) / most;
    double p = 0.0;
    // At 30 of 100 HP the chance is P6, at 50 it is P5, and at 70 the test fails without a draw.
    if (share < kLowShare)
        p = row_float(row, 6);
    else if (share < kMiddleShare)
        p = row_float(row, 5);
    else
        return false;
    return engine_chance(actor.ai().action_engine, p);
}

std::int32_t y_summon_ai_test(unit::unit_t& actor, unit::unit_t&, const info::skillinf_t& row, std::int32_t)
{
    return y_summon_ai_chance(actor, row) ? kAiGood : kAiNotGood;
}

}  // namespace rothmel::battle::logic
