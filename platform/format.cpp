/*
 * Formats printf-style text with Windows conventions for argument sizes and for narrow and wide
 * strings, using one set of templates for char and char16_t output. Format walks the string and
 * parses each directive into a directive_t, then PutConversion reads the matching argument and
 * writes it to an output_t. Count runs that walk without a buffer, Bounded runs it into the
 * caller's buffer, and Whole does both to size a string exactly. Count and Bounded each work on a
 * copy of the argument list, so it can be read again. A malformed directive ends the walk with -1.
 */
#include "platform/format.h"

#include <array>
#include <climits>
#include <cstdio>
#include <limits>
#include <string_view>
#include <vector>

namespace rothmel::platform {

namespace {

// A va_list that can be passed around by reference and read by several functions in turn.
struct arg_list_t {
    // On some ABIs va_list is an array type that decays to a pointer when passed on; inside a
    // struct it keeps one type, and each reader advances the same list.
    va_list ap;
};

// Where formatted units go: counted always, stored while there is room for them and a
// terminator.
template <class C>
class output_t {
public:
    output_t(C* buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) {}

    void put(C unit)
    {
        // The + 1 keeps the last slot for the terminator that Bounded writes. With capacity 4 and
        // "hello", h, e and l are stored while the count still reaches 5, which is how truncation
        // is noticed.
        if (buffer_ && count_ + 1 < capacity_)
            buffer_[count_] = unit;
        ++count_;
    }
    template <class T>
    void put(std::basic_string_view<T> units)
    {
        for (T unit : units)
            put(static_cast<C>(unit));
    }
    void pad(C unit, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            put(unit);
    }
    std::size_t count() const { return count_; }

private:
    C* buffer_;
    std::size_t capacity_;
    std::size_t count_ = 0;
};

enum class arg_size_t { normal, char_, short_, long_, int64, pointer };

struct directive_t {
    bool left = false, plus = false, space = false, alternate = false, zero = false;
    std::size_t width = 0;
    int precision = -1;  // -1: none given
    arg_size_t size = arg_size_t::normal;
    // These matter to string and character conversions only, where they override the default that
    // WideArgument would choose.
    bool forceNarrow = false, forceWide = false;
    char conversion = 0;
};

template <class C>
bool IsDigit(C c)
{
    return c >= '0' && c <= '9';
}

template <class C>
std::size_t ReadNumber(const C*& p)
{
    std::size_t value = 0;
    while (IsDigit(*p)) {
        // Capped at INT_MAX so that the result fits the int precision. "120d" goes through 1, 12
        // and 120 and leaves p on the d; without digits the result is 0.
        value = std::min<std::size_t>(value * 10 + static_cast<std::size_t>(*p - '0'), INT_MAX);
        ++p;
    }
    return value;
}

template <class C>
void ReadFlags(const C*& p, directive_t& directive)
{
    for (;; ++p) {
        switch (*p) {
        case '-': directive.left = true; break;
        case '+': directive.plus = true; break;
        case ' ': directive.space = true; break;
        case '#': directive.alternate = true; break;
        // Leading zeros are taken here, before the width is read, so "%08d" yields the zero flag
        // and width 8.
        case '0': directive.zero = true; break;
        default: return;
        }
    }
}

template <class C>
void ReadWidthAndPrecision(const C*& p, directive_t& directive, arg_list_t& args)
{
    if (*p == '*') {
        const int width = va_arg(args.ap, int);
        directive.left = directive.left || width < 0;
        // A negative starred width means left alignment, so -6 gives width 6. Negating in unsigned
        // arithmetic also handles INT_MIN, whose absolute value does not fit an int.
        directive.width = width < 0 ? 0u - static_cast<unsigned>(width) : static_cast<unsigned>(width);
        ++p;
    } else {
        directive.width = ReadNumber(p);
    }
    if (*p != '.')
        return;
    ++p;
    if (*p == '*') {
        const int precision = va_arg(args.ap, int);
        // A negative starred precision counts as none given, whereas a dot without digits gives
        // precision 0 in the branch below.
        directive.precision = precision < 0 ? -1 : precision;
        ++p;
    } else {
        directive.precision = static_cast<int>(ReadNumber(p));
    }
}

template <class C>
bool Matches(const C* p, std::string_view text)
{
    for (char c : text) {
        if (*p++ != static_cast<C>(c))
            return false;
    }
    return true;
}

// False for a modifier the formatter refuses ('L': long double has no Windows meaning here).
template <class C>
bool ReadLength(const C*& p, directive_t& directive)
{
    struct modifier_t {
        std::string_view text;
        arg_size_t size;
    };
    // The first match wins, so longer modifiers stand before their own prefixes: with "l" ahead of
    // "ll", "%lld" would leave an l where the conversion is expected.
    static constexpr std::array<modifier_t, 11> kModifiers{{
        {"I64", arg_size_t::int64}, {"I32", arg_size_t::normal}, {"hh", arg_size_t::char_},
        {"ll", arg_size_t::int64}, {"I", arg_size_t::pointer}, {"h", arg_size_t::short_},
        {"l", arg_size_t::long_}, {"w", arg_size_t::long_}, {"z", arg_size_t::pointer},
        {"j", arg_size_t::int64}, {"t", arg_size_t::pointer},
    }};
    if (*p == 'L')
        return false;
    for (const modifier_t& modifier : kModifiers) {
        if (Matches(p, modifier.text)) {
            p += modifier.text.size();
            directive.size = modifier.size;
            directive.forceNarrow = modifier.text == "h";
            directive.forceWide = modifier.text == "l" || modifier.text == "w";
            return true;
        }
    }
    return true;
}

// --- integers -------------------------------------------------------------------------------

std::uint64_t ReadUnsigned(const directive_t& directive, arg_list_t& args)
{
    switch (directive.size) {
    // Arguments narrower than int arrive promoted, so a full unsigned is read and then cut: 300
    // under "%hhu" prints 44. long_ falls to the 32-bit default, because a Windows long has 32
    // bits.
    case arg_size_t::char_: return static_cast<unsigned char>(va_arg(args.ap, unsigned));
    case arg_size_t::short_: return static_cast<unsigned short>(va_arg(args.ap, unsigned));
    case arg_size_t::int64: return va_arg(args.ap, unsigned long long);
    case arg_size_t::pointer: return va_arg(args.ap, std::size_t);
    default: return va_arg(args.ap, unsigned);
    }
}

std::int64_t ReadSigned(const directive_t& directive, arg_list_t& args)
{
    switch (directive.size) {
    case arg_size_t::char_: return static_cast<signed char>(va_arg(args.ap, int));
    // The cast restores the sign of the narrow type: 65535 under "%hd" prints -1.
    case arg_size_t::short_: return static_cast<short>(va_arg(args.ap, int));
    case arg_size_t::int64: return va_arg(args.ap, long long);
    case arg_size_t::pointer: return va_arg(args.ap, std::ptrdiff_t);
    default: return va_arg(args.ap, int);
    }
}

template <class C>
void PutPadded(output_t<C>& out, const directive_t& directive, std::string_view prefix,
               std::string_view zeros, std::string_view digits)
{
    const std::size_t length = prefix.size() + zeros.size() + digits.size();
    const std::size_t fill = directive.width > length ? directive.width - length : 0;
    // Zero fill goes between prefix and digits, space fill before the prefix: -42 under "%05d" has
    // fill 2 and gives "-0042". Left alignment or a given precision turns zero fill off, so 42
    // under "%08.5d" gives three spaces and "00042".
    const bool zeroFill = directive.zero && !directive.left && directive.precision < 0;
    if (!directive.left && !zeroFill)
        out.pad(' ', fill);
    out.put(prefix);
    if (zeroFill)
        out.pad('0', fill);
    out.put(zeros);
    out.put(digits);
    if (directive.left)
        out.pad(' ', fill);
}

template <class C>
void PutInteger(output_t<C>& out, const directive_t& directive, arg_list_t& args)
{
    const char conversion = directive.conversion;
    const bool isSigned = conversion == 'd' || conversion == 'i';
    std::uint64_t magnitude = 0;
    std::string prefix;
    if (isSigned) {
        const std::int64_t value = ReadSigned(directive, args);
        // Negating as unsigned keeps the lowest 64-bit value defined, since its magnitude has no
        // signed counterpart.
        magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        if (value < 0)
            prefix = "-";
        else if (directive.plus)
            prefix = "+";
        else if (directive.space)
            prefix = " ";
    } else {
        magnitude = ReadUnsigned(directive, args);
    }
    const unsigned base = conversion == 'o' ? 8 : (conversion == 'x' || conversion == 'X') ? 16 : 10;
    const char* digitSet = conversion == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    // Octal is the longest case, with 22 digits for 64 bits. Digits are filled in from the end.
    std::array<char, 24> buffer;
    std::size_t start = buffer.size();
    for (std::uint64_t rest = magnitude; rest != 0; rest /= base)
        buffer[--start] = digitSet[rest % base];
    // The loop yields nothing for zero, so its digit is added here, unless an explicit precision
    // of 0 asks for none.
    if (magnitude == 0 && directive.precision != 0)
        buffer[--start] = '0';
    std::string_view digits(buffer.data() + start, buffer.size() - start);
    const std::size_t minimum = directive.precision < 0 ? 0 : static_cast<std::size_t>(directive.precision);
    std::size_t zeros = minimum > digits.size() ? minimum - digits.size() : 0;
    // The octal # asks for a leading zero, and one from the precision already serves: 8 gives
    // "010" under "%#o" and also under "%#.3o".
    if (directive.alternate && base == 8 && zeros == 0 && (digits.empty() || digits.front() != '0'))
        zeros = 1;
    // Zero gets no 0x. No sign is lost by the assignment, since signs belong to d and i, which are
    // base 10.
    if (directive.alternate && base == 16 && magnitude != 0)
        prefix = conversion == 'X' ? "0X" : "0x";
    PutPadded(out, directive, prefix, std::string(zeros, '0'), digits);
}

template <class C>
void PutPointer(output_t<C>& out, const directive_t& directive, arg_list_t& args)
{
    const auto value = reinterpret_cast<std::uintptr_t>(va_arg(args.ap, void*));
    std::array<char, sizeof(void*) * 2> digits;
    // Every digit is written, leading zeros included and without 0x, so a 64-bit pointer takes 16
    // places; i counts from the lowest digit.
    for (std::size_t i = 0; i < digits.size(); ++i)
        digits[digits.size() - 1 - i] = "0123456789ABCDEF"[(value >> (4 * i)) & 0xF];
    directive_t plain = directive;
    plain.zero = false;
    plain.precision = -1;
    PutPadded(out, plain, {}, {}, std::string_view(digits.data(), digits.size()));
}

// --- floating point ---------------------------------------------------------------------------

template <class C>
void PutFloat(output_t<C>& out, const directive_t& directive, arg_list_t& args)
{
    // A float argument arrives as a double, and length modifiers do not change that here. The
    // parsed directive is written out again as a narrow format for snprintf.
    const double value = va_arg(args.ap, double);
    std::string format = "%";
    if (directive.left) format += '-';
    if (directive.plus) format += '+';
    if (directive.space) format += ' ';
    if (directive.alternate) format += '#';
    if (directive.zero) format += '0';
    // Without a width this appends a 0, which the C library reads as a zero flag that has no
    // effect.
    format += std::to_string(directive.width);
    int precision = directive.precision;
    // Left to itself the C library may print fewer digits. 13 hex digits cover the 52 fraction
    // bits of a double, so 1.0 prints as 0x1.0000000000000p+0.
    if (precision < 0 && (directive.conversion == 'a' || directive.conversion == 'A'))
        precision = 13;
    if (precision >= 0)
        format += "." + std::to_string(precision);
    format += directive.conversion;
    std::array<char, 128> small;
    const int needed = std::snprintf(small.data(), small.size(), format.c_str(), value);
    if (needed < 0)
        return;
    // snprintf reports the full length without the terminator even when it cuts the text, hence
    // the strict comparison. 1e300 under "%f" needs 308 characters and takes the second pass.
    if (static_cast<std::size_t>(needed) < small.size()) {
        out.put(std::string_view(small.data(), static_cast<std::size_t>(needed)));
        return;
    }
    std::vector<char> large(static_cast<std::size_t>(needed) + 1);
    std::snprintf(large.data(), large.size(), format.c_str(), value);
    out.put(std::string_view(large.data(), static_cast<std::size_t>(needed)));
}

// --- characters and strings ---------------------------------------------------------------------

// Longest prefix of at most limit bytes that ends on a character boundary of the code page.
std::size_t NarrowPrefix(std::string_view text, std::size_t limit, std::uint32_t codePage)
{
    CPINFOEX info;
    // The code page may be a pseudo value such as CP_THREAD_ACP, so the tests below use the number
    // resolved into info. If the lookup fails, each byte counts as a character.
    const bool known = GetCPInfoEx(codePage, info);
    std::size_t end = 0;
    while (end < text.size()) {
        const auto lead = static_cast<unsigned char>(text[end]);
        std::size_t size = 1;
        if (known && info.CodePage == CP_UTF8)
            size = Utf8SequenceLength(lead);
        else if (known && IsDBCSLeadByteEx(info.CodePage, lead))
            size = 2;
        // A character that would cross the limit is left out whole: a one-byte character followed
        // by a two-byte one gives 1 for limit 2.
        if (end + size > limit)
            break;
        end += size;
    }
    // An incomplete sequence at the end of the text can carry end past its size.
    return std::min(end, text.size());
}

std::size_t WidePrefix(std::u16string_view text, std::size_t limit)
{
    if (limit >= text.size())
        return text.size();
    // A cut right after a high surrogate would leave half a pair, so it moves back by one: a
    // single pair with limit 1 gives an empty prefix.
    const bool splitsPair = limit > 0 && text[limit - 1] >= 0xD800 && text[limit - 1] <= 0xDBFF;
    return splitsPair ? limit - 1 : limit;
}

std::u16string ToWide(std::string_view text, std::uint32_t codePage)
{
    if (text.empty())
        return {};
    const int length = static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
    // The first call measures, the second fills. The length is passed explicitly, so no terminator
    // is counted, and a failed conversion gives an empty string.
    const int needed = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
    std::u16string wide(static_cast<std::size_t>(std::max(needed, 0)), u'\0');
    if (needed > 0)
        MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), needed);
    return wide;
}

std::string ToNarrow(std::u16string_view text, std::uint32_t codePage)
{
    if (text.empty())
        return {};
    const int length = static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
    const int needed =
        WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(std::max(needed, 0)), '\0');
    if (needed > 0)
        WideCharToMultiByte(codePage, 0, text.data(), length, narrow.data(), needed, nullptr, nullptr);
    return narrow;
}

template <class T>
std::basic_string_view<T> Terminated(const T* text, int precision)
{
    std::size_t n = 0;
    // The limit is tested before the unit is read, so nothing beyond a given precision is touched.
    while ((precision < 0 || n < static_cast<std::size_t>(precision)) && text[n] != 0)
        ++n;
    return {text, n};
}

template <class C, class T>
void PutText(output_t<C>& out, const directive_t& directive, std::basic_string_view<T> text)
{
    // Width counts output units, after conversion and cutting. The zero flag applies to text too:
    // "ab" under "%05s" gives "000ab".
    const std::size_t fill = directive.width > text.size() ? directive.width - text.size() : 0;
    if (!directive.left)
        out.pad(directive.zero ? '0' : ' ', fill);
    out.put(text);
    if (directive.left)
        out.pad(' ', fill);
}

// Narrow text into the output of width C, cut to the precision.
template <class C>
void PutNarrow(output_t<C>& out, const directive_t& directive, std::string_view text, std::uint32_t codePage)
{
    const std::size_t limit = directive.precision < 0 ? SIZE_MAX : static_cast<std::size_t>(directive.precision);
    if constexpr (sizeof(C) == 1) {
        PutText(out, directive, text.substr(0, std::min(limit, text.size())));
    } else {
        const std::u16string wide = ToWide(text, codePage);
        // Conversion comes before the cut, because the precision counts units of the output rather
        // than bytes of the argument.
        PutText(out, directive, std::u16string_view(wide).substr(0, WidePrefix(wide, limit)));
    }
}

