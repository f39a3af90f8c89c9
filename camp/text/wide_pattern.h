// A regular expression (ECMAScript grammar) over wide text, for patterns that come from the game
// data: one that fails to compile, or fails while matching, matches nothing.
#pragma once
#include <memory>
#include <string>

namespace rothmel::camp {

class wide_pattern_t {
public:
    // Empty or invalid sources give a pattern that matches nothing (the compile error is logged).
    explicit wide_pattern_t(const std::u16string& source);
    ~wide_pattern_t();
    wide_pattern_t(const wide_pattern_t&) = delete;
    wide_pattern_t& operator=(const wide_pattern_t&) = delete;

    bool valid() const { return compiled_ != nullptr; }
    // Every match replaced by `replacement` (the program's own text: "$" sequences apply); the
    // text itself when nothing matches or matching fails.
    std::u16string replace_all(const std::u16string& text, const std::u16string& replacement) const;

private:
    struct compiled_t;
    std::unique_ptr<compiled_t> compiled_;
};

}  // namespace rothmel::camp
