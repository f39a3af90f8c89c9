// The current user's settings in place of the registry: typed values under the product key
// "Software\QuillfenWorks\brenmora_2" and its keys ("main", "voice", "custom"), names
// compared without regard to case. The real backend keeps them in one text file per user,
// <configuration folder>/QuillfenWorks/brenmora_2/settings.ini (platform/fs: $XDG_CONFIG_HOME,
// else ~/.config), replaced atomically on every change, and re-read when another program
// changed it. The headless backend keeps them in memory only.
//
// A settings file that cannot be read (garbled, truncated, wrong types) is renamed to
// "settings.ini.broken-<n>" and the settings start empty, so every caller falls back to its
// defaults; the next write makes a new file. Such problems are reported once, as text, to
// the problem sink (the base library points it at the debug log).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/registry_document.h"

namespace rothmel::registry {

inline constexpr std::u16string_view productKeyPath = u"Software\\QuillfenWorks\\brenmora_2";

enum class status_t {
    ok,
    not_found,    // the key or the value does not exist
    more_data,    // the value is larger than the buffer; the size needed was reported
    bad_request,  // a key outside the product key, or data missing for its size
    save_failed,  // the settings file could not be written; nothing changed
};

// Whether the key exists (the product key exists as soon as anything was stored).
bool key_exists(std::u16string_view keyPath);

// As RegQueryValueEx: *bytes holds the capacity of data and receives the stored size; with
// data null only the type and size are reported. A value larger than the capacity gives
// more_data and copies nothing.
status_t query_value(std::u16string_view keyPath, std::u16string_view name, std::uint32_t* type, void* data,
                     std::uint32_t* bytes);

// Stores the value (creating the key and the keys above it) and saves at once.
status_t set_value(std::u16string_view keyPath, std::u16string_view name, std::uint32_t type, const void* data,
                   std::uint32_t bytes);

// Removes the value and saves at once; not_found when the key or the value is missing.
status_t delete_value(std::u16string_view keyPath, std::u16string_view name);

// Backends, switchable at any time; each switch forgets what the previous one held in memory.
void use_file(std::u16string path);
void use_default_file();
void use_memory();

// The per-user settings file; empty when no configuration folder is known.
std::u16string default_file_path();

// A problem met with the settings file: a text naming the file (and the line, for a file
// that could not be read, as "path(line): error: message") and, when a file call failed,
// its Windows error number for the caller to describe.
struct problem_t {
    std::string text;
    std::uint32_t error = 0;
};

// Where problem reports go; reports made before a sink was set are handed over when it is.
void set_problem_sink(std::function<void(const problem_t&)> sink);

}  // namespace rothmel::registry
