// Test support for the unit-change presentation: a form change as the condition change reports it.
#pragma once
#include <cstdint>

#include "battle/unit/unit_change_orders.h"

namespace rothmel::battle::test {

inline unit::form_change_t form_change(std::int32_t shape, float side_scale, float size_scale, bool quiet,
                                       std::int32_t marker, const char16_t* name, double hp, std::int32_t dying)
{
    unit::form_change_t form;
    form.shape = shape;
    form.side_scale = side_scale;
    form.size_scale = size_scale;
    form.scaled = true;
    form.quiet = quiet;
    form.marker = marker;
    form.footer = {basic_string_t<char16_t>(name), hp, 200.0, dying};
    return form;
}

}  // namespace rothmel::battle::test
