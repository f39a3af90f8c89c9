/*
 * Converts text between Windows code pages and UTF-16 with the calling conventions of the Windows
 * functions, using iconv for most pages and its own code for UTF-8 and UTF-16. Each public call
 * resolves the page number, looks it up in a fixed table, checks the arguments, runs the decoder
 * or encoder of that page into a counting sink and turns the outcome into a length, or into 0 with
 * the last error set. The iconv descriptors and the thread code page are kept per thread, so
 * conversions take no lock.
 */
#include "platform/codepage.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <iconv.h>

#include "platform/hresult.h"
#include "platform/last_error.h"

namespace rothmel::platform {

namespace {

// Output of a conversion: counts every unit, stores those that fit; a null buffer only counts.
template <class C>
class sink_t {
public:
    // The buffer is borrowed, not owned, and capacity counts units of C, not bytes.
    sink_t(C* buffer, int capacity) : buffer_(buffer), capacity_(capacity) {}

    void put(C unit)
    {
        // Counting goes on after the buffer is full. Three units put into a capacity of two store
        // two and leave a count of three, which is how an overflow is noticed at the end.
        if (buffer_ && count_ < capacity_)
            buffer_[count_] = unit;
        ++count_;
    }
    void put(const C* units, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            put(units[i]);
    }
    int count() const { return count_; }
    // A null buffer never overflows: that is the call that only asks for the length.
    bool overflowed() const { return buffer_ && count_ > capacity_; }

private:
    C* buffer_;
    int capacity_;
    int count_ = 0;
};

// What a codec reports: success, input it cannot convert, or a code page iconv lacks.
enum class outcome_t { done, invalid_input, unsupported };

// Only the iconv pages depend on the machine; the other three are converted by the code below and
// count as installed everywhere.
enum class codec_t { iconv, utf8, utf16le, utf16be };

// One row per code page. iconvName is null for the pages that do not go through iconv, and
// unicodeDefault replaces input that iconv cannot decode. maxCharSize is reported to callers and
// also decides whether a default character may have two bytes.
struct code_page_t {
    std::uint32_t number;
    const char* iconvName;
    codec_t codec;
    std::uint32_t maxCharSize;
    char16_t unicodeDefault;
    std::array<std::uint8_t, 6> leadBytes;  // up to three ranges, 0-ended
    bool takesFlags = true;                 // false: the conversion flags must be 0
    bool takesDefaultChar = true;           // false: no default character may be given
};

// A single-byte page and a double-byte one with its lead-byte ranges.
constexpr code_page_t Single(std::uint32_t number, const char* iconvName)
{
    // The empty lead-byte list is all zeros, so no byte of such a page is ever a lead byte.
    return {number, iconvName, codec_t::iconv, 1, 0x003F, {}};
}
constexpr code_page_t Double(std::uint32_t number, const char* iconvName, char16_t unicodeDefault,
                             std::array<std::uint8_t, 6> leadBytes)
{
    return {number, iconvName, codec_t::iconv, 2, unicodeDefault, leadBytes};
}

// The Windows code pages with an iconv counterpart. Which of them work depends on the iconv of
// the machine: a page iconv cannot open counts as not installed.
constexpr code_page_t kCodePages[] = {
    Single(37, "IBM037"),          Single(437, "CP437"),        Single(500, "IBM500"),
    Single(737, "CP737"),          Single(775, "CP775"),        Single(850, "CP850"),
    Single(852, "CP852"),          Single(855, "CP855"),        Single(857, "CP857"),
    Single(858, "CP858"),          Single(860, "CP860"),        Single(861, "CP861"),
    Single(862, "CP862"),          Single(863, "CP863"),        Single(864, "CP864"),
    Single(865, "CP865"),          Single(866, "CP866"),        Single(869, "CP869"),
    Single(870, "IBM870"),         Single(874, "CP874"),        Single(875, "IBM875"),
    Double(932, "CP932", 0x30FB, {0x81, 0x9F, 0xE0, 0xFC}),
    Double(936, "CP936", 0x003F, {0x81, 0xFE}),
    Double(949, "CP949", 0x003F, {0x81, 0xFE}),
    Double(950, "CP950", 0x003F, {0x81, 0xFE}),
    Single(1026, "IBM1026"),       Single(1250, "CP1250"),      Single(1251, "CP1251"),
    Single(1252, "CP1252"),        Single(1253, "CP1253"),      Single(1254, "CP1254"),
    Single(1255, "CP1255"),        Single(1256, "CP1256"),      Single(1257, "CP1257"),
    Single(1258, "CP1258"),
    Double(1361, "JOHAB", 0x003F, {0x84, 0xD3, 0xD8, 0xDE, 0xE0, 0xF9}),
    Single(10000, "MACINTOSH"),    Single(10007, "MAC-CYRILLIC"), Single(20127, "ASCII"),
    Single(20866, "KOI8-R"),       Single(21866, "KOI8-U"),     Single(28591, "ISO-8859-1"),
    Single(28592, "ISO-8859-2"),   Single(28593, "ISO-8859-3"), Single(28594, "ISO-8859-4"),
    Single(28595, "ISO-8859-5"),   Single(28596, "ISO-8859-6"), Single(28597, "ISO-8859-7"),
    Single(28598, "ISO-8859-8"),   Single(28599, "ISO-8859-9"), Single(28603, "ISO-8859-13"),
    Single(28605, "ISO-8859-15"),
    {20932, "EUC-JP", codec_t::iconv, 3, 0x30FB, {0x8E, 0x8F, 0xA1, 0xFE}},
    {50220, "ISO-2022-JP", codec_t::iconv, 5, 0x30FB, {}, false, false},
    {51932, "EUC-JP", codec_t::iconv, 3, 0x30FB, {0x8E, 0x8F, 0xA1, 0xFE}},
    {51936, "EUC-CN", codec_t::iconv, 2, 0x003F, {0xA1, 0xFE}},
    {51949, "EUC-KR", codec_t::iconv, 2, 0x003F, {0xA1, 0xFE}},
    {54936, "GB18030", codec_t::iconv, 4, 0x003F, {}, true, false},
    {CP_UTF7, "UTF-7", codec_t::iconv, 5, 0xFFFD, {}, false, false},
    {CP_UTF8, nullptr, codec_t::utf8, 4, 0xFFFD, {}, true, false},
    {CP_UTF16LE, nullptr, codec_t::utf16le, 4, 0xFFFD, {}, true, false},
    {CP_UTF16BE, nullptr, codec_t::utf16be, 4, 0xFFFD, {}, true, false},
};
// Sizes the descriptor table, in which each row of kCodePages has the slot of its own index.
constexpr std::size_t kCodePageCount = std::size(kCodePages);

constexpr std::uint32_t kActiveCodePage = 932;

// 0 means that the thread has made no choice and follows kActiveCodePage.
thread_local std::uint32_t threadCodePage = 0;

// Turns the symbolic numbers into real ones. CP_MACCP is not among them and passes through
// unchanged.
std::uint32_t Resolve(std::uint32_t codePage)
{
    switch (codePage) {
    case CP_ACP:
        return GetACP();
    case CP_OEMCP:
        return GetOEMCP();
    case CP_THREAD_ACP:
        return GetThreadCodePage();
    default:
        return codePage;
    }
}

// Declared early because Find needs it, while its definition needs the descriptor table further
// down.
bool Installed(const code_page_t& page);

// The page of a number (symbolic numbers resolved) when this machine can convert it.
const code_page_t* Find(std::uint32_t codePage)
{
    const std::uint32_t number = Resolve(codePage);
    // The first row with the number decides. If iconv cannot open that row, the answer is null,
    // the same as for an unknown number.
    for (const code_page_t& page : kCodePages) {
        if (page.number == number)
            return Installed(page) ? &page : nullptr;
    }
    return nullptr;
}

// Sets the last error and returns the 0 that the conversion functions give on failure, so callers
// can return both in one step.
int Fail(std::uint32_t error)
{
    SetLastError(error);
    return 0;
}

// --- iconv descriptors, opened once per thread and code page -------------------------------

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Plain arrays, so that text converted while the thread's other objects are being torn down
// (log lines written at exit) still finds a usable table.
thread_local std::array<std::array<iconv_t, 2>, kCodePageCount> converters = [] {
    std::array<std::array<iconv_t, 2>, kCodePageCount> table;
    // The marker for an unopened descriptor is -1, not null, so zero-initialised slots would pass
    // for open ones.
    for (auto& pair : table)
        pair = {kNoConverter, kNoConverter};
    return table;
}();

// Closes the thread's descriptors when the thread ends. It is a separate object because the plain
// arrays have no destructor to do it; Converter takes its address so that it exists in each thread
// that opens a descriptor.
struct converter_closer_t {
    ~converter_closer_t()
    {
        for (auto& pair : converters) {
            for (iconv_t& cd : pair) {
                if (cd != kNoConverter)
                    iconv_close(cd);
                // Marked as unopened again, so a conversion made later in the thread's teardown
                // opens a new descriptor instead of using a closed one.
                cd = kNoConverter;
            }
        }
    }
};
thread_local converter_closer_t converterCloser;

// direction 0: code page -> UTF-16LE; 1: UTF-16LE -> code page. Starts in the initial state.
iconv_t Converter(const code_page_t& page, int direction)
{
    (void)&converterCloser;
    // The slot comes from the position of the row in kCodePages, so the page must be a reference
    // into that table and never a copy.
    iconv_t& cd = converters[static_cast<std::size_t>(&page - kCodePages)][direction];
    // A failed open leaves the marker in place, so the next call tries again.
    if (cd == kNoConverter) {
        cd = direction == 0 ? iconv_open("UTF-16LE", page.iconvName)
                            : iconv_open(page.iconvName, "UTF-16LE");
    }
    // A descriptor is reused from call to call, and an earlier text may have ended in the middle
    // of a shift sequence. This call puts it back into its initial state.
    if (cd != kNoConverter)
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return cd;
}

bool Installed(const code_page_t& page)
{
    // Tests only the direction towards UTF-16. The other one is opened on first use, and the
    // encoder reports its absence itself.
    return page.codec != codec_t::iconv || Converter(page, 0) != kNoConverter;
}

// Windows gives the five bytes that Western has no character for the C1 controls of the same
// value, in both directions.
bool IsWesternHole(std::uint32_t codePage, unsigned value)
{
    return codePage == 1252 &&
           (value == 0x81 || value == 0x8D || value == 0x8F || value == 0x90 || value == 0x9D);
}

// --- decoders into UTF-16 ---------------------------------------------------------------

void PutCodePoint(sink_t<char16_t>& sink, std::uint32_t cp)
{
    // Values from 0x10000 up become a surrogate pair: 0x1F600 leaves 0xF600, whose upper bits give
    // D83D and whose low ten bits give DE00.
    if (cp >= 0x10000) {
        cp -= 0x10000;
        sink.put(static_cast<char16_t>(0xD800 + (cp >> 10)));
        sink.put(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        sink.put(static_cast<char16_t>(cp));
    }
}

// Each maximal invalid subsequence becomes one U+FFFD, as Windows does.
outcome_t DecodeUtf8(const unsigned char* s, std::size_t n, bool strict, sink_t<char16_t>& sink)
{
    std::size_t i = 0;
    while (i < n) {
        const unsigned lead = s[i];
        if (lead < 0x80) {
            sink.put(static_cast<char16_t>(lead));
            ++i;
            continue;
        }
        // Stays 0 for bytes that cannot start a sequence: stray continuation bytes, C0, C1 and
        // everything from F5 up.
        int need = 0;
        std::uint32_t cp = 0;
        // The range allowed for the next byte. Some leads narrow it for the second byte: E0 and F0
        // to keep out overlong forms, ED to keep out surrogates and F4 to stay within 0x10FFFF.
        unsigned lo = 0x80, hi = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            need = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            need = 2;
            cp = lead & 0x0F;
            lo = lead == 0xE0 ? 0xA0 : 0x80;
            hi = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            need = 3;
            cp = lead & 0x07;
            lo = lead == 0xF0 ? 0x90 : 0x80;
            hi = lead == 0xF4 ? 0x8F : 0xBF;
        }
        std::size_t j = i + 1;
        int got = 0;
        for (; got < need && j < n && s[j] >= lo && s[j] <= hi; ++got, ++j) {
            // For E2 82 AC, cp goes from 2 to 0x82 to 0x20AC. The narrowed range holds only for
            // the second byte, so it is widened again after it.
            cp = (cp << 6) | (s[j] & 0x3F);
            lo = 0x80;
            hi = 0xBF;
        }
        // In E2 82 41 the loop stops at 41 with one of two bytes found: E2 82 becomes a single
        // U+FFFD and 41 is then read as a character of its own.
        if (need == 0 || got < need) {
            if (strict)
                return outcome_t::invalid_input;
            sink.put(u'\xFFFD');
        } else {
            PutCodePoint(sink, cp);
        }
        // j stands on the first byte that was not accepted, and at least one past the lead, so the
        // loop always advances.
        i = j;
    }
    return outcome_t::done;
}

outcome_t DecodeUtf16Bytes(const unsigned char* s, std::size_t n, bool bigEndian, bool strict,
                      sink_t<char16_t>& sink)
{
    // Only whole units are read, and surrogates are passed on without a check for pairing, even in
    // strict mode. The bytes 41 00 give 0x0041 in little-endian order.
    for (std::size_t i = 0; i + 1 < n; i += 2) {
        const unsigned first = s[i], second = s[i + 1];
        sink.put(static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    // An odd length leaves one byte that is half a unit: an error in strict mode, otherwise one
    // U+FFFD.
    if (n % 2 == 0)
        return outcome_t::done;
    if (strict)
        return outcome_t::invalid_input;
    sink.put(u'\xFFFD');
    return outcome_t::done;
}

// Runs iconv over the text in chunks of up to 256 units. iconv moves the input pointer itself, so
// each pass continues where the last one stopped, whether it ended on a full chunk or on bad
// input.
outcome_t DecodeIconv(const code_page_t& page, const char* text, std::size_t n, bool strict,
                 sink_t<char16_t>& sink)
{
    iconv_t cd = Converter(page, 0);
    if (cd == kNoConverter)
        return outcome_t::unsupported;
    char* in = const_cast<char*>(text);
    std::size_t inLeft = n;
    std::array<char16_t, 256> chunk;
    for (;;) {
        char* out = reinterpret_cast<char*>(chunk.data());
        std::size_t outLeft = sizeof chunk;
        const std::size_t done = in ? iconv(cd, &in, &inLeft, &out, &outLeft)
                                    : iconv(cd, nullptr, nullptr, &out, &outLeft);
        // Saved at once, before any other call can change errno.
        const int error = errno;
        // Units produced before an error are valid and must be kept, so the chunk is emptied
        // before the result is looked at.
        sink.put(chunk.data(), (sizeof chunk - outLeft) / sizeof(char16_t));
        if (done != static_cast<std::size_t>(-1)) {
            if (!in)
                return outcome_t::done;
            in = nullptr;  // one more pass flushes a stateful decoder
            continue;
        }
        // Only the chunk was full. It has just been emptied, so the next pass goes on with the
        // remaining input.
        if (error == E2BIG)
            continue;
        // EILSEQ is an invalid sequence and EINVAL one cut off at the end of the text; both are
        // handled below. Anything else, or an error during the final flush, has no byte that could
        // be skipped.
        if ((error != EILSEQ && error != EINVAL) || !in)
            return outcome_t::invalid_input;
        const unsigned byte = static_cast<unsigned char>(*in);
        // Comes before the strict test, so these five bytes convert even when invalid input is to
        // be reported.
        if (IsWesternHole(page.number, byte)) {
            sink.put(static_cast<char16_t>(byte));
        } else {
            if (strict)
                return outcome_t::invalid_input;
            sink.put(page.unicodeDefault);
        }
        // Exactly one byte is skipped and decoding starts afresh after it, so the byte after a bad
        // lead byte gets its own chance to be a character.
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
}

// --- encoders from UTF-16 -----------------------------------------------------------------

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

outcome_t EncodeUtf8(const char16_t* s, std::size_t n, bool strict, sink_t<char>& sink)
{
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t cp = s[i];
        // Both halves of a pair are consumed together: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600, written as F0 9F 98 80.
        if (IsHigh(s[i]) && i + 1 < n && IsLow(s[i + 1])) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (IsHigh(s[i]) || IsLow(s[i])) {
            if (strict)
                return outcome_t::invalid_input;
            // An unpaired surrogate has no UTF-8 form and is written as U+FFFD, the bytes EF BF
            // BD.
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            sink.put(static_cast<char>(cp));
        } else if (cp < 0x800) {
            sink.put(static_cast<char>(0xC0 | (cp >> 6)));
            sink.put(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            sink.put(static_cast<char>(0xE0 | (cp >> 12)));
            sink.put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            sink.put(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            sink.put(static_cast<char>(0xF0 | (cp >> 18)));
            sink.put(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            sink.put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            sink.put(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return outcome_t::done;
}

// Cannot fail, since each unit simply becomes two bytes; the sink therefore counts twice the
// number of units.
void EncodeUtf16Bytes(const char16_t* s, std::size_t n, bool bigEndian, sink_t<char>& sink)
{
    for (std::size_t i = 0; i < n; ++i) {
        const char high = static_cast<char>(s[i] >> 8), low = static_cast<char>(s[i] & 0xFF);
        sink.put(bigEndian ? high : low);
        sink.put(bigEndian ? low : high);
    }
}

// What stands in for a character the page lacks: a question mark unless the caller gave another.
// used points to the caller's flag and may be null.
struct default_char_t {
    char bytes[MAX_DEFAULTCHAR] = {'?', 0};
    std::size_t size = 1;
    bool* used = nullptr;
};

// The counterpart of DecodeIconv, with the same loop of full chunks, errors and a final flush.
// Characters the page lacks are replaced here and reported through the fallback, not treated as a
// failure.
outcome_t EncodeIconv(const code_page_t& page, const char16_t* text, std::size_t n,
                 default_char_t& fallback, sink_t<char>& sink)
{
    iconv_t cd = Converter(page, 1);
    if (cd == kNoConverter)
        return outcome_t::unsupported;
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text));
    std::size_t inLeft = n * sizeof(char16_t);
    std::array<char, 512> chunk;
    for (;;) {
        char* out = chunk.data();
        std::size_t outLeft = chunk.size();
        const std::size_t done = in ? iconv(cd, &in, &inLeft, &out, &outLeft)
                                    : iconv(cd, nullptr, nullptr, &out, &outLeft);
        const int error = errno;
        sink.put(chunk.data(), chunk.size() - outLeft);
        if (done != static_cast<std::size_t>(-1)) {
            if (!in)
                return outcome_t::done;
            in = nullptr;  // one more pass ends a shift sequence (UTF-7)
            continue;
        }
        if (error == E2BIG)
            continue;
        if ((error != EILSEQ && error != EINVAL) || !in)
            return outcome_t::invalid_input;
        const char16_t* unit = reinterpret_cast<const char16_t*>(in);
        const std::size_t unitsLeft = inLeft / sizeof(char16_t);
        // A surrogate pair is one character, so it is replaced by one default character. A lone
        // half is skipped by itself.
        const std::size_t units = IsHigh(unit[0]) && unitsLeft > 1 && IsLow(unit[1]) ? 2 : 1;
        // Close any shift sequence before putting plain bytes into the output.
        out = chunk.data();
        outLeft = chunk.size();
        iconv(cd, nullptr, nullptr, &out, &outLeft);
        sink.put(chunk.data(), chunk.size() - outLeft);
        // Such a character has an exact byte in this page, so the caller's flag for a used default
        // stays untouched.
        if (IsWesternHole(page.number, unit[0])) {
            sink.put(static_cast<char>(unit[0]));
        } else {
            sink.put(fallback.bytes, fallback.size);
            if (fallback.used)
                *fallback.used = true;
        }
        in += units * sizeof(char16_t);
        inLeft -= units * sizeof(char16_t);
    }
}

template <class C>
bool ValidArguments(const void* text, int length, const C* buffer, int capacity)
{
    // A length of -1 stands for zero-terminated text; 0 and other negative lengths are refused. A
    // null buffer is accepted only with capacity 0.
    return text && length != 0 && length >= -1 && capacity >= 0 && (buffer || capacity == 0);
}

template <class C>
int Finish(outcome_t outcome, sink_t<C>& sink)
{
    // An overflow is looked at last, so text that cannot be converted is reported as such even if
    // the buffer is also too small. On success the count is the length written, or the length
    // needed when there was no buffer.
    if (outcome == outcome_t::unsupported)
        return Fail(ERROR_INVALID_PARAMETER);
    if (outcome == outcome_t::invalid_input)
        return Fail(ERROR_NO_UNICODE_TRANSLATION);
    if (sink.overflowed())
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    return sink.count();
}

}  // namespace

std::uint32_t GetACP()
{
    return kActiveCodePage;
}

std::uint32_t GetOEMCP()
{
    return kActiveCodePage;
}

std::uint32_t GetThreadCodePage()
{
    // A thread code page of 0 falls back to the active one, so setting 0 undoes an earlier choice.
    return threadCodePage != 0 ? threadCodePage : kActiveCodePage;
}

void SetThreadCodePage(std::uint32_t codePage)
{
    threadCodePage = codePage;
}

bool IsValidCodePage(std::uint32_t codePage)
{
    // Symbolic numbers are refused although Find would resolve most of them; only real page
    // numbers count as valid here.
    const bool symbolic = codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_MACCP ||
                          codePage == CP_THREAD_ACP;
    return !symbolic && Find(codePage) != nullptr;
}

bool IsNarrowCodePage(std::uint32_t codePage)
{
    // The two UTF-16 pages are valid for conversion, but their text is not a string of single
    // bytes ending in one zero.
    return codePage != CP_UTF16LE && codePage != CP_UTF16BE && IsValidCodePage(codePage);
}

bool GetCPInfoEx(std::uint32_t codePage, CPINFOEX& info)
{
    const code_page_t* page = Find(codePage);
    if (!page) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    info = CPINFOEX{};
    info.MaxCharSize = page->maxCharSize;
    info.DefaultChar[0] = '?';
    // Copies all six entries with their zero padding, so LeadByte must have room for at least six.
    std::copy(page->leadBytes.begin(), page->leadBytes.end(), info.LeadByte);
    info.UnicodeDefaultChar = page->unicodeDefault;
    // The resolved number, so a caller who passed CP_ACP learns which page it stands for.
    info.CodePage = page->number;
    return true;
}

// Looks at the lead byte alone and does not validate it. A stray continuation byte such as 0x85
// gives 1, so a scan still moves on.
std::size_t Utf8SequenceLength(std::uint8_t lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; }

bool IsDBCSLeadByteEx(std::uint32_t codePage, std::uint8_t byte)
{
    const code_page_t* page = Find(codePage);
    if (!page)
        return false;
    const auto& ranges = page->leadBytes;
    // The ranges come in pairs and end at a zero or after the third pair; page 1361 uses all
    // three. For page 932, 0x85 lies in 81..9F and is a lead byte, while 0xA5 lies between the
    // ranges and is not.
    for (std::size_t i = 0; i + 1 < ranges.size() && ranges[i] != 0; i += 2) {
        if (byte >= ranges[i] && byte <= ranges[i + 1])
            return true;
    }
    return false;
}

int MultiByteToWideChar(std::uint32_t codePage, std::uint32_t flags, const char* text, int length,
                        char16_t* buffer, int capacity)
{
    const code_page_t* page = Find(codePage);
    if (!page || !ValidArguments(text, length, buffer, capacity))
        return Fail(ERROR_INVALID_PARAMETER);
    // Only MB_ERR_INVALID_CHARS is known, and pages whose takesFlags is false refuse even that.
    if ((flags & ~MB_ERR_INVALID_CHARS) != 0 || (flags != 0 && !page->takesFlags))
        return Fail(ERROR_INVALID_FLAGS);
    // With -1 the terminating zero is converted too and is part of the returned count; with an
    // explicit length the result gets no terminator of its own.
    const std::size_t n = length == -1 ? std::strlen(text) + 1 : static_cast<std::size_t>(length);
    const bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    sink_t<char16_t> sink(buffer, capacity);
    outcome_t converted = outcome_t::done;
    switch (page->codec) {
    case codec_t::utf8:
        converted = DecodeUtf8(bytes, n, strict, sink);
        break;
    case codec_t::utf16le:
    case codec_t::utf16be:
        converted = DecodeUtf16Bytes(bytes, n, page->codec == codec_t::utf16be, strict, sink);
        break;
    case codec_t::iconv:
        converted = DecodeIconv(*page, text, n, strict, sink);
        break;
    }
    return Finish(converted, sink);
}

int WideCharToMultiByte(std::uint32_t codePage, std::uint32_t flags, const char16_t* text,
                        int length, char* buffer, int capacity, const char* defaultChar,
                        bool* usedDefault)
{
    const code_page_t* page = Find(codePage);
    if (!page || !ValidArguments(text, length, buffer, capacity))
        return Fail(ERROR_INVALID_PARAMETER);
    // Even asking whether a default was used is an error for these pages, not just supplying one.
    if (!page->takesDefaultChar && (defaultChar || usedDefault))
        return Fail(ERROR_INVALID_PARAMETER);
    // The one known flag makes unpaired surrogates an error, and only the UTF-8 encoder honours
    // it.
    if ((flags & ~WC_ERR_INVALID_CHARS) != 0 || (flags != 0 && page->codec != codec_t::utf8))
        return Fail(ERROR_INVALID_FLAGS);
    std::size_t n = 0;
    if (length == -1) {
        while (text[n] != 0)
            ++n;
        // Includes the terminator, as in the other direction.
        ++n;
    } else {
        n = static_cast<std::size_t>(length);
    }
    // Cleared before the conversion, because EncodeIconv only ever sets it to true.
    if (usedDefault)
        *usedDefault = false;
    default_char_t fallback;
    fallback.used = usedDefault;
    if (defaultChar && defaultChar[0] != 0) {
        // A second byte is taken only if the page has characters of more than one byte, so a
        // single-byte page uses just the first.
        fallback.size = page->maxCharSize > 1 && defaultChar[1] != 0 ? 2 : 1;
        std::memcpy(fallback.bytes, defaultChar, fallback.size);
    }
    sink_t<char> sink(buffer, capacity);
    outcome_t converted = outcome_t::done;
    switch (page->codec) {
    case codec_t::utf8:
        converted = EncodeUtf8(text, n, flags != 0, sink);
        break;
    case codec_t::utf16le:
    case codec_t::utf16be:
        EncodeUtf16Bytes(text, n, page->codec == codec_t::utf16be, sink);
        break;
    case codec_t::iconv:
        converted = EncodeIconv(*page, text, n, fallback, sink);
        break;
    }
    return Finish(converted, sink);
}

}  // namespace rothmel::platform
