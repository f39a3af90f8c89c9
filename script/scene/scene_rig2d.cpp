/*
 * Drives the scene's models from two sides. Script bindings create models, start motions and
 * expressions, and append reactions to one shared list; UpdateRig2DReactions then walks that list
 * with a single pointer reading and hands each entry to the eye, touch or idle step. A reaction
 * keeps the name of its scene entry rather than a model pointer, so the model is looked up again
 * on each pass and the reaction is dropped once none is found. Lip sync runs apart from that list
 * and takes its levels from the voice hooks.
 */
#include "script/scene/scene_rig2d.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <tolua++.h>

#include "app/shell_services.h"
#include "base/debug_log.h"
#include "base/random.h"
#include "script/sprite/scene_list.h"
#include "script/host/code_page_work.h"
#include "script/host/script_arguments.h"
#include "script/host/script_text.h"

namespace {

struct LipSyncRow {
    std::u16string_view voicePrefix;
    std::u16string_view model;
};
// Voices whose names begin with the prefix belong to the stands of the model.
constexpr LipSyncRow kLipSyncTable[] = {{u"Ms", u"vevuzaz"}};

// Seconds the eyes keep following after the pointer was last busy. The first 3 of the 8 run at
// full weight and the last 5 fade out.
constexpr double kFollowTime = 8.0;
constexpr double kFollowFadeTime = 5.0;
constexpr float kFollowWeight = 0.4f;
// Share of the remaining distance the look covers in one frame of 1/60 second; longer frames scale
// it up.
constexpr double kSmoothing = 0.3;
constexpr double kFrameTime = 1.0 / 60.0;

// Folds only A to Z, so all other characters must match exactly.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(text[i]) != Lower(prefix[i]))
            return false;
    }
    return true;
}

// Matches entries named "s_" plus the model, ignoring the case of ASCII letters. Text after the
// model name is allowed, so "S_vevuzaz_2" matches "vevuzaz". The size test comes first because two
// characters are indexed and then cut off.
bool StandOfModel(const SceneEntry& entry, std::u16string_view model)
{
    const std::u16string_view name = entry.name;
    return name.size() >= 2 && Lower(name[0]) == u's' && name[1] == u'_' && StartsWithNoCase(name.substr(2), model);
}

// A silent or unnamed voice belongs to nobody, and so does one whose prefix is not in the table. A
// background model accepts a voice with any listed prefix, whichever model the row names; other
// entries must be a stand of that row's model.
bool VoiceBelongs(const VoiceLevel& voice, const SceneEntry& entry)
{
    if (!voice.playing || voice.name.empty())
        return false;
    for (const LipSyncRow& row : kLipSyncTable) {
        if (StartsWithNoCase(voice.name, row.voicePrefix) &&
            (StandOfModel(entry, row.model) || entry.kind == kEntryBackgroundModel))
            return true;
    }
    return false;
}

// A bounded copy of a narrow name, cut between whole characters.
std::string BoundedName(std::string_view name, const char* field)
{
    if (name.size() <= kReactionNameBytes)
        return std::string(name);
    DebugPrintf("_r2d_touch: the %s is longer than %zu bytes and is cut", field, kReactionNameBytes);
    return WideToThreadWithin(ThreadToWide(name), kReactionNameBytes);
}

// The limit covers the whole list with its separators, not each name in it.
std::u16string BoundedVoices(std::u16string_view voices)
{
    if (voices.size() > kReactionVoiceUnits)
        DebugPrintf("_r2d_touch: the voice list is longer than %zu characters and is cut", kReactionVoiceUnits);
    return CutWide(voices, kReactionVoiceUnits);
}

// Each name in the list has one share of the draw, so "a,a,b" picks a twice as often as b. The
// empty test must stay ahead of the modulo, which would otherwise divide by zero.
void PlayRandomVoice(std::u16string_view voices)
{
    const std::vector<std::u16string> names = SplitVoiceList(voices);
    if (names.empty())
        return;
    const std::u16string& name = names[NextRandom() % names.size()];
    if (const auto& play = Rig2DVoices().playVoice)
        play(name);
}

