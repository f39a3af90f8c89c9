/*
 * Maps each name to one FacetId, found by a linear scan and created on the first Intern, so equal
 * names yield the same pointer. The table owns the ids and frees them in its destructor, so
 * pointers held elsewhere are dead after Dispose.
 */
#include "rig2d/framework/facet_id.h"

namespace Rig2D::Facet::Framework {

FacetIdTable::~FacetIdTable()
{
    for (FacetId* id : ids_)
        FrameworkDelete(id);
}

FacetId* FacetIdTable::LookUp(const fctString& name) const
{
    for (FacetId* id : ids_) {
        if (id->Name() == name)
            return id;
    }
    return nullptr;
}

FacetId* FacetIdTable::Intern(const fctString& name)
{
    if (FacetId* id = LookUp(name))
        return id;
    FacetId* id = FrameworkNew<FacetId>(name);
    ids_.PushBack(id);
    return id;
}

FacetId* InternName(const char* name)
{
    return InternName(fctString(name));
}

// Outside Initialize .. Dispose there is no table: no id.
FacetId* InternName(const fctString& name)
{
    FacetIdTable* table = FacetFramework::SharedIdTable();
    return table ? table->Intern(name) : nullptr;
}

FacetId* LookUpName(const char* name)
{
    // Unlike InternName, this leaves the table unchanged when the name is unknown.
    FacetIdTable* table = FacetFramework::SharedIdTable();
    return table ? table->LookUp(fctString(name)) : nullptr;
}

}  // namespace Rig2D::Facet::Framework
