// The factory: one action object per effect row, of the class the row's effect kind selects.
// Kinds register their class in the kind table (action_kinds.cpp); a kind without a class, or
// outside 2..91, makes nothing.
#pragma once
#include <cstdint>
#include <memory>

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

using action_maker_t = std::unique_ptr<action_t> (*)(const action_args_t& args);

template <class Action>
std::unique_ptr<action_t> make_action(const action_args_t& args)
{
    return std::make_unique<Action>(args);
}

struct action_kind_t {
    std::int32_t kind = 0;
    action_maker_t make = nullptr;
};

// The maker of a kind in the factory's table; null when the kind has no class.
action_maker_t action_maker_of(std::int32_t kind);
// The maker of a kind the skill execution appends on a fixed row only (60, 64, 74); null when its
// class is not there.
action_maker_t fixed_action_maker_of(std::int32_t kind);

// The action of `effect`'s kind, or null; the caller owns it.
std::unique_ptr<action_t> create_action(const action_args_t& args);

}  // namespace rothmel::battle::logic
