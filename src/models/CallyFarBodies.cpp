#include "models/CallyDrawData.h"

#include "foundation/GlobalSettings.h"
#include "models/CallyModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace cdz::models::cally_detail {

namespace {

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


}  // namespace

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

}  // namespace cdz::models::cally_detail
