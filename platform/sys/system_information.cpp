/*
 * Gathers a description of the processor, the operating system, the memory and the mounted file
 * systems. Build runs once, on the first call of GetSystemInformation, and later callers share
 * that snapshot. ReadDriveInformation takes a mount point from the snapshot but reads the mount
 * table again, so its answer follows drives that have gone since. The processor texts are made
 * from the raw CPUID words that ReadProcessor stores.
 */
#include "platform/sys/system_information.h"

#include <cpuid.h>
#include <pthread.h>
#include <sched.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <x86intrin.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/sys.h"

namespace rothmel::sys {

namespace {

struct vendor_t {
    const char* id;
    const char* prefix;
};
// The position of a row is the vendor number used in kProcessors, so the order must not change
// alone. The last row is the fallback, and the identifiers are compared whole, trailing spaces
// included.
constexpr std::array<vendor_t, 12> kVendors = {{
    {"GenuineIntel", "Intel "}, {"AuthenticAMD", "AMD "}, {"CyrixInstead", "Cyrix "},
    {"CentaurHauls", "IDT/Centaur "}, {"RiseRiseRise", "Rise "}, {"NexGenDriven", "NexGen "},
    {"GenuineTMx86", "Transmeta "}, {"UMC UMC UMC ", "UMC "}, {"SiS SiS SiS ", "SiS "},
    {"Geode by NSC", "National Semiconductor "}, {"VIA VIA VIA ", "VIA Technologies "}, {"", "Unknown "},
}};
// Indexed by the two type bits of the CPUID version; the leading spaces let the text follow the
// name directly.
constexpr std::array<const char*, 4> kTypes = {"", " OverDrive", " Dual", " ???"};
// Indexed by the CPUID brand index; a null entry leaves the name found in kProcessors in place.
constexpr std::array<const char*, 16> kBrands = {
    nullptr, "Celeron", "PentiumIII", "PentiumIII Xeon or Celeron", "PentiumIII", nullptr, "PentiumIII mobile",
    "Celeron mobile", "Pentium4", "Pentium4", "Pentium4", "Pentium4 Xeon", nullptr, nullptr, "Pentium4 Xeon", nullptr};

struct processor_row_t {
    int vendor;
    int family;
    int model;
    const char* name;
};
// The lookup takes the first row whose model is not below the one sought, so within a vendor and
// family the models must rise.
constexpr processor_row_t kProcessors[] = {
    {0, 4, 1, "Intel486(tm) DX"}, {0, 4, 2, "Intel486 SX"}, {0, 4, 3, "IntelDX2"}, {0, 4, 4, "Intel486SL"},
    {0, 4, 5, "IntelSX2"}, {0, 4, 7, "Write-Back Enhanced IntelDX2"}, {0, 4, 8, "IntelDX4"},
    {0, 5, 3, "Pentium"}, {0, 5, 4, "Pentium with MMX technology"},
    {0, 6, 1, "Pentium Pro"}, {0, 6, 3, "PentiumII"}, {0, 6, 5, "PentiumII or Celeron or Xeon"},
    {0, 6, 6, "Celeron w/128KB L2"}, {0, 6, 7, "PentiumIII or Xeon"}, {0, 6, 8, "PentiumIII or Xeon or Celeron"},
    {0, 6, 10, "PentiumIII Xeon"}, {0, 6, 11, "PentiumIII"}, {0, 15, 2, "Pentium4"},
    {1, 4, 0, "Am486 or Am5x86"}, {1, 5, 3, "K5"}, {1, 5, 7, "K6"}, {1, 5, 8, "K6-2"}, {1, 5, 9, "K6-III"},
    {1, 6, 0, "K7 ES"}, {1, 6, 2, "Athlon"}, {1, 6, 3, "Dulon"}, {1, 6, 6, "Athlon"}, {1, 6, 7, "Dulon"},
    {2, 4, 4, "MediaGX"}, {2, 5, 2, "6x86"}, {2, 5, 4, "GXm"}, {2, 6, 0, "6x86MX or MII"}, {2, 6, 6, "III"},
    {3, 5, 4, "WinChip C6"}, {3, 5, 8, "WinChip 2"}, {3, 5, 9, "WinChip 3"}, {4, 5, 2, "mP6"}, {4, 5, 9, "mP6-II"},
    {5, 5, 0, "Nx586"}, {6, 5, 4, "Crusoe"}, {6, 15, 2, "Efficeon"}, {6, 15, 3, "Efficeon"}, {11, 0, 0, "Unknown"},
};

// File systems that hold no files of the player's: never shown as drives.
const std::set<std::string> kPseudoFileSystems = {
    "proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "mqueue", "securityfs", "debugfs", "tracefs",
    "pstore", "bpf", "autofs", "hugetlbfs", "configfs", "fusectl", "binfmt_misc", "rpc_pipefs", "nsfs", "efivarfs"};
const std::set<std::string> kRemoteFileSystems = {"nfs", "nfs4", "cifs", "smbfs", "sshfs", "fuse.sshfs", "9p"};
const std::set<std::string> kRamFileSystems = {"tmpfs", "ramfs"};

int VendorIndex(const std::string& vendor)
{
    // The fallback row is left out of the search, so an empty vendor also ends at the return
    // below.
    for (std::size_t i = 0; i + 1 < kVendors.size(); ++i) {
        if (vendor == kVendors[i].id)
            return static_cast<int>(i);
    }
    // The position of the "Unknown " row; it has to follow when kVendors grows.
    return 11;
}

// Accepts any char value, whereas std::isspace must not be given a negative one.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string Format(const char* format, auto... values)
{
    // Longer results are cut to 255 characters and the closing NUL.
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

void ReadProcessor(system_information_t& info)
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(0, &a, &b, &c, &d))
        return;
    char vendor[13] = {};
    // CPUID leaf 0 spells the vendor in the order EBX, EDX, ECX: "Genu", "ineI", "ntel". The
    // thirteenth byte stays zero and ends the string.
    std::copy_n(reinterpret_cast<const char*>(&b), 4, vendor);
    std::copy_n(reinterpret_cast<const char*>(&d), 4, vendor + 4);
    std::copy_n(reinterpret_cast<const char*>(&c), 4, vendor + 8);
    info.vendor = vendor;
    // __get_cpuid returns 0 for a leaf above the highest supported one, and the fields then keep
    // their initial values.
    if (__get_cpuid(1, &a, &b, &c, &d)) {
        info.version = a;
        info.brand_index = b & 0xFF;
        info.features1 = d;
        info.features2 = c;
    }
    if (__get_cpuid_count(7, 0, &a, &b, &c, &d))
        info.extended_features = b;
    // The extended leaves have a highest number of their own, which must be asked for separately.
    const unsigned highest = __get_cpuid_max(0x80000000, nullptr);
    if (highest >= 0x80000001 && __get_cpuid(0x80000001, &a, &b, &c, &d)) {
        info.extended1 = d;
        info.extended2 = c;
    }
    // The brand string is spread over three leaves of 16 bytes each, so the last of them must
    // exist before any is read.
    if (highest >= 0x80000004) {
        std::array<unsigned, 12> words{};
        for (unsigned leaf = 0; leaf < 3; ++leaf)
            __get_cpuid(0x80000002 + leaf, &words[leaf * 4], &words[leaf * 4 + 1], &words[leaf * 4 + 2], &words[leaf * 4 + 3]);
        // The text may fill all 48 bytes without a NUL, hence the explicit length; the next line
        // cuts it at the first NUL if there is one.
        const std::string brand(reinterpret_cast<const char*>(words.data()), 48);
        info.processor_name = TrimBrandString(brand.substr(0, brand.find('\0')));
    }
    // Processors without a brand string are named from version and brand index, so both must have
    // been read by now.
    if (info.processor_name.empty())
        info.processor_name = ProcessorNameFromTables(info.vendor, info.version, info.brand_index);
}

// The time stamp counter over at least 500 microseconds on one processor, as 10 kHz units.
std::uint32_t MeasureFrequency()
{
    cpu_set_t saved;
    if (sched_getaffinity(0, sizeof saved, &saved) != 0)
        return 0;
    int lowest = 0;
    while (lowest < CPU_SETSIZE && !CPU_ISSET(lowest, &saved))
        ++lowest;
    // The thread is held on one processor while it measures, so that both readings come from the
    // same counter. The saved mask is put back afterwards; without that the calling thread would
    // stay on this processor.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(lowest, &one);
    sched_setaffinity(0, sizeof one, &one);
    sched_yield();
    unsigned a = 0, b = 0, c = 0, d = 0;
    const auto start = std::chrono::steady_clock::now();
    // CPUID lets earlier instructions finish before the counter is read. Both readings take the
    // clock, then CPUID, then the counter, so the delay between clock and counter largely cancels
    // out.
    __get_cpuid(0, &a, &b, &c, &d);
    const std::uint64_t first = __rdtsc();
    std::uint64_t last = first;
    std::chrono::steady_clock::duration passed{};
    do {
        passed = std::chrono::steady_clock::now() - start;
        __get_cpuid(0, &a, &b, &c, &d);
        last = __rdtsc();
    } while (passed < std::chrono::microseconds(500));
    sched_setaffinity(0, sizeof saved, &saved);
    // Ticks per microsecond are MHz; the unit is 10 kHz. The time actually passed counts, not
    // the 500 microseconds aimed at, so a late wake-up does not raise the clock.
    const double micro = std::chrono::duration<double, std::micro>(passed).count();
    // 1,500,000 ticks in 500 microseconds are 3000 per microsecond, or 3000 MHz, and give 300000.
    return micro > 0 ? static_cast<std::uint32_t>(static_cast<double>(last - first) * 100.0 / micro) : 0;
}

std::uint32_t PhysicalCores()
{
    // Hardware threads of one core report the same package and core, so the set counts them once.
    // The package belongs in the pair because core numbers can repeat in another package.
    std::set<std::pair<std::string, std::string>> cores;
    const long count = sysconf(_SC_NPROCESSORS_CONF);
    for (long i = 0; i < count; ++i) {
        const std::string base = "/sys/devices/system/cpu/cpu" + std::to_string(i) + "/topology/";
        std::string package, core;
        std::ifstream(base + "physical_package_id") >> package;
        std::ifstream(base + "core_id") >> core;
        // A processor without a readable topology entry adds nothing; if none has one, the result
        // is still 1.
        if (!core.empty())
            cores.emplace(package, core);
    }
    return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(cores.size()));
}

