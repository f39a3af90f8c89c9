// Conversion of text between UTF-16, UTF-8 and the Windows code pages. Every routine reports
// {count, HRESULT} and never throws: count is the number of characters written (terminator
// excluded), or needed when no buffer is given; 0 on failure. An output that does not fit
// with its terminator is STRSAFE_E_INSUFFICIENT_BUFFER. A null text reads as empty; a length
// of -1 means up to the terminator. Invalid input is converted with replacement characters,
// as the system conversions do.
#pragma once
#include <cstdint>
#include <string>

#include "base/basic_string.h"
#include "platform/codepage.h"
#include "platform/hresult.h"

namespace TRANS_CODE {

struct result_t {
    std::int32_t count = 0;
    HRESULT hr = S_OK;
};

// Text lent from a work buffer (base/work_buffer.h); a static empty text on failure.
template <class C>
struct work_text_t {
    const C* text;
    std::int32_t count;
    HRESULT hr;
};

// CP_ACP, CP_OEMCP, CP_THREAD_ACP, CP_MACCP and CP_SYMBOL as the concrete code page.
std::uint32_t ResolveCodePage(std::uint32_t codePage);

// --- into a caller's buffer (a null buffer with capacity 0 measures) -----------------------

result_t ToWide(std::uint32_t codePage, const char* text, std::int32_t length, char16_t* buffer,
                std::int32_t capacity);
result_t Utf8ToWide(const char8_t* text, std::int32_t length, char16_t* buffer, std::int32_t capacity);
result_t FromWide(char* buffer, std::int32_t capacity, std::uint32_t codePage, const char16_t* text,
                  std::int32_t length);
result_t ConvertString(char* buffer, std::int32_t capacity, std::uint32_t targetCodePage,
                       const char* text, std::int32_t length, std::uint32_t sourceCodePage);

// --- into a growing target ----------------------------------------------------------------

template <class C>
class Writer {
public:
    struct area_t {
        C* data;
        std::int32_t capacity;
    };
    virtual ~Writer() = default;
    // Discards the contents and makes room for n characters and a terminator.
    virtual area_t prepare(std::int32_t n) = 0;
    // Sets the final length.
    virtual void commit(std::int32_t n) = 0;
    // Empties the target after a failed conversion.
    virtual void reset() = 0;
};

// A standard string as the target.
template <class C>
class StringWriter final : public Writer<C> {
public:
    explicit StringWriter(std::basic_string<C>& target) : target_(target) {}
    typename Writer<C>::area_t prepare(std::int32_t n) override;
    void commit(std::int32_t n) override;
    void reset() override;

private:
    std::basic_string<C>& target_;
};

// A UTF-8 writer seen as a byte writer.
class Writer8 final : public Writer<char> {
public:
    explicit Writer8(Writer<char8_t>& target) : target_(target) {}
    area_t prepare(std::int32_t n) override;
    void commit(std::int32_t n) override;
    void reset() override;

private:
    Writer<char8_t>& target_;
};

// With reserve set the target is sized 4 x length + 10 without measuring first.
result_t ToWideWriter(std::uint32_t codePage, const char* text, std::int32_t length,
                      Writer<char16_t>& writer, bool reserve);
result_t FromWideWriter(std::uint32_t codePage, const char16_t* text, std::int32_t length,
                        Writer<char>& writer, bool reserve);
result_t CopyWideWriter(const char16_t* text, std::int32_t length, Writer<char16_t>& writer,
                        bool reserve);
result_t ConvertStringWriter(std::uint32_t targetCodePage, std::uint32_t sourceCodePage,
                             const char* text, std::int32_t length, Writer<char>& writer);
result_t ConvertToUtf8Writer(std::uint32_t sourceCodePage, const char* text, std::int32_t length,
                             Writer<char8_t>& writer);

// --- into work buffers ----------------------------------------------------------------------

work_text_t<char> ToMultiByte(std::uint32_t codePage, const char16_t* text, std::int32_t length);
work_text_t<char16_t> ToWideWork(std::uint32_t codePage, const char* text, std::int32_t length);
work_text_t<char> ConvertCodePage(std::uint32_t targetCodePage, std::uint32_t sourceCodePage,
                                  const char* text, std::int32_t length);
work_text_t<char16_t> CopyWideWork(const char16_t* text, std::int32_t length);

}  // namespace TRANS_CODE

namespace rothmel::string_detail {

// A wide basic_string_t as the target.
class TStringWriter final : public TRANS_CODE::Writer<char16_t> {
public:
    explicit TStringWriter(basic_string_t<char16_t>& target) : target_(target) {}
    area_t prepare(std::int32_t n) override;
    // -1 stands for the position of the first NUL.
    void commit(std::int32_t n) override;
    void reset() override;

private:
    basic_string_t<char16_t>& target_;
};

}  // namespace rothmel::string_detail

// Work-buffer conversions returning only the text (a static empty text on failure).
const char16_t* AnsiToWideWork(const char* text);
const char16_t* AnsiToWorkWide(const std::string& text);
const char16_t* CodePageToWorkWide(std::uint32_t codePage, const char* text);
const char16_t* Utf8ToWorkWide(const char* text);
const char* WideToAnsiWork(const char16_t* text);
const char* WideToAnsiWorkN(const char16_t* text, std::int32_t length);
const char* WideToCodePageWork(std::uint32_t codePage, const char16_t* text);

// Shift-JIS (code page 932) text as UTF-8.
std::string ShiftJisToUtf8String(const char* text);
// Without leading and trailing white space (ECMAScript \s).
std::u16string TrimWhitespace(const char16_t* text, std::int32_t length);
// Every CR LF, lone CR and lone LF as CR LF.
std::u16string NormalizeLineBreaks(const char16_t* text, std::int32_t length);
