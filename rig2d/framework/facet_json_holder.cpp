/*
 * Parses the bytes on construction and owns the resulting document until destruction; Root
 * dereferences it, so callers must check Document for null first.
 */
#include "rig2d/framework/facet_json_holder.h"

namespace Rig2D::Facet::Framework {

FacetJsonHolder::FacetJsonHolder(const std::uint8_t* bytes, std::size_t size)
    : document_(Utils::FacetJson::FromBytes(bytes, size))
{
    if (!document_)
        FrameworkLog(kLogError, "[FCT][E][FacetJsonHolder] Invalid Json document.\n");
}

FacetJsonHolder::~FacetJsonHolder()
{
    Utils::FacetJson::Destroy(document_);
    document_ = nullptr;
}

}  // namespace Rig2D::Facet::Framework