std::uint32_t LogicalProcessors()
{
    cpu_set_t mask;
    if (sched_getaffinity(0, sizeof mask, &mask) != 0)
        return 1;
    // Counts the unbroken run of allowed processors from number 0, up to 32, and reports at least
    // 1.
    std::uint32_t count = 0;
    while (count < 32 && CPU_ISSET(count, &mask))
        ++count;
    return std::max<std::uint32_t>(count, 1);
}

std::string OsRelease()
{
    std::ifstream file("/etc/os-release");
    for (std::string line; std::getline(file, line);) {
        // The prefix is 12 characters long. PRETTY_NAME="Some Linux" yields Some Linux, the first
        // and last character being dropped when the value opens with a quote.
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            std::string value = line.substr(12);
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
                value = value.substr(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

std::u16string OsName()
{
    // Zeroed first, so the fields are empty strings if uname fails.
    utsname names{};
    uname(&names);
    std::vector<std::string> parts;
    const std::string caption = OsRelease();
    parts.push_back(caption.empty() ? std::string(names.sysname) : caption);
    if (names.machine[0] != '\0')
        parts.push_back(std::string("(") + names.machine + ")");
    if (names.release[0] != '\0')
        parts.push_back(names.release);
    // Gives, for example, "Some Linux (x86_64) 6.1.0"; empty machine and release fields leave no
    // stray blanks.
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : " ") + part;
    return Widen(joined.substr(0, 255));
}

std::u16string UserLanguage()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            std::string locale = value;
            locale = locale.substr(0, locale.find_first_of(".@"));
            // Tested after the encoding is cut off, so "C.UTF-8" counts as "C". Such a value
            // passes the choice on to the next variable, unlike in user_default_language_id, where
            // the first non-empty one decides.
            if (locale != "C" && locale != "POSIX")
                return Widen(locale.substr(0, 33));
        }
    }
    return u"en_US";
}

