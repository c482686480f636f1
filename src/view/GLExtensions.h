#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

// The multitexture entry points, which OpenGL 1.x leaves to the driver: looked up
// once a context is current and kept for the whole process (the model renderer
// binds its texture units through them).
class GLExtensions {
public:
    // Looks up "glActiveTextureARB" and "glClientActiveTextureARB"; false, with a
    // warning, when the driver lacks them (the pointers are then null).
    static bool LookUpMultitexture();
    // Null until found.
    static PFNGLACTIVETEXTUREARBPROC ActiveTexture();
    static PFNGLCLIENTACTIVETEXTUREARBPROC ClientActiveTexture();
};
