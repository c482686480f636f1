#pragma once

#include <memory>
#include <string>

class Form;

// What the drill model asks of the tools on the window side: the tool mode,
// whether a tool holds the canvas, refreshing the active tool's panel, and
// handing an edited form to its tool and back. The base class answers as a
// program with no tools: performer mode, nothing to refresh or hand over.
class ToolHandOver {
public:
    virtual ~ToolHandOver() = default;

    // The hand-over in use, never null.
    static ToolHandOver& Get();
    // Installs a hand-over (null restores the default); the caller keeps ownership.
    static void Set(ToolHandOver* tools);

    virtual int GetToolMode() const;
    virtual bool IsToolEditingCanvas() const { return false; }
    // Refreshes the active tool's panel.
    virtual void UpdateToolDisplay() {}
    // Refreshes the panel of the tool toolId, if it is the current tool.
    virtual void UpdateToolDisplay(int /*toolId*/) {}
    // Makes toolId the current tool and gives it the form to edit.
    virtual void TakeForm(int /*toolId*/, const std::shared_ptr<Form>& /*form*/) {}
    // The current tool toolId lets go of the named form.
    virtual void ReleaseForm(int /*toolId*/, const std::string& /*formName*/) {}
    // The current tool's id, and making a tool current (false when it cannot open).
    virtual int GetCurrentToolId() const { return 0; }
    virtual bool SetTool(int /*toolId*/) { return false; }
    // The paths tool takes the performer whose path was clicked, at a set and subset.
    virtual void SetPathsPerformer(const std::string& /*name*/, int /*set*/, int /*subset*/) {}
    // The active tool hears that the mouse is over a group line, or has left it.
    virtual void SetOverGroup(bool /*over*/) {}
};
