// The host's own Lua globals: `print` into the debug log and `coroutine_resume`, whose error
// text carries the failed coroutine's call stack.
#include "base/debug_log.h"
#include "script/host/fpu_precision.h"
#include "script/host/lua_host.h"
#include "script/host/script_text.h"

namespace {

constexpr std::uint32_t kThreadCodePage = 3;  // CP_THREAD_ACP

// The values index kStatusNames, so both lists must keep the same order.
enum CoroutineStatus { kRunning, kSuspended, kNormal, kDead };
const char* const kStatusNames[] = {"running", "suspended", "normal", "dead"};

CoroutineStatus StatusOf(lua_State* L, lua_State* co)
{
    if (L == co)
        return kRunning;
    switch (lua_status(co)) {
    case LUA_YIELD: return kSuspended;
    // Status 0 covers three cases. An active frame means `co` has itself resumed another
    // coroutine; no frame and an empty stack means it has finished; otherwise its function still
    // waits on the stack for the first resume.
    case 0: {
        lua_Debug ar;
        if (lua_getstack(co, 0, &ar) > 0)
            return kNormal;
        return lua_gettop(co) == 0 ? kDead : kSuspended;
    }
    default: return kDead;
    }
}

// Resumes `co` with `count` arguments from L; the count of values moved back, or -1 with the
// error text on L.
int Resume(lua_State* L, lua_State* co, int count)
{
    const CoroutineStatus status = StatusOf(L, co);
    if (!lua_checkstack(co, count))
        luaL_error(L, "too many arguments to resume");
    if (status != kSuspended) {
        lua_pushfstring(L, "cannot resume %s coroutine", kStatusNames[status]);
        return -1;
    }
    lua_xmove(L, co, count);
    // Carries L's C call depth over to `co`, so coroutines that resume one another count towards
    // one nesting limit instead of each starting afresh.
    lua_setlevel(L, co);
    const int result = lua_resume(co, count);
    if (result == 0 || result == LUA_YIELD) {
        const int values = lua_gettop(co);
        // The extra slot is for the boolean that ResumeCoroutine adds.
        if (!lua_checkstack(L, values + 1))
            luaL_error(L, "too many results to resume");
        // Moving everything out leaves a finished coroutine with an empty stack, which is how
        // StatusOf later knows it is dead.
        lua_xmove(co, L, values);
        return values;
    }
    // A failed resume does not unwind `co`, so its frames are still there for the traceback once
    // the error value has moved to L.
    lua_xmove(co, L, 1);
    std::string text = BuildTraceback(L, co);
    lua_pop(L, 1);
    lua_pushlstring(L, text.data(), text.size());
    return -1;
}

}  // namespace

int ScriptPrint(lua_State* L)
{
    DoublePrecisionGuard precision;
    const int count = lua_gettop(L);
    // Looked up on each print, so a script's own `tostring` is honoured. It stays above the
    // arguments and is copied for each call.
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= count; ++i) {
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        const char* text = lua_tostring(L, -1);
        if (i > 1)
            WriteDebugLogA(kThreadCodePage, "\t", false);
        if (text && text[0] != '\0')
            WriteDebugLogA(kThreadCodePage, text, false);
        // `text` belongs to the string on the stack, so it is popped only after it has been
        // written.
        lua_pop(L, 1);
    }
    WriteDebugLogA(kThreadCodePage, "\r\n", false);
    return 0;
}

int ResumeCoroutine(lua_State* L)
{
    lua_State* co = lua_tothread(L, 1);
    luaL_argcheck(L, co, 1, "coroutine expected");
    const int result = Resume(L, co, lua_gettop(L) - 1);
    if (result < 0) {
        lua_pushboolean(L, 0);
        lua_insert(L, -2);
        return 2;
    }
    lua_pushboolean(L, 1);
    // Puts true beneath the values: with two of them the index is -3 and three results are
    // returned.
    lua_insert(L, -(result + 1));
    return result + 1;
}

// A negative length reads up to the terminating zero; null text or a length of 0 pushes an empty
// string, not nil.
void PushWideString(lua_State* L, const char16_t* text, int length)
{
    constexpr std::size_t kMaxBytes = 32767;
    if (!text || length == 0) {
        lua_pushliteral(L, "");
        return;
    }
    std::u16string_view view = length < 0 ? std::u16string_view(text)
                                          : std::u16string_view(text, static_cast<std::size_t>(length));
    const std::string narrow = WideToThreadWithin(view, kMaxBytes);
    lua_pushlstring(L, narrow.data(), narrow.size());
}
