// Turning one entry of a motion into a part: the kinds register a maker under their number at
// start-up, and the maker reads the entry's parameters in its own order.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "base/basic_string.h"
#include "battle/act/motion.h"
#include "zentlib/data/document.h"

namespace rothmel::battle::act {

// The elements of an entry after its word, read in order, with the entry's part flags. Each read
// consumes one element whether or not it converts; a missing or unconvertible element gives the
// fallback. Everything read is a copy, so nothing keeps the document alive.
class part_params_t {
public:
    part_params_t(std::span<const document_value_t> elements, std::uint32_t flags)
        : elements_(elements), flags_(flags)
    {
    }

    std::int32_t next_int(std::int32_t fallback);
    std::uint32_t next_uint(std::uint32_t fallback);
    float next_float(float fallback);
    double next_double(double fallback);
    bool next_bool(bool fallback);
    // The element's text (a number as its decimal form); empty when it has none.
    basic_string_t<char> next_text();

    std::uint32_t flags() const { return flags_; }
    bool has_flag(int bit) const { return (flags_ >> bit & 1u) != 0; }
    std::size_t remaining() const { return elements_.size() - position_; }

private:
    // The next element when it is a scalar; null when it is missing or a container.
    const document_value_t* next_scalar();

    std::span<const document_value_t> elements_;
    std::size_t position_ = 0;
    std::uint32_t flags_;
};

using part_maker_t = std::function<std::shared_ptr<const part_t>(part_params_t& params)>;

// The codes an entry may name, with the name of their kind; every other code makes nothing.
struct part_kind_name_t {
    std::uint32_t kind;
    const char* name;
};
std::span<const part_kind_name_t> part_kind_names();
// Null for a code that names no kind.
const char* part_kind_name(std::uint32_t kind);

class part_kinds_t {
public:
    // False, and logged, for a code that names no kind or an empty maker.
    bool add(std::uint32_t kind, part_maker_t maker);
    // Null when the kind has no maker.
    const part_maker_t* find(std::uint32_t kind) const;

private:
    std::array<part_maker_t, 32> makers_;
};

// The kinds the game plays; filled at start-up.
part_kinds_t& part_kinds();

// Makes the part of that kind (nothing for a kind without a maker), notes what it answers in the
// motion's flags and appends it at (mode, time) of the schedule.
void make_part(part_schedule_t& schedule, const part_kinds_t& kinds, std::uint32_t kind, part_params_t params,
               std::int32_t mode, double time, motion_t& motion);

}  // namespace rothmel::battle::act
