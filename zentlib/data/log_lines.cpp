/*
 * Builds a report line in memory and sends its text to the log stream in one piece when the
 * builder is destroyed. Whether it is written is settled once, in the constructor, by the thread's
 * innermost cap; a refused line is still counted, but its later parts are dropped. Caps are
 * chained through outer_, so they must end in reverse order on the thread that created them.
 */
#include "zentlib/data/log_lines.h"

#include <string>

namespace rothmel {

namespace {

thread_local log_line_cap_t* active_cap = nullptr;

// Narrow texts of the loaders (paths, names, numbers) are taken character by character.
void append_widened(std::u16string& out, std::string_view text)
{
    // Where char is signed, a byte such as 0xE9 would become 0xFFE9 instead of 0x00E9 without the
    // unsigned step.
    for (const char c : text)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
}

std::u16string widened(std::string_view text)
{
    std::u16string out;
    append_widened(out, text);
    return out;
}

}  // namespace

LOG::logstream& log_endl(LOG::logstream& stream)
{
    stream.write(u"\r\n", 2);
    stream.flush();
    return stream;
}

LOG::logstream& log_write_cstring(LOG::logstream& stream, const char* text)
{
    std::u16string wide;
    append_widened(wide, text != nullptr ? std::string_view(text) : std::string_view());
    stream.write(wide.data(), static_cast<std::streamsize>(wide.size()));
    return stream;
}

log_line_t::log_line_t(std::string_view source, int line, kind_t kind) : log_line_t(widened(source), line, kind) {}

log_line_t::log_line_t(std::u16string_view source, int line, kind_t kind) : written_(log_line_admitted(source, line))
{
    text_.append(source);
    *this << "(" << line << (kind == error ? "): error: " : "): warning: ");
}

log_line_t::~log_line_t()
{
    if (!written_)
        return;
    LOG::logstream& stream = LOG::get_stream();
    stream.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    log_endl(stream);
}

log_line_t& log_line_t::operator<<(std::u16string_view text)
{
    if (written_)
        text_.append(text);
    return *this;
}

log_line_t& log_line_t::operator<<(std::string_view text)
{
    if (written_)
        append_widened(text_, text);
    return *this;
}

log_line_t& log_line_t::append_signed(std::int64_t value) { return *this << std::string_view(std::to_string(value)); }

log_line_t& log_line_t::append_unsigned(std::uint64_t value)
{
    return *this << std::string_view(std::to_string(value));
}

log_line_cap_t::log_line_cap_t(std::size_t shown) : shown_(shown), outer_(active_cap) { active_cap = this; }

log_line_cap_t::~log_line_cap_t()
{
    // The outer cap must be active again before the summaries are built: this one is already past
    // its limit for those reasons and would refuse them. The summaries therefore count against the
    // outer cap.
    active_cap = outer_;
    for (const auto& [reason, count] : counts_)
        if (count > shown_)
            log_line_t(reason.first, reason.second, log_line_t::error)
                << (count - shown_) << " more lines of this kind left out";
}

bool log_line_cap_t::admit(std::u16string_view source, int line)
{
    // Counting goes on past the limit because the destructor needs the total: with 3 shown and 10
    // asked for, it reports 7 left out.
    return ++counts_[{std::u16string(source), line}] <= shown_;
}

bool log_line_admitted(std::u16string_view source, int line)
{
    return active_cap == nullptr || active_cap->admit(source, line);
}

}  // namespace rothmel
