#include "camp/camp_links.h"

#include "battle/text/battle_texts.h"

namespace rothmel::camp {

camp_links_t& CampLinks()
{
    static camp_links_t links;
    return links;
}

void PlayCampSound(std::u16string_view name)
{
    if (const auto& play = CampLinks().play_sound) play(name);
}

bool ShowCampNotice(core::core_t& core, const std::u16string& text, std::function<void()> on_close)
{
    const auto& show = CampLinks().show_notice;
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
