/*
 * Gives tests of the path tools a running frame with a small known drill, and helpers that stand
 * in for the user's hands. Input takes two paths: controls get their new value first and then the
 * matching wx event, while mouse actions turn a field point into a window point and go to the
 * canvas. Both run on the singletons for sets, performers and tools, which outlive a frame, so
 * TearDown has to put them back. Sets must exist before AddRow, which places performers in the
 * sets it finds.
 */
#pragma once

#include "DrillFileBytes.h"
#include "FieldMouse.h"
#include "ScriptedPrompts.h"
#include "StartupFrame.h"
#include "TestHome.h"
#include "widgets/CdzTextCtrl.h"
#include "app/DrillFrame.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "sets/DrillSetListSingleton.h"
#include "app/PanelMain.h"
#include "tools/ToolSingleton.h"
#include "widgets/mySkinCheckBox.h"
#include "widgets/mySkinRadioButton.h"
#include "widgets/mySpinCtrl.h"
#include "undo/UndoSingleton.h"
#include "view/GL_Window.h"
#include "view/GUI.h"
#include "widgets/wxSkinCheckBox.h"
#include "widgets/wxSkinRadiobutton.h"
#include "view/CommandIds.h"
#include "foundation/Ids.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>
#include <vector>

namespace cdz::test {

// The main frame as at start-up, in a fresh home, with a drill of three eight-count
// sets and a row of performers that steps 4 forward (+y) at every set. The tests
// drive the tools as a user does: the frame's commands, the field canvas's mouse
// and the panels' controls.
class PathToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        _frame = OpenStartupFrame(wxSize(1200, 900), kFreshPerformers);
        // With snapping on, a point sent to the canvas could be pulled to the grid and miss the
        // coordinates a test expects.
        Gui::Instance()->SetSnapEnabled(false);
        _canvas = _frame->GetPanelMain()->GetGLWindow();
        // Two more sets of 8 counts join the one the frame starts with, which makes three.
        for (int i = 0; i < 2; ++i) {
            Sets()->AddNewSet(8, -1, false, true);
        }
        Sets()->SetCurrentSetAndCount(1, 0);
    }
    // The order matters: the tool is switched off and its posted events run while the frame and
    // canvas still exist, and only then is the frame closed. The performers and settings are
    // cleared afterwards so that nothing carries over to the next test. SetUp installs no scripted
    // prompts, so the last call is for tests that do.
    void TearDown() override {
        ToolSingleton::Instance()->SetTool(cdz::kToolDefault);
        Pump();
        CloseStartupFrame(_frame);
        PerformerListSingleton::GetInstance()->Reset();
        GlobalSettings::DeleteInstance();
        ScriptedPrompts::Uninstall();
    }

    static DrillSetListSingleton* Sets() { return DrillSetListSingleton::GetInstance(); }
    static PerformerListSingleton* Performers() { return PerformerListSingleton::GetInstance(); }

    // n performers 2 apart on y = 0 in set 1, y = 4 in set 2, y = 8 in set 3.
    std::vector<std::shared_ptr<Performer>> AddRow(int n) {
        std::vector<std::shared_ptr<Performer>> row;
        for (int i = 0; i < n; ++i) {
            // For n = 4 the row stands at x = -4, -2, 0 and 2, one step short of reaching n on the
            // right.
            const float x = 2.0f * i - n;
            auto performer = Performers()->AddNewPerformer(x, 0.0f, PerformerModels::kMaleModelName);
            // Set 1 already has its place from AddNewPerformer, so the loop starts at set 2; set 3
            // gives y = 4 * (3 - 1) = 8.
            for (int set = 2; set <= Sets()->GetNumberOfSets(); ++set) {
                performer->SetFieldPosition(VECTOR3(x, 4.0f * (set - 1), 0.0f), set, 0);
            }
            row.push_back(performer);
        }
        Sets()->SetCurrentSetAndCount(1, 0);
        return row;
    }
    void Select(const std::vector<std::shared_ptr<Performer>>& performers) {
        Performers()->ClearSelection();
        for (const auto& performer : performers) {
            Performers()->SelectPerformer(performer->GetName(), false);
        }
        // The bounds are worked out once the selection is complete, so that they cover all of it.
        Performers()->UpdateSelectionBounds(true, true);
    }

    void Command(int id) {
        SendFrameCommand(_frame, id);
        // Redraws at once, so that the canvas shows the command's result before the next mouse
        // action.
        _canvas->display();
    }
    void Undo() { Command(cdz::kCmdUndo); }
    // Runs what was posted (a tool closing itself posts the switch).
    void Pump() {
        wxTheApp->ProcessPendingEvents();
        // The argument true makes the call return quietly if a yield is already running.
        wxTheApp->Yield(true);
    }
    int ActiveToolId() const { return ToolSingleton::Instance()->GetCurrentToolId(); }
    template <class T>
    T* Active() const {
        // Null when no tool is active or the active one is of another type.
        return dynamic_cast<T*>(ToolSingleton::Instance()->GetActiveTool());
    }

    // Controls, as the user works them.
    static void Click(wxWindow* button) {
        // ProcessEvent runs the handler before it returns, so results can be checked right after;
        // only what the handler posts needs Pump.
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    // Types the text into the spin control and presses Enter.
    static void Type(mySpinCtrl* spin, const wxString& text) {
        wxTextCtrl* field = spin->GetTextCtrl();
        // ChangeValue sends no text event, so the Enter below is what makes the control take the
        // text.
        field->ChangeValue(text);
        wxCommandEvent enter(wxEVT_TEXT_ENTER, field->GetId());
        enter.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(enter);
    }
    static void Choose(mySkinRadioButton* radio) {
        // The value is set before the event goes out, so a handler that reads the control finds
        // the new choice. The event comes from the inner radio button, not from the wrapper.
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetRadioButton()->GetId());
        event.SetEventObject(radio->GetRadioButton());
        event.SetInt(1);
        radio->GetRadioButton()->GetEventHandler()->ProcessEvent(event);
    }
    static void Tick(mySkinCheckBox* box, bool value) {
        box->SetValue(value);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetCheckBox()->GetId());
        event.SetEventObject(box->GetCheckBox());
        // IsChecked on the event reads this number, so it has to agree with the value set on the
        // box.
        event.SetInt(value ? 1 : 0);
        box->GetCheckBox()->GetEventHandler()->ProcessEvent(event);
    }

    // The field canvas's mouse, at field points.
    wxPoint WindowPoint(float x, float y) {
        // The mapping follows the last frame drawn, so a view changed since then would put the
        // point in the wrong place.
        _canvas->display();
        return FieldWindowPoint(_canvas, x, y);
    }
    // leftDown is the button's state during the event: a motion sent with false would be a plain
    // move, not a drag.
    void Mouse(wxEventType type, float x, float y, bool leftDown) {
        SendCanvasMouse(_canvas, type, WindowPoint(x, y), leftDown);
    }
    void Press(float x, float y) { Mouse(wxEVT_LEFT_DOWN, x, y, true); }
    void DragTo(float x, float y) { Mouse(wxEVT_MOTION, x, y, true); }
    void Release(float x, float y) { Mouse(wxEVT_LEFT_UP, x, y, false); }

    static std::string Bytes() { return DrillFileBytes(); }

    // Both are usable only from SetUp until TearDown closes the frame, as the canvas belongs to
    // it.
    DrillFrame* _frame = nullptr;
    GL_Window* _canvas = nullptr;
};

}  // namespace cdz::test
