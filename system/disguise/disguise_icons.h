// The disguises' icon pictures: 102, a plain sheet (16 x 16), for the window and the tray while
// the game hides, and 101, a writing pad (32 x 32), for the memo editor.
#pragma once
#include <memory>

#include "platform/win/window_system.h"

namespace rothmel::disguise {

inline constexpr int kDisguiseIcon = 102;
inline constexpr int kEditorIcon = 101;

// The picture of an icon id; any unknown id gives 102.
std::shared_ptr<const win::window_icon_t> DisguiseIcon(int id);

}  // namespace rothmel::disguise
