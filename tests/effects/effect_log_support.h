// The debug log of the effect tests, in a scratch folder of the test process.
#pragma once
#include <string>

namespace rothmel::test {

// Empties the log.
void ResetEffectLog();
// The log as ASCII text (other characters as '?').
std::string EffectLogText();
// How often a piece of text appears in the log.
std::size_t CountInLog(const std::string& text);

}  // namespace rothmel::test
