// What the ui tests share: the debug log in a scratch folder, emptied and read back as text.
#pragma once
#include <string>

namespace rothmel::test {

void ResetDebugLog();
std::string DebugLogText();

}  // namespace rothmel::test
