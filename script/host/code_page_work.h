// UTF-8 text of the program handed to scripts: narrow text in the thread's code page.
#pragma once
#include <cstdint>

// The text converted into a work buffer (valid until the next frame's refresh; push it at once).
// Nothing, a length of 0 and a failed conversion give a constant empty text, never null. A length
// of -1 converts up to the terminator.
const char* Utf8ToCodePageWork(const char* text, std::int32_t length);
