// The oracle of the binary and compressed .x fuzz targets: a file the reader takes is written out
// in binary (64-bit floats hold every value), read again and written again to the same bytes,
// and it writes as text unless text cannot carry it; a refused file leaves its reason.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/gfx/xfile/xfile_document.h"
#include "platform/gfx/xfile/xfile_writer.h"

inline void XfileRoundTrip(const std::uint8_t* data, std::size_t size)
{
    namespace xf = rothmel::gfx::xfile;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    xf::document_t document;
    std::string error;
    if (!xf::ParseDocument(file, xf::StandardTemplates(), "fuzz.x", document, error)) {
        if (error.empty()) {
            std::abort();
        }
        return;
    }
    const xf::write_options_t binary{xf::file_form::binary, true};
    std::string first;
    if (!xf::WriteDocument(document, binary, first, error)) {
        std::abort();
    }
    xf::document_t again;
    std::string second;
    if (!xf::ParseDocument(first, xf::StandardTemplates(), "again.x", again, error) ||
        !xf::WriteDocument(again, binary, second, error) || second != first) {
        std::abort();
    }
    std::string text;
    xf::WriteDocument(document, xf::write_options_t{}, text, error);
}
