/*
 * Converts text between code pages with UTF-16 as the middle form, turning system errors and
 * exceptions into {count, HRESULT}. The routines for a caller's buffer do the conversion itself.
 * The writer routines wrap them in IntoWriter, which prepares the target, converts into it and
 * then commits or resets; the work-buffer routines wrap them in IntoWork, which lends the text.
 * Going from one code page to another takes two system calls, with the UTF-16 held in a per-thread
 * scratch string or, for writers, in a temporary string.
 */
#include "base/trans_code.h"

#include <climits>
#include <cstring>
#include <exception>

#include "base/debug_log.h"
#include "base/work_buffer.h"
#include "platform/last_error.h"

namespace TRANS_CODE {

namespace {

namespace platform = rothmel::platform;

// Only -1 starts a scan for the terminator; other negative lengths come back unchanged. A null
// text counts as 0 even when a length is given.
template <class C>
std::int32_t TextLength(const C* text, std::int32_t length)
{
    if (!text)
        return 0;
    if (length != -1)
        return length;
    std::size_t n = 0;
    while (text[n] != 0)
        ++n;
    return static_cast<std::int32_t>(std::min<std::size_t>(n, INT_MAX));
}

// Accepts (null, 0) to measure and a buffer with a positive capacity to write; (null, 8) and
// (buffer, 0) are refused. After this check a non-null buffer has room for at least one unit,
// which the writes to buffer[0] rely on.
template <class C>
bool ValidBuffer(const C* buffer, std::int32_t capacity)
{
    return capacity >= 0 && (buffer != nullptr) == (capacity != 0);
}

// The count or the failure of a system conversion, as the HRESULT currency of this layer.
template <class C>
result_t SystemResult(int result, C* buffer, std::int32_t capacity)
{
    // A result of 0 is ambiguous: with a last error set it is a failure, without one it is an
    // empty success.
    if (result <= 0) {
        const std::uint32_t error = platform::GetLastError();
        if (error != 0)
            return {0, HRESULT_FROM_WIN32(error)};
        return {0, result < 0 ? E_FAIL : S_OK};
    }
    // A completely filled buffer has no unit left for the terminator, so 8 units into a capacity
    // of 8 fail, while a capacity of 9 takes them and the terminator goes to index 8.
    if (buffer && result == capacity)
        return {0, STRSAFE_E_INSUFFICIENT_BUFFER};
    std::int32_t count = result;
    if (buffer) {
        count = std::min(count, capacity - 1);
        buffer[count] = 0;
    }
    return {count, S_OK};
}

result_t SystemToWide(std::uint32_t codePage, const char* text, std::int32_t length,
                      char16_t* buffer, std::int32_t capacity)
{
    // SystemResult reads the last error when the result is 0, so a value left by an earlier call
    // must be cleared or it would turn up as this call's failure.
    platform::SetLastError(0);
    const int result = platform::MultiByteToWideChar(codePage, 0, text, length, buffer, capacity);
    return SystemResult(result, buffer, capacity);
}

result_t SystemFromWide(std::uint32_t codePage, const char16_t* text, std::int32_t length,
                        char* buffer, std::int32_t capacity)
{
    platform::SetLastError(0);
    // The two default-character arguments must be null for UTF-8 targets, where the system call
    // rejects them. The length is explicit, so the result does not count a terminator.
    const int result = platform::WideCharToMultiByte(codePage, 0, text, length, buffer, capacity,
                                                     nullptr, nullptr);
    return SystemResult(result, buffer, capacity);
}

template <class C>
result_t Finish(result_t result, C* buffer, std::int32_t capacity)
{
    if (FAILED(result.hr) && buffer && result.count < capacity)
        buffer[result.count] = 0;
    return result;
}

// Per-thread UTF-16 scratch of conversions between two code pages.
thread_local std::u16string scratch(1024, u' ');

// 4 x length + extra, or nothing when that exceeds what a conversion can address.
std::int64_t Reserve(std::int32_t length, std::int32_t extra)
{
    // Computed in 64 bits so that 4 x length cannot overflow: length 100 with extra 10 gives 410,
    // and with that extra 536870909 is the longest length accepted. The factor covers UTF-8, which
    // needs at most three bytes per UTF-16 unit.
    const std::int64_t size = 4 * static_cast<std::int64_t>(length) + extra;
    return size <= INT_MAX ? size : -1;
}

// Call this only inside a catch block: the bare throw rethrows the current exception to sort it by
// type, and without one it would end the program.
HRESULT CaughtHResult()
{
    try {
        throw;
    } catch (const std::exception& error) {
        return ExceptionToHResult(error);
    } catch (...) {
        return E_FAIL;
    }
}

// Runs one writer conversion: measures (or reserves), prepares the target, converts into it,
// and commits or resets.
template <class C, class Measure, class Convert>
result_t IntoWriter(Writer<C>& writer, std::int64_t reserved, Measure measure, Convert convert)
{
    try {
        std::int64_t size = reserved;
        // A negative size means no reservation, either because none was asked for or because
        // Reserve found it too large; measuring then decides the size.
        if (size < 0) {
            const result_t measured = measure();
            if (FAILED(measured.hr)) {
                writer.reset();
                return measured;
            }
            // One unit is for the terminator and one is spare: a measured count of 5 prepares 7.
            size = static_cast<std::int64_t>(measured.count) + 2;
        }
        // The sum is still 64-bit here, so it is checked before the cast to a 32-bit size for
        // prepare.
        if (size > INT_MAX) {
            writer.reset();
            return {0, E_OUTOFMEMORY};
        }
        const typename Writer<C>::area_t area = writer.prepare(static_cast<std::int32_t>(size));
        const result_t result = convert(area.data, area.capacity);
        if (FAILED(result.hr)) {
            writer.reset();
            return {0, result.hr};
        }
        writer.commit(result.count);
        return result;
    } catch (...) {
        // The exception is still active after the reset, as CaughtHResult needs.
        writer.reset();
        return {0, CaughtHResult()};
    }
}

template <class C>
work_text_t<C> EmptyWork(HRESULT hr)
{
    // Static storage lets the returned pointer outlive the call, and callers can read the text of
    // a failed conversion without a null check.
    static const C kEmpty[1] = {0};
    return {kEmpty, 0, hr};
}


// The common frame of the buffer routines: argument checks, the empty text, and a terminator
// after a failure.
template <class In, class Out, class Convert>
result_t IntoBuffer(const In* text, std::int32_t length, Out* buffer, std::int32_t capacity, Convert convert)
{
    if (!ValidBuffer(buffer, capacity) || length < -1)
        return {0, E_INVALIDARG};
    const std::int32_t n = TextLength(text, length);
    // The system conversions reject a source length of 0, so the empty text is answered here, for
    // measuring calls too.
    if (n == 0) {
        if (buffer)
            buffer[0] = 0;
        return {0, S_OK};
    }
    return Finish(convert(n), buffer, capacity);
}

// Converts n source characters into a work buffer of 4 x n + 10 units.
template <class C, class Convert>
work_text_t<C> IntoWork(std::int32_t n, Convert convert)
{
    const std::int64_t size = Reserve(n, 10);
    if (size < 0)
        return EmptyWork<C>(E_OUTOFMEMORY);
    C* out = nullptr;
    std::size_t units = 0;
    // GetWorkBuffer sizes in bytes, which equal units for one-byte characters; the wide variant
    // reports its length in char16_t units.
    if constexpr (sizeof(C) == 1) {
        const work_buffer_t buffer = GetWorkBuffer(static_cast<std::size_t>(size));
        out = static_cast<C*>(buffer.data);
        units = buffer.size;
    } else {
        const wide_work_buffer_t buffer = GetWorkBufferW(static_cast<std::size_t>(size));
        out = buffer.data;
        units = buffer.length;
    }
    const auto capacity = static_cast<std::int32_t>(std::min<std::size_t>(units, INT_MAX));
    // A null buffer with capacity 0 would be taken as a measuring call and could return a count
    // with no text behind it.
    if (capacity == 0)
        return EmptyWork<C>(E_OUTOFMEMORY);
    const result_t result = convert(out, capacity);
    if (FAILED(result.hr))
        return EmptyWork<C>(result.hr);
    return {out, result.count, S_OK};
}

result_t CopyWide(const char16_t* text, std::int32_t n, char16_t* out, std::int32_t capacity)
{
    // The terminator needs a unit of its own, so n must stay below the capacity: 7 units fit into
    // 8, but 8 do not.
    if (n >= capacity)
        return {0, STRSAFE_E_INSUFFICIENT_BUFFER};
    // memcpy must not be given a null pointer even for zero bytes, hence the empty literal for a
    // null text.
    std::memcpy(out, text ? text : u"", static_cast<std::size_t>(n) * sizeof(char16_t));
    out[n] = 0;
    return {n, S_OK};
}

}  // namespace

// Concrete numbers make two code pages comparable: CP_ACP and an explicit 1252 count as equal
// where the system's ANSI page is 1252. If GetCPInfoEx fails, the given value is passed on
// unchanged.
std::uint32_t ResolveCodePage(std::uint32_t codePage)
{
    switch (codePage) {
    case CP_ACP:
        return platform::GetACP();
    case CP_OEMCP:
        return platform::GetOEMCP();
    case CP_THREAD_ACP:
        return platform::GetThreadCodePage();
    case CP_MACCP:
    case CP_SYMBOL: {
        platform::CPINFOEX info;
        return platform::GetCPInfoEx(codePage, info) ? info.CodePage : codePage;
    }
    default:
        return codePage;
    }
}

result_t ToWide(std::uint32_t codePage, const char* text, std::int32_t length, char16_t* buffer,
                std::int32_t capacity)
{
    // IntoBuffer hands over the resolved length, so the system call receives neither -1 nor 0.
    return IntoBuffer(text, length, buffer, capacity, [&](std::int32_t n) {
        return SystemToWide(ResolveCodePage(codePage), text, n, buffer, capacity);
    });
}

result_t Utf8ToWide(const char8_t* text, std::int32_t length, char16_t* buffer, std::int32_t capacity)
{
    return ToWide(CP_UTF8, reinterpret_cast<const char*>(text), length, buffer, capacity);
}

result_t FromWide(char* buffer, std::int32_t capacity, std::uint32_t codePage, const char16_t* text,
                  std::int32_t length)
{
    return IntoBuffer(text, length, buffer, capacity, [&](std::int32_t n) {
        return SystemFromWide(ResolveCodePage(codePage), text, n, buffer, capacity);
    });
}

result_t ConvertString(char* buffer, std::int32_t capacity, std::uint32_t targetCodePage,
                       const char* text, std::int32_t length, std::uint32_t sourceCodePage)
{
    if (!ValidBuffer(buffer, capacity) || length < -1)
        return {0, E_INVALIDARG};
    const std::uint32_t target = ResolveCodePage(targetCodePage);
    const std::uint32_t source = ResolveCodePage(sourceCodePage);
    const std::int32_t n = TextLength(text, length);
    // Equal pages need no decoding: the bytes are copied as they are, and a measuring call returns
    // the source length.
    if (target == source) {
        if (!buffer)
            return {n, S_OK};
        if (n >= capacity) {
            buffer[0] = 0;
            return {0, STRSAFE_E_INSUFFICIENT_BUFFER};
        }
        std::memcpy(buffer, text ? text : "", static_cast<std::size_t>(n));
        buffer[n] = 0;
        return {n, S_OK};
    }
    if (n == 0) {
        if (buffer)
            buffer[0] = 0;
        return {0, S_OK};
    }
    const std::int64_t needed = Reserve(n, 10);
    if (needed < 0)
        return Finish(result_t{0, E_OUTOFMEMORY}, buffer, capacity);
    try {
        // The scratch grows but is not shrunk here. A text of 253 bytes needs 1022 units and fits
        // the initial 1024; one of 300 needs 1210 and resizes it to 1338.
        if (scratch.size() < static_cast<std::size_t>(needed))
            scratch.resize(static_cast<std::size_t>(needed) + 128);
    } catch (...) {
        return Finish(result_t{0, CaughtHResult()}, buffer, capacity);
    }
    // The added 128 units can take the scratch past INT_MAX even though the needed size is within
    // it, so the capacity passed on is capped.
    const auto scratchSize = static_cast<std::int32_t>(std::min<std::size_t>(scratch.size(), INT_MAX));
    const result_t wide = SystemToWide(source, text, n, scratch.data(), scratchSize);
    if (FAILED(wide.hr))
        return Finish(wide, buffer, capacity);
    // With a null buffer the first step still fills the scratch, and this second one only
    // measures.
    return Finish(SystemFromWide(target, scratch.data(), wide.count, buffer, capacity), buffer, capacity);
}

// --- writers ----------------------------------------------------------------------------------

template <class C>
typename Writer<C>::area_t StringWriter<C>::prepare(std::int32_t n)
{
    // Clearing first means a reallocation has no old characters to carry over. The size n already
    // includes the terminator's unit.
    target_.clear();
    target_.resize(static_cast<std::size_t>(n));
    return {target_.data(), n};
}

// Cuts the prepared size down to the text: a reserved conversion of 5 characters prepares 30
// units, and committing 5 drops the rest along with the written terminator.
template <class C>
void StringWriter<C>::commit(std::int32_t n)
{
    target_.resize(static_cast<std::size_t>(n));
}

template <class C>
void StringWriter<C>::reset()
{
    target_.clear();
}

// The member definitions are in this source file, so other sources can link only against the
// character types instantiated here.
template class StringWriter<char>;
template class StringWriter<char8_t>;
template class StringWriter<char16_t>;

// char and char8_t have the same size, so the area passes through with its capacity unchanged,
// letting the byte routines fill a UTF-8 target.
Writer<char>::area_t Writer8::prepare(std::int32_t n)
{
    const Writer<char8_t>::area_t area = target_.prepare(n);
    return {reinterpret_cast<char*>(area.data), area.capacity};
}

void Writer8::commit(std::int32_t n)
{
    target_.commit(n);
}

void Writer8::reset()
{
    target_.reset();
}

result_t ToWideWriter(std::uint32_t codePage, const char* text, std::int32_t length,
                      Writer<char16_t>& writer, bool reserve)
{
    const std::int32_t n = TextLength(text, length);
    // With reserve, 20 characters prepare 90 units at once. Without it an empty text takes 2 units
    // directly, and a longer one passes -1 so that IntoWriter measures first.
    return IntoWriter(
        writer, reserve ? Reserve(n, 10) : (n == 0 ? 2 : -1),
        [&] { return ToWide(codePage, text, n, nullptr, 0); },
        [&](char16_t* out, std::int32_t capacity) { return ToWide(codePage, text, n, out, capacity); });
}

result_t FromWideWriter(std::uint32_t codePage, const char16_t* text, std::int32_t length,
                        Writer<char>& writer, bool reserve)
{
    const std::int32_t n = TextLength(text, length);
    return IntoWriter(
        writer, reserve ? Reserve(n, 10) : (n == 0 ? 2 : -1),
        [&] { return FromWide(nullptr, 0, codePage, text, n); },
        [&](char* out, std::int32_t capacity) { return FromWide(out, capacity, codePage, text, n); });
}

result_t CopyWideWriter(const char16_t* text, std::int32_t length, Writer<char16_t>& writer,
                        bool reserve)
{
    const std::int32_t n = TextLength(text, length);
    // A copy keeps its length, so without reserve n + 2 units are enough and no measuring is
    // needed.
    return IntoWriter(
        writer, reserve ? Reserve(n, 10) : static_cast<std::int64_t>(n) + 2,
        [] { return result_t{}; },
        [&](char16_t* out, std::int32_t capacity) { return CopyWide(text, n, out, capacity); });
}

result_t ConvertStringWriter(std::uint32_t targetCodePage, std::uint32_t sourceCodePage,
                             const char* text, std::int32_t length, Writer<char>& writer)
{
    const std::int32_t n = TextLength(text, length);
    // For equal pages the output is as long as the input, so the size is known up front and
    // ConvertString takes its copying path.
    if (ResolveCodePage(targetCodePage) == ResolveCodePage(sourceCodePage)) {
        return IntoWriter(
            writer, static_cast<std::int64_t>(n) + 10, [] { return result_t{}; },
            [&](char* out, std::int32_t capacity) {
                return ConvertString(out, capacity, targetCodePage, text, n, sourceCodePage);
            });
    }
    try {
        std::u16string wide;
        StringWriter<char16_t> wideWriter(wide);
        const result_t first = ToWideWriter(sourceCodePage, text, n, wideWriter, false);
        // The first step worked on the temporary string, so the caller's writer still holds its
        // old contents and must be emptied here; FromWideWriter resets it for failures of the
        // second step.
        if (FAILED(first.hr)) {
            writer.reset();
            return first;
        }
        return FromWideWriter(targetCodePage, wide.data(), static_cast<std::int32_t>(wide.size()),
                              writer, false);
    } catch (...) {
        writer.reset();
        return {0, CaughtHResult()};
    }
}

result_t ConvertToUtf8Writer(std::uint32_t sourceCodePage, const char* text, std::int32_t length,
                             Writer<char8_t>& writer)
{
    Writer8 bytes(writer);
    return ConvertStringWriter(CP_UTF8, sourceCodePage, text, length, bytes);
}

// --- work buffers -----------------------------------------------------------------------------

work_text_t<char> ToMultiByte(std::uint32_t codePage, const char16_t* text, std::int32_t length)
{
    // The length is resolved before IntoWork because the buffer size depends on it. A null text
    // gives 0, which still takes a 10-unit buffer and returns an empty text with S_OK.
    const std::int32_t n = TextLength(text, length);
    return IntoWork<char>(n, [&](char* out, std::int32_t capacity) {
        return FromWide(out, capacity, codePage, text, n);
    });
}

work_text_t<char16_t> ToWideWork(std::uint32_t codePage, const char* text, std::int32_t length)
{
    const std::int32_t n = TextLength(text, length);
    return IntoWork<char16_t>(n, [&](char16_t* out, std::int32_t capacity) {
        return ToWide(codePage, text, n, out, capacity);
    });
}

work_text_t<char> ConvertCodePage(std::uint32_t targetCodePage, std::uint32_t sourceCodePage,
                                  const char* text, std::int32_t length)
{
    const std::int32_t n = TextLength(text, length);
    // For differing pages the UTF-16 form stays in the thread's scratch string, so only the final
    // bytes go into the work buffer.
    return IntoWork<char>(n, [&](char* out, std::int32_t capacity) {
        return ConvertString(out, capacity, targetCodePage, text, n, sourceCodePage);
    });
}

work_text_t<char16_t> CopyWideWork(const char16_t* text, std::int32_t length)
{
    const std::int32_t n = TextLength(text, length);
    return IntoWork<char16_t>(n, [&](char16_t* out, std::int32_t capacity) {
        return CopyWide(text, n, out, capacity);
    });
}

}  // namespace TRANS_CODE

namespace rothmel::string_detail {

TRANS_CODE::Writer<char16_t>::area_t TStringWriter::prepare(std::int32_t n)
{
    // At least one unit is allocated so that the terminator written below has a place even for n =
    // 0; the reported capacity remains n.
    target_ = basic_string_t<char16_t>::allocate_wide(std::max(n, 1));
    char16_t* characters = target_.buffer();
    characters[0] = 0;
    return {characters, n};
}

void TStringWriter::commit(std::int32_t n)
{
    target_.truncate(n);
}

void TStringWriter::reset()
{
    target_.release();
}

}  // namespace rothmel::string_detail
