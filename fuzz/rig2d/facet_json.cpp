// JSON text from untrusted bytes through the framework's parser with every value walked, then
// through each reader of a file kind.
#include <cstdint>
#include <cstdlib>

#include "rig2d/framework/facet_expression.h"
#include "rig2d/framework/facet_framework.h"
#include "rig2d/framework/facet_json.h"
#include "rig2d/framework/facet_motion.h"
#include "rig2d/framework/facet_physics.h"
#include "rig2d/framework/facet_pose.h"
#include "rig2d/framework/facet_user_data.h"

using namespace Rig2D::Facet::Framework;

namespace {

// Parses the input once to visit the whole value tree, then gives the same bytes to five file
// readers. The walk is depth first and recursive, one call deeper per nesting level: [[1],2]
// visits the outer list, the inner list, 1, then 2.
void Walk(Utils::Value& value)
{
    value.CharData();
    // The list test keeps a value that is not a list from being indexed, whatever count it
    // reports.
    for (std::int32_t i = 0; i < value.ElementCount() && value.HoldsList(); ++i)
        Walk(value[i]);
    if (value.HoldsObject()) {
        for (const fctString& key : *value.KeyList())
            Walk(value[key.CharData()]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    StartFrameworkOnHeap(nullptr);
    if (Utils::FacetJson* document = Utils::FacetJson::FromBytes(data, size)) {
        Walk(document->TopValue());
        Utils::FacetJson::Destroy(document);
    }
    // These readers take the raw bytes, not the document above, so they run even when that parse
    // yields nothing.
    AFacetMotion::Destroy(FacetMotion::FromJson(data, size, nullptr));
    AFacetMotion::Destroy(FacetExpressionMotion::FromJson(data, size));
    FacetPose::Destroy(FacetPose::FromJson(data, size));
    FacetPhysics::Destroy(FacetPhysics::FromJson(data, size));
    FacetModelUserData::Destroy(FacetModelUserData::FromJson(data, size));
    return 0;
}
