// Reading a service reply token by token: each token starts after the delimiters that follow the
// previous one and runs to the next delimiter, which it consumes.
#pragma once
#include <optional>
#include <string_view>

namespace rothmel::launcher {

class ReplyTokens {
public:
    explicit ReplyTokens(std::string_view text) : text_(text) {}

    // Nothing when only delimiters are left.
    std::optional<std::string_view> Next(std::string_view delimiters);
    // Whether the last token ended at a delimiter rather than at the end of the text.
    bool EndedAtDelimiter() const { return endedAtDelimiter_; }
    // The character at the read position, or 0 at the end; Skip passes one character.
    char Peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }
    void Skip() { if (position_ < text_.size()) ++position_; }
    std::string_view Rest() const { return text_.substr(position_); }

private:
    std::string_view text_;
    std::size_t position_ = 0;
    bool endedAtDelimiter_ = false;
};

// The leading integer of a token as a C runtime reads it: blanks, a sign, digits; 0 without one.
int LeadingInteger(std::string_view token);

} // namespace rothmel::launcher
