// The file-name kind of the data loaders' files: data\<name>.dat under the program folder.
#pragma once
#include <cstdint>

namespace rothmel {

inline constexpr std::int32_t data_file_kind = 4;

}  // namespace rothmel
