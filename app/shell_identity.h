// Who the program is, where it writes, its texts by number and the settings values the shell
// reads, gathered in one place so the shell's Parts ask for them by name.
#pragma once
#include <cstdint>
#include <string>

namespace rothmel::app {

std::u16string ProductTitle();
struct program_version_t {
    std::uint16_t major = 1;
    std::uint16_t minor = 0;
    std::uint16_t revision = 0;
    std::uint16_t build = 0;
};
program_version_t ProgramVersion();
std::u16string LegalNotice();
// The user's writable folder of the program (save kind 0 with an empty name).
std::u16string WritableFolder();
// Text `number` of the message list, or the built-in text when the table has none.
std::u16string LocalText(const char* list, std::int32_t number, const char16_t* builtIn);

// Settings values of section "main" that the shell's own Parts use.
struct shell_settings_t {
    std::int32_t pauseInactive = 0;
    std::int32_t captureFormat = 3;
    std::int32_t cursorAutoMove = 1;
    std::int32_t cursorSpeed = 4;
    std::int32_t cursorImage = 2;
    std::int32_t fullScreenDisguiseType = 2;
    std::int32_t btlTextVisible = 1;
    std::int32_t connectNetwork = 0;
    std::int32_t autoUpdate = 0;
    std::int32_t mipMap = 1;
    std::int32_t d3d9On12 = 0;
    std::int32_t hwCursor = 1;
    std::int32_t textureFilterMin = 1;
    std::int32_t textureFilterMag = 1;
};
shell_settings_t& ShellSettings();
// Reads the values above that are stored (missing ones keep their defaults).
void ReadShellSettings();

}  // namespace rothmel::app
