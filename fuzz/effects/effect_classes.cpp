// The effect classes driven by untrusted values: the bytes pick classes and spawners and
// their arguments (NaN, infinities, huge counts and times included), then four seconds of 1/60 s
// frames run on the recording device. Nothing may crash or hang, and the live particles stay
// under a bound. Every effect class and spawner has its row in the table.
#include <cstdlib>
#include <functional>
#include <vector>

#include "effect_frames.h"
#include "effects/classes/area_healing.h"
#include "effects/classes/arrow.h"
#include "effects/classes/black_hole.h"
#include "effects/classes/blizzard.h"
#include "effects/classes/byako.h"
#include "effects/classes/catastrophe.h"
#include "effects/classes/combo.h"
#include "effects/classes/critical_hit.h"
#include "effects/classes/crush.h"
#include "effects/classes/cure.h"
#include "effects/classes/curse_rain.h"
#include "effects/classes/cutin.h"
#include "effects/classes/dark_magic.h"
#include "effects/classes/downer.h"
#include "effects/classes/drain.h"
#include "effects/classes/enchant.h"
#include "effects/classes/explode.h"
#include "effects/classes/explosion.h"
#include "effects/classes/falling_strike.h"
#include "effects/classes/field_markers.h"
#include "effects/classes/finishers.h"
#include "effects/classes/fire_breath.h"
#include "effects/classes/fire_shot.h"
#include "effects/classes/fire_spear.h"
#include "effects/classes/fire_storm.h"
#include "effects/classes/fireball.h"
#include "effects/classes/galaxy_ball.h"
#include "effects/classes/glaciation.h"
#include "effects/classes/ground_flame.h"
#include "effects/classes/hakuto.h"
#include "effects/classes/heal.h"
#include "effects/classes/healing.h"
#include "effects/classes/ice_needle.h"
#include "effects/classes/ice_wall.h"
#include "effects/classes/iceberg.h"
#include "effects/classes/impact_wave.h"
#include "effects/classes/knife_skill.h"
#include "effects/classes/laser_curse.h"
#include "effects/classes/light_beam.h"
#include "effects/classes/lightning_volt.h"
#include "effects/classes/lime_bomb.h"
#include "effects/classes/machine_gun.h"
#include "effects/classes/molotov.h"
#include "effects/classes/morning_shot.h"
#include "effects/classes/needle_thrust.h"
#include "effects/classes/poison.h"
#include "effects/classes/projectile.h"
#include "effects/classes/reppa.h"
#include "effects/classes/resonance.h"
#include "effects/classes/revival.h"
#include "effects/classes/ring_column.h"
#include "effects/classes/rotate_blow.h"
#include "effects/classes/sakura.h"
#include "effects/classes/shear_hit.h"
#include "effects/classes/sheena_bomb.h"
#include "effects/classes/skill_hit.h"
#include "effects/classes/slash.h"
#include "effects/classes/smoke.h"
#include "effects/classes/special_fire.h"
#include "effects/classes/spider_web.h"
#include "effects/classes/square_trap.h"
#include "effects/classes/status.h"
#include "effects/classes/status_clouds.h"
#include "effects/classes/sword_skill.h"
#include "effects/classes/thrust.h"
#include "effects/classes/thunder.h"
#include "effects/classes/thunder_beam.h"
#include "effects/classes/thunder_bomb.h"
#include "effects/classes/trap.h"
#include "effects/classes/upper.h"
#include "effects/classes/upper_hit.h"
#include "effects/classes/wind.h"
#include "effects/classes/wind_blade.h"
#include "effects/classes/world_end.h"
#include "effects/classes/yinyang.h"
#include "effects/framework/effect_camera_curve.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/effect_task.h"
#include "effects/framework/sound_effect.h"
#include "effects/framework/vertex_manager.h"
#include "effects/spawners/arrow_trail.h"
#include "effects/spawners/aura_spawners.h"
#include "effects/spawners/ball_rain.h"
#include "effects/spawners/bolt_strikes.h"
#include "effects/spawners/element_colours.h"
#include "effects/spawners/element_hits.h"
#include "effects/spawners/eruption_spawners.h"
#include "effects/spawners/fire_smoke_spawners.h"
#include "effects/spawners/fire_spirals.h"
#include "effects/spawners/flare_bursts.h"
#include "effects/spawners/hit_spawners.h"
#include "effects/spawners/ice_bursts.h"
#include "effects/spawners/ice_spawners.h"
#include "effects/spawners/impact_bursts.h"
#include "effects/spawners/impact_patterns.h"
#include "effects/spawners/impact_spawners.h"
#include "effects/spawners/magic_circle.h"
#include "effects/spawners/paper_whirl.h"
#include "effects/spawners/petal_spawners.h"
#include "effects/spawners/seal_spawners.h"
#include "effects/spawners/slash_impacts.h"
#include "effects/spawners/status_rings.h"
#include "effects/spawners/thunder_strikes.h"
#include "effects/spawners/tube_models.h"
#include "effects/spawners/whirl_spawners.h"
#include "graphics/device/d3d_application.h"
#include "platform/gfx/gfx_log.h"
#include "platform/gfx/recording_backend.h"
#include "recording_device.h"
#include "value_reader.h"

