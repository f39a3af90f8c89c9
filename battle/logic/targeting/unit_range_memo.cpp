/*
 * Chains the living memo scopes: a new scope becomes the head and remembers the former one, which
 * its destructor puts back. Scopes must therefore end in the reverse order of their start.
 */
#include "battle/logic/targeting/unit_range_memo.h"

namespace rothmel::battle::logic {
namespace {

unit_range_memo_scope_t*& innermost_scope()
{
    static unit_range_memo_scope_t* innermost = nullptr;
    return innermost;
}

}  // namespace

unit_range_memo_scope_t::unit_range_memo_scope_t(const system_t& battle) : battle_(battle), outer_(innermost_scope())
{
    innermost_scope() = this;
}

unit_range_memo_scope_t::~unit_range_memo_scope_t() { innermost_scope() = outer_; }

unit_range_memo_t* unit_range_memo_of(const system_t* battle)
{
    unit_range_memo_scope_t* scope = innermost_scope();
    // Outer scopes are not searched: while a scope for another battle is innermost, the outer
    // battle gets null.
    return scope != nullptr && battle != nullptr && &scope->battle_ == battle ? &scope->memo_ : nullptr;
}

}  // namespace rothmel::battle::logic
