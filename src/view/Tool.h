#pragma once

#include "foundation/VECTOR3.h"

#include <vector>

class ToolPanel;
class wxWindow;

// A tool: the one object through which the user edits the drill at a time. It owns
// a panel docked beside the field view, may draw handles of its own into the field
// canvas and receives the mouse input the field view passes on. Tools are created,
// switched and deleted only by the dispatcher (tools/ToolSingleton). The canvas
// knows a tool by this base alone; the members that reach the panel are defined
// with the tools (tools/Tool.cpp).
class Tool {
public:
    explicit Tool(bool mouseCapture = false) : _mouseCapture(mouseCapture) {}
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;
    virtual ~Tool();

    // The panel's undo stack, for tools whose panel keeps one of its own (the editors).
    virtual bool CanUndo() const;
    virtual bool CanRedo() const;
    // Creates the tool's panel as a child of parent, keeps it as the tool's panel and returns it.
    virtual ToolPanel* CreatePanel(wxWindow* parent) = 0;
    virtual void ClearPick() {}
    // GL_RENDER while the field is painted, GL_SELECT in the picking pass (below the name 800).
    virtual void Draw(unsigned int /*renderMode*/) {}
    // A picture the tool lays on the field itself, under everything else a frame
    // draws, which the canvas keeps with the field's own picture while neither
    // changes. Asked once a frame before the field: a number that changes whenever
    // the picture does, or 0 for none. Until the frame's Draw(GL_RENDER) the tool
    // leaves that picture out of Draw, the canvas having laid it.
    virtual unsigned int PrepareFieldLayer() { return 0; }
    // Draws the field layer over the field just drawn, under the view's matrices.
    virtual void DrawFieldLayer() {}
    // A left press (snapped to the grid), offered only while the tool holds the mouse
    // capture; true when the tool took it.
    virtual bool OnMouseDown(const VECTOR3& /*point*/) { return false; }
    // The mouse while the left button drags one of the tool's objects, and where it ends.
    virtual void OnMouseMotion(const VECTOR3& /*point*/) {}
    virtual void OnMouseUp(const VECTOR3& /*point*/) {}
    // The drag lost the mouse before its release: the tool takes back what it shows of it but
    // has not recorded (what it recorded, the canvas takes back).
    virtual void OnMouseDragLost() {}
    // A press this tool took (OnMouseDown) lost the mouse before its release, and the canvas took
    // back every step recorded since: the tool goes back to how the press found it.
    virtual void OnPressTakenBack() {}
    // The names the tool pushed under its own id for the object just picked.
    virtual void SetPickedNames(int count, const int* names);
    // While true the tool holds the field for itself: other picks, set changes,
    // playback and set deletion are refused.
    virtual bool IsEditingCanvas() const { return false; }
    virtual bool HandlesUndo() const;
    virtual bool Undo();
    virtual bool Redo();
    // Refreshes the panel from the document.
    virtual void UpdateToolDisplay();
    // The group tool hears whether the mouse is over a group line (group picking mode).
    virtual void SetOverGroup(bool /*over*/) {}
    // A press picked a group line (the names pushed under the groups' pass).
    virtual void ProcessGroupHit(int /*count*/, const int* /*names*/) {}
    // True while a form tool is still placing its new form: the selection does not
    // join a form before it is placed.
    virtual bool IsPlacingForm() const { return false; }
    // True while the tool shows work the user has not accepted yet (a path drawn, not yet
    // accepted): a new panel for it (a change of language) keeps the tool and that work.
    virtual bool HoldsUnacceptedWork() const { return false; }

    ToolPanel* GetPanel() const { return _panel; }
    // Asks the panel to close (it may refuse); true when it is gone.
    bool ClosePanel();
    void SetMouseCapture(bool capture) { _mouseCapture = capture; }
    bool HasMouseCapture() const { return _mouseCapture; }
    const std::vector<int>& GetPickedNames() const { return _pickedNames; }

protected:
    ToolPanel* _panel = nullptr;
    std::vector<int> _pickedNames;

private:
    bool _mouseCapture = false;
};
