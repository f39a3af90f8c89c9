/*
 * Reads the size of physical memory from the system and turns POSIX locale names into Windows
 * language identifiers. The user's locale comes from the environment; it is looked up with its
 * region first and by its language alone when that fails.
 */
#include "platform/sys.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <utility>

namespace rothmel::sys {
namespace {

// Language and region as POSIX writes them, with the Windows identifier.
constexpr std::array<std::pair<std::string_view, std::uint16_t>, 30> regionIds{{
    {"en_US", 0x0409}, {"en_GB", 0x0809}, {"en_AU", 0x0C09}, {"en_CA", 0x1009},
    {"ja_JP", 0x0411}, {"ko_KR", 0x0412}, {"zh_CN", 0x0804}, {"zh_SG", 0x1004},
    {"zh_TW", 0x0404}, {"zh_HK", 0x0C04}, {"zh_MO", 0x1404}, {"de_DE", 0x0407},
    {"fr_FR", 0x040C}, {"fr_CA", 0x0C0C}, {"es_ES", 0x0C0A}, {"es_MX", 0x080A},
    {"it_IT", 0x0410}, {"pt_BR", 0x0416}, {"pt_PT", 0x0816}, {"ru_RU", 0x0419},
    {"pl_PL", 0x0415}, {"nl_NL", 0x0413}, {"sv_SE", 0x041D}, {"fi_FI", 0x040B},
    {"da_DK", 0x0406}, {"nb_NO", 0x0414}, {"tr_TR", 0x041F}, {"th_TH", 0x041E},
    {"vi_VN", 0x042A}, {"uk_UA", 0x0422},
}};

// A language alone takes its most common region.
constexpr std::array<std::pair<std::string_view, std::uint16_t>, 22> languageIds{{
    {"en", 0x0409}, {"ja", 0x0411}, {"ko", 0x0412}, {"zh", 0x0804}, {"de", 0x0407}, {"fr", 0x040C},
    {"es", 0x0C0A}, {"it", 0x0410}, {"pt", 0x0416}, {"ru", 0x0419}, {"pl", 0x0415}, {"nl", 0x0413},
    {"sv", 0x041D}, {"fi", 0x040B}, {"da", 0x0406}, {"nb", 0x0414}, {"no", 0x0414}, {"tr", 0x041F},
    {"th", 0x041E}, {"vi", 0x042A}, {"uk", 0x0422}, {"C", 0x0409},
}};

template <typename Table>
std::uint16_t find_id(const Table& table, std::string_view key)
{
    for (const auto& [name, id] : table)
        if (name == key)
            return id;
    // No row holds 0, so callers can use it as "not found".
    return 0;
}

}  // namespace

std::uint64_t total_physical_memory()
{
    long pages = ::sysconf(_SC_PHYS_PAGES);
    long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf reports failure as -1, which the casts below would turn into a huge size.
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

std::uint16_t language_id_of_locale(std::string_view locale)
{
    // "ja_JP.UTF-8" becomes "ja_JP"; a name with neither mark stays whole, since substr accepts
    // npos as a length.
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale == "POSIX")
        locale = "C";
    if (std::uint16_t id = find_id(regionIds, locale))
        return id;
    // "en_NZ" has no row of its own, so "en" gives 0x0409.
    return find_id(languageIds, locale.substr(0, locale.find('_')));
}

std::uint16_t user_default_language_id()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            std::uint16_t id = language_id_of_locale(value);
            // The first non-empty variable decides even when its locale is unknown; later ones are
            // not consulted.
            return id ? id : 0x0409;
        }
    }
    return 0x0409;
}

}  // namespace rothmel::sys
