// A .x document's tree as text, for tests that compare two trees: types, names, GUIDs, every
// locked byte, children and what each reference reaches.
#pragma once
#include <cstdio>
#include <string>

#include "platform/gfx/xfile/xfile_document.h"
#include "platform/gfx/xfile/xfile_lexer.h"

namespace rothmel::gfx::xfile {

// Declared ahead because this overload and Children call each other.
inline std::string Dump(const data_object_t& object, int depth);

inline std::string Children(const data_object_t& object, int depth)
{
    std::string text;
    // childIsReference runs parallel to children, so one index serves both.
    for (std::size_t i = 0; i < object.children.size(); ++i) {
        const data_object_t& child = *object.children[i];
        // A reference gets one line naming its target and is not descended into, so a reference
        // back to an ancestor cannot recurse forever; any other child is dumped in full, one space
        // deeper.
        text += object.childIsReference[i] ? std::string(depth + 1, ' ') + "-> " + child.type->name + " '" +
                                                 child.name + "' " + GuidText(child.id) + "\n"
                                           : Dump(child, depth + 1);
    }
    return text;
}

inline std::string Dump(const data_object_t& object, int depth)
{
    std::string text = std::string(depth, ' ') + object.type->name + " " + GuidText(object.type->guid) + " '" +
                       object.name + "' " + (object.hasId ? GuidText(object.id) : "-") + " [";
    // Room for two digits and the terminating zero; %02x keeps 0x0A as 0a, so every byte takes
    // exactly two characters.
    char hex[4];
    for (std::uint8_t byte : object.bytes) {
        std::snprintf(hex, sizeof hex, "%02x", byte);
        text += hex;
    }
    return text + "]\n" + Children(object, depth);
}

inline std::string Dump(const document_t& document)
{
    std::string text;
    for (const auto& object : document.objects) {
        text += Dump(*object, 0);
    }
    return text;
}

} // namespace rothmel::gfx::xfile
