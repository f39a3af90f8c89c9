// Tracebacks: the error message followed by the Lua call stack with the names and values of
// every frame's upvalues and locals.
#include <algorithm>
#include <iomanip>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "script/host/fpu_precision.h"
#include "script/host/lua_host.h"
#include "script/host/script_files.h"
#include "script/host/script_text.h"

namespace {

// Nested tables are expanded down to this depth; deeper ones are written unexpanded.
constexpr int kMaxTableDepth = 16;
// The characters of one value the call stack shows: a script may hold texts and tables of any
// size, and its stop must not write them whole into the log.
constexpr std::size_t kMaxShownValue = 160;

// Keeps the first `limit` characters written through it; past them the stream fails, so that a
// table's expansion stops.
class CappedText : public std::streambuf {
public:
    explicit CappedText(std::size_t limit) : limit_(limit) {}
    const std::string& text() const { return text_; }
    bool cut() const { return cut_; }

protected:
    // No buffer area is set, so single characters arrive here and pass through xsputn, which keeps
    // the limit in one place.
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char one = traits_type::to_char_type(c);
        return xsputn(&one, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        // The text never grows past the limit, so this cannot wrap below zero. With a limit of 160
        // and 150 characters held, a write of 20 keeps 10 and returns 10; that short count is what
        // makes the stream fail.
        const std::size_t room = limit_ - text_.size();
        const std::size_t taken = std::min(room, static_cast<std::size_t>(n));
        text_.append(s, taken);
        // A write that exactly fills the room is not a cut; the mark is set once a character has
        // been dropped, and it stays set.
        cut_ = cut_ || taken < static_cast<std::size_t>(n);
        return static_cast<std::streamsize>(taken);
    }

private:
    std::size_t limit_;
    std::string text_;
    bool cut_ = false;
};

// Writes one Lua value as text. Write chooses the form by type, and the table and userdata writers
// call it again for the values inside, so the list of open tables follows the current nesting.
struct ValueWriter
{
    std::ostream& out;
    lua_State* L;
    std::vector<const void*> open_tables;  // tables being expanded: a repeat is not expanded

    void Address(const void* pointer)
    {
        // Hex, upper case and the fill character stay on a stream until changed; left in place
        // they would turn the userdata size written after an address into hex. Two digits per byte
        // give 16 digits for a 64-bit pointer.
        const auto flags = out.flags();
        const auto fill = out.fill();
        out << std::uppercase << std::hex << std::setfill('0')
            << std::setw(static_cast<int>(sizeof(void*) * 2))
            << reinterpret_cast<std::uintptr_t>(pointer);
        out.flags(flags);
        out.fill(fill);
    }

