// Helpers for game code that calls into Lua: a protected call that installs the script host's
// error handler and guards the floating-point precision, stack index helpers, objects handed
// to scripts as userdata with one metatable per class, and a run-once-per-state initialiser.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include <lua.hpp>

namespace rothmel::lua {

struct call_result_t
{
    lua_State* state = nullptr;
    int base = 0;
    int count = 0;  // results above the base
    bool success = false;
};

struct stack_index_t
{
    lua_State* state = nullptr;
    int index = 0;
};

// One call: made with the stack top as its base; push the function and its arguments, then
// call. The results lie from base + 1 upward.
class call_t
{
public:
    explicit call_t(lua_State* L);
    virtual ~call_t() = default;
    call_t(const call_t&) = delete;
    call_t& operator=(const call_t&) = delete;

    // With `optional` set, a nil function is no error: success with no results.
    virtual call_result_t call_if_present(bool optional);
    virtual call_result_t call();

    lua_State* state() const { return state_; }
    int base() const { return base_; }

private:
    lua_State* state_;
    int base_;  // -1 once the call has been made
};

stack_index_t absolute_index(lua_State* L, int index);
void stack_restore(const stack_index_t& index);

// Base of objects handed to scripts. It holds a weak reference to the shared object it stands
// for; pushing makes a userdata holding a strong reference, released by the collector.
class full_userdata_t
{
public:
    explicit full_userdata_t(std::weak_ptr<void> self) : self_(std::move(self)) {}
    virtual ~full_userdata_t() = default;

    // Registers the class's methods into `table` (the methods behind the metatable's
    // "__index"; the metatable itself is hidden from scripts); called once per class and
    // state, when its metatable is made.
    virtual void register_methods(lua_State* L, int table, int metatable, int base) = 0;

    // Pushes the object, or nil when it is null; std::bad_weak_ptr when it has expired.
    void push(lua_State* L);

private:
    std::weak_ptr<void> self_;
};

// Runs `initialiser` once for the state: the global `name` marks it as done.
void run_once_per_state(lua_State* L, const char* name,
                        const std::function<void(lua_State*)>& initialiser);

}  // namespace rothmel::lua

// The battle's closing step: "BtlParam" gets the value and "BtlResult" 1 or 0.
void SetBattleResultVariables(std::int32_t param, bool result);
