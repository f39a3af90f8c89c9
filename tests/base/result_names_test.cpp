/*
 * Checks three table-driven mappings around HRESULT: from a code to its name, from an errno value
 * to a code, and from a C++ exception to a code. Inputs without a mapping of their own still give
 * a defined answer, a formatted number for names and 0x80004005 for the other two. The expected
 * codes are written as unsigned numbers and cast to HRESULT for the comparison.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <future>
#include <ios>
#include <new>
#include <stdexcept>
#include <system_error>
#include <typeinfo>

#include "base/debug_log.h"
#include "platform/audio/wave_format.h"
#include "platform/gfx/d3d_results.h"

namespace {

TEST(ResultNames, Names)
{
    struct case_t {
        HRESULT code;
        const char* name;
    };
    // Codes from several families share one lookup. An unknown code is printed as eight hex digits
    // padded with zeros, so 0x12 becomes 0x00000012.
    const case_t cases[] = {
        {S_OK, "S_OK"},
        {E_FAIL, "E_FAIL"},
        {E_INVALIDARG, "E_INVALIDARG"},
        {D3DERR_DEVICELOST, "D3DERR_DEVICELOST"},
        {D3DXFERR_BADFILE, "D3DXFERR_BADFILE"},
        {D3DXERR_INVALIDDATA, "D3DXERR_INVALIDDATA"},
        {S_PRESENT_OCCLUDED, "S_PRESENT_OCCLUDED"},
        {platform::audio::DSERR_NODRIVER, "DSERR_NODRIVER"},
        {platform::audio::DSERR_BADFORMAT, "DSERR_BADFORMAT"},
        {platform::audio::DSERR_INVALIDCALL, "DSERR_INVALIDCALL"},
        {MakeHResult(0x80041234u), "Error (0x80041234)"},
        {0x12, "Error (0x00000012)"},
    };
    for (const case_t& c : cases)
        EXPECT_STREQ(c.name, HResultToName(c.code));
}

TEST(ResultNames, ErrnoToHResult)
{
    struct case_t {
        int error;
        std::uint32_t code;
    };
    // Zero stays zero, meaning success. EACCES and EPERM share one code, so the mapping cannot be
    // reversed. Unknown and negative numbers fall back to the general failure.
    const case_t cases[] = {
        {0, 0},
        {ENOENT, 0x80070002},
        {EACCES, 0x80070005},
        {EPERM, 0x80070005},
        {ENOMEM, 0x8007000E},
        {EINVAL, 0x80070057},
        {EEXIST, 0x80070050},
        {ENOSPC, 0x80070027},
        {ENAMETOOLONG, 0x8007006F},
        {ETIMEDOUT, 0x8007274C},
        {EAGAIN, 0x800704D5},
        {EOVERFLOW, 0x8002000A},
        {9999, 0x80004005},
        {-1, 0x80004005},
    };
    for (const case_t& c : cases)
        EXPECT_EQ(static_cast<HRESULT>(c.code), ErrnoToHResult(c.error)) << c.error;
}

TEST(ResultNames, ExceptionToHResult)
{
    struct case_t {
        std::exception_ptr error;
        std::uint32_t code;
    };
    // Class relations matter here. A future_error is a logic_error, not a system_error, so it gets
    // the general code, while the same error code wrapped in a system_error gets its own. An
    // overflow_error is also a runtime_error and must be recognised before that base. The thrown
    // int shows that values outside std::exception are handled too.
    const case_t cases[] = {
        {std::make_exception_ptr(std::system_error(ENOENT, std::generic_category())), 0x80070002},
        {std::make_exception_ptr(std::system_error(EACCES, std::system_category())), 0x80070005},
        {std::make_exception_ptr(std::ios_base::failure("stream")), 0x8007006E},
        {std::make_exception_ptr(std::future_error(std::future_errc::no_state)), 0x80004005},
        {std::make_exception_ptr(std::system_error(std::make_error_code(std::future_errc::no_state))),
         0x8007139F},
        {std::make_exception_ptr(std::bad_alloc()), 0x8007000E},
        {std::make_exception_ptr(std::bad_cast()), 0x8007065D},
        {std::make_exception_ptr(std::domain_error("d")), 0x80070057},
        {std::make_exception_ptr(std::invalid_argument("i")), 0x80070057},
        {std::make_exception_ptr(std::length_error("l")), 0x8007007A},
        {std::make_exception_ptr(std::out_of_range("o")), 0x8000000B},
        {std::make_exception_ptr(std::overflow_error("o")), 0x8002000A},
        {std::make_exception_ptr(std::runtime_error("r")), 0x80004005},
        {std::make_exception_ptr(42), 0x80004005},
    };
    for (const case_t& c : cases)
        EXPECT_EQ(static_cast<HRESULT>(c.code), ExceptionToHResult(c.error));
    // Passes the exception object itself instead of an exception_ptr; both routes agree for
    // bad_alloc.
    EXPECT_EQ(E_OUTOFMEMORY, ExceptionToHResult(std::bad_alloc()));
}

}  // namespace