// The common answer of touch and idle reactions: a voice from the list and a random motion of the
// group. It leaves the reaction itself unchanged, so the idle step resets its own countdown.
void React(rothmel::scene_model_t& model, const Rig2DReaction& reaction)
{
    PlayRandomVoice(reaction.voices);
    model.reset_expression_fade();
    model.start_random_motion(reaction.motionGroup);
    model.clear_idle_mark();
}

// Moves the look point a step towards the pointer, or back to the origin when following is over. A
// running motion sets the timer to 0, so once it ends the eyes stay at rest until the pointer is
// busy again.
void FollowWithEyes(rothmel::scene_model_t& model, Rig2DReaction& reaction, double dt, const StagePointer& pointer)
{
    float weight = kFollowWeight;
    D3DXVECTOR2 target(0.0f, 0.0f);
    if (!model.current_motion().empty()) {
        reaction.timer = 0.0;
    } else {
        if (pointer.busy) {
            reaction.timer = kFollowTime;
        } else {
            reaction.timer = std::max(0.0, reaction.timer - dt);
            // Fades linearly over the last 5 seconds: with 2.5 left the weight is 0.5 * 0.4 = 0.2,
            // and at 0 it is 0.
            if (reaction.timer < kFollowFadeTime)
                weight = static_cast<float>(reaction.timer / kFollowFadeTime) * kFollowWeight;
        }
        if (reaction.timer > 0.0) {
            const SceneScreen screen = CurrentSceneScreen();
            // A pointer outside the visible area is pulled to its edge, so the eyes still turn to
            // that side but no further.
            target = model.view_point(std::clamp(pointer.x, screen.visualLeft, screen.visualRight),
                                      std::clamp(pointer.y, screen.visualTop, screen.visualBottom));
        }
    }
    // Equals dt * 18 within its bounds: 1/60 second gives 0.3 and 1/30 gives 0.6. From 1/18 second
    // on it is held at 1, so a long frame lands on the target instead of overshooting it; the
    // lower bound keeps very short frames moving.
    const auto k = static_cast<float>(std::clamp(dt * kSmoothing / kFrameTime, 0.03, 1.0));
    const D3DXVECTOR2 look = model.look_point();
    model.set_look_point(D3DXVECTOR2(look.x + (target.x - look.x) * k, look.y + (target.y - look.y) * k));
    model.set_look_weight(weight);
}

// Reacts only while no motion runs; a click during a motion is ignored, not kept for later. An
// empty hit area never matches, and the hit test comes last, after the plain conditions.
void Touch(rothmel::scene_model_t& model, const Rig2DReaction& reaction, const StagePointer& pointer)
{
    if (pointer.clicked && !reaction.hitArea.empty() && model.current_motion().empty() && pointer.inside &&
        model.hit_area_contains(reaction.hitArea, pointer.x, pointer.y))
        React(model, reaction);
}

// Counts down only while the model has no motion and the pointer is neither busy nor clicked;
// anything else restarts the full duration. A duration of 0 therefore reacts on every undisturbed
// update.
void WaitIdle(rothmel::scene_model_t& model, Rig2DReaction& reaction, double dt, const StagePointer& pointer)
{
    if (!model.current_motion().empty() || pointer.busy || pointer.clicked) {
        reaction.remaining = reaction.duration;
        return;
    }
    reaction.remaining = std::max(0.0, reaction.remaining - dt);
    // The exact comparison is reliable because std::max above turns any overshoot into exactly 0.
    if (reaction.remaining == 0.0) {
        reaction.remaining = reaction.duration;
        React(model, reaction);
    }
}

}  // namespace

