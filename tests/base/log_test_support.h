// The debug log of the test process: a file in a temporary documents folder.
#pragma once
#include <string>

namespace rothmel::testing {

// Starts the log file afresh (empty but for its byte-order mark).
void ResetLogFile();
// The log file's bytes.
std::string ReadLogFile();
// The log file's text after its byte-order mark, as UTF-16.
std::u16string ReadLogText();

}  // namespace rothmel::testing
