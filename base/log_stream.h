// The wide log stream: code writes into it with the stream operators, and a flush hands the
// collected text to the debug log (base/debug_log.h) as it is, line ends included.
//
// The standard library has no number formatting for char16_t streams, so the stream offers its
// own insertion operators for text, numbers and manipulators; they honour the base (dec, hex,
// oct), showbase, uppercase, boolalpha, fixed/scientific, precision and width settings, and
// pad with spaces.
#pragma once
#include <cstdint>
#include <ios>
#include <iomanip>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/basic_string.h"

namespace rothmel::LOG {

// Collects characters under the log lock; sync writes them to the debug log.
class logstreambuf final : public std::basic_streambuf<char16_t> {
public:
    logstreambuf();
    ~logstreambuf() override;

protected:
    int_type overflow(int_type character) override;
    int sync() override;

private:
    std::vector<char16_t> text_;
};

class logstream final : public std::basic_ostream<char16_t> {
public:
    using base_t = std::basic_ostream<char16_t>;

    logstream();

    logstream& operator<<(char16_t character);
    logstream& operator<<(const char16_t* text);
    logstream& operator<<(std::u16string_view text);
    logstream& operator<<(const std::u16string& text) { return *this << std::u16string_view(text); }
    logstream& operator<<(const basic_string_t<char16_t>& text) { return *this << text.view(); }
    // Text of the thread code page and UTF-8 text, converted.
    logstream& operator<<(const char* text);
    logstream& operator<<(const basic_string_t<char>& text);
    logstream& operator<<(const char8_t* text);
    logstream& operator<<(const basic_string_t<char8_t>& text);

    logstream& operator<<(bool value);
    logstream& operator<<(short value) { return put_integer(value, sizeof value, true); }
    logstream& operator<<(int value) { return put_integer(value, sizeof value, true); }
    logstream& operator<<(long value) { return put_integer(value, sizeof value, true); }
    logstream& operator<<(long long value) { return put_integer(value, sizeof value, true); }
    logstream& operator<<(unsigned short value) { return put_integer(value, sizeof value, false); }
    logstream& operator<<(unsigned value) { return put_integer(value, sizeof value, false); }
    logstream& operator<<(unsigned long value) { return put_integer(static_cast<long long>(value), sizeof value, false); }
    logstream& operator<<(unsigned long long value) { return put_integer(static_cast<long long>(value), sizeof value, false); }
    logstream& operator<<(float value) { return *this << static_cast<double>(value); }
    logstream& operator<<(double value);
    logstream& operator<<(const void* pointer);

    // std::endl (a line feed, then a flush), std::flush, and the ios_base manipulators.
    logstream& operator<<(base_t& (*manipulator)(base_t&));
    logstream& operator<<(std::ios_base& (*manipulator)(std::ios_base&));
    logstream& operator<<(decltype(std::setw(0)) width);
    logstream& operator<<(decltype(std::setprecision(0)) precision);

private:
    // value holds the bits of an integer of the given size.
    logstream& put_integer(long long value, std::size_t bytes, bool isSigned);
    // Pads to the width (then reset) and writes.
    logstream& put_padded(std::u16string_view text);

    logstreambuf buffer_;
};

// The one log stream of the process, built on first use and flushed when destroyed at exit.
logstream& get_stream();

}  // namespace rothmel::LOG
