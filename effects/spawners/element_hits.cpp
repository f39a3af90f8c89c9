/*
 * Picks a hit effect by element number and repeats it in a row along the x axis. All hit functions
 * share one signature, so the row code needs just a function pointer and passes each hit its own
 * position, strength and delay. Each function scales the strength to suit its effect and applies
 * the delay to what it spawns. Rows add further sounds, played at once and not per hit.
 */
#include "effects/spawners/element_hits.h"

#include <algorithm>
#include <vector>

#include "effects/classes/molotov.h"
#include "effects/classes/wind.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/aura_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/eruption_spawners.h"
#include "effects/spawners/ice_bursts.h"
#include "effects/spawners/thunder_strikes.h"

namespace {

using element_hit_t = void (*)(const D3DXVECTOR3&, float, double);

// Null marks a number without a hit, such as 5, and makes the caller do nothing.
element_hit_t HitOf(std::int32_t element)
{
    switch (element) {
        case 1: return ElementHitFire;
        case 2: return ElementHitWind;
        case 3: return ElementHitSonic;
        case 4: return ElementHitThunder;
        case 6: return ElementHitEarth;
        case 7: return ElementHitIce;
        default: return nullptr;
    }
}

struct row_sound_t {
    const char16_t* name;
    std::int32_t volume;
};

struct row_sounds_t {
    std::vector<row_sound_t> two;    // from a count of 2
    std::vector<row_sound_t> three;  // then from a count of 3
};

// The lists are built on the first call and live as long as the program, so the returned reference
// stays valid. The default is ice, which only 7 reaches because HitOf has already turned other
// numbers away; a new element needs a case in both switches.
const row_sounds_t& RowSounds(std::int32_t element)
{
    static const row_sounds_t kFire{{{u"ef704", 100}}, {{u"ef703", 100}, {u"ef077", 90}}};
    static const row_sounds_t kWind{{{u"ef933", 100}},
                                    {{u"ef060", 100}, {u"ef061", 100}, {u"ef082", 100}, {u"ef077", 90}}};
    static const row_sounds_t kSonic{{{u"ef121", 100}}, {{u"ef077", 90}}};
    static const row_sounds_t kThunder{{{u"ef153", 100}, {u"ef931", 100}, {u"ef930b", 95}}, {{u"ef803", 100}}};
    static const row_sounds_t kEarth{{{u"ef073", 100}, {u"ef810", 100}, {u"ef803", 100}, {u"ef806", 100}},
                                     {{u"ef077", 90}}};
    static const row_sounds_t kIce{{{u"ef806", 100}, {u"ef803", 100}}, {{u"ef382", 90}}};
    switch (element) {
        case 1: return kFire;
        case 2: return kWind;
        case 3: return kSonic;
        case 4: return kThunder;
        case 6: return kEarth;
        default: return kIce;
    }
}

void PlayRowSounds(const std::vector<row_sound_t>& sounds)
{
    for (const row_sound_t& sound : sounds) PlaySE(sound.name, sound.volume, 0.0);
}

void PlayPair(const char16_t* first, const char16_t* second, double delay)
{
    PlaySE(first, 100, delay);
    PlaySE(second, 100, delay);
}

}  // namespace

void ElementHitFire(const D3DXVECTOR3& position, float strength, double delay)
{
    const float b = 0.8f * strength + 0.1f;
    auto* fire =
        new efEffect::CFire(position, b / 7.0f, 3.0f * b, 10, 0xA0C85032u, 0xC8F0321Fu, true, 0.035, 1.4, b, b);
    // The delay is applied through the elapsed time after construction, while the sonic hit passes
    // it to its constructor.
    fire->Elapsed = -delay;
    PlayPair(u"ef063", u"ef064", delay);
}

