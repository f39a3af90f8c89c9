// What the barn plays when a companion is developed: a white flash over the screen, and two
// rising bursts where the companion's figure stands (in a battle only three sounds, since the
// battle's field holds the screen).
#pragma once

namespace rothmel::camp {

class system_t;

class buildup_effect_t {
public:
    void play(system_t& system) const;

protected:
    ~buildup_effect_t() = default;
};

}  // namespace rothmel::camp
