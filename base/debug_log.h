// The debug log: every diagnostic line goes to the debugger output (stderr here) and to a
// UTF-16LE log file in the user's writable folder, from the file's start on; lines logged before
// it are held and written at its start. Also turns result codes
// into names and foreign errors into HRESULTs, so every failure is logged in one currency.
#pragma once
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <exception>

#include "platform/hresult.h"

// 1 from the start; code that expects failures clears it around its work.
extern std::atomic<std::int32_t> debugLogEnabled;

// The log file path, built on first call into one process-wide buffer.
const char16_t* GetLogFilePath();

// Empties the log file (its folder is made when missing), keeps it open for the rest of the run
// and writes into it the lines logged so far. False when the file cannot be made; that is said
// once on stderr with the path and the reason, as is a later line that cannot be written.
bool StartDebugLogFile();

// Writers; they do not test debugLogEnabled.
void WriteDebugLog(const char16_t* text, bool lineEnd);
void WriteDebugLogA(std::uint32_t codePage, const char* text, bool lineEnd);
void LogText(const char* text, bool lineEnd);

// Conditional writers: nothing while debugLogEnabled is clear.
void LogTextIfEnabled(const char* text);
void LogLineIfEnabled(const char* text);

// One formatted line (Windows printf rules; see platform/format.h).
void LogFormatA(const char* format, va_list args);
void LogFormatUtf8(const char* format, va_list args);
void LogFormatW(const char16_t* format, va_list args);

// LogFormatA / LogFormatW behind the debugLogEnabled test.
void DebugPrintf(const char* format, ...);
void DebugPrintfW(const char16_t* format, ...);

// Name of a result code, in a per-thread buffer (copy what you keep).
const char* HResultToName(HRESULT code);
HRESULT ErrnoToHResult(int error);
HRESULT ExceptionToHResult(const std::exception& error);
HRESULT ExceptionToHResult(std::exception_ptr error);