    void Write(int index, bool expandNested, bool expandThis);
    void WriteTable(int index, bool expandNested, bool expandThis);
    void WriteUserdata(int index, bool expandThis);
};

void ValueWriter::Write(int index, bool expandNested, bool expandThis)
{
    // The writers below may return with extra slots on the Lua stack, for instance when a table is
    // abandoned halfway. Restoring this top at the end lets callers rely on an unchanged stack.
    const int top = lua_gettop(L);
    switch (lua_type(L, index)) {
    case LUA_TNONE: out << "none"; break;
    case LUA_TNIL: out << "nil"; break;
    case LUA_TBOOLEAN: out << (lua_toboolean(L, index) ? "true" : "false"); break;
    case LUA_TLIGHTUSERDATA:
        out << '<';
        Address(lua_touserdata(L, index));
        out << '>';
        break;
    // The stream's formatting applies: with its default six significant digits, 1234567 is shown
    // as 1.23457e+06.
    case LUA_TNUMBER: out << lua_tonumber(L, index); break;
    case LUA_TSTRING: {
        std::size_t size = 0;
        // Reached for real strings only. On a number this call would convert the stack slot in
        // place, and WriteTable's lua_next would then lose its key. The size is passed on so that
        // zero bytes inside the string do not end it.
        const char* text = lua_tolstring(L, index, &size);
        if (text)
            out << '"' << std::string_view(text, size) << '"';
        else
            out << "(NULL)";
        break;
    }
    case LUA_TTABLE: WriteTable(index, expandNested, expandThis); break;
    case LUA_TFUNCTION:
        out << "fun(";
        Address(lua_topointer(L, index));
        out << ')';
        break;
    case LUA_TUSERDATA: WriteUserdata(index, expandThis); break;
    case LUA_TTHREAD:
        out << "co(";
        Address(lua_topointer(L, index));
        out << ')';
        break;
    default: out << "unknown"; break;
    }
    lua_settop(L, top);
}

void ValueWriter::WriteTable(int index, bool expandNested, bool expandThis)
{
    const void* table = lua_topointer(L, index);
    const bool repeated =
        std::find(open_tables.begin(), open_tables.end(), table) != open_tables.end();
    // A table that contains itself ends here with its address. The list holds just the tables
    // being expanded at this moment, so one table met twice side by side is expanded both times.
    if (!expandThis || repeated || static_cast<int>(open_tables.size()) >= kMaxTableDepth) {
        out << '{';
        Address(table);
        out << '}';
        return;
    }
    // The pushes below would shift a relative index, so it is made absolute: -1 with five slots in
    // use becomes 5.
    if (index < 0)
        index = lua_gettop(L) + index + 1;
    if (!lua_checkstack(L, 4)) {
        out << "{...}";
        return;
    }
    open_tables.push_back(table);
    out << '{';
    const int length = static_cast<int>(lua_objlen(L, index));
    // The array part comes first and in order, and a hole within the length is shown as nil. The
    // stream is tested too, so a huge table stops soon after the character limit is reached.
    for (int i = 1; i <= length && out; ++i) {
        if (i > 1)
            out << ',';
        lua_rawgeti(L, index, i);
        Write(-1, expandNested, expandNested);
        lua_pop(L, 1);
    }
    bool first = true;
    lua_pushnil(L);
    // The stream is tested before lua_next, so after a failure no further key is fetched; the key
    // still on the stack is dropped by Write.
    while (out && lua_next(L, index) != 0) {
        bool inArray = false;
        if (lua_type(L, -2) == LUA_TNUMBER) {
            const lua_Number key = lua_tonumber(L, -2);
            // Keys already written by the loop above are skipped. The range is checked before the
            // cast, which keeps the cast within int, and 2.5 fails the last comparison and is
            // written as a key. {10,20,x=1} comes out as {10,20, "x"=1}.
            inArray = key >= 1 && key <= length && key == static_cast<lua_Number>(static_cast<int>(key));
        }
        if (!inArray) {
            if (first)
                out << (length > 0 ? ", " : "");
            else
                out << ',';
            first = false;
            Write(-2, expandNested, expandNested);
            out << '=';
            Write(-1, expandNested, expandNested);
        }
        // Drops the value and leaves the key, which lua_next needs for its next step.
        lua_pop(L, 1);
    }
    out << '}';
    open_tables.pop_back();
}

void ValueWriter::WriteUserdata(int index, bool expandThis)
{
    if (index < 0)
        index = lua_gettop(L) + index + 1;
    out << '<';
    Address(lua_touserdata(L, index));
    out << ',' << lua_objlen(L, index);
    // A stopped script's own code would run with the hook off here: its text is left out.
    if (expandThis && !IsScriptBudgetSpent() && lua_checkstack(L, 3) && lua_getmetatable(L, index)) {
        lua_getfield(L, -1, "__tostring");
        if (lua_isfunction(L, -1)) {
            lua_pushvalue(L, index);
            // A protected call: an error inside __tostring just leaves the text out, and the
            // address and size are still shown.
            if (lua_pcall(L, 1, 1, 0) == 0) {
                out << ',';
                if (lua_type(L, -1) == LUA_TSTRING)
                    out << lua_tostring(L, -1);
                else
                    Write(-1, true, true);
            }
        }
    }
    out << '>';
}

bool IsShownName(const char* name)
{
    // Lua names its internal locals with a parenthesis, as in "(for index)", and gives the
    // upvalues of C functions an empty name. Names starting with an underscore are left out as
    // well.
    return name && name[0] != '\0' && name[0] != '(' && name[0] != '_';
}

bool IsLuaFrame(const lua_Debug& ar)
{
    // Main chunks count as Lua frames, and so do the "tail" entries, which the caller has to sort
    // out itself.
    return std::strcmp(ar.what, "C") != 0;
}

// A file chunk is named by its whole path ("@" and the path), not by Lua's short form, which
// cuts long paths.
void WriteLocation(std::ostream& out, const lua_Debug& ar)
{
    if (ar.source && ar.source[0] == '@') {
        out << WideToThread(ScriptLogPath(ThreadToWide(NormalizeSourcePath(ar.source + 1))));
    } else {
        out << '"' << ar.short_src << '"';
    }
}

}  // namespace

void WriteLuaValue(std::ostream& out, const LuaValueContext& context)
{
    DoublePrecisionGuard precision;
    // Each call starts with no open tables, so the depth and repeat checks cover this one value.
    ValueWriter writer{out, context.state, {}};
    writer.Write(context.index, context.expand_nested, context.expand_this);
}

