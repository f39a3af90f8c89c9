// Load-time preparations of the tables whose records change before sorting.
#include <cstring>

#include "base/basic_string.h"
#include "zentlib/data/table_records.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel {

namespace {

constexpr std::int32_t catch_all_field_id = 0x2DFFFFFF;

void cap_floor_weight(info::floorinf_t& floor, int k, float cap)
{
    float& chosen = floor.weights[k - 1];
    const float w = chosen;
    if (!(w > cap))
        return;
    int positive = 0;
    for (const float weight : floor.weights)
        if (weight > 0.0f)
            ++positive;
    if (positive - 1 < 1)
        return;
    const float share = (w - cap) / static_cast<float>(positive - 1);
    for (float& weight : floor.weights)
        if (&weight != &chosen && weight > 0.0f)
            weight += share;
    chosen = cap;
}

}  // namespace

void info::floorinf_t::modify_t::operator()(floorinf_t* first, floorinf_t* last) const
{
    const std::int32_t k = config::tuning_int(98, 0);
    if (k < 1 || k > 16)
        return;
    const float cap_a = config::tuning_float(99, 1.0f);
    const float cap_b = config::tuning_float(100, 1.0f);
    for (floorinf_t* floor = first; floor != last; ++floor) {
        if ((floor->flags & 0x3) == 0)
            continue;
        cap_floor_weight(*floor, k, (floor->flags & 0x2) ? cap_b : cap_a);
    }
}

void stratum::fieldinf_t::presort_t::operator()(fieldinf_t* first, fieldinf_t* last) const
{
    for (fieldinf_t* field = first; field != last; ++field) {
        if (field->id == catch_all_field_id) {
            std::memset(field->name, 0, sizeof field->name);
            field->name[0] = ':';
            continue;
        }
        // Upper-cased character by character in the code page, so that the trail byte of a
        // double-byte character is never taken for a letter of its own.
        const auto length = static_cast<std::int32_t>(strnlen(field->name, sizeof field->name));
        basic_string_t<char> name(field->name, length);
        name.to_upper();
        std::memcpy(field->name, name.c_str(), static_cast<std::size_t>(length));
    }
}

}  // namespace rothmel
