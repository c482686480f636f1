/*
 * Draws the paths performers have taken up to the current drill position, as translucent white
 * lines that grow denser with repeated use. CanvasUsageTraces collects the line data and rebuilds
 * it only when its key changes; its build count tells the layer, the texture and the display list
 * when they are stale. In a frame, PrepareFieldLayer comes first and may claim the traces for the
 * field, and Draw then leaves them out. Drawing tries the texture first and falls back to a
 * compiled display list.
 */
#include "tools/view/ToolCanvasUsageMapping.h"

#include "tools/view/ToolCUMPanel.h"
#include "motion/MotionControl.h"
#include "motion/MotionObject.h"
#include "motion/MoveChanges.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "performers/PerformerSetData.h"
#include "sets/DrillSetListSingleton.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// Samples per field unit of a path, and the most for one move.
constexpr float kSamplesPerUnit = 2.0f;
constexpr int kMostSamples = 24;
// Lifts the traces off the field so that they are not hidden in it.
constexpr float kLift = 0.02f;
constexpr float kLineWidth = 1.5f;

// The cross product divided by the length of a-c is the distance of b from that line, so b may
// stray by 0.002. The dot product rejects a b that lies behind a. Heights take no part in the
// test.
bool Collinear(const VECTOR3& a, const VECTOR3& b, const VECTOR3& c) {
    const float abx = b[0] - a[0], aby = b[1] - a[1];
    const float acx = c[0] - a[0], acy = c[1] - a[1];
    const float cross = abx * acy - aby * acx;
    const float length = std::sqrt(acx * acx + acy * acy);
    return std::fabs(cross) <= 0.002f * std::max(length, 1e-6f) && abx * acx + aby * acy >= 0.0f;
}

}  // namespace

// Returns true when the traces were rebuilt, even if the result is empty, and false when the
// stored ones still match the key.
bool CanvasUsageTraces::Update(const DrillSetListSingleton& sets,
                               const std::vector<std::shared_ptr<Performer>>& performers) {
    Key key;
    key.set = sets.GetCurrentSet(&key.subset);
    key.moves = MoveChanges::Get();
    key.performers = performers.size();
    key.subsets = sets.GetTotalSubsetCount();
    if (_built && key == _key) {
        return false;
    }
    _built = true;
    // Counts empty builds too, so users of the old data notice that it has gone.
    ++_builds;
    _key = key;
    _traces.clear();
    _vertices.clear();
    _colours.clear();
    // At the very start of the drill nothing has been walked yet, so the cleared lists are the
    // result.
    if (key.set < 1 || (key.set == 1 && key.subset == 0)) {
        return true;
    }
    // The subsets of each set that lie before the position, walking as the drill plays.
    std::vector<std::vector<int>> before(static_cast<std::size_t>(key.set) + 1);
    int set = 1;
    int subset = 0;
    // The step limit ends the walk even if the position is never met. A position is recorded
    // before stepping on, so the current one is left out: at set 2 subset 0, after a set 1 with
    // subsets 0 and 1, only those two are recorded.
    for (int step = 0; step < key.subsets - 1; ++step) {
        before[static_cast<std::size_t>(set)].push_back(subset);
        int nextSet = set, nextSubset = subset;
        sets.GetNextSubset(set, subset, &nextSet, &nextSubset);
        if ((nextSet == key.set && nextSubset == key.subset) || (nextSet == set && nextSubset == subset)) {
            break;
        }
        set = nextSet;
        subset = nextSubset;
    }
    for (const auto& performer : performers) {
        for (int s = 1; s < static_cast<int>(before.size()); ++s) {
            // Counts the walked subsets of this set that the performer has; with none, the set
            // leaves no trace.
            int passes = 0;
            for (int sub : before[static_cast<std::size_t>(s)]) {
                if (performer->HasSubset(s, sub)) {
                    ++passes;
                }
            }
            PerformerSetData* data = passes > 0 ? performer->GetSetData(s) : nullptr;
            if (data == nullptr || data->GetMotionControl() == nullptr) {
                continue;
            }
            _traces.push_back({performer->GetName(), s, passes});
            // Gives the opacity that drawing the path once per pass would build up, while drawing
            // it only once. If kPassAlpha were 0.5, two passes would give 1 - 0.5 * 0.5 = 0.75.
            prv_AddSetPaths(*data->GetMotionControl(), 1.0f - std::pow(1.0f - kPassAlpha, float(passes)));
        }
    }
    return true;
}

