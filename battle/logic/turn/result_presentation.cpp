/*
 * Replaces a unit by new ones when it transforms, divides or splits, and writes onto the order
 * what is shown of it. The three share one path: the old unit is parked, spawn_near places and
 * spawns each kind, the new unit takes over the passives and has its HP settled, and
 * record_new_unit gives it a subject. Only then is the old unit marked as vanished and erased; if
 * nothing spawned, the order gets none of this. One token links the spawns with the order that
 * erases the old unit.
 */
#include "battle/logic/turn/result_presentation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

#include "battle/battle_system.h"
#include "battle/logic/actions/action.h"
#include "battle/logic/actions/party_items.h"
#include "battle/support/order_emission.h"
#include "battle/support/spawned_units.h"
#include "battle/support/unit_geometry.h"
#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_display_orders.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit/unit_messages.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kTransformText = 165;
constexpr std::int32_t kDivideText = 158;
constexpr std::int32_t kSplitText = 108;
constexpr std::int32_t kUnsetParameter = static_cast<std::int32_t>(0x80000000u);
// Shown HP stops counting here: a part asked for more gets its whole maximum.
constexpr double kHpDisplayCap = 99999.0;
constexpr std::uint32_t kHostileMarkBit = 0x04u;

// The replaced unit stands at the origin while new places are searched, so that its own cells
// count as free; its area comes back when the replacement is over.
class parked_unit_t {
public:
    explicit parked_unit_t(unit::unit_t& unit) : unit_(unit), home_(unit.position()) { unit_.move_to({0, 0}); }
    // Runs when the enclosing block ends, so the old unit is home again before the erase order is
    // written.
    ~parked_unit_t() { unit_.move_to(home_); }
    parked_unit_t(const parked_unit_t&) = delete;
    parked_unit_t& operator=(const parked_unit_t&) = delete;

    stratum::horizontal_t home() const { return home_; }

private:
    unit::unit_t& unit_;
    stratum::horizontal_t home_;
};

// What the spawns of one replacement share. It has to be built before the target is parked, or
// home would be the origin. back_direction is the half turn of the target's facing: 6 + 4 = 10
// wraps to 2. start copies home, so home must stay declared before it.
struct replacement_t {
    unit::unit_t& target;
    stratum::horizontal_t home;
    std::shared_ptr<int> token = std::make_shared<int>(0);
    std::int32_t back_direction = wrap_into_range(target.dir + 4, 0, 8);
    // Where the next place is searched from.
    stratum::horizontal_t start = home;
};

// A place for the kind searched from the start cell, in the replacement's back direction.
cell_search_t search_place(const replacement_t& replacement, const info::unitinf_t& kind, stratum::horizontal_t start)
{
    const placement_query_t query{false, fields::read_at<std::int32_t>(kind, 0x0c), std::max(fields::unit_size(kind), 1),
                                  kind.id, replacement.target.owner};
    return find_free_cell_near(start, replacement.back_direction, query, 0, std::nullopt);
}

// Null means no new unit: no owner, no spawner linked, no free cell or nothing from the spawner. A
// divide or split then goes on with its next kind, while a transform leaves the target as it was.
std::shared_ptr<unit::unit_t> spawn_near(const replacement_t& replacement, const info::unitinf_t& kind)
{
    unit::unit_t& target = replacement.target;
    if (target.owner == nullptr || !replacement_spawner_link().is_set())
        return nullptr;
    const cell_search_t place = search_place(replacement, kind, replacement.start);
    if (!place.found)
        return nullptr;
    // The new unit inherits the boss bit and the hostile-mark bit along with the facing and level.
    const std::uint32_t hostile = unit::hostile_byte(target.sides);
    const replacement_spawn_t spawn{&kind, {place.x, place.z}, target.dir, target.level(), (hostile & kBossHostility) != 0,
                                    (hostile & kHostileMarkBit) != 0, replacement.token};
    return replacement_spawner_link().call_or(nullptr, spawn);
}

