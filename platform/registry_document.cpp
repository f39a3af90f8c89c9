/*
 * Holds settings as keys with typed values and converts them to and from a line-based text.
 * document_t and key_t keep their entries in the order they were added, with an index from
 * case-folded name to position for lookups. to_text() writes each named key as a section and picks
 * for each value a form that restores its bytes; parser_t reads the text back by handing each line
 * to section() or value(), which consume rest_ from the front. Writer and parser must agree on
 * names, escapes and limits, so a change to one needs its match in the other.
 */
#include "platform/registry_document.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <charconv>

#include "platform/byte_order.h"
#include "platform/codepage.h"

namespace rothmel::registry {
namespace {

constexpr std::string_view hexDigits = "0123456789abcdef";

// A name made only of these characters is written without quotes, so none of them may have a
// meaning to the parser, as "=", "]", ";", "#" and "@" do.
bool is_bare_char(char c, bool section)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    if (c == '_' || c == '-' || c == '.' || c == '$')
        return true;
    return section && c == '\\';
}

std::string to_utf8(std::u16string_view text)
{
    // One UTF-16 unit needs at most 3 bytes (a surrogate pair takes 4 for its two units), so the
    // buffer suffices. An unpaired surrogate becomes U+FFFD instead of failing.
    std::string out(text.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &error);
    out.resize(U_SUCCESS(error) ? static_cast<std::size_t>(length) : 0);
    return out;
}

// Strict: text that is not well-formed UTF-16 gives nothing.
std::optional<std::string> to_utf8_strict(std::u16string_view text)
{
    std::string out(text.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                static_cast<int32_t>(text.size()), &error);
    // encode_value() relies on this failure: it then writes the raw bytes as hex, which keeps an
    // unpaired surrogate intact.
    if (U_FAILURE(error))
        return std::nullopt;
    out.resize(static_cast<std::size_t>(length));
    return out;
}

// The project's one UTF-8 rule: the code-page layer's strict decoder.
std::optional<std::u16string> from_utf8(std::string_view text)
{
    // Handled apart because a converted length of 0 counts as failure below.
    if (text.empty())
        return std::u16string();
    // A UTF-8 byte never yields more than one UTF-16 unit, so this size is enough.
    std::u16string out(text.size(), u'\0');
    const int length = platform::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                                     static_cast<int>(text.size()), out.data(),
                                                     static_cast<int>(out.size()));
    if (length <= 0)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string quote(std::string_view utf8)
{
    std::string out = "\"";
    for (char c : utf8) {
        // Unsigned, because a byte from 0x80 up may be negative as char and would then pass for a
        // control character.
        auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (u < 0x20 || u == 0x7F) {
                out += "\\u00";
                out += hexDigits[u >> 4];
                out += hexDigits[u & 15];
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string encode_name(std::u16string_view name, bool section)
{
    // The unnamed value is written as "@". A value really named "@" is not bare and comes out
    // quoted, so the two stay apart.
    if (name.empty() && !section)
        return "@";
    std::string utf8 = to_utf8(name);
    bool bare = !utf8.empty();
    for (char c : utf8)
        bare = bare && is_bare_char(c, section);
    return bare ? utf8 : quote(utf8);
}

std::string encode_bytes(const std::vector<std::uint8_t>& data)
{
    std::string out;
    out.reserve(data.size() * 3);
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i)
            out += ',';
        out += hexDigits[data[i] >> 4];
        out += hexDigits[data[i] & 15];
    }
    return out;
}

// The text of a REG_SZ value: well-formed UTF-16 of whole units ending in its NUL.
std::optional<std::string> text_of_sz(const std::vector<std::uint8_t>& data)
{
    if (data.size() < 2 || data.size() % 2 != 0)
        return std::nullopt;
    std::u16string units(data.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(platform::LoadU16(data.data() + 2 * i));
    if (units.back() != u'\0')
        return std::nullopt;
    units.pop_back();
    return to_utf8_strict(units);
}

std::string encode_value(const value_t& value)
{
    // The short forms are used only where the parser can rebuild the same bytes. A REG_DWORD of 3
    // bytes, or a REG_SZ without its NUL, falls through to the last line, giving for example
    // "hex(4):01,02,03".
    if (value.type == REG_DWORD && value.data.size() == 4) {
        return "dword:" + std::to_string(platform::LoadU32(value.data.data()));
    }
    if (value.type == REG_SZ) {
        if (auto text = text_of_sz(value.data))
            return "sz:" + quote(*text);
    }
    if (value.type == REG_BINARY)
        return "hex:" + encode_bytes(value.data);
    return "hex(" + std::to_string(value.type) + "):" + encode_bytes(value.data);
}

// Reads the text form line by line; every failure names its line.
class parser_t {
public:
    explicit parser_t(std::string_view text) : text_(text) {}

    std::optional<document_t> run(parse_error_t& error)
    {
        if (text_.size() > maxTextBytes) {
            error = {0, "the text is larger than " + std::to_string(maxTextBytes >> 20) + " MiB"};
            return std::nullopt;
        }
        document_t doc;
        // Values before the first section belong to the product key, whose name is empty here.
        // Later the pointer can become null only through fail(), which also ends the loop.
        key_t* key = doc.create_key(u"");
        std::size_t start = 0;
        // The "<=" lets a last line without a line feed through: end is then the text's size, and
        // the next start lies past it.
        while (start <= text_.size() && ok_) {
            std::size_t end = text_.find('\n', start);
            if (end == std::string_view::npos)
                end = text_.size();
            ++line_;
            rest_ = trim(text_.substr(start, end - start));
            if (!rest_.empty() && rest_[0] != ';' && rest_[0] != '#')
                key = rest_[0] == '[' ? section(doc, key) : value(key);
            start = end + 1;
        }
        if (!ok_) {
            error = {line_, message_};
            return std::nullopt;
        }
        return doc;
    }

private:
    static std::string_view trim(std::string_view s)
    {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
            s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
            s.remove_suffix(1);
        return s;
    }

    // Returning nullptr lets functions that give a key_t* fail in one statement; those that give
    // an optional add std::nullopt after a comma. Only the first message is kept.
    std::nullptr_t fail(std::string message)
    {
        if (ok_)
            message_ = std::move(message);
        ok_ = false;
        return nullptr;
    }

    bool take(char c)
    {
        if (rest_.empty() || rest_[0] != c)
            return false;
        rest_.remove_prefix(1);
        return true;
    }

    static int hex_digit(char c)
    {
        auto pos = hexDigits.find(static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c));
        return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
    }

    std::optional<std::u16string> utf16(std::string_view utf8)
    {
        auto text = from_utf8(utf8);
        if (!text)
            fail("text is not UTF-8");
        return text;
    }

    std::optional<std::u16string> quoted()
    {
        if (!take('"'))
            return fail("expected a quoted text"), std::nullopt;
        std::string out;
        while (!rest_.empty() && rest_[0] != '"') {
            char c = rest_[0];
            rest_.remove_prefix(1);
            if (c != '\\') {
                out += c;
                continue;
            }
            if (rest_.empty())
                break;
            char e = rest_[0];
            rest_.remove_prefix(1);
            switch (e) {
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                if (rest_.size() < 4)
                    return fail("bad \\u escape"), std::nullopt;
                int code = 0;
                for (int i = 0; i < 4; ++i) {
                    int d = hex_digit(rest_[static_cast<std::size_t>(i)]);
                    if (d < 0)
                        return fail("bad \\u escape"), std::nullopt;
                    code = code * 16 + d;
                }
                if (code >= 0x80)
                    return fail("\\u escape above 007f"), std::nullopt;
                rest_.remove_prefix(4);
                out += static_cast<char>(code);
                break;
            }
            default: return fail("unknown escape"), std::nullopt;
            }
        }
        if (!take('"'))
            return fail("unterminated quoted text"), std::nullopt;
        // Checked only now, because a character beyond ASCII is collected above one byte at a
        // time.
        return utf16(out);
    }

    key_t* section(document_t& doc, key_t* current)
    {
        rest_.remove_prefix(1);
        std::optional<std::u16string> name;
        if (!rest_.empty() && rest_[0] == '"') {
            name = quoted();
        } else {
            auto close = rest_.find(']');
            if (close == std::string_view::npos)
                return fail("unterminated section name");
            name = utf16(trim(rest_.substr(0, close)));
            rest_.remove_prefix(close);
        }
        if (!name)
            return current;
        if (!take(']') || !rest_.empty())
            return fail("unexpected text after the section name");
        if (name->size() > maxKeyNameUnits)
            return fail("the section name is longer than " + std::to_string(maxKeyNameUnits) + " characters");
        // A section named twice gets the key made the first time, so its lines are merged. The
        // length was checked above, so null here can only mean that the total allowed for all
        // names is used up.
        key_t* key = doc.create_key(*name);
        return key ? key : fail("the section names hold more text than a settings file may");
    }

    // Takes a line apart from the left: the name ("@", quoted, or everything before the first
    // "="), the "=" with optional blanks around it, and the data, after which nothing may follow.
    key_t* value(key_t* key)
    {
        std::optional<std::u16string> name;
        if (take('@')) {
            name = std::u16string();
        } else if (!rest_.empty() && rest_[0] == '"') {
            name = quoted();
        } else {
            auto eq = rest_.find('=');
            if (eq == std::string_view::npos)
                return fail("expected name=type:value");
            name = utf16(trim(rest_.substr(0, eq)));
            rest_.remove_prefix(eq);
        }
        if (!name)
            return key;
        rest_ = trim(rest_);
        if (!take('='))
            return fail("expected '=' after the name");
        rest_ = trim(rest_);
        std::uint32_t type = REG_NONE;
        if (auto data = data_of(type)) {
            if (!rest_.empty())
                return fail("unexpected text after the value");
            // A repeated name replaces the earlier value, so the last line wins.
            key->set(*name, type, std::move(*data));
        }
        return key;
    }

    std::optional<std::vector<std::uint8_t>> data_of(std::uint32_t& type)
    {
        if (rest_.starts_with("dword:")) {
            rest_.remove_prefix(6);
            type = REG_DWORD;
            return dword();
        }
        if (rest_.starts_with("sz:")) {
            rest_.remove_prefix(3);
            type = REG_SZ;
            auto text = quoted();
            if (!text)
                return std::nullopt;
            std::vector<std::uint8_t> data;
            // Adds the closing NUL and stores each unit low byte first: "A" becomes 41 00 00 00.
            for (char16_t u : *text + u'\0') {
                data.push_back(static_cast<std::uint8_t>(u & 0xFF));
                data.push_back(static_cast<std::uint8_t>(u >> 8));
            }
            return data;
        }
        if (rest_.starts_with("hex:")) {
            rest_.remove_prefix(4);
            type = REG_BINARY;
            return bytes();
        }
        if (rest_.starts_with("hex(")) {
            rest_.remove_prefix(4);
            auto close = rest_.find("):");
            // Without "):" the range is empty, so npos is never added to the pointer. The number
            // must reach right up to the bracket: "hex(3x):" stops at the x and is refused.
            auto [ptr, ec] = std::from_chars(rest_.data(), rest_.data() + (close == std::string_view::npos ? 0 : close), type);
            if (close == std::string_view::npos || ec != std::errc() || ptr != rest_.data() + close)
                return fail("bad type number in hex(...)"), std::nullopt;
            rest_.remove_prefix(close + 2);
            return bytes();
        }
        return fail("unknown value type"), std::nullopt;
    }

    std::optional<std::vector<std::uint8_t>> dword()
    {
        int base = 10;
        if (rest_.starts_with("0x") || rest_.starts_with("0X")) {
            rest_.remove_prefix(2);
            base = 16;
        }
        std::uint32_t v = 0;
        auto [ptr, ec] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), v, base);
        // For an unsigned number from_chars accepts neither a sign nor leading blanks, and it
        // reports 4294967296 as out of range. Text after the digits stays in rest_ for value() to
        // refuse.
        if (ec != std::errc() || ptr == rest_.data())
            return fail("dword value is not a number from 0 to 4294967295"), std::nullopt;
        rest_.remove_prefix(static_cast<std::size_t>(ptr - rest_.data()));
        return std::vector<std::uint8_t>{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                         static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    }

