// The test stage's "menus" content: a list menu of demo rows with a close and page buttons; a
// decision stacks a grid menu over it. Decisions and cancels are logged.
#pragma once

namespace rothmel::ui {

void RegisterMenusStage();

}  // namespace rothmel::ui
