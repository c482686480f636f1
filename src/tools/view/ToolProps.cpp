/*
 * Outlines the selected props on the field and turns picks and drags into changes of a combined
 * prop's parts. The panel made in CreatePanel holds the selection, the current index and part and
 * the multi mode, so the drawing and mouse methods check for it first. Draw puts prop index, part
 * index and widget names on the OpenGL name stack. SetPickedNames and OnMouseMotion read those
 * levels back by position, so the nesting in Draw and the indexes used there must change together.
 */
#include "tools/view/ToolProps.h"

#include "view/FrameAccess.h"
#include "foundation/Ids.h"
#include "foundation/VECTOR2.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "props/Prop.h"
#include "props/PropMulti.h"
#include "tools/view/PropPlacement.h"
#include "view/GUI.h"

#include <GL/gl.h>

namespace {

const VECTOR4 kHighlight(0.0f, 0.0f, 1.0f, 1.0f);
const VECTOR4 kRed(1.0f, 0.0f, 0.0f, 1.0f);
const VECTOR4 kOther(0.2f, 0.0f, 0.2f, 1.0f);

}  // namespace

// The list's flag is set before the toolbar is synchronised, so that the sync runs with the new
// state in place.
ToolProps::ToolProps() : Tool(false) {
    PerformerListSingleton::GetInstance()->SetShowProps(true);
    if (FrameAccess* frame = FrameAccess::Get()) {
        frame->SyncToggleToolbar();
    }
}

// Following is state of the singleton list, which outlives this tool, so it is ended here.
ToolProps::~ToolProps() {
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    list->SetFollowedPerformerName(std::string());
    list->SetFollowPerformer(false);
}

ToolPanel* ToolProps::CreatePanel(wxWindow* parent) {
    // The panel gets this tool as its Link, and _propsPanel must be set before UpdateToolDisplay,
    // which does nothing while it is null.
    _propsPanel = new ToolPrPanel(parent, this);
    _panel = _propsPanel;
    _propsPanel->SetTool(this);
    UpdateToolDisplay();
    return _propsPanel;
}

void ToolProps::UpdateToolDisplay() {
    if (_propsPanel != nullptr) {
        _propsPanel->UpdateToolDisplay();
    }
}

bool ToolProps::IsEditingCanvas() const { return _propsPanel != nullptr && _propsPanel->IsMultiMode(); }

bool ToolProps::OnMouseDown(const VECTOR3&) { return _propsPanel == nullptr || !_propsPanel->IsMultiMode(); }

bool ToolProps::IsCurrentPropPerformer(const std::string& name) const {
    return _propsPanel != nullptr && name == _propsPanel->GetCurrentPerformerName();
}

// In selection mode the caller must already have a name on the stack: glLoadName replaces the top
// name and cannot work on an empty stack.
void ToolProps::Draw(unsigned int renderMode) {
    if (_propsPanel == nullptr) {
        return;
    }
    const bool multi = _propsPanel->IsMultiMode();
    if (renderMode != GL_RENDER && !multi) {
        // The selected props are picked as performers, which the performer list
        // otherwise leaves out while the tool is active: a click on any prop selects
        // its performer through the ordinary picking.
        glLoadName(cdz::kPickPassPerformers);
        _propsPanel->SetSelectedPropsDisplayed(true);
        PerformerListSingleton::GetInstance()->DrawAllPerformers(GL_SELECT, cdz::kSelectPass, cdz::kCurrentSubset);
        _propsPanel->SetSelectedPropsDisplayed(false);
        // The tool's own drawing keeps the tool's hit category.
        glLoadName(cdz::kPickPassTool);
    }
    glPushName(kToolName);
    // A placeholder level, overwritten by glLoadName with the index of each performer in the
    // group.
    glPushName(0);
    PerformerGroup* group = _propsPanel->GetSelectedProps();
    for (int i = 0; i < group->GetCount(); ++i) {
        glLoadName(static_cast<GLuint>(i));
        std::shared_ptr<Performer> performer = group->GetPerformerAt(i);
        PropBase* prop = performer ? performer->GetProp() : nullptr;
        // Skipped before glPushMatrix, so the matrix stack stays balanced.
        if (prop == nullptr) {
            continue;
        }
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        const VECTOR3 position = performer->GetPosition();
        glPushMatrix();
        glTranslatef(position[0], position[1], position[2]);
        glRotatef(cdz::misc::UpperBodyAngle(*performer), 0.0f, 0.0f, 1.0f);
        if (multi) {
            // The cast below relies on IsMulti. Any other selected prop is drawn whole, without
            // part names.
            if (i == _propsPanel->GetCurrentIndex() && prop->IsMulti()) {
                auto* parts = static_cast<PropMulti*>(prop);
                glPushName(0);
                for (int j = 0; j < parts->GetPropCount(); ++j) {
                    glLoadName(static_cast<GLuint>(j));
                    Prop* part = parts->GetProp(j);
                    if (part == nullptr) {
                        continue;
                    }
                    if (j == _propsPanel->GetCurrentPart()) {
                        // Widget hits carry this third name, while the part itself is drawn after
                        // the pop and gives two. The push and pop stay paired even when the widget
                        // is hidden.
                        glPushName(WidgetRotate::PICK_WIDGET);
                        const FieldDrawOptions& options = PerformerListSingleton::GetInstance()->GetDrawOptions();
                        if (!options.hideRotateWidget) {
                            _partWidget.Draw(renderMode, true, options.pivotOnly);
                        }
                        glPopName();
                        part->Draw3D(renderMode, true, kHighlight, 3.0f);
                    } else {
                        part->Draw3D(renderMode, true, kRed, 1.0f);
                    }
                }
                glPopName();
            } else {
                prop->Draw3D(renderMode, true, kOther, 1.0f);
            }
        } else if (i == _propsPanel->GetCurrentIndex()) {
            // Drawn for the screen only, so the highlight adds no hits to a picking pass.
            if (renderMode == GL_RENDER) {
                Gui::Instance()->DrawSelectionHighlight();
            }
            prop->Draw3D(renderMode, true, kHighlight, 3.0f);
        } else {
            prop->Draw3D(renderMode, true, kRed, 1.0f);
        }
        glPopMatrix();
    }
    glPopName();
    glPopName();
}

