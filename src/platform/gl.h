// OpenGL for the platform layer only; nothing outside src/platform includes it.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
