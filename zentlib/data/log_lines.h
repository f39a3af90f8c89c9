// Report lines of the data loaders on the program's log stream:
//   <source path>(<line>): error: <message parts>
// Parts are appended in order (narrow texts widened as they are, numbers in decimal); the
// line is written, ended by CR LF and flushed, when the builder goes out of scope.
#pragma once
#include <concepts>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "base/log_stream.h"

namespace rothmel {

// Ends a report line: CR LF, then a flush.
LOG::logstream& log_endl(LOG::logstream& stream);
// A NUL-terminated narrow text, widened character by character.
LOG::logstream& log_write_cstring(LOG::logstream& stream, const char* text);

class log_line_t {
public:
    enum kind_t { error, warning };

    log_line_t(std::string_view source, int line, kind_t kind);
    log_line_t(const log_line_t&) = delete;
    log_line_t& operator=(const log_line_t&) = delete;
    ~log_line_t();

    log_line_t& operator<<(std::u16string_view text);
    log_line_t& operator<<(std::string_view text);
    log_line_t& operator<<(const char* text) { return *this << std::string_view(text); }
    log_line_t& operator<<(std::signed_integral auto value) { return append_signed(value); }
    log_line_t& operator<<(std::unsigned_integral auto value) { return append_unsigned(value); }

private:
    log_line_t& append_signed(std::int64_t value);
    log_line_t& append_unsigned(std::uint64_t value);

    std::u16string text_;
};

}  // namespace rothmel
