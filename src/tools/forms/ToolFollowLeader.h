#pragma once

#include "foundation/VECTOR3.h"
#include "tools/ToolForm.h"
#include "tools/forms/ToolFTLPanel.h"

#include <memory>

class Bezier;
class PerformerGroup;
class ToolPanel;
class UAMultipleUndos;
class wxWindow;

// The follow-the-leader tool: the user draws the head's path from the end
// performer's previous picture; every selected performer follows one track
// through the starting points of those ahead of it and then along the path, each
// covering the head's distance. Only "Accept Path" keeps the result.
class ToolFollowLeader : public ToolForm, public ToolFTLPanel::Link {
public:
    enum { TOOL_ID = 830, PICK_NAME = 830 };

    ToolFollowLeader();
    ~ToolFollowLeader() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;
    void Draw(unsigned int renderMode) override;
    bool OnMouseDown(const VECTOR3& point) override;
    void OnMouseMotion(const VECTOR3& point) override;
    void SetPickedNames(int count, const int* names) override;
    bool IsEditingCanvas() const override { return true; }

    void CreateNewPath(PerformerGroup* followers);
    void SetPathToPerformers();
    void ApplyPath() override { SetPathToPerformers(); }
    void FinishSettingPoints() override;
    void AcceptPath() override;
    void ReverseStartPositions() override;
    bool IsPlacingForm() const override { return IsPlacing(); }
    void LeaveTool() override;
    bool HoldsUnacceptedWork() const override { return _pendingUndo != nullptr; }
    bool HasFollowers() const { return _followers != nullptr; }
    Bezier* GetLeaderPath() const override { return _leaderPath.get(); }
    PerformerGroup* GetFollowers() const { return _followers; }

private:
    void prv_RefreshPanel();

    std::unique_ptr<Bezier> _leaderPath;
    PerformerGroup* _followers = nullptr;
    std::unique_ptr<UAMultipleUndos> _pendingUndo;
    ToolFTLPanel* _ftlPanel = nullptr;
};