namespace {

// A single ceiling for the whole run: up to eight rows fire before the first frame and their
// particles add up, so eight equal rows could use 50,000 each. Many rows below pass a count as an
// unclamped word, which means the called effect code has to keep the number down, not this table.
constexpr std::size_t kMaxLiveParticles = 400000;

// Adds to the common value reader the one thing these rows need beyond it, a whole request made
// from input values. The inherited constructors take the fuzzer's bytes and size as they are. Rows
// get the reader by reference, since each read has to go on from where the one before it stopped.
class reader_t : public fuzz_value_reader_t {
public:
    using fuzz_value_reader_t::fuzz_value_reader_t;
    // Builds a request one statement per field, which fixes the order in which the input is used
    // up. A field put in the middle would shift the meaning of every later byte of a stored input,
    // so a new one belongs after param3. The values are not clamped: startTime and scale may come
    // out negative, infinite or NaN.
    EffectRequest request()
    {
        // The request's number, target, length and direction3 are not read here, so they keep what
        // EffectRequest's own initialisation gives them. The row for SpawnMachineGunHit needs a
        // length and reads it for itself after this call returns.
        EffectRequest r;
        r.startTime = number();
        r.position = point();
        r.angle = number();
        r.scale = number();
        // A whole word, not a remainder, so a receiver that picks a case by variant also meets
        // numbers that belong to none of its cases.
        r.variant = word();
        r.param1 = number();
        r.param2 = number();
        r.param3 = number();
        return r;
    }
};

// Effects handed back unregistered, owned here as a field object would own them.
std::vector<CEffect*> owned;

// Takes over an effect that came back unregistered. The pointer must not be null, as it is used
// unchecked, and must be handed in only once: a second entry for the same effect would be deleted
// twice. From here the effect leaves either through DropFinished, once it is no longer registered,
// or through the cleanup at the end of the run.
void Own(CEffect* task)
{
    // Set before registering, so there is no moment at which the task is listed without it. The
    // vector holds a raw pointer and DropFinished still asks the effect a question after its end,
    // so the object has to outlive its own finish. The |= leaves the flags set by the constructor
    // in place.
    task->Flags |= kTaskKeepAfterFinish;
    // Registration is also what keeps the effect in the vector: DropFinished takes an unregistered
    // entry as finished, so one stored without this call would be deleted at the first sweep.
    task->RegisterTask(kRegisterSlot);
    owned.push_back(task);
}

// Handed to RunEffectFrames as its callback, so that ended effects are freed during the run and
// not all at the end. It deletes objects and shortens the vector, so it must not be called while
// something else is walking that vector.
void DropFinished()
{
    // The predicate does the deleting, which works because erase_if applies it exactly once to
    // each element. A true answer removes the pointer in the same sweep, so no dead pointer is
    // left for the next one. An empty vector is fine: the predicate is not called.
    std::erase_if(owned, [](CEffect* task) {
        // A registered effect is still in use by the task list, so deleting it here would leave
        // that list with a dangling entry. It stays until a later sweep finds it unregistered or
        // the run ends.
        if (task->Registered()) return false;
        delete task;
        return true;
    });
}

// A field marker owned here, moved, sized, recoloured and switched once as its owner might.
void FuzzMarkerSetters(reader_t& in, CEffect* marker)
{
    // Owning comes first, so the setters below act on an effect that is already registered, as
    // they would on a live marker. They are called through CEffect, which lets one helper serve
    // the circle trap, the twinkle, the smoke test, the encounter and the barrier rows. The caller
    // must not keep or delete the marker afterwards.
    Own(marker);
    marker->SetPosition(in.point());
    marker->SetParam(in.number());
    marker->SetColor(in.word());
    // The whole word becomes a signed value, so beside 0 and 1 the marker also gets large and
    // negative states: 0xFFFFFFFF arrives as -1.
    marker->SetActive(static_cast<std::int32_t>(in.word()));
}

using maker_t = std::function<void(reader_t&)>;

// The table of things to start. A row's position is its number in stored inputs: byte 3 picks the
// CExplode row, counting from 0. New rows therefore go at the end, since one put in the middle
// would renumber those behind it. A row must take its values from the reader alone, so that the
// same bytes give the same arguments in each run.
const std::vector<maker_t>& Makers()
{
    // Built on the first call and kept. A row that uses a plain new or a Spawn call keeps no
    // pointer, as the task list holds the effect; one whose effect comes back unregistered has to
    // pass it to Own, or nothing would run or free it. Reads in separate statements happen in that
    // order, while C++ leaves the order open inside one argument list, so there the compiler
    // decides which argument gets which bytes.
    static const std::vector<maker_t> makers = {
        [](reader_t& in) { new efEffect::CSmoke(in.point(), in.number(), in.word(), nullptr, in.number(), in.number(), in.number()); },
        [](reader_t& in) { new efEffect::CSmokeBall(in.point(), in.number()); },
        [](reader_t& in) { new efEffect::CConcentrate(in.point(), in.word(), in.byte() % 18, in.number(), in.number(), in.number(), in.number()); },
        [](reader_t& in) {
            // An even byte means true in this form, so 6 gives true and 7 gives false. The sixth
            // argument is held at true, so this row does not vary it.
            new efEffect::CExplode(in.point(), in.number(), in.byte() % 2 == 0, in.word(), in.word(), true, in.number(), in.number(), in.number());
        },
        [](reader_t& in) { SpawnExplosion(in.point(), in.word(), in.number()); },
        [](reader_t& in) { new efEffect::CUpper(in.point(), in.word(), in.number(), in.byte() % 2 == 0, in.byte() % 18, in.number()); },
        [](reader_t& in) { SpawnUpperWavesLow(in.point(), in.number()); },
        [](reader_t& in) { SpawnHitBurst(in.point(), in.word(), in.number(), in.number(), in.number(), in.number()); },
        [](reader_t& in) { SpawnHitSparks(in.point(), in.word(), in.number(), in.byte(), in.number(), in.number(), in.number()); },
        [](reader_t& in) { SpawnRingFlash(in.point(), in.word(), in.number(), in.byte() % 16, in.number(), in.number()); },
        [](reader_t& in) { SpawnTripleSlash(in.point(), in.number(), in.number()); },
        [](reader_t& in) { SpawnBloodSprayCore(in.point(), in.number()); },
        [](reader_t& in) { SpawnElementImpactWithSound(in.request()); },
        [](reader_t& in) { SpawnElementBurstFromRequest(in.request()); },
        [](reader_t& in) { SpawnPulseAuraRing(in.point(), static_cast<std::int32_t>(in.word()), in.number(), in.number()); },
        [](reader_t& in) { SpawnElementAuraRing(in.point(), static_cast<std::int32_t>(in.word()), in.number(), in.number()); },
        [](reader_t& in) { SpawnHomingCross(in.point(), in.point(), in.word(), in.number(), in.number()); },
        [](reader_t& in) { Own(new efEffect::CGroundFlame(in.request(), in.word(), in.byte() % 2 == 0)); },
        [](reader_t& in) { SpawnBallRain(in.point(), in.number(), in.word(), in.byte() % 18, in.number()); },
        [](reader_t& in) { SpawnStatusEffect(in.point(), in.word(), in.number(), in.number(), in.word(), in.byte() % 18); },
        [](reader_t& in) { new efEffect::CMagicSquare(in.point(), in.word(), in.number(), in.number(), in.number()); },
        [](reader_t& in) { new efEffect::CSkill(in.point(), in.word(), in.number(), in.number(), in.number()); },
        [](reader_t& in) { new efEffect::CTornado(in.point(), in.number(), in.number()); },
        [](reader_t& in) { new efEffect::CMoveTornado(in.point(), in.number(), in.number(), in.number(), in.number()); },
        [](reader_t& in) { new efEffect::CWindSonic(in.point(), in.byte() % 2 == 0, in.number(), in.number(), in.number()); },
        [](reader_t& in) { new efEffect::CThunder(in.point(), in.number(), in.number(), in.number()); },
        [](reader_t& in) { new efEffect::CThunderVolt(in.point(), 0, in.number(), in.number(), in.number()); },
        [](reader_t& in) { Own(NewIceNeedle(in.request())); },
        [](reader_t& in) { Own(LaunchFireShoot(in.request(), in.word(), in.byte() % 2 == 0, in.byte() % 2 == 0)); },
        [](reader_t& in) { Own(new efEffect::CFireBall(in.point(), in.word(), in.number(), in.number(), in.number(), in.number())); },
        [](reader_t& in) { Own(new efEffect::CFireBreath2(in.point(), in.word(), in.number(), in.number(), in.number(), in.number())); },
        [](reader_t& in) { Own(new efEffect::CRotateFireBall(in.point(), in.number(), in.number(), in.number())); },
        [](reader_t& in) { SpawnFireBreath(in.point(), in.point(), in.number(), static_cast<std::int32_t>(in.word()), in.number()); },
        [](reader_t& in) { new efEffect::CFireBreath(in.point(), in.point(), in.number(), in.word(), in.number()); },
        [](reader_t& in) { Own(LaunchFireBurst(in.request(), in.word())); },
        [](reader_t& in) { Own(NewIceSpecial(in.request())); },
        [](reader_t& in) { Own(NewBlizzard(in.request())); },
        [](reader_t& in) {
            // The second argument stays true and only the third is drawn from the input. The
            // NewBlizzard row above reaches blizzards through a request instead, and hands its
            // result to Own.
            new efEffect::CBlizzard(in.point(), true, in.byte() % 2 == 0, in.number(), in.number(), in.number(), in.number());
        },
        [](reader_t& in) { SpawnBlizzardStorm(in.point(), in.number()); },
        [](reader_t& in) { SpawnFrostVortex(in.point(), in.number()); },
        [](reader_t& in) { Own(SpawnLightningVolt(in.request(), false)); },
        [](reader_t& in) { SpawnRailgun(in.request()); },
        [](reader_t& in) { new efEffect::CBlackHole(in.point(), in.number(), in.number(), in.number()); },
        [](reader_t& in) { SpawnElementSphere(in.point(), static_cast<std::int32_t>(in.word()), in.number()); },
        [](reader_t& in) { SpawnElementHalo(in.point(), static_cast<std::int32_t>(in.word()), in.number()); },
        [](reader_t& in) { SpawnArrowTrail(in.point(), in.point(), in.number(), in.number(), {in.number(), in.number(), in.number(), in.number()}); },
        [](reader_t& in) { SpawnArrowTrailCore(in.point(), in.point(), in.number(), {in.number(), in.number(), in.number(), in.number()}); },
        [](reader_t& in) { new efEffect::CFireStorm(in.point(), in.byte() % 2 == 0, in.number()); },
        [](reader_t& in) {
            // The input chooses between two known names instead of supplying text, so its bytes go
            // to the motion and not to names that lead nowhere. Both are string literals, which
            // live as long as the program, so the pointer stays valid however long the stone
            // flies.
            const char16_t* stone = in.byte() % 2 == 0 ? u"effect\\space_stone01" : u"effect\\space_stone02";
            new efEffect::CCatasStone(stone, in.point(), in.point(), in.number(), in.number(), in.number());
        },
        [](reader_t& in) { new efEffect::CSpFire(in.point(), in.number(), 0.0f, in.number(), in.number(), in.number()); },
        [](reader_t& in) { new efEffect::CSpecialFire(in.point(), in.number(), in.number()); },
        [](reader_t& in) {
            // The remainder of 18 keeps this argument within 0 to 17, the range also used for the
            // value called layer in the SpawnTubeRing row: byte 40 gives 4. The byte after it is
            // passed whole, from 0 to 255, and the word before it is not limited at all.
            SpawnDebris(u"stone_01", in.point(), in.number(), in.number(), in.number(), in.word(), in.byte() % 18, in.byte(),
                        in.byte() % 2 == 0, in.number());
        },
        [](reader_t& in) { SpawnExplosionSprites(in.point(), in.byte() % 2 == 0, in.number(), in.number(), in.number()); },
        [](reader_t& in) {
            // The second argument is the bare remainder, 0 or 1, while the last one is compared
            // with 0 and so is true for an even byte. The two forms give opposite results for the
            // same byte.
            SpawnFireBurst(in.point(), in.byte() % 2, in.number(), in.number(), in.number(), in.byte() % 2 == 0);
        },
        [](reader_t& in) { PlaySpecialFireAtCamera(in.request()); },
        [](reader_t& in) { new efEffect::CCombo(in.point(), in.word(), in.word(), in.byte(), in.byte() % 18, in.number()); },
        [](reader_t& in) {
            // The pointer is used only within this row. No frame has run yet, so the aria cannot
            // have ended in between; once frames run, the task list may free it, so it must not be
            // stored. The second argument is fixed at 0.
            auto* aria = new efEffect::CAria(in.point(), 0, in.word(), in.word(), in.word(), in.number(), in.number());
            aria->SetParam(in.number());
            // Called right after construction, before the aria has had a single frame, with a
            // value from the whole signed range. The effect has to cope with a change of state
            // that comes before it has drawn anything.
            aria->SetActive(static_cast<int>(in.word()));
            aria->SetFlag(in.byte() % 2 == 0, 0);
        },
        [](reader_t& in) { PlayAriaFromRequest(in.request()); },
        [](reader_t& in) {
            // The one row that starts no effect. It checks the text built from two numbers, and
            // these cover the full signed range, negatives included, so the name is tried with far
            // more than the numbers that have pictures.
            const auto number = static_cast<std::int32_t>(in.word());
            const auto letter = static_cast<std::int32_t>(in.word());
            const std::u16string name = CutInPictureName(number, letter, in.byte() % 2 == 0);
            // The name is meant to stay a plain picture name, whatever the numbers are. A ".." or
            // a "/" in it would let a number reach outside the picture folder, so either one ends
            // the process, which the fuzzer records as a crash together with the input that caused
            // it.
            if (name.find(u"..") != std::u16string::npos || name.find(u'/') != std::u16string::npos) std::abort();
        },
        [](reader_t& in) {
            // Number, letter and second are read in three statements because they have the same
            // type: if they were swapped by the order of evaluation, nothing would show it, but a
            // stored input would show another picture.
            const auto number = static_cast<std::int32_t>(in.word());
            const auto letter = static_cast<std::int32_t>(in.word());
            const auto second = static_cast<std::int32_t>(in.word());
            // The pair in braces is read left to right, as C++ fixes the order inside a braced
            // list, though not where the list falls among the other arguments. The 0 after it is
            // fixed, and the last two arguments are true for even bytes.
            new efEffect::CCutIn(number, letter, second, in.number(), in.point(), {in.number(), in.number()}, 0,
                                 in.byte() % 2 == 0, in.byte() % 2 == 0);
        },
        [](reader_t& in) {
            PlayCutIn(static_cast<std::int32_t>(in.word()), static_cast<std::int32_t>(in.word()), in.number(),
                      static_cast<std::int32_t>(in.word()), in.byte() % 2 == 0);
        },
        [](reader_t& in) { new efEffect::CHitThrust2(in.point(), in.point(), in.byte() % 2 == 0, in.number()); },
        [](reader_t& in) { new efEffect::CBubblePoison(in.point(), in.point(), in.word(), in.number()); },
        [](reader_t& in) { Own(new efEffect::CFlareBurst(in.point(), in.number(), in.number(), in.number(), in.number())); },
        [](reader_t& in) { SpawnSparkBallBurst(in.request()); },
        [](reader_t& in) { SpawnIceThrust(in.request()); },
        [](reader_t& in) { SpawnRisingColumn(in.request()); },
        [](reader_t& in) { SpawnBloodSplash(in.point(), in.number()); },
        [](reader_t& in) { SpawnBloodBurst(in.point(), in.number()); },
        [](reader_t& in) { new efEffect::CIbukiSkill1(in.point(), in.word(), in.number(), in.number()); },
        [](reader_t& in) { new efEffect::CRotateHit(in.point(), in.word(), in.number(), in.number()); },
        [](reader_t& in) {
            // The row reads its values into locals first, as three of them are plain floats in a
            // row and one argument is an optional pointer that needs an object to point at.
            const D3DXVECTOR3 at = in.point();
            // The commas here separate declarations, not arguments, so start, end and rotation are
            // read strictly from left to right. The later rows with several names in one
            // declaration rely on the same rule.
            const float start = in.number(), end = in.number(), rotation = in.number();
            const std::uint32_t colour = in.word();
            // Read even when the next byte turns it down, so both choices take the same values
            // from the input and a change of that byte does not shift what follows. The object
            // lives only until the row returns, so the pointer to it is good for the length of the
            // call.
            const D3DXVECTOR3 direction = in.point();
            SpawnSwirlStreak(at, start, end, rotation, colour, in.byte() % 2 == 0 ? &direction : nullptr, in.number());
        },
        [](reader_t& in) { SpawnSlashHit(in.point(), in.number()); },
        [](reader_t& in) { SpawnSkillImpactSmall(in.point(), in.byte() % 2 == 0, in.number()); },
        [](reader_t& in) { SpawnSkillImpactLarge(in.point(), in.byte() % 2 == 0, in.number()); },
        [](reader_t& in) { SpawnRotateHit(in.point()); },
        [](reader_t& in) { SpawnPiercingCones(in.point(), in.point(), in.number()); },
        [](reader_t& in) { SpawnConeVolley(in.point(), in.number()); },
        [](reader_t& in) { SpawnRotateHitBurst(in.point(), in.byte() % 2 == 0); },
        [](reader_t& in) {
            // The three points come first and in path order: start, apex, end. They are
            // independent, so the path may be a single point, run backwards or hold NaN, and code
            // that divides by its length meets a zero.
            const D3DXVECTOR3 start = in.point(), apex = in.point(), end = in.point();
            const float size = in.number(), beam = in.number(), trail = in.number();
            // Both bytes are cut to 0 to 3, so 7 gives 3. Beyond that the input has no say: values
            // outside this range are not tried on the arrow by this row.
            const auto power = static_cast<std::int32_t>(in.byte() % 4), impact = static_cast<std::int32_t>(in.byte() % 4);
            const bool blue = in.byte() % 2 == 0;
            auto* arrow = new efEffect::CArrow(start, apex, end, size, beam, trail, power, impact, blue, in.number());
            // Not a constructor argument, so it is set on the finished object. It takes effect in
            // time because the frames start only after all rows have been called.
            arrow->MapleImpact = in.byte() % 2 == 0;
        },
        [](reader_t& in) {
            using shot_t = void (*)(const D3DXVECTOR3&, const D3DXVECTOR3&, float, bool, double);
            // One row covers three functions with the same parameters. A call through a pointer
            // does not see default arguments, so all five values have to be given.
            static constexpr shot_t kShots[3] = {SpawnArrowShot1, SpawnArrowShot2, SpawnArrowShot3};
            // The choice is made before the arguments are read, and all three functions take the
            // same ones. Bytes 0, 1 and 2 give the first, second and third shot, and 3 starts over
            // with the first.
            const shot_t shot = kShots[in.byte() % 3];
            const D3DXVECTOR3 start = in.point(), end = in.point();
            const float size = in.number();
            shot(start, end, size, in.byte() % 2 == 0, in.number());
        },
        [](reader_t& in) { SpawnArrowBurst(in.point(), in.word(), in.number()); },
        [](reader_t& in) {
            // The texture name is fixed and the rest comes from the input. The sixth argument is a
            // full signed word, so zero, negative and very large values reach the constructor,
            // while the remainder of 18 bounds a later one to 0 to 17.
            new efEffect::CSakura(u"sakura", in.point(), in.number(), in.word(), in.number(), static_cast<std::int32_t>(in.word()),
                                  in.number(), in.byte() % 18, in.byte() % 2 == 0, in.number(), in.number());
        },
        [](reader_t& in) {
            // The factory is driven beside the constructor in the row above, with another texture
            // and without the flag that the constructor takes.
            NewSakura(u"leaf00", in.point(), in.number(), in.word(), in.number(), static_cast<std::int32_t>(in.word()), in.number(),
                      in.byte() % 18, in.number(), in.number());
        },
        [](reader_t& in) { SpawnMapleBurst(in.point(), in.number()); },
        [](reader_t& in) { SpawnMapleShower(in.point(), in.number(), in.number()); },
        [](reader_t& in) {
            SpawnSlashImpact(in.point(), in.byte() % 2 == 0, in.number(), in.number(), in.number(), in.number(), in.number(),
                             in.byte() % 2 == 0, in.byte() % 2 == 0);
        },
        [](reader_t& in) {
            SpawnIceImpact(in.point(), in.byte() % 2 == 0, in.number(), in.number(), in.number(), in.number(), in.number(),
                           in.byte() % 2 == 0);
        },
        [](reader_t& in) {
            // Takes the same leading values as the slash and ice rows above it, then a signed word
            // and one more number. The word is not bounded, so it may be negative.
            SpawnSparkImpact(in.point(), in.byte() % 2 == 0, in.number(), in.number(), in.number(), in.number(), in.number(),
                             in.byte() % 2 == 0, static_cast<std::int32_t>(in.word()), in.number());
        },
        [](reader_t& in) { SpawnSparkImpactBurst(in.point(), in.number()); },
        [](reader_t& in) { SpawnSmokeSpiral(in.point(), in.word(), in.number(), in.number(), in.number(), in.number()); },
        [](reader_t& in) { SpawnIceShardBurst(in.point(), in.number(), in.number()); },
        [](reader_t& in) { SpawnLightningRuns(in.point(), in.number(), in.number(), in.number()); },
        [](reader_t& in) {
            // Two flags stand among the numbers, each from its own byte, so the input can set them
            // independently of each other.
            SpawnEruption(in.point(), in.byte() % 2 == 0, in.number(), in.number(), in.byte() % 2 == 0, in.number(), in.number());
        },
        [](reader_t& in) { SpawnEruptionDiamond(in.point(), static_cast<std::int32_t>(in.word()), in.number(), in.number()); },
        [](reader_t& in) { SpawnEruptionGrid(in.point(), in.number(), in.number()); },
        [](reader_t& in) { new efEffect::CIceNeedle2(in.point(), in.point(), in.number(), in.word()); },
        [](reader_t& in) { new efEffect::CHitThrust3(in.point(), in.point(), in.number(), in.byte() % 2 == 0); },
        [](reader_t& in) { efCatalogue::SpawnSparkBurst(in.point(), in.word(), in.number()); },
        [](reader_t& in) { SpawnHitThrust(in.point(), in.number(), in.number(), in.point()); },
        [](reader_t& in) { PlayFacingStrikeA(in.point(), in.number(), in.number()); },
        [](reader_t& in) { SpawnThrustImpact(in.point(), in.number(), in.point()); },
        [](reader_t& in) { PlayFacingStrikeB(in.point(), in.number(), in.number()); },
        [](reader_t& in) { SpawnThunderThrust(in.point(), in.number(), in.number()); },
        [](reader_t& in) {
            // The pointer is needed for the two setters only. What follows relies on the trap
            // being held by the task list from its construction, as the row does not call Own.
            auto* trap = new efEffect::CSquareTrap(in.point(), in.number(), in.word());
            trap->SetParam(in.number());
            // The flag is drawn from the input, while the second argument stays 0 here as in the
            // other SetFlag calls of the table.
            trap->SetFlag(in.byte() % 2 == 0, 0);
        },
        [](reader_t& in) {
            // The flag is set before the state, the reverse of the order used for the aria above,
            // so between them the two rows cover both orders.
            auto* light = new efEffect::CFlowerLight(in.point(), in.number());
            light->SetFlag(in.byte() % 2 == 0, 0);
            light->SetActive(static_cast<int>(in.word()));
        },
        [](reader_t& in) {
            // Four unbounded numbers go in at construction and the state follows at once, so the
            // effect may be switched, even to a negative state, before its first frame.
            auto* healing = new efEffect::CAreaHealing(in.point(), in.number(), in.number(), in.number(), in.number());
            healing->SetActive(static_cast<int>(in.word()));
        },
        [](reader_t& in) { SpawnAreaHealing(in.point(), in.number(), in.number()); },
        [](reader_t& in) { SpawnLeafHealing(in.point(), in.number(), in.number()); },
        [](reader_t& in) { SpawnBlueImpact(in.point(), in.number(), in.number()); },
        [](reader_t& in) { SpawnFireImpact(in.point(), in.number(), in.number()); },
        [](reader_t& in) { SpawnBlueStrike(in.point(), in.number(), in.number()); },
        [](reader_t& in) { SpawnFireStrike(in.point(), in.number(), in.number()); },
        [](reader_t& in) { SpawnRedBurst(in.point(), in.number()); },
        [](reader_t& in) { SpawnCombo(in.point(), in.number(), static_cast<std::int32_t>(in.word())); },
        [](reader_t& in) { PlayBallHitBurst(in.request()); },
        [](reader_t& in) { new efEffect::CTwinkleBom(in.point(), in.word(), in.number(), in.number(), in.number()); },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            // Two separate bytes give the two flags, smoke first. They are read ahead of the
            // constructor call because two bools side by side could trade places without any
            // complaint from the compiler.
            const bool smoke = in.byte() % 2 == 0, orange = in.byte() % 2 == 0;
            new efEffect::CUpperHitEx(at, 0, smoke, orange, in.number(), in.number());
        },
        [](reader_t& in) { new efEffect::CUpperHitEx2(in.point(), 0, in.byte() % 2 == 0, in.number()); },
        [](reader_t& in) {
            using play_t = void (*)(const EffectRequest&);
            // The twinkle's volt is registered: what it returns needs no owner here.
            static constexpr play_t kPlays[6] = {
                PlayUpperSlash,       PlayUpperSlashWide,
                PlayThunderUpperSlash, PlayStoneBurst,
                PlayUpperSmokeColumn, [](const EffectRequest& r) { (void)PlayUpperSmokeTwinkle(r); }};
            // Six entries, so byte 5 gives the last and byte 6 the first again. The last one is a
            // small lambda because PlayUpperSmokeTwinkle returns a value and so does not fit a
            // pointer to a function returning void; without captures, a lambda converts to such a
            // pointer.
            const play_t play = kPlays[in.byte() % 6];
            play(in.request());
        },
        [](reader_t& in) {
            // The long argument list holds neighbours of equal type: two colours, two times and
            // two signed words. Reading them into named locals keeps each pair the right way
            // round, and just one read is left inside the call.
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            const std::uint32_t a = in.word(), b = in.word();
            const double lifetime = in.number(), interval = in.number();
            // The word is taken as signed and unbounded, so the wave is also asked for a maximum
            // of 0, for a negative one and for billions. With interval also free to be zero or
            // NaN, the effect's own limits are what keep the particle count down.
            const auto maximum = static_cast<std::int32_t>(in.word());
            new efEffect::CWaveImpact(at, size, a, b, lifetime, interval, maximum, static_cast<std::int32_t>(in.word()));
        },
        [](reader_t& in) { SpawnWaveImpact(in.request()); },
        [](reader_t& in) { new efEffect::CDownHitEx(in.point(), in.number()); },
        [](reader_t& in) { new efEffect::CDirImpact(in.point(), in.point(), in.number()); },
        [](reader_t& in) { SpawnOrangeImpactRings(in.point(), in.number()); },
        [](reader_t& in) { SpawnTubeFlashImpact(in.point(), in.number()); },
        [](reader_t& in) {
            // Ten values from the input are put into locals and the eleventh is read in the call.
            // The count goes through the full signed range, and both times may be zero, negative
            // or NaN, so the effect has to end and stay bounded under those too.
            const D3DXVECTOR3 at = in.point();
            const float dropSize = in.number(), bounce = in.number();
            const auto count = static_cast<std::int32_t>(in.word());
            const std::uint32_t fire = in.word(), drop = in.word();
            const bool low = in.byte() % 2 == 0;
            const double interval = in.number(), lifetime = in.number();
            const float smoke = in.number();
            new efEffect::CFire(at, dropSize, bounce, count, fire, drop, low, interval, lifetime, smoke, in.number());
        },
        [](reader_t& in) {
            // The same values as the CFire row in the same order, without the flag. The two lists
            // are separate on purpose of the read order: a change to one does not move the bytes
            // of the other.
            const D3DXVECTOR3 at = in.point();
            const float dropSize = in.number(), bounce = in.number();
            const auto count = static_cast<std::int32_t>(in.word());
            const std::uint32_t fire = in.word(), drop = in.word();
            const double interval = in.number(), lifetime = in.number();
            const float smoke = in.number();
            new efEffect::CMolotov(at, dropSize, bounce, count, fire, drop, interval, lifetime, smoke, in.number());
        },
        [](reader_t& in) {
            // The two ends are read from first to last, then the colour and the duration. Equal
            // ends and a duration of zero are possible, so a progress worked out as time over
            // duration has to hold for a zero divisor.
            const D3DXVECTOR3 from = in.point(), to = in.point();
            const std::uint32_t colour = in.word();
            const double duration = in.number();
            new efEffect::CMoveFire(from, to, colour, duration, in.number());
        },
        [](reader_t& in) {
            // Times and sizes alternate in this list, so the locals also show which of the
            // neighbouring numbers is a double and which a float.
            const D3DXVECTOR3 at = in.point();
            const std::uint32_t colour = in.word();
            const double lifetime = in.number();
            const float size = in.number();
            const double start = in.number();
            const float spread = in.number();
            SpawnFireSmoke(at, colour, lifetime, size, start, spread, in.byte() % 18, in.byte() % 2 == 0);
        },
        [](reader_t& in) {
            using burst_t = void (*)(const D3DXVECTOR3&, float);
            // Three bursts with the same parameters share a row through a pointer table. The array
            // length and the remainder below have to stay equal: a larger remainder would read
            // past the table, a smaller one would leave an entry out of reach.
            static constexpr burst_t kBursts[3] = {SpawnMolotovBurst, SpawnMolotovBurstLoud, SpawnMolotovBurstRings};
            const burst_t burst = kBursts[in.byte() % 3];
            const D3DXVECTOR3 at = in.point();
            burst(at, in.number());
        },
        [](reader_t& in) {
            // Two colours belong to this effect. The first is read into a local and the second in
            // the call, so they cannot swap.
            const D3DXVECTOR3 at = in.point();
            const float scale = in.number();
            const std::uint32_t a = in.word();
            new efEffect::CCriticalHit(at, scale, a, in.word());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const std::uint32_t colour = in.word();
            SpawnSparkBurst(at, colour, in.number());
        },
        [](reader_t& in) {
            // With both arguments of the same type, reading them in one list would leave it open
            // which point is which; the first is therefore read beforehand.
            const D3DXVECTOR3 at = in.point();
            new efEffect::CCrush(at, in.point());
        },
        [](reader_t& in) { SpawnCrush(in.request()); },
        [](reader_t& in) { new efEffect::CAzusaSkill7(in.point(), in.point(), in.number()); },
        [](reader_t& in) { SpawnAzusaSkill7(in.point(), in.number(), in.number(), in.byte() % 2 == 0); },
        [](reader_t& in) { Own(new efEffect::CYinyang(in.point(), in.number())); },
        [](reader_t& in) { SpawnEarthBlast(in.point(), in.number()); },
        [](reader_t& in) { new efEffect::CMarrikStrike(in.point(), in.number(), in.number()); },
        [](reader_t& in) { SpawnMusicNote(in.point(), static_cast<std::int32_t>(in.word()), in.number()); },
        [](reader_t& in) {
            // The return value is dropped, so the tube must already be in the task list's care.
            // The remainder keeps the sixth argument within 0 to 17.
            NewRisingTube(in.point(), in.word(), in.number(), in.number(), in.number(), in.byte() % 18, in.number(), in.number());
        },
        [](reader_t& in) { SpawnLightPillar(in.point(), in.number(), in.number()); },
        [](reader_t& in) { SpawnGroundShock(in.point(), in.number()); },
        [](reader_t& in) { new efEffect::CSkillHit10(in.point(), in.point(), in.byte() % 2 == 0, in.number()); },
        [](reader_t& in) { SpawnSkillHitPillar(in.point(), in.number(), in.number()); },
        [](reader_t& in) { SpawnSkillHitHexRing(in.point(), in.number()); },
        [](reader_t& in) { SpawnSkillHitLine(in.point(), in.number()); },
        [](reader_t& in) { SpawnFlyingBall(in.point(), in.word(), in.number(), in.number(), in.number(), in.byte() % 2 == 0); },
        [](reader_t& in) {
            // Three colours in a row are read inside one argument list. Any word will do for a
            // colour, so each order of evaluation gives valid arguments, though a stored input may
            // show its colours in another order under another compiler.
            new efEffect::CRotateAttack(in.point(), in.word(), in.word(), in.word(), in.number(), in.number(), in.number());
        },
        [](reader_t& in) { NewSpinTube(in.point(), in.word(), in.number(), in.number(), in.number(), in.number()); },
        [](reader_t& in) { SpawnRotateAttack(in.point(), in.number()); },
        [](reader_t& in) { SpawnRotateAttackPair(in.point(), in.number()); },
        [](reader_t& in) {
            // Mixes an unbounded signed word with unbounded numbers. The pointer is kept just for
            // the state set below, before any frame has had the chance to end the effect.
            auto* healing = new efEffect::CHealing(in.point(), in.number(), in.word(), static_cast<std::int32_t>(in.word()),
                                                   in.number(), in.number(), in.number());
            healing->SetActive(static_cast<int>(in.word()));
        },
        [](reader_t& in) { new efEffect::CPointCure(in.point(), in.word(), in.byte() % 2 == 0, in.number(), in.number()); },
        [](reader_t& in) { SpawnHealingLoop(in.point(), in.number()); },
        [](reader_t& in) { SpawnBlueHealing(in.point(), in.number(), in.number()); },
        [](reader_t& in) { SpawnPurpleHealing(in.point(), in.number(), in.number()); },
        [](reader_t& in) { SpawnLightColumn(in.point(), in.number(), in.number()); },
        [](reader_t& in) {
            // Width and yaw are floats with a double between them. The order of the statements is
            // the order in which the input is used, so they must not be rearranged for looks.
            const D3DXVECTOR3 at = in.point();
            const float width = in.number();
            const double duration = in.number();
            const float yaw = in.number();
            new efEffect::CLaser(at, width, duration, yaw, in.number());
        },
        [](reader_t& in) { PlayLaser(in.request()); },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            new efEffect::CLastCurse(at, in.number());
        },
        [](reader_t& in) { PlayLastCurse(in.request()); },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnSummonFlare(at, in.number());
        },
        [](reader_t& in) { SpawnCrushBreak(in.point(), in.number(), in.number()); },
        [](reader_t& in) { SpawnRockDiamond(in.point(), in.number()); },
        [](reader_t& in) { SpawnRockDiamondLarge(in.point(), in.number()); },
        [](reader_t& in) { SpawnShingaryusen(in.point(), in.number()); },
        [](reader_t& in) {
            const D3DXVECTOR3 centre = in.point();
            const float phase = in.number();
            // Here an odd byte means true, the reverse of the "% 2 == 0" form used in many other
            // rows: byte 0 gives false here and true there. Turning one form into the other would
            // flip the flag in each stored input that reaches the row.
            const bool blue = (in.byte() & 1u) != 0;
            const bool plain = (in.byte() & 1u) != 0;
            const double duration = in.number();
            const float width = in.number();
            new efEffect::CThunderBeam(centre, phase, blue, plain, duration, width, in.number());
        },
        [](reader_t& in) { SpawnBlueThunderBeam(in.request()); },
        [](reader_t& in) {
            const D3DXVECTOR3 centre = in.point();
            new efEffect::CThunderBomb(centre, in.number());
        },
        [](reader_t& in) { Own(NewPlanetThunderSpark(in.request())); },
        [](reader_t& in) {
            // The trap comes back unregistered, so its public fields can be set before
            // FuzzMarkerSetters registers it. From that call on the vector owns it.
            const D3DXVECTOR3 at = in.point();
            auto* trap = new efEffect::CCircleTrap(at, in.number());
            // The full signed range goes in, so the drawing code has to accept a render type that
            // it does not know.
            trap->RenderType = static_cast<std::int32_t>(in.word());
            trap->CrossesOn = (in.byte() & 1u) != 0;
            FuzzMarkerSetters(in, trap);
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            // The scale is read before the helper's body starts, since arguments are evaluated
            // before the call is entered. So the values are used in the order creation, position,
            // parameter, colour, state.
            FuzzMarkerSetters(in, NewTwinkle(at, in.number()));
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            auto* smoke = NewSmokeTest(at, in.number());
            // Set while the effect is still unregistered. The number may be zero, negative,
            // infinite or NaN, so anything that divides by the rate or counts up with it has to
            // hold for those.
            smoke->Rate = in.number();
            FuzzMarkerSetters(in, smoke);
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            FuzzMarkerSetters(in, new efEffect::CEncount(at, in.number()));
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            FuzzMarkerSetters(in, new efEffect::CMagicBarrier(at, in.number()));
        },
        [](reader_t& in) {
            // The function takes the state of a trap as loose values, so it can be driven without
            // a trap object and with combinations that a live trap might not reach. Each gets its
            // own statement because signed words and doubles stand side by side.
            const auto active = static_cast<std::int32_t>(in.word());
            const auto renderType = static_cast<std::int32_t>(in.word());
            const bool crosses = (in.byte() & 1u) != 0;
            const double e = in.number();
            const double dt = in.number();
            const D3DXVECTOR3 centre = in.point();
            const std::uint32_t colour = in.word();
            SpawnTrapTrail(active, renderType, crosses, e, dt, centre, colour, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnSmokePuff(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnSmokeCloud(at, in.number());
        },
        [](reader_t& in) {
            // Both times come from one declaration, duration before delay, and the call reads the
            // last number. The delay may be negative or longer than the four seconds that are run,
            // in which case the end of the run has to clean up an effect that is still waiting.
            const D3DXVECTOR3 centre = in.point();
            const double duration = in.number(), delay = in.number();
            new efEffect::CGlaciation(centre, duration, delay, in.number());
        },
        [](reader_t& in) { SpawnGlaciation(in.request()); },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float angle = in.number(), size = in.number();
            SpawnIceWall(at, angle, size, in.number());
        },
        [](reader_t& in) {
            // The direction is a free point and is not normalised here. It may be all zeros, so
            // code that scales it to unit length has to deal with a length of zero.
            const D3DXVECTOR3 at = in.point(), direction = in.point();
            const float size = in.number();
            new efEffect::CIce(at, direction, size, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point(), tilt = in.point();
            SpawnIceCrystal(at, tilt, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            // An unbounded signed count: 0x80000000 comes in as -2147483648 and 0x7FFFFFFF as
            // 2147483647. The cluster has to cut the large ones and to treat a negative one
            // without looping.
            const auto count = static_cast<std::int32_t>(in.word());
            const float size = in.number();
            SpawnIceCluster(at, count, size, static_cast<std::int32_t>(in.word()));
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const auto count = static_cast<std::int32_t>(in.word());
            const float size = in.number();
            // The last word is signed and unbounded like the count, but it is read inside the
            // call. As the other arguments are locals by then, nothing competes with it for the
            // next bytes.
            SpawnFallingIcicles(at, count, size, static_cast<std::int32_t>(in.word()));
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnIceBoulder(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const std::uint32_t colour = in.word();
            // The count covers the full signed range, while the state set at the end is held to 0
            // to 7. The two are limited differently, so a huge count still meets a small state.
            const auto count = static_cast<std::int32_t>(in.word());
            const bool cross = (in.byte() & 1u) != 0;
            const float spread = in.number();
            auto* heal = new efEffect::CHeal(at, colour, count, cross, spread, in.number());
            // A remainder of 8, so byte 13 sets state 5. The low values are hit often this way,
            // where a full word would hardly ever produce them.
            heal->SetActive(in.byte() % 8);
        },
        [](reader_t& in) { PlayPlainHeal(in.request()); },
        [](reader_t& in) { PlayCrossHeal(in.request()); },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            // Construction alone does not put this effect in the task list, so it needs an owner.
            // The factory row after it hands its result to Own in the same way.
            Own(new efEffect::CSimpleHeal(at, in.number()));
        },
        [](reader_t& in) { Own(NewSimpleHeal(in.request())); },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const std::uint32_t colour = in.word();
            // The number is read while the object is being made, before Own is entered, so owning
            // takes no input of its own.
            Own(new efEffect::CEffectEnchant(at, colour, in.number()));
        },
        [](reader_t& in) { Own(NewEnchantFromRequest(in.request())); },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const std::uint32_t colour = in.word();
            const float radius = in.number();
            SpawnEnchantStreak(at, colour, radius, in.number());
        },
        [](reader_t& in) { PlayEnchantStreakPair(in.request()); },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const std::uint32_t colour = in.word();
            SpawnStarFlash(at, colour, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnElementGather(at, static_cast<std::int32_t>(in.word()));
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            const std::uint32_t colour = in.word();
            // One byte carries three independent flags in its low bits. With 5, which is 101 in
            // binary, the first constructor flag is true, the second false and tallMotes true. The
            // upper five bits are ignored, so 5 and 13 mean the same.
            const std::uint8_t flags = in.byte();
            auto* trap = new efEffect::CTrap(at, size, colour, (flags & 1u) != 0, (flags & 2u) != 0);
            // Changed on the finished trap because the constructor has no argument for it. The
            // first frame comes later, so the trap is not drawn with the earlier value in between.
            trap->Look.tallMotes = (flags & 4u) != 0;
            trap->SetActive(static_cast<int>(in.word()));
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            const std::uint32_t colour = in.word();
            const float spin = in.number();
            new efEffect::CHokaku(at, size, colour, spin, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            const std::uint32_t colour = in.word();
            SpawnGatherMotes(at, size, colour, in.number());
        },
        [](reader_t& in) {
            // Reach, height and yaw are all floats and have no limits here, so they are kept apart
            // by name. The flag is read last, in the call, and is true for an odd byte.
            const D3DXVECTOR3 at = in.point();
            const float reach = in.number();
            const float height = in.number();
            const float yaw = in.number();
            new efEffect::CSwordSkill(at, reach, height, yaw, (in.byte() & 1u) != 0);
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            const bool blue = (in.byte() & 1u) != 0;
            new efEffect::CYayoiSkill7(at, size, blue, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            new efEffect::CHoumeizan(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            auto* web = new efEffect::CSetTrap(at, in.number());
            // Only 0 or 1, unlike the rows that pass a full word: the web is switched between its
            // two plain states half the time each.
            web->SetActive(in.byte() % 2);
        },
        [](reader_t& in) {
            // This row and the next take the same five values in the same order, one through the
            // constructor and one through the factory. Both results are owned here, so in neither
            // case does the effect register itself.
            const D3DXVECTOR3 at = in.point();
            const float radius = in.number();
            const float rise = in.number();
            const std::uint32_t colour = in.word();
            Own(new efEffect::CGroundFire(at, radius, rise, colour, (in.byte() & 1u) != 0));
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float radius = in.number();
            const float rise = in.number();
            const std::uint32_t colour = in.word();
            Own(NewGroundFire(at, radius, rise, colour, (in.byte() & 1u) != 0));
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float radius = in.number();
            const float rise = in.number();
            const std::uint32_t colour = in.word();
            const double lifetime = in.number();
            // The qualified name matters: the unqualified SpawnFireSmoke has its own row above and
            // takes its values in another order, with the colour right after the position.
            efCatalogue::SpawnFireSmoke(at, radius, rise, colour, lifetime, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnBubble(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            SpawnWaterGeyser(at, size, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            PlaySpiderWeb(at, in.number());
        },
        [](reader_t& in) {
            // Length and rotation are floats on either side of the colour. Each is read in its own
            // statement, so the colour always comes from the bytes between them.
            const D3DXVECTOR3 at = in.point();
            const float length = in.number();
            const std::uint32_t colour = in.word();
            const float rotation = in.number();
            new efEffect::CKnifeSkill(at, length, colour, rotation, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const std::uint32_t colour = in.word();
            SpawnKnifeHit(at, colour, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const std::uint32_t colour = in.word();
            const float size = in.number();
            const float length = in.number();
            SpawnKnifeSlash(at, colour, size, length, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            SpawnKnifeSlashDelayed(at, size, in.number());
        },
        [](reader_t& in) {
            // The angle goes in as it was read and is not wrapped to one turn, so it may be many
            // turns, infinite or NaN.
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            const float degrees = in.number();
            SpawnKnifeCutRed(at, size, degrees, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnHeavyHit(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnCrossSlash(at, in.number());
        },
        [](reader_t& in) {
            // The flag is read after radius and height and before the last number. Its place in
            // the sequence is part of the meaning of stored inputs, just as much as its value.
            const D3DXVECTOR3 at = in.point();
            const float radius = in.number();
            const float height = in.number();
            const bool blue = (in.byte() & 1u) != 0;
            new efEffect::CRotateBlow(at, radius, height, blue, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnRotateBlow(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            new efEffect::CSkillHit1(at, in.number());
        },
        [](reader_t& in) {
            // A copy that can be changed, because this effect needs a length and reader_t::request
            // does not read one.
            EffectRequest request = in.request();
            // Read after the whole request, so the request's own fields use the same sequence of
            // reads as in the other rows. Moving it into request() would shift the bytes of each
            // row that takes a request.
            request.length = in.number();
            Own(SpawnMachineGunHit(request));
        },
        [](reader_t& in) {
            const D3DXVECTOR3 from = in.point();
            const D3DXVECTOR3 to = in.point();
            const float size = in.number();
            const double speed = in.number();
            // The colours are the fixed green set and do not come from the input. The delayed row
            // that follows and the request row after it reach draining by other functions.
            new efEffect::CDrain(from, to, size, efEffect::kDrainGreen, speed, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 from = in.point();
            const D3DXVECTOR3 to = in.point();
            const float scale = in.number();
            SpawnDrainBlueDelayed(from, to, scale, in.number());
        },
        [](reader_t& in) { SpawnDrainFromRequest(in.request()); },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const std::uint32_t colour = in.word();
            const float radius = in.number();
            SpawnRisingMotes(at, colour, radius, static_cast<std::int32_t>(in.word()));
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            NewKnifeSkill04(at, size, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            // A signed count over the whole range, so none, fewer than none and billions of
            // slashes are asked for. The function has to bound the work inside the call itself,
            // since the particle check comes only with the frames.
            const auto count = static_cast<int>(in.word());
            const float size = in.number();
            SpawnKnifeSlashes(at, count, size, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const auto count = static_cast<int>(in.word());
            const float size = in.number();
            // Read before the colour, and the colour is read whether or not streaks are wanted, so
            // the flag does not change where the last number comes from.
            const bool streaks = (in.byte() & 1u) != 0;
            const std::uint32_t colour = in.word();
            SpawnKnifeCuts(at, count, size, streaks, colour, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float width = in.number();
            // The texture name is a literal, so only the place and the two numbers vary. A literal
            // stays valid for as long as the stack may want to read it.
            SpawnSpinStack(at, u"s_ring0", width, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float radius = in.number();
            const float height = in.number();
            const float size = in.number();
            SpawnRisingSpark(at, radius, height, size, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnRingPillar(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnRingPentagon(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            // A flag from an odd byte, between two numbers. A sound started by it ends in the sink
            // set at the start of the run, which just reports success.
            const bool sound = (in.byte() & 1u) != 0;
            const float flash = in.number();
            new efEffect::CExplosion(at, size, sound, flash, static_cast<std::int32_t>(in.word()));
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float scale = in.number();
            const double lifetime = in.number();
            SpawnExplosionSmoke(at, scale, lifetime, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnExplosionSparks(at, in.number());
        },
        [](reader_t& in) { SpawnExplosionBlast(in.request()); },
        [](reader_t& in) {
            // Which of the two functions runs is decided before anything else is read. Both
            // branches then take one number, so the input is used up alike on either side.
            const bool streaked = (in.byte() & 1u) != 0;
            const D3DXVECTOR3 at = in.point();
            if (streaked)
                efCatalogue::SpawnFireBurstStreaked(at, in.number());
            else
                efCatalogue::SpawnFireBurst(at, in.number());
        },
        [](reader_t& in) { SpawnCrushField(in.point()); },
        [](reader_t& in) {
            // Two colours and a signed word make this list easy to mix up, so smoke and bubbles
            // are read in separate statements. The word is left whole and may be negative.
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            const float height = in.number();
            const std::uint32_t smoke = in.word();
            const std::uint32_t bubbles = in.word();
            new efEffect::CBatPoison(at, size, height, smoke, bubbles, static_cast<std::int32_t>(in.word()));
        },
        [](reader_t& in) {
            // The kind comes first and the shared arguments after it, so all four choices use the
            // same bytes for place and scale.
            const std::uint8_t kind = in.byte();
            const D3DXVECTOR3 at = in.point();
            const float scale = in.number();
            // The four tests cover the remainders 0 to 3, so exactly one of them holds for any
            // byte: 7 gives 3 and starts the pair. A fifth function would need the divisor changed
            // in each line, and that would move stored kinds to other functions.
            if (kind % 4 == 0) SpawnPoisonCloud(at, scale);
            if (kind % 4 == 1) SpawnPoisonMist(at, scale);
            if (kind % 4 == 2) SpawnPoisonBurst(at, scale);
            if (kind % 4 == 3) SpawnPoisonPair(at, scale);
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const std::uint32_t colour = in.word();
            const float size = in.number();
            const float spread = in.number();
            // The render type is a full signed word, so types that do not exist are passed as
            // well. It stands between the spread and the lifetime in the input, and the call reads
            // the last number.
            const auto renderType = static_cast<std::int32_t>(in.word());
            const double lifetime = in.number();
            SpawnPoisonPuff(at, colour, size, spread, renderType, lifetime, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            const float radius = in.number();
            const float turn = in.number();
            SpawnPoisonSpiral(at, size, radius, turn, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnSpiderWeb(at, in.number());
        },
        [](reader_t& in) {
            // Like CBatPoison but with no signed word at the end: the last value is the second
            // colour, read in the call after the first.
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            const float height = in.number();
            const std::uint32_t smoke = in.word();
            new efEffect::CBatFailItem(at, size, height, smoke, in.word());
        },
        [](reader_t& in) { NewBatBlind(in.request()); },
        [](reader_t& in) {
            const bool burst = (in.byte() & 1u) != 0;
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            const std::uint32_t colour = in.word();
            // A signed byte: negative, empty and large clouds.
            const auto count = static_cast<std::int8_t>(in.byte());
            // All values have been read by now, although the burst uses neither the colour nor the
            // count. So turning the first byte from burst to cloud leaves the rest of the input
            // with the same meaning.
            if (burst)
                SpawnBubbleBurst(at, size);
            else
                SpawnBubbleCloud(at, size, colour, count);
        },
        [](reader_t& in) {
            // Start and end size are independent, so the spin may shrink as well as grow, or begin
            // below zero. Six values are read ahead, which leaves one for the call.
            const D3DXVECTOR3 at = in.point();
            const float startSize = in.number();
            const float endSize = in.number();
            const float orbit = in.number();
            const float yaw = in.number();
            const double lifetime = in.number();
            SpawnWindSpin(at, startSize, endSize, orbit, yaw, lifetime, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            const float height = in.number();
            SpawnWindHelix(at, size, height, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float unit = in.number();
            const float radius = in.number();
            // The colour is the last value here, read as a whole word with all four of its bytes
            // free.
            new efEffect::CDowner(at, unit, radius, in.word());
        },
        [](reader_t& in) {
            const std::uint8_t kind = in.byte();
            const D3DXVECTOR3 at = in.point();
            const float scale = in.number();
            // Six tests for the remainders 0 to 5, of which one holds for any byte: 255 is 6 * 42
            // + 3 and so starts the spiral rings. As 256 is not a multiple of 6, the remainders 0
            // to 3 come up for 43 byte values and 4 and 5 for 42.
            if (kind % 6 == 0) SpawnStatDown(at, scale);
            if (kind % 6 == 1) SpawnStatDownOrange(at, scale);
            if (kind % 6 == 2) SpawnStatDownCrosses(at, scale);
            if (kind % 6 == 3) SpawnSpiralRings(at, scale);
            if (kind % 6 == 4) SpawnShrinkingRings(at, scale);
            if (kind % 6 == 5) SpawnPulsingRings(at, scale);
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            const std::uint32_t colour = in.word();
            new efEffect::CCureBadStatus(at, size, colour, in.number());
        },
        [](reader_t& in) {
            const bool rain = (in.byte() & 1u) != 0;
            const D3DXVECTOR3 at = in.point();
            // Only the branch taken reads the last number, and each branch reads one, so the
            // amount of input used does not depend on the choice.
            if (rain)
                SpawnCureRain(at, in.number());
            else
                SpawnCureShine(at, in.number());
        },
        [](reader_t& in) {
            // A full signed word, so the projectile also has to deal with kinds that have no entry
            // in whatever it looks them up in, negative ones among them.
            const auto kind = static_cast<std::int32_t>(in.word());
            // From, control and to are read in the order of the path. Nothing ties them together:
            // all three may be equal, which makes a path of length zero.
            const D3DXVECTOR3 from = in.point(), control = in.point(), to = in.point();
            const float size = in.number();
            new efEffect::CProjectile(kind, from, control, to, size, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 from = in.point(), to = in.point();
            const float size = in.number();
            SpawnArrowProjectile(from, to, size, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point(), second = in.point();
            new efEffect::CShearHit(at, second, in.number());
        },
        [](reader_t& in) {
            // The flag picks the function and not an argument: both names have the same type, so
            // the conditional yields one function, which is then called with the shared values.
            const bool green = (in.byte() & 1u) != 0;
            const D3DXVECTOR3 at = in.point();
            (green ? SpawnShearHitGreen : SpawnShearHit)(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const bool big = (in.byte() & 1u) != 0;
            SpawnBlastHit(at, big, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point(), direction = in.point();
            // Signed and unbounded. The direction read before it may be all zeros as well, so a
            // large count may meet a direction that leads nowhere.
            const auto count = static_cast<std::int32_t>(in.word());
            new efEffect::CGodPower(at, direction, count, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            new efEffect::CSwordSkill04(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            NewSwordSkill05(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const std::uint32_t colour = in.word();
            // Size and angle are neighbours of one type, read from left to right. The word in the
            // call is a second unbounded integer and is passed on unsigned.
            const float size = in.number(), angle = in.number();
            SpawnTripleImpact(at, colour, size, angle, in.word());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            SpawnSpiralSlash(at, size, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnSkillHitSmoke(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnThunderBurst(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnRotateBlowBurst(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            SpawnRockThrust(at, size, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float scale = in.number();
            // One byte taken as signed, so the count lies between -128 and 127: byte 200 gives
            // -56. The row thus covers negative, zero and moderate counts, but not the huge ones
            // that a full word brings.
            const auto pairs = static_cast<std::int8_t>(in.byte());
            new efEffect::CRevival(at, scale, pairs, in.number(), in.byte() % 2 == 0);
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float scale = in.number();
            // Both colours are read in one declaration, the first one first. An order left open
            // could swap them, and the effect would still run, only with its colours exchanged.
            const std::uint32_t first = in.word(), second = in.word();
            const double lifetime = in.number();
            new efEffect::CFortune(at, scale, first, second, lifetime, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnFortune(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            PlayCrossAfterglow(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            new efEffect::CLimeBomb(at, size, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            const std::uint8_t flags = in.byte();
            const double ignition = in.number();
            // The low two bits of one byte are the two flags, so 2 gives false and true. The last
            // argument stays at 1.0, so for this effect the input controls the ignition but not
            // that final value.
            new efEffect::CLimeBombFire(at, size, (flags & 1u) != 0, (flags & 2u) != 0, ignition, 1.0);
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float height = in.number();
            const std::uint8_t flags = in.byte();
            const double flight = in.number();
            // Reads its last value from the input, where the fire row above has a fixed 1.0. The
            // flags use the same two bits.
            new efEffect::CLimeBombMeteo(at, height, (flags & 1u) != 0, (flags & 2u) != 0, flight, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            new efEffect::CSheenaBomb(at, size, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            const std::uint32_t colour = in.word();
            // The number is the only read in the call and the 1.0 is fixed, so the size and the
            // colour read before keep their places.
            new efEffect::CSheenaBombFire(at, size, colour, in.number(), 1.0);
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const D3DXVECTOR3 direction = in.point();
            const float scale = in.number();
            const bool sound = in.byte() % 2 == 0;
            // The time may be negative, or far beyond the four seconds of frames. Both the early
            // and the never-reached case have to end without a leak.
            const double shatter = in.number();
            new efEffect::CCrushIce(at, direction, scale, sound, shatter, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            // The strike takes its settings as a struct. Fields that the row does not assign keep
            // what the struct's own definition gives them, so a new field is not driven by the
            // input until a read is added for it.
            thunder_strike_t strike;
            strike.grid = static_cast<std::int32_t>(in.word());
            strike.scale = in.number();
            const std::uint8_t flags = in.byte();
            // Three fields share one byte: 6 clears secondColour and sets both diamond and
            // centreBallOnly. The combinations come up evenly, as each field has a bit to itself.
            strike.secondColour = (flags & 1u) != 0;
            strike.diamond = (flags & 2u) != 0;
            strike.centreBallOnly = (flags & 4u) != 0;
            strike.ballFactor = in.number();
            strike.spacing = in.number();
            strike.delay = in.number();
            SpawnThunderStrike(at, strike);
        },
        [](reader_t& in) {
            const bool first = in.byte() % 2 == 0;
            const D3DXVECTOR3 at = in.point();
            const auto grid = static_cast<std::int32_t>(in.word());
            const float scale = in.number();
            const bool diamond = in.byte() % 2 == 0;
            // The two strikes take the same four values, all of which are read by now. The byte at
            // the front changes nothing but the function, which makes the two easy to compare on
            // the same input.
            if (first)
                SpawnThunderStrikeA(at, grid, scale, diamond);
            else
                SpawnThunderStrikeB(at, grid, scale, diamond);
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            // Float and double values alternate across these three declarations, so the groups
            // follow the order of the arguments and not their types. Gathering the floats in one
            // line would change the order of the reads.
            const float tilt = in.number(), spread = in.number();
            const double delay = in.number();
            const float scale = in.number(), wind = in.number();
            SpawnIceBurst(at, tilt, spread, delay, scale, wind, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float scale = in.number();
            SpawnIceColumn(at, scale, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnPoisonStrike(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float scale = in.number();
            new efEffect::CReppa(at, scale, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 from = in.point(), to = in.point();
            const float scale = in.number();
            const std::uint8_t kind = in.byte();
            // Bits 0 and 1 of one byte are the two flags: 1 gives true and false, 3 gives both.
            // The byte is read before the last number, which is the only read left in the call.
            SpawnBoltStrike(from, to, scale, (kind & 1) != 0, (kind & 2) != 0, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 from = in.point(), to = in.point();
            const float scale = in.number();
            const bool sparks = (in.byte() & 1) != 0;
            SpawnBlueBoltStrike(from, to, scale, sparks, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 from = in.point(), to = in.point();
            const float size = in.number();
            const std::uint32_t colour = in.word();
            const double lifetime = in.number();
            SpawnWindBolt(from, to, size, colour, lifetime, in.number());
        },
        [](reader_t& in) { SpawnRedKnifeCuts(in.point()); },
        [](reader_t& in) { SpawnSakuraSlash(in.point()); },
        [](reader_t& in) { SpawnSakuraFlurry(in.point()); },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            // Four floats in a row that only their names tell apart. The mirror is a free number,
            // not just 1 or -1, so the streak may also be flattened to nothing or stretched.
            const float size = in.number(), angle = in.number(), mirror = in.number(), reach = in.number();
            SpawnThrustStreak(at, size, angle, mirror, reach, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const std::uint8_t kind = in.byte();
            SpawnFlareBurst(at, (kind & 1) != 0, (kind & 2) != 0, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnFlareBurstPreset(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnStrongFlareBurst(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            SpawnChargeGather(at, size, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const bool second = (in.byte() & 1) != 0;
            SpawnChargeSequence(at, second, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            // Unbounded and signed, so a lookup by element must handle a number outside its table.
            // The other rows here that name an element do the same.
            const auto element = static_cast<std::int32_t>(in.word());
            SpawnElementBlast(at, size, element, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 from = in.point(), to = in.point();
            const std::uint32_t colour = in.word();
            const double flight = in.number();
            new efEffect::CFireball(from, to, colour, flight, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 from = in.point(), to = in.point();
            const float size = in.number();
            const auto element = static_cast<std::int32_t>(in.word());
            LaunchFireball(from, to, size, element, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 from = in.point(), to = in.point();
            const bool blue = (in.byte() & 1) != 0;
            // Read before the choice, so both colours fly for the same time on the same bytes. The
            // time may be zero, which leaves no flight to divide the distance by.
            const double flight = in.number();
            if (blue)
                LaunchBlueFireball(from, to, flight);
            else
                LaunchRedFireball(from, to, flight);
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            new efEffect::CMorningShot(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnHeart(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnBlueImpactAt(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnSpinHit(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnCrossImpacts(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            new efEffect::CCatastrophe(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            new efEffect::CTempest(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnSparkleWhirl(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnUpperPentagram(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float scale = in.number();
            SpawnFlameSpiral(at, scale, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnFireRings(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float scale = in.number();
            const std::uint32_t colour = in.word();
            // A whole word, so the count is limited by the spawner alone. The upright version in
            // the next row takes no colour and no count.
            const auto count = static_cast<std::int32_t>(in.word());
            SpawnWindVortex(at, scale, colour, count, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float scale = in.number();
            SpawnWindVortexUpright(at, scale, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float scale = in.number();
            const std::uint8_t flags = in.byte();
            // The catalogue passes at most a few dozen holes; a byte keeps the count in that range.
            const std::int32_t holes = static_cast<std::int8_t>(in.byte());
            // The flags byte was read before the hole count, yet its two bits go to arguments on
            // either side of that count. The order of the reads follows the input and need not
            // match the order of the arguments.
            new efEffect::CDarkMagic(at, scale, (flags & 1u) != 0, holes, (flags & 2u) != 0, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnDarkImpact(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const std::uint32_t colour = in.word(), burst = in.word();
            SpawnFatalHit(at, colour, burst, in.number());
        },
        [](reader_t& in) { SpawnMolotovStorm(in.point()); },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnFireSpiral(at, in.number());
        },
        [](reader_t& in) { efCatalogue::SpawnSmokeCloud(in.point()); },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float strength = in.number();
            // Element first, then the word in the call. Both are signed and of the same type, so
            // the first has to be in a local to keep them from changing places.
            const auto element = static_cast<std::int32_t>(in.word());
            SpawnElementHits(at, strength, element, static_cast<std::int32_t>(in.word()));
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            new efEffect::CResonance(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            const auto element = static_cast<std::int32_t>(in.word());
            const bool sealed = in.byte() % 2 == 0;
            SpawnTalismanSeal(at, size, element, sealed, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnFlashTriplet(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            SpawnLightningHit(at, size, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 from = in.point();
            const D3DXVECTOR3 to = in.point();
            // Passed without a range check, as is the kind in the CastByako row, so the effect has
            // to settle on something for each number, negatives included.
            const auto kind = static_cast<std::int32_t>(in.word());
            new efEffect::CByako(from, to, kind, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float scale = in.number();
            new efEffect::CCurseRain(at, scale, in.byte() % 2 == 0);
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            // Three floats read from left to right, with the fall as a double in its own
            // statement. None has a lower limit, so a drop of negative size or length is possible.
            const float size = in.number(), tilt = in.number(), length = in.number();
            const double fall = in.number();
            SpawnCurseDrop(at, size, tilt, length, fall, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float piece = in.number(), spread = in.number(), height = in.number();
            const double factor = in.number();
            SpawnKyperScatter(at, piece, spread, height, factor, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float size = in.number(), spread = in.number();
            SpawnGreenRisers(at, size, spread, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnPaperWhirl(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const std::uint32_t colour = in.word();
            const float from = in.number(), to = in.number(), extent = in.number();
            // Held to 0 to 17 by the remainder, so 18 goes back to 0. It is read before the
            // lifetime because that is its place in the argument list.
            const std::int32_t layer = in.byte() % 18;
            const double lifetime = in.number();
            SpawnTubeRing(at, colour, from, to, extent, layer, lifetime, in.number());
        },
        [](reader_t& in) {
            // As with the stones, the input picks one of two literals: an even byte the first, an
            // odd one the second.
            const char16_t* texture = in.byte() % 2 == 0 ? u"spear_f" : u"sword_n";
            const D3DXVECTOR3 from = in.point(), hold = in.point(), to = in.point();
            const float size = in.number(), impact = in.number();
            // At most seven rings, since the remainder of 8 ends there. The three times that
            // follow have no such limit, so one phase may be empty or outlast the run.
            const std::int32_t rings = in.byte() % 8;
            const double rise = in.number(), wait = in.number(), strike = in.number();
            new efEffect::CFireSpear(texture, from, hold, to, size, impact, rings, rise, wait, strike, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 from = in.point(), to = in.point();
            LaunchSpearVolley(from, to, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 from = in.point();
            // Both ends are points, so the first is read ahead and the second in the call. The
            // spear's name is a fixed literal.
            ThrowSpear(u"spear_p", from, in.point());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnSpearRain(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 from = in.point(), to = in.point();
            SpawnSpearBarrage(from, to, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float height = in.number();
            SpawnTubeCrossSlash(at, height, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 from = in.point(), to = in.point();
            const float size = in.number(), angle = in.number();
            new efEffect::CHakutoAttack(from, to, size, angle, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 from = in.point(), to = in.point();
            // The angle is not reduced to one turn. The two Hakuto rows after this read the same
            // start and add a flight time before the last number.
            const float size = in.number(), angle = in.number();
            const double flight = in.number();
            new efEffect::CHakutoGourai(from, to, size, angle, flight, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 from = in.point(), to = in.point();
            const float size = in.number(), angle = in.number();
            const double flight = in.number();
            new efEffect::CHakutoHold(from, to, size, angle, flight, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnHakutoSexy(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 from = in.point(), to = in.point();
            const float blast = in.number();
            const auto kind = static_cast<std::int32_t>(in.word());
            CastByako(from, to, blast, kind, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            // A point serves as three independent factors, so the iceberg may be stretched,
            // flattened by a zero or mirrored by a negative number along one axis alone.
            const D3DXVECTOR3 scale = in.point();
            new efEffect::CIceberg(at, scale, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const bool blue = in.byte() % 2 == 0;
            const float scale = in.number();
            SpawnGalaxyBall(at, blue, scale, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            const float size = in.number();
            // The word is read while the ball is constructed; the finished, unregistered object
            // then goes to Own. Magma is treated the same way in the next row.
            Own(new efEffect::CEnergyBall(at, size, static_cast<std::int32_t>(in.word())));
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            Own(new efEffect::CMagma(at, in.number()));
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnMagicCircle(at, in.number());
        },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            // Two separate statements keep the first colour ahead of the second, and the number is
            // read in the call, after both.
            const std::uint32_t first = in.word();
            const std::uint32_t second = in.word();
            new efEffect::CWorldEnd(at, first, second, in.number());
        },
        [](reader_t& in) { SpawnMapleStorm(in.point()); },
        [](reader_t& in) {
            const D3DXVECTOR3 at = in.point();
            SpawnByakoRain(at, in.number());
        },
    };
    // A reference to the static vector, so it stays valid after the return and the caller copies
    // no rows.
    return makers;
}

// One byte picks a row; 255 escapes to a second byte for the rows from 255 on, so that the seeds
// written while the table was shorter keep their rows.
std::size_t PickRow(reader_t& in)
{
    // Bytes 0 to 254 name a row directly and use up just this one byte. The table is longer than
    // 255 rows, so none of these wraps.
    std::size_t row = in.byte();
    // The second byte is added to the 255: 255 and 0 give row 255, 255 and 9 give row 264. The
    // largest sum is 510, so with more than 511 rows the last ones could not be picked.
    if (row == 255) row += in.byte();
    // Only sums past the end of the table are wrapped round to its first rows. Such an input picks
    // another row once the table grows, while the ones within the table keep theirs. The remainder
    // also guarantees a valid index for the unchecked access in the loop.
    return row % Makers().size();
}

}  // namespace

// The fuzzer calls this again and again in one process, so a run must leave nothing behind: the
// rows are fired first, then the frames run, then the owned effects, the remaining tasks and the
// camera are dealt with in that order. A later input would otherwise depend on an earlier one, and
// a crash could not be repeated from its input alone.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    rothmel::gfx::recording_log_t* log = OpenRecordingDevice();
    // Without a device nothing would be tested, and returning quietly would look like a pass.
    // Aborting makes the broken setup show at the first input.
    if (log == nullptr) std::abort();
    // Log lines are dropped, since hostile values may well cause one per call and writing them out
    // would slow the run down.
    rothmel::gfx::SetLogSink([](std::string_view) {});
    // Takes each request for a sound and reports success without playing anything, so the effects
    // go on as if the sound had started and no audio device is needed.
    SetEffectSoundSink([](const std::u16string&, std::int32_t) { return S_OK; });
    reader_t in(data, size);
    // Stops at eight rows or when the input is used up, whichever comes first. The row number is
    // read before the row takes its arguments. The check for more input is made only between rows,
    // so a row that has begun makes all its reads even if the bytes run out. Empty input fires no
    // row and still goes through the frames and the cleanup.
    for (int calls = 0; in.more() && calls < 8; ++calls) Makers()[PickRow(in)](in);
    // 240 frames of 1/60 s are the four seconds. The bound goes in with the log, and DropFinished
    // goes in as the callback that frees owned effects which have ended by themselves.
    RunEffectFrames(log, 240, kMaxLiveParticles, DropFinished);
    // All effects leave the task list before the first one is deleted, so the list never holds a
    // pointer to an object that this cleanup has already freed.
    for (CEffect* task : owned) task->UnregisterTask();
    // The task list does not free these, as Own marked them to be kept, so this is the last place
    // where they can be released. Those that ended earlier were deleted by DropFinished and are no
    // longer in the vector.
    for (CEffect* task : owned) delete task;
    // The vector outlives the call. Left as it is, it would hand deleted pointers to DropFinished
    // during the next input.
    owned.clear();
    // Comes after the owned effects are gone and deals with what the rows left to the task list,
    // such as effects that are still running when the four seconds are up.
    ClearTasks();
    // The storms that hold the effect camera leave it with the clear.
    if (EffectCameraCurve::Instance().users != 0) std::abort();
    // Zero is the normal answer to the fuzzer for an input that was run. Failures are reported by
    // ending the process, not by this value.
    return 0;
}
