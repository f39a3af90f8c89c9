#include "battle/logic/turn/result_presentation.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_system.h"
#include "battle/logic/actions/action.h"
#include "battle/support/order_emission.h"
#include "battle/support/unit_geometry.h"
#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_messages.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kTransformText = 165;
constexpr std::int32_t kDivideText = 158;
constexpr std::uint32_t kBossBit = 0x02u;
constexpr std::uint32_t kHostileMarkBit = 0x04u;

// The replaced unit stands at the origin while new places are searched, so that its own cells
// count as free; its area comes back when the replacement is over.
class parked_unit_t {
public:
    explicit parked_unit_t(unit::unit_t& unit) : unit_(unit), home_(unit.position()) { unit_.move_to({0, 0}); }
    ~parked_unit_t() { unit_.move_to(home_); }
    parked_unit_t(const parked_unit_t&) = delete;
    parked_unit_t& operator=(const parked_unit_t&) = delete;

    stratum::horizontal_t home() const { return home_; }

private:
    unit::unit_t& unit_;
    stratum::horizontal_t home_;
};

struct replacement_t {
    unit::unit_t& target;
    stratum::horizontal_t home;
    std::shared_ptr<int> token = std::make_shared<int>(0);
    std::int32_t back_direction = 0;
};

std::shared_ptr<unit::unit_t> spawn_near(const replacement_t& replacement, const info::unitinf_t& kind)
{
    unit::unit_t& target = replacement.target;
    if (target.owner == nullptr || !replacement_spawner_link())
        return nullptr;
    const placement_query_t query{false, fields::read_at<std::int32_t>(kind, 0x0c), std::max(fields::unit_size(kind), 1),
                                  kind.id, target.owner};
    const cell_search_t place = find_free_cell_near(replacement.home, replacement.back_direction, query, 0, std::nullopt);
    if (!place.found)
        return nullptr;
    const std::uint32_t hostile = unit::hostile_byte(target.sides);
    return replacement_spawner_link()({&kind, {place.x, place.z}, target.dir, target.level(), (hostile & kBossBit) != 0,
                                       (hostile & kHostileMarkBit) != 0, replacement.token});
}

// The new unit's HP: the value, held to 1 for a one-HP kind and to its maximum otherwise.
void start_with_hp(unit::unit_t& unit, double hp)
{
    const bool one_hp = unit.record != nullptr && (fields::unit_flag_byte(*unit.record, 0x45) & 0x40) != 0;
    const double reference = one_hp ? 1.0 : unit.max_hp();
    unit.set_stored_hp(std::min(hp, reference), false);
}

void record_new_unit(act::action_t& order, std::size_t subject, unit::unit_t& unit)
{
    const std::int32_t state = hit_state(order.targets[subject]);
    const subject_ref_t added = append_subject(order, unit);
    hit_state(*added) = state;
    push_show_hp_order(order, unit, unit.hp(), unit.max_hp(), 1, false);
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
    static replacement_spawner_t link;
    return link;
}

double divided_hp(double hp)
{
    return std::max(std::floor((std::max(hp, 1.0) + 1.0) * 0.5), 1.0);
}

double replacement_shake(std::int32_t size)
{
    if (size <= 1)
        return 0.0;
    return std::clamp(size - 2.0, 0.0, 1.0) * 0.5 + 0.5;
}

void present_transform(act::action_t& order, std::size_t subject, unit::unit_t& target, const info::unitinf_t& kind)
{
    const double hp = std::max(target.hp(), 1.0);
    std::shared_ptr<unit::unit_t> spawned;
    replacement_t replacement{target, target.position()};
    replacement.back_direction = wrap_into_range(target.dir + 4, 0, 8);
    {
        const parked_unit_t parked(target);
        spawned = spawn_near(replacement, kind);
        if (spawned != nullptr) {
            start_with_hp(*spawned, hp);
            record_new_unit(order, subject, *spawned);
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
    replacement.back_direction = wrap_into_range(target.dir + 4, 0, 8);
    std::int32_t largest = 0;
    bool any = false;
    {
        const parked_unit_t parked(target);
        for (const info::unitinf_t* kind : kinds) {
            const std::shared_ptr<unit::unit_t> spawned = kind != nullptr ? spawn_near(replacement, *kind) : nullptr;
            if (spawned == nullptr)
                continue;
            any = true;
            largest = std::max(largest, fields::unit_size(*kind));
            start_with_hp(*spawned, each);
            record_new_unit(order, subject, *spawned);
        }
    }
    if (!any)
        return;
    order.targets[subject].down_mark = act::kVanishMark;
    push_erase_actor_order(order, target.serial, replacement.token, true, 0);
    append_unit_line(order, kDivideText, target);
    if (const double strength = replacement_shake(largest); strength > 0.0) {
        push_shake_order(order, strength, strength, true, 0.0);
        auto sound = std::make_unique<act::sound_so>();
        sound->sound = basic_string_t<char16_t>(std::u16string_view(kDivideSound));
        sound->volume = 1.0f;
        sound->late = 1;
        append_suborder(order, std::move(sound));
    }
}

}  // namespace rothmel::battle::logic
