// The global fade list: fades that the scene draw steps once per frame. A fade answers true when
// it has finished; finished and empty fades are dropped.
#pragma once
#include <functional>
#include <list>

namespace rothmel {

using fade_t = std::function<bool()>;

std::list<fade_t>& FadeList();
void StepFadeList();

}  // namespace rothmel