    std::optional<std::vector<std::uint8_t>> bytes()
    {
        std::vector<std::uint8_t> data;
        while (!rest_.empty()) {
            // A comma is taken before each byte but the first, so "01," finds no digits after it
            // and fails, while an empty list is a valid empty value.
            if (!data.empty() && !take(','))
                return fail("bytes must be separated by commas"), std::nullopt;
            int hi = rest_.size() >= 2 ? hex_digit(rest_[0]) : -1;
            int lo = rest_.size() >= 2 ? hex_digit(rest_[1]) : -1;
            if (hi < 0 || lo < 0)
                return fail("a byte must be two hexadecimal digits"), std::nullopt;
            data.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
            rest_.remove_prefix(2);
        }
        return data;
    }

    std::string_view text_;
    // What is left of the current line: a view into text_, which itself views the caller's buffer.
    std::string_view rest_;
    std::size_t line_ = 0;
    bool ok_ = true;
    std::string message_;
};

}  // namespace

// Uses full case folding, independent of the locale, as folded_name() does; the two must agree, or
// a path could match the product key by one rule and its keys by another.
bool same_name(std::u16string_view a, std::u16string_view b)
{
    UErrorCode error = U_ZERO_ERROR;
    return u_strCaseCompare(a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size()),
                            U_FOLD_CASE_DEFAULT, &error) == 0 &&
           U_SUCCESS(error);
}

