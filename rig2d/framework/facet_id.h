// Interned names of parameters, parts and drawables: one FacetId per distinct name, compared by
// identity everywhere in the framework.
#pragma once
#include "rig2d/framework/facet_containers.h"
#include "rig2d/framework/facet_string.h"

namespace Rig2D::Facet::Framework {

class FacetId {
public:
    explicit FacetId(const fctString& name) : name_(name) {}
    const fctString& Name() const { return name_; }

private:
    fctString name_;
};

class FacetIdTable {
public:
    FacetIdTable() = default;
    FacetIdTable(const FacetIdTable&) = delete;
    FacetIdTable& operator=(const FacetIdTable&) = delete;
    ~FacetIdTable();

    FacetId* Intern(const fctString& name);
    FacetId* LookUp(const fctString& name) const;
    std::int32_t Count() const { return ids_.Count(); }

private:
    fctVector<FacetId*> ids_;
};

// Through the shared table: the id of a name, registered when new; or null when unknown.
FacetId* InternName(const char* name);
FacetId* InternName(const fctString& name);
FacetId* LookUpName(const char* name);

}  // namespace Rig2D::Facet::Framework
