// A figure for the order tests whose named motions each play their lower-case animation once, so
// that every motion has an end; a test may write motions of its own shape after them.
#pragma once
#include <cctype>
#include <functional>
#include <initializer_list>
#include <string>

#include "zentlib/data/data_fixture.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel::battle::act::act_test {

// Group 'S', "UNIT\CH001", the figure of the presentation fixture's records.
inline rothmel::test::bytes_t once_figure_document(std::initializer_list<const char*> motions,
                                                  const std::function<void(tagged_writer_t& unit)>& more = {})
{
    auto root = tagged_writer_t::begin_root_object(tagged_writer_t::strings_t::interned);
    root.put_string("S");
    auto group = root.begin_object();
    group.put_string("UNIT\\CH001");
    auto unit = group.begin_object();
    for (const char* motion : motions) {
        unit.put_string(motion);
        std::string animation(motion);
        for (char& c : animation)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto steps = unit.begin_array();
        auto step = steps.begin_array();
        step.put_int(8 | 2);  // a name played a number of times
        step.put_int(1);
        step.put_string(animation.c_str());
    }
    if (more)
        more(unit);
    rothmel::test::bytes_t bytes;
    root.finish(bytes);
    return bytes;
}

}  // namespace rothmel::battle::act::act_test