// The new unit's HP: the value, held to 1 for a one-HP kind and to its maximum otherwise.
void start_with_hp(unit::unit_t& unit, double hp)
{
    const bool one_hp = unit.record != nullptr && (fields::unit_flag_byte(*unit.record, 0x45) & 0x40) != 0;
    const double reference = one_hp ? 1.0 : unit.max_hp();
    // With 80 asked for, a unit whose maximum is 50 starts at 50 and a one-HP kind at 1.
    unit.set_stored_hp(std::min(hp, reference), false);
}

// The new unit's subject takes the replaced one's outcome; the HP gauge when asked, its
// condition marks when it holds passive entries; it counts among the step's spawned units.
void record_new_unit(act::action_t& order, std::size_t subject, const std::shared_ptr<unit::unit_t>& unit,
                     bool show_hp)
{
    // Taken as a value before the new subject is added, so nothing here relies on a reference into
    // order.targets outliving the addition.
    const std::int32_t state = hit_state(order.targets[subject]);
    const subject_ref_t added = append_subject(order, *unit);
    hit_state(*added) = state;
    if (show_hp)
        push_show_hp_order(order, *unit, unit->hp(), unit->max_hp(), 1, false);
    if (const passive_list_t* entries = unit->entries(); entries != nullptr && !entries->empty())
        unit::push_condition_display_so(order, *unit, 0);
    spawned_units().push_back(unit);
}

// The distance between the nearest corner cells of two rectangles.
std::int32_t rect_corner_distance(const stratum::both_edge_t& a, const stratum::both_edge_t& b,
                                  std::int32_t (*distance)(stratum::horizontal_t, const stratum::both_edge_t&))
{
    std::int32_t nearest = std::numeric_limits<std::int32_t>::max();
    // hi is exclusive, so the last cell is hi - 1: lo.x 3 and hi.x 5 give corner cells at 3 and 4.
    // A one-cell side measures the same cell twice, which does not change the minimum.
    for (const std::int32_t x : {a.lo.x, a.hi.x - 1})
        for (const std::int32_t z : {a.lo.z, a.hi.z - 1})
            nearest = std::min(nearest, distance({x, z}, b));
    return nearest;
}

struct split_candidate_t {
    std::int32_t own = 0;        // from the replaced unit's footprint (Chebyshev)
    std::int32_t user = 0;       // from the user (Chebyshev)
    std::int32_t user_walk = 0;  // from the user (Manhattan)
    stratum::horizontal_t point{};

    // Tuples compare from the left, so (0, 3, 4) beats (1, 1, 1): the walk counts only when both
    // other distances tie.
    auto key() const { return std::tuple(own, user, user_walk); }
};

// Where a split starts placing: the point of the target's footprint whose first kind's place lies
// nearest to the footprint, then to the user; the target's corner when no smaller kind fits.
stratum::horizontal_t split_centre(const replacement_t& replacement, const stratum::both_edge_t& home_area,
                                   const stratum::both_edge_t& user_area, const info::unitinf_t& first)
{
    const std::int32_t first_size = std::max(fields::unit_size(first), 1);
    // How far the smaller kind can slide inside the footprint: size 3 against 1 gives 2, so 3 by 3
    // points are tried. At 0 or less the loop does not run and the corner is returned.
    const std::int32_t reach = replacement.target.size - first_size;
    std::optional<split_candidate_t> best;
    for (std::int32_t z = home_area.lo.z; reach > 0 && z <= home_area.lo.z + reach; ++z)
        for (std::int32_t x = home_area.lo.x; x <= home_area.lo.x + reach; ++x) {
            const cell_search_t place = search_place(replacement, first, {x, z});
            if (!place.found)
                continue;
            const stratum::both_edge_t placed{{place.x, place.z}, {place.x + first_size, place.z + first_size}};
            const split_candidate_t candidate{rect_corner_distance(placed, home_area, corner_distance_chebyshev),
                                              rect_corner_distance(placed, user_area, corner_distance_chebyshev),
                                              rect_corner_distance(placed, user_area, corner_distance_manhattan),
                                              {x, z}};
            if (!best || candidate.key() < best->key())
                best = candidate;
        }
    return best ? best->point : home_area.lo;
}

