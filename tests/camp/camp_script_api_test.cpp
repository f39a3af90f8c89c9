/*
 * Drives the camp's Lua entry point and checks which facility `_DAT_Camp` opens for each kind
 * number, then checks StaysInsideData directly with a list of names. A chunk's boolean answer and
 * the running camp must agree: either both say something opened or neither does. Each case has its
 * own Lua state, but the running camp is shared by the process, so a case that opened one must end
 * it before the next case looks.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include "camp/camp_script_api.h"
#include "camp_fixture.h"

using namespace rothmel;
using test::camp_fixture;

namespace {

class lua_t {
public:
    lua_t() : state_(luaL_newstate())
    {
        // The globals table lies on top of the stack while the functions are registered. The pop
        // takes it off again and so relies on the registration leaving the stack balanced.
        lua_pushvalue(state_, LUA_GLOBALSINDEX);
        camp::RegisterCampFunctions(state_);
        lua_pop(state_, 1);
    }
    ~lua_t() { lua_close(state_); }
    // The destructor closes the state, so a copy would close it a second time.
    lua_t(const lua_t&) = delete;
    lua_t& operator=(const lua_t&) = delete;

    // Runs the chunk and answers its first result as a boolean.
    bool run(const char* chunk)
    {
        // A chunk that fails leaves its message on the stack. It is reported as a test failure as
        // well as answered false, so a script error can't pass for a case that expects false.
        if (luaL_dostring(state_, chunk) != 0) {
            ADD_FAILURE() << lua_tostring(state_, -1);
            return false;
        }
        return lua_toboolean(state_, -1) != 0;
    }

private:
    lua_State* state_;
};

}  // namespace

// Each kind opens its facility; other kinds answer false and open nothing.
TEST_F(camp_fixture, DatCampOpensTheFacilityOfItsKind)
{
    struct case_t {
        const char* chunk;
        bool opened;
        std::function<bool(camp::facilitator_t*)> is;
    };
    // Kinds 2 and 6 both open a shop_t and differ in mode and currency. The doubled escapes leave
    // one backslash in the Lua string, so the barn gets bg\barn. A name that climbs out still
    // opens the barn, but with an empty bg_name.
    const std::vector<case_t> cases = {
        {"return _DAT_Camp(1)", true, [](camp::facilitator_t* f) { return dynamic_cast<camp::camp_t*>(f) != nullptr && f->advance_script; }},
        {"return _DAT_Camp(2, {1, 'x', 2})", true, [](camp::facilitator_t* f) { auto* s = dynamic_cast<camp::shop_t*>(f); return s && s->mode == 0 && s->currency == 0; }},
        {"return _DAT_Camp(6, 1)", true, [](camp::facilitator_t* f) { auto* s = dynamic_cast<camp::shop_t*>(f); return s && s->mode == 2 && s->currency == 2; }},
        {"return _DAT_Camp(3)", true, [](camp::facilitator_t* f) { return dynamic_cast<camp::refinery_t*>(f) != nullptr; }},
        {"return _DAT_Camp(4)", true, [](camp::facilitator_t* f) { return dynamic_cast<camp::storage_t*>(f) != nullptr; }},
        {"return _DAT_Camp(5)", true, [](camp::facilitator_t* f) { return dynamic_cast<camp::delivery_t*>(f) != nullptr; }},
        {"return _DAT_Camp(7, 'bg\\\\barn')", true, [](camp::facilitator_t* f) { auto* b = dynamic_cast<camp::barn_t*>(f); return b && b->bg_name == u"bg\\barn"; }},
        {"return _DAT_Camp(7, '..\\\\..\\\\secret')", true, [](camp::facilitator_t* f) { auto* b = dynamic_cast<camp::barn_t*>(f); return b && b->bg_name.empty(); }},
        {"return _DAT_Camp(8)", false, nullptr},
        {"return _DAT_Camp()", false, nullptr},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.chunk);
        lua_t lua;
        EXPECT_EQ(lua.run(c.chunk), c.opened);
        camp::system_t* system = camp::running_camp();
        EXPECT_EQ(system != nullptr, c.opened);
        if (system != nullptr) {
            EXPECT_TRUE(c.is(system->facility_raw));
            // Without this the camp would still be running in the next case, and kind 8 would seem
            // to have opened one.
            delete process::CampProcess().body;
        }
    }
}

TEST(CampPictureNames, StayInsideTheData)
{
    struct case_t {
        const char16_t* name;
        bool inside;
    };
    // A ".." counts only as a whole path component: "a..b" passes, while "bg/../x" is refused even
    // though it would resolve inside. A leading separator or a drive colon is refused as well.
    for (const case_t& c : {case_t{u"", true}, case_t{u"barn", true}, case_t{u"bg\\barn", true}, case_t{u"a..b", true},
                            case_t{u"..", false}, case_t{u"bg\\..\\..\\x", false}, case_t{u"bg/../x", false},
                            case_t{u"\\etc", false}, case_t{u"/etc", false}, case_t{u"c:barn", false}}) {
        EXPECT_EQ(camp::StaysInsideData(c.name), c.inside) << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
    }
}
