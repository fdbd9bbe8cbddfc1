#pragma once
// The OpenGL 3.3 core functions the renderer calls, declared straight from Mesa's GL library
// (GLVND exports every core entry point, so no loader is needed on the desktop).

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