template <class C>
void PutWide(output_t<C>& out, const directive_t& directive, std::u16string_view text, std::uint32_t codePage)
{
    const std::size_t limit = directive.precision < 0 ? SIZE_MAX : static_cast<std::size_t>(directive.precision);
    if constexpr (sizeof(C) == 2) {
        PutText(out, directive, text.substr(0, WidePrefix(text, limit)));
    } else {
        const std::string narrow = ToNarrow(text, codePage);
        PutText(out, directive, std::string_view(narrow).substr(0, NarrowPrefix(narrow, limit, codePage)));
    }
}

// Whether a %s/%c style argument is wide, by the Windows rules.
template <class C>
bool WideArgument(const directive_t& directive)
{
    if (directive.forceNarrow)
        return false;
    if (directive.forceWide)
        return true;
    const bool upper = directive.conversion == 'S' || directive.conversion == 'C';
    // s and c follow the width of the format string, S and C take the opposite: "%s" is narrow in
    // a char format and wide in a char16_t one, and "%S" the reverse.
    return (sizeof(C) == 2) != upper;
}

template <class C>
void PutString(output_t<C>& out, const directive_t& directive, arg_list_t& args, std::uint32_t codePage)
{
    static constexpr std::string_view kNull = "(null)";
    if (WideArgument<C>(directive)) {
        const auto* text = va_arg(args.ap, const char16_t*);
        // The placeholder is narrow whatever the argument type, and still obeys width and
        // precision, so "%.3s" prints "(nu".
        if (!text)
            return PutNarrow(out, directive, kNull, codePage);
        PutWide(out, directive, Terminated(text, -1), codePage);
    } else {
        const auto* text = va_arg(args.ap, const char*);
        if (!text)
            return PutNarrow(out, directive, kNull, codePage);
        PutNarrow(out, directive, Terminated(text, -1), codePage);
    }
}

