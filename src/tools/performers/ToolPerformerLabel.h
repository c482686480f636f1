#pragma once

#include "tools/performers/ToolPLPanel.h"
#include "view/Tool.h"

#include "foundation/VECTOR2.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class GL_Window;
class Performer;
class UAMultipleUndos;

// Edits where the selected performers' labels sit at the current set and subset:
// their direction, their length, their side along the forms, and the label
// settings every label shares.
class ToolPerformerLabel : public Tool, public ToolPLPanel::Link {
public:
    ToolPerformerLabel();
    ~ToolPerformerLabel() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;

    // Lengthens (or shortens, never below 0) every selected label by a step in
    // field units, as one undo step.
    void ChangeLabelLength(float step) override;

    // A press on a performer's label on the print-layout page takes that performer: the
    // label follows the mouse until the release, the selection's labels with it when the
    // performer is one of them. The press point is where the performer list's selection starts;
    // shown gives the label vector a label is drawn at, where the page draws it off its stored one.
    void BeginLabelDrag(const std::shared_ptr<Performer>& performer, int index,
                        const std::function<VECTOR2(const Performer&)>& shown = {});
    bool HasPerformer() const { return _dragged != nullptr; }

    void OnMouseMotion(const VECTOR3& point) override;
    void OnMouseUp(const VECTOR3& point) override;
    void OnMouseDragLost() override;

private:
    GL_Window* _glWindow = nullptr;
    std::shared_ptr<Performer> _dragged;
    // The labels that move with the drag, and their undo step: recorded at the press,
    // pushed with the first move, dropped when the press moved nothing.
    std::vector<std::pair<std::shared_ptr<Performer>, VECTOR2>> _moving;
    std::unique_ptr<UAMultipleUndos> _pending;
    VECTOR3 _pressPoint;
};
