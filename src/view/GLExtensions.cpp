/*
 * Finds the driver's extension functions at run time through GLX and hands them out as pointers.
 * Each group counts as present only when the driver announces it and each of its functions was
 * found, so callers never get a partly filled group. Multitexture is looked up whenever
 * LookUpMultitexture is called, while framebuffers and buffer objects are settled once and the
 * answer kept for the run. The lookups read the driver's strings, which needs a current context. A
 * separate counter tells how many contexts were reported destroyed.
 */
#include "view/GLExtensions.h"

#include <wx/log.h>

#include <GL/glx.h>

#include <cstring>

namespace {
// Both pointers are null until LookUpMultitexture succeeds, and a failed lookup sets both back to
// null.
PFNGLACTIVETEXTUREARBPROC gActiveTexture = nullptr;
PFNGLCLIENTACTIVETEXTUREARBPROC gClientActiveTexture = nullptr;

// Proc must be the exact type of the named function, as the cast checks nothing.
template <class Proc>
Proc GLExtensionsLookUp(const char* name) {
    return reinterpret_cast<Proc>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}
}  // namespace

bool GLExtensions::LookUpMultitexture() {
    gActiveTexture = GLExtensionsLookUp<PFNGLACTIVETEXTUREARBPROC>("glActiveTextureARB");
    gClientActiveTexture = GLExtensionsLookUp<PFNGLCLIENTACTIVETEXTUREARBPROC>("glClientActiveTextureARB");
    // The lookup hands out a stub for any name: only a driver that offers the
    // extension has the functions behind it.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Without a current context the string may be null, which counts as not offered.
    const bool offered = extensions != nullptr && std::strstr(extensions, "GL_ARB_multitexture") != nullptr;
    if (!offered || gActiveTexture == nullptr || gClientActiveTexture == nullptr) {
        wxLogWarning("GLExtensions::LookUpMultitexture the driver has no multitexture entry points");
        gActiveTexture = nullptr;
        gClientActiveTexture = nullptr;
        return false;
    }
    return true;
}

PFNGLACTIVETEXTUREARBPROC GLExtensions::ActiveTexture() { return gActiveTexture; }

PFNGLCLIENTACTIVETEXTUREARBPROC GLExtensions::ClientActiveTexture() { return gClientActiveTexture; }

// Returns null when the functions are missing or no context is current. The pointer stays valid
// for the run, since it names a static.
const GLExtensions::Framebuffers* GLExtensions::LookUpFramebuffers() {
    static Framebuffers found;
    static int state = 0;  // 0 not looked up, 1 found, -1 missing
    if (state == 0) {
        // Leaves the state at 0, so a call made too early does not settle the answer and a later
        // one looks again.
        if (glXGetCurrentContext() == nullptr) {
            return nullptr;
        }
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        // Framebuffer objects are core since OpenGL 3.0, so the first digit is enough: "4.6"
        // passes by itself, while "2.1" needs the extension in the list.
        const bool offered = (version != nullptr && version[0] >= '3' && version[0] <= '9') ||
                             (extensions != nullptr && std::strstr(extensions, "GL_ARB_framebuffer_object") != nullptr);
        found.genFramebuffers = GLExtensionsLookUp<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
        found.deleteFramebuffers = GLExtensionsLookUp<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers");
        found.bindFramebuffer = GLExtensionsLookUp<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
        found.framebufferTexture2D = GLExtensionsLookUp<PFNGLFRAMEBUFFERTEXTURE2DPROC>("glFramebufferTexture2D");
        found.checkFramebufferStatus = GLExtensionsLookUp<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
        found.blendFuncSeparate = GLExtensionsLookUp<PFNGLBLENDFUNCSEPARATEPROC>("glBlendFuncSeparate");
        found.blitFramebuffer = GLExtensionsLookUp<PFNGLBLITFRAMEBUFFERPROC>("glBlitFramebuffer");
        const bool complete = found.genFramebuffers != nullptr && found.deleteFramebuffers != nullptr &&
                              found.bindFramebuffer != nullptr && found.framebufferTexture2D != nullptr &&
                              found.checkFramebufferStatus != nullptr && found.blendFuncSeparate != nullptr &&
                              found.blitFramebuffer != nullptr;
        // From here on the answer is fixed, so the warning is logged at most once.
        state = offered && complete ? 1 : -1;
        if (state < 0) {
            wxLogWarning("GLExtensions::LookUpFramebuffers the driver has no framebuffer objects");
        }
    }
    return state > 0 ? &found : nullptr;
}

// Null when no context is current.
const void* GLExtensions::CurrentContext() { return glXGetCurrentContext(); }

namespace {
// Only ever goes up, so a caller can note the count and later see from a difference that a context
// has gone since.
unsigned long gContextsDestroyed = 0;
}  // namespace

void GLExtensions::ContextDestroyed() { ++gContextsDestroyed; }

unsigned long GLExtensions::ContextsDestroyed() { return gContextsDestroyed; }

const GLExtensions::BufferObjects& GLExtensions::Buffers() {
    // The lambda runs on the first call only and its result serves the whole run, so that call
    // needs a current context. Later calls return the same object.
    static const BufferObjects buffers = [] {
        BufferObjects found;
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        if (extensions == nullptr || std::strstr(extensions, "GL_ARB_vertex_buffer_object") == nullptr) {
            wxLogWarning("GLExtensions::Buffers the driver has no buffer objects; vertex arrays stay in memory");
            // Nothing has been looked up yet, so the group goes back as it was made.
            return found;
        }
        found.genBuffers = GLExtensionsLookUp<PFNGLGENBUFFERSARBPROC>("glGenBuffersARB");
        found.deleteBuffers = GLExtensionsLookUp<PFNGLDELETEBUFFERSARBPROC>("glDeleteBuffersARB");
        found.bindBuffer = GLExtensionsLookUp<PFNGLBINDBUFFERARBPROC>("glBindBufferARB");
        found.bufferData = GLExtensionsLookUp<PFNGLBUFFERDATAARBPROC>("glBufferDataARB");
        found.bufferSubData = GLExtensionsLookUp<PFNGLBUFFERSUBDATAARBPROC>("glBufferSubDataARB");
        found.getBufferParameteriv =
            GLExtensionsLookUp<PFNGLGETBUFFERPARAMETERIVARBPROC>("glGetBufferParameterivARB");
        if (found.genBuffers == nullptr || found.deleteBuffers == nullptr || found.bindBuffer == nullptr ||
            found.bufferData == nullptr || found.bufferSubData == nullptr || found.getBufferParameteriv == nullptr) {
            // One missing function drops the whole group: a fresh object is returned instead of
            // the partly filled one.
            return BufferObjects();
        }
        return found;
    }();
    return buffers;
}
