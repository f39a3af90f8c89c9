// The numbers of the system flags that several menus read (GetSystemFlag).
#pragma once

namespace rothmel::sysmenu {

inline constexpr int kLoadFlag = 0;                 // loading allowed
inline constexpr int kSaveFlag = 1;                 // saving allowed
inline constexpr int kSystemMenuForbiddenFlag = 7;  // the system menu may not open

}  // namespace rothmel::sysmenu
