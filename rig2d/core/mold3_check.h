// The mold3 consistency check and byte-order conversion, shared by the check and revival.
#pragma once
#include <cstddef>
#include <cstdint>

namespace mold3 {

// The reason text for a null or misaligned image address or a bad image size, else null.
const char* ImageArgumentFault(const void* address, std::size_t size);

// Header check of an image of at least kMinimumSize bytes with a known version, converting it to
// host order when its byte-order byte asks for it. A failing image is left as it came.
bool CheckHeaderToHost(std::uint8_t* image, std::size_t size);
// Every index, first/count pair, parent order, flag and float of a header-checked host-order
// image; a failure logs its line.
bool CheckData(std::uint8_t* image);

}  // namespace mold3
