// The Core's messages: dropped without a sink, else cut to 256 bytes and passed to it.
#pragma once

// printf-style message to the installed sink; the format is always the Core's own.
void CoreLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "[FCT] [E]function: reason" for a bad argument.
void CoreArgumentError(const char* function, const char* reason);
// The version line, written to stderr (our console).
void CoreConsoleVersionLine();
