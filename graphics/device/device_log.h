// The two log lines of the device wrappers: "%s: %s" (operation, result name) and the wide
// object line "%S: %S \"%s\"" (operation, result name, object name or path).
#pragma once
#include <string>

#include "platform/hresult.h"

namespace rothmel::graphics {

void LogResult(const char* operation, HRESULT result);
void LogObjectResult(const char* operation, HRESULT result, const char16_t* object);

// The object part of the wide line: the text, or "(NILL)" for a path / "no name" for a name
// when there is none.
inline const char16_t* PathOrNill(const char16_t* path) { return path != nullptr ? path : u"(NILL)"; }
inline const char16_t* NameOrNoName(const char16_t* name)
{
    return name != nullptr && name[0] != u'\0' ? name : u"no name";
}

// Routes the device layer's own diagnostics into the debug log.
void RouteDeviceLog();

} // namespace rothmel::graphics
