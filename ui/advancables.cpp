/*
 * Objects add themselves to one shared registry on construction and leave it on destruction, and
 * AdvanceAll passes the time step to those registered.
 */
#include "ui/advancables.h"

namespace rothmel::menu2 {

CAdvancable::CAdvancable() { CAdvancables::Instance().Add(this); }

CAdvancable::~CAdvancable() { CAdvancables::Instance().Remove(this); }

CAdvancables& CAdvancables::Instance()
{
    static CAdvancables advancables;
    return advancables;
}

void CAdvancables::AdvanceAll(double seconds)
{
    ForEach([seconds](CAdvancable* object) { object->Advance(seconds); });
}

}  // namespace rothmel::menu2