std::u16string folded_name(std::u16string_view name)
{
    std::u16string out(name.size() + 8, u'\0');
    UErrorCode error = U_ZERO_ERROR;
    int32_t length = u_strFoldCase(out.data(), static_cast<int32_t>(out.size()), name.data(),
                                   static_cast<int32_t>(name.size()), U_FOLD_CASE_DEFAULT, &error);
    // Folding can lengthen a name. ICU reports the length needed, and the error must be cleared
    // before the second call because ICU functions do nothing when handed a failure code.
    if (error == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(static_cast<std::size_t>(length));
        error = U_ZERO_ERROR;
        length = u_strFoldCase(out.data(), length, name.data(), static_cast<int32_t>(name.size()),
                               U_FOLD_CASE_DEFAULT, &error);
    }
    out.resize(U_SUCCESS(error) ? static_cast<std::size_t>(length) : 0);
    return out;
}

value_t* key_t::find(std::u16string_view valueName)
{
    auto found = byFoldedName_.find(folded_name(valueName));
    return found == byFoldedName_.end() ? nullptr : &values_[found->second];
}

const value_t* key_t::find(std::u16string_view valueName) const
{
    return const_cast<key_t*>(this)->find(valueName);
}

void key_t::set(std::u16string_view valueName, std::uint32_t type, std::vector<std::uint8_t> data)
{
    // An existing value keeps its place and the spelling its name had when first set.
    if (value_t* value = find(valueName)) {
        value->type = type;
        value->data = std::move(data);
        return;
    }
    byFoldedName_.emplace(folded_name(valueName), values_.size());
    values_.push_back({std::u16string(valueName), type, std::move(data)});
}

