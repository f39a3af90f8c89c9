// Start-up joins the scene's parts that reach one another through hooks: the fast-forward and
// the reset meet the music, sounds, voices, backlog, choices and links through them, and the
// Rig2D characters hear the scene's voices.
#pragma once

void InstallSceneHooks();
