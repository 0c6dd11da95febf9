// OpenGL for the platform layer only; nothing outside src/platform includes it.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

// Keeps the graphics driver's libraries loaded to the end when the leak checker runs (and does nothing
// otherwise), so that what they leave behind is reported under their names.
void PinLoadedLibraries();
