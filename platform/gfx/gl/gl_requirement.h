// What the graphics must offer for the OpenGL backend to draw at all: a 3.3 core context.
#pragma once

namespace rothmel::gfx {

// Whether such a context can be made here; asked at start-up, before any window exists.
bool GlRequirementMet();

} // namespace rothmel::gfx
