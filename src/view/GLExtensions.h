#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

// The multitexture and buffer-object entry points, which OpenGL 1.x leaves to the
// driver: looked up once a context is current and kept for the whole process (the
// model renderer binds its texture units and keeps its vertex data through them).
class GLExtensions {
public:
    // Looks up "glActiveTextureARB" and "glClientActiveTextureARB"; false, with a
    // warning, when the driver lacks them (the pointers are then null).
    static bool LookUpMultitexture();
    // Null until found.
    static PFNGLACTIVETEXTUREARBPROC ActiveTexture();
    static PFNGLCLIENTACTIVETEXTUREARBPROC ClientActiveTexture();

    // The framebuffer-object entry points and the separate blending of alpha, for
    // drawing into a texture and copying between a texture and the frame. Looked up at the first call, which needs a current
    // context; null when the driver offers no framebuffer objects.
    struct Framebuffers {
        PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
        PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
        PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
        PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D = nullptr;
        PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
        PFNGLBLENDFUNCSEPARATEPROC blendFuncSeparate = nullptr;
        PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
    };
    static const Framebuffers* LookUpFramebuffers();
    // The context current on this thread (null without one), to tell contexts apart.
    static const void* CurrentContext();
    // Whoever destroys a GL context says so: a new context may come at the freed one's address,
    // so names kept with a context's address also keep this count, which only grows.
    static void ContextDestroyed();
    static unsigned long ContextsDestroyed();

    // The entry points of GL_ARB_vertex_buffer_object, all null when the driver
    // lacks the extension. Looked up on first call (a context must be current).
    struct BufferObjects {
        PFNGLGENBUFFERSARBPROC genBuffers = nullptr;
        PFNGLDELETEBUFFERSARBPROC deleteBuffers = nullptr;
        PFNGLBINDBUFFERARBPROC bindBuffer = nullptr;
        PFNGLBUFFERDATAARBPROC bufferData = nullptr;
        PFNGLBUFFERSUBDATAARBPROC bufferSubData = nullptr;
        PFNGLGETBUFFERPARAMETERIVARBPROC getBufferParameteriv = nullptr;
        bool Available() const { return genBuffers != nullptr; }
    };
    static const BufferObjects& Buffers();
};
