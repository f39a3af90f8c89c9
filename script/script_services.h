// Hands the script engine's operations to the application shell, which sits below the script
// host: start-up starts the engine and runs "start" from "top", shutdown closes it, and the main
// window shows the text-entry dialog through it; the cores' queued script calls reach the host.
#pragma once

void InstallScriptServices();

// Gives the script engine the interface to register and the scene's event handler; part of
// InstallScriptServices, and what tests that start the engine install.
void InstallScriptEngineHooks();
