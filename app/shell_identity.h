// Where the program writes, its texts by number, and the settings the shell reads that belong to
// the launcher's pages (network use, automatic updates, the hardware cursor).
#pragma once
#include <cstdint>
#include <string>

namespace rothmel::app {

// The user's writable folder of the program (save kind 0 with an empty name).
std::u16string WritableFolder();
// Text n of the "system" list (empty when it has none).
std::u16string SystemText(std::uint32_t n);

// Settings of section "main" that the launcher's pages own and the shell reads.
struct launcher_settings_t {
    std::int32_t connectNetwork = 0;
    std::int32_t autoUpdate = 0;
    std::int32_t hwCursor = 1;
    std::int32_t shaderEnable = 1;
    std::int32_t wheelEnable = 1;
};
launcher_settings_t& LauncherSettings();

}  // namespace rothmel::app
