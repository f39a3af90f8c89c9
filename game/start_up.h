// Start-up's hand-over: every area above the shell hands its services and hooks to the layers
// below it. The program runs it before the shell starts; tests run it to see the game as it
// starts (which hooks are filled, which test stage values are known).
#pragma once

void InstallGameServices();
