// The process locale from the language record: it decides how texts are lower-cased and
// converted everywhere, the keys of the texture registry and the image cache among them.
#pragma once
#include <locale>
#include <string>
#include <string_view>

// Sets the process-wide locale from the record's names ("ENU_USA.1252" and "ENU_USA.UTF8"
// style, run-time library names of the platform the game was made for). Names without a
// counterpart here, and empty ones, are logged and replaced by C.UTF-8. Returns the name used.
std::string ApplyProcessLocale(std::string_view localeName, std::string_view utf8LocaleName);

// The locale object made from the record's UTF-8 locale name, for locale-specific conversions.
const std::locale& ProcessUtf8Locale();

// The host locale name for a run-time library name ("ENU_USA.UTF8" -> "en_US.UTF-8"), or an
// empty text when there is no counterpart.
std::string HostLocaleName(std::string_view runtimeName);
