// The desktop's secret store (the Secret Service over D-Bus, through libsecret) for the few
// secrets the program keeps, by key. Values are text.
#pragma once
#include <string>

namespace rothmel::net {

enum class secret_result_t { kFound, kAbsent, kUnavailable };

secret_result_t LoadSecret(const std::string& key, std::string& value);
// False when no store answers (logged by the caller).
bool StoreSecret(const std::string& key, const std::string& label, const std::string& value);
bool ClearSecret(const std::string& key);

} // namespace rothmel::net
