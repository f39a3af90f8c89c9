/*
 * Builds a character from its settings file and takes it apart again. Load splits the path for
 * LoadAssets, which parses the settings, has SetupModel read the model, expressions, physics, pose
 * and user data, then attaches the renderer and binds the textures. Motions wait until
 * LoadMotionGroup fills the name map group by group. File names from the settings pass through
 * InsideFolder before a file is opened, and settingsFolder_ must be set by then because the
 * results are joined to it.
 */
#include "rig2d/app/app_model.h"

#include <algorithm>
#include <cstdio>

#include "base/localized_path.h"
#include "base/string_cast.h"
#include "rig2d/app/rig2d_context.h"
#include "rig2d/app/rig2d_manager.h"
#include "rig2d/framework/facet_renderer_d3d9.h"

namespace Rig2D::Facet::App {

using namespace Framework;

namespace {

// A name from the settings file as a path below the settings folder: '/' becomes '\'. Empty for
// a name that is absolute or climbs out with "..".
std::u16string InsideFolder(const char* name)
{
    std::u16string path = rothmel::string_cast<char16_t, std::u16string>(name);
    for (char16_t& c : path) {
        if (c == u'/')
            c = u'\\';
    }
    // A leading backslash or a colon anywhere, as in "C:\x", marks a name that does not start from
    // the settings folder. Slashes are already converted, so one test covers both kinds.
    if (path.empty() || path[0] == u'\\' || path.find(u':') != std::u16string::npos)
        return {};
    std::size_t start = 0;
    // Compares whole segments, so "a/../b" is refused at its second segment while "a..b" passes.
    // The last segment has no separator; min ends it at the path's size, which pushes start past
    // the size and stops the loop.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(u'\\', start), path.size());
        if (path.compare(start, end - start, u"..") == 0)
            return {};
        start = end + 1;
    }
    return path;
}

// An expression's slot number kept to the slots a character has; a number outside is logged.
std::int32_t ExpressionSlotWithin(std::int32_t partsNo, const fctString& name)
{
    if (partsNo >= 0 && partsNo < AppModel::kExpressionSlots)
        return partsNo;
    // With 32 slots, 40 becomes 31 and -3 becomes 0, so the stored number can index the slots
    // directly.
    const std::int32_t slot = std::clamp(partsNo, 0, AppModel::kExpressionSlots - 1);
    TraceLine("Rig2D: expression \"%s\" names slot %d; slot %d is used.", name.CharData(), partsNo, slot);
    return slot;
}

void DestroyAll(fctMap<fctString, AFacetMotion*>& motions)
{
    for (auto& pair : motions)
        AFacetMotion::Destroy(pair.second);
}

}  // namespace

AppModel::AppModel()
{
    // SetupModel passes this flag to ReadModel, so it has to be set before a load.
    moldConsistency_ = true;
}

AppModel::~AppModel()
{
    offscreenFrame.ReleaseTarget();
    // The managers go before the motions and expressions they may still refer to.
    FreeExpressionManagers();
    FreeMotions();
    FreeExpressions();
    // Texture keys are returned only while a context exists, since the store belongs to it.
    if (Rig2DContext* context = Rig2DContext::Existing()) {
        for (std::uint64_t key : textureKeys_)
            context->textures->DropTexture(key);
    }
}

bool AppModel::Load(const std::u16string& path, std::int32_t textureMipLevels)
{
    modelPath_ = path;
    textureMipLevels_ = textureMipLevels;
    const std::size_t split = path.find_last_of(u"\\/");
    // The folder part keeps its trailing separator, so names can be appended directly:
    // "data\hero\a.json" gives "data\hero\" and "a.json". A bare file name gives an empty folder.
    const std::size_t nameStart = split == std::u16string::npos ? 0 : split + 1;
    if (!LoadAssets(path.substr(0, nameStart), path.substr(nameStart)))
        return false;
    AppRig2DManager::Instance()->Append(this);
    return true;
}

