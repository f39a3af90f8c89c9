/*
 * Puts a character on the test stage and runs it as both an advancer and a drawn node of the
 * stage's core. Installing registers a rule for the stage value together with Decorate, which
 * loads the character through the scene link and hands one shared show object to the core. On an
 * advance the show sets the look target and the mouth, then lets the link update the models; on a
 * draw it draws the character and then calls the link's end of frame.
 */
#include "rig2d/app/guide_stage.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <string_view>

#include "base/file_names.h"
#include "base/log_stream.h"
#include "framework/core.h"
#include "framework/core_list.h"
#include "framework/frame.h"
#include "framework/node_families.h"
#include "framework/scene_links.h"
#include "framework/test_stage.h"
#include "rig2d/app/cr2d_model.h"
#include "rig2d/app/rig2d_context.h"
#include "sound/sound_cache.h"
#include "sound/voice_level.h"

namespace Rig2D::Facet::App {

namespace {

constexpr std::string_view kValue = "guide";
// The guide's line: first said a little after the stage starts, then again every few seconds.
constexpr std::u16string_view kVoice = u"Me0001";
constexpr std::int32_t kVoiceKind = 2;
constexpr double kFirstLineAfter = 3.0;
// Counted from the start of one line to the start of the next, so a voice of 2 seconds leaves 6
// seconds of quiet.
constexpr double kLinesEvery = 8.0;

// The guide as the story scene would hold it: loaded and advanced through the scene link, drawn
// by the stage's core, looking where the pointer is, and now and then saying its line with a
// smile and its mouth following the voice.
class guide_show_t final : public rothmel::advancer::node_t, public rothmel::draw::node_t {
public:
    explicit guide_show_t(rothmel::scene_model_t* guide) : guide_(guide)
    {
        // The whole guide on the screen at the size its layout gives it, its canvas centre in the
        // middle.
        guide_->position = {640.0f, 360.0f};
        guide_->start_motion(u"Idle", 2);
    }

    void advance(rothmel::core::frame_t& frame) override
    {
        // The look target and the mouth value go in before the update, so that the models advance
        // with this frame's values.
        LookAtPointer();
        Speak(frame.delta);
        if (const auto& update = rothmel::Rig2DLink().update_models)
            update(frame.delta);
    }
    void draw(rothmel::draw::context_t&) override
    {
        guide_->draw();
        if (const auto& end = rothmel::Rig2DLink().end_frame)
            end();
    }

private:
    void LookAtPointer()
    {
        Rig2DContext* context = Rig2DContext::Existing();
        auto* model = dynamic_cast<CR2DModel*>(guide_);
        if (!context || !model)
            return;
        const rothmel::core_list::pointer_t pointer = rothmel::core_list::cursor_position();
        const Rig2DView& view = *context->view;
        const float* m = view.deviceToScreen.Values();
        // The pointer is taken relative to the viewport's corner and then through the matrix, with
        // m[12] and m[13] as the translation. The clamp holds the target within -1 to 1 when the
        // pointer lies outside the view.
        const float x = pointer.position.x - static_cast<float>(view.Screen().viewport.left);
        const float y = pointer.position.y - static_cast<float>(view.Screen().viewport.top);
        model->SetLookTarget(std::clamp(x * m[0] + y * m[4] + m[12], -1.0f, 1.0f),
                             std::clamp(x * m[1] + y * m[5] + m[13], -1.0f, 1.0f));
    }

    void Speak(double delta)
    {
        auto* model = dynamic_cast<AppModel*>(guide_);
        if (!model)
            return;
        sinceLine_ += delta;
        if (line_) {
            // The timer was zeroed when the voice began, so it doubles as the position in the
            // voice.
            if (sinceLine_ < line_->duration) {
                model->SetMouthValue(rothmel::sound::VoiceLevelAt(*line_, sinceLine_));
                return;
            }
            line_.reset();
            model->SetMouthValue(0.0f);
            model->ApplyExpression("neutral");
            return;
        }
        // Reached only while no line is running, so a voice longer than the interval is not cut
        // off; the next one starts on the step after it has ended.
        if (sinceLine_ < nextLineAt_)
            return;
        sinceLine_ = 0.0;
        nextLineAt_ = kLinesEvery;
        line_ = rothmel::sound::get_sound_data(kVoiceKind, kVoice, 0);
        rothmel::LOG::logstream& log = rothmel::LOG::get_stream();
        // The timer is already reset here, so a voice that cannot be read is tried again after
        // kLinesEvery, not on the next step.
        if (!line_) {
            log << "guide stage: the voice Me0001 cannot be read" << std::endl;
            return;
        }
        rothmel::sound::play_named_voice(kVoiceKind, kVoice, 0, 1.0f, 0.0f);
        model->ApplyExpression("smile");
        log << "The guide says its line Me0001 with a smile" << std::endl;
    }

    rothmel::scene_model_t* guide_;
    rothmel::sound::buffer_ptr line_;
    double sinceLine_ = 0.0;
    double nextLineAt_ = kFirstLineAfter;
};

void Decorate(std::string_view, rothmel::core::core_t& core)
{
    const auto& load = rothmel::Rig2DLink().load_model;
    rothmel::scene_model_t* guide = load ? load(CreateFileName(16, u"guide\\guide"), 3) : nullptr;
    if (!guide) {
        rothmel::LOG::logstream& log = rothmel::LOG::get_stream();
        log << "guide stage: the guide cannot be loaded" << std::endl;
        return;
    }
    // One object with two bases: both pointers share its ownership, while each list sees the base
    // it needs.
    auto show = std::make_shared<guide_show_t>(guide);
    core.advancers.add(std::shared_ptr<rothmel::advancer::node_t>(show, show.get()));
    core.draw_nodes.add(std::shared_ptr<rothmel::draw::node_t>(show, show.get()));
    core.lifetime_holds.push_back(show);
}

}  // namespace

void InstallGuideStage()
{
    rothmel::test_stage::AddStageContent({[](std::string_view value) { return value == kValue; }, Decorate});
}

}  // namespace Rig2D::Facet::App
