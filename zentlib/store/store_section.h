// One section of the game data store: a typed view and the serialised document bytes of the same
// data, each with a flag telling whether it is current. Views are built from the bytes on first
// access; a change through for_update makes the bytes stale; saving serialises stale views only.
// The codec names the view type and gives its empty state, reader and writer.
#pragma once
#include <cstdint>
#include <vector>

#include "zentlib/data/document.h"

namespace rothmel {

// Parses section bytes into root; the root's scalars point into bytes.
void parse_section_bytes(const std::vector<std::uint8_t>& bytes, document_value_t& root);

template <class Codec>
struct section_t {
    using view_t = typename Codec::view_t;

    view_t view{};
    std::int32_t built = 0;
    std::vector<std::uint8_t> bytes;
    std::int32_t bytes_valid = 0;

    view_t& get()
    {
        if (built)
            return view;
        Codec::reset(view);
        if (bytes_valid) {
            document_value_t root;
            parse_section_bytes(bytes, root);
            Codec::read(view, root);
        }
        built = 1;
        return view;
    }

    view_t& for_update()
    {
        get();
        bytes_valid = 0;
        return view;
    }

    // The bytes, serialised again first when the view changed since.
    const std::vector<std::uint8_t>& serialized()
    {
        if (!bytes_valid) {
            bytes = Codec::write(get());
            bytes_valid = 1;
        }
        return bytes;
    }

    void assign_bytes(const std::uint8_t* begin, const std::uint8_t* end)
    {
        bytes.assign(begin, end);
        bytes_valid = 1;
        built = 0;
    }

    // The empty state of a reset: an empty current view, stale bytes.
    void clear()
    {
        if constexpr (requires { Codec::clear(view); })
            Codec::clear(view);
        else
            Codec::reset(view);
        built = 1;
        bytes.clear();
        bytes_valid = 0;
    }
};

}  // namespace rothmel
