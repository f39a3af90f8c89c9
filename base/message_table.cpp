/*
 * Turns a message number into text by binding a table to its array in the parsed local.json, then
 * decoding single elements as they are asked for. GetLocalText drives both steps and turns to the
 * built-in list when the table gives no text. The parsed JSON lives in a function static, so
 * tables can keep bare pointers into it. Table and entry states are atomics stored after the data
 * they announce; writers hold the table's lock, while readers rely on the acquire load alone.
 */
#include "base/message_table.h"

#include <locale>
#include <sstream>

#include "base/archive.h"
#include "base/builtin_messages.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/localized_path.h"
#include "platform/fs.h"

namespace {

// An array element that holds nothing to stand for.
constexpr HRESULT kEmptyArray = MakeHResult(0x8000000Bu);  // E_BOUNDS

// object points into root, so it is usable only while root lives unchanged; it stays null unless
// root is an object.
struct LocalJson {
    picojson::value root;
    const picojson::object* object = nullptr;
};

LocalJson ReadLocalJson()
{
    LocalJson json;
    ResolvedPath path;
    ResolveLocalizedPath(path, CreateFileName(4, u"local.json"), nullptr);
    std::uint32_t size = 0;
    local_bytes_t bytes = ReadWholeFile(path, &size, 0);
    // Preset so that an unread file takes the same error path as a parse failure; an empty string
    // means success.
    std::string error = "Could not load file.";
    if (bytes) {
        std::string label = rothmel::platform::ToHostPath(ResolvedPathToString(path));
        error = ParseJsonText(label, std::string_view(reinterpret_cast<const char*>(bytes.get()), size), json.root);
    }
    if (!error.empty())
        DebugPrintfW(u"Error: %s: %S", u"local.json", error.c_str());
    else if (!json.root.is<picojson::object>())
        DebugPrintfW(u"Error: %s: Root was not a JSON object.", u"local.json");
    else
        json.object = &json.root.get<picojson::object>();
    return json;
}

// Widens byte by byte, which is right only for ASCII such as the digits, signs and exponents
// passed here.
std::u16string Decimal(const std::string& digits)
{
    return std::u16string(digits.begin(), digits.end());
}

std::u16string DoubleText(double value)
{
    std::ostringstream stream;
    // The classic locale keeps '.' as the decimal point and adds no digit grouping, whatever the
    // global locale is. Default precision is six significant digits: 1234567.5 gives 1.23457e+06.
    stream.imbue(std::locale::classic());
    stream << value;
    return Decimal(stream.str());
}

const char16_t* BuiltinText(const BuiltinMessages& builtin, std::uint32_t n)
{
    return n < builtin.count ? builtin.texts[n] : nullptr;
}

}  // namespace

const picojson::object* GetLocalJsonRoot()
{
    static const LocalJson json = ReadLocalJson();
    return json.object;
}

HRESULT ValueToText(const picojson::value& value, std::u16string& text)
{
    text.clear();
    try {
        if (value.is<picojson::null>())
            return S_FALSE;
        if (value.is<std::string>())
            return JsonStringToWide(value.get<std::string>(), text);
        // Must come before the double test: picojson also reports its integers as double, and
        // 1234567 would then lose digits as 1.23457e+06.
        if (value.is<std::int64_t>())
            text = Decimal(std::to_string(value.get<std::int64_t>()));
        else if (value.is<double>())
            text = DoubleText(value.get<double>());
        else if (value.is<bool>())
            text = value.get<bool>() ? u"true" : u"false";
        else
            return JsonStringToWide(value.serialize(), text);
        return S_OK;
    } catch (const std::exception& error) {
        text.clear();
        return ExceptionToHResult(error);
    } catch (...) {
        text.clear();
        return E_FAIL;
    }
}

HRESULT DecodeMessageEntry(const picojson::value& value, std::u16string& text)
{
    if (!value.is<picojson::array>())
        return ValueToText(value, text);
    const auto& elements = value.get<picojson::array>();
    if (elements.empty()) {
        text.clear();
        return kEmptyArray;
    }
    // Later elements are ignored. A nested array is not unwrapped again: [["a"]] gives the text
    // ["a"].
    return ValueToText(elements.front(), text);
}

