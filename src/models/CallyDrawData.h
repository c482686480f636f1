#pragma once

// What the bodies' drawing keeps between bodies and frames (the static parts of the core
// submeshes, the far bodies' faces, thumbnails and shared poses, the frame's far batch), and
// the helpers the files of CallyModel share over it. Only those files include this.

#include "view/GLExtensions.h"

#include <cal3d/cal3d.h>

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace cdz::models::cally_detail {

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

// What a kept entry holds is emptied for its next use; the storage stays.
inline void CallyEmpty(std::vector<float>& values) { values.clear(); }
inline void CallyEmpty(CallyShadedPart& part) {
    part.turned.clear();
    part.colours.clear();
    part.faces = nullptr;
}

// A map for what a frame's drawing shares, made anew at every frame: its cleared entries keep
// their nodes, and the storage of their keys and values, for the entries made after, so that a
// frame like the one before allocates nothing.
template <typename Key, typename Value>
class CallyFrameMap {
    using Map = std::map<Key, Value>;

public:
    // The entry of the key, and whether it is new (its value then empty).
    std::pair<typename Map::iterator, bool> try_emplace(const Key& key) {
        const auto at = _map.lower_bound(key);
        if (at != _map.end() && !_map.key_comp()(key, at->first)) {
            return {at, false};
        }
        if (_spare.empty()) {
            return {_map.emplace_hint(at, std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple()),
                    true};
        }
        typename Map::node_type node = std::move(_spare.back());
        _spare.pop_back();
        node.key() = key;
        CallyEmpty(node.mapped());
        return {_map.insert(at, std::move(node)), true};
    }
    std::size_t size() const { return _map.size(); }
    void clear() {
        while (!_map.empty()) {
            _spare.push_back(_map.extract(_map.begin()));
        }
    }

private:
    Map _map;
    std::vector<typename Map::node_type> _spare;
};

// A list for what a frame's drawing keeps, made anew at every frame: its cleared elements keep
// their storage for the elements put in after.
template <typename T>
class CallyFrameList {
public:
    std::size_t size() const { return _size; }
    T& operator[](std::size_t i) { return _items[i]; }
    const T& operator[](std::size_t i) const { return _items[i]; }
    // A new last element, empty.
    T& emplace_back() {
        if (_size == _items.size()) {
            _items.emplace_back();
        }
        T& item = _items[_size++];
        item.clear();
        return item;
    }
    void push_back(const T& value) { emplace_back() = value; }
    void clear() { _size = 0; }

private:
    std::vector<T> _items;
    std::size_t _size = 0;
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
        CallyFrameList<std::vector<float>> poses;
        std::vector<uint64_t> poseHashes;
        std::vector<float> bones;
        CallyFrameMap<std::pair<int, const CalCoreSubmesh*>, std::vector<float>> skinned;
        CallyFrameMap<std::vector<uint32_t>, CallyShadedPart> shaded;
        // The same for a whole far half, its parts one after another: a half posed, turned and
        // dressed as one already drawn takes its vertices at once, without a look at each part.
        CallyFrameMap<std::vector<uint32_t>, CallyShadedPart> halves;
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

// The data kept for drawing: one for the program.
CallyDrawData& CallyDraw();
// Whether the kept GL names belong to the current context (so may be used and deleted).
bool CallyNamesLive(const CallyDrawData& draw);
// The kept data, made good for the current context first.
CallyDrawData& CallyDrawHere();

// The words of a key, bit for bit.
inline void CallyKeyWords(std::vector<uint32_t>& key, const float* values, int count) {
    for (int i = 0; i < count; ++i) {
        uint32_t bits = 0;
        std::memcpy(&bits, &values[i], sizeof bits);
        key.push_back(bits);
    }
}

inline void CallyKeyPointer(std::vector<uint32_t>& key, const void* pointer) {
    const uint64_t bits = reinterpret_cast<uintptr_t>(pointer);
    key.push_back(uint32_t(bits));
    key.push_back(uint32_t(bits >> 32));
}

void CallyDeleteSubmeshBuffers(CallySubmeshData& data);
void CallyDeleteFarFaces(CallyFarFaces& faces);
// The joined faces of a far body drawn from these submeshes (each key entry a core submesh's
// address, its lowest bit set for a closed one), made on first use.
CallyFarFaces& CallyJoinedFaces(const std::vector<uintptr_t>& key, const std::vector<CallySubmeshData*>& parts);

// Forgets the poses shared by the bodies drawn since the last forgetting, and what they shared.
void CallyForgetSharedPoses();
// The number of the pose the model's bones stand in, found among the poses kept or added to them.
int CallyPoseNumber(CalModel& model, CallyDrawData::Shared& shared);
// The number of the pose the model's skeleton stands in among those seen since they were last
// forgotten: bodies with the same number have bones alike to the bit, and so skin alike.
// kept: the skeleton kept from a mixer's state that the model's bones are a copy of, or -1.
// (In line: it runs for every far body drawn.)
inline int CallySharedPose(CalModel& model, int kept) {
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

// Forgets the skeletons kept from mixers' states (a new era begins).
void CallyForgetKeptPoses();
// The era of the kept skeletons: a kept skeleton's place means nothing in another.
unsigned long CallyKeptPoseEra();

// Draws the skinned submeshes of a far body in one call, lit and coloured per vertex.
// pose: the number of the pose the parts stand in (CallySharedPose), or -1 for a pose not shared.
void CallyDrawFar(CalRenderer* renderer, const CalCoreModel* coreModel, const std::vector<CallyPart>& parts,
                  size_t vertexTotal, bool lit, int pose);

}  // namespace cdz::models::cally_detail