void ToolProps::SetPickedNames(int count, const int* names) {
    // names[0] is the prop's index in the group and names[1] the part's, so a hit on a prop other
    // than the current one is ignored.
    if (_propsPanel == nullptr || count < 2 || !_propsPanel->IsMultiMode() || names[0] != _propsPanel->GetCurrentIndex()) {
        return;
    }
    Tool::SetPickedNames(count, names);
    // More than two names mean the widget, which is drawn only on the current part, so the part
    // stays as it is.
    if (count == 2) {
        _propsPanel->SetCurrentPart(names[1]);
    }
    PlacePartWidget();
    // Recorded at the pick, before OnMouseMotion alters the part, and without coalescing.
    _propsPanel->RecordPropUndo(false, false, 0);
}

void ToolProps::PlacePartWidget() {
    if (_propsPanel == nullptr || !_propsPanel->IsMultiMode()) {
        return;
    }
    if (Prop* part = _propsPanel->GetCurrentSingleProp(false)) {
        _partWidget.SetAngle(part->GetAngle());
        _partWidget.SetCentre(VECTOR2(part->GetPosition()[0], part->GetPosition()[1]));
    }
}

void ToolProps::CapturePartMouse(bool capture) { SetMouseCapture(capture); }

void ToolProps::OnMouseMotion(const VECTOR3& point) {
    if (_pickedNames.empty() || _propsPanel == nullptr) {
        return;
    }
    if (_propsPanel->IsMultiMode()) {
        std::shared_ptr<Performer> performer = _propsPanel->GetCurrentPerformer();
        PropBase* prop = performer ? performer->GetProp() : nullptr;
        if (prop == nullptr || !prop->IsMulti() || _pickedNames.size() < 2) {
            return;
        }
        Prop* part = static_cast<PropMulti*>(prop)->GetProp(_pickedNames[1]);
        if (part == nullptr) {
            return;
        }
        const VECTOR3 origin = performer->GetPosition();
        const float angle = cdz::misc::UpperBodyAngle(*performer);
        // Undoes the translation and rotation of Draw to reach the prop's own axes. With the
        // performer at (10, 5) turned by 90 degrees, the point (10, 8) gives the offset (0, 3) and
        // the local point (3, 0).
        const VECTOR3 local =
            cdz::misc::Flat(RotateDegrees(VECTOR2(point[0] - origin[0], point[1] - origin[1]), -angle));
        // The fourth name tells the widget which of its handles is dragged. With exactly three
        // names neither branch runs and the part keeps its place.
        if (IsWidgetPicked() && _pickedNames.size() > 3) {
            _partWidget.Drag(local, _pickedNames[3]);
            part->SetAngle(static_cast<float>(_partWidget.GetAngle()));
            part->SetPosition(cdz::misc::Flat(_partWidget.GetCentre()));
        } else if (!IsWidgetPicked()) {
            // The part's position becomes the mouse point itself, and the widget must then be
            // moved after it.
            part->SetPosition(local);
            PlacePartWidget();
        }
    }
    if (FrameAccess* frame = FrameAccess::Get()) {
        frame->RefreshViews();
    }
    _propsPanel->UpdateToolDisplay();
}
