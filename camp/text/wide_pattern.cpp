/*
 * Compiles a pattern once and applies it to many texts; failures of either step are logged and end
 * here, so callers get a usable string back.
 */
#include "camp/text/wide_pattern.h"

#include <exception>
#include <regex>

#include "base/debug_log.h"

namespace rothmel::camp {

namespace {

std::wstring to_wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

struct wide_pattern_t::compiled_t {
    std::wregex expression;
};

wide_pattern_t::wide_pattern_t(const std::u16string& source)
{
    if (source.empty())
        return;
    try {
        compiled_ = std::make_unique<compiled_t>(compiled_t{std::wregex(to_wide(source), std::regex::ECMAScript)});
    } catch (const std::regex_error& error) {
        DebugPrintf("camp: a text pattern does not compile (%s); it matches nothing", error.what());
    }
}

// Defined here because the unique_ptr's deleter needs the complete compiled_t, which the header
// only declares.
wide_pattern_t::~wide_pattern_t() = default;

std::u16string wide_pattern_t::replace_all(const std::u16string& text, const std::u16string& replacement) const
{
    if (!compiled_)
        return text;
    try {
        const std::wstring replaced = std::regex_replace(to_wide(text), compiled_->expression, to_wide(replacement));
        // Each 16-bit unit was widened by itself, so narrowing gives back the same units,
        // surrogate pairs included.
        return std::u16string(replaced.begin(), replaced.end());
    } catch (const std::exception& error) {
        DebugPrintf("camp: a text pattern failed on a text (%s); it stays as it is", error.what());
        return text;
    }
}

}  // namespace rothmel::camp
