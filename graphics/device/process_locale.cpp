/*
 * Translates a run-time library locale name into a host name with UTF-8 encoding and makes it the
 * locale of the whole process. HostLocaleName does the translation, TryLocale finds out whether
 * the host has the result, and ApplyProcessLocale falls back to C.UTF-8 and then to plain C. The
 * choice is set for C++ and C alike and kept in one static object, which holds the classic locale
 * until ApplyProcessLocale has run.
 */
#include "graphics/device/process_locale.h"

#include <clocale>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "base/debug_log.h"
#include "platform/text_case.h"

namespace {

// Run-time library language and country names, abbreviated and written out.
constexpr std::pair<std::string_view, std::string_view> kNames[] = {
    {"ENU_USA", "en_US"},  {"ENG_GBR", "en_GB"},    {"ENA_AUS", "en_AU"},   {"ENC_CAN", "en_CA"},
    {"JPN_JPN", "ja_JP"},  {"CHS_CHN", "zh_CN"},    {"CHT_TWN", "zh_TW"},   {"CHT_HKG", "zh_HK"},
    {"KOR_KOR", "ko_KR"},  {"DEU_DEU", "de_DE"},    {"FRA_FRA", "fr_FR"},   {"ITA_ITA", "it_IT"},
    {"ESP_ESP", "es_ES"},  {"ESN_ESP", "es_ES"},    {"PTB_BRA", "pt_BR"},   {"PTG_PRT", "pt_PT"},
    {"RUS_RUS", "ru_RU"},  {"PLK_POL", "pl_PL"},    {"THA_THA", "th_TH"},   {"VIT_VNM", "vi_VN"},
    {"English_United States", "en_US"}, {"English_United Kingdom", "en_GB"}, {"Japanese_Japan", "ja_JP"},
    {"Chinese_China", "zh_CN"},         {"Chinese_Taiwan", "zh_TW"},          {"Korean_Korea", "ko_KR"},
};

std::locale& Utf8Locale()
{
    static std::locale locale = std::locale::classic();
    return locale;
}

bool LooksHostLike(std::string_view base)
{
    // "xx_YY" as the host names languages.
    return base.size() == 5 && base[2] == '_' && base[0] >= 'a' && base[0] <= 'z' && base[3] >= 'A' &&
           base[3] <= 'Z';
}

bool TryLocale(const std::string& name, std::locale& out)
{
    try {
        // The assignment is reached only when the constructor succeeds, so a failed try leaves out
        // as it was.
        out = std::locale(name);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

} // namespace

std::string HostLocaleName(std::string_view runtimeName)
{
    // The code page is dropped: "ENU_USA.1252" is cut at index 7 to "ENU_USA" and ends as
    // "en_US.UTF-8". Without a dot, find gives npos and substr keeps the whole name.
    const std::string_view base = runtimeName.substr(0, runtimeName.find('.'));
    if (LooksHostLike(base)) {
        return std::string(base) + ".UTF-8";
    }
    for (const auto& [name, host] : kNames) {
        if (rothmel::platform::EqualsIgnoringAsciiCase(base, name)) {
            return std::string(host) + ".UTF-8";
        }
    }
    return {};
}

std::string ApplyProcessLocale(std::string_view localeName, std::string_view utf8LocaleName)
{
    const std::string wanted = HostLocaleName(utf8LocaleName.empty() ? localeName : utf8LocaleName);
    std::locale chosen;
    std::string used = wanted;
    // An empty name must not reach std::locale, which would take it as the environment's preferred
    // locale.
    if (wanted.empty() || !TryLocale(wanted, chosen)) {
        DebugPrintf("process locale: \"%s\" is not available here; C.UTF-8 is used",
                    std::string(utf8LocaleName.empty() ? localeName : utf8LocaleName).c_str());
        used = TryLocale("C.UTF-8", chosen) ? "C.UTF-8" : "C";
        if (used == "C") {
            chosen = std::locale::classic();
        }
    }
    // Locale objects made earlier keep their old locale; those default-constructed from here on
    // take this one.
    std::locale::global(chosen);
    std::setlocale(LC_ALL, used.c_str());
    Utf8Locale() = chosen;
    return used;
}

const std::locale& ProcessUtf8Locale() { return Utf8Locale(); }