// One list for the whole program, made on first use. Callers get the live list, so adding to it or
// erasing from it invalidates references to its elements.
std::vector<Rig2DReaction>& Rig2DReactions()
{
    static std::vector<Rig2DReaction> reactions;
    return reactions;
}

// Both hooks start out unset, so their users test them before calling.
Rig2DVoiceHooks& Rig2DVoices()
{
    static Rig2DVoiceHooks hooks;
    return hooks;
}

std::u16string CutWide(std::u16string_view text, std::size_t units)
{
    if (text.size() <= units)
        return std::u16string(text);
    std::size_t end = units;
    // With a limit of 63, a high surrogate at index 62 would lose its partner at index 63, so the
    // text ends after 62 units. The test for 0 keeps the index valid when nothing may be kept.
    if (end > 0 && text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF)
        --end;  // a high surrogate whose partner would be cut off
    return std::u16string(text.substr(0, end));
}

// Runs of separators yield no empty names: "a, b//c" gives a, b and c. Order and duplicates are
// kept.
std::vector<std::u16string> SplitVoiceList(std::u16string_view voices)
{
    std::vector<std::u16string> names;
    std::u16string name;
    for (const char16_t c : voices) {
        if (c == u' ' || c == u',' || c == u'/') {
            if (!name.empty())
                names.push_back(std::move(name));
            // A moved-from string has no specified content, so it is cleared before the next name
            // is collected.
            name.clear();
        } else {
            name.push_back(c);
        }
    }
    if (!name.empty())
        names.push_back(std::move(name));
    return names;
}

// Appends without looking for an equal reaction, so repeated calls add up. The entry name is
// settled here, and a later change of the last entry does not redirect the reaction.
void AddTouchReaction(std::u16string_view model, std::string_view hitArea, std::string_view motionGroup,
                      std::u16string_view voices)
{
    Rig2DReaction reaction;
    reaction.model = std::u16string(OrLastEntry(model));
    reaction.kind = kReactionTouch;
    reaction.hitArea = BoundedName(hitArea, "hit area");
    reaction.motionGroup = BoundedName(motionGroup, "motion group");
    reaction.voices = BoundedVoices(voices);
    Rig2DReactions().push_back(std::move(reaction));
}

double& DefaultModelSpeed()
{
    static double speed = 1.0;
    return speed;
}

void AddIdleReaction(std::u16string_view model, std::string_view motionGroup, std::u16string_view voices,
                     double seconds)
{
    Rig2DReaction reaction;
    reaction.model = std::u16string(OrLastEntry(model));
    reaction.kind = kReactionIdle;
    reaction.motionGroup = BoundedName(motionGroup, "motion group");
    reaction.voices = BoundedVoices(voices);
    // The first reaction comes after a full duration. Negative seconds become 0, which makes the
    // idle step react on every undisturbed update.
    reaction.duration = reaction.remaining = std::max(0.0, seconds);
    Rig2DReactions().push_back(std::move(reaction));
}

// The timer starts at 0, so the eyes do not follow until the pointer is first busy.
void AddEyeReaction(std::u16string_view model)
{
    Rig2DReaction reaction;
    reaction.model = std::u16string(OrLastEntry(model));
    reaction.kind = kReactionEyes;
    Rig2DReactions().push_back(std::move(reaction));
}

// Takes the voice levels once, so all entries are compared with the same state. When several
// voices belong to an entry, the first in the list decides.
void UpdateLipSync()
{
    const auto& source = Rig2DVoices().playingVoices;
    const std::vector<VoiceLevel> voices = source ? source() : std::vector<VoiceLevel>{};
    for (const SceneEntry& entry : SceneList()) {
        if (entry.model == nullptr || !entry.model->lip_sync_on())
            continue;
        // Stays 0 without a matching voice, which closes the mouth when a voice ends.
        float mouth = 0.0f;
        const auto voice = std::find_if(voices.begin(), voices.end(),
                                        [&](const VoiceLevel& v) { return VoiceBelongs(v, entry); });
        if (voice != voices.end())
            mouth = std::clamp(voice->level, 0.0f, 1.0f);
        entry.model->set_mouth_open(mouth);
    }
}

