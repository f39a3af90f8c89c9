// Start-up's services, installed once per test program: installing them again would hand the
// script engine every group's registrar a second time.
#pragma once
#include "game/start_up.h"

inline void InstallGameServicesOnce()
{
    static const bool installed = (InstallGameServices(), true);
    (void)installed;
}