void ElementHitWind(const D3DXVECTOR3& position, float strength, double delay)
{
    const float a = strength + 0.1f;
    for (int i = 0; i < 3; ++i) {
        // The cuts and their sounds fall together at 0, 0.09 and 0.18 s after the delay.
        const double d = delay + 0.09 * i;
        SpawnWindCut(position, a, d);
        PlaySE(u"ef105", 100, d);
    }
}

void ElementHitSonic(const D3DXVECTOR3& position, float strength, double delay)
{
    new efEffect::CWindSonic(position, true, 0.6f, delay, 1.1f * strength + 0.3f);
    PlayPair(u"ef933", u"ef810", delay);
}

void ElementHitThunder(const D3DXVECTOR3& position, float strength, double delay)
{
    // A strength of 5 gives a scale of 1.5 and a spacing of 3.
    const float c = 0.28f * strength + 0.1f;
    thunder_strike_t strike;
    strike.grid = 2;
    strike.scale = c;
    strike.secondColour = false;
    strike.diamond = true;
    strike.ballFactor = 1.0f;
    strike.spacing = 2.0f * c;
    strike.centreBallOnly = true;
    strike.delay = delay;
    SpawnThunderStrike(position, strike);
    PlayPair(u"ef153", u"ef931", delay);
}

void ElementHitEarth(const D3DXVECTOR3& position, float strength, double delay)
{
    SpawnCrushBreak(position, 1.5f * strength + 3.0f, delay);
    PlayPair(u"ef060", u"ef061", delay);
}

void ElementHitIce(const D3DXVECTOR3& position, float strength, double delay)
{
    const float a = 0.2f * strength + 0.1f;
    SpawnIceBurst(position, 1.0f, 4.0f * a, delay, 0.6f * a, 0.9f * a, 0.0f);
}

void SpawnElementHits(const D3DXVECTOR3& position, float strength, std::int32_t element, std::int32_t count)
{
    const element_hit_t hit = HitOf(element);
    if (hit == nullptr) return;
    hit(position, strength, 0.0);
    // A single hit ends here, with only the sounds the hit itself plays.
    if (count < 2) return;
    // The spacing never drops below 4: a strength of 2 puts hits at 4, 8 and 12 on either side, a
    // strength of 6 at 6, 12 and 18.
    const float step = std::max(4.0f, strength);
    const auto pair = [&](float steps, float share, double delay) {
        const D3DXVECTOR3 side(steps * step, 0.0f, 0.0f);
        hit(position + side, share * strength, delay);
        hit(position - side, share * strength, delay);
    };
    pair(1.0f, 0.9f, 0.18);
    // A count of 2 already brings two pairs, five hits in all. Any count from 3 up gives seven,
    // each pair later and weaker than the one before.
    pair(2.0f, 0.8f, 0.36);
    if (count >= 3) pair(3.0f, 0.7f, 0.54);
    const row_sounds_t& sounds = RowSounds(element);
    PlayRowSounds(sounds.two);
    if (count >= 3) PlayRowSounds(sounds.three);
}

void SpawnWindCut(const D3DXVECTOR3& position, float size, double delay)
{
    const float rotation = kEffectTwoPi * DrawUnit();
    const PrimitiveDesc desc(position, D3DXVECTOR2(0.0f, 0.15f * size), 0xC8FFFFFFu, {0.0f, 0.0f, 1.0f, 1.0f},
                             rotation);
    if (CBillboard* cut = StartParticle(u"ball_03", new CBillboard(desc, 0.25, 5), delay)) {
        // The cut opens from no width to three sizes while its height shrinks to 0, so it ends as
        // a vanishing line.
        SizeTo(*cut, 3.0f * size, 0.0f);
        Envelope(*cut, 0.1f, 0.7f);
    }
    // The streak does not depend on the cut having registered, and its delay is set here because
    // the call takes none.
    if (CPrimitive* streak = SpawnWindStreak(position, 0xC8FFFFFFu, 0.5, 0.8f * size, 2.0f * size, 2))
        streak->Elapsed = -delay;
}