// While reactions are paused the list is left untouched: idle countdowns and eye timers stand
// still, and reactions whose model has gone are not yet removed.
void UpdateRig2DReactions(double dt)
{
    if (Rig2DReactions().empty() || StageReactionsPaused())
        return;
    UpdateRig2DReactions(dt, ReadStagePointer());
}

// The index advances only when a reaction is kept, because erasing moves the next one into the
// current place.
void UpdateRig2DReactions(double dt, const StagePointer& pointer)
{
    std::vector<Rig2DReaction>& reactions = Rig2DReactions();
    for (std::size_t i = 0; i < reactions.size();) {
        rothmel::scene_model_t* model = FindModel(reactions[i].model);
        if (model == nullptr) {
            reactions.erase(reactions.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Taken only after the erase branch, and valid as long as nothing changes the list during
        // this step.
        Rig2DReaction& reaction = reactions[i];
        switch (reaction.kind) {
        case kReactionEyes:
            // With no time passed the step must be skipped, since the lower bound of its smoothing
            // would still move the look.
            if (dt > 0.0)
                FollowWithEyes(*model, reaction, dt, pointer);
            break;
        case kReactionTouch: Touch(*model, reaction, pointer); break;
        case kReactionIdle: WaitIdle(*model, reaction, dt, pointer); break;
        default: break;
        }
        ++i;
    }
}

namespace {

void MarkSeen(const std::u16string& name)
{
    if (const auto& mark = rothmel::app::ShellServices().menus.set_me_flag)
        mark(name);
}

// Turns the script's model name into a file name. "abc" becomes "abc\abc" and is marked as seen; a
// name starting with "#" is used as it stands and not marked, and "#" alone becomes "#BG". An
// empty entry name means "BG".
int BindLayer(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isnumber(L, 3, 0, &error) ||
        !tolua_isnoobj(L, 4, &error))
        return ArgumentError(L, "_r2d_layer", error);
    const std::u16string model = LuaWide(L, 1);
    const std::u16string name = LuaWide(L, 2);
    const std::int32_t order = ToIntArgument(tolua_tonumber(L, 3, 0));
    std::u16string file;
    if (!model.empty() && model.front() == u'#') {
        file = model.size() == 1 ? std::u16string(u"#BG") : model;
    } else {
        MarkSeen(model);
        file = model + u"\\" + model;
    }
    const std::u16string entryName = name.empty() ? std::u16string(u"BG") : name;
    // A negative order asks for the default: 0 for the unnamed background and 1 for a named entry.
    if (rothmel::scene_model_t* created =
            CreateModelEntry(entryName, kEntryBackgroundModel, file, order >= 0 ? order : (name.empty() ? 0 : 1)))
        created->set_speed(DefaultModelSpeed());
    // Set even if no model came back, so commands that fall back on the last entry refer to this
    // name from now on.
    LastEntryName() = entryName;
    return 0;
}

// Finds the model and marks what is about to be shown on it. The mark uses the model's own name,
// not the entry's: a model "abc" with "smile" marks "abc_smile". Without a model nothing is marked
// and the callers do nothing.
rothmel::scene_model_t* MarkedModel(std::u16string_view entry, std::u16string_view what)
{
    rothmel::scene_model_t* model = FindModel(OrLastEntry(entry));
    if (model != nullptr)
        MarkSeen(model->name + u"_" + std::u16string(what));
    return model;
}

int BindMotion(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isnumber(L, 3, 0, &error) ||
        !tolua_isnoobj(L, 4, &error))
        return ArgumentError(L, "_r2d_motion", error);
    const std::u16string motion = LuaWide(L, 1);
    if (rothmel::scene_model_t* model = MarkedModel(LuaWide(L, 2), motion)) {
        model->start_motion(motion, ToIntArgument(tolua_tonumber(L, 3, 0)));
        model->drawn = false;
    }
    return 0;
}

int BindExpress(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_r2d_express", error);
    // The model takes the expression as narrow text; it is widened only for the mark.
    const std::string expression = LuaNarrow(L, 1);
    if (rothmel::scene_model_t* model = MarkedModel(LuaWide(L, 2), ThreadToWide(expression))) {
        model->set_expression(expression);
        model->drawn = false;
    }
    return 0;
}

// The script gives hit area, motion group, voices and entry, in that order, and may leave out the
// last two. The call below puts the entry first.
int BindTouch(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isstring(L, 3, 1, &error) ||
        !tolua_isstring(L, 4, 1, &error) || !tolua_isnoobj(L, 5, &error))
        return ArgumentError(L, "_r2d_touch", error);
    AddTouchReaction(LuaWide(L, 4), LuaNarrow(L, 1), LuaNarrow(L, 2), LuaWide(L, 3));
    return 0;
}

