// The file-name kind of the menus' pictures: bmp\<name>.png, else the .jpg of that name.
#pragma once
#include <cstdint>

namespace rothmel::menu2 {

inline constexpr std::int32_t kPictureKind = 17;

}  // namespace rothmel::menu2
