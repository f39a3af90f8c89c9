/*
 * Steps the shared fades in list order and erases each finished or empty one in place.
 */
#include "framework/fade_list.h"

namespace rothmel {

std::list<fade_t>& FadeList()
{
    static std::list<fade_t> list;
    return list;
}

void StepFadeList()
{
    auto& list = FadeList();
    for (auto fade = list.begin(); fade != list.end();)
        fade = !*fade || (*fade)() ? list.erase(fade) : std::next(fade);
}

}  // namespace rothmel
