// Result codes of the device and its extension library, with their numeric values.
#pragma once
#include "platform/hresult.h"

// Sets the top bit, which marks failure in an HRESULT, with 0x876 as the facility. The code is
// ORed into the low half, so it must stay below 0x10000 or it would alter the facility.
// D3DERR_DEVICELOST, 2152 or 0x868, becomes 0x88760868.
constexpr HRESULT MakeD3DHResult(std::uint32_t code) { return MakeHResult(0x88760000u | code); }
// Same facility with the top bit clear, so SUCCEEDED accepts the result: 2159, or 0x86F, becomes
// 0x0876086F.
constexpr HRESULT MakeD3DStatus(std::uint32_t code) { return MakeHResult(0x08760000u | code); }

// Success has more than one value. Comparing a result with D3D_OK rejects the status codes further
// down, while SUCCEEDED accepts them.
inline constexpr HRESULT D3D_OK = S_OK;
// Codes are written in decimal but usually appear in hexadecimal in a debugger: 2072 is 0x818, so
// this one reads 0x88760818.
inline constexpr HRESULT D3DERR_WRONGTEXTUREFORMAT = MakeD3DHResult(2072);
inline constexpr HRESULT D3DERR_UNSUPPORTEDCOLOROPERATION = MakeD3DHResult(2073);
inline constexpr HRESULT D3DERR_UNSUPPORTEDCOLORARG = MakeD3DHResult(2074);
inline constexpr HRESULT D3DERR_UNSUPPORTEDALPHAOPERATION = MakeD3DHResult(2075);
inline constexpr HRESULT D3DERR_UNSUPPORTEDALPHAARG = MakeD3DHResult(2076);
inline constexpr HRESULT D3DERR_TOOMANYOPERATIONS = MakeD3DHResult(2077);
inline constexpr HRESULT D3DERR_CONFLICTINGTEXTUREFILTER = MakeD3DHResult(2078);
inline constexpr HRESULT D3DERR_UNSUPPORTEDFACTORVALUE = MakeD3DHResult(2079);
inline constexpr HRESULT D3DERR_CONFLICTINGRENDERSTATE = MakeD3DHResult(2081);
inline constexpr HRESULT D3DERR_UNSUPPORTEDTEXTUREFILTER = MakeD3DHResult(2082);
inline constexpr HRESULT D3DERR_CONFLICTINGTEXTUREPALETTE = MakeD3DHResult(2086);
inline constexpr HRESULT D3DERR_DRIVERINTERNALERROR = MakeD3DHResult(2087);
inline constexpr HRESULT D3DERR_NOTFOUND = MakeD3DHResult(2150);
inline constexpr HRESULT D3DERR_MOREDATA = MakeD3DHResult(2151);
// A lost device cannot be reset yet, whereas D3DERR_DEVICENOTRESET means that it can be reset now.
// Recovery code has to tell the two apart.
inline constexpr HRESULT D3DERR_DEVICELOST = MakeD3DHResult(2152);
inline constexpr HRESULT D3DERR_DEVICENOTRESET = MakeD3DHResult(2153);
inline constexpr HRESULT D3DERR_NOTAVAILABLE = MakeD3DHResult(2154);
// Numbered outside the run around it: 380 is 0x17C, giving 0x8876017C. A range test on
// neighbouring codes would miss it.
inline constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = MakeD3DHResult(380);
inline constexpr HRESULT D3DERR_INVALIDDEVICE = MakeD3DHResult(2155);
inline constexpr HRESULT D3DERR_INVALIDCALL = MakeD3DHResult(2156);
inline constexpr HRESULT D3DERR_DRIVERINVALIDCALL = MakeD3DHResult(2157);
// Carries the failure bit although it means "busy, try again"; a lock made with D3DLOCK_DONOTWAIT
// can end this way.
inline constexpr HRESULT D3DERR_WASSTILLDRAWING = MakeD3DHResult(540);
inline constexpr HRESULT D3DERR_DEVICEREMOVED = MakeD3DHResult(2160);
inline constexpr HRESULT D3DERR_DEVICEHUNG = MakeD3DHResult(2164);
inline constexpr HRESULT D3DERR_UNSUPPORTEDOVERLAY = MakeD3DHResult(2171);
inline constexpr HRESULT D3DERR_UNSUPPORTEDOVERLAYFORMAT = MakeD3DHResult(2172);
inline constexpr HRESULT D3DERR_CANNOTPROTECTCONTENT = MakeD3DHResult(2173);
inline constexpr HRESULT D3DERR_UNSUPPORTEDCRYPTO = MakeD3DHResult(2174);
inline constexpr HRESULT D3DERR_PRESENT_STATISTICS_DISJOINT = MakeD3DHResult(2180);
// From here to S_PRESENT_OCCLUDED the values are successes that carry information. A FAILED test
// passes over them, so a caller that cares must compare by value.
inline constexpr HRESULT D3DOK_NOAUTOGEN = MakeD3DStatus(2159);
inline constexpr HRESULT S_NOT_RESIDENT = MakeD3DStatus(2165);
inline constexpr HRESULT S_RESIDENT_IN_SHARED_MEMORY = MakeD3DStatus(2166);
inline constexpr HRESULT S_PRESENT_MODE_CHANGED = MakeD3DStatus(2167);
inline constexpr HRESULT S_PRESENT_OCCLUDED = MakeD3DStatus(2168);

