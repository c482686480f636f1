#include "models/CallyModel.h"

#include "foundation/GlobalSettings.h"
#include "models/CallySkinning.h"
#include "view/GLExtensions.h"

#include <cal3d/cal3d.h>
#include <wx/log.h>

#include <GL/gl.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace {

// The static part of a core submesh kept for drawing: its faces and texture
// coordinates (in buffer objects when the driver has them), shared by every
// model made from the core model. The skinned positions and normals change
// every frame and go through one streaming buffer.
struct CallySubmeshData {
    int vertexCount = 0;
    int faceCount = 0;
    bool hasTexCoords = false;
    // Every face has a twin turned the other way on the same corners (a flag's cloth): the
    // part shows both sides by itself and is drawn with its back faces culled.
    bool twoFaced = false;
    std::vector<CalIndex> faces;
    std::vector<float> texCoords;
    GLuint faceBuffer = 0;
    GLuint texCoordBuffer = 0;
    // What the textures a far body drops give its vertices: the colour of each
    // vertex's place on a small, blurred copy of the texture (and on the alpha map), by texture.
    struct Swatch {
        GLuint texture = 0;
        GLuint alphaTexture = 0;
        unsigned serial = 0;
        unsigned alphaSerial = 0;
        // Told apart from every other swatch made (its address may be a later one's).
        unsigned long long id = 0;
        std::vector<float> rgba;
    };
    std::vector<Swatch> swatches;
};

// The faces of one set of submeshes drawn as a far body in one call: each
// submesh's faces moved to its place in the joined vertices, then the faces of
// the open parts once more turned round (they show both sides with the body's back faces culled).
struct CallyFarFaces {
    std::vector<std::pair<int, int>> counts;  // vertices and faces of each submesh when made
    std::vector<GLuint> indices;
    int frontIndexCount = 0;
    GLuint buffer = 0;
};

// A small copy of a texture as it was uploaded, to colour far bodies.
struct CallyThumbnail {
    unsigned serial = 0;
    int width = 0;
    int height = 0;
    std::vector<float> rgba;
};

// A submesh of a model as it is drawn: where its skinned vertices start among the model's.
struct CallyPart {
    int meshId;
    int submeshId;
    size_t firstVertex;
    CallySubmeshData* data;
    const CalCoreSubmesh* core;
    bool closed;
    // Skinned vertices shared by every body standing in the same pose (null: among the model's own).
    const float* skinned = nullptr;
    // The core material the attached submesh wears (its colours and textures).
    int materialId = -1;
};

// A far part as a pose, a turn, a material and the light leave it: each vertex's colour, and
// its place in eye space less the model-view's translation (the same for every body so turned).
struct CallyShadedPart {
    std::vector<float> turned;
    std::vector<unsigned char> colours;
    // For a whole half: its parts' joined faces.
    const CallyFarFaces* faces = nullptr;
};

// A skinned vertex of a far body, lit and coloured here.
struct CallyFarVertex {
    float position[3];
    unsigned char colour[4];
};

struct CallyDrawData {
    // The context the GL names below were made in (its address, and how many contexts had been
    // destroyed then, since a new one may come at a freed one's address): names mean nothing in another.
    const void* context = nullptr;
    unsigned long contextsDestroyed = 0;
    std::map<const CalCoreSubmesh*, CallySubmeshData> submeshes;
    // Meshes bodies took off, by their core mesh, for the next body that puts one on.
    std::map<const CalCoreMesh*, std::vector<std::unique_ptr<CalMesh>>> spareMeshes;
    // The skinned vertices and normals of one model, interleaved, all submeshes one after another.
    std::vector<float> vertices;
    GLuint vertexBuffer = 0;
    // Far bodies: their joined faces by the submeshes drawn (each pointer's lowest bit set for a
    // closed one), the thumbnails of the textures their materials name, and one model's vertices.
    std::map<std::vector<uintptr_t>, CallyFarFaces> farFaces;
    std::map<GLuint, CallyThumbnail> thumbnails;
    unsigned thumbnailSerial = 0;
    unsigned long long swatchSerial = 0;
    std::vector<CallyFarVertex> farVertices;
    // A band marching in step poses many bodies alike: the far parts of each pose are skinned
    // once, and lit once for each turn and material, over a frame. Poses are told apart by their
    // bones (a pose's number is its place in poses); everything kept is forgotten at each frame.
    struct Shared {
        std::vector<std::vector<float>> poses;
        std::vector<uint64_t> poseHashes;
        std::vector<float> bones;
        std::map<std::pair<int, const CalCoreSubmesh*>, std::vector<float>> skinned;
        std::map<std::vector<uint32_t>, CallyShadedPart> shaded;
        // The same for a whole far half, its parts one after another: a half posed, turned and
        // dressed as one already drawn takes its vertices at once, without a look at each part.
        std::map<std::vector<uint32_t>, CallyShadedPart> halves;
        // The pose number of each skeleton kept from a mixer's state (CallyPoseFromMixer), or -1:
        // bodies that took the same kept bones stand in the same pose without a look at them.
        std::vector<int> ofKept;
    } shared;
    // Far bodies gathered over a frame and drawn together (their vertices in eye space).
    struct Batch {
        bool open = false;
        bool lightRead = false;
        // What the batch's draw makes of a triangle in eye space, read at its first body: the
        // projection, half the viewport's size, and whether front faces wind clockwise.
        bool viewRead = false;
        float projection[16];
        float halfViewport[2];
        bool clockwise = false;
        // Where pixel centres lie relative to the viewport's centre (a fraction of a pixel), and
        // whether a pixel is covered by its centre alone (no multisampling).
        float pixelCentre[2] = {0.5f, 0.5f};
        bool singleSample = false;
        // The least alpha of the frame's vertices (as bytes): above the alpha test's threshold
        // everywhere, no fragment can fail it.
        int leastAlpha = 255;
        // Each vertex's place on the screen, relative to its centre (pixels), and whether it lies
        // in front of the eye; for the body being gathered.
        std::vector<float> window;
        // Only grown: the frame's vertices and indices are the first vertexCount and indexCount.
        std::vector<CallyFarVertex> vertices;
        std::vector<GLuint> indices;
        size_t vertexCount = 0;
        size_t indexCount = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
    } batch;
};

CallyDrawData& CallyDraw() {
    static CallyDrawData data;
    return data;
}

void CallyForgetSharedPoses();

// Whether the kept GL names belong to the current context (so may be used and deleted).
bool CallyNamesLive(const CallyDrawData& draw) {
    return draw.context == GLExtensions::CurrentContext() && draw.contextsDestroyed == GLExtensions::ContextsDestroyed();
}

// Before drawing: kept data made in another context is dropped, not deleted (that context may be
// gone, and its names may stand for other objects here). Only caches go; they are made anew on use.
CallyDrawData& CallyDrawHere() {
    CallyDrawData& draw = CallyDraw();
    if (CallyNamesLive(draw)) {
        return draw;
    }
    draw.context = GLExtensions::CurrentContext();
    draw.contextsDestroyed = GLExtensions::ContextsDestroyed();
    draw.submeshes.clear();
    draw.farFaces.clear();
    draw.thumbnails.clear();
    draw.vertexBuffer = 0;
    draw.batch.vertexBuffer = 0;
    draw.batch.indexBuffer = 0;
    CallyForgetSharedPoses();
    return draw;
}

void CallyForgetSharedPoses() {
    CallyDrawData::Shared& shared = CallyDraw().shared;
    shared.poses.clear();
    shared.poseHashes.clear();
    shared.skinned.clear();
    shared.shaded.clear();
    shared.halves.clear();
    shared.ofKept.clear();
}

// The number of the pose the model's bones stand in, found among the poses kept or added to them.
int CallyPoseNumber(CalModel& model, CallyDrawData::Shared& shared) {
    std::vector<float>& bones = shared.bones;
    bones.clear();
    for (CalBone* bone : model.getSkeleton()->getVectorBone()) {
        const CalMatrix& m = bone->getTransformMatrix();
        const CalVector& t = bone->getTranslationBoneSpace();
        bones.insert(bones.end(), {m.dxdx, m.dxdy, m.dxdz, m.dydx, m.dydy, m.dydz, m.dzdx, m.dzdy, m.dzdz, t.x, t.y, t.z});
    }
    uint64_t hash = 1469598103934665603ull;
    for (float value : bones) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    }
    for (size_t i = 0; i < shared.poses.size(); ++i) {
        if (shared.poseHashes[i] == hash && shared.poses[i].size() == bones.size() &&
            std::memcmp(shared.poses[i].data(), bones.data(), bones.size() * sizeof(float)) == 0) {
            return int(i);
        }
    }
    shared.poses.push_back(bones);
    shared.poseHashes.push_back(hash);
    return int(shared.poses.size()) - 1;
}

// The number of the pose the model's skeleton stands in among those seen since they were last
// forgotten: bodies with the same number have bones alike to the bit, and so skin alike.
// kept: the skeleton kept from a mixer's state that the model's bones are a copy of, or -1.
int CallySharedPose(CalModel& model, int kept) {
    CallyDrawData::Shared& shared = CallyDraw().shared;
    // A view with many poses (a band out of step), or bodies drawn outside a frame's batch under
    // ever new turns, keeps few of them.
    if (shared.poses.size() >= 256 || shared.shaded.size() >= 4096) {
        CallyForgetSharedPoses();
    }
    if (kept >= 0 && size_t(kept) < shared.ofKept.size() && shared.ofKept[size_t(kept)] >= 0) {
        return shared.ofKept[size_t(kept)];
    }
    const int number = CallyPoseNumber(model, shared);
    if (kept >= 0) {
        if (shared.ofKept.size() <= size_t(kept)) {
            shared.ofKept.resize(size_t(kept) + 1, -1);
        }
        shared.ofKept[size_t(kept)] = number;
    }
    return number;
}

// The words of a key, bit for bit.
void CallyKeyWords(std::vector<uint32_t>& key, const float* values, int count) {
    for (int i = 0; i < count; ++i) {
        uint32_t bits = 0;
        std::memcpy(&bits, &values[i], sizeof bits);
        key.push_back(bits);
    }
}

void CallyKeyPointer(std::vector<uint32_t>& key, const void* pointer) {
    const uint64_t bits = reinterpret_cast<uintptr_t>(pointer);
    key.push_back(uint32_t(bits));
    key.push_back(uint32_t(bits >> 32));
}

void CallyDeleteFarFaces(CallyFarFaces& faces) {
    const GLExtensions::BufferObjects& gl = GLExtensions::Buffers();
    if (gl.Available() && faces.buffer != 0 && CallyNamesLive(CallyDraw())) {
        gl.deleteBuffers(1, &faces.buffer);
    }
    faces.buffer = 0;
}

void CallyDeleteSubmeshBuffers(CallySubmeshData& data) {
    const GLExtensions::BufferObjects& gl = GLExtensions::Buffers();
    if (gl.Available() && CallyNamesLive(CallyDraw())) {
        const GLuint names[2] = {data.faceBuffer, data.texCoordBuffer};
        gl.deleteBuffers(2, names);
    }
    data.faceBuffer = data.texCoordBuffer = 0;
}

