// The script function that opens a camp facility: `_DAT_Camp` (kind, argument) answers whether
// the camp opened. Kind 1 the camp, 2 a shop (6 an exchange counter) of the numbers given, 3 the
// refinery, 4 storage, 5 delivery, 7 the barn with a background picture's name.
#pragma once
#include <string_view>

#include <lua.hpp>

namespace rothmel::camp {

void RegisterCampFunctions(lua_State* L);

// A picture name from a script stays inside the game's data: no parent steps, no root, no drive.
bool StaysInsideData(std::u16string_view name);

}  // namespace rothmel::camp
