// A hold on the story scene's script: while the count is above 0 the scene keeps running its
// presentation when it is updated but does not resume its waiting script (a screen above the
// scene, the camp, updates it that way).
#pragma once
#include <cstdint>

std::int32_t& SceneResumeHold();
