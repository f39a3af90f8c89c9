// Report lines of the data loaders on the program's log stream:
//   <source path>(<line>): error: <message parts>
// Parts are appended in order (narrow texts widened as they are, numbers in decimal); the
// line is written, ended by CR LF and flushed, when the builder goes out of scope.
#pragma once
#include <concepts>
#include <cstdint>
#include <map>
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
    log_line_t(std::u16string_view source, int line, kind_t kind);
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
    bool written_ = true;
};

// While one lives, the report lines of this thread are counted by their source and line: past
// `shown` lines of one reason the rest are left out, and its end writes one line per reason
// with how many were. A reader of a file that may repeat one fault a million times holds one,
// so that its log stays short. Scopes nest; the innermost counts.
class log_line_cap_t {
public:
    explicit log_line_cap_t(std::size_t shown);
    log_line_cap_t(const log_line_cap_t&) = delete;
    log_line_cap_t& operator=(const log_line_cap_t&) = delete;
    ~log_line_cap_t();

    // Whether a line of this reason is written, counting it.
    bool admit(std::u16string_view source, int line);

private:
    std::size_t shown_;
    std::map<std::pair<std::u16string, int>, std::size_t> counts_;
    log_line_cap_t* outer_;
};

// Whether a line of this reason is written under this thread's innermost cap, counting it;
// always without a cap. Lines written other than by log_line_t ask it first.
bool log_line_admitted(std::u16string_view source, int line);

}  // namespace rothmel