template <class C>
void PutChar(output_t<C>& out, const directive_t& directive, arg_list_t& args, std::uint32_t codePage)
{
    directive_t whole = directive;
    // A precision of 0 would otherwise cut the character away.
    whole.precision = -1;
    if (WideArgument<C>(directive)) {
        const auto unit = static_cast<char16_t>(va_arg(args.ap, unsigned));
        PutWide(out, whole, std::u16string_view(&unit, 1), codePage);
    } else {
        const auto unit = static_cast<char>(va_arg(args.ap, int));
        PutNarrow(out, whole, std::string_view(&unit, 1), codePage);
    }
}

// --- the format walk ---------------------------------------------------------------------------

template <class C>
bool PutConversion(output_t<C>& out, directive_t& directive, arg_list_t& args, std::uint32_t codePage)
{
    switch (directive.conversion) {
    case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
        PutInteger(out, directive, args);
        return true;
    case 'p':
        PutPointer(out, directive, args);
        return true;
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
        PutFloat(out, directive, args);
        return true;
    case 's': case 'S':
        PutString(out, directive, args, codePage);
        return true;
    case 'c': case 'C':
        PutChar(out, directive, args, codePage);
        return true;
    default:
        return false;
    }
}

template <class C>
int Format(output_t<C>& out, const C* format, arg_list_t& args, std::uint32_t codePage)
{
    if (!format)
        return -1;
    for (const C* p = format; *p != 0;) {
        if (*p != '%') {
            out.put(*p++);
            continue;
        }
        ++p;
        // Only an immediate second percent sign is literal; "%5%" is parsed as a directive and
        // fails as an unknown conversion.
        if (*p == '%') {
            out.put(*p++);
            continue;
        }
        directive_t directive;
        ReadFlags(p, directive);
        ReadWidthAndPrecision(p, directive, args);
        // A format that ends inside a directive stops here, before p could step past the
        // terminator. The 0x7F limit matters for char16_t: U+0164 cut to a char would be 0x64, a
        // d, and pass as a conversion.
        if (!ReadLength(p, directive) || *p == 0 || *p > 0x7F)
            return -1;
        directive.conversion = static_cast<char>(*p++);
        if (!PutConversion(out, directive, args, codePage))
            return -1;
    }
    return out.count() > INT_MAX ? -1 : static_cast<int>(out.count());
}

