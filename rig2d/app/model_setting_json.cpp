/*
 * Answers queries about a character's settings from a JSON tree that is parsed once. The
 * constructor stores pointers to the main nodes in the order of the Node enum, and most queries
 * start from one of those and walk down by key or index. Optional entries go through the Absent
 * test and come back as a default, so a caller can ask without first checking that the key exists.
 * Lists are copied into the caller's vector, replacing what it held.
 */
#include "rig2d/app/model_setting_json.h"

#include <cstring>

namespace Rig2D::Facet::Framework {

namespace {

// A key that is missing, null, or under a node of the wrong kind reads as absent.
bool Absent(Utils::Value& value)
{
    return value.HoldsNull() || value.HoldsError();
}

const char* TextOrEmpty(Utils::Value& value)
{
    // Absent entries give an empty string, so callers can test the first character without a null
    // check.
    return Absent(value) ? "" : value.CharData();
}

std::int32_t CountOf(Utils::Value& value)
{
    return Absent(value) ? 0 : value.ElementCount();
}

std::int32_t CollectIds(Utils::Value& list, fctVector<FacetId*>& ids)
{
    // Cleared even when the list turns out to be absent, so ids from an earlier query cannot
    // linger.
    ids.Clear();
    for (std::int32_t i = 0; i < CountOf(list); ++i)
        ids.PushBack(InternName(list[i].CharData()));
    return ids.Count();
}

// Elements that are not numbers read as the fallback.
std::int32_t CollectNumbers(Utils::Value& list, float fallback, fctVector<float>& numbers)
{
    numbers.Clear();
    for (std::int32_t i = 0; i < CountOf(list); ++i) {
        Utils::Value& element = list[i];
        // A bad element is replaced, not dropped, so that each number keeps its index: 0.5, "x",
        // 0.7 with a fallback of 1 gives 0.5, 1, 0.7.
        numbers.PushBack(element.HoldsNumber() ? element.AsFloat() : fallback);
    }
    return numbers.Count();
}

}  // namespace

ModelSettingJsonEx::ModelSettingJsonEx(const std::uint8_t* bytes, std::size_t size) : FacetJsonHolder(bytes, size)
{
    // Cached indexes the vector without a check, so all ten slots must be filled even when there
    // is no document.
    if (!Document()) {
        // Every query then answers its default.
        for (int node = kGroups; node <= kHitAreas; ++node)
            nodes_.PushBack(Utils::Value::SharedNull());
        return;
    }
    Utils::Value& root = Root();
    Utils::Value& references = root["FileReferences"];
    nodes_.PushBack(&root["Groups"]);
    // The keys must stand in the order of the enum from kMold to kLayout. Groups takes slot 0, so
    // Textures, the fifth key, lands in slot 5, which is kTextures. A key added or moved here
    // needs the same change in the enum, or queries would read the wrong node.
    for (const char* key : {"Mold", "Motions", "DisplayInfo", "Expressions", "Textures", "Physics", "Pose", "Layout"})
        nodes_.PushBack(&references[key]);
    nodes_.PushBack(&root["HitAreas"]);
}

const char* ModelSettingJsonEx::MoldFileName() { return TextOrEmpty(Cached(kMold)); }
std::int32_t ModelSettingJsonEx::TextureCount() { return CountOf(Cached(kTextures)); }

const char* ModelSettingJsonEx::TextureFolder()
{
    textureFolder_ = "";
    if (TextureCount() == 0)
        return textureFolder_.CharData();
    // Only the first texture is looked at, so its folder stands for all of them.
    const char* name = Cached(kTextures)[0].CharData();
    const char* lastSlash = std::strrchr(name, '/');
    // The slash itself is left out: "a/b/c.png" gives "a/b", and a name without a slash leaves the
    // folder empty.
    if (lastSlash)
        textureFolder_ = fctString(name, static_cast<std::int32_t>(lastSlash - name));
    return textureFolder_.CharData();
}

// There is no Absent test here, so the index should be below TextureCount().
const char* ModelSettingJsonEx::TextureFileAt(std::int32_t index) { return Cached(kTextures)[index].CharData(); }
std::int32_t ModelSettingJsonEx::HitAreaCount() { return CountOf(Cached(kHitAreas)); }

FacetId* ModelSettingJsonEx::HitAreaIdAt(std::int32_t index)
{
    return InternName(Cached(kHitAreas)[index]["Id"].CharData());
}

const char* ModelSettingJsonEx::HitAreaNameAt(std::int32_t index) { return Cached(kHitAreas)[index]["Name"].CharData(); }
const char* ModelSettingJsonEx::PhysicsFileName() { return TextOrEmpty(Cached(kPhysics)); }
const char* ModelSettingJsonEx::PoseFileName() { return TextOrEmpty(Cached(kPose)); }
const char* ModelSettingJsonEx::DisplayInfoFileName() { return TextOrEmpty(Cached(kDisplayInfo)); }
std::int32_t ModelSettingJsonEx::ExpressionCount() { return CountOf(Cached(kExpressions)); }

const char* ModelSettingJsonEx::ExpressionNameAt(std::int32_t index)
{
    return Cached(kExpressions)[index]["Name"].CharData();
}

const char* ModelSettingJsonEx::ExpressionFileAt(std::int32_t index)
{
    return Cached(kExpressions)[index]["File"].CharData();
}

std::int32_t ModelSettingJsonEx::MotionGroupCount() { return CountOf(Cached(kMotions)); }

const char* ModelSettingJsonEx::MotionGroupNameAt(std::int32_t index)
{
    Utils::Value& motions = Cached(kMotions);
    // Motions is an object keyed by group name, and the position in its key list serves as the
    // group's index.
    if (!motions.HoldsObject())
        return nullptr;
    const Utils::KeyVector* keys = motions.KeyList();
    return index >= 0 && index < keys->Count() ? (*keys)[index].CharData() : nullptr;
}

// A group the file does not have counts as 0 motions.
std::int32_t ModelSettingJsonEx::MotionCountOf(const char* group) { return CountOf(Cached(kMotions)[group]); }

const char* ModelSettingJsonEx::MotionFileAt(const char* group, std::int32_t index)
{
    return TextOrEmpty(Motion(group, index)["File"]);
}

const char* ModelSettingJsonEx::MotionSoundAt(const char* group, std::int32_t index)
{
    return TextOrEmpty(Motion(group, index)["Sound"]);
}

float ModelSettingJsonEx::MotionFadeInAt(const char* group, std::int32_t index)
{
    Utils::Value& fade = Motion(group, index)["FadeInTime"];
    // The -1 marks a missing time and keeps it apart from a real fade of 0 seconds.
    return Absent(fade) ? -1.0f : fade.AsFloat();
}

float ModelSettingJsonEx::MotionFadeOutAt(const char* group, std::int32_t index)
{
    Utils::Value& fade = Motion(group, index)["FadeOutTime"];
    return Absent(fade) ? -1.0f : fade.AsFloat();
}

const char* ModelSettingJsonEx::UserDataFileName()
{
    // This node is not among the cached ones, so the query starts at the root and has to check for
    // a document itself.
    return Document() ? TextOrEmpty(Root()["FileReferences"]["UserData"]) : "";
}

bool ModelSettingJsonEx::ReadLayout(fctMap<fctString, float>& layout)
{
    Utils::Value& node = Cached(kLayout);
    // On false the caller's map is untouched.
    if (!node.HoldsObject() || node.KeyList()->Count() == 0)
        return false;
    const Utils::KeyVector& keys = *node.KeyList();
    // Entries are written over the map without clearing it, so keys that the file does not name
    // keep their earlier values.
    for (std::int32_t i = 0; i < keys.Count(); ++i)
        layout[keys[i]] = node[keys[i].CharData()].AsFloat();
    return true;
}

Utils::Value* ModelSettingJsonEx::GroupNamed(const char* name)
{
    Utils::Value& groups = Cached(kGroups);
    for (std::int32_t i = 0; i < CountOf(groups); ++i) {
        Utils::Value& group = groups[i];
        // The name must be text before it is compared; elements that are absent or have no text
        // name are passed over.
        if (!Absent(group) && group["Name"].HoldsText() && std::strcmp(group["Name"].CharData(), name) == 0)
            return &group;
    }
    return nullptr;
}

bool ModelSettingJsonEx::HasEyeBlinkGroup() { return GroupNamed("EyeBlink") != nullptr; }
bool ModelSettingJsonEx::HasLipSyncGroup() { return GroupNamed("LipSync") != nullptr; }

std::int32_t ModelSettingJsonEx::EyeBlinkIdCount()
{
    // The group is searched for again on each call, so a loop over the ids repeats the search for
    // every one of them.
    Utils::Value* group = GroupNamed("EyeBlink");
    return group ? CountOf((*group)["Ids"]) : 0;
}

FacetId* ModelSettingJsonEx::EyeBlinkIdAt(std::int32_t index)
{
    Utils::Value* group = GroupNamed("EyeBlink");
    // Null comes back only when the group is missing; the index is not checked against
    // EyeBlinkIdCount().
    return group ? InternName((*group)["Ids"][index].CharData()) : nullptr;
}

std::int32_t ModelSettingJsonEx::LipSyncIdCount()
{
    Utils::Value* group = GroupNamed("LipSync");
    return group ? CountOf((*group)["Ids"]) : 0;
}

FacetId* ModelSettingJsonEx::LipSyncIdAt(std::int32_t index)
{
    Utils::Value* group = GroupNamed("LipSync");
    return group ? InternName((*group)["Ids"][index].CharData()) : nullptr;
}

std::int32_t ModelSettingJsonEx::ExpressionLipIds(std::int32_t index, fctVector<FacetId*>& ids)
{
    return CollectIds(Cached(kExpressions)[index]["LipId"], ids);
}

std::int32_t ModelSettingJsonEx::ExpressionLipWeights(std::int32_t index, fctVector<float>& weights)
{
    // The fallback stands in for bad elements only. A missing list gives 0 weights, not a row of
    // ones.
    return CollectNumbers(Cached(kExpressions)[index]["LipWeight"], 1.0f, weights);
}

std::int32_t ModelSettingJsonEx::ExpressionLipTimers(std::int32_t index, fctVector<float>& timers)
{
    // A timer that is not a number reads as -1, which keeps it apart from a timer of 0.
    return CollectNumbers(Cached(kExpressions)[index]["LipTimer"], -1.0f, timers);
}

std::int32_t ModelSettingJsonEx::MotionLipIds(const char* group, std::int32_t index, fctVector<FacetId*>& ids)
{
    return CollectIds(Motion(group, index)["LipId"], ids);
}

std::int32_t ModelSettingJsonEx::MotionLipWeights(const char* group, std::int32_t index, fctVector<float>& weights)
{
    return CollectNumbers(Motion(group, index)["LipWeight"], 1.0f, weights);
}

std::int32_t ModelSettingJsonEx::MotionLipTimers(const char* group, std::int32_t index, fctVector<float>& timers)
{
    return CollectNumbers(Motion(group, index)["LipTimer"], -1.0f, timers);
}

std::int32_t ModelSettingJsonEx::MotionJumpIndex(const char* group, std::int32_t index)
{
    Utils::Value& jump = Motion(group, index)["JumpIndex"];
    // Since 0 is a valid index, a missing jump is told by -1.
    return Absent(jump) ? -1 : jump.AsInt();
}

float ModelSettingJsonEx::MotionEndDelay(const char* group, std::int32_t index)
{
    Utils::Value& delay = Motion(group, index)["EndDelay"];
    return Absent(delay) ? 0.0f : delay.AsFloat();
}

std::int32_t ModelSettingJsonEx::ExpressionPartsNo(std::int32_t index)
{
    Utils::Value& slot = Cached(kExpressions)[index]["PartsNo"];
    // A missing slot and a written 0 look the same to the caller.
    return Absent(slot) ? 0 : slot.AsInt();
}

float ModelSettingJsonEx::MotionBreathWeight(const char* group, std::int32_t index)
{
    Utils::Value& weight = Motion(group, index)["BreathWeight"];
    // Without an entry the weight is 1, so a motion has to name a lower value to reduce it.
    return Absent(weight) ? 1.0f : weight.AsFloat();
}

const char* ModelSettingJsonEx::MotionGroupMemo(const char* group) { return TextOrEmpty(Motion(group, 0)["Memo"]); }

HitAreaAdjustment ModelSettingJsonEx::HitAreaAdjustmentAt(std::int32_t index)
{
    Utils::Value& area = Cached(kHitAreas)[index];
    // Each value falls back on its own: an area that gives only a ScaleX of 1.5 yields offsets of
    // 0, 1.5 across and 1 down.
    const auto number = [&area](const char* key, float fallback) {
        Utils::Value& value = area[key];
        return Absent(value) ? fallback : value.AsFloat();
    };
    return {number("OffsetX", 0.0f), number("OffsetY", 0.0f), number("ScaleX", 1.0f), number("ScaleY", 1.0f)};
}

}  // namespace Rig2D::Facet::Framework