// The value on the top of the stack, cut after kMaxShownValue characters.
void WriteShownValue(std::ostream& out, lua_State* L)
{
    // The value gets a stream of its own: reaching the limit fails that stream, while `out` stays
    // usable for the next name. A string of 200 letters shows its opening quote, 159 letters and
    // the cut mark.
    CappedText capped(kMaxShownValue);
    std::ostream text(&capped);
    WriteLuaValue(text, {true, true, lua_gettop(L), L});
    out << capped.text();
    if (capped.cut())
        out << "...(cut)";
}

void DumpLuaCallStack(std::ostream& out, lua_State* L)
{
    const int top = lua_gettop(L);
    bool seenLuaFrame = false;
    lua_Debug ar{};
    for (int level = 0; lua_getstack(L, level, &ar); ++level) {
        if (!lua_checkstack(L, 4))
            break;
        // The "f" option pushes the frame's function, which lands at top + 1 and is used for the
        // upvalues below.
        lua_getinfo(L, "Slnuf", &ar);
        // A tail-call entry has no function or variables to show. C frames above the first Lua
        // frame, such as the error handler itself, are skipped; those further down are written.
        if (std::strcmp(ar.what, "tail") == 0 || (!seenLuaFrame && !IsLuaFrame(ar))) {
            lua_settop(L, top);
            continue;
        }
        seenLuaFrame = true;
        WriteLocation(out, ar);
        // C functions have no current line and report -1. A Lua frame reads like PATH(12): move()
        // x=3.
        if (ar.currentline != -1)
            out << '(' << ar.currentline << ')';
        out << ':';
        if (ar.name && ar.name[0] != '\0')
            out << ' ' << ar.name << "()";
        if (ar.nups > 0 && lua_isfunction(L, top + 1)) {
            for (int i = 1; i <= ar.nups; ++i) {
                const char* name = lua_getupvalue(L, top + 1, i);
                if (name && IsShownName(name)) {
                    out << ' ' << name << '=';
                    WriteShownValue(out, L);
                }
                // Drops the value but keeps the function, which the next lua_getupvalue still
                // needs.
                lua_settop(L, top + 1);
            }
        }
        lua_settop(L, top);
        for (int i = 1;; ++i) {
            // A null name ends the list and pushes nothing; otherwise the value is on the top,
            // where WriteShownValue expects it.
            const char* name = lua_getlocal(L, &ar, i);
            if (!name)
                break;
            if (IsShownName(name)) {
                out << ' ' << name << '=';
                WriteShownValue(out, L);
            }
            lua_settop(L, top);
        }
        lua_settop(L, top);
        out << "\r\n";
    }
    lua_settop(L, top);
}

std::string BuildTraceback(lua_State* L, lua_State* co)
{
    std::ostringstream out;
    // Other error values, such as tables or nil, have no message text. The message is read from L
    // even when the frames come from `co`.
    if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER)
        out << NormalizeSourcePath(lua_tostring(L, -1)) << "\r\n";
    else
        out << "unknown error\r\n";
    out << "-- Lua call stack\r\n";
    DumpLuaCallStack(out, co ? co : L);
    out << "--\r\n";
    return out.str();
}

int TracebackHandler(lua_State* L)
{
    AllowScriptErrorReport(true);
    std::string text = BuildTraceback(L, nullptr);
    // The message was on this stack, so it is cleared only after the text is built. The text then
    // becomes the handler's single result in place of the original error value.
    lua_settop(L, 0);
    lua_pushlstring(L, text.data(), text.size());
    AllowScriptErrorReport(false);
    return 1;
}

std::string NormalizeSourcePath(const char* text)
{
    // The log shows paths in the host's form: a backslash, or a slash followed by a backslash,
    // becomes one slash. A backslash can be the second byte of a double-byte character (code
    // page 932), which is kept whole.
    std::string result;
    if (!text)
        return result;
    const std::uint32_t codePage = rothmel::platform::GetThreadCodePage();
    for (const char* p = text; *p; ++p) {
        // In code page 932 the bytes 0x83 0x5C are one character, and its second byte must not
        // become a slash. A lead byte at the very end has no partner and is copied alone.
        if (rothmel::platform::IsDBCSLeadByteEx(codePage, static_cast<std::uint8_t>(*p)) && p[1] != '\0') {
            result += *p++;
            result += *p;
        } else if (*p == '\\' || *p == '/') {
            result += '/';
            // Only a slash with a backslash after it is merged: "a/\b" gives "a/b", while two
            // backslashes give two slashes.
            if (*p == '/' && p[1] == '\\')
                ++p;
        } else {
            result += *p;
        }
    }
    return result;
}
