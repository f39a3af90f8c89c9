// The cockpit's standard panels and its caption requests.
#include "presentation/hud/caption_drawer.h"
#include "presentation/hud/hp_drawer.h"
#include "presentation/hud/value_drawers.h"
#include "presentation/interface/cockpit.h"

namespace rothmel::Interface {

// Needs the core, and without one makes nothing, so every panel pointer must still be tested
// before use. A second call replaces all the panels made here.
void cockpit_t::make_drawers(std::int32_t portrait_actor, std::int32_t level, const drawer_values_t& values,
                             const drawer_values_t& maxima, std::int32_t floor)
{
    if (core == nullptr)
        return;
    pc_drawer = make_pre_shared<pc_drawer_t>(*core, portrait_actor, level, values.hp, maxima.hp, true);
    mp_drawer = make_pre_shared<mp_drawer_t>(*core, values.mp, maxima.mp, true);
    tp_drawer = make_pre_shared<tp_drawer_t>(*core, values.tp, maxima.tp, true);
    floor_drawer = make_pre_shared<floor_drawer_t>(*core, floor, true);
    // The index is the band number that show_caption uses: 0 narrow, 1 wide.
    captions[0] = make_pre_shared<caption_drawer_t>(*core, false);
    captions[1] = make_pre_shared<caption_drawer_t>(*core, true);
}

void cockpit_t::show_caption(const basic_string_t<char16_t>& first, const basic_string_t<char16_t>& second,
                             const std::weak_ptr<const void>& token, std::int32_t band)
{
    // A wide caption first takes its first text out of the narrow drawer, so the same words do not
    // stand in both.
    if (band == 1 && captions[0])
        captions[0]->drop_text(first);
    // Must come before the lookup, as the band is used directly as an array index.
    if (band != 0 && band != 1)
        return;
    const std::shared_ptr<caption_drawer_t>& caption = captions[band];
    if (!caption || (first.empty() && second.empty()))
        return;
    caption->request(caption_request_t{first, second, band == 1, token});
}

}  // namespace rothmel::Interface