// A ratio below 1 starts the part with that share of its maximum, at least 1; the stored HP is
// written as it stands, past the limit a divide keeps.
void start_with_share(unit::unit_t& unit, double ratio)
{
    // Also taken for a NaN ratio; the part then keeps the HP it was spawned with.
    if (!(ratio < 1.0))
        return;
    // A maximum of 250 at ratio 0.3 gives 75; 3 at 0.1 gives 0.3, raised to 1. A maximum of 400000
    // at 0.5 gives 200000, which is past the cap, so the part gets all 400000.
    double hp = std::max(unit.max_hp() * ratio, 1.0);
    if (hp >= kHpDisplayCap)
        hp = unit.max_hp();
    unit.set_stored_hp(hp, false);
}

// 0 stands for no sound, whether the request has no entry or its parameter is unset.
std::int32_t split_sound_number(const unit::reaction_record_t& request)
{
    if (request.entry == nullptr)
        return 0;
    const std::int32_t number = fields::passive_param(*request.entry, 1);
    return number == kUnsetParameter ? 0 : number;
}

void push_sound(act::action_t& order, std::u16string_view name, float volume)
{
    auto sound = std::make_unique<act::sound_so>();
    sound->sound = basic_string_t<char16_t>(name);
    sound->volume = volume;
    sound->late = 1;
    append_suborder(order, std::move(sound));
}

void push_size_shake(act::action_t& order, std::int32_t size)
{
    if (const double strength = replacement_shake(size); strength > 0.0)
        push_shake_order(order, strength, strength, true, 0.0);
}

void append_unit_line(act::action_t& order, std::int32_t text, const unit::unit_t& named)
{
    bttext_message_t message = bttext_plain_text(text, 0);
    bttext_put_unit_of(message, named);
    log_text_t line = unit::shared_text(message.text);
    show_log_push_3b(order, line);
}

}  // namespace

replacement_spawner_t& replacement_spawner_link()
{
    static replacement_spawner_t link{"replacement_spawner"};
    return link;
}

double divided_hp(double hp)
{
    // Half, rounded up for whole HP: 10 gives floor(5.5) = 5, 11 gives 6, and 1 or less gives 1.
    // Each part of a divide gets this amount, however many there are.
    return std::max(std::floor((std::max(hp, 1.0) + 1.0) * 0.5), 1.0);
}

double replacement_shake(std::int32_t size)
{
    if (size <= 1)
        return 0.0;
    // Size 2 gives 0.5, and 3 or more gives 1.0.
    return std::clamp(size - 2.0, 0.0, 1.0) * 0.5 + 0.5;
}

void present_transform(act::action_t& order, std::size_t subject, unit::unit_t& target, const info::unitinf_t& kind)
{
    // Raised to 1 so that the successor of a fallen unit still starts with HP.
    const double hp = std::max(target.hp(), 1.0);
    std::shared_ptr<unit::unit_t> spawned;
    replacement_t replacement{target, target.position()};
    {
        const parked_unit_t parked(target);
        spawned = spawn_near(replacement, kind);
        if (spawned != nullptr) {
            // Set before the passives move over, so the limit is the maximum without them; divide
            // and split move the passives first.
            start_with_hp(*spawned, hp);
            unit::take_passives_of(*spawned, target);
            record_new_unit(order, subject, spawned, true);
        }
    }
    if (spawned == nullptr)
        return;
    order.targets[subject].down_mark = act::kVanishMark;
    push_erase_actor_order(order, target.serial, replacement.token, true, 0);
    append_unit_line(order, kTransformText, *spawned);
}

