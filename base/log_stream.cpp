/*
 * Collects formatted output as UTF-16 text in memory and hands it to WriteDebugLog in one piece
 * when the stream is flushed. Numbers and pointers are turned into text by printf-style patterns
 * built from the stream's flags; put_padded then applies the field width and writes the result
 * into logstreambuf, whose overflow appends it to text_. Nothing is passed on before std::endl, a
 * flush or the destruction of the buffer. Callers of get_stream share one stream, including its
 * flags and precision.
 */
#include "base/log_stream.h"

#include "base/debug_log.h"
#include "base/string_cast.h"
#include "platform/format.h"

namespace rothmel::LOG {

namespace {

constexpr std::size_t kReserved = 4096;

// Never destroyed: the stream is flushed while the program's statics are torn down.
std::mutex& GetLogLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

}  // namespace

logstreambuf::logstreambuf()
{
    text_.reserve(kReserved);
}

// Passes on text that was written but not yet flushed, such as a last line without std::endl.
logstreambuf::~logstreambuf()
{
    sync();
}

// Zero characters are dropped, because sync hands the text on as a zero-terminated string and
// would lose what follows one. The result 0 differs from eof, so the stream doesn't enter a failed
// state.
logstreambuf::int_type logstreambuf::overflow(int_type character)
{
    std::lock_guard lock(GetLogLock());
    if (!traits_type::eq_int_type(character, traits_type::eof()) && character != 0) {
        // Grows by half: a full buffer of 4096 characters gets room for at least 6144.
        if (text_.size() == text_.capacity())
            text_.reserve(text_.capacity() + text_.capacity() / 2);
        text_.push_back(traits_type::to_char_type(character));
    }
    return 0;
}

// The lock is held during WriteDebugLog and isn't recursive, so nothing called from there may
// write to or flush a logstream. With logging off the text is discarded, which keeps it from
// piling up.
int logstreambuf::sync()
{
    std::lock_guard lock(GetLogLock());
    if (text_.empty())
        return 0;
    text_.push_back(0);
    if (debugLogEnabled.load() != 0 && text_.front() != 0)
        WriteDebugLog(text_.data(), false);
    text_.clear();
    return 0;
}

logstream::logstream() : base_t(&buffer_)
{
}

logstream& logstream::operator<<(char16_t character)
{
    return put_padded(std::u16string_view(&character, 1));
}

// A null pointer prints as empty text, still padded to the width.
logstream& logstream::operator<<(const char16_t* text)
{
    return put_padded(text ? std::u16string_view(text) : std::u16string_view());
}

logstream& logstream::operator<<(std::u16string_view text)
{
    return put_padded(text);
}

logstream& logstream::operator<<(const char* text)
{
    return *this << string_cast<char16_t>(text);
}

logstream& logstream::operator<<(const basic_string_t<char>& text)
{
    return *this << string_cast<char16_t>(text);
}

logstream& logstream::operator<<(const char8_t* text)
{
    return *this << string_cast<char16_t>(text);
}

logstream& logstream::operator<<(const basic_string_t<char8_t>& text)
{
    return *this << string_cast<char16_t>(text);
}

logstream& logstream::operator<<(bool value)
{
    if (flags() & std::ios_base::boolalpha)
        return put_padded(value ? u"true" : u"false");
    return put_integer(value ? 1 : 0, sizeof(int), true);
}

// Hex and octal mask the sign-extended value to its own size: -1 with bytes = 2 becomes 0xFFFF and
// prints as "ffff", not as sixteen digits. Eight bytes need the separate ~0ULL mask, since
// shifting by 64 is undefined.
logstream& logstream::put_integer(long long value, std::size_t bytes, bool isSigned)
{
    const std::ios_base::fmtflags f = flags();
    const std::ios_base::fmtflags base = f & std::ios_base::basefield;
    const bool upper = (f & std::ios_base::uppercase) != 0;
    std::u16string pattern = u"%";
    if (f & std::ios_base::showbase)
        pattern += u'#';
    if (base == std::ios_base::hex || base == std::ios_base::oct) {
        // Other bases show the bits of the value's own size, as the standard streams do.
        const unsigned long long bits = static_cast<unsigned long long>(value) &
                                        (bytes >= 8 ? ~0ULL : (1ULL << (bytes * 8)) - 1);
        pattern += base == std::ios_base::oct ? u"I64o" : upper ? u"I64X" : u"I64x";
        return put_padded(platform::format(pattern.c_str(), bits));
    }
    if (f & std::ios_base::showpos)
        pattern += u'+';
    pattern += isSigned ? u"I64d" : u"I64u";
    return put_padded(platform::format(pattern.c_str(), value));
}

logstream& logstream::operator<<(double value)
{
    const std::ios_base::fmtflags f = flags();
    const std::ios_base::fmtflags floatField = f & std::ios_base::floatfield;
    const bool upper = (f & std::ios_base::uppercase) != 0;
    std::u16string pattern = u"%";
    if (f & std::ios_base::showpos)
        pattern += u'+';
    if (f & std::ios_base::showpoint)
        pattern += u'#';
    // Fixed and scientific together mean hexadecimal floating point, which ignores the precision.
    // The other forms take it as an extra argument: fixed with precision 2 prints 3.14159 through
    // "%.*f" as "3.14".
    if (floatField != (std::ios_base::fixed | std::ios_base::scientific))
        pattern += u".*";
    const int digits = static_cast<int>(precision());
    if (floatField == std::ios_base::fixed)
        pattern += upper ? u'F' : u'f';
    else if (floatField == std::ios_base::scientific)
        pattern += upper ? u'E' : u'e';
    else if (floatField == (std::ios_base::fixed | std::ios_base::scientific))
        return put_padded(platform::format((pattern + (upper ? u'A' : u'a')).c_str(), value));
    else
        pattern += upper ? u'G' : u'g';
    return put_padded(platform::format(pattern.c_str(), digits, value));
}

logstream& logstream::operator<<(const void* pointer)
{
    return put_padded(platform::format(u"%p", pointer));
}

logstream& logstream::operator<<(base_t& (*manipulator)(base_t&))
{
    // std::endl is carried out by hand, since the library's own widens its newline through a
    // locale facet.
    if (manipulator == &std::endl<char16_t, std::char_traits<char16_t>>) {
        put(u'\n');
        flush();
    } else {
        manipulator(*this);
    }
    return *this;
}

logstream& logstream::operator<<(std::ios_base& (*manipulator)(std::ios_base&))
{
    manipulator(*this);
    return *this;
}

logstream& logstream::operator<<(decltype(std::setw(0)) width)
{
    static_cast<base_t&>(*this) << width;
    return *this;
}

logstream& logstream::operator<<(decltype(std::setprecision(0)) precision)
{
    static_cast<base_t&>(*this) << precision;
    return *this;
}

// The width serves one item and is then reset. After std::setw(6), "42" gets four spaces in front,
// or behind with std::left; longer text is never cut.
logstream& logstream::put_padded(std::u16string_view text)
{
    const auto wanted = static_cast<std::size_t>(std::max<std::streamsize>(width(), 0));
    width(0);
    const std::size_t padding = wanted > text.size() ? wanted - text.size() : 0;
    const bool left = (flags() & std::ios_base::adjustfield) == std::ios_base::left;
    // Spaces: the fill character of a char16_t stream cannot be read without locale facets.
    const std::u16string pad(padding, u' ');
    if (!left)
        write(pad.data(), static_cast<std::streamsize>(pad.size()));
    write(text.data(), static_cast<std::streamsize>(text.size()));
    if (left)
        write(pad.data(), static_cast<std::streamsize>(pad.size()));
    return *this;
}

// Built on the first call and destroyed at program exit, when the buffer's destructor flushes what
// remains.
logstream& get_stream()
{
    static logstream stream;
    return stream;
}

}  // namespace rothmel::LOG