// Whether every face of the submesh has a twin on the same three corners, wound the other way.
bool CallyHasTwinFaces(CalCoreSubmesh& core) {
    const std::vector<CalCoreSubmesh::Vertex>& vertices = core.getVectorVertex();
    const std::vector<CalCoreSubmesh::Face>& faces = core.getVectorFace();
    if (faces.empty() || faces.size() % 2 != 0) {
        return false;
    }
    using Corner = std::array<float, 3>;
    using Key = std::array<Corner, 3>;
    auto corner = [&](CalIndex id) {
        const CalVector& p = vertices[size_t(id)].position;
        return Corner{p.x, p.y, p.z};
    };
    // The same triangle in the same winding gives one key whichever corner it starts from.
    auto key = [&](CalIndex a, CalIndex b, CalIndex c) {
        Key k{corner(a), corner(b), corner(c)};
        std::rotate(k.begin(), std::min_element(k.begin(), k.end()), k.end());
        return k;
    };
    std::map<Key, int> wound;
    for (const CalCoreSubmesh::Face& face : faces) {
        for (CalIndex id : face.vertexId) {
            if (size_t(id) >= vertices.size()) {
                return false;
            }
        }
        ++wound[key(face.vertexId[0], face.vertexId[1], face.vertexId[2])];
    }
    for (const CalCoreSubmesh::Face& face : faces) {
        if (wound.count(key(face.vertexId[0], face.vertexId[2], face.vertexId[1])) == 0) {
            return false;
        }
    }
    return true;
}

// The kept data of a core submesh; made on first use.
// A submesh freed and another made at the same address is noticed by its counts.
CallySubmeshData& CallySubmesh(CalCoreSubmesh* core) {
    const int vertexCount = core->getVertexCount();
    const int faceCount = core->getFaceCount();
    CallySubmeshData& data = CallyDraw().submeshes[core];
    if (data.vertexCount == vertexCount && data.faceCount == faceCount && !data.faces.empty()) {
        return data;
    }
    CallyDeleteSubmeshBuffers(data);
    data.vertexCount = vertexCount;
    data.faceCount = faceCount;
    data.faces.assign(size_t(faceCount) * 3, 0);
    const std::vector<CalCoreSubmesh::Face>& faces = core->getVectorFace();
    for (int f = 0; f < faceCount; ++f) {
        for (int k = 0; k < 3; ++k) {
            data.faces[size_t(f) * 3 + k] = faces[f].vertexId[k];
        }
    }
    data.twoFaced = CallyHasTwinFaces(*core);
    data.texCoords.assign(size_t(vertexCount) * 2, 0.0f);
    const auto& maps = core->getVectorVectorTextureCoordinate();
    data.hasTexCoords = !maps.empty() && int(maps[0].size()) >= vertexCount;
    for (int v = 0; data.hasTexCoords && v < vertexCount; ++v) {
        data.texCoords[size_t(v) * 2] = maps[0][v].u;
        data.texCoords[size_t(v) * 2 + 1] = maps[0][v].v;
    }
    const GLExtensions::BufferObjects& gl = GLExtensions::Buffers();
    if (gl.Available()) {
        GLuint names[2] = {0, 0};
        gl.genBuffers(2, names);
        data.faceBuffer = names[0];
        data.texCoordBuffer = names[1];
        gl.bindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, data.faceBuffer);
        gl.bufferData(GL_ELEMENT_ARRAY_BUFFER_ARB, GLsizeiptrARB(data.faces.size() * sizeof(CalIndex)),
                      data.faces.data(), GL_STATIC_DRAW_ARB);
        gl.bindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
        gl.bindBuffer(GL_ARRAY_BUFFER_ARB, data.texCoordBuffer);
        gl.bufferData(GL_ARRAY_BUFFER_ARB, GLsizeiptrARB(data.texCoords.size() * sizeof(float)),
                      data.texCoords.data(), GL_STATIC_DRAW_ARB);
        gl.bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    }
    return data;
}

void CallySetMaterialColour(GLenum which, const unsigned char* colour, float* out) {
    for (int i = 0; i < 4; ++i) {
        out[i] = colour[i] / 255.0f;
    }
    glMaterialfv(GL_FRONT, which, out);
}

// A byte offset into the bound buffer, or a pointer into memory without buffers.
const void* CallyAt(const void* base, size_t byteOffset) {
    return static_cast<const char*>(base) + byteOffset;
}

constexpr int kCallyThumbnailSize = 16;

// The thumbnail of a texture, read back from GL the first time it is asked for
// (a texture given new content is forgotten by whoever uploads it); null for none.
const CallyThumbnail* CallyTextureThumbnail(GLuint texture) {
    if (texture == 0) {
        return nullptr;
    }
    CallyDrawData& draw = CallyDraw();
    auto found = draw.thumbnails.find(texture);
    if (found != draw.thumbnails.end()) {
        return found->second.width > 0 ? &found->second : nullptr;
    }
    CallyThumbnail& thumbnail = draw.thumbnails[texture];
    thumbnail.serial = ++draw.thumbnailSerial;
    if (!glIsTexture(texture)) {
        return nullptr;
    }
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint width = 0, height = 0, redBits = 0, alphaBits = 0, luminanceBits = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_RED_SIZE, &redBits);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaBits);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_LUMINANCE_SIZE, &luminanceBits);
    std::vector<unsigned char> pixels;
    if (width > 0 && height > 0) {
        pixels.resize(size_t(width) * size_t(height) * 4);
        GLint packAlignment = 4;
        glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    }
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    if (pixels.empty()) {
        return nullptr;
    }
    // An alpha map leaves the colour as it is (reading it back gives black).
    const bool alphaOnly = redBits == 0 && luminanceBits == 0 && alphaBits > 0;
    thumbnail.width = std::min(width, kCallyThumbnailSize);
    thumbnail.height = std::min(height, kCallyThumbnailSize);
    thumbnail.rgba.assign(size_t(thumbnail.width) * size_t(thumbnail.height) * 4, 0.0f);
    // Each thumbnail texel is the mean of the block of texels it covers.
    for (int y = 0; y < thumbnail.height; ++y) {
        const int y0 = y * height / thumbnail.height;
        const int y1 = std::max(y0 + 1, (y + 1) * height / thumbnail.height);
        for (int x = 0; x < thumbnail.width; ++x) {
            const int x0 = x * width / thumbnail.width;
            const int x1 = std::max(x0 + 1, (x + 1) * width / thumbnail.width);
            // Whole sums: a block of up to 2^16 texels sums to below 2^24, where a float
            // holds every whole number, so these are the sums a float would give.
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int ty = y0; ty < y1; ++ty) {
                const unsigned char* texel = &pixels[(size_t(ty) * size_t(width) + size_t(x0)) * 4];
                for (int tx = x0; tx < x1; ++tx, texel += 4) {
                    sum[0] += texel[0];
                    sum[1] += texel[1];
                    sum[2] += texel[2];
                    sum[3] += texel[3];
                }
            }
            const float scale = 1.0f / (255.0f * float((y1 - y0) * (x1 - x0)));
            float* out = &thumbnail.rgba[(size_t(y) * size_t(thumbnail.width) + size_t(x)) * 4];
            for (int c = 0; c < 4; ++c) {
                out[c] = alphaOnly && c < 3 ? 1.0f : float(sum[c]) * scale;
            }
        }
    }
    return &thumbnail;
}

// The thumbnail's colour at a texture coordinate (repeating, between texel centres).
void CallySampleThumbnail(const CallyThumbnail& thumbnail, float u, float v, float* rgba) {
    const float x = (u - std::floor(u)) * float(thumbnail.width) - 0.5f;
    const float y = (v - std::floor(v)) * float(thumbnail.height) - 0.5f;
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const float wx = x - fx;
    const float wy = y - fy;
    auto wrap = [](int i, int n) { return ((i % n) + n) % n; };
    const int x0 = wrap(int(fx), thumbnail.width);
    const int x1 = wrap(int(fx) + 1, thumbnail.width);
    const int y0 = wrap(int(fy), thumbnail.height);
    const int y1 = wrap(int(fy) + 1, thumbnail.height);
    auto at = [&thumbnail](int tx, int ty) { return &thumbnail.rgba[(size_t(ty) * size_t(thumbnail.width) + size_t(tx)) * 4]; };
    const float* a = at(x0, y0);
    const float* b = at(x1, y0);
    const float* c = at(x0, y1);
    const float* d = at(x1, y1);
    for (int k = 0; k < 4; ++k) {
        rgba[k] = (a[k] * (1.0f - wx) + b[k] * wx) * (1.0f - wy) + (c[k] * (1.0f - wx) + d[k] * wx) * wy;
    }
}

// The colour the textures give each vertex of a submesh, kept with the submesh
// until either texture is given new content; null without textures.
const CallySubmeshData::Swatch* CallySwatch(CallySubmeshData& data, GLuint texture, GLuint alphaTexture) {
    const CallyThumbnail* colour = CallyTextureThumbnail(texture);
    const CallyThumbnail* alpha = CallyTextureThumbnail(alphaTexture);
    if ((colour == nullptr && alpha == nullptr) || !data.hasTexCoords) {
        return nullptr;
    }
    const unsigned serial = colour != nullptr ? colour->serial : 0;
    const unsigned alphaSerial = alpha != nullptr ? alpha->serial : 0;
    for (const CallySubmeshData::Swatch& swatch : data.swatches) {
        if (swatch.texture == texture && swatch.alphaTexture == alphaTexture && swatch.serial == serial &&
            swatch.alphaSerial == alphaSerial) {
            return &swatch;
        }
    }
    // A body wears few textures on a submesh; the oldest ones go.
    if (data.swatches.size() >= 4) {
        data.swatches.erase(data.swatches.begin());
    }
    // Parts lit with a swatch are known by its id: what is shared in a frame stays good (the
    // body being drawn holds skinned vertices and a pose number shared with others).
    CallySubmeshData::Swatch& swatch = data.swatches.emplace_back();
    swatch.id = ++CallyDraw().swatchSerial;
    swatch.texture = texture;
    swatch.alphaTexture = alphaTexture;
    swatch.serial = serial;
    swatch.alphaSerial = alphaSerial;
    swatch.rgba.assign(size_t(data.vertexCount) * 4, 1.0f);
    for (int v = 0; v < data.vertexCount; ++v) {
        const float u = data.texCoords[size_t(v) * 2];
        const float t = data.texCoords[size_t(v) * 2 + 1];
        float* out = &swatch.rgba[size_t(v) * 4];
        if (colour != nullptr) {
            CallySampleThumbnail(*colour, u, t, out);
        }
        if (alpha != nullptr) {
            float sampled[4];
            CallySampleThumbnail(*alpha, u, t, sampled);
            out[3] *= sampled[3];
        }
    }
    return &swatch;
}

// The joined faces of a far body drawn from these submeshes, made on first use.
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

// What the fixed-function lighting of one light (GL_LIGHT0, as the bodies are lit)
// needs, in eye space, read from GL once for a model.
struct CallyLighting {
    float normalMatrix[9];  // the model-view's inverse transpose, up to scale
    float modelView[16];
    float light[4];         // the light's position (w 1) or direction (w 0)
    float halfway[3];       // for a light far away and a viewer far away: the same for every vertex
    bool localViewer = false;
    float sceneAmbient[4];
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float emission[4];

