/*
 * Turns an effect kind into an action object by searching a kind table from the front, the first
 * match deciding. create_action looks in the general table alone, so kinds 60, 64 and 74 give null
 * there and need fixed_action_maker_of.
 */
#include "battle/logic/actions/action_factory.h"

#include <algorithm>
#include <span>

#include "battle/logic/actions/action_kinds.h"

namespace rothmel::battle::logic {

namespace {

action_maker_t find_maker(std::span<const action_kind_t> table, std::int32_t kind)
{
    const auto found = std::find_if(table.begin(), table.end(), [kind](const action_kind_t& entry) { return entry.kind == kind; });
    return found != table.end() ? found->make : nullptr;
}

}  // namespace

action_maker_t action_maker_of(std::int32_t kind) { return find_maker(action_kind_table(), kind); }

action_maker_t fixed_action_maker_of(std::int32_t kind) { return find_maker(fixed_action_kind_table(), kind); }

std::unique_ptr<action_t> create_action(const action_args_t& args)
{
    if (args.effect == nullptr)
        return nullptr;
    // A kind without a line also yields null, so callers must test the result.
    const action_maker_t make = action_maker_of(args.effect->kind);
    return make != nullptr ? make(args) : nullptr;
}

}  // namespace rothmel::battle::logic
