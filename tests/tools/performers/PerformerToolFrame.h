#pragma once

#include "DrillFileBytes.h"
#include "FieldMouse.h"
#include "ScriptedPrompts.h"
#include "StartupFrame.h"
#include "TestHome.h"
#include "app/DrillFrame.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "sets/DrillSetListSingleton.h"
#include "app/PanelMain.h"
#include "view/Tool.h"
#include "tools/ToolSingleton.h"
#include "undo/UndoSingleton.h"
#include "view/EquipmentTexture.h"
#include "view/GL_Window.h"
#include "view/GUI.h"
#include "foundation/Ids.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <gtest/gtest.h>
#include <wx/app.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <sstream>
#include <vector>
#include <string>
#include <tuple>
#include <utility>

namespace cdz::test {

// A main frame as at start-up in a fresh home, with a tool opened through the
// frame's command as the user opens it; the tests read the drill afterwards.
class PerformerToolFrame : public ::testing::Test {
protected:
    void SetUp() override {
        _frame = OpenStartupFrame(wxSize(1280, 900), kFreshPerformers);
        _prompts = &ScriptedPrompts::Install();
    }
    void TearDown() override {
        ToolSingleton::Instance()->SetTool(cdz::kToolDefault);
        CloseStartupFrame(_frame);
        ScriptedPrompts::Uninstall();
        GlobalSettings::DeleteInstance();
    }

    // The tool's panel after the frame's command opened it.
    template <class Panel>
    Panel* Open(int toolId) {
        wxCommandEvent command(wxEVT_MENU, toolId);
        _frame->GetEventHandler()->ProcessEvent(command);
        Tool* tool = ToolSingleton::Instance()->GetActiveTool();
        return tool ? dynamic_cast<Panel*>(tool->GetPanel()) : nullptr;
    }
    // A click on a control: its own event, as the toolkit sends it.
    static void Click(wxWindow* control) {
        wxCommandEvent click(wxEVT_BUTTON, control->GetId());
        click.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(click);
    }
    static PerformerListSingleton* List() { return PerformerListSingleton::GetInstance(); }
    static DrillSetListSingleton* Sets() { return DrillSetListSingleton::GetInstance(); }
    static UndoSingleton* Stack() { return UndoSingleton::GetInstance(); }
    static std::string Bytes() { return DrillFileBytes(); }
    // Performers 1..n in a row along y = 0, male unless guard.
    static void AddRow(int n, bool guard = false) {
        for (int i = 0; i < n; ++i) {
            List()->AddNewPerformer(float(i), 0.0f, guard ? PerformerModels::kFemaleModelName : PerformerModels::kMaleModelName);
        }
        // Everyone stands where the current count puts them.
        Sets()->SetCurrentSetAndCount(1, 0);
    }
    static void Select(std::initializer_list<const char*> names) {
        List()->ClearSelection();
        for (const char* name : names) List()->SelectPerformer(name, false);
    }
    // Undo gives back the drill of before byte for byte, redo the one of after.
    static void ExpectUndoRedo(const std::string& before, int steps = 1) {
        const std::string after = Bytes();
        ASSERT_NE(after, before) << "the edit changed nothing";
        for (int i = 0; i < steps; ++i) Stack()->Undo();
        const std::string undone = Bytes();
        EXPECT_TRUE(undone == before) << "undo: " << FirstDifference(undone, before);
        for (int i = 0; i < steps; ++i) Stack()->Redo();
        const std::string redone = Bytes();
        EXPECT_TRUE(redone == after) << "redo: " << FirstDifference(redone, after);
    }
    // Where two drill files part, with a few words around.
    static std::string FirstDifference(const std::string& actual, const std::string& expected) {
        std::istringstream a(actual), b(expected);
        std::vector<std::string> wa{std::istream_iterator<std::string>(a), {}};
        std::vector<std::string> wb{std::istream_iterator<std::string>(b), {}};
        size_t i = 0;
        while (i < wa.size() && i < wb.size() && wa[i] == wb[i]) ++i;
        auto around = [i](const std::vector<std::string>& words) {
            std::string text;
            for (size_t k = i > 8 ? i - 8 : 0; k < std::min(words.size(), i + 8); ++k) {
                text += (k == i ? "[" : "") + words[k] + (k == i ? "] " : " ");
            }
            return text;
        };
        return "word " + std::to_string(i) + "\n  actual:   " + around(wa) + "\n  expected: " + around(wb);
    }

    // The equipment list the panels offer, made by the test.
    static void UseEquipment(std::initializer_list<std::tuple<int, const char*, const char*, const char*>> entries) {
        Gui* gui = Gui::Instance();
        gui->ClearEquipmentTextures();
        for (const auto& [id, name, root1, root2] : entries) {
            auto entry = std::make_unique<EquipmentTexture>();
            entry->SetId(id);
            entry->SetName(name);
            entry->SetRoot(0, root1);
            entry->SetRoot(1, root2);
            gui->AddEquipmentTexture(std::move(entry));
        }
    }

    // The mouse on the frame's field canvas, at field points.
    GL_Window* Canvas() const { return _frame->GetPanelMain()->GetGLWindow(); }
    wxPoint WindowPoint(float x, float y) const { return FieldWindowPoint(Canvas(), x, y); }
    void Mouse(wxEventType type, float x, float y, bool leftDown) const {
        SendCanvasMouse(Canvas(), type, WindowPoint(x, y), leftDown);
    }
    void Press(float x, float y) const { Mouse(wxEVT_LEFT_DOWN, x, y, true); }
    void DragTo(float x, float y) const { Mouse(wxEVT_MOTION, x, y, true); }
    void Release(float x, float y) const { Mouse(wxEVT_LEFT_UP, x, y, false); }

    DrillFrame* _frame = nullptr;
    ScriptedPrompts* _prompts = nullptr;
};

}  // namespace cdz::test