    void Read() {
        ReadModelView();
        ReadLight();
    }
    void ReadModelView() {
        glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
        const float* m = modelView;
        // The cofactors of the upper 3x3 (columns of m), signed by its determinant.
        const float c[9] = {m[5] * m[10] - m[6] * m[9], m[6] * m[8] - m[4] * m[10], m[4] * m[9] - m[5] * m[8],
                            m[2] * m[9] - m[1] * m[10], m[0] * m[10] - m[2] * m[8], m[1] * m[8] - m[0] * m[9],
                            m[1] * m[6] - m[2] * m[5], m[2] * m[4] - m[0] * m[6], m[0] * m[5] - m[1] * m[4]};
        const float det = m[0] * c[0] + m[4] * c[1] + m[8] * c[2];
        for (int i = 0; i < 9; ++i) {
            normalMatrix[i] = det < 0.0f ? -c[i] : c[i];
        }
    }
    void ReadLight() {
        glGetLightfv(GL_LIGHT0, GL_POSITION, light);
        glGetLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
        glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        glGetLightfv(GL_LIGHT0, GL_SPECULAR, specular);
        glGetFloatv(GL_LIGHT_MODEL_AMBIENT, sceneAmbient);
        glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
        GLboolean local = GL_FALSE;
        glGetBooleanv(GL_LIGHT_MODEL_LOCAL_VIEWER, &local);
        localViewer = local != GL_FALSE;
        if (light[3] == 0.0f) {
            Normalise(light);
        }
        halfway[0] = light[0];
        halfway[1] = light[1];
        halfway[2] = light[2] + 1.0f;
        Normalise(halfway);
    }
    static void Normalise(float* v) {
        const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (length > 0.0f) {
            v[0] /= length;
            v[1] /= length;
            v[2] /= length;
        }
    }
};

// What lighting and placing a far body's vertices takes, the same for all of a submesh's.
struct CallyFarShading {
    const float* m;              // the model-view
    const float* n;              // its normal matrix
    const float* light;          // the light's position or direction
    const float* halfway;        // the halfway vector of a light and a viewer far away
    const float* base;           // the colour without the light's diffuse and specular parts
    const float* diffuseLight;   // the material's diffuse colour times the light's
    const float* specularLight;  // the material's specular colour times the light's
    float alpha;
    bool lit;
    bool gather;  // positions to eye space
    bool localViewer;
};

// Four floats worked on together: each lane goes through the same operations, in the same
// order, as one vertex alone would (so the lanes' results are those of the vertices one by one).
using CallyFloats = float __attribute__((vector_size(16)));

CallyFloats CallyBroadcast(float value) { return CallyFloats{value, value, value, value}; }

