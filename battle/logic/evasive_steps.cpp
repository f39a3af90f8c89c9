/*
 * Decides once per battle turn whether a unit steps away from a neighbour, and holds the answer
 * until it is taken or expires. refresh builds the state from the unit's passives, observe rolls
 * the chance on a stream shared through the store and looks for a threat, and take_target hands
 * that unit over. Each step kind plugs its own tests into this path: applicable gates the roll,
 * and threat_test judges one candidate at a time. Back step's applicable must run before its
 * threat tests, since it arms a check that they use up.
 */
#include "battle/logic/evasive_steps.h"

#include <algorithm>

#include "battle/battle_system.h"
#include "battle/support/cell_passing.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/chance_rules.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle::logic {

namespace {

// The published default state of the 64-bit xorshift, for a stream whose seed words are all 0.
constexpr std::uint64_t kDefaultStreamState = 0x0139408DCBBF7A44ull;
// Bars the back step on the unit that carries it.
constexpr std::int32_t kBackStepBarred = 0x24000004;
// The attack of units that cannot really strike.
constexpr std::int32_t kNoAttack = 0x22000001;

// One stream per step kind, shared by every enemy of the game: key (-1, id) in the store's
// engine cache, started from the run's seed variables.
std::uint64_t& step_stream(std::int32_t stream_id)
{
    const auto word = [](std::uint32_t index) { return static_cast<std::uint32_t>(get_ivalue(index)); };
    const auto n = static_cast<std::uint32_t>(stream_id);
    // Mixing the id into both halves gives each step kind its own seed from the same four
    // variables.
    const std::uint32_t low = ~word(11) ^ word(9) ^ n;
    const std::uint32_t high = ~word(10) ^ word(8) ^ n;
    // A xorshift whose state is 0 stays at 0 for ever, so that one seed is replaced.
    const std::uint64_t seed = (low == 0 && high == 0) ? kDefaultStreamState : (std::uint64_t{high} << 32 | low);
    // For id 1 the key is 0xFFFFFFFF00000001.
    const std::uint64_t key = std::uint64_t{0xFFFFFFFFu} << 32 | n;
    return engine_cache_entry(key, seed);
}

}  // namespace

std::uint64_t step_stream_state(std::int32_t stream_id) { return step_stream(stream_id); }

void set_step_stream_state(std::int32_t stream_id, std::uint64_t state) { step_stream(stream_id) = state; }

