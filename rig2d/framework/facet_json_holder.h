// The base of every framework object read from one JSON text: owns the parsed document.
#pragma once
#include <cstddef>
#include <cstdint>

#include "rig2d/framework/facet_json.h"

namespace Rig2D::Facet::Framework {

class FacetJsonHolder {
public:
    FacetJsonHolder(const std::uint8_t* bytes, std::size_t size);
    FacetJsonHolder(const FacetJsonHolder&) = delete;
    FacetJsonHolder& operator=(const FacetJsonHolder&) = delete;
    virtual ~FacetJsonHolder();

    // Null when the text did not parse (logged).
    Utils::FacetJson* Document() const { return document_; }
    Utils::Value& Root() const { return document_->TopValue(); }

private:
    Utils::FacetJson* document_ = nullptr;
};

}  // namespace Rig2D::Facet::Framework