CallyFloats CallySquareRoot(CallyFloats v) {
#if defined(__SSE__)
    return __builtin_ia32_sqrtps(v);
#else
    return CallyFloats{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

void CallyNormalise(CallyFloats& x, CallyFloats& y, CallyFloats& z) {
    const CallyFloats length = CallySquareRoot(x * x + y * y + z * z);
    const auto some = length > CallyBroadcast(0.0f);
    x = some ? x / length : x;
    y = some ? y / length : y;
    z = some ? z / length : z;
}

// std::clamp(v, 0, 1), lane by lane.
CallyFloats CallyClampUnit(CallyFloats v) {
    const CallyFloats zero = CallyBroadcast(0.0f);
    const CallyFloats one = CallyBroadcast(1.0f);
    const CallyFloats low = v < zero ? zero : v;
    return one < low ? one : low;
}

// Places and colours up to four vertices of a submesh (count of them): skinned holds
// each one's position and normal, swatch (or null) each one's texture colour.
void CallyShadeFarVertices(const CallyFarShading& s, const float* skinned, const float* swatch, int count,
                           CallyFarVertex* out) {
    CallyFloats p[3] = {};
    CallyFloats q[3] = {};
    CallyFloats texel[4] = {};
    for (int lane = 0; lane < count; ++lane) {
        for (int i = 0; i < 3; ++i) {
            p[i][lane] = skinned[lane * 6 + i];
            q[i][lane] = skinned[lane * 6 + 3 + i];
        }
        for (int i = 0; swatch != nullptr && i < 4; ++i) {
            texel[i][lane] = swatch[lane * 4 + i];
        }
    }
    const float* m = s.m;
    auto toEye = [m, &p](int row) {
        return CallyBroadcast(m[row]) * p[0] + CallyBroadcast(m[4 + row]) * p[1] + CallyBroadcast(m[8 + row]) * p[2] +
               CallyBroadcast(m[12 + row]);
    };
    CallyFloats position[3] = {p[0], p[1], p[2]};
    if (s.gather) {
        for (int i = 0; i < 3; ++i) {
            position[i] = toEye(i);
        }
    }
    CallyFloats colour[3] = {CallyBroadcast(s.base[0]), CallyBroadcast(s.base[1]), CallyBroadcast(s.base[2])};
    if (s.lit) {
        const float* n = s.n;
        CallyFloats normal[3];
        for (int i = 0; i < 3; ++i) {
            normal[i] = CallyBroadcast(n[i]) * q[0] + CallyBroadcast(n[3 + i]) * q[1] + CallyBroadcast(n[6 + i]) * q[2];
        }
        CallyNormalise(normal[0], normal[1], normal[2]);
        CallyFloats toLight[3] = {CallyBroadcast(s.light[0]), CallyBroadcast(s.light[1]), CallyBroadcast(s.light[2])};
        CallyFloats halfway[3] = {CallyBroadcast(s.halfway[0]), CallyBroadcast(s.halfway[1]),
                                  CallyBroadcast(s.halfway[2])};
        if (s.light[3] != 0.0f || s.localViewer) {
            const CallyFloats eye[3] = {toEye(0), toEye(1), toEye(2)};
            if (s.light[3] != 0.0f) {
                for (int i = 0; i < 3; ++i) {
                    toLight[i] = CallyBroadcast(s.light[i] / s.light[3]) - eye[i];
                }
                CallyNormalise(toLight[0], toLight[1], toLight[2]);
            }
            CallyFloats viewer[3] = {CallyBroadcast(0.0f), CallyBroadcast(0.0f), CallyBroadcast(1.0f)};
            if (s.localViewer) {
                for (int i = 0; i < 3; ++i) {
                    viewer[i] = -eye[i];
                }
                CallyNormalise(viewer[0], viewer[1], viewer[2]);
            }
            for (int i = 0; i < 3; ++i) {
                halfway[i] = toLight[i] + viewer[i];
            }
            CallyNormalise(halfway[0], halfway[1], halfway[2]);
        }
        const CallyFloats facing = normal[0] * toLight[0] + normal[1] * toLight[1] + normal[2] * toLight[2];
        CallyFloats shine = normal[0] * halfway[0] + normal[1] * halfway[1] + normal[2] * halfway[2];
        shine = CallyBroadcast(0.0f) < shine ? shine : CallyBroadcast(0.0f);
        // The bodies' shininess is 64: six squarings.
        for (int k = 0; k < 6; ++k) {
            shine *= shine;
        }
        const auto towards = facing > CallyBroadcast(0.0f);
        for (int i = 0; i < 3; ++i) {
            const CallyFloats added =
                colour[i] + (facing * CallyBroadcast(s.diffuseLight[i]) + shine * CallyBroadcast(s.specularLight[i]));
            colour[i] = towards ? added : colour[i];
        }
    }
    CallyFloats alpha = CallyBroadcast(s.alpha);
    for (int i = 0; i < 3; ++i) {
        colour[i] = CallyClampUnit(colour[i]);
    }
    if (swatch != nullptr) {
        for (int i = 0; i < 3; ++i) {
            colour[i] *= texel[i];
        }
        alpha *= texel[3];
    }
    // As a byte: clamped, scaled and rounded half up.
    using CallyInts = int __attribute__((vector_size(16)));
    CallyInts bytes[4];
    for (int i = 0; i < 4; ++i) {
        const CallyFloats value = i < 3 ? colour[i] : alpha;
        bytes[i] = __builtin_convertvector(CallyClampUnit(value) * CallyBroadcast(255.0f) + CallyBroadcast(0.5f), CallyInts);
    }
    for (int lane = 0; lane < count; ++lane) {
        const float at[3] = {position[0][lane], position[1][lane], position[2][lane]};
        const unsigned char rgba[4] = {static_cast<unsigned char>(bytes[0][lane]), static_cast<unsigned char>(bytes[1][lane]),
                                       static_cast<unsigned char>(bytes[2][lane]), static_cast<unsigned char>(bytes[3][lane])};
        std::memcpy(out[lane].position, at, sizeof at);
        std::memcpy(out[lane].colour, rgba, sizeof rgba);
    }
}

using CallyLaneInts = int __attribute__((vector_size(16)));

// One coordinate of four points, a point a lane (in line: it runs for every face of the frame).
__attribute__((always_inline)) inline CallyFloats CallyLanes(const float* const* points, int axis) {
    return CallyFloats{points[0][axis], points[1][axis], points[2][axis], points[3][axis]};
}

CallyFloats CallyAbs(CallyFloats v) {
    return reinterpret_cast<CallyFloats>(reinterpret_cast<CallyLaneInts>(v) &
                                         CallyLaneInts{0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff});
}

// For four faces at once: whether no pixel centre lies between the least and the greatest of each
// face's three window coordinates along one axis (counted from the viewport's centre; centre: the
// first pixel centre past it). All of a lane's bits are set where none does.
__attribute__((always_inline)) inline CallyLaneInts CallyMissPixelCentres(CallyFloats a, CallyFloats b, CallyFloats c,
                                                                          float centre) {
    const CallyFloats zero = CallyBroadcast(0.0f);
    const CallyFloats leastOfTwo = c < b ? c : b;
    const CallyFloats least = leastOfTwo < a ? leastOfTwo : a;
    const CallyFloats mostOfTwo = b < c ? c : b;
    const CallyFloats most = a < mostOfTwo ? mostOfTwo : a;
    const CallyFloats low = least - CallyBroadcast(centre) - CallyBroadcast(0.01f);
    const CallyFloats high = most - CallyBroadcast(centre) + CallyBroadcast(0.01f);
    // A span of a pixel or more holds a centre; one far off the screen is left to GL.
    const CallyLaneInts narrow = (high - low < CallyBroadcast(1.0f)) & (CallyAbs(high) < CallyBroadcast(1e6f));
    // Whether a whole number lies between: the whole part of high, rounded down.
    const CallyFloats kept = narrow ? high : zero;
    const CallyLaneInts whole = __builtin_convertvector(kept, CallyLaneInts);
    const CallyLaneInts floor = __builtin_convertvector(whole, CallyFloats) > kept ? whole - 1 : whole;
    return narrow & (__builtin_convertvector(floor, CallyFloats) < low);
}

// Draws the skinned submeshes of a far body in one call, lit and coloured per vertex.
// pose: the number of the pose the parts stand in (CallySharedPose), or -1 for a pose not shared.
void CallyDrawFar(CalRenderer* renderer, const CalCoreModel* coreModel, const std::vector<CallyPart>& parts,
                  size_t vertexTotal, bool lit, int pose) {
    CallyDrawData& draw = CallyDraw();
    const GLExtensions::BufferObjects& gl = GLExtensions::Buffers();

    // Lit here as GL would light it, each vertex in the colours of the material its submesh wears
    // times those its textures have there: one draw, with no lighting, material or texture state.
    // Gathered for the frame's one draw when a batch is open (and GL draws, not picks):
    // then the vertices go in eye space, and the light is read once.
    CallyDrawData::Batch& batch = draw.batch;
    GLint renderMode = GL_RENDER;
    if (batch.open) {
        glGetIntegerv(GL_RENDER_MODE, &renderMode);
    }
    const bool gather = batch.open && renderMode == GL_RENDER;
    static CallyLighting light;
    if (lit || gather) {
        light.ReadModelView();
    }
    if (lit && (!gather || !batch.lightRead)) {
        light.ReadLight();
        batch.lightRead = gather;
    }
    const bool texturesOn = GlobalSettings::Instance()->IsPerformerTexturesEnabled();
    // Gathered, the vertices go straight to their place in the batch.
    CallyFarVertex* vertices = nullptr;
    if (gather) {
        const size_t needed = batch.vertexCount + vertexTotal;
        if (batch.vertices.size() < needed) {
            batch.vertices.resize(std::max(needed, batch.vertices.size() * 3 / 2));
        }
        vertices = batch.vertices.data() + batch.vertexCount;
    } else {
        draw.farVertices.resize(vertexTotal);
        vertices = draw.farVertices.data();
    }
    // What every vertex needs of the light, kept where the vertices' stores cannot reach it.
    float m[16];
    float n[9];
    std::copy(light.modelView, light.modelView + 16, m);
    std::copy(light.normalMatrix, light.normalMatrix + 9, n);
    const float lightAt[4] = {light.light[0], light.light[1], light.light[2], light.light[3]};
    const float farHalfway[3] = {light.halfway[0], light.halfway[1], light.halfway[2]};
    const bool localViewer = light.localViewer;
    // A half gathered for the frame whose every part is lit as shared (below) is known by its pose,
    // its turn, the light and what each part wears: what decides each part's key there.
    CallyShadedPart* half = nullptr;
    bool halfKnown = false;
    if (gather && pose >= 0 && !(lit && (lightAt[3] != 0.0f || localViewer)) &&
        std::all_of(parts.begin(), parts.end(), [](const CallyPart& part) { return part.skinned != nullptr; })) {
        static std::vector<uint32_t> key;
        key.clear();
        key.push_back(uint32_t(pose));
        key.push_back((lit ? 1u : 0u) | (texturesOn ? 2u : 0u));
        CallyKeyPointer(key, coreModel);
        const float turn[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
        CallyKeyWords(key, turn, 9);
        if (lit) {
            CallyKeyWords(key, lightAt, 4);
            CallyKeyWords(key, farHalfway, 3);
            for (const float* colour :
                 {light.emission, light.sceneAmbient, light.ambient, light.diffuse, light.specular}) {
                CallyKeyWords(key, colour, 3);
            }
        }
        for (const CallyPart& part : parts) {
            CallyKeyPointer(key, part.core);
            key.push_back(uint32_t(part.materialId));
            key.push_back(part.closed ? 1u : 0u);
        }
        auto found = draw.shared.halves.try_emplace(key);
        half = &found.first->second;
        halfKnown = !found.second;
        if (halfKnown) {
            const float* turned = half->turned.data();
            const unsigned char* colours = half->colours.data();
            for (size_t v = 0; v < vertexTotal; ++v) {
                float* at = vertices[v].position;
                at[0] = turned[v * 3] + m[12];
                at[1] = turned[v * 3 + 1] + m[13];
                at[2] = turned[v * 3 + 2] + m[14];
                std::memcpy(vertices[v].colour, colours + v * 4, 4);
            }
        } else {
            half->turned.resize(vertexTotal * 3);
            half->colours.resize(vertexTotal * 4);
        }
    }
    // The parts' faces joined, as the half already drawn alike found them.
    const CallyFarFaces* joined = halfKnown ? half->faces : nullptr;
    if (joined == nullptr) {
        static std::vector<uintptr_t> facesKey;
        static std::vector<CallySubmeshData*> datas;
        facesKey.clear();
        datas.clear();
        for (const CallyPart& part : parts) {
            facesKey.push_back(reinterpret_cast<uintptr_t>(part.core) | (part.closed ? 1u : 0u));
            datas.push_back(part.data);
        }
        joined = &CallyJoinedFaces(facesKey, datas);
        if (half != nullptr) {
            half->faces = joined;
        }
    }
    const CallyFarFaces& faces = *joined;
    // A part's shading, once known, kept in its place in the half's.
    auto keepInHalf = [half](const CallyPart& part, const CallyShadedPart& shaded) {
        if (half != nullptr) {
            std::copy(shaded.turned.begin(), shaded.turned.end(),
                      half->turned.begin() + std::ptrdiff_t(part.firstVertex * 3));
            std::copy(shaded.colours.begin(), shaded.colours.end(),
                      half->colours.begin() + std::ptrdiff_t(part.firstVertex * 4));
        }
    };
    for (const CallyPart& part : parts) {
        if (halfKnown) {
            break;
        }
        renderer->selectMeshSubmesh(part.meshId, part.submeshId);
        unsigned char bytes[4];
        float ambient[4], diffuse[4], specular[4];
        renderer->getAmbientColor(bytes);
        for (int i = 0; i < 4; ++i) {
            ambient[i] = bytes[i] / 255.0f;
        }
        renderer->getDiffuseColor(bytes);
        for (int i = 0; i < 4; ++i) {
            diffuse[i] = bytes[i] / 255.0f;
        }
        renderer->getSpecularColor(bytes);
        for (int i = 0; i < 4; ++i) {
            specular[i] = bytes[i] / 255.0f;
        }
        const CallySubmeshData::Swatch* swatched = nullptr;
        const int mapCount = texturesOn ? renderer->getMapCount() : 0;
        if (mapCount > 0) {
            auto* colourMap = static_cast<unsigned int*>(renderer->getMapUserData(0));
            auto* alphaMap = mapCount > 1 ? static_cast<unsigned int*>(renderer->getMapUserData(1)) : nullptr;
            swatched =
                CallySwatch(*part.data, colourMap != nullptr ? *colourMap : 0, alphaMap != nullptr ? *alphaMap : 0);
        }
        const float* swatch = swatched != nullptr ? swatched->rgba.data() : nullptr;
        // The parts of the colour that do not depend on the vertex.
        float base[3], diffuseLight[3], specularLight[3];
        for (int i = 0; i < 3; ++i) {
            base[i] = lit ? light.emission[i] + ambient[i] * (light.sceneAmbient[i] + light.ambient[i]) : diffuse[i];
            diffuseLight[i] = diffuse[i] * light.diffuse[i];
            specularLight[i] = specular[i] * light.specular[i];
        }
        const float* skinned = part.skinned != nullptr ? part.skinned : draw.vertices.data() + part.firstVertex * 6;
        CallyFarVertex* out = vertices + part.firstVertex;
        const int vertexCount = part.data->vertexCount;
        // A part in a shared pose is lit once for every body turned alike and dressed alike (a light
        // near by, or a viewer, lights each body's vertices by where they are: those are lit here).
        CallyShadedPart* shaded = nullptr;
        bool known = false;
        if (part.skinned != nullptr && pose >= 0 && !(lit && (lightAt[3] != 0.0f || localViewer))) {
            static std::vector<uint32_t> key;
            key.clear();
            key.push_back(uint32_t(pose));
            // Only a gathered part keeps its turned places.
            key.push_back((lit ? 1u : 0u) | (gather ? 2u : 0u));
            CallyKeyPointer(key, part.core);
            const unsigned long long swatchId = swatched != nullptr ? swatched->id : 0;
            key.push_back(uint32_t(swatchId));
            key.push_back(uint32_t(swatchId >> 32));
            const float turn[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
            const float none[9] = {};
            CallyKeyWords(key, lit || gather ? turn : none, 9);
            CallyKeyWords(key, base, 3);
            CallyKeyWords(key, diffuseLight, 3);
            CallyKeyWords(key, specularLight, 3);
            CallyKeyWords(key, &diffuse[3], 1);
            CallyKeyWords(key, lightAt, 4);
            CallyKeyWords(key, farHalfway, 3);
            auto found = draw.shared.shaded.try_emplace(key);
            shaded = &found.first->second;
            known = !found.second;
        }
        if (known) {
            for (int v = 0; v < vertexCount; ++v) {
                float* at = out[v].position;
                if (gather) {
                    const float* turned = &shaded->turned[size_t(v) * 3];
                    at[0] = turned[0] + m[12];
                    at[1] = turned[1] + m[13];
                    at[2] = turned[2] + m[14];
                } else {
                    std::memcpy(at, skinned + size_t(v) * 6, 3 * sizeof(float));
                }
                std::memcpy(out[v].colour, &shaded->colours[size_t(v) * 4], 4);
            }
            keepInHalf(part, *shaded);
            continue;
        }
        const CallyFarShading shading{m, n, lightAt, farHalfway, base, diffuseLight, specularLight, diffuse[3],
                                      lit, gather, localViewer};
        for (int v = 0; v < vertexCount; v += 4) {
            CallyShadeFarVertices(shading, skinned + size_t(v) * 6, swatch != nullptr ? swatch + size_t(v) * 4 : nullptr,
                                  std::min(4, vertexCount - v), out + v);
        }
        if (shaded != nullptr) {
            // The sums the placing above makes, less its last term (the translation).
            shaded->turned.resize(gather ? size_t(vertexCount) * 3 : 0);
            shaded->colours.resize(size_t(vertexCount) * 4);
            for (int v = 0; v < vertexCount; ++v) {
                const float* p = skinned + size_t(v) * 6;
                for (int i = 0; gather && i < 3; ++i) {
                    shaded->turned[size_t(v) * 3 + i] = m[i] * p[0] + m[4 + i] * p[1] + m[8 + i] * p[2];
                }
                std::memcpy(&shaded->colours[size_t(v) * 4], out[v].colour, 4);
            }
            keepInHalf(part, *shaded);
        }
    }

    CallyModel::DrawCounts& counts = CallyModel::Counts();
    counts.triangles += faces.frontIndexCount / 3;
    const GLboolean culling = glIsEnabled(GL_CULL_FACE);
    // With culling already on, open parts are culled as in full; else they show both sides.
    const int indexCount = culling ? faces.frontIndexCount : int(faces.indices.size());
    if (gather) {
        const GLuint first = GLuint(batch.vertexCount);
        batch.vertexCount += vertexTotal;
        if (!batch.viewRead) {
            batch.viewRead = true;
            glGetFloatv(GL_PROJECTION_MATRIX, batch.projection);
            GLint viewport[4] = {0, 0, 0, 0};
            glGetIntegerv(GL_VIEWPORT, viewport);
            batch.halfViewport[0] = 0.5f * float(viewport[2]);
            batch.halfViewport[1] = 0.5f * float(viewport[3]);
            for (int i = 0; i < 2; ++i) {
                const float centre = float(viewport[i]) + batch.halfViewport[i];
                batch.pixelCentre[i] = 0.5f - (centre - std::floor(centre));
            }
            GLint sampleBuffers = 0;
            glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
            batch.singleSample = sampleBuffers == 0;
            GLint frontFace = GL_CCW;
            glGetIntegerv(GL_FRONT_FACE, &frontFace);
            batch.clockwise = frontFace == GL_CW;
        }
        // The batch is drawn with back faces culled: the faces turned away from the eye by a clear
        // margin go no further (those near edge-on are left to GL, which culls as it would have).
        std::vector<float>& window = batch.window;
        window.resize(vertexTotal * 3);
        // Four vertices at a time, each lane as one vertex alone; the projection is copied where
        // the stores to the window cannot reach it.
        float p[16];
        std::copy(batch.projection, batch.projection + 16, p);
        const CallyFloats halfWidth = CallyBroadcast(batch.halfViewport[0]);
        const CallyFloats halfHeight = CallyBroadcast(batch.halfViewport[1]);
        const CallyFloats zero = CallyBroadcast(0.0f);
        float* windowAt = window.data();
        int leastAlpha = batch.leastAlpha;
        for (size_t v = 0; v < vertexTotal; v += 4) {
            const int count = int(std::min<size_t>(4, vertexTotal - v));
            // Past the last vertex, lanes repeat it (and are not kept).
            const CallyFarVertex* lane[4];
            for (int k = 0; k < 4; ++k) {
                lane[k] = &vertices[v + size_t(std::min(k, count - 1))];
                leastAlpha = std::min<int>(leastAlpha, lane[k]->colour[3]);
            }
            const float* positions[4] = {lane[0]->position, lane[1]->position, lane[2]->position, lane[3]->position};
            const CallyFloats e[3] = {CallyLanes(positions, 0), CallyLanes(positions, 1), CallyLanes(positions, 2)};
            const CallyFloats x = CallyBroadcast(p[0]) * e[0] + CallyBroadcast(p[4]) * e[1] +
                                  CallyBroadcast(p[8]) * e[2] + CallyBroadcast(p[12]);
            const CallyFloats y = CallyBroadcast(p[1]) * e[0] + CallyBroadcast(p[5]) * e[1] +
                                  CallyBroadcast(p[9]) * e[2] + CallyBroadcast(p[13]);
            const CallyFloats w = CallyBroadcast(p[3]) * e[0] + CallyBroadcast(p[7]) * e[1] +
                                  CallyBroadcast(p[11]) * e[2] + CallyBroadcast(p[15]);
            const auto ahead = w > CallyBroadcast(1e-6f);
            const CallyFloats wx = ahead ? x / w * halfWidth : zero;
            const CallyFloats wy = ahead ? y / w * halfHeight : zero;
            const CallyFloats front = ahead ? CallyBroadcast(1.0f) : zero;
            float placed[3][4];
            std::memcpy(placed[0], &wx, sizeof placed[0]);
            std::memcpy(placed[1], &wy, sizeof placed[1]);
            std::memcpy(placed[2], &front, sizeof placed[2]);
            for (int k = 0; k < count; ++k) {
                float* out = windowAt + (v + size_t(k)) * 3;
                out[0] = placed[0][k];
                out[1] = placed[1][k];
                out[2] = placed[2][k];
            }
        }
        batch.leastAlpha = leastAlpha;
        const size_t at = batch.indexCount;
        if (batch.indices.size() < at + size_t(indexCount)) {
            batch.indices.resize(std::max(at + size_t(indexCount), batch.indices.size() * 3 / 2));
        }
        GLuint* into = batch.indices.data() + at;
        const GLuint* from = faces.indices.data();
        const float facing = batch.clockwise ? -1.0f : 1.0f;
        const float centre[2] = {batch.pixelCentre[0], batch.pixelCentre[1]};
        const bool single = batch.singleSample;
        size_t kept = 0;
        // Four faces at a time, each lane as one face alone.
        const int faceCount = indexCount / 3;
        for (int f = 0; f < faceCount; f += 4) {
            const int lanes = std::min(4, faceCount - f);
            // Past the last face, lanes repeat it (and are not kept).
            const GLuint* face[4];
            for (int k = 0; k < 4; ++k) {
                face[k] = from + size_t(f + std::min(k, lanes - 1)) * 3;
            }
            const float* at[3][4];
            for (int k = 0; k < 4; ++k) {
                for (int which = 0; which < 3; ++which) {
                    at[which][k] = windowAt + size_t(face[k][which]) * 3;
                }
            }
            const CallyFloats a[3] = {CallyLanes(at[0], 0), CallyLanes(at[0], 1), CallyLanes(at[0], 2)};
            const CallyFloats b[3] = {CallyLanes(at[1], 0), CallyLanes(at[1], 1), CallyLanes(at[1], 2)};
            const CallyFloats c[3] = {CallyLanes(at[2], 0), CallyLanes(at[2], 1), CallyLanes(at[2], 2)};
            const CallyFloats abx = b[0] - a[0];
            const CallyFloats aby = b[1] - a[1];
            const CallyFloats acx = c[0] - a[0];
            const CallyFloats acy = c[1] - a[1];
            const CallyFloats area = CallyBroadcast(facing) * (abx * acy - acx * aby);
            // GL places corners to 1/256 pixel: an area this far below zero stays below it.
            const CallyFloats margin =
                CallyBroadcast(0.02f) * (CallyAbs(abx) + CallyAbs(aby) + CallyAbs(acx) + CallyAbs(acy)) +
                CallyBroadcast(1e-3f);
            const CallyLaneInts ahead = (a[2] != zero) & (b[2] != zero) & (c[2] != zero);
            CallyLaneInts dropped = ahead & (area < -margin);
            // A face far away may fall between the pixel centres, where GL would make no fragment
            // of it (its corners are placed to 1/256 pixel; the margin is wider).
            if (single) {
                dropped |= ahead & (CallyMissPixelCentres(a[0], b[0], c[0], centre[0]) |
                                    CallyMissPixelCentres(a[1], b[1], c[1], centre[1]));
            }
            int drop[4];
            std::memcpy(drop, &dropped, sizeof drop);
            for (int k = 0; k < lanes; ++k) {
                into[kept] = face[k][0] + first;
                into[kept + 1] = face[k][1] + first;
                into[kept + 2] = face[k][2] + first;
                kept += drop[k] == 0 ? 3 : 0;
            }
        }
        batch.indexCount += kept;
        return;
    }
    ++counts.drawCalls;
    const char* vertexBase = reinterpret_cast<const char*>(draw.farVertices.data());
    if (gl.Available()) {
        if (draw.vertexBuffer == 0) {
            gl.genBuffers(1, &draw.vertexBuffer);
        }
        gl.bindBuffer(GL_ARRAY_BUFFER_ARB, draw.vertexBuffer);
        gl.bufferData(GL_ARRAY_BUFFER_ARB, GLsizeiptrARB(vertexTotal * sizeof(CallyFarVertex)), draw.farVertices.data(),
                      GL_STREAM_DRAW_ARB);
        vertexBase = nullptr;
    }
    if (lit) {
        glDisable(GL_LIGHTING);
    }
    glPolygonMode(GL_FRONT, GL_FILL);
    if (!culling) {
        glEnable(GL_CULL_FACE);
    }
    glCullFace(GL_BACK);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(CallyFarVertex), vertexBase + offsetof(CallyFarVertex, position));
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(CallyFarVertex), vertexBase + offsetof(CallyFarVertex, colour));
    if (gl.Available()) {
        gl.bindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, faces.buffer);
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
        gl.bindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
        gl.bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    } else {
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, faces.indices.data());
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (!culling) {
        glDisable(GL_CULL_FACE);
    }
}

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

namespace {
// The steps playback has recorded, and how many were forgotten before the first one kept.
struct CallyStepRecord {
    std::vector<float> steps;
    unsigned long long first = 0;
    unsigned long long End() const { return first + steps.size(); }
};
CallyStepRecord& CallySteps() {
    static CallyStepRecord record;
    return record;
}
}  // namespace

namespace {
// A band marching in step has many bodies in one mixer state at once: the skeleton posed from a
// state is kept, and a body in the same state takes its bones instead of posing them again.
// The pose depends on nothing else (the mixer starts every bone afresh), so both stand alike
// to the bit. A state is told by its words: the core model, the mixer's time and length, and
// each action's and cycle's animation, state, time and weight, in the order the mixer blends them.
struct CallyKeptPoses {
    std::vector<std::vector<uint32_t>> keys;
    std::vector<uint64_t> hashes;
    std::vector<std::vector<CalBone>> bones;
    std::vector<uint32_t> key;
    // Counts the forgettings: a kept skeleton's place means nothing in another era.
    unsigned long era = 0;
};

CallyKeptPoses& CallyPoses() {
    static CallyKeptPoses poses;
    return poses;
}

void CallyForgetKeptPoses() {
    CallyKeptPoses& poses = CallyPoses();
    poses.keys.clear();
    poses.hashes.clear();
    poses.bones.clear();
    ++poses.era;
    CallyDraw().shared.ofKept.clear();
}

void CallyKeyAnimation(std::vector<uint32_t>& key, CalAnimation& animation) {
    CallyKeyPointer(key, animation.getCoreAnimation());
    key.push_back(uint32_t(animation.getState()));
    const float values[2] = {animation.getTime(), animation.getWeight()};
    CallyKeyWords(key, values, 2);
}

// Poses the model's skeleton from its mixer, or with the bones of a body posed from the same state.
// Returns the place of the kept skeleton its bones are now a copy of (-1: none).
int CallyPoseFromMixer(CalModel& model, CalCoreModel* coreModel) {
    CalMixer* mixer = model.getMixer();
    CalSkeleton* skeleton = model.getSkeleton();
    if (mixer == nullptr || skeleton == nullptr) {
        model.getAbstractMixer()->updateSkeleton();
        return -1;
    }
    CallyKeptPoses& poses = CallyPoses();
    std::vector<uint32_t>& key = poses.key;
    key.clear();
    CallyKeyPointer(key, coreModel);
    const float times[2] = {mixer->getAnimationTime(), mixer->getAnimationDuration()};
    CallyKeyWords(key, times, 2);
    key.push_back(uint32_t(mixer->getAnimationActionList().size()));
    for (CalAnimationAction* action : mixer->getAnimationActionList()) {
        CallyKeyAnimation(key, *action);
    }
    for (CalAnimationCycle* cycle : mixer->getAnimationCycle()) {
        CallyKeyAnimation(key, *cycle);
    }
    uint64_t hash = 1469598103934665603ull;
    for (uint32_t word : key) {
        hash = (hash ^ word) * 1099511628211ull;
    }
    std::vector<CalBone*>& bones = skeleton->getVectorBone();
    for (size_t i = 0; i < poses.keys.size(); ++i) {
        if (poses.hashes[i] == hash && poses.keys[i] == key && poses.bones[i].size() == bones.size()) {
            const std::vector<CalBone>& kept = poses.bones[i];
            for (size_t b = 0; b < bones.size(); ++b) {
                *bones[b] = kept[b];
                bones[b]->setSkeleton(skeleton);
            }
            return int(i);
        }
    }
    mixer->updateSkeleton();
    // A view of many states at once (a band out of step) keeps few of them.
    if (poses.keys.size() >= 64) {
        CallyForgetKeptPoses();
    }
    poses.keys.push_back(key);
    poses.hashes.push_back(hash);
    std::vector<CalBone>& kept = poses.bones.emplace_back();
    kept.reserve(bones.size());
    for (const CalBone* bone : bones) {
        kept.push_back(*bone);
    }
    return int(poses.bones.size()) - 1;
}
}  // namespace

CallyModel::CallyModel(CalCoreModel* coreModel, const wxString& meshSelector) : _coreModel(coreModel) {
    for (int i = 0; i < kAnimationSlots; ++i) {
        _animationIds[i] = i;
    }
    _calModel = std::make_unique<CalModel>(coreModel);
    if (meshSelector.empty()) {
        for (int id = 0; id < coreModel->getCoreMeshCount(); ++id) {
            _calModel->attachMesh(id);
        }
    } else {
        _calModel->attachMesh(0);
    }
    _calModel->setMaterialSet(0);
    _calModel->update(0.0f);
    // Kept at hand: a playback step updates every body's mixer, and each lookup is a miss.
    _mixer = _calModel->getAbstractMixer();
    _morphs = coreModel->getCoreMorphAnimationCount() > 0;
    // A new body stands as made: it owes none of the steps recorded before it.
    _stepsTaken = CallySteps().End();
}

CallyModel::~CallyModel() {
    _farMeshes.clear();
}

bool CallyModel::SetFarMesh(int coreMeshId, const std::shared_ptr<CalCoreMesh>& farMesh) {
    CalCoreMesh* full = coreMeshId >= 0 && coreMeshId < _coreModel->getCoreMeshCount()
                            ? _coreModel->getCoreMesh(coreMeshId) : nullptr;
    if (full == nullptr) {
        return false;
    }
    _farMeshes.erase(full);
    if (farMesh == nullptr || farMesh->getCoreSubmeshCount() != full->getCoreSubmeshCount()) {
        return false;
    }
    for (int s = 0; s < full->getCoreSubmeshCount(); ++s) {
        if (farMesh->getCoreSubmesh(s)->getCoreMaterialThreadId() != full->getCoreSubmesh(s)->getCoreMaterialThreadId()) {
            return false;
        }
    }
    _farMeshes[full].core = farMesh;
    return true;
}

bool CallyModel::HasFarBody() const {
    return _coreModel->getCoreMeshCount() > 0 && _farMeshes.count(_coreModel->getCoreMesh(0)) > 0;
}

bool CallyModel::AttachMesh(int coreMeshId) {
    CalCoreMesh* core = coreMeshId >= 0 && coreMeshId < _coreModel->getCoreMeshCount()
                            ? _coreModel->getCoreMesh(coreMeshId) : nullptr;
    auto spare = core != nullptr ? CallyDraw().spareMeshes.find(core) : CallyDraw().spareMeshes.end();
    if (spare == CallyDraw().spareMeshes.end() || spare->second.empty()) {
        return _calModel->attachMesh(coreMeshId);
    }
    std::vector<CalMesh*>& meshes = _calModel->getVectorMesh();
    for (CalMesh* mesh : meshes) {
        if (mesh->getCoreMesh() == core) {
            return true;
        }
    }
    // A new mesh would be the same: its faces, no morph weights; the materials are set anew.
    std::unique_ptr<CalMesh> mesh = std::move(spare->second.back());
    spare->second.pop_back();
    mesh->setModel(_calModel.get());
    meshes.push_back(mesh.release());
    return true;
}

bool CallyModel::DetachMeshKept(int coreMeshId) {
    CalCoreMesh* core = coreMeshId >= 0 && coreMeshId < _coreModel->getCoreMeshCount()
                            ? _coreModel->getCoreMesh(coreMeshId) : nullptr;
    std::vector<CalMesh*>& meshes = _calModel->getVectorMesh();
    auto found = std::find_if(meshes.begin(), meshes.end(), [core](CalMesh* mesh) { return mesh->getCoreMesh() == core; });
    if (core == nullptr || found == meshes.end()) {
        return _calModel->detachMesh(coreMeshId);
    }
    // Springs move a submesh's own vertices: such a mesh is not the same as a new one.
    for (int s = 0; s < (*found)->getSubmeshCount(); ++s) {
        if ((*found)->getSubmesh(s)->hasInternalData()) {
            return _calModel->detachMesh(coreMeshId);
        }
    }
    CallyDraw().spareMeshes[core].emplace_back(*found);
    meshes.erase(found);
    return true;
}

CalMesh* CallyModel::prv_FarMesh(CalMesh* mesh) {
    auto found = _farMeshes.find(mesh->getCoreMesh());
    if (found == _farMeshes.end()) {
        return nullptr;
    }
    if (!found->second.mesh) {
        // Skinning reads only the copy's core and its own (never changed) state, never its
        // model: every body of the core model shares one. A copy is kept while some body holds
        // it, and that body holds its core, so a live entry's core is the one it was made from.
        static std::map<const CalCoreMesh*, std::weak_ptr<CalMesh>> shared;
        std::weak_ptr<CalMesh>& entry = shared[found->second.core.get()];
        found->second.mesh = entry.lock();
        if (!found->second.mesh) {
            found->second.mesh = std::make_shared<CalMesh>(found->second.core.get());
            entry = found->second.mesh;
        }
    }
    return found->second.mesh.get();
}

CallyModel::DrawCounts& CallyModel::Counts() {
    static DrawCounts counts;
    return counts;
}

float CallyModel::GetProjectedBodyHeight() {
    float modelview[16];
    float projection[16];
    GLint viewport[4];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The origin in eye space, and the length a unit takes there (the model-view's scale).
    const float eye[4] = {modelview[12], modelview[13], modelview[14], modelview[15]};
    const float unit = std::sqrt(modelview[8] * modelview[8] + modelview[9] * modelview[9] + modelview[10] * modelview[10]);
    // The clip w of that point; a height h there spans h * projection[5] / w of the two clip units.
    const float w = projection[3] * eye[0] + projection[7] * eye[1] + projection[11] * eye[2] + projection[15] * eye[3];
    if (w <= 1e-6f) {
        // Behind the eye or on its plane: drawn in full, if at all.
        return 1e6f;
    }
    return 0.6f * unit * std::fabs(projection[5]) / w * 0.5f * float(viewport[3]);
}

void CallyModel::RecordStep(double elapsedSeconds) { CallySteps().steps.push_back(static_cast<float>(elapsedSeconds)); }

void CallyModel::ForgetSteps() {
    CallyStepRecord& record = CallySteps();
    record.first = record.End();
    record.steps.clear();
}

std::size_t CallyModel::GetRecordedStepCount() { return CallySteps().steps.size(); }

void CallyModel::CatchUp() { prv_CatchUp(false); }

void CallyModel::prv_CatchUp(bool timeReplaced) {
    const CallyStepRecord& record = CallySteps();
    if (_stepsTaken >= record.End()) {
        return;
    }
    std::size_t i = _stepsTaken > record.first ? std::size_t(_stepsTaken - record.first) : 0;
    _stepsTaken = record.End();
    const std::size_t end = record.steps.size();
    while (i < end && !_steady) {
        prv_Advance(record.steps[i++]);
    }
    if (i < end) {
        prv_AdvanceTime(record.steps.data() + i, end - i, timeReplaced);
    }
}

void CallyModel::SkipRecordedSteps() { _stepsTaken = CallySteps().End(); }

void CallyModel::update(double elapsedSeconds) {
    CatchUp();
    prv_Advance(static_cast<float>(elapsedSeconds));
}

void CallyModel::prv_AdvanceTime(const float* steps, std::size_t count, bool timeReplaced) {
    // Every cycle stands at its weight and no action plays: each update would move the
    // time alone, as the mixer does it (the same float steps, so the same time).
    CalMixer* mixer = _calModel->getMixer();
    const float length = mixer->getAnimationDuration();
    const float factor = mixer->getTimeFactor();
    float time = mixer->getAnimationTime();
    const auto inCycles = [length](float t) { return length == 0.0f ? t == 0.0f : t >= 0.0f && t < length; };
    bool moved = false;
    float since = _sinceSkeleton;
    if (timeReplaced) {
        // The time is set anew next: left to work out are whether a step moves the mixer and
        // the seconds gathered, to which a step of no time adds nothing.
        moved = count > 0 && !(_posed && inCycles(time));
        for (std::size_t i = 0; i < count; ++i) {
            moved = moved || steps[i] != 0.0f;
            since += steps[i];
        }
    }
    for (std::size_t i = 0; i < count && !timeReplaced; ++i) {
        const float seconds = steps[i];
        // As prv_Advance: no time, with the mixer as the last update left it and its time in the cycles.
        if (seconds == 0.0f && (_posed || moved) && inCycles(time)) {
            continue;
        }
        moved = true;
        since += seconds;
        if (length == 0.0f) {
            time = 0.0f;
            continue;
        }
        const float scaled = seconds * factor;
        time = scaled + time;
        if (time >= length || time < 0.0f) {
            time = std::fmod(time, length);
        }
        if (time < 0.0f) {
            time = length + time;
        }
    }
    if (moved) {
        if (!timeReplaced) {
            mixer->setAnimationTime(time);
        }
        _posed = true;
        _skeletonStale = true;
        _sinceSkeleton = since;
    }
}

void CallyModel::prv_Advance(float seconds) {
    if (_steady) {
        prv_AdvanceTime(&seconds, 1);
        return;
    }
    CalMixer* mixer = _calModel->getMixer();
    if (seconds == 0.0f && _posed) {
        // The mixer wraps its time into the cycles' length before it learns the length of
        // the cycles playing now: a time past that length still moves the pose.
        const float time = mixer->getAnimationTime();
        const float length = mixer->getAnimationDuration();
        if (length == 0.0f ? time == 0.0f : time >= 0.0f && time < length) {
            return;
        }
    }
    _posed = true;
    _skeletonStale = true;
    _sinceSkeleton += seconds;
    // What CalModel::update does, less the skeleton and what hangs on it (the physique and
    // the springs), left to PoseSkeleton.
    _mixer->updateAnimation(seconds);
    if (_morphs) {
        _calModel->getMorphTargetMixer()->update(seconds);
    }
    // A cycle reaches its weight at the update its delay runs out in, counted down as here.
    if (_fadeLeft <= std::fabs(seconds)) {
        _fadeLeft = 0.0f;
    } else {
        _fadeLeft -= seconds;
    }
    _steady = !_morphs && _fadeLeft == 0.0f && mixer->getAnimationActionList().empty();
}

void CallyModel::PoseSkeleton() {
    CatchUp();
    if (!_skeletonStale) {
        return;
    }
    _skeletonStale = false;
    _keptPose = CallyPoseFromMixer(*_calModel, _coreModel);
    _keptPoseEra = CallyPoses().era;
    _calModel->getPhysique()->update();
    // The program's models have no springs; a model with some gets the time gathered since.
    _calModel->getSpringSystem()->update(_sinceSkeleton);
    _sinceSkeleton = 0.0f;
}

CalMixer* CallyModel::GetMixer() {
    CatchUp();
    _posed = false;
    _steady = false;
    ++_mixerTakes;
    return _calModel->getMixer();
}

void CallyModel::SetAnimationTime(float time) {
    // The steps owed still count for what they leave besides the time, which is replaced here.
    prv_CatchUp(true);
    // A take of the mixer as any other, but what plays stands as it was.
    const bool steady = _steady;
    GetMixer()->setAnimationTime(time);
    _steady = steady;
}

void CallyModel::SetTimeFactor(float factor) {
    CatchUp();
    const bool steady = _steady;
    GetMixer()->setTimeFactor(factor);
    _steady = steady;
}

void CallyModel::StopAction(float fade) {
    if (_currentAction < 0) {
        return;
    }
    const int id = _currentAction;
    _currentAction = -1;
    CalMixer* mixer = GetMixer();
    mixer->removeAction(id);
    if (fade > 0.0f) {
        // Only the last fade seconds of the animation play while it fades out.
        mixer->executeAction(id, 0.0f, fade, 1.0f, false);
        CalCoreAnimation* core = _coreModel->getCoreAnimation(id);
        for (CalAnimationAction* action : mixer->getAnimationActionList()) {
            if (action->getCoreAnimation() == core) {
                const float skip = core->getDuration() - fade;
                if (skip > 0.0f) {
                    action->update(skip);
                }
                break;
            }
        }
    }
}

void CallyModel::ExecuteAction(int animationId) {
    GetMixer()->executeAction(animationId, 0.1f, 0.1f, 1.0f, false);
}

void CallyModel::SetSubmeshMaterial(int meshId, int submeshIndex, int materialId) {
    if (meshId < 0 || meshId >= _coreModel->getCoreMeshCount()) {
        return;
    }
    CalMesh* mesh = _calModel->getMesh(meshId);
    if (mesh == nullptr || submeshIndex < 0 || submeshIndex >= mesh->getSubmeshCount()) {
        return;
    }
    mesh->getSubmesh(submeshIndex)->setCoreMaterialId(materialId);
}

void CallyModel::SetSubmeshMaterialSet(int meshId, int submeshIndex, int materialSet) {
    if (meshId < 0 || meshId >= _coreModel->getCoreMeshCount()) {
        return;
    }
    CalMesh* mesh = _calModel->getMesh(meshId);
    if (mesh == nullptr || submeshIndex < 0 || submeshIndex >= mesh->getSubmeshCount()) {
        return;
    }
    CalSubmesh* submesh = mesh->getSubmesh(submeshIndex);
    CalCoreSubmesh* core = submesh->getCoreSubmesh();
    if (core == nullptr) {
        return;
    }
    submesh->setCoreMaterialId(_coreModel->getCoreMaterialId(core->getCoreMaterialThreadId(), materialSet));
}

void CallyModel::prv_ClearSlotCycle(int slot, float fade) {
    const int id = GetAnimationId(slot);
    if (id >= 0 && id < _coreModel->getCoreAnimationCount()) {
        GetMixer()->clearCycle(id, fade);
        NoteFade(fade);
    }
}

void CallyModel::prv_BlendSlot(int slot, float weight, float fade) {
    const int id = GetAnimationId(slot);
    if (id >= 0 && id < _coreModel->getCoreAnimationCount()) {
        GetMixer()->blendCycle(id, weight, fade);
        NoteFade(fade);
    }
}

void CallyModel::setMotionBlend(const float weights[4], int type, float fade) {
    // Asked for every body drawn: the same mix set again without a fade, with nothing
    // taken from the mixer since and no action of its own, would set each cycle's
    // target to what it is already, so the mixer (and the pose) are left as they are.
    if (fade == 0.0f && _mixSettled && _settledMixTakes == _mixerTakes && type == _lastBlendType &&
        _currentAction < 0 && std::equal(weights, weights + 4, _blendWeights)) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        _blendWeights[i] = weights[i];
    }
    StopAction(0.0f);
    if (type != _lastBlendType) {
        for (int i = 0; i < _coreModel->getCoreAnimationCount() && i < kAnimationSlots; ++i) {
            prv_ClearSlotCycle(i, fade);
        }
    }
    struct Mix {
        int type;
        int slots[4];  // the slot each of w0..w3 drives, -1 none
    };
    static const Mix kMixes[] = {
        {1610, {1, 2, -1, -1}},  {1611, {2, 3, -1, -1}},  {1612, {4, 5, -1, -1}},  {1613, {1, 9, -1, 6}},
        {1614, {9, 10, 6, 7}},   {1615, {10, 11, 7, 8}},  {1616, {1, 12, -1, 6}},  {1617, {12, 13, 6, 7}},
        {1618, {13, 14, 7, 8}},  {1620, {1, 15, -1, -1}}, {1621, {15, 16, -1, -1}}, {1622, {16, 17, -1, -1}},
        {1623, {1, 18, -1, 15}}, {1624, {18, 19, 15, 16}}, {1625, {19, 20, 16, 17}}, {1626, {1, 21, -1, 15}},
        {1627, {21, 22, 15, 16}}, {1628, {22, 23, 16, 17}},
    };
    if (type == 0) {
        prv_BlendSlot(0, 1.0f, fade);
    } else {
        for (const Mix& mix : kMixes) {
            if (mix.type != type) {
                continue;
            }
            for (int w = 0; w < 4; ++w) {
                if (mix.slots[w] >= 0) {
                    prv_BlendSlot(mix.slots[w], weights[w], fade);
                }
            }
            break;
        }
    }
    _lastBlendType = type;
    _mixSettled = fade == 0.0f;
    _settledMixTakes = _mixerTakes;
}

int CallyModel::GetTriangleCount(bool far) const {
    int triangles = 0;
    for (CalMesh* mesh : _calModel->getVectorMesh()) {
        const auto found = far ? _farMeshes.find(mesh->getCoreMesh()) : _farMeshes.end();
        for (int s = 0; s < mesh->getSubmeshCount(); ++s) {
            triangles += found != _farMeshes.end() ? found->second.core->getCoreSubmesh(s)->getFaceCount()
                                                   : mesh->getSubmesh(s)->getFaceCount();
        }
    }
    return triangles;
}

namespace {
float gCallyFarBodyPixels = CallyModel::kFarBodyPixels;
}  // namespace

void CallyModel::SetFarBodyPixels(float pixels) { gCallyFarBodyPixels = pixels; }

float CallyModel::GetFarBodyPixels() { return gCallyFarBodyPixels; }

void CallyModel::render(bool lit) {
    renderMesh(false, lit, false, !_farMeshes.empty() && GetProjectedBodyHeight() < gCallyFarBodyPixels);
}

void CallyModel::render(bool lit, bool far) { renderMesh(false, lit, false, far); }

void CallyModel::ReleaseDrawData(CalCoreMesh* mesh) {
    CallyDrawData& draw = CallyDraw();
    // Kept parts are known by their core submeshes' addresses.
    CallyForgetSharedPoses();
    draw.spareMeshes.erase(mesh);
    auto& submeshes = draw.submeshes;
    for (int s = 0; mesh != nullptr && s < mesh->getCoreSubmeshCount(); ++s) {
        const CalCoreSubmesh* core = mesh->getCoreSubmesh(s);
        auto found = submeshes.find(core);
        if (found != submeshes.end()) {
            CallyDeleteSubmeshBuffers(found->second);
            submeshes.erase(found);
        }
        // The far bodies' joined faces that took their faces from it.
        for (auto it = draw.farFaces.begin(); it != draw.farFaces.end();) {
            const bool uses = std::any_of(it->first.begin(), it->first.end(), [core](uintptr_t entry) {
                return (entry & ~uintptr_t(1)) == reinterpret_cast<uintptr_t>(core);
            });
            if (uses) {
                CallyDeleteFarFaces(it->second);
                it = draw.farFaces.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void CallyModel::ForgetTexture(unsigned int texture) {
    CallyDraw().thumbnails.erase(texture);
    CallyForgetSharedPoses();
}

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

void CallyModel::ReleaseDrawData(CalCoreModel* coreModel) {
    if (coreModel == nullptr) {
        return;
    }
    // Kept poses are known by their core model's and animations' addresses.
    CallyForgetKeptPoses();
    for (int meshId = 0; meshId < coreModel->getCoreMeshCount(); ++meshId) {
        ReleaseDrawData(coreModel->getCoreMesh(meshId));
    }
}

namespace {

// An attached mesh as a body draws it: the far copy that gives its shape when drawn far (or
// null), and whether it is a closed surface.
struct CallyMeshShape {
    CalMesh* mesh;
    CalMesh* far;
    bool closed;
};

// The skinned vertices of a submesh: those another body in the same pose skinned in this frame
// (nothing is written), or skinned into `into` and, with a pose, kept for the next body in it.
// Null when the vertices are only those in `into`.
const float* CallySkinPart(CalRenderer& renderer, CalModel& model, CalSubmesh& submesh, bool attached, int pose,
                           float* into) {
    // A part whose vertices follow the bones alone skins alike in alike poses.
    std::vector<float>* shared = nullptr;
    if (pose >= 0 && CallySkinning::FollowsBonesAlone(submesh)) {
        auto found = CallyDraw().shared.skinned.try_emplace({pose, submesh.getCoreSubmesh()});
        shared = &found.first->second;
        if (!found.second) {
            return shared->data();
        }
    }
    // One skinning pass gives the positions and normals together.
    if (attached) {
        renderer.getVerticesAndNormals(into, 0);
    } else if (!CallySkinning::SkinVerticesAndNormals(model, submesh, into)) {
        model.getPhysique()->calculateVerticesAndNormals(&submesh, into, 0);
    }
    if (shared == nullptr) {
        return nullptr;
    }
    shared->assign(into, into + size_t(submesh.getVertexCount()) * 6);
    return shared->data();
}

// Skins every submesh the renderer draws into one array, one after another, and lists them as
// parts (an empty submesh draws nothing; the others still do). Returns the vertices in all.
size_t CallyGatherParts(CalRenderer& renderer, CalModel& model, const std::vector<CallyMeshShape>& meshes, int pose,
                        std::vector<CallyPart>& parts) {
    CallyDrawData& draw = CallyDraw();
    parts.clear();
    size_t vertexTotal = 0;
    const int meshCount = renderer.getMeshCount();
    for (int meshId = 0; meshId < meshCount; ++meshId) {
        const int submeshCount = renderer.getSubmeshCount(meshId);
        for (int submeshId = 0; submeshId < submeshCount; ++submeshId) {
            if (!renderer.selectMeshSubmesh(meshId, submeshId)) {
                continue;
            }
            // The renderer counts the attached meshes in the order they were attached.
            const CallyMeshShape* mesh = meshId < int(meshes.size()) ? &meshes[size_t(meshId)] : nullptr;
            CalSubmesh* submesh = mesh != nullptr ? mesh->mesh->getSubmesh(submeshId) : nullptr;
            // Far away the attached submesh gives its material and its far copy's the shape.
            CalSubmesh* shape = submesh;
            if (submesh != nullptr && mesh->far != nullptr && submeshId < mesh->far->getSubmeshCount()) {
                shape = mesh->far->getSubmesh(submeshId);
            }
            CalCoreSubmesh* core = shape != nullptr ? shape->getCoreSubmesh() : nullptr;
            const int vertexCount = core != nullptr ? core->getVertexCount() : 0;
            if (vertexCount <= 0 || core->getFaceCount() <= 0) {
                continue;
            }
            CallySubmeshData& data = CallySubmesh(core);
            if (draw.vertices.size() < (vertexTotal + size_t(vertexCount)) * 6) {
                draw.vertices.resize((vertexTotal + size_t(vertexCount)) * 6 + 6 * 1024);
            }
            const float* skinned =
                CallySkinPart(renderer, model, *shape, shape == submesh, pose, draw.vertices.data() + vertexTotal * 6);
            parts.push_back(
                {meshId, submeshId, vertexTotal, &data, core, mesh->closed, skinned, submesh->getCoreMaterialId()});
            vertexTotal += size_t(vertexCount);
        }
    }
    return vertexTotal;
}

// Hands a body's skinned vertices to GL at once: the address they are drawn from (an offset
// into the streaming buffer when the driver has buffers).
const float* CallyUploadVertices(CallyDrawData& draw, size_t vertexTotal) {
    const GLExtensions::BufferObjects& gl = GLExtensions::Buffers();
    if (!gl.Available()) {
        return draw.vertices.data();
    }
    if (draw.vertexBuffer == 0) {
        gl.genBuffers(1, &draw.vertexBuffer);
    }
    gl.bindBuffer(GL_ARRAY_BUFFER_ARB, draw.vertexBuffer);
    // A fresh store each time, so that GL never waits for the frame drawing from the last one.
    gl.bufferData(GL_ARRAY_BUFFER_ARB, GLsizeiptrARB(vertexTotal * 6 * sizeof(float)), draw.vertices.data(),
                  GL_STREAM_DRAW_ARB);
    return nullptr;
}

// The selected submesh's material as GL's front material (and colour, unlit).
void CallyApplyMaterial(CalRenderer& renderer, bool lit) {
    unsigned char colour[4];
    float value[4];
    renderer.getAmbientColor(colour);
    CallySetMaterialColour(GL_AMBIENT, colour, value);
    renderer.getDiffuseColor(colour);
    CallySetMaterialColour(GL_DIFFUSE, colour, value);
    if (!lit) {
        glColor4fv(value);
    }
    renderer.getSpecularColor(colour);
    CallySetMaterialColour(GL_SPECULAR, colour, value);
}

// GL's face culling as a body's parts leave it, so that a part changes only what differs.
struct CallyPartCulling {
    // Whether culling was on before the body; whether it is on now, and set to the back faces.
    const bool before;
    bool on = before;
    bool back = false;

    // The closed body itself hides its inner faces; the parts it wears may be open. A part that
    // carries its own back faces is culled too: drawn whole, its two sides fight over every
    // pixel's depth and show through each other.
    void Apply(const CallyPart& part) {
        if (part.closed || part.data->twoFaced) {
            if (!on) {
                glEnable(GL_CULL_FACE);
                on = true;
            }
            if (!back) {
                glCullFace(GL_BACK);
                back = true;
            }
        } else if (!before && on) {
            glDisable(GL_CULL_FACE);
            on = false;
        }
    }
};

// The texture units a body's parts may use, read once for the body.
struct CallyTextureUnits {
    bool on = GlobalSettings::Instance()->IsPerformerTexturesEnabled();
    PFNGLACTIVETEXTUREARBPROC active = GLExtensions::ActiveTexture();
    PFNGLCLIENTACTIVETEXTUREARBPROC clientActive = GLExtensions::ClientActiveTexture();
};

// How many texture units a part's draw has switched on.
enum class CallyTexturing { None, OneUnit, TwoUnits };

// Binds the selected submesh's textures (a colour map, and an alpha map on a second unit when
// there is one), with the part's texture coordinates.
CallyTexturing CallyBindTextures(CalRenderer& renderer, const CallySubmeshData& data, const CallyTextureUnits& units) {
    const int mapCount = renderer.getMapCount();
    const bool textured = units.on && mapCount > 0 && data.hasTexCoords;
    if (!textured) {
        return CallyTexturing::None;
    }
    const bool twoUnits = mapCount > 1 && units.active != nullptr && units.clientActive != nullptr;
    const GLExtensions::BufferObjects& gl = GLExtensions::Buffers();
    const void* texCoords = data.texCoords.data();
    if (gl.Available()) {
        gl.bindBuffer(GL_ARRAY_BUFFER_ARB, data.texCoordBuffer);
        texCoords = nullptr;
    }
    if (!twoUnits) {
        auto* holder = static_cast<unsigned int*>(renderer.getMapUserData(0));
        if (holder == nullptr) {
            wxLogError("CallyModel::renderMesh texture0 does not exist");
        } else {
            glEnable(GL_TEXTURE_2D);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glBindTexture(GL_TEXTURE_2D, *holder);
            glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
        }
        return CallyTexturing::OneUnit;
    }
    for (int unit = 0; unit < 2; ++unit) {
        auto* holder = static_cast<unsigned int*>(renderer.getMapUserData(unit));
        if (holder == nullptr) {
            wxLogError(unit == 0 ? "CallyModel::renderMesh alpha texture0 does not exist"
                                 : "CallyModel::renderMesh alpha texture1 does not exist");
            continue;
        }
        units.active(GL_TEXTURE0_ARB + unit);
        units.clientActive(GL_TEXTURE0_ARB + unit);
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glBindTexture(GL_TEXTURE_2D, *holder);
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    }
    units.active(GL_TEXTURE0_ARB);
    units.clientActive(GL_TEXTURE0_ARB);
    return CallyTexturing::TwoUnits;
}

void CallyReleaseTextures(CallyTexturing texturing, const CallyTextureUnits& units) {
    if (texturing == CallyTexturing::TwoUnits) {
        for (int unit = 1; unit >= 0; --unit) {
            units.active(GL_TEXTURE0_ARB + unit);
            units.clientActive(GL_TEXTURE0_ARB + unit);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glDisable(GL_TEXTURE_2D);
        }
    } else if (texturing == CallyTexturing::OneUnit) {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_TEXTURE_2D);
    }
}

// Draws a part's faces over the vertex pointers set for it (its face buffer is left bound).
void CallyDrawFaces(const CallySubmeshData& data) {
    const GLExtensions::BufferObjects& gl = GLExtensions::Buffers();
    if (gl.Available()) {
        gl.bindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, data.faceBuffer);
        glDrawElements(GL_TRIANGLES, data.faceCount * 3, GL_UNSIGNED_INT, nullptr);
    } else {
        glDrawElements(GL_TRIANGLES, data.faceCount * 3, GL_UNSIGNED_INT, data.faces.data());
    }
}

// Draws a body's skinned parts in full, one draw each, lit by GL (when lit) in the materials
// they wear; GL's state is left as it was found.
void CallyDrawFull(CalRenderer& renderer, const std::vector<CallyPart>& parts, size_t vertexTotal, bool lit) {
    CallyModel::DrawCounts& counts = CallyModel::Counts();
    for (const CallyPart& part : parts) {
        counts.triangles += part.data->faceCount;
    }
    counts.drawCalls += long(parts.size());
    CallyDrawData& draw = CallyDraw();
    const float* vertexBase = CallyUploadVertices(draw, vertexTotal);

    glPolygonMode(GL_FRONT, GL_FILL);
    if (lit) {
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_NORMALIZE);
    }
    const GLboolean culling = glIsEnabled(GL_CULL_FACE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glMaterialf(GL_FRONT, GL_SHININESS, 64.0f);
    const CallyTextureUnits units;
    const GLExtensions::BufferObjects& gl = GLExtensions::Buffers();
    CallyPartCulling culled{culling != GL_FALSE};
    // The vertices' buffer is bound from the upload until a part binds its texture coordinates.
    bool verticesBound = true;
    for (const CallyPart& part : parts) {
        renderer.selectMeshSubmesh(part.meshId, part.submeshId);
        CallyApplyMaterial(renderer, lit);
        culled.Apply(part);
        if (gl.Available() && !verticesBound) {
            gl.bindBuffer(GL_ARRAY_BUFFER_ARB, draw.vertexBuffer);
        }
        const size_t vertexBytes = part.firstVertex * 6 * sizeof(float);
        glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), CallyAt(vertexBase, vertexBytes));
        glNormalPointer(GL_FLOAT, 6 * sizeof(float), CallyAt(vertexBase, vertexBytes + 3 * sizeof(float)));
        const CallyTexturing texturing = CallyBindTextures(renderer, *part.data, units);
        verticesBound = texturing == CallyTexturing::None;
        CallyDrawFaces(*part.data);
        CallyReleaseTextures(texturing, units);
    }
    if (gl.Available()) {
        gl.bindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
        gl.bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    }
    if (culling) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (lit) {
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
        glDisable(GL_NORMALIZE);
    }
}

}  // namespace

void CallyModel::renderMesh(bool /*wireframe*/, bool lit, bool /*highlight*/, bool far) {
    CalRenderer* renderer = _calModel != nullptr ? _calModel->getRenderer() : nullptr;
    if (renderer == nullptr) {
        wxLogError("CallyModel::renderMesh calModel doesn't exist");
        return;
    }
    PoseSkeleton();
    if (!renderer->beginRendering()) {
        wxLogStatus("CallyModel::renderMesh Not rendering.");
        return;
    }
    CallyDrawHere();
    // Far bodies share what a pose gives (all of them that one view draws at once).
    const int kept = _keptPose >= 0 && _keptPoseEra == CallyPoses().era ? _keptPose : -1;
    const int pose = far ? CallySharedPose(*_calModel, kept) : -1;
    // Kept between bodies: a body is drawn whole before the next one starts.
    static std::vector<CallyMeshShape> meshes;
    static std::vector<CallyPart> parts;
    meshes.clear();
    for (CalMesh* mesh : _calModel->getVectorMesh()) {
        bool closed = false;
        for (int id = 0; id < _cullMeshCount && !closed; ++id) {
            closed = mesh->getCoreMesh() == _coreModel->getCoreMesh(id);
        }
        meshes.push_back({mesh, far ? prv_FarMesh(mesh) : nullptr, closed});
    }
    const size_t vertexTotal = CallyGatherParts(*renderer, *_calModel, meshes, pose, parts);
    if (!parts.empty()) {
        DrawCounts& counts = Counts();
        ++counts.halves;
        counts.farHalves += far && HasFarBody() ? 1 : 0;
        if (far) {
            CallyDrawFar(renderer, _calModel->getCoreModel(), parts, vertexTotal, lit, pose);
        } else {
            CallyDrawFull(*renderer, parts, vertexTotal, lit);
        }
    }
    renderer->endRendering();
}
