/*
 * Turns the JSON list into heap nodes and indexes them twice. entries_ owns the nodes, while
 * artMeshEntries_ borrows some of them and must not outlive or delete them.
 */
#include "rig2d/framework/facet_user_data.h"

#include <algorithm>

#include "rig2d/framework/facet_json_holder.h"

namespace Rig2D::Facet::Framework {

FacetModelUserData* FacetModelUserData::FromJson(const std::uint8_t* bytes, std::size_t size)
{
    FacetJsonHolder holder(bytes, size);
    if (!holder.Document())
        return nullptr;
    Utils::Value& root = holder.Root();
    auto* userData = FrameworkNew<FacetModelUserData>();
    FacetId* artMesh = InternName("ArtMesh");
    Utils::Value& list = root["UserData"];
    // The smaller count wins, so a declared 5 with 3 elements reads 3; without a list nothing is
    // read.
    const std::int32_t count =
        std::min(root["Meta"]["UserDataCount"].AsInt(), list.HoldsList() ? list.ElementCount() : 0);
    for (std::int32_t i = 0; i < count; ++i) {
        auto* node = FrameworkNew<FacetModelUserDataNode>();
        node->target = InternName(list[i]["Id"].CharData());
        node->kind = InternName(list[i]["Target"].CharData());
        // The fctString keeps its own copy, so the text outlives the local holder.
        node->value = list[i]["Value"].CharData();
        userData->entries_.PushBack(node);
        // Compares pointers, which relies on InternName returning the same id for equal names.
        if (node->kind == artMesh)
            userData->artMeshEntries_.PushBack(node);
    }
    return userData;
}

void FacetModelUserData::Destroy(FacetModelUserData* userData)
{
    FrameworkDelete(userData);
}

FacetModelUserData::~FacetModelUserData()
{
    for (FacetModelUserDataNode* node : entries_)
        FrameworkDelete(node);
}

}  // namespace Rig2D::Facet::Framework
