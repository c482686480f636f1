#pragma once

#include "view/Tool.h"
#include "view/TraceTexture.h"

#include <memory>
#include <string>
#include <vector>

class DrillSetListSingleton;
class MotionControl;
class Performer;
class PerformerListSingleton;

// The paths walked before a position of the drill, as lines ready to draw. Every
// subset before the position draws the whole set's paths of the performers that
// move in it, in white at half opacity; a path drawn n times over itself shows as
// one drawing of opacity 1 - 0.5^n, so each performer's set is kept once with that
// opacity. Built again only when the position or the drill's moves change.
class CanvasUsageTraces {
public:
    static constexpr float kPassAlpha = 0.5f;

    struct Trace {
        std::string performer;
        int set = 0;
        int passes = 0;
    };

    // True when the traces were built again (the position or the moves changed).
    bool Update(const DrillSetListSingleton& sets, const std::vector<std::shared_ptr<Performer>>& performers);
    const std::vector<Trace>& GetTraces() const { return _traces; }
    // Line-segment vertex pairs (x, y, z) and their colours (r, g, b, a).
    const std::vector<float>& GetVertices() const { return _vertices; }
    const std::vector<float>& GetColours() const { return _colours; }
    int GetVertexCount() const { return static_cast<int>(_vertices.size() / 3); }
    // How often the traces were built, for the tests and the bench.
    int GetBuildCount() const { return _builds; }
    void Invalidate() { _built = false; }

private:
    struct Key {
        int set = 0;
        int subset = 0;
        unsigned long long moves = 0;
        std::size_t performers = 0;
        int subsets = 0;
        bool operator==(const Key&) const = default;
    };
    void prv_AddSetPaths(const MotionControl& motion, float alpha);

    bool _built = false;
    int _builds = 0;
    Key _key;
    std::vector<Trace> _traces;
    std::vector<float> _vertices;
    std::vector<float> _colours;
};

// Overlays the paths walked so far on the field, so that the used parts stand out.
class ToolCanvasUsageMapping : public Tool {
public:
    ToolCanvasUsageMapping();
    ~ToolCanvasUsageMapping() override;
    ToolPanel* CreatePanel(wxWindow* parent) override;
    void Draw(unsigned int renderMode) override;
    // The traces lie on the field: the canvas keeps them with the field's picture,
    // so that a frame whose view and position stay the same pays nothing for them.
    unsigned int PrepareFieldLayer() override;
    void DrawFieldLayer() override;
    const CanvasUsageTraces& GetTraces() const { return _traces; }
    const TraceTexture& GetTexture() const { return _texture; }
    // Off, the traces are drawn line by line wherever they are drawn (to compare the pictures).
    void SetDrawThroughTexture(bool on) {
        _throughTexture = on;
        _layerBuild = -1;
    }

private:
    void prv_ReleaseList();
    void prv_DrawTraces();
    void prv_DrawList(const TraceTexture::Lines& lines);

    DrillSetListSingleton* _drillSetList = nullptr;
    PerformerListSingleton* _performerList = nullptr;
    CanvasUsageTraces _traces;
    // The traces drawn once into a texture per build and view, laid by one quad a frame.
    TraceTexture _texture;
    bool _throughTexture = true;
    // The field layer's number for the traces built last (unique in the program, so
    // that no picture the canvas kept of another build or tool can match it), and
    // whether the canvas lays the traces in the frame it draws.
    unsigned int _layer = 0;
    int _layerBuild = -1;
    bool _laidOnField = false;
    // Where the texture cannot serve (traces at several heights, an old driver): the
    // traces compiled for drawing, made again when they are built again; 0 without.
    unsigned int _list = 0;
    int _listBuild = -1;
};
