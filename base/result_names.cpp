#include <array>
#include <cerrno>
#include <future>
#include <ios>
#include <new>
#include <stdexcept>
#include <system_error>
#include <typeinfo>
#include <utility>

#include "base/debug_log.h"
#include "base/work_buffer.h"
#include "platform/audio/wave_format.h"
#include "platform/format.h"
#include "platform/gfx/d3d_results.h"

namespace {

// The general codes of the name table; the graphics and sound codes come from their device
// layers' tables.
constexpr std::array<std::pair<HRESULT, const char*>, 6> kGeneralNames{{
    {E_NOTIMPL, "E_NOTIMPL"},
    {E_NOINTERFACE, "E_NOINTERFACE"},
    {E_FAIL, "E_FAIL"},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
    {E_INVALIDARG, "E_INVALIDARG"},
    {S_OK, "S_OK"},
}};

struct errno_row_t {
    int error;
    std::uint32_t code;
};

// Keyed by the error names, so that the C library's own numbers find their rows; where two
// names share a number here (EWOULDBLOCK and EAGAIN, ENOTSUP and EOPNOTSUPP) the first row
// answers.
constexpr errno_row_t kErrnoTable[] = {
    {0, 0x00000000}, {EPERM, 0x80070005}, {EACCES, 0x80070005}, {ENOENT, 0x80070002},
    {ENXIO, 0x80070002}, {ESRCH, 0x80070490}, {EINTR, 0x80072714}, {EIO, 0x8007006E},
    {E2BIG, 0x8007007A}, {ENOEXEC, 0x8007000B}, {EBADF, 0x80072719}, {ECHILD, 0x80070080},
    {EAGAIN, 0x800704D5}, {ENOMEM, 0x8007000E}, {EFAULT, 0x8007271E}, {EBUSY, 0x800700AA},
    {ETXTBSY, 0x800700AA}, {EEXIST, 0x80070050}, {EXDEV, 0x80070011}, {ENODEV, 0x80070037},
    {ENOTDIR, 0x80070057}, {EINVAL, 0x80070057}, {EDOM, 0x80070057}, {ENOSTR, 0x80070057},
    {EISDIR, 0x80004005}, {ENFILE, 0x80004005}, {ELOOP, 0x80004005}, {ENOLINK, 0x80004005},
    {ENOMSG, 0x80004005}, {ENOSR, 0x80004005}, {ENOTRECOVERABLE, 0x80004005},
    {EMFILE, 0x80070004}, {ENOTTY, 0x80070006}, {EIDRM, 0x80070006}, {EFBIG, 0x800700DF},
    {ENOSPC, 0x80070027}, {ESPIPE, 0x80070084}, {EROFS, 0x80071779}, {EMLINK, 0x80070476},
    {EPIPE, 0x8007006D}, {ERANGE, 0x80070216}, {EDEADLK, 0x8007046B}, {ENAMETOOLONG, 0x8007006F},
    {ENOLCK, 0x80070021}, {ENOSYS, 0x80070001}, {ENOTEMPTY, 0x80070091}, {EILSEQ, 0x80070246},
    {EADDRINUSE, 0x80072740}, {EADDRNOTAVAIL, 0x80072741}, {EAFNOSUPPORT, 0x8007273F},
    {EALREADY, 0x80072735}, {EBADMSG, 0x800703F4}, {ECANCELED, 0x800703E3},
    {ECONNABORTED, 0x80072745}, {ECONNREFUSED, 0x8007274D}, {ECONNRESET, 0x80072746},
    {EDESTADDRREQ, 0x80072737}, {EHOSTUNREACH, 0x80072751}, {EINPROGRESS, 0x80072734},
    {EISCONN, 0x80072748}, {EMSGSIZE, 0x80072738}, {ENETDOWN, 0x80072742},
    {ENETRESET, 0x80072744}, {ENETUNREACH, 0x80072743}, {ENOBUFS, 0x80072747},
    {ENODATA, 0x800700E8}, {ENOPROTOOPT, 0x8007273A}, {ENOTCONN, 0x80072749},
    {ENOTSOCK, 0x80072736}, {ENOTSUP, 0x80004021}, {EOPNOTSUPP, 0x8007273D},
    {EOVERFLOW, 0x8002000A}, {EOWNERDEAD, 0x800702DF}, {EPROTO, 0x8007001E},
    {EPROTONOSUPPORT, 0x8007273B}, {EPROTOTYPE, 0x80072739}, {ETIME, 0x80070102},
    {ETIMEDOUT, 0x8007274C}, {EWOULDBLOCK, 0x80072733},
};

constexpr HRESULT kFutureError = MakeHResult(0x8007139Fu);
constexpr HRESULT kBadCast = MakeHResult(0x8007065Du);
constexpr HRESULT kOutOfRange = MakeHResult(0x8000000Bu);

HRESULT SystemErrorToHResult(const std::system_error& error)
{
    const std::error_code& code = error.code();
    // Here the system category carries the C library's error numbers, as the generic one does.
    const std::error_condition condition = code.default_error_condition();
    if (condition.category() == std::generic_category())
        return ErrnoToHResult(condition.value());
    if (code.category() == std::iostream_category())
        return ErrnoToHResult(EIO);
    if (code.category() == std::future_category())
        return kFutureError;
    return E_FAIL;
}

}  // namespace

const char* HResultToName(HRESULT code)
{
    for (const auto& [value, name] : kGeneralNames) {
        if (value == code)
            return name;
    }
    if (const char* name = D3DResultName(code))
        return name;
    if (const char* name = platform::audio::DirectSoundResultName(code))
        return name;
    const work_buffer_t buffer = GetWorkBuffer(1024);
    auto* text = static_cast<char*>(buffer.data);
    if (buffer.size == 0 ||
        rothmel::platform::format_to(text, buffer.size, "Error (0x%08x)", static_cast<unsigned>(code)) < 0)
        return code < 0 ? "Error" : "Success";
    return text;
}

HRESULT ErrnoToHResult(int error)
{
    for (const errno_row_t& row : kErrnoTable) {
        if (row.error == error)
            return MakeHResult(row.code);
    }
    return E_FAIL;
}

HRESULT ExceptionToHResult(const std::exception& error)
{
    if (const auto* system = dynamic_cast<const std::system_error*>(&error))
        return SystemErrorToHResult(*system);
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return E_OUTOFMEMORY;
    if (dynamic_cast<const std::bad_cast*>(&error))
        return kBadCast;
    if (dynamic_cast<const std::domain_error*>(&error))
        return ErrnoToHResult(EDOM);
    if (dynamic_cast<const std::invalid_argument*>(&error))
        return E_INVALIDARG;
    if (dynamic_cast<const std::length_error*>(&error))
        return STRSAFE_E_INSUFFICIENT_BUFFER;
    if (dynamic_cast<const std::out_of_range*>(&error))
        return kOutOfRange;
    if (dynamic_cast<const std::overflow_error*>(&error))
        return ErrnoToHResult(EOVERFLOW);
    return E_FAIL;
}

HRESULT ExceptionToHResult(std::exception_ptr error)
{
    if (!error)
        return S_OK;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return ExceptionToHResult(caught);
    } catch (...) {
        return E_FAIL;
    }
}
