#pragma once

#include "foundation/Ids.h"
#include "tools/PathsToolLink.h"
#include "view/Tool.h"

#include <memory>

class Performer;
class ToolPPanel;
class ToolPanel;
class wxWindow;

// The paths tool of path mode: a click on a path hands the performer and the
// move's set and subset over; the panel edits that path's segments and smooths
// the selection's paths over the timeline's range.
class ToolPaths : public Tool, public PathsToolLink {
public:
    enum { TOOL_ID = cdz::kToolPaths };

    ToolPaths();
    ~ToolPaths() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;
    void SetPerformer(std::shared_ptr<Performer> performer) override;
    void SetSetAndSubset(int set, int subset) override;
    ToolPPanel* GetPathsPanel() const { return _pathsPanel; }

private:
    ToolPPanel* _pathsPanel = nullptr;
};
