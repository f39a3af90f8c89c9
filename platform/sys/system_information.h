// Facts about the machine gathered once per run: the processor (identification, features,
// measured clock, cores), the operating system, the user's language, memory and up to 26 mounted
// file systems, which stand for the drive letters A to Z.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rothmel::sys {

inline constexpr int kDriveSlots = 26;
// Low half of a drive word: a fixed or RAM drive, holds the system, holds the temporary folder,
// has a swap file; high half bit 0: the slot is used.
inline constexpr std::uint32_t kDriveFixed = 0x1;
inline constexpr std::uint32_t kDriveSystem = 0x2;
inline constexpr std::uint32_t kDriveTemporary = 0x4;
inline constexpr std::uint32_t kDriveSwap = 0x8;
inline constexpr std::uint32_t kDrivePresent = 0x10000;

struct system_information_t {
    std::uint32_t features1 = 0;  // CPUID leaf 1 EDX
    std::uint32_t features2 = 0;  // leaf 1 ECX
    std::uint32_t extended_features = 0;  // leaf 7 EBX
    std::uint32_t extended1 = 0;  // leaf 0x80000001 EDX
    std::uint32_t extended2 = 0;  // leaf 0x80000001 ECX
    std::uint32_t version = 0;    // leaf 1 EAX
    std::uint32_t frequency = 0;  // 10 kHz units; 0 when not measured
    std::uint32_t brand_index = 0;
    std::string vendor;
    std::string processor_name;
    std::uint32_t logical_processors = 1;
    std::uint32_t physical_cores = 1;
    std::uint32_t logical_threads = 1;
    // Every version flag the program asks about reads as met: the system is current.
    std::uint32_t windows_flags = 0x3F;
    std::u16string os_name;
    std::u16string user_language;
    std::uint64_t total_memory = 0;
    std::uint64_t available_memory = 0;
    std::uint32_t drives[kDriveSlots] = {};
    std::string drive_mount[kDriveSlots];
};

// The drive type codes of the system information page.
enum class drive_type_t : std::uint32_t { unknown = 0, no_root = 1, removable = 2, fixed = 3, remote = 4, optical = 5, ram = 6 };

struct drive_information_t {
    drive_type_t type = drive_type_t::unknown;
    std::uint64_t free_bytes = 0;   // fixed and RAM drives only
    std::uint64_t total_bytes = 0;
    std::string volume_name;       // the device mounted there
    std::string file_system;
    std::string mount_point;
};

// Built on the first call (once, whichever thread asks first); the same record afterwards.
const system_information_t& GetSystemInformation();
// A fresh look at one slot's file system; type unknown for an unused slot.
drive_information_t ReadDriveInformation(int index);

// The processor's display name from its identification when it has no brand string.
std::string ProcessorNameFromTables(const std::string& vendor, std::uint32_t version, std::uint32_t brandIndex);
// A brand string trimmed, each run of white space inside it reduced to its last character.
std::string TrimBrandString(const std::string& brand);
// The feature words the debug log lists, each followed by a space.
std::string ProcessorFeatureText(const system_information_t& info);

}  // namespace rothmel::sys