void LocalMessageTable::Load()
{
    // Leaves before GetLocalJsonRoot, which keeps its first result, even a failed one, for the
    // whole run.
    if (!ArchivesReady())
        return;
    Load(true, GetLocalJsonRoot());
}

void LocalMessageTable::Load(bool archivesReady, const picojson::object* root)
{
    if (!archivesReady)
        return;
    try {
        if (!root)
            return Fail();
        auto member = root->find(name_);
        if (member == root->end() || !member->second.is<picojson::array>())
            return Fail();
        const auto& array = member->second.get<picojson::array>();
        auto entries = std::make_unique<Entry[]>(array.size());
        std::lock_guard guard(lock_);
        // Another thread may have finished first. Its entries must stay, since callers may already
        // hold pointers to their texts.
        if (state_.load(std::memory_order_relaxed) != 0)
            return;
        array_ = &array;
        entries_ = std::move(entries);
        count_ = array.size();
        // Stored last: GetText reads array_, entries_ and count_ without the lock once it sees 1.
        state_.store(1, std::memory_order_release);
    } catch (...) {
        Fail();
    }
}

void LocalMessageTable::Fail()
{
    std::lock_guard guard(lock_);
    // Only an unloaded table becomes failed; one that another thread has loaded meanwhile is kept.
    if (state_.load(std::memory_order_relaxed) == 0)
        state_.store(-1, std::memory_order_release);
}

const std::u16string* LocalMessageTable::GetText(std::uint32_t n, bool& missing)
{
    // The state test must come first, as count_ may be read without the lock only after state 1 is
    // seen.
    if (State() != 1 || n >= count_) {
        missing = true;
        return nullptr;
    }
    Entry& entry = entries_[n];
    if (entry.state.load(std::memory_order_acquire) == 0) {
        // Decoded outside the lock, so two threads may both do the work; the recheck below keeps
        // the first result and the text never changes afterwards.
        std::u16string text;
        HRESULT result = DecodeMessageEntry((*array_)[n], text);
        if (FAILED(result))
            DebugPrintf("Error: '%S': %s: %u: Decode error. (0x%08x)", u"local.json", name_, n,
                        static_cast<std::uint32_t>(result));
        std::lock_guard guard(lock_);
        if (entry.state.load(std::memory_order_relaxed) == 0) {
            entry.text = FAILED(result) ? std::u16string() : std::move(text);
            // S_FALSE is a success code, so a null element has to be told apart from real text
            // here.
            entry.state.store(FAILED(result) ? -1 : result == S_FALSE ? 2 : 1, std::memory_order_release);
        }
    }
    std::int8_t state = entry.state.load(std::memory_order_acquire);
    missing = state == -1;
    // A failed element returns its empty text with missing set, whereas a null element returns no
    // pointer.
    return state == 2 ? nullptr : &entry.text;
}

const char16_t* GetLocalText(LocalMessageSource& source, std::uint32_t n)
{
    // State 0 can remain after Load while the archives are not ready; this call then uses the
    // built-in text and the next one tries again.
    if (source.table.State() == 0)
        source.table.Load();
    if (source.table.State() == 1) {
        bool missing = false;
        if (const std::u16string* text = source.table.GetText(n, missing))
            return text->c_str();
    }
    return BuiltinText(source.builtin, n);
}

const char16_t* GetLocalTextOrEmpty(LocalMessageSource& source, std::uint32_t n)
{
    const char16_t* text = GetLocalText(source, n);
    return text ? text : u"";
}

LocalMessageSource& AppMessages()
{
    // The table cannot be copied or moved; it is built in place inside the static source.
    static LocalMessageSource source{LocalMessageTable("app"), BuiltinAppMessages()};
    return source;
}

LocalMessageSource& SystemMessages()
{
    static LocalMessageSource source{LocalMessageTable("system"), BuiltinSystemMessages()};
    return source;
}

LocalMessageSource& SaveLoadMessages()
{
    static LocalMessageSource source{LocalMessageTable("saveload"), BuiltinSaveLoadMessages()};
    return source;
}

LocalMessageSource& PadDInputMessages()
{
    static LocalMessageSource source{LocalMessageTable("pad_dinput"), BuiltinPadDInputMessages()};
    return source;
}

LocalMessageSource& PadXInputMessages()
{
    static LocalMessageSource source{LocalMessageTable("pad_xinput"), BuiltinPadXInputMessages()};
    return source;
}
