#include "system/title/title_services.h"

#include <chrono>
#include <cstdlib>
#include <optional>

#include "app/shell_services.h"
#include "base/debug_log.h"
#include "script/host/script_engine.h"
#include "script/host/script_text.h"
#include "system/title/staff_roll.h"
#include "system/title/title_flags.h"
#include "system/title/title_script_api.h"

namespace {

constexpr double kLargestTestClockRate = 1000.0;

// End-to-end tests run without a sound card, where the music's play time stands still; with
// ROTHMEL_TEST_MUSIC_CLOCK=RATE the staff roll follows the wall clock at RATE times its speed,
// counted from the roll's first reading.
std::optional<double> TestMusicClockRate()
{
    const char* text = std::getenv("ROTHMEL_TEST_MUSIC_CLOCK");
    if (text == nullptr) return std::nullopt;
    char* end = nullptr;
    const double rate = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(rate > 0.0 && rate <= kLargestTestClockRate)) {
        DebugPrintf("Title: ROTHMEL_TEST_MUSIC_CLOCK \"%s\" is no rate above 0 up to 1000; the music's clock is kept.", text);
        return std::nullopt;
    }
    return rate;
}

}  // namespace

void InstallTestMusicClock()
{
    const std::optional<double> rate = TestMusicClockRate();
    if (!rate) return;
    StaffMusicClock() = [rate = *rate, start = std::optional<std::chrono::steady_clock::time_point>()]() mutable {
        const auto now = std::chrono::steady_clock::now();
        if (!start) start = now;
        const double elapsed = std::chrono::duration<double, std::milli>(now - *start).count();
        return static_cast<std::uint32_t>(elapsed * rate);
    };
}

void InstallTitleServices(rothmel::app::menu_services_t& menus)
{
    menus.set_me_flag = [](const std::u16string& name) { SetMeFlag(WideToThread(name), true); };
    GetScriptEngineHooks().script_api_groups.push_back(RegisterTitleScriptFunctions);
    InstallTestMusicClock();
}
