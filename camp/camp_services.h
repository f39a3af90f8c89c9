// The camp's start-up: its script function, the links it can fill from the areas beneath it
// (sounds, message boxes) and the test stage values "camp:<kind>", whose facility the start
// script opens.
#pragma once

namespace rothmel::camp {

void InstallCampServices();

}  // namespace rothmel::camp