void present_divide(act::action_t& order, std::size_t subject, unit::unit_t& target,
                    const std::vector<const info::unitinf_t*>& kinds)
{
    const double each = divided_hp(target.hp());
    replacement_t replacement{target, target.position()};
    std::int32_t largest = 0;
    bool any = false;
    {
        const parked_unit_t parked(target);
        for (const info::unitinf_t* kind : kinds) {
            // A null kind or a failed spawn is skipped, and the rest can still appear. start is
            // not moved here, so each search begins at the target's home.
            const std::shared_ptr<unit::unit_t> spawned = kind != nullptr ? spawn_near(replacement, *kind) : nullptr;
            if (spawned == nullptr)
                continue;
            any = true;
            largest = std::max(largest, fields::unit_size(*kind));
            unit::take_passives_of(*spawned, target);
            start_with_hp(*spawned, each);
            record_new_unit(order, subject, spawned, true);
        }
    }
    if (!any)
        return;
    order.targets[subject].down_mark = act::kVanishMark;
    push_erase_actor_order(order, target.serial, replacement.token, true, 0);
    append_unit_line(order, kDivideText, target);
    if (replacement_shake(largest) > 0.0) {
        push_size_shake(order, largest);
        push_sound(order, kDivideSound, 1.0f);
    }
}

float split_sound_volume(std::int32_t size)
{
    // Size 1 gives 0.75, size 2 gives 0.875, and 3 or more gives full volume.
    return std::clamp((static_cast<float>(size) - 1.0f) * 0.5f, 0.0f, 1.0f) * 0.25f + 0.75f;
}

void present_split(act::action_t& order, std::size_t subject, unit::unit_t& target,
                   const unit::reaction_record_t& request)
{
    // Asked before anything changes: a busy actor must be shown again by the order itself.
    const bool busy = target.owner != nullptr && target.owner->actors.is_actor_busy.call_or(false, target.serial);
    // Taken before parking, because split_centre needs the real footprint.
    const stratum::both_edge_t home_area = target.area();
    replacement_t replacement{target, target.position()};
    std::int32_t spawned_count = 0;
    {
        const parked_unit_t parked(target);
        // Otherwise start stays at home: a first kind as large as the target has no room to slide.
        if (!request.rows.empty() && request.rows.front() != nullptr &&
            fields::unit_size(*request.rows.front()) < target.size)
            replacement.start = split_centre(replacement, home_area, order.user.cells, *request.rows.front());
        for (const info::unitinf_t* kind : request.rows) {
            const std::shared_ptr<unit::unit_t> spawned = kind != nullptr ? spawn_near(replacement, *kind) : nullptr;
            if (spawned == nullptr)
                continue;
            unit::take_passives_of(*spawned, target);
            start_with_share(*spawned, request.ratio);
            record_new_unit(order, subject, spawned, false);
            // Once the first part stands, start moves in the back direction by that part's size
            // less one, so after a part of size 3 the later ones are searched from two steps
            // further back.
            if (spawned_count == 0 && fields::unit_size(*kind) > 1) {
                const stratum::horizontal_t step = stratum::dir_offset(replacement.back_direction);
                const std::int32_t cells = fields::unit_size(*kind) - 1;
                replacement.start = {replacement.start.x + step.x * cells, replacement.start.z + step.z * cells};
            }
            ++spawned_count;
        }
    }
    if (spawned_count == 0)
        return;
    order.targets[subject].down_mark = act::kVanishMark;
    // The show order is pushed before the erase order and carries the same token.
    if (busy)
        push_shows_so_order(order, {act::show_entry_t{static_cast<std::int32_t>(target.serial), replacement.token}},
                            true, true, -2);
    push_erase_actor_order(order, target.serial, replacement.token, true, 0);
    append_unit_line(order, kSplitText, target);
    push_size_shake(order, target.size);
    if (const std::int32_t number = split_sound_number(request); number != 0) {
        basic_string_t<char16_t> name;
        // Padded to three digits: 7 becomes sc007.
        name.format(u"sc%03d", number);
        push_sound(order, name.view(), split_sound_volume(target.size));
    }
}

}  // namespace rothmel::battle::logic
