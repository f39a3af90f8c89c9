#include "battle/logic/turn/use_order.h"

#include <array>
#include <new>

#include "battle/battle_system.h"
#include "battle/logic/targeting/action_unit_records.h"
#include "battle/support/order_stamp.h"
#include "battle/unit/player_unit.h"
#include "battle/logic/turn/use_rows.h"
#include "framework/pool_poison.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kBlindPassive = 29;
constexpr std::uint32_t kBossBit = 0x02u;

// A use order is made at every use and let go once played. Its block is too large for the node
// pool, and a large block from the heap first has the heap sort all it was given back, so the
// blocks of the last orders let go wait here for the next ones.
class order_blocks_t {
public:
    ~order_blocks_t()
    {
        gone() = true;
        for (std::size_t i = 0; i < count_; ++i) {
            ROTHMEL_POOL_UNPOISON(blocks_[i], bytes_);
            ::operator delete(blocks_[i]);
        }
    }

    void* take(std::size_t bytes)
    {
        if (count_ == 0 || bytes != bytes_)
            return ::operator new(bytes);
        void* block = blocks_[--count_];
        ROTHMEL_POOL_UNPOISON(block, bytes_);
        return block;
    }

    void keep(void* block, std::size_t bytes) noexcept
    {
        if (bytes_ == 0)
            bytes_ = bytes;
        if (bytes != bytes_ || count_ == blocks_.size()) {
            ::operator delete(block);
            return;
        }
        blocks_[count_++] = block;
        ROTHMEL_POOL_POISON(block, bytes_);
    }

    // Once a thread's blocks are gone (at its end), orders let go later go straight back.
    static bool& gone()
    {
        thread_local bool flag = false;
        return flag;
    }

    static order_blocks_t& of_thread()
    {
        thread_local order_blocks_t blocks;
        return blocks;
    }

private:
    std::size_t bytes_ = 0;
    std::size_t count_ = 0;
    std::array<void*, 8> blocks_{};
};

template <class T>
struct order_allocator_t {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    using value_type = T;

    order_allocator_t() noexcept = default;
    template <class U>
    order_allocator_t(const order_allocator_t<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (order_blocks_t::gone())
            return static_cast<T*>(::operator new(count * sizeof(T)));
        return static_cast<T*>(order_blocks_t::of_thread().take(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept
    {
        if (order_blocks_t::gone())
            ::operator delete(block);
        else
            order_blocks_t::of_thread().keep(block, count * sizeof(T));
    }

    template <class U>
    bool operator==(const order_allocator_t<U>&) const noexcept
    {
        return true;
    }
};

act::cell_rect_t cell_rect_of(const stratum::both_edge_t& area) { return {area.lo.x, area.lo.z, area.hi.x, area.hi.z}; }

void take_player_snapshot(act::action_t& order, unit::player_unit_t* player)
{
    if (player == nullptr)
        return;
    order.player_serial = static_cast<std::int32_t>(player->serial);
    order.player_area = player->area();
}

void take_unit_roll(act::action_t& order, system_t& system)
{
    for (const auto& [serial, unit] : system.units)
        if (unit->stored_hp() >= 1.0)
            order.unit_roll.push_back(static_cast<std::int32_t>(serial));
}

}  // namespace

bool effects_hidden_from_player(const unit::unit_t& user, const info::skillinf_t& skill, unit::unit_t* player)
{
    const bool player_user = (unit::friendly_byte(user.sides) & unit::kPlayerSide) != 0;
    const bool boss_user = (unit::hostile_byte(user.sides) & kBossBit) != 0;
    const bool watched = player_user || boss_user || (byte_at(skill, 0x52) & 0x04) != 0;
    const bool blinding = (byte_at(skill, 0x56) & 0x06) != 0;
    return watched && blinding && player != nullptr && player->has_passive(kBlindPassive);
}

std::shared_ptr<act::action_t> make_use_order(const use_order_args_t& args)
{
    auto order = std::allocate_shared<act::action_t>(order_allocator_t<act::action_t>());
    system_t* system = args.user.owner;
    const std::shared_ptr<unit::player_unit_t> player = system != nullptr ? system->active_player() : nullptr;
    order->logic = system;
    take_player_snapshot(*order, player.get());
    order->log_stamp = order_stamp();
    order->skill = args.skill;
    order->call_value = args.value;
    order->use_flags = args.use_flags;
    fill_user(order->user, args.user, args.user_conditions);
    order->focus_cells = cell_rect_of(args.user.area());
    order->home_cells = order->focus_cells;
    order->use_mark = args.use_mark ? 1 : 0;
    order->effects_visible = effects_hidden_from_player(args.user, args.skill, player.get()) ? 0 : 1;
    if (system != nullptr && (byte_at(args.skill, 0x51) & 0x10) != 0)
        take_unit_roll(*order, *system);
    return order;
}

}  // namespace rothmel::battle::logic
