/*
 * Opens the options panel in a test frame, sends click events to its check boxes and compares the
 * settings in memory with those read back from the file. Three boxes must write the file on a
 * click in either direction. The fourth asks for a code before it turns a status on, while turning
 * it off changes memory only. Reading back closes the tool, so panel and box pointers are stale
 * afterwards and the panel must be opened again.
 */
#include "ToolsTestSupport.h"
#include "foundation/AdministrationSettings.h"
#include "tools/ToolOpPanel.h"
#include "widgets/wxSkinCheckBox.h"
#include "foundation/Ids.h"

#include <wx/checkbox.h>

#include <functional>
#include <vector>

namespace {

constexpr int kOptions = 860;

// The settings as the settings file holds them; the tool is closed first, as its
// panel keeps the settings it was opened with.
GlobalSettings* Reread() {
    ToolSingleton::Instance()->SetTool(cdz::kToolDefault);
    // Without the delete, Instance() would hand back the object the click has just changed, and an
    // unsaved value would pass as saved. Settings pointers taken earlier must not be used after
    // this.
    GlobalSettings::DeleteInstance();
    return GlobalSettings::Instance();
}

class Options : public cdz::test::ToolFrame {
protected:
    // The check boxes in panel order: Auto Scroll, Send Logs, Ask To Send Logs, Operate.
    std::vector<wxWindow*> Boxes(wxWindow* panel) {
        std::vector<wxWindow*> boxes;
        // Visits each child before that child's own children, so the indexes used by the tests
        // depend on the order in which the panel creates its boxes.
        std::function<void(wxWindow*)> walk = [&](wxWindow* parent) {
            for (wxWindow* child : parent->GetChildren()) {
                if (child->GetName() == "wxSkinCheckBox") boxes.push_back(child);
                walk(child);
            }
        };
        walk(panel);
        return boxes;
    }
    static bool Value(wxWindow* box) { return dynamic_cast<wxSkinCheckBox*>(box)->GetValue(); }
    // A click that turns the box to `checked`, as the box reports it.
    static void Toggle(wxWindow* box, bool checked) {
        // ProcessEvent runs the handler before it returns, so prompts raised by the click are over
        // when Toggle ends.
        wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
        click.SetEventObject(box);
        click.SetInt(checked ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(click);
    }
};

struct PreferenceCase {
    int box;
    std::function<bool(GlobalSettings*)> read;
};

class OptionsPreference : public Options, public ::testing::WithParamInterface<PreferenceCase> {};

TEST_P(OptionsPreference, EveryClickWritesTheSettingsFile) {
    const PreferenceCase c = GetParam();
    ToolOpPanel* panel = Open<ToolOpPanel>(kOptions);
    ASSERT_NE(panel, nullptr);
    const std::vector<wxWindow*> boxes = Boxes(panel);
    ASSERT_EQ(boxes.size(), 4u);
    const bool before = c.read(GlobalSettings::Instance());
    // Starting from the current value keeps the test independent of the default; the second toggle
    // covers the other direction and puts the value back.
    Toggle(boxes[c.box], !before);
    EXPECT_EQ(c.read(Reread()), !before);
    panel = Open<ToolOpPanel>(kOptions);
    ASSERT_NE(panel, nullptr);
    // The panel shows what the file holds.
    EXPECT_EQ(Value(Boxes(panel)[c.box]), !before);
    Toggle(Boxes(panel)[c.box], before);
    EXPECT_EQ(c.read(Reread()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, OptionsPreference,
    ::testing::Values(PreferenceCase{0, [](GlobalSettings* s) { return s->IsAutoScroll(); }},
                      PreferenceCase{1, [](GlobalSettings* s) { return s->GetAdministrationSettings()->IsSendLogs(); }},
                      PreferenceCase{2, [](GlobalSettings* s) {
                                         return s->GetAdministrationSettings()->IsAskToSendLogs();
                                     }}),
                         [](const auto& info) { return "Box" + std::to_string(info.param.box); });

struct OperateCase {
    const char* name;
    bool answered;
    wxString code;
    bool enabled;
};

class OptionsOperate : public Options, public ::testing::WithParamInterface<OperateCase> {};

TEST_P(OptionsOperate, OnlyTheExactCodeEnablesTheStatusAndTheSettingsAreWritten) {
    const OperateCase c = GetParam();
    ToolOpPanel* panel = Open<ToolOpPanel>(kOptions);
    ASSERT_NE(panel, nullptr);
    wxWindow* operate = Boxes(panel).at(3);
    // Replies are lined up before the click because the prompts come up while Toggle is still
    // running.
    if (c.answered) {
        prompts->AnswerText(c.code);
        prompts->AnswerMessage(wxOK);
    } else {
        prompts->CancelText();
    }
    Toggle(operate, true);
    // Memory is checked first, since Reread() discards that object.
    EXPECT_EQ(GlobalSettings::Instance()->GetAdministrationSettings()->IsOperative(), c.enabled);
    EXPECT_EQ(Reread()->GetAdministrationSettings()->IsOperative(), c.enabled);
}

// The last case relies on the code holding a capital letter: otherwise lowering it would give the
// right code again.
INSTANTIATE_TEST_SUITE_P(Codes, OptionsOperate,
                         ::testing::Values(OperateCase{"cancelled", false, "", false},
                                           OperateCase{"right", true, ToolOpPanel::kAccessCode, true},
                                           OperateCase{"other case", true, wxString(ToolOpPanel::kAccessCode).Lower(),
                                                       false}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "other case" becomes "other_case".
                             wxString name(info.param.name);
                             name.Replace(" ", "_");
                             return name.ToStdString();
                         });

TEST_F(Options, UncheckingOperateTurnsTheStatusOffWithoutWritingTheFile) {
    // Saving true first lets the two copies differ: after the click memory holds false and the
    // file still true.
    GlobalSettings::Instance()->GetAdministrationSettings()->SetOperative(true);
    GlobalSettings::Instance()->Save();
    ToolOpPanel* panel = Open<ToolOpPanel>(kOptions);
    ASSERT_NE(panel, nullptr);
    Toggle(Boxes(panel).at(3), false);
    EXPECT_FALSE(GlobalSettings::Instance()->GetAdministrationSettings()->IsOperative());
    EXPECT_TRUE(Reread()->GetAdministrationSettings()->IsOperative());
}

}  // namespace
