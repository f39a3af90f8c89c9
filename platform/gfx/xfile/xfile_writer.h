// Writes a parsed .x document back out as a text, binary or compressed (MSZIP over binary) file:
// the templates its objects use beyond the standard ones, then its data objects, so that reading
// the file gives the same tree again.
#pragma once
#include <string>

#include "platform/gfx/xfile/xfile_document.h"

namespace rothmel::gfx::xfile {

enum class file_form : std::uint8_t { text, binary, compressed };

struct write_options_t {
    file_form form = file_form::text;
    bool doubles = false; // float size 64: binary float lists of 8-byte values
};

// False with the reason when the tree cannot be written in the form: in text, a name that is no
// text name, a string holding a '"' or a number that is not finite; with 32-bit floats, a DOUBLE
// value that a float cannot hold.
bool WriteDocument(const document_t& document, const write_options_t& options, std::string& out, std::string& error);

} // namespace rothmel::gfx::xfile