namespace {

double largest_rate(unit::unit_t& unit, std::int32_t kind)
{
    double largest = 0.0;
    bool any = false;
    unit.for_each_passive(kind, [&](const info::passiveinf_t& row) {
        const double rate = fields::passive_addend(row);
        // The first rate is taken as it is, so negative rates survive: -5 and -2 give -2, while a
        // unit without such a passive gets 0.
        largest = any ? std::max(largest, rate) : rate;
        any = true;
        return false;
    });
    return largest;
}

std::vector<std::int32_t> collect_blockers(unit::unit_t& unit, std::int32_t kind)
{
    std::vector<std::int32_t> ids;
    unit.for_each_passive(kind, [&](const info::passiveinf_t& row) {
        if (const std::int32_t id = fields::passive_source(row); id != 0)
            ids.push_back(id);
        return false;
    });
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

bool adjacent(const unit::unit_t& a, const unit::unit_t& b) { return areas_adjacent(a.area(), b.area()); }

// The first unit of the player's side that could strike: only it may stop a back step.
unit::unit_t* first_striking_party_unit(system_t& system)
{
    for (const auto& [serial, unit] : system.units)
        if (unit && unit::friendly_byte(unit->sides) != 0 && unit->stored_hp() >= 1.0 && unit->out_of_play == 0 &&
            !unit->is_hidden() && unit->attack_skill().requested != kNoAttack)
            return unit.get();
    return nullptr;
}

}  // namespace

std::int32_t direction_away(const stratum::both_edge_t& a, const stratum::both_edge_t& b)
{
    // The opposite direction lies four of the eight steps on: toward 6 gives (6 + 4) % 8 = 2. The
    // -1 has to be caught first, as the same sum would turn it into the valid direction 3.
    const std::int32_t toward = direction_toward(stratum::rect_center(a), stratum::rect_center(b));
    return toward < 0 ? -1 : (toward + 4) % 8;
}

bs_step_t::data_t::data_t(unit::unit_t& unit, std::int32_t kind) : chance(largest_rate(unit, kind)) {}

void bs_step_t::data_t::observe(std::int32_t stream_id, unit::unit_t& self, unit::unit_t& other)
{
    if (self.owner == nullptr)
        return;
    const auto turn = static_cast<std::int32_t>(self.owner->turn.current);
    if (last_turn == turn)
        return;
    triggered = false;
    // Noted before the tests, so a first call that is not applicable or fails its roll also
    // settles the turn, whichever unit a later call brings.
    last_turn = turn;
    target.reset();
    if (!applicable(self, other))
        return;
    std::uint64_t& stream = step_stream(stream_id);
    // The engine works on a copy of the shared state. The advanced state is written back even when
    // the roll fails, and the saved value allows the draw to be undone.
    const std::uint64_t before = stream;
    Xorshift::xorshift_t<64> engine;
    engine.set_state(stream);
    const bool roll = xorshift64_chance(engine, chance);
    stream = engine.state();
    if (!roll)
        return;
    if (auto threat = find_threat(self, other)) {
        target = threat;
        triggered = true;
    } else {
        // A success with nobody to step from costs no draw.
        stream = before;
    }
}

std::shared_ptr<unit::unit_t> bs_step_t::data_t::find_threat(unit::unit_t& self, unit::unit_t& other)
{
    if (self.owner == nullptr)
        return nullptr;
    // A 0 here ends the search at once; only a -1 leads on to the other units.
    const std::int32_t direct = threat_test(self, other);
    if (direct == 0)
        return nullptr;
    if (direct == 1)
        return other.shared_unit();
    // Walked by serial, so the first unit answering 1 is the lowest; the stepping unit is no
    // threat to itself.
    for (const auto& [serial, unit] : self.owner->units) {
        if (!unit || unit.get() == &self)
            continue;
        const std::int32_t answer = threat_test(self, *unit);
        if (answer == 0)
            return nullptr;
        if (answer == 1)
            return unit;
    }
    return nullptr;
}

void bs_step_t::refresh(unit::unit_t& unit)
{
    pending_setup = false;
    // A repeated call replaces the whole state, so last_turn returns to -1 and any held target is
    // dropped.
    if (unit.has_passive(passive_kind))
        data = make_data(unit, passive_kind);
}

void bs_step_t::observe(unit::unit_t& self, unit::unit_t& other)
{
    if (data)
        data->observe(stream_id, self, other);
}

std::shared_ptr<unit::unit_t> bs_step_t::take_target()
{
    if (!data)
        return nullptr;
    // The target is held weakly, so a unit destroyed since the decision comes back as null.
    // last_turn stays, which keeps a taken target from being decided anew in the same turn.
    std::shared_ptr<unit::unit_t> found = data->target.lock();
    data->triggered = false;
    data->target.reset();
    return found;
}

void bs_step_t::expire()
{
    if (!data)
        return;
    // The first call after a success only lowers the flag and keeps the target; a second call
    // finds the flag down and drops it.
    if (data->triggered)
        data->triggered = false;
    else
        data->target.reset();
}

bool side_step_t::data_t::applicable(unit::unit_t& self, unit::unit_t& other)
{
    const stratum::floor_t* floor = self.owner->floor();
    if (floor == nullptr)
        return false;
    // Both units must be in the same room, and -1 counts as no room, so two units outside all
    // rooms do not match. The owner is not tested here because observe has already done so.
    const std::int32_t room = floor->room_index_at(self.position()).first;
    return room != -1 && floor->room_index_at(other.area().lo).first == room;
}

std::int32_t side_step_t::data_t::threat_test(unit::unit_t& self, unit::unit_t& candidate)
{
    return adjacent(self, candidate) ? 1 : -1;
}

std::unique_ptr<bs_step_t::data_t> side_step_t::make_data(unit::unit_t& unit, std::int32_t kind)
{
    return std::make_unique<data_t>(unit, kind);
}

back_step_t::data_t::data_t(unit::unit_t& unit, std::int32_t kind)
    : bs_step_t::data_t(unit, kind), blockers(collect_blockers(unit, kind))
{
}

bool back_step_t::data_t::applicable(unit::unit_t& self, unit::unit_t&)
{
    // Arms the striker check for this turn's search, so that it runs once and not for each
    // candidate.
    first_check = true;
    return !self.own_set_contains(kBackStepBarred);
}

std::int32_t back_step_t::data_t::threat_test(unit::unit_t& self, unit::unit_t& candidate)
{
    // Tested before the striker check, so a distant candidate leaves that check armed for the next
    // adjacent one.
    if (!adjacent(self, candidate))
        return -1;
    if (first_check) {
        first_check = false;
        // The 0 calls off the whole search, even when the candidate at hand is not the striker.
        if (const unit::unit_t* striker = first_striking_party_unit(*self.owner); striker && adjacent(self, *striker))
            return 0;
    }
    if (std::any_of(blockers.begin(), blockers.end(), [&](std::int32_t id) { return candidate.own_set_contains(id); }))
        return -1;
    // Units whose centres meet give no direction to retreat in, so such a candidate is no threat.
    const std::int32_t d = direction_away(self.area(), candidate.area());
    if (d < 0)
        return -1;
    // The step is one cell: the unit's position is shifted by the offset and its full size is
    // tested there. A blocked retreat makes this candidate a -1, and the search may still find
    // another with a free cell behind.
    const stratum::horizontal_t offset = stratum::dir_offset(d);
    const stratum::horizontal_t cell{self.position().x + offset.x, self.position().z + offset.z};
    const std::int32_t mover = self.record != nullptr ? self.record->id : 0;
    return is_rect_passable(*self.owner, cell, mover, self.size, kMoveWalk, false, nullptr) ? 1 : -1;
}

std::unique_ptr<bs_step_t::data_t> back_step_t::make_data(unit::unit_t& unit, std::int32_t kind)
{
    return std::make_unique<data_t>(unit, kind);
}

}  // namespace rothmel::battle::logic