std::uint64_t AvailableMemory()
{
    std::ifstream file("/proc/meminfo");
    for (std::string key; file >> key;) {
        std::uint64_t kib = 0;
        file >> kib;
        if (key == "MemAvailable:")
            return kib * 1024;
        // Drops the rest of the line, with or without a "kB" unit, so that the next word read is a
        // key again.
        file.ignore(64, '\n');
    }
    return 0;
}

// The first three fields of a line in /proc/self/mounts; Mounts decodes the escapes in the mount
// point only.
struct mount_t {
    std::string device;
    std::string point;
    std::string type;
};

// "\040" and its kind in /proc/self/mounts stand for spaces and other octal characters.
std::string Unescape(const std::string& field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // An escape needs three characters after the backslash; a shorter tail is copied as it
        // stands. In "My\040Disk" the digits 040 are octal for 32, a space, and i then skips them.
        if (field[i] == '\\' && i + 3 < field.size()) {
            out += static_cast<char>(std::strtol(field.substr(i + 1, 3).c_str(), nullptr, 8));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::vector<mount_t> Mounts()
{
    std::vector<mount_t> mounts;
    std::set<std::string> seen;
    std::ifstream file("/proc/self/mounts");
    // Stops at kDriveSlots entries, which lets ReadDrives use the position in the list as the slot
    // number.
    for (std::string line; std::getline(file, line) && mounts.size() < kDriveSlots;) {
        std::istringstream fields(line);
        mount_t mount;
        fields >> mount.device >> mount.point >> mount.type;
        mount.point = Unescape(mount.point);
        // The type is tested first, so a pseudo file system does not claim its mount point: an
        // autofs line followed by an nfs line for the same directory keeps the nfs one. Of several
        // other lines for one point the first is kept.
        if (kPseudoFileSystems.count(mount.type) != 0 || !seen.insert(mount.point).second)
            continue;
        mounts.push_back(mount);
    }
    return mounts;
}

// The slot whose mount point holds the path (the longest match), or -1.
int SlotHolding(const system_information_t& info, const std::string& path)
{
    int best = -1;
    std::size_t length = 0;
    for (int i = 0; i < kDriveSlots; ++i) {
        const std::string& point = info.drive_mount[i];
        if (point.empty())
            continue;
        // The character after the prefix must be a slash, or "/home" would also hold "/homework".
        // The root needs its own test, because its slash is already part of the prefix.
        const bool inside = path == point || point == "/" ||
                            (path.rfind(point, 0) == 0 && path.size() > point.size() && path[point.size()] == '/');
        // With "/" and "/home" mounted, "/home/a" first matches the root with length 1 and then
        // "/home" with length 5, which wins.
        if (inside && point.size() >= length) {
            best = i;
            length = point.size();
        }
    }
    return best;
}

drive_type_t TypeOf(const mount_t& mount)
{
    if (kRamFileSystems.count(mount.type) != 0)
        return drive_type_t::ram;
    if (kRemoteFileSystems.count(mount.type) != 0)
        return drive_type_t::remote;
    if (mount.type == "iso9660" || mount.type == "udf")
        return drive_type_t::optical;
    // Whatever the lists above do not name counts as fixed, removable disks included.
    return drive_type_t::fixed;
}

void ReadDrives(system_information_t& info)
{
    const std::vector<mount_t> mounts = Mounts();
    for (std::size_t i = 0; i < mounts.size(); ++i) {
        info.drive_mount[i] = mounts[i].point;
        info.drives[i] = kDrivePresent;
        const drive_type_t type = TypeOf(mounts[i]);
        if (type == drive_type_t::fixed || type == drive_type_t::ram)
            info.drives[i] |= kDriveFixed;
    }
    // SlotHolding searches info.drive_mount, so the loop above must have filled it.
    if (const int system = SlotHolding(info, "/usr"); system >= 0)
        info.drives[system] |= kDriveSystem;
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset and gives way to "/tmp".
    if (const int temporary = SlotHolding(info, tmp && *tmp ? tmp : "/tmp"); temporary >= 0)
        info.drives[temporary] |= kDriveTemporary;
    std::ifstream swaps("/proc/swaps");
    std::string line;
    // The first line of /proc/swaps holds the column titles.
    std::getline(swaps, line);
    for (std::string swap; swaps >> swap; swaps.ignore(4096, '\n')) {
        const int slot = SlotHolding(info, swap);
        // Only swap files mark a drive. A swap partition such as "/dev/sda2" is named by its
        // device node, and that path would wrongly lead to the drive holding "/", not to the
        // partition.
        if (slot >= 0 && (info.drives[slot] & kDriveFixed) && swap.rfind("/dev/", 0) != 0)
            info.drives[slot] |= kDriveSwap;
    }
}

system_information_t Build()
{
    system_information_t info;
    info.logical_processors = LogicalProcessors();
    ReadProcessor(info);
    info.physical_cores = PhysicalCores();
    info.logical_threads = static_cast<std::uint32_t>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
    // Bit 4 of this word reports the time stamp counter, without which MeasureFrequency could not
    // run. ReadProcessor must come first, as it fills the word.
    if (info.features1 & (1u << 4))
        info.frequency = MeasureFrequency();
    info.os_name = OsName();
    info.user_language = UserLanguage();
    info.total_memory = total_physical_memory();
    info.available_memory = AvailableMemory();
    ReadDrives(info);
    return info;
}

}  // namespace

const system_information_t& GetSystemInformation()
{
    static std::once_flag once;
    static system_information_t info;
    // Threads that arrive during the first call wait until Build is done. The snapshot is not
    // refreshed, so available_memory stays at its value from that moment.
    std::call_once(once, [] { info = Build(); });
    return info;
}

drive_information_t ReadDriveInformation(int index)
{
    drive_information_t drive;
    if (index < 0 || index >= kDriveSlots)
        return drive;
    const std::string& point = GetSystemInformation().drive_mount[index];
    if (point.empty())
        return drive;
    // The slot number is valid only for the snapshot, so the drive is found again by its mount
    // point; its place in the new list may differ.
    for (const mount_t& mount : Mounts()) {
        if (mount.point != point)
            continue;
        drive.type = TypeOf(mount);
        drive.mount_point = point;
        // Remote and optical drives are returned with type and mount point only. That keeps
        // statvfs away from them, which can block while a server does not answer.
        if (drive.type != drive_type_t::fixed && drive.type != drive_type_t::ram)
            return drive;
        drive.volume_name = mount.device;
        drive.file_system = mount.type;
        struct statvfs stats {};
        if (statvfs(point.c_str(), &stats) == 0) {
            // statvfs counts blocks in units of f_frsize; the cast makes the multiplication 64
            // bits wide. f_bfree includes blocks reserved for the superuser.
            drive.free_bytes = static_cast<std::uint64_t>(stats.f_bfree) * stats.f_frsize;
            drive.total_bytes = static_cast<std::uint64_t>(stats.f_blocks) * stats.f_frsize;
        }
        return drive;
    }
    // The snapshot knew this mount point but the current table does not list it.
    drive.type = drive_type_t::no_root;
    return drive;
}

std::string TrimBrandString(const std::string& brand)
{
    std::string out;
    std::size_t i = 0;
    while (i < brand.size() && IsSpace(brand[i]))
        ++i;
    for (; i < brand.size(); ++i) {
        // Of a run of white space only the last character stays; a run at the end goes.
        if (IsSpace(brand[i]) && (i + 1 == brand.size() || IsSpace(brand[i + 1])))
            continue;
        out += brand[i];
    }
    while (!out.empty() && IsSpace(out.back()))
        out.pop_back();
    return out;
}

std::string ProcessorNameFromTables(const std::string& vendor, std::uint32_t version, std::uint32_t brandIndex)
{
    const int index = VendorIndex(vendor);
    // Version 0x0686 splits into model 8, family 6 and type 0; the lowest four bits, the stepping,
    // are not used.
    const int model = static_cast<int>((version >> 4) & 0xF);
    const int family = static_cast<int>((version >> 8) & 0xF);
    const int type = static_cast<int>((version >> 12) & 0x3);
    const char* name = nullptr;
    for (const processor_row_t& row : kProcessors) {
        // Intel family 6 model 2 has no row and takes the one for model 3, "PentiumII". Model 12
        // lies above the last row of its family and finds nothing.
        if (row.vendor == index && row.family == family && model <= row.model) {
            name = row.name;
            break;
        }
    }
    // The brand index only refines a name already found. Version 0x0686 with brand index 2 turns
    // "PentiumIII or Xeon or Celeron" into "PentiumIII", and the result is "Intel PentiumIII
    // Processor".
    if (name && brandIndex >= 1 && brandIndex <= 15 && kBrands[brandIndex])
        name = kBrands[brandIndex];
    const char* prefix = kVendors[static_cast<std::size_t>(index)].prefix;
    if (name)
        return Format("%s%s%s Processor", prefix, name, kTypes[static_cast<std::size_t>(type)]);
    return Format("%s Unknown Processor (Type:%02d Family:%d, Model:%d)", prefix, type, family, model);
}

std::string ProcessorFeatureText(const system_information_t& info)
{
    // As stored by ReadProcessor: EDX and ECX of leaf 1, EBX of leaf 7, then EDX and ECX of leaf
    // 0x80000001.
    const std::uint32_t edx = info.features1, ecx = info.features2, ext7 = info.extended_features;
    const std::uint32_t xedx = info.extended1, xecx = info.extended2;
    const bool amd = info.vendor == "AuthenticAMD";
    const bool intel = info.vendor == "GenuineIntel";
    const auto bit = [](std::uint32_t word, int n) { return (word >> n) & 1u; };
    std::string out;
    // Adds the text of the first choice that is present and skips the rest, so each list must run
    // from the newest extension to the oldest.
    const auto first = [&](std::initializer_list<std::pair<bool, const char*>> choices) {
        for (const auto& [present, text] : choices) {
            if (present) {
                out += text;
                return;
            }
        }
    };
    if (bit(edx, 0)) out += "FPU ";
    if (bit(edx, 4)) out += "TimeStamp ";
    first({{amd && bit(xedx, 22), "MMX(AMD) "}, {bit(edx, 23) != 0, "MMX "}});
    // A processor with SSE2, SSE3 and SSE4.2 shows just "SSE4.2 ".
    first({{bit(ecx, 20) != 0, "SSE4.2 "}, {bit(ecx, 19) != 0, "SSE4.1 "}, {amd && bit(xecx, 6), "SSE4A "},
           {bit(ecx, 9) != 0, "SSSE3 "}, {bit(ecx, 0) != 0, "SSE3 "}, {bit(edx, 26) != 0, "SSE2 "},
           {bit(edx, 25) != 0, "SSE "}});
    first({{bit(ext7, 16) != 0, "AVX-512 "}, {bit(ext7, 5) != 0, "AVX2 "}, {bit(ecx, 28) != 0, "AVX "}});
    first({{bit(ext7, 8) != 0, "BMI2 "}, {bit(ext7, 3) != 0, "BMI1 "}});
    if (bit(ecx, 12)) out += "FMA ";
    if (amd && bit(xecx, 16)) out += "FMA4 ";
    // Bit 29 of the extended word reports 64-bit mode for each vendor; only the name shown for it
    // differs.
    if (intel) {
        if (bit(xedx, 29)) out += "Intel64 ";
    } else if (amd) {
        first({{bit(xedx, 30) != 0, "3DNow!(Ex) "}, {bit(xedx, 31) != 0, "3DNow! "}});
        if (bit(xecx, 8)) out += "3DNowPrefetch ";
        if (bit(xedx, 29)) out += "AMD64 ";
    } else if (bit(xedx, 29)) {
        out += "x86-64 ";
    }
    return out;
}

}  // namespace rothmel::sys