// The mesh errors of the extension library share the device's facility and are told apart by the
// low half alone; 2900 is 0xB54, giving 0x88760B54.
inline constexpr HRESULT D3DXERR_CANNOTMODIFYINDEXBUFFER = MakeD3DHResult(2900);
inline constexpr HRESULT D3DXERR_INVALIDMESH = MakeD3DHResult(2901);
inline constexpr HRESULT D3DXERR_CANNOTATTRSORT = MakeD3DHResult(2902);
inline constexpr HRESULT D3DXERR_SKINNINGNOTSUPPORTED = MakeD3DHResult(2903);
inline constexpr HRESULT D3DXERR_TOOMANYINFLUENCES = MakeD3DHResult(2904);
inline constexpr HRESULT D3DXERR_INVALIDDATA = MakeD3DHResult(2905);
inline constexpr HRESULT D3DXERR_LOADEDMESHASNODATA = MakeD3DHResult(2906);
inline constexpr HRESULT D3DXERR_DUPLICATENAMEDFRAGMENT = MakeD3DHResult(2907);
inline constexpr HRESULT D3DXERR_CANNOTREMOVELASTITEM = MakeD3DHResult(2908);

// The file errors take 900 to 917, clear of the other groups. D3DXFERR_NOTFOUND (903) and
// D3DERR_NOTFOUND (2150) are therefore different values and need separate tests.
inline constexpr HRESULT D3DXFERR_BADOBJECT = MakeD3DHResult(900);
inline constexpr HRESULT D3DXFERR_BADVALUE = MakeD3DHResult(901);
inline constexpr HRESULT D3DXFERR_BADTYPE = MakeD3DHResult(902);
inline constexpr HRESULT D3DXFERR_NOTFOUND = MakeD3DHResult(903);
inline constexpr HRESULT D3DXFERR_NOTDONEYET = MakeD3DHResult(904);
inline constexpr HRESULT D3DXFERR_FILENOTFOUND = MakeD3DHResult(905);
inline constexpr HRESULT D3DXFERR_RESOURCENOTFOUND = MakeD3DHResult(906);
inline constexpr HRESULT D3DXFERR_BADRESOURCE = MakeD3DHResult(907);
inline constexpr HRESULT D3DXFERR_BADFILETYPE = MakeD3DHResult(908);
inline constexpr HRESULT D3DXFERR_BADFILEVERSION = MakeD3DHResult(909);
inline constexpr HRESULT D3DXFERR_BADFILEFLOATSIZE = MakeD3DHResult(910);
inline constexpr HRESULT D3DXFERR_BADFILE = MakeD3DHResult(911);
inline constexpr HRESULT D3DXFERR_PARSEERROR = MakeD3DHResult(912);
inline constexpr HRESULT D3DXFERR_BADARRAYSIZE = MakeD3DHResult(913);
inline constexpr HRESULT D3DXFERR_BADDATAREFERENCE = MakeD3DHResult(914);
// Running out of objects or data is also encoded as a failure, so a loop that ends on it has to
// separate it from real errors.
inline constexpr HRESULT D3DXFERR_NOMOREOBJECTS = MakeD3DHResult(915);
inline constexpr HRESULT D3DXFERR_NOMOREDATA = MakeD3DHResult(916);
inline constexpr HRESULT D3DXFERR_BADCACHEFILE = MakeD3DHResult(917);

// The name of a device or extension-library result code ("D3DERR_DEVICELOST"), or null for
// a code of neither; the log's result naming consults it.
const char* D3DResultName(HRESULT code);
