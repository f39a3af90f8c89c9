/*
 * Turns the entries of a motion into scheduled parts. Makers are registered under a numeric kind,
 * and make_part looks one up, lets it read the entry's parameters in sequence and files the result
 * by mode and time. Reading is lenient: a bad or missing element yields the caller's fallback, and
 * an entry without a usable maker adds nothing. While filing, the motion's flags gather what its
 * parts answer about themselves.
 */
#include "battle/act/part_factory.h"

#include <algorithm>
#include <utility>

#include "base/stored_values.h"
#include "battle/act/parts/part_kinds_setup.h"
#include "zentlib/data/log_lines.h"
#include "zentlib/data/tagged_value.h"

namespace rothmel::battle::act {

namespace {

constexpr std::string_view kSourcePath = "battle/act/part_factory";

// Decides which codes can be registered. Each code must stay below 32, the size of the maker
// array, because add() indexes that array after checking only this table.
constexpr part_kind_name_t kKindNames[] = {
    {1, "step"},       {2, "damage"},       {3, "se"},        {4, "hitmark"},      {5, "effect"},
    {9, "shake"},      {12, "warp"},        {14, "user_move"}, {15, "voice"},      {16, "blow"},
    {17, "singly"},    {18, "alpha"},       {19, "valets_flash"}, {20, "recipro"}, {21, "scale"},
    {22, "end_regard"}, {23, "resume_music"}, {24, "dark"},    {25, "support"},     {26, "passive_anime"},
    {27, "pause_bogey"}, {28, "rise"},      {29, "fall"},      {30, "toss"},        {31, "preload"},
};

// The element converted, or the fallback when it is missing or does not convert.
template <class T, class Convert>
T converted_or(const document_value_t* element, T fallback, Convert convert)
{
    if (element == nullptr)
        return fallback;
    const auto value = convert(element->tag(), element->buffer_end(), element->strings().get());
    return value.converted ? static_cast<T>(value.value) : fallback;
}

}  // namespace

void part_t::prepare(play_context_t&, action_t*, double, motion_clock_t&) const {}

const document_value_t* part_params_t::next_scalar()
{
    if (position_ >= elements_.size())
        return nullptr;
    // The position moves on before the type check, so a container uses up its place and later
    // reads stay aligned. It stops at the end, which keeps remaining() from wrapping below zero.
    const document_value_t& element = elements_[position_++];
    return element.is_scalar() ? &element : nullptr;
}

std::int32_t part_params_t::next_int(std::int32_t fallback)
{
    return converted_or(next_scalar(), fallback, tagged_value_to_int);
}

// A negative number wraps around: -1 reads as 4294967295.
std::uint32_t part_params_t::next_uint(std::uint32_t fallback)
{
    // The same 32 bits as the signed reading: numbers and numeric text, narrowed.
    return converted_or(next_scalar(), fallback, tagged_value_to_int);
}

float part_params_t::next_float(float fallback)
{
    return converted_or(next_scalar(), fallback, tagged_value_to_float);
}

double part_params_t::next_double(double fallback)
{
    return converted_or(next_scalar(), fallback, tagged_value_to_double);
}

bool part_params_t::next_bool(bool fallback)
{
    // The fallback is left for a missing element, a container, or a value that neither converts
    // nor is text.
    const document_value_t* element = next_scalar();
    if (element == nullptr)
        return fallback;
    const auto value = tagged_value_to_bool(element->tag(), element->buffer_end(), element->strings().get());
    if (value.converted)
        return value.value;
    // A text counts by being non-empty.
    return element->is_string() ? !DataValueToString(stored_view(*element)).empty() : fallback;
}

basic_string_t<char> part_params_t::next_text()
{
    const document_value_t* element = next_scalar();
    return element != nullptr ? DataValueToString(stored_view(*element)) : basic_string_t<char>();
}

std::span<const part_kind_name_t> part_kind_names() { return kKindNames; }

const char* part_kind_name(std::uint32_t kind)
{
    const auto found = std::ranges::find(kKindNames, kind, &part_kind_name_t::kind);
    return found != std::end(kKindNames) ? found->name : nullptr;
}

bool part_kinds_t::add(std::uint32_t kind, part_maker_t maker)
{
    if (part_kind_name(kind) == nullptr || !maker) {
        log_line_t(kSourcePath, __LINE__, log_line_t::error) << "part kind " << kind << " cannot be registered";
        return false;
    }
    // Registering a kind again replaces its earlier maker.
    makers_[kind] = std::move(maker);
    return true;
}

const part_maker_t* part_kinds_t::find(std::uint32_t kind) const
{
    // The kind comes from an entry and may be any number, so the range is tested before the array
    // is touched.
    return kind < makers_.size() && makers_[kind] ? &makers_[kind] : nullptr;
}

part_kinds_t& part_kinds()
{
    // Filled once, on the first call. The registration works on the object passed to it and must
    // not call part_kinds() itself, which would re-enter this initialisation.
    static part_kinds_t kinds = [] {
        part_kinds_t game_kinds;
        register_game_part_kinds(game_kinds);
        return game_kinds;
    }();
    return kinds;
}

void make_part(part_schedule_t& schedule, const part_kinds_t& kinds, std::uint32_t kind, part_params_t params,
               std::int32_t mode, double time, motion_t& motion)
{
    const part_maker_t* maker = kinds.find(kind);
    if (maker == nullptr)
        return;
    // params is this call's own copy, so the maker can advance its position without affecting the
    // caller.
    std::shared_ptr<const part_t> part = (*maker)(params);
    if (!part)
        return;
    // The flags are only ever raised here, so one part is enough to set them for the whole motion.
    // They are read before the part is moved into the schedule, which leaves the pointer null.
    motion.has_prepare = motion.has_prepare || part->needs_prepare();
    motion.has_damage_part = motion.has_damage_part || part->marks_damage();
    motion.has_exclusive_part = motion.has_exclusive_part || part->marks_exclusive();
    // Parts with the same mode and time keep the order in which they were made.
    schedule[mode][time].push_back(std::move(part));
}

}  // namespace rothmel::battle::act
