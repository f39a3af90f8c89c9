// The calling thread's last Windows error number, as the Windows text and file calls leave it.
#pragma once
#include <cstdint>

namespace rothmel::platform {

std::uint32_t GetLastError();
void SetLastError(std::uint32_t error);

}  // namespace rothmel::platform
