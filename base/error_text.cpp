/*
 * Looks up a readable sentence for a result code in two fixed tables. The first is keyed by the
 * bare Windows error number, the second by the whole HRESULT, and FormatErrorText tries them in
 * that order before it falls back to one general word.
 */
#include "base/error_text.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<std::uint32_t, const char*>, 24> kWin32Texts{{
    {2, "The file was not found."},
    {3, "The folder was not found."},
    {4, "Too many files are open."},
    {5, "Access was denied."},
    {6, "The handle is not valid."},
    {8, "There is not enough memory."},
    {11, "The file has a format the program cannot read."},
    {13, "The data is not valid."},
    {14, "There is not enough memory to complete the operation."},
    {17, "The file cannot be moved to another drive."},
    {19, "The medium is write-protected."},
    {31, "A device attached to the system is not working."},
    {32, "The file is in use by another process."},
    {38, "The end of the file was reached."},
    {80, "The file exists already."},
    {87, "A parameter is not valid."},
    {112, "There is not enough space on the disk."},
    {122, "The buffer is too small for the data."},
    {123, "The file name or folder name is not valid."},
    {145, "The folder is not empty."},
    {183, "The file exists already."},
    {206, "The file name is too long."},
    {223, "The file is too large."},
    {267, "The folder name is not valid."},
}};

constexpr std::array<std::pair<HRESULT, const char*>, 6> kResultTexts{{
    {E_NOTIMPL, "Not implemented."},
    {E_NOINTERFACE, "The interface is not supported."},
    {E_POINTER, "A pointer is not valid."},
    {E_ABORT, "The operation was aborted."},
    {E_FAIL, "Unspecified error."},
    {E_UNEXPECTED, "Unexpected failure."},
}};

}  // namespace

std::string FormatErrorText(HRESULT code)
{
    // Top half 0x8007 marks a failure made from a Windows error, with its number in the low 16
    // bits: 0x80070005 gives 5 and "Access was denied."
    if ((static_cast<std::uint32_t>(code) & 0xFFFF0000u) == 0x80070000u) {
        for (const auto& [error, text] : kWin32Texts)
            if (error == (static_cast<std::uint32_t>(code) & 0xFFFFu))
                return text;
    }
    // A Windows error missing from the first table also comes through here, matches nothing and
    // ends as "Error".
    for (const auto& [result, text] : kResultTexts)
        if (result == code)
            return text;
    // S_OK has its own sentence; another success such as S_FALSE gets the general word.
    if (code == S_OK)
        return "The operation completed successfully.";
    return FAILED(code) ? "Error" : "Success";
}