int BindEyes(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isboolean(L, 1, 1, &error) || !tolua_isstring(L, 2, 1, &error) ||
        !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_r2d_eyes", error);
    AddEyeReaction(LuaWide(L, 2));
    return 0;
}

// Without a model the script receives an empty string rather than nil.
int BindMotionMemo(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_r2d_motion_memo", error);
    const std::string key = LuaNarrow(L, 1);
    rothmel::scene_model_t* model = FindModel(OrLastEntry(LuaWide(L, 2)));
    const std::string memo = model != nullptr ? model->motion_memo(key) : std::string();
    tolua_pushstring(L, Utf8ToCodePageWork(memo.c_str(), static_cast<std::int32_t>(memo.size())));
    return 1;
}

int BindSpeed(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_r2d_speed", error);
    const double speed = tolua_tonumber(L, 1, 0);
    const std::u16string layer = LuaWide(L, 2);
    // A speed that is no number would stop the character's clock for good.
    if (!std::isfinite(speed))
        return 0;
    // "*" changes only the speed given to models created later; those already in the scene keep
    // theirs.
    if (layer == u"*")
        DefaultModelSpeed() = speed;
    else if (rothmel::scene_model_t* model = FindModel(OrLastEntry(layer)))
        model->set_speed(speed);
    return 0;
}

int BindLipSync(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isboolean(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_r2d_lipsync", error);
    if (rothmel::scene_model_t* model = FindModel(OrLastEntry(LuaWide(L, 2))))
        model->set_lip_sync(tolua_toboolean(L, 1, 0) != 0);
    return 0;
}

// The script's order is seconds, motion group, voices, entry, and all four are required.
int BindFree(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isstring(L, 3, 0, &error) ||
        !tolua_isstring(L, 4, 0, &error) || !tolua_isnoobj(L, 5, &error))
        return ArgumentError(L, "_r2d_free", error);
    AddIdleReaction(LuaWide(L, 4), LuaNarrow(L, 2), LuaWide(L, 3), tolua_tonumber(L, 1, 0));
    return 0;
}

}  // namespace

void RegisterSceneRig2DFunctions(lua_State* L)
{
    tolua_function(L, "_r2d_layer", BindLayer);
    tolua_function(L, "_r2d_motion", BindMotion);
    tolua_function(L, "_r2d_express", BindExpress);
    tolua_function(L, "_r2d_touch", BindTouch);
    tolua_function(L, "_r2d_eyes", BindEyes);
    tolua_function(L, "_r2d_motion_memo", BindMotionMemo);
    tolua_function(L, "_r2d_speed", BindSpeed);
    tolua_function(L, "_r2d_lipsync", BindLipSync);
    tolua_function(L, "_r2d_free", BindFree);
}
