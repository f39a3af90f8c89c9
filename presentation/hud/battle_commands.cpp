/*
 * Builds the commands as callbacks on the facade's presentation. The presentation and the
 * arguments are captured when a command is made; actors, music numbers and the layer's state are
 * looked up when it runs. A time stop is tied to a shared handle and its pause ends when the last
 * holder lets go.
 */
#include "presentation/hud/battle_commands.h"

#include "framework/layer3d.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/implement.h"
#include "script/host/script_variables.h"
#include "script/scene/scene_sound_commands.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::Interface {
namespace {

constexpr double kMusicFadeSeconds = 0.3;
constexpr std::int32_t kResumedMusicMode = 2;
constexpr std::int32_t kFullVolume = 100;

// A command on the facade's presentation itself.
template <class Change>
hud_command_t presentation_command(interface_t& facade, Change change)
{
    implement_t* implement = &facade.implement();
    return make_callback(implement, [implement, change = std::move(change)] { change(*implement); });
}

void keep_music_and_fade()
{
    // A number of 0 is not stored, so an earlier kept number stays; the fade starts either way.
    if (const std::int32_t music = GetVar("MusicNo"); music != 0)
        set_saved_music(dungeon_instance().for_update(), music);
    ScriptVolume(0, kMusicFadeSeconds);
}

void resume_kept_music()
{
    ScriptStopMusic();
    // Without a dungeon there is no kept number to read, and the music stays stopped.
    if (!dungeon_exists())
        return;
    const std::int32_t music = saved_music(dungeon_instance().get());
    if (music != 0)
        ScriptPlayMusic(music, kResumedMusicMode, kFullVolume);
}

// What a time stop holds: the 3D layer's pause, when it took one.
struct time_stop_t {
    // Held by the stop alone, so the layer's freeze expires together with the handle.
    std::shared_ptr<const void> pause;
};

std::shared_ptr<const void> stop_time(implement_t& presentation)
{
    auto stop = std::make_shared<time_stop_t>();
    // A freeze that is already held is left to its owner: this stop then carries no pause, and
    // ending it does not unfreeze the layer.
    if (presentation.layer != nullptr && presentation.layer->impl != nullptr &&
        presentation.layer->impl->freeze.expired()) {
        auto pause = std::make_shared<int>(0);
        presentation.layer->impl->freeze = pause;
        stop->pause = std::move(pause);
    }
    // The type is erased, but the shared pointer still runs time_stop_t's destructor, which drops
    // the pause.
    std::shared_ptr<const void> handle = stop;
    presentation.stop_token = handle;
    for (const auto& [unit, actor] : presentation.actors)
        if (actor)
            actor->take_along(handle, true);
    return handle;
}

}  // namespace

hud_command_t make_the_world_callback(interface_t& facade, std::function<void(std::shared_ptr<const void>)> result)
{
    return presentation_command(facade, [result = std::move(result)](implement_t& presentation) {
        std::shared_ptr<const void> handle = stop_time(presentation);
        if (result)
            result(std::move(handle));
    });
}

hud_command_t make_music_callback(interface_t& facade, std::int32_t mode)
{
    return presentation_command(facade, [mode](implement_t&) {
        if (mode == 0)
            keep_music_and_fade();
        else if (mode == 1)
            ScriptStopMusic();
        else if (mode == 2)
            resume_kept_music();
    });
}

hud_command_t make_marker_value_callback(interface_t& facade, std::int32_t value)
{
    return presentation_command(facade, [value](implement_t& presentation) { presentation.marker_value = value; });
}

hud_command_t make_touch_radar_callback(interface_t& facade, std::vector<std::int32_t> cells)
{
    return presentation_command(facade, [cells = std::move(cells)](implement_t& presentation) {
        // touch_cells may be unset, and the cells are then dropped.
        if (presentation.touch_cells)
            presentation.touch_cells(cells);
    });
}

hud_command_t make_actor_mark_callback(interface_t& facade, std::int32_t unit, std::shared_ptr<const void> token)
{
    return presentation_command(facade, [unit, token = std::move(token)](implement_t& presentation) {
        if (!token)
            return;
        // The unit is looked up when the command runs, so an actor made after the command counts.
        if (const std::shared_ptr<actor_t> actor = presentation.find_actor(unit))
            actor->add_mark(token);
    });
}

hud_command_t make_fast_forward_callback(interface_t& facade)
{
    // prewarm_effects() is static, so the presentation passed in goes unused.
    return presentation_command(facade, [](implement_t&) { interface_t::prewarm_effects(); });
}

}  // namespace rothmel::Interface
