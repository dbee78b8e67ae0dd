#pragma once
// The GL entry points: libepoxy on the desktop, the WebGL2 bindings in the browser. Only
// what OpenGL 3.3 core and OpenGL ES 3.0 share is called through them.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