bool AppModel::DuplicateInto(AppModel& target)
{
    if (!target.Load(modelPath_, textureMipLevels_))
        return false;
    target.LookAt()->Aim(lookAt_->FaceX(), lookAt_->FaceY());
    target.dragWeight = dragWeight;
    target.pivotX = pivotX;
    target.pivotY = pivotY;
    target.positionX = positionX;
    target.positionY = positionY;
    target.scaleX = scaleX;
    target.scaleY = scaleY;
    target.rotation = rotation;
    target.layerAlpha = layerAlpha;
    // A queued group wins over the base group and becomes the copy's base group, with nothing
    // queued behind it.
    const std::string& group = !nextGroup.empty() ? nextGroup : baseGroup;
    if (!group.empty()) {
        target.nextGroup.clear();
        target.baseGroup = group;
        target.playMode = 2;
        target.LoadMotionGroup(group.c_str());
        // SetupModel leaves the target busy and not ready; both flags are turned here, with an
        // emptied queue, before the first motion is started.
        if (target.busy_) {
            target.motionQueue_->ClearQueue();
            target.ready_ = true;
            target.busy_ = false;
        }
        target.PlayMotion(group.c_str(), 0, -1);
    } else {
        // A missing group is only a warning: the expressions are still applied and the copy counts
        // as made.
        TraceLineWide(u"警告：複製したモデルにモーションがありません。%s", modelPath_.c_str());
    }
    for (const std::string& name : slotExpressionNames_) {
        if (!name.empty())
            target.ApplyExpression(name.c_str());
    }
    return true;
}

bool AppModel::LoadAssets(const std::u16string& folder, const std::u16string& file)
{
    settingsFolder_ = folder;
    if (debugMode_)
        TraceLineWide(u"[APP]load model setting: %s", file.c_str());
    std::uint32_t size = 0;
    const local_bytes_t bytes = LoadFile(folder + file, &size);
    auto settings = std::make_unique<ModelSettingJsonEx>(bytes.get(), bytes ? size : 0);
    if (!settings->Document())
        return false;
    // SetupModel takes ownership of the settings. Success is judged afterwards by model_, which
    // also covers settings that name no model file.
    SetupModel(settings.release());
    if (!model_) {
        TraceLine("Failed to LoadAssets().");
        return false;
    }
    // The renderer comes first because BindModelTextures attaches the textures to it.
    AttachRenderer(1);
    BindModelTextures();
    return true;
}

bool AppModel::BindModelTextures()
{
    textureKeys_.clear();
    Rig2DContext* context = Rig2DContext::Existing();
    if (!context || !settings_)
        return false;
    for (std::int32_t i = 0; i < settings_->TextureCount(); ++i) {
        const char* name = settings_->TextureFileAt(i);
        if (!*name)
            continue;
        const std::u16string relative = InsideFolder(name);
        if (relative.empty()) {
            TraceLine("Rig2D: \"%s\" names a file outside the character's folder; it is not read.", name);
            continue;
        }
        const AppTextureManager::TextureInfo* record =
            context->textures->AcquireTexture(settingsFolder_ + relative, textureMipLevels_);
        if (!record)
            continue;
        // The texture keeps its index from the settings even when earlier entries were skipped.
        // textureKeys_ is packed, so a position in it is not a texture number.
        if (auto* renderer = dynamic_cast<FacetRenderer_D3D9*>(renderer_))
            renderer->AttachTexture(i, context->textures->TextureOf(record->key));
        textureKeys_.push_back(record->key);
    }
    if (renderer_)
        renderer_->SetPremultiplied(false);
    return true;
}

local_bytes_t AppModel::ReadNamedFile(const char* name, std::uint32_t& size) const
{
    // Cleared first so that a refused name reports zero bytes along with the null buffer.
    size = 0;
    const std::u16string relative = InsideFolder(name);
    if (relative.empty()) {
        TraceLine("Rig2D: \"%s\" names a file outside the character's folder; it is not read.", name);
        return {};
    }
    return LoadFile(settingsFolder_ + relative, &size);
}

void AppModel::SetupModel(ModelSettingJsonEx* settings)
{
    busy_ = true;
    ready_ = false;
    settings_.reset(settings);
    std::uint32_t size = 0;
    if (*settings->MoldFileName()) {
        if (debugMode_)
            TraceLine("[APP]create model: %s", settings->MoldFileName());
        const ReadingFile reading(settings->MoldFileName());
        const local_bytes_t bytes = ReadNamedFile(settings->MoldFileName(), size);
        ReadModel(bytes.get(), size, moldConsistency_);
    }
    for (std::int32_t i = 0; i < settings->ExpressionCount(); ++i) {
        const fctString name = settings->ExpressionNameAt(i);
        const ReadingFile reading(settings->ExpressionFileAt(i));
        const local_bytes_t bytes = ReadNamedFile(settings->ExpressionFileAt(i), size);
        AFacetMotion* expression = ReadExpression(bytes.get(), size, name.CharData());
        // When two entries share a name, the later one replaces the earlier, which is destroyed
        // first so it does not leak; the slot number follows the later entry too.
        AFacetMotion*& slot = expressionByName_[name];
        AFacetMotion::Destroy(slot);
        slot = expression;
        expressionSlotByName_[name] = ExpressionSlotWithin(settings->ExpressionPartsNo(i), name);
    }
    if (*settings->PhysicsFileName()) {
        const ReadingFile reading(settings->PhysicsFileName());
        const local_bytes_t bytes = ReadNamedFile(settings->PhysicsFileName(), size);
        ReadPhysics(bytes.get(), size);
    }
    if (*settings->PoseFileName()) {
        const ReadingFile reading(settings->PoseFileName());
        const local_bytes_t bytes = ReadNamedFile(settings->PoseFileName(), size);
        ReadPose(bytes.get(), size);
    }
    if (*settings->UserDataFileName()) {
        const ReadingFile reading(settings->UserDataFileName());
        const local_bytes_t bytes = ReadNamedFile(settings->UserDataFileName(), size);
        ReadUserData(bytes.get(), size);
    }
    // The breath animator below is built from these ids, so they are filled in first.
    ids_ = {InternName("ParamAngleX"),     InternName("ParamAngleY"), InternName("ParamAngleZ"),
            InternName("ParamBodyAngleX"), InternName("ParamBreath"), InternName("ParamEyeBallX"),
            InternName("ParamEyeBallY")};
    blinkParameterIds_.Clear();
    for (std::int32_t i = 0; i < settings->EyeBlinkIdCount(); ++i)
        blinkParameterIds_.PushBack(settings->EyeBlinkIdAt(i));
    // Dropped first so that settings without blink ids leave no animator from an earlier setup.
    blinkAnimator_.reset();
    if (blinkParameterIds_.Count() > 0) {
        blinkAnimator_ = std::make_unique<EyeBlinkEx>();
        blinkAnimator_->blinkIds = blinkParameterIds_;
    }
    breathAnimator_.reset(BreathEx::MakeStanding(ids_.angleX, ids_.angleY, ids_.angleZ, ids_.bodyAngleX, ids_.breath));
    if (!placement_) {
        TraceLine("Failed to SetupModel().");
        return;
    }
    fctMap<fctString, float> layout;
    if (settings->ReadLayout(layout))
        placement_->ApplyLayout(layout);
    // Taken after the layout and before any motion runs, so the snapshot holds the parameters as
    // loaded.
    model_->SnapshotParameters();
    motionQueue_->ClearQueue();
}

// Motions are stored as "group_index", so a group "Idle" of two gives "Idle_0" and "Idle_1".
// Entries already loaded are kept, and one that is still null is read again on the next call. The
// result is the count in the settings, not the number read.
std::int32_t AppModel::LoadMotionGroup(const char* group)
{
    const std::int32_t count = settings_ ? settings_->MotionCountOf(group) : 0;
    for (std::int32_t i = 0; i < count; ++i) {
        char name[256];
        std::snprintf(name, sizeof name, "%s_%d", group, i);
        AFacetMotion*& motion = motionByName_[fctString(name)];
        if (motion)
            continue;
        std::uint32_t size = 0;
        const ReadingFile reading(settings_->MotionFileAt(group, i));
        const local_bytes_t bytes = ReadNamedFile(settings_->MotionFileAt(group, i), size);
        if (debugMode_)
            TraceLineWide(u"[APP]load motion: %s => [%S_%d] ", settingsFolder_.c_str(), group, i);
        motion = ReadMotion(bytes.get(), size, name, nullptr);
    }
    return count;
}

void AppModel::FreeMotions()
{
    DestroyAll(motionByName_);
    motionByName_.Clear();
}

void AppModel::FreeExpressions()
{
    DestroyAll(expressionByName_);
    expressionByName_.Clear();
}

// Null means either an unknown name or an entry whose motion was not read.
AFacetMotion* AppModel::MotionNamed(const char* name)
{
    const auto* found = motionByName_.Find(fctString(name));
    return found ? found->second : nullptr;
}

AFacetMotion* AppModel::ExpressionNamed(const char* name)
{
    const auto* found = expressionByName_.Find(fctString(name));
    return found ? found->second : nullptr;
}

// An unknown name gives 0, which is also a real slot, so the result cannot tell whether the
// expression exists.
std::int32_t AppModel::ExpressionSlotOf(const char* name)
{
    const auto* found = expressionSlotByName_.Find(fctString(name));
    return found ? found->second : 0;
}

}  // namespace Rig2D::Facet::App