bool key_t::erase(std::u16string_view valueName)
{
    auto found = byFoldedName_.find(folded_name(valueName));
    if (found == byFoldedName_.end())
        return false;
    const std::size_t index = found->second;
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(index));
    byFoldedName_.erase(found);
    // Positions behind the gap move down by one: with A, B and C at 0, 1 and 2, erasing B makes
    // C's position 1.
    for (auto& [folded, at] : byFoldedName_)
        if (at > index)
            --at;
    return true;
}

// The index stores positions, not pointers, so it still holds in the copy of a document that
// store_t::change() edits.
key_t* document_t::find_key(std::u16string_view name)
{
    auto found = byFoldedName_.find(folded_name(name));
    return found == byFoldedName_.end() ? nullptr : &keys_[found->second];
}

const key_t* document_t::find_key(std::u16string_view name) const
{
    return const_cast<document_t*>(this)->find_key(name);
}

key_t* document_t::create_key(std::u16string_view name)
{
    if (key_t* key = find_key(name))
        return key;
    if (name.size() > maxKeyNameUnits)
        return nullptr;
    // The product key and the keys above this one come first, top down, each once.
    std::vector<std::u16string_view> missing;
    // For "voice\custom" in an empty document this lists "" and "voice"; the name itself follows,
    // and the total grows by 0 + 5 + 12 = 17 units. After the last backslash find() gives npos,
    // which ends the loop.
    for (std::size_t end = 0; end < name.size(); end = name.find(u'\\', end + 1)) {
        const std::u16string_view above = name.substr(0, end);
        if (!find_key(above))
            missing.push_back(above);
    }
    missing.push_back(name);
    std::size_t units = nameUnits_;
    for (std::u16string_view key : missing)
        units += key.size();
    // Decided before anything is added, so a refusal leaves the document as it was. Each level
    // stores its full path, so deep names use up the total quickly.
    if (units > maxTextBytes)
        return nullptr;
    nameUnits_ = units;
    for (std::u16string_view key : missing) {
        byFoldedName_.emplace(folded_name(key), keys_.size());
        keys_.emplace_back().name = key;
    }
    return &keys_.back();
}

std::optional<std::string> document_t::to_text() const
{
    std::string out = "; Settings of brenmora_2, kept by the game. Sections hold name=type:value lines:\n"
                      "; dword:<decimal>, sz:\"<text>\", hex:<bytes> (binary), hex(<type>):<bytes>.\n";
    for (const auto& key : keys_) {
        // create_key() puts the unnamed product key ahead of the others, so its values come before
        // the first header, where the parser expects them. A key without values still gets its
        // header and so exists again after a reload.
        if (!key.name.empty())
            out += "\n[" + encode_name(key.name, true) + "]\n";
        for (const auto& value : key.values()) {
            out += encode_name(value.name, false) + "=" + encode_value(value) + "\n";
            // Stops as soon as the limit is passed; the parser would refuse a longer text on the
            // next read.
            if (out.size() > maxTextBytes)
                return std::nullopt;
        }
        if (out.size() > maxTextBytes)
            return std::nullopt;
    }
    return out;
}

std::optional<document_t> document_t::parse(std::string_view text, parse_error_t& error)
{
    return parser_t(text).run(error);
}

}  // namespace rothmel::registry