void CanvasUsageTraces::prv_AddSetPaths(const MotionControl& motion, float alpha) {
    std::vector<VECTOR3> points;
    for (const auto& move : motion.GetMoveList()) {
        if (move->IsSubhold()) {
            continue;
        }
        const float length = move->GetLength();
        // Written as a negation so that a length that is not a number is skipped along with the
        // tiny ones.
        if (!(length > 1e-4f)) {
            continue;
        }
        // A length of 3.2 gives 6.4, rounded up to 7 samples and so 8 points. From a length of 12
        // on, the cap of 24 holds.
        const int samples = std::clamp(static_cast<int>(std::ceil(length * kSamplesPerUnit)), 1, kMostSamples);
        points.clear();
        for (int i = 0; i <= samples; ++i) {
            VECTOR3 point;
            move->GetPointAt(point, float(i) / float(samples));
            // Straight stretches become one segment.
            if (points.size() >= 2 && Collinear(points[points.size() - 2], points.back(), point)) {
                points.back() = point;
            } else {
                points.push_back(point);
            }
        }
        for (std::size_t i = 1; i < points.size(); ++i) {
            // Each segment stores both its ends, so inner points appear twice: 4 points make 3
            // segments and 6 vertices. Three coordinates and four colour values are added per
            // vertex, and the two arrays must stay in step.
            for (const VECTOR3* p : {&points[i - 1], &points[i]}) {
                _vertices.insert(_vertices.end(), {(*p)[0], (*p)[1], (*p)[2] + kLift});
                _colours.insert(_colours.end(), {1.0f, 1.0f, 1.0f, alpha});
            }
        }
    }
}

ToolCanvasUsageMapping::ToolCanvasUsageMapping()
    : Tool(false),
      _drillSetList(DrillSetListSingleton::GetInstance()),
      _performerList(PerformerListSingleton::GetInstance()) {}

ToolPanel* ToolCanvasUsageMapping::CreatePanel(wxWindow* parent) {
    auto* panel = new ToolCUMPanel(parent);
    _panel = panel;
    panel->SetTool(this);
    UpdateToolDisplay();
    return panel;
}

// Deleting the list is an OpenGL call, so the context should still be current when the tool is
// destroyed.
ToolCanvasUsageMapping::~ToolCanvasUsageMapping() {
    prv_ReleaseList();
    _texture.Release();
}

void ToolCanvasUsageMapping::prv_ReleaseList() {
    if (_list != 0 && glIsList(_list)) {
        glDeleteLists(_list, 1);
    }
    _list = 0;
    // Together with the zero list name this makes the next list drawing compile afresh.
    _listBuild = -1;
}

// Returns 0 when there is nothing to lay on the field, otherwise a number that stays the same
// until the traces are rebuilt.
unsigned int ToolCanvasUsageMapping::PrepareFieldLayer() {
    _laidOnField = false;
    _traces.Update(*_drillSetList, _performerList->GetPerformerList());
    if (_traces.GetVertexCount() == 0) {
        return 0;
    }
    if (_layerBuild != _traces.GetBuildCount()) {
        // The counter is shared by all instances, so a new tool does not start again with numbers
        // an earlier one used. Zero means no layer and is skipped when the counter wraps around.
        static unsigned int layers = 0;
        _layer = ++layers == 0 ? ++layers : layers;
        _layerBuild = _traces.GetBuildCount();
    }
    _laidOnField = true;
    return _layer;
}

void ToolCanvasUsageMapping::DrawFieldLayer() { prv_DrawTraces(); }

void ToolCanvasUsageMapping::Draw(unsigned int renderMode) {
    // Outside normal rendering, such as in selection mode, the traces are left out and can't be
    // picked.
    if (renderMode != GL_RENDER) {
        return;
    }
    // The field already carries the traces, and drawing them again would double their opacity. The
    // flag is used up here, so a later Draw without a new PrepareFieldLayer draws them itself.
    if (_laidOnField) {
        _laidOnField = false;
        return;
    }
    prv_DrawTraces();
}

void ToolCanvasUsageMapping::prv_DrawTraces() {
    _traces.Update(*_drillSetList, _performerList->GetPerformerList());
    if (_traces.GetVertexCount() == 0) {
        prv_ReleaseList();
        return;
    }
    TraceTexture::Lines lines;
    // These pointers refer to the trace object's own arrays and hold only until its next rebuild,
    // so they are filled in anew for each drawing.
    lines.vertices = _traces.GetVertices().data();
    lines.colours = _traces.GetColours().data();
    lines.count = _traces.GetVertexCount();
    lines.width = kLineWidth;
    lines.generation = static_cast<unsigned int>(_traces.GetBuildCount());
    // Once the texture has drawn the lines the display list is not needed, so it is freed.
    if (_throughTexture && _texture.Draw(lines)) {
        prv_ReleaseList();
        return;
    }
    prv_DrawList(lines);
}

void ToolCanvasUsageMapping::prv_DrawList(const TraceTexture::Lines& lines) {
    if (_list == 0 || _listBuild != _traces.GetBuildCount() || !glIsList(_list)) {
        prv_ReleaseList();
        // Compiled once per build: a frame only calls the list.
        _list = glGenLists(1);
        // GL_COMPILE records without drawing; the call at the end does the drawing. Vertex data is
        // copied into the list, so it stays usable when the arrays change later.
        glNewList(_list, GL_COMPILE);
        TraceTexture::DrawLines(lines);
        glEndList();
        _listBuild = _traces.GetBuildCount();
    }
    glCallList(_list);
}
