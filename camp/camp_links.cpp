#include "camp/camp_links.h"

#include <algorithm>

#include "base/debug_log.h"
#include "battle/text/battle_texts.h"
#include "platform/codepage.h"

namespace rothmel::camp {

camp_links_t& CampLinks()
{
    static camp_links_t links;
    return links;
}

std::string CampLogText(std::u16string_view text)
{
    const int length = static_cast<int>(std::min<std::size_t>(text.size(), 0x7fffffff));
    const int size = platform::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    platform::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), size, nullptr, nullptr);
    return out;
}

void PlayCampSound(std::u16string_view name)
{
    // The log tells which feedback the player was given (the tests run without a sound card).
    DebugPrintf("Camp: sound %s", CampLogText(name).c_str());
    if (const auto& play = CampLinks().play_sound) play(name);
}

bool ShowCampNotice(core::core_t& core, const std::u16string& text, std::function<void()> on_close)
{
    const auto& show = CampLinks().show_notice;
    DebugPrintf("Camp: notice \"%s\"", CampLogText(text).c_str());
    if (show && show(core, text, on_close)) return true;
    // What was to follow the box must not be lost with it.
    if (on_close) on_close();
    return false;
}

std::u16string CampText(std::int32_t group, std::int32_t id, std::int32_t element)
{
    const auto& text = battle::bttext_wide_text(battle::bttext_get_indexed(group, id, element));
    return std::u16string(text.view());
}

}  // namespace rothmel::camp