template <class C>
int Count(const C* format, va_list args, std::uint32_t codePage)
{
    arg_list_t list;
    va_copy(list.ap, args);
    output_t<C> out(nullptr, 0);
    const int count = Format(out, format, list, codePage);
    va_end(list.ap);
    return count;
}

template <class C>
int Bounded(C* buffer, std::size_t capacity, const C* format, va_list args, std::uint32_t codePage)
{
    if (!buffer || capacity == 0)
        return -1;
    arg_list_t list;
    va_copy(list.ap, args);
    output_t<C> out(buffer, capacity);
    const int count = Format(out, format, list, codePage);
    va_end(list.ap);
    if (count < 0) {
        // A failed walk may have stored some text already, so the buffer is emptied; truncation
        // keeps what fitted. Both return -1.
        buffer[0] = 0;
        return -1;
    }
    const std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(count), capacity - 1);
    buffer[end] = 0;
    // The terminator needs a place too: "hello" in 5 units leaves "hell" and returns -1.
    return static_cast<std::size_t>(count) < capacity ? count : -1;
}

template <class C>
std::basic_string<C> Whole(const C* format, va_list args, std::uint32_t codePage)
{
    const int count = Count(format, args, codePage);
    // Failure and an empty result both give an empty string.
    if (count <= 0)
        return {};
    std::basic_string<C> text(static_cast<std::size_t>(count), C{});
    // The extra unit is the string's own terminator position, where Bounded writes a zero. Both
    // passes need the same code page, or the count would not match the text.
    Bounded(text.data(), text.size() + 1, format, args, codePage);
    return text;
}

}  // namespace

