#pragma once
// The GL functions the renderer calls: OpenGL ES 3.0 (WebGL2) in the browser; on the desktop the
// OpenGL 3.3 core ones, declared straight from Mesa's GL library (GLVND exports every core entry
// point, so no loader is needed).

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif
