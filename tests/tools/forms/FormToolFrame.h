#pragma once

#include "DrillFileBytes.h"
#include "FieldMouse.h"
#include "StartupFrame.h"
#include "TestHome.h"
#include "widgets/CdzTextCtrl.h"
#include "app/DrillFrame.h"
#include "forms/Dot.h"
#include "forms/Form.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/Subset.h"
#include "app/PanelMain.h"
#include "view/Tool.h"
#include "tools/ToolSingleton.h"
#include "widgets/myLockCheck.h"
#include "widgets/mySpinCtrl.h"
#include "widgets/mySpinCtrlFloat.h"
#include "undo/UndoSingleton.h"
#include "view/GL_Window.h"
#include "view/GUI.h"
#include "view/CommandIds.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <memory>
#include <string>
#include <vector>

namespace cdz::test {

// The main frame as at start-up with its real field canvas: tools are opened by the
// frame's command ids, the mouse is sent to the canvas, values are typed into the
// tool's panel as a user types them.
class FormToolFrame : public ::testing::Test {
protected:
    void SetUp() override {
        _frame = OpenStartupFrame(wxSize(980, 750), kFreshPerformers);
        _canvas = _frame->GetPanelMain()->GetGLWindow();
        Gui::Instance()->SetSnapEnabled(false);
        _canvas->display();
        _before = DrillFileBytes();
    }
    void TearDown() override {
        CloseStartupFrame(_frame);
        GlobalSettings::DeleteInstance();
    }

    void Command(int id) { SendFrameCommand(_frame, id); }
    template <class Kind>
    Kind* ActiveTool() const {
        return dynamic_cast<Kind*>(ToolSingleton::Instance()->GetActiveTool());
    }
    template <class Panel>
    Panel* ActivePanel() const {
        Tool* tool = ToolSingleton::Instance()->GetActiveTool();
        return tool ? dynamic_cast<Panel*>(tool->GetPanel()) : nullptr;
    }

    // The window point that shows a field point, as the last frame drew it.
    wxPoint WindowPoint(float x, float y) const { return FieldWindowPoint(_canvas, x, y); }
    void SendMouse(wxEventType type, float x, float y, bool leftDown) {
        SendCanvasMouse(_canvas, type, WindowPoint(x, y), leftDown);
    }
    void Press(float x, float y) { SendMouse(wxEVT_LEFT_DOWN, x, y, true); }
    void DragTo(float x, float y) { SendMouse(wxEVT_MOTION, x, y, true); }
    void Release(float x, float y) { SendMouse(wxEVT_LEFT_UP, x, y, false); }
    void Click(float x, float y) {
        Press(x, y);
        Release(x, y);
    }
    // A press at from, a drag over the way and a release at to.
    void Stroke(VECTOR2 from, VECTOR2 to) {
        Press(from[0], from[1]);
        DragTo((from[0] + to[0]) / 2, (from[1] + to[1]) / 2);
        DragTo(to[0], to[1]);
        Release(to[0], to[1]);
    }

    // Types the text into a spin control's field and presses Enter.
    template <class Spin>
    void Type(Spin* spin, const wxString& text) {
        ASSERT_NE(spin, nullptr);
        CdzTextCtrl* field = spin->GetTextCtrl();
        field->ChangeValue(text);
        wxCommandEvent enter(wxEVT_TEXT_ENTER, field->GetId());
        enter.SetEventObject(field);
        enter.SetString(text);
        field->GetEventHandler()->ProcessEvent(enter);
    }
    template <class Spin>
    static wxString Shown(Spin* spin) {
        return spin->GetTextCtrl()->GetValue();
    }
    // A click on a button of the panel (the event reaches the panel as a click does).
    static void Push(wxWindow* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsEnabled()) << button->GetLabel();
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
    // A click on a lock box: it toggles, then tells the panel.
    static void Toggle(myLockCheck* box) {
        box->SetValue(!box->GetValue());
        wxCommandEvent check(wxEVT_CHECKBOX, box->GetId());
        check.SetEventObject(box);
        check.SetInt(box->GetValue() ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(check);
    }

    static std::vector<std::shared_ptr<Form>>& Forms() {
        return DrillSetListSingleton::GetInstance()->GetDrillSetAt(-1)->GetSubset(-1)->GetForms();
    }
    static int UndoCount() { return UndoSingleton::Instance()->GetUndoCount(); }
    // Undoes through the frame until the stack holds count steps.
    void UndoDownTo(int count) {
        while (UndoCount() > count) {
            const int before = UndoCount();
            Command(cdz::kCmdUndo);
            ASSERT_LT(UndoCount(), before);
        }
    }

    // New performers seated on the form's dots from the first on.
    std::vector<std::shared_ptr<Performer>> SeatPerformers(Form& form, int count) {
        PerformerListSingleton* list = PerformerListSingleton::GetInstance();
        auto group = std::make_unique<PerformerGroup>("seated", false, false);
        std::vector<std::shared_ptr<Performer>> seated;
        for (int i = 0; i < count; ++i) {
            seated.push_back(list->AddNewPerformer(-10.0f, -10.0f - i, PerformerModels::kMaleModelName));
            group->Add(seated.back());
        }
        form.SnapToDots(form.GetDotList()[0]->GetPosition()->GetPosition(), count);
        form.InsertGroup(*group);
        // Once more, so that their moves start from the dots they now stand on.
        form.MoveAllPerformers();
        return seated;
    }
    // Every seated performer stands on the dot that carries it.
    static void ExpectOnTheirDots(const Form& form) {
        for (const std::unique_ptr<Dot>& dot : form.GetDotList()) {
            if (std::shared_ptr<Performer> performer = dot->GetPerformer()) {
                const VECTOR3 at = performer->GetPositionAt(1, 0);
                const VECTOR3 spot = dot->GetPosition()->GetPosition();
                EXPECT_NEAR(at[0], spot[0], 1e-3f) << performer->GetName();
                EXPECT_NEAR(at[1], spot[1], 1e-3f) << performer->GetName();
            }
        }
    }

    DrillFrame* _frame = nullptr;
    GL_Window* _canvas = nullptr;
    std::string _before;
};

}  // namespace cdz::test
