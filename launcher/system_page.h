// The system information page's texts and the "[Information]" section of the debug log.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/d3d_types.h"
#include "platform/sys/system_information.h"

namespace rothmel::launcher {

// A clock in 10 kHz units: "3.60GHz" from 100000 units up, else "999.99MHz".
std::string FormatClock(std::uint32_t units);
// Writes the "[Information]" section once per run; later calls write nothing.
void LogSystemInformation();
// The graphics run-time line: the OpenGL vendor and version the renderer's context reported,
// with the renderer's name; none before a context has reported.
std::optional<std::string> GraphicsRuntimeLine(const D3DADAPTER_IDENTIFIER9& identifier);
// The lines of that section for a record (without the header line).
std::vector<std::string> SystemInformationLines(const sys::system_information_t& info);

}  // namespace rothmel::launcher
