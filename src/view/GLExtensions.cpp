#include "view/GLExtensions.h"

#include <wx/log.h>

#include <GL/glx.h>

#include <cstring>

namespace {
PFNGLACTIVETEXTUREARBPROC gActiveTexture = nullptr;
PFNGLCLIENTACTIVETEXTUREARBPROC gClientActiveTexture = nullptr;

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

const GLExtensions::BufferObjects& GLExtensions::Buffers() {
    static const BufferObjects buffers = [] {
        BufferObjects found;
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        if (extensions == nullptr || std::strstr(extensions, "GL_ARB_vertex_buffer_object") == nullptr) {
            wxLogWarning("GLExtensions::Buffers the driver has no buffer objects; vertex arrays stay in memory");
            return found;
        }
        found.genBuffers = GLExtensionsLookUp<PFNGLGENBUFFERSARBPROC>("glGenBuffersARB");
        found.deleteBuffers = GLExtensionsLookUp<PFNGLDELETEBUFFERSARBPROC>("glDeleteBuffersARB");
        found.bindBuffer = GLExtensionsLookUp<PFNGLBINDBUFFERARBPROC>("glBindBufferARB");
        found.bufferData = GLExtensionsLookUp<PFNGLBUFFERDATAARBPROC>("glBufferDataARB");
        if (found.genBuffers == nullptr || found.deleteBuffers == nullptr || found.bindBuffer == nullptr ||
            found.bufferData == nullptr) {
            return BufferObjects();
        }
        return found;
    }();
    return buffers;
}
