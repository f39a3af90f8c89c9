// Objects that need the frame's time step (animated appearances and menus) register here from
// their construction to their destruction; the registry's frame step advances them all once.
#pragma once
#include "ui/base_container.h"

namespace rothmel::menu2 {

class CAdvancable {
public:
    CAdvancable();
    virtual ~CAdvancable();
    CAdvancable(const CAdvancable&) = delete;
    CAdvancable& operator=(const CAdvancable&) = delete;

    virtual void Advance(double seconds) = 0;
};

class CAdvancables : public CBaseContainer<CAdvancable, no_operate_t> {
public:
    static CAdvancables& Instance();

    // Advances every registered object once, front to back; objects made during the pass are
    // advanced in it too.
    void AdvanceAll(double seconds);
};

}  // namespace rothmel::menu2
