/*
 * Plays a battle script from a file in an endless loop on the test stage and logs where its units
 * appear on screen. The installed pair of matcher and Decorate is the way in: Decorate loads and
 * parses the list, then hands a show object to the core's advancers. Each advance looks at the
 * last node of the running chain and starts a new round once that node has finished. The script's
 * hooks change nothing in the scene; they only log, and fall silent after the first few rounds.
 */
#include "presentation/actors_stage.h"

#include <cmath>
#include <memory>
#include <string>

#include "base/debug_log.h"
#include "base/localized_path.h"
#include "framework/camera.h"
#include "framework/core.h"
#include "framework/frame.h"
#include "framework/layer3d.h"
#include "framework/test_stage.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/battle_script.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"
#include "presentation/stage_ambient.h"

namespace rothmel::Interface {
namespace {

// Steps are logged for this many rounds of the list.
constexpr int kLoggedRounds = 3;

// The world matrix is the identity because the point is already in world space. Rounding goes to
// the nearest pixel, halves away from zero: 412.5 and 300.2 give "413,300".
std::string screen_point(const D3DXVECTOR3& point)
{
    const camera_view_t& view = camera_snapshot.view;
    D3DXVECTOR3 screen;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    D3DXVec3Project(&screen, &point, &view.viewport, &view.projection_matrix, &view.view_matrix, &identity);
    return std::to_string(std::lround(screen.x)) + "," + std::to_string(std::lround(screen.y));
}

// Plays the list and starts it again once its chain has ended.
class actors_show_t final : public advancer::node_t {
public:
    // Dimensions come from script_, since the parameter has been moved from by then. This relies
    // on script_ being declared before implement_, and implement_ before facade_.
    actors_show_t(core::core_t& core, battle_script_t script)
        : advancer::node_t(0), script_(std::move(script)),
          implement_(make_implement(core, core.layer3d, floor_extent_t{script_.width, script_.height})),
          facade_(implement_)
    {
        begin_round();
    }

    void advance(core::frame_t&) override
    {
        // With a null tail no further round starts.
        if (tail_ && tail_->finished)
            begin_round();
    }

private:
    void begin_round()
    {
        ++round_;
        // Erasing first lets a later round put its units back at their starting state under the
        // same ids.
        for (const presentation::unit_view_t& unit : script_.units) {
            implement_->erase_actor(unit.id);
            implement_->add_unit_actor(unit);
        }
        if (script_.follow != 0)
            implement_->set_followed(script_.follow);
        script_hooks_t hooks;
        // The hooks hold a plain this, so the show must outlive the chain that calls them. round_
        // is already 1 in the first round, so rounds 1 to 3 are logged and the fourth is not.
        hooks.started = [this](const script_step_t& step) {
            if (round_ > kLoggedRounds)
                return;
            DebugPrintf("TestStage: actors step %s unit %d", step.op.c_str(), step.unit);
            const std::shared_ptr<actor_t> actor = implement_->find_actor(step.unit);
            if (step.op == "vanish" && actor)
                DebugPrintf("TestStage: actors unit %d vanishes at screen %s", step.unit,
                            screen_point(actor->base_position()).c_str());
            if (step.op == "footer" && actor)
                DebugPrintf("TestStage: actors unit %d footer at screen %s", step.unit,
                            screen_point(actor->position()).c_str());
        };
        hooks.marker = [this](std::int32_t unit, bool visible) {
            if (round_ <= kLoggedRounds)
                DebugPrintf("TestStage: actors unit %d marker %s", unit, visible ? "shown" : "hidden");
        };
        hooks.arrived = [this](std::int32_t unit, std::int32_t x, std::int32_t z) {
            const std::shared_ptr<actor_t> actor = implement_->find_actor(unit);
            if (actor && round_ <= kLoggedRounds)
                DebugPrintf("TestStage: actors unit %d at cell %d,%d screen %s", unit, x, z,
                            screen_point(actor->position()).c_str());
        };
        hooks.held = [this](std::int32_t unit, bool held) {
            const std::shared_ptr<actor_t> actor = implement_->find_actor(unit);
            if (actor && round_ <= kLoggedRounds)
                DebugPrintf("TestStage: actors unit %d %s at screen %s", unit, held ? "held" : "let go",
                            screen_point(actor->position()).c_str());
        };
        tail_ = play_battle_script(facade_, script_, hooks);
        DebugPrintf("TestStage: actors round %d of %zu steps", round_, script_.steps.size());
    }

    battle_script_t script_;
    std::shared_ptr<implement_t> implement_;
    interface_t facade_;
    driver::node_ptr tail_;
    int round_ = 0;
};

void Decorate(std::string_view value, core::core_t& core)
{
    const char* list = value == kMarksStageValue ? kMarksScriptPath : kActorsScriptPath;
    std::uint32_t size = 0;
    // Widens the path char by char, which is correct only for ASCII paths.
    const std::u16string path(list, list + std::char_traits<char>::length(list));
    const local_bytes_t bytes = LoadFile(path, &size);
    if (!bytes) {
        DebugPrintf("TestStage: %s is missing; the battle view stays empty", list);
        return;
    }
    battle_script_t script;
    // A list that does not parse leaves before the lighting and the show are set up.
    if (!parse_battle_script(list, std::string_view(reinterpret_cast<const char*>(bytes.get()), size), script))
        return;
    LightStageModels(core);
    auto show = std::make_shared<actors_show_t>(core, std::move(script));
    core.advancers.add(std::shared_ptr<advancer::node_t>(show));
    // A second reference besides the one given to the advancers, for the hooks' sake.
    core.lifetime_holds.push_back(show);
}

}  // namespace

void InstallActorsStage()
{
    test_stage::AddStageContent(
        {[](std::string_view value) { return value == kActorsStageValue || value == kMarksStageValue; }, Decorate});
}

}  // namespace rothmel::Interface