int vformat_count(const char* format, va_list args, std::uint32_t codePage)
{
    // The caller can pass the same args on to vformat_to after making room for the count plus a
    // terminator.
    return Count(format, args, codePage);
}

int vformat_count(const char16_t* format, va_list args, std::uint32_t codePage)
{
    return Count(format, args, codePage);
}

int format_count(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The variadic forms take no code page and use that of the calling thread.
    const int count = Count(format, args, CP_THREAD_ACP);
    va_end(args);
    return count;
}

int format_count(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const int count = Count(format, args, CP_THREAD_ACP);
    va_end(args);
    return count;
}

int vformat_to(char* buffer, std::size_t capacity, const char* format, va_list args,
               std::uint32_t codePage)
{
    return Bounded(buffer, capacity, format, args, codePage);
}

int vformat_to(char16_t* buffer, std::size_t capacity, const char16_t* format, va_list args,
               std::uint32_t codePage)
{
    return Bounded(buffer, capacity, format, args, codePage);
}

int format_to(char* buffer, std::size_t capacity, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int count = Bounded(buffer, capacity, format, args, CP_THREAD_ACP);
    va_end(args);
    return count;
}

int format_to(char16_t* buffer, std::size_t capacity, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const int count = Bounded(buffer, capacity, format, args, CP_THREAD_ACP);
    va_end(args);
    return count;
}

std::string vformat(const char* format, va_list args, std::uint32_t codePage)
{
    return Whole(format, args, codePage);
}

std::u16string vformat(const char16_t* format, va_list args, std::uint32_t codePage)
{
    return Whole(format, args, codePage);
}

std::string format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Both passes of Whole read args, so va_end has to wait until the text is built.
    std::string text = Whole(format, args, CP_THREAD_ACP);
    va_end(args);
    return text;
}

std::u16string format(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::u16string text = Whole(format, args, CP_THREAD_ACP);
    va_end(args);
    return text;
}

}  // namespace rothmel::platform
