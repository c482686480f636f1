#include "models/CallyDrawData.h"

#include "models/CallyModel.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace cdz::models::cally_detail {

void CallyDeleteFarFaces(CallyFarFaces& faces) {
    const GLExtensions::BufferObjects& gl = GLExtensions::Buffers();
    if (gl.Available() && faces.buffer != 0 && CallyNamesLive(CallyDraw())) {
        gl.deleteBuffers(1, &faces.buffer);
    }
    faces.buffer = 0;
}

CallyFarFaces& CallyJoinedFaces(const std::vector<uintptr_t>& key, const std::vector<CallySubmeshData*>& parts) {
    CallyFarFaces& faces = CallyDraw().farFaces[key];
    bool same = faces.counts.size() == parts.size() && !faces.indices.empty();
    for (size_t i = 0; same && i < parts.size(); ++i) {
        same = faces.counts[i] == std::make_pair(parts[i]->vertexCount, parts[i]->faceCount);
    }
    if (same) {
        return faces;
    }
    CallyDeleteFarFaces(faces);
    faces.counts.clear();
    faces.indices.clear();
    for (int pass = 0; pass < 2; ++pass) {
        GLuint first = 0;
        for (size_t i = 0; i < parts.size(); ++i) {
            const CallySubmeshData& data = *parts[i];
            const bool closed = (key[i] & 1u) != 0;
            if (pass == 0 || !closed) {
                for (int f = 0; f < data.faceCount; ++f) {
                    const CalIndex* corner = &data.faces[size_t(f) * 3];
                    faces.indices.push_back(first + GLuint(corner[0]));
                    faces.indices.push_back(first + GLuint(pass == 0 ? corner[1] : corner[2]));
                    faces.indices.push_back(first + GLuint(pass == 0 ? corner[2] : corner[1]));
                }
            }
            first += GLuint(data.vertexCount);
        }
        if (pass == 0) {
            faces.frontIndexCount = int(faces.indices.size());
        }
    }
    for (const CallySubmeshData* data : parts) {
        faces.counts.emplace_back(data->vertexCount, data->faceCount);
    }
    const GLExtensions::BufferObjects& gl = GLExtensions::Buffers();
    if (gl.Available()) {
        gl.genBuffers(1, &faces.buffer);
        gl.bindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, faces.buffer);
        gl.bufferData(GL_ELEMENT_ARRAY_BUFFER_ARB, GLsizeiptrARB(faces.indices.size() * sizeof(GLuint)),
                      faces.indices.data(), GL_STATIC_DRAW_ARB);
        gl.bindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    }
    return faces;
}

namespace {

// A frame that draws its far bodies together has the driver allocate tens of megabytes
// (llvmpipe bins the frame's triangles and shades its vertices in memory of its own) and free
// them at the end of the frame. glibc gives the top of its heap back to the system as soon as
// more than 128 KB of it is free, so every frame would map those pages afresh and fault on
// each of them: under a virtual machine that doubled the frame. The heap keeps up to 128 MB
// now, and blocks below 32 MB come from the heap, so that each frame reuses the last one's memory.
bool CallyKeepFreedHeap() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
    return true;
}

}  // namespace

}  // namespace cdz::models::cally_detail

using namespace cdz::models::cally_detail;

void CallyModel::BeginFarBatch() {
    CallyDrawData::Batch& batch = CallyDraw().batch;
    if (batch.open) {
        EndFarBatch();
    }
    static const bool heapKept = CallyKeepFreedHeap();
    (void)heapKept;
    CallyForgetSharedPoses();
    CallyForgetKeptPoses();
    batch.open = true;
    batch.lightRead = false;
    batch.viewRead = false;
    batch.leastAlpha = 255;
    batch.vertexCount = 0;
    batch.indexCount = 0;
}

void CallyModel::EndFarBatch() {
    CallyDrawData::Batch& batch = CallyDrawHere().batch;
    if (!batch.open) {
        return;
    }
    batch.open = false;
    if (batch.indexCount == 0) {
        return;
    }
    ++Counts().drawCalls;
    const GLExtensions::BufferObjects& gl = GLExtensions::Buffers();
    const char* vertexBase = reinterpret_cast<const char*>(batch.vertices.data());
    const void* indexBase = batch.indices.data();
    if (gl.Available()) {
        if (batch.vertexBuffer == 0) {
            gl.genBuffers(1, &batch.vertexBuffer);
            gl.genBuffers(1, &batch.indexBuffer);
        }
        // The stores are as large as the kept arrays, made anew only when those grow (a store of
        // a new size is made and cleared by the driver): the part this batch filled is copied in.
        auto fill = [&gl](GLenum target, GLuint buffer, size_t size, size_t used, const void* data) {
            gl.bindBuffer(target, buffer);
            GLint store = 0;
            gl.getBufferParameteriv(target, GL_BUFFER_SIZE_ARB, &store);
            if (size_t(store) != size) {
                gl.bufferData(target, GLsizeiptrARB(size), nullptr, GL_STREAM_DRAW_ARB);
            }
            gl.bufferSubData(target, 0, GLsizeiptrARB(used), data);
        };
        fill(GL_ARRAY_BUFFER_ARB, batch.vertexBuffer, batch.vertices.size() * sizeof(CallyFarVertex),
             batch.vertexCount * sizeof(CallyFarVertex), batch.vertices.data());
        fill(GL_ELEMENT_ARRAY_BUFFER_ARB, batch.indexBuffer, batch.indices.size() * sizeof(GLuint),
             batch.indexCount * sizeof(GLuint), batch.indices.data());
        vertexBase = nullptr;
        indexBase = nullptr;
    }
    // Drawn as each body would have been: lit already, culled, the alpha test of the bodies.
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glPolygonMode(GL_FRONT, GL_FILL);
    // A software renderer tests depth before it shades only when no fragment can be thrown away.
    if (batch.leastAlpha >= 26) {
        glDisable(GL_ALPHA_TEST);
    } else {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GEQUAL, 0.1f);
    }
    // With every vertex opaque, blending gives each fragment its own colour back: left off, a
    // software renderer does not read the frame's pixels under it.
    if (batch.leastAlpha == 255) {
        glDisable(GL_BLEND);
    }
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(CallyFarVertex), vertexBase + offsetof(CallyFarVertex, position));
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(CallyFarVertex), vertexBase + offsetof(CallyFarVertex, colour));
    glDrawElements(GL_TRIANGLES, GLsizei(batch.indexCount), GL_UNSIGNED_INT, indexBase);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glPopMatrix();
    glPopAttrib();
    if (gl.Available()) {
        gl.bindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
        gl.bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    }
}
