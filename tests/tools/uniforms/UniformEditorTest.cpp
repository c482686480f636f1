#include "uniforms/UniformTestFiles.h"
#include "view/Camera.h"
#include "models/ModelControl.h"
#include "models/ModelGroup.h"
#include "models/CallyModel.h"
#include "models/ModelSetInstance.h"
#include "widgets/mySkinCheckBox.h"
#include "tools/view/ViewToolFrame.h"
#include "tools/uniforms/ToolUEPanel.h"
#include "tools/uniforms/ToolUniformEditor.h"
#include "uniforms/Uniform.h"
#include "view/CommandIds.h"
#include "foundation/Ids.h"

#include "widgets/CdzTextCtrl.h"

#include <wx/clrpicker.h>
#include <wx/dir.h>
#include <wx/image.h>
#include <wx/listbox.h>

#include <GL/gl.h>
#include <cal3d/cal3d.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kUniformEditorTool = 850;

class UniformEditor : public cdz::test::ViewToolFrame {
protected:
    void SetUp() override {
        ViewToolFrame::SetUp();
        wxInitAllImageHandlers();
        _scratch = wxFileName::CreateTempFileName("cdz-uniform-editor");
        wxRemoveFile(_scratch);
        wxFileName::Mkdir(_scratch, 0777, wxPATH_MKDIR_FULL);
        // The program copies the installed uniforms into the user's folder when it starts; the test frame does not
        // start the program, so it copies the male model's default uniform itself.
        const wxString installed = wxGetCwd() + "/Uniforms/" + PerformerModels::kMaleModelName;
        wxArrayString files;
        wxDir::GetAllFiles(installed, &files, "Cadenzia*");
        wxDir::GetAllFiles(installed + "/Cadenzia", &files);
        for (const wxString& file : files) {
            wxFileName target(file);
            target.MakeRelativeTo(installed);
            target = wxFileName(ModelFolder() + target.GetFullPath());
            wxFileName::Mkdir(target.GetPath(), 0777, wxPATH_MKDIR_FULL);
            wxCopyFile(file, target.GetFullPath());
        }
    }
    void TearDown() override {
        ViewToolFrame::TearDown();
        wxFileName::Rmdir(_scratch, wxPATH_RMDIR_RECURSIVE);
    }
    ToolUEPanel* OpenEditor() { return Open<ToolUEPanel>(kUniformEditorTool); }
    // A picture of one colour written by the test.
    wxString Picture(const wxString& name, const wxColour& colour) {
        wxImage image(16, 16);
        image.SetRGB(wxRect(0, 0, 16, 16), colour.Red(), colour.Green(), colour.Blue());
        const wxString path = _scratch + "/" + name;
        image.SaveFile(path, wxBITMAP_TYPE_PNG);
        return path;
    }
    static void Type(CdzTextCtrl* text, const wxString& value) { text->SetValue(value); }
    static void PickColour(wxColourPickerCtrl* picker, const wxColour& colour) {
        picker->SetColour(colour);
        wxColourPickerEvent event(picker, picker->GetId(), colour);
        picker->GetEventHandler()->ProcessEvent(event);
    }
    static int Index(wxChoice* choice, const wxString& text) { return choice->FindString(text); }
    // Pixels of the field view that are plainly of the colour (each channel within 40).
    int CountPixels(const wxColour& colour) {
        Paint();
        const wxSize size = Canvas()->GetClientSize();
        std::vector<unsigned char> rgb(size_t(size.x) * size.y * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        int count = 0;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
            count += std::abs(rgb[i] - colour.Red()) < 40 && std::abs(rgb[i + 1] - colour.Green()) < 40 &&
                     std::abs(rgb[i + 2] - colour.Blue()) < 40;
        }
        return count;
    }
    // New, a free name, Accept: the uniform is written and shown.
    void MakeNew(ToolUEPanel* panel, const wxString& name) {
        Click(panel->GetButton(ToolUEPanel::kNew));
        ASSERT_TRUE(panel->IsNewUniformEntryShown());
        ASSERT_TRUE(panel->IsNameWarningShown());  // the name text holds the default uniform's name
        EXPECT_FALSE(panel->GetButton(ToolUEPanel::kAccept)->IsEnabled());
        Type(panel->GetNameText(), name);
        EXPECT_FALSE(panel->IsNameWarningShown());
        EXPECT_TRUE(panel->GetButton(ToolUEPanel::kAccept)->IsEnabled());
        Type(panel->GetCreatorText(), "Test Maker");
        Click(panel->GetButton(ToolUEPanel::kAccept));
        ASSERT_FALSE(panel->IsNewUniformEntryShown());
        ASSERT_NE(panel->GetCurrentUniform(), nullptr);
        EXPECT_EQ(panel->GetCurrentUniform()->GetName(), name);
    }
    static void ChooseInList(wxListBox* list, const wxString& name) {
        const int index = list->FindString(name);
        ASSERT_NE(index, wxNOT_FOUND) << name;
        list->SetSelection(index);
        wxCommandEvent pick(wxEVT_LISTBOX, list->GetId());
        pick.SetEventObject(list);
        pick.SetInt(index);
        list->GetEventHandler()->ProcessEvent(pick);
    }
    static wxString ModelFolder() { return cdz::misc::GetUniformsDir(true) + PerformerModels::kMaleModelName + "/"; }
    // A uniform "Bare" beside the default one: the default's dress without the
    // shirt front's material, so that the shirt front takes its first texture;
    // with mapless, the shirt front has a material without any map instead.
    static void WriteBareUniform(ToolUEPanel* panel, bool mapless = false) {
        std::string text = cdz::test::ReadBytes(ModelFolder() + "Cadenzia.uni");
        std::vector<std::pair<std::string, std::string>> changes{
            {"Directory = Cadenzia/", "Directory = Bare/"}, {"Name = Cadenzia", "Name = Bare"}, {"Editable = false\n", ""}};
        if (!mapless) {
            changes.emplace_back("5\t=\tShirtFront_material.xrf\n", "");
        }
        for (const auto& [from, to] : changes) {
            const size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        }
        cdz::test::WriteBytes(ModelFolder() + "Bare.uni", text);
        wxFileName::Mkdir(ModelFolder() + "Bare", 0777, wxPATH_MKDIR_FULL);
        wxArrayString files;
        wxDir::GetAllFiles(ModelFolder() + "Cadenzia", &files);
        for (const wxString& file : files) {
            if (!file.Contains("ShirtFront")) {
                wxCopyFile(file, ModelFolder() + "Bare/" + wxFileName(file).GetFullName());
            }
        }
        if (mapless) {
            cdz::test::WriteBytes(ModelFolder() + "Bare/ShirtFront_material.xrf",
                                  "<MATERIAL VERSION=\"1000\" NUMMAPS=\"0\">\n <AMBIENT>255 255 255 255</AMBIENT>\n"
                                  " <DIFFUSE>255 255 255 255</DIFFUSE>\n <SPECULAR>60 60 60 255</SPECULAR>\n"
                                  " <SHININESS>12</SHININESS>\n</MATERIAL>\n");
        }
        panel->GetCurrentModelGroup()->LoadUniformProfiles();
        panel->UpdateToolDisplay();
    }
    // Every file under the user's uniforms folder with its bytes.
    static std::map<wxString, std::string> UniformFiles() {
        std::map<wxString, std::string> all;
        wxArrayString files;
        wxDir::GetAllFiles(cdz::misc::GetUniformsDir(false), &files);
        for (const wxString& file : files) {
            all[file] = cdz::test::ReadBytes(file);
        }
        return all;
    }
    // What a model group's profiles hold: names, regions and their files.
    static std::vector<std::string> Profiles(ModelGroup* group) {
        std::vector<std::string> lines;
        for (const auto& profile : group->GetUniformProfiles()) {
            lines.push_back(profile->GetName().utf8_string() + " " + profile->GetFileName().GetFullPath().utf8_string());
            for (const auto& [id, region] : profile->GetRegions()) {
                lines.push_back(std::to_string(id) + " " + region.GetMaterialName().utf8_string() + " " +
                                std::to_string(region.GetMaterialId()) + " " +
                                region.GetTextureFile().GetFullPath().utf8_string() + " " +
                                region.GetShapeFile().GetFullPath().utf8_string());
            }
        }
        return lines;
    }
    // The region's core material in the shown uniform (null without one).
    static CalCoreMaterial* RegionMaterial(ToolUEPanel* panel, const ModelPart& part) {
        Uniform* uniform = panel->GetCurrentUniform();
        return panel->GetCoreMaterial(part._id, uniform->GetRegionMaterialId(part._id));
    }

    wxString _scratch;
};

// Opened through the frame the editor shows the male model in the default
// uniform, locked in the close-up view; closing it gives back the camera and the
// "Prop Textures" option.
TEST_F(UniformEditor, OpensOnTheMaleModelAndClosesCleanly) {
    GlobalSettings::Instance()->SetPropTexturesEnabled(false);
    const int modeBefore = TheCamera()->GetMode();
    ToolUEPanel* panel = OpenEditor();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TheCamera()->GetMode(), cdz::kViewCloseUp);
    EXPECT_TRUE(GlobalSettings::Instance()->IsPropTexturesEnabled());
    EXPECT_EQ(panel->GetModelChoice()->GetSelection(), 0);
    ASSERT_NE(panel->GetCurrentUniform(), nullptr);
    EXPECT_EQ(panel->GetCurrentUniform()->GetName(), "Cadenzia");
    EXPECT_EQ(panel->GetNameText()->GetValue(), "Cadenzia");
    EXPECT_FALSE(panel->IsNewUniformEntryShown());
    EXPECT_FALSE(panel->IsNameWarningShown());
    // "Equip:" reads the readable name and chooses the part behind it.
    EXPECT_EQ(panel->GetSelectedEquipmentName(), "trumpet");
    EXPECT_EQ(panel->GetEquipmentChoice()->GetStringSelection(), "Trumpet");
    EXPECT_NE(panel->GetEquipmentChoice()->FindString("Tenor Drums"), wxNOT_FOUND);
    EXPECT_EQ(panel->GetEquipmentChoice()->FindString("tenorDrums"), wxNOT_FOUND);
    ASSERT_NE(panel->GetCurrentPart(), nullptr);
    EXPECT_EQ(panel->GetCurrentPart()->_name, "ShirtFront");
    // The default uniform's hat and plume are worn, and it cannot be changed, only copied.
    EXPECT_EQ(panel->GetAccessoryChoice(0)->GetStringSelection(), "Shako");
    EXPECT_EQ(panel->GetAccessoryChoice(1)->GetStringSelection(), "Standard");
    EXPECT_FALSE(panel->GetButton(ToolUEPanel::kDelete)->IsEnabled());
    EXPECT_FALSE(panel->GetButton(ToolUEPanel::kSave)->IsEnabled());
    EXPECT_TRUE(panel->GetButton(ToolUEPanel::kNew)->IsEnabled());
    EXPECT_TRUE(panel->GetButton(ToolUEPanel::kSaveAs)->IsEnabled());
    // A body region is no accessory, equipment only under "Equip:".
    for (int row = 0; row < ToolUEPanel::kSlotCount; ++row) {
        EXPECT_EQ(Index(panel->GetAccessoryChoice(row), "ShirtFront"), wxNOT_FOUND);
        EXPECT_EQ(Index(panel->GetAccessoryChoice(row), "trumpet"), wxNOT_FOUND);
    }
    EXPECT_EQ(panel->GetTexturesDir("Sash Right", true), ModelFolder() + "Basics/Sash/");
    EXPECT_EQ(panel->GetShapesDir("Head", false), ModelFolder() + "Shapes/Head");

    // The female model: its own instance, its accessories, the saber.
    Choose(panel->GetModelChoice(), 1);
    EXPECT_EQ(panel->GetModelName(), PerformerModels::kFemaleModelName);
    EXPECT_EQ(panel->GetSelectedEquipmentName(), "Saber");
    EXPECT_EQ(panel->GetEquipmentChoice()->GetStringSelection(), "Saber");
    ASSERT_NE(panel->GetCurrentUniform(), nullptr);

    ASSERT_TRUE(ToolSingleton::Instance()->SetTool(cdz::kToolDefault));
    EXPECT_FALSE(GlobalSettings::Instance()->IsPropTexturesEnabled());
    EXPECT_EQ(TheCamera()->GetMode(), modeBefore);
}

// A plume stands on whichever hat is worn, on either model, and does not show without one;
// the uniform keeps it for the next hat.
TEST_F(UniformEditor, ThePlumeStandsOnTheHatWornAndIsHiddenWithoutOne) {
    ToolUEPanel* panel = OpenEditor();
    ASSERT_NE(panel, nullptr);
    // The lowest and highest points of the shown mesh that carries a part's region, posed as now
    // (null when none shows).
    struct Heights {
        float low = 1e9f;
        float high = -1e9f;
    };
    auto heights = [&](const ModelPart& part) -> std::optional<Heights> {
        ModelSetInstance* instance = panel->GetCurrentModelGroup()->GetInstance(panel->GetModelInstance());
        instance->GetTop()->PoseSkeleton();
        CalModel* model = instance->GetTop()->getCalModel();
        for (CalMesh* mesh : model->getVectorMesh()) {
            CalSubmesh* submesh = mesh->getSubmeshCount() > 0 ? mesh->getSubmesh(0) : nullptr;
            if (submesh == nullptr || submesh->getCoreSubmesh()->getCoreMaterialThreadId() != part._id) continue;
            std::vector<float> vertices(size_t(submesh->getVertexCount()) * 6);
            model->getPhysique()->calculateVerticesAndNormals(submesh, vertices.data(), 0);
            Heights found;
            for (size_t i = 2; i < vertices.size(); i += 6) {
                found.low = std::min(found.low, vertices[i]);
                found.high = std::max(found.high, vertices[i]);
            }
            return found;
        }
        return std::nullopt;
    };
    wxChoice* head = panel->GetAccessoryChoice(0);
    wxChoice* plumes = panel->GetAccessoryChoice(1);
    for (int model : {0, 1}) {
        Choose(panel->GetModelChoice(), model);
        Choose(plumes, Index(plumes, "Standard"));
        const ModelPart* plume = panel->FindAttachedAccessory("Plume");
        ASSERT_NE(plume, nullptr);
        for (const char* name : {"Shako", "Busby", "Helmet", "Aussie01", "Aussie02", "None"}) {
            Choose(head, Index(head, name));
            const ModelPart* hat = panel->FindAttachedAccessory("Head");
            const std::optional<Heights> shown = heights(*plume);
            if (hat == nullptr) {
                EXPECT_FALSE(shown.has_value()) << "model " << model << ": a plume without a hat floats over the head";
                continue;
            }
            const std::optional<Heights> worn = heights(*hat);
            ASSERT_TRUE(shown.has_value()) << "model " << model << " " << name;
            ASSERT_TRUE(worn.has_value()) << "model " << model << " " << name;
            EXPECT_LT(shown->low, worn->high) << "model " << model << ": the plume floats over the " << name;
            EXPECT_GT(shown->low, worn->low) << "model " << model << ": the plume's foot is under the " << name;
            EXPECT_GT(shown->high - worn->high, 0.5f * (shown->high - shown->low))
                << "model " << model << ": the plume is lost in the " << name;
        }
        EXPECT_EQ(panel->FindAttachedAccessory("Plume"), plume) << "the uniform keeps its plume";
        Choose(head, Index(head, "Helmet"));
        EXPECT_TRUE(heights(*plume).has_value()) << "model " << model << ": the plume comes back with a hat";
    }
}

// The wheel over the Head choice scrolls the panel and leaves the uniform alone: the event
// is taken, so the toolkit's own handler never turns the choice. Once the user works in
// the choice (it has the focus) the wheel is the choice's again.
TEST_F(UniformEditor, TheWheelOverAChoiceScrollsThePanelUntilTheChoiceHasTheFocus) {
    ToolUEPanel* panel = OpenEditor();
    ASSERT_NE(panel, nullptr);
    wxChoice* head = panel->GetAccessoryChoice(0);
    ASSERT_EQ(head->GetStringSelection(), "Shako");
    ASSERT_GT(panel->GetContentSizer()->GetMinSize().y, panel->GetClientSize().y) << "the panel scrolls";
    panel->SetFocus();
    wxYield();  // the editor's first layout is done before the wheel turns
    auto wheel = [head](int rotation) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.SetEventObject(head);
        event.SetPosition(wxPoint(10, 5));
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_linesPerAction = 3;
        return head->GetEventHandler()->ProcessEvent(event);
    };
    EXPECT_TRUE(wheel(-120)) << "the wheel is the panel's";
    EXPECT_LT(panel->GetScrollOffset(), 0);
    EXPECT_EQ(head->GetStringSelection(), "Shako");
    const int scrolled = panel->GetScrollOffset();
    head->SetFocus();
    wxYield();
    ASSERT_EQ(wxWindow::FindFocus(), head);
    EXPECT_FALSE(wheel(-120)) << "the focused choice keeps the wheel";
    EXPECT_EQ(panel->GetScrollOffset(), scrolled);
}

// A new uniform dressed region by region: each of the three kinds of step is
// undone and redone on the editor's own stack, never on the drill's; the saved
// files hold the result and the studio model shows the chosen colour.
TEST_F(UniformEditor, ANewUniformIsDressedUndoneRedoneAndSaved) {
    ToolUEPanel* panel = OpenEditor();
    ASSERT_NE(panel, nullptr);
    const int drillSteps = Stack()->GetUndoCount();
    MakeNew(panel, "Blue");
    ASSERT_TRUE(wxFileExists(ModelFolder() + "Blue.uni"));
    ASSERT_TRUE(wxDirExists(ModelFolder() + "Blue"));
    EXPECT_TRUE(wxFileExists(ModelFolder() + "Blue/Preview.jpg"));
    EXPECT_TRUE(wxFileExists(ModelFolder() + "Blue/ShirtFront_material.xrf"));
    EXPECT_NE(panel->GetUniformList()->FindString("Blue"), wxNOT_FOUND);
    EXPECT_TRUE(panel->GetButton(ToolUEPanel::kSave)->IsEnabled());
    // The performer tools offer it by name.
    const std::vector<wxString> offered = panel->GetCurrentModelGroup()->GetUniformProfileNames();
    EXPECT_NE(std::find(offered.begin(), offered.end(), "Blue"), offered.end());
    UndoSingleton* stack = panel->GetUndoStack();
    Tool* tool = ToolSingleton::Instance()->GetActiveTool();
    ASSERT_TRUE(tool->HandlesUndo());

    // The texture: a white picture on the shirt front, from a file the test wrote.
    ModelPart* shirt = panel->GetCurrentPart();
    ASSERT_NE(shirt, nullptr);
    const wxString before = panel->GetCurrentUniform()->GetRegion(shirt->_id).GetTextureFile().GetFullPath();
    const wxString white = Picture("white.png", *wxWHITE);
    _prompts->AnswerFile(white);
    Click(panel->GetButton(ToolUEPanel::kLoadTexture));
    EXPECT_EQ(panel->GetCurrentUniform()->GetRegion(shirt->_id).GetTextureFile().GetFullPath(), white);
    EXPECT_EQ(stack->GetUndoCount(), 1);
    tool->Undo();
    EXPECT_EQ(panel->GetCurrentUniform()->GetRegion(shirt->_id).GetTextureFile().GetFullPath(), before);
    tool->Redo();
    EXPECT_EQ(panel->GetCurrentUniform()->GetRegion(shirt->_id).GetTextureFile().GetFullPath(), white);
    // A picture that is not there, or a file that is no picture, changes nothing
    // and records nothing; the user is told.
    cdz::test::WriteBytes(_scratch + "/text.png", "no picture");
    for (const wxString& bad : {_scratch + "/missing.png", _scratch + "/text.png"}) {
        _prompts->AnswerFile(bad);
        _prompts->AnswerMessage(wxOK);
        Click(panel->GetButton(ToolUEPanel::kLoadTexture));
        EXPECT_EQ(stack->GetUndoCount(), 1);
        EXPECT_EQ(panel->GetCurrentUniform()->GetRegion(shirt->_id).GetTextureFile().GetFullPath(), white);
    }

    // The colour, laid over the texture: the studio model shows it at once.
    const wxColour red(230, 20, 20);
    const int redBefore = CountPixels(red);
    Uniform* blue = panel->GetCurrentUniform();
    CalCoreMaterial* shirtMaterial = panel->GetCoreMaterial(shirt->_id, blue->GetRegionMaterialId(shirt->_id));
    ASSERT_NE(shirtMaterial, nullptr);
    const CalCoreMaterial::Color own = shirtMaterial->getDiffuseColor();
    PickColour(panel->GetColourPicker(), red);
    EXPECT_EQ(shirt->_colour, red);
    EXPECT_FALSE(shirt->_overlayOff);
    EXPECT_TRUE(panel->GetOverlayBox()->GetValue());
    const int redAfter = CountPixels(red);
    EXPECT_GT(redAfter, redBefore + 200) << "the shirt front shows no red";
    // The colour was only lent to the material for the frame.
    const CalCoreMaterial::Color after = shirtMaterial->getDiffuseColor();
    EXPECT_EQ(std::vector<int>({after.red, after.green, after.blue}), std::vector<int>({own.red, own.green, own.blue}));
    tool->Undo();
    EXPECT_EQ(shirt->_colour, wxColour(255, 255, 255));
    EXPECT_TRUE(shirt->_overlayOff);
    EXPECT_FALSE(panel->GetOverlayBox()->GetValue());
    EXPECT_LT(CountPixels(red), redBefore + 50);
    tool->Redo();
    EXPECT_EQ(shirt->_colour, red);
    EXPECT_FALSE(shirt->_overlayOff);

    // The accessory: a busby in place of the shako, one step back and forth.
    wxChoice* head = panel->GetAccessoryChoice(0);
    Choose(head, Index(head, "Busby"));
    ASSERT_NE(panel->FindAttachedAccessory("Head"), nullptr);
    EXPECT_EQ(panel->FindAttachedAccessory("Head")->_name, "Busby");
    EXPECT_EQ(panel->GetCurrentPart()->_name, "Busby");
    EXPECT_NE(panel->GetRegionChoice()->FindString("Busby"), wxNOT_FOUND);
    tool->Undo();
    EXPECT_EQ(panel->FindAttachedAccessory("Head")->_name, "Shako");
    EXPECT_EQ(head->GetStringSelection(), "Shako");
    tool->Redo();
    EXPECT_EQ(panel->FindAttachedAccessory("Head")->_name, "Busby");
    int heads = 0;
    for (ModelPart* part : panel->GetAttachedAccessories()) heads += part->_accessory == "Head";
    EXPECT_EQ(heads, 1);
    EXPECT_EQ(Stack()->GetUndoCount(), drillSteps);

    // Save: the file names the busby, the shirt's material carries the colour and its picture.
    EXPECT_TRUE(panel->HasUnsavedChanges());
    Click(panel->GetButton(ToolUEPanel::kSave));
    EXPECT_FALSE(panel->HasUnsavedChanges());
    const std::string uni = cdz::test::ReadBytes(ModelFolder() + "Blue.uni");
    EXPECT_NE(uni.find("Name = Blue\n"), std::string::npos);
    EXPECT_NE(uni.find("Creator = Test Maker\n"), std::string::npos);
    EXPECT_NE(uni.find("Accessory = Busby_mesh.xmf\n"), std::string::npos);
    EXPECT_EQ(uni.find("Accessory = Shako_mesh.xmf"), std::string::npos);
    const std::string material = cdz::test::ReadBytes(ModelFolder() + "Blue/ShirtFront_material.xrf");
    EXPECT_NE(material.find("<DIFFUSE>230 20 20 255</DIFFUSE>"), std::string::npos) << material;
    EXPECT_NE(material.find("<MAP>ShirtFront.png</MAP>"), std::string::npos) << material;
    EXPECT_EQ(cdz::test::ReadBytes(ModelFolder() + "Blue/ShirtFront.png"), cdz::test::ReadBytes(white));
    EXPECT_TRUE(wxFileExists(ModelFolder() + "Blue/Busby_material.xrf"));
    // Read back, the uniform wears what was saved.
    ASSERT_NE(panel->GetCurrentUniform(), nullptr);
    EXPECT_EQ(panel->GetCurrentUniform()->GetName(), "Blue");
    EXPECT_EQ(panel->FindAttachedAccessory("Head")->_name, "Busby");
}

// The name entry: an empty or taken name cannot be accepted; Cancel after New
// shows the uniform shown before.
TEST_F(UniformEditor, TheNameEntryRefusesTakenAndEmptyNames) {
    ToolUEPanel* panel = OpenEditor();
    ASSERT_NE(panel, nullptr);
    MakeNew(panel, "Red");
    Click(panel->GetButton(ToolUEPanel::kNew));
    Type(panel->GetNameText(), "Red");
    EXPECT_TRUE(panel->IsNameWarningShown());
    EXPECT_FALSE(panel->GetButton(ToolUEPanel::kAccept)->IsEnabled());
    Type(panel->GetNameText(), "Green");
    EXPECT_FALSE(panel->IsNameWarningShown());
    Click(panel->GetButton(ToolUEPanel::kCancel));
    EXPECT_FALSE(panel->IsNewUniformEntryShown());
    EXPECT_EQ(panel->GetCurrentUniform()->GetName(), "Red");
    EXPECT_FALSE(wxFileExists(ModelFolder() + "Green.uni"));

    // A name that would leave the folder is refused with a message; nothing is written.
    Click(panel->GetButton(ToolUEPanel::kSaveAs));
    Type(panel->GetNameText(), "../Escape");
    _prompts->AnswerMessage(wxOK);
    Click(panel->GetButton(ToolUEPanel::kAccept));
    EXPECT_TRUE(panel->IsNewUniformEntryShown());
    EXPECT_FALSE(wxFileExists(cdz::misc::GetUniformsDir(true) + "Escape.uni"));
    Click(panel->GetButton(ToolUEPanel::kCancel));
    EXPECT_EQ(panel->GetCurrentUniform()->GetName(), "Red");
}

// Leaving a uniform with unsaved changes asks first: Cancel keeps it and its
// edits, No gives the edits up; closing the editor likewise.
TEST_F(UniformEditor, UnsavedChangesAreAskedAboutBeforeTheyAreLost) {
    ToolUEPanel* panel = OpenEditor();
    ASSERT_NE(panel, nullptr);
    MakeNew(panel, "Blue");
    ModelPart* shirt = panel->GetCurrentPart();
    ASSERT_NE(shirt, nullptr);
    const std::string saved = cdz::test::ReadBytes(ModelFolder() + "Blue.uni");
    PickColour(panel->GetColourPicker(), wxColour(10, 200, 10));
    ASSERT_TRUE(panel->HasUnsavedChanges());

    _prompts->AnswerMessage(wxCANCEL);
    ChooseInList(panel->GetUniformList(), "Cadenzia");
    EXPECT_EQ(panel->GetCurrentUniform()->GetName(), "Blue");
    EXPECT_EQ(panel->GetUniformList()->GetStringSelection(), "Blue");
    EXPECT_EQ(shirt->_colour, wxColour(10, 200, 10));

    // Closing is refused on Cancel: the tool stays.
    _prompts->AnswerMessage(wxCANCEL);
    EXPECT_FALSE(ToolSingleton::Instance()->SetTool(cdz::kToolDefault));
    EXPECT_EQ(ToolSingleton::Instance()->GetCurrentToolId(), kUniformEditorTool);

    _prompts->AnswerMessage(wxNO);
    ChooseInList(panel->GetUniformList(), "Cadenzia");
    EXPECT_EQ(panel->GetCurrentUniform()->GetName(), "Cadenzia");
    EXPECT_EQ(shirt->_colour, wxColour(255, 255, 255));
    EXPECT_TRUE(shirt->_overlayOff);
    EXPECT_FALSE(panel->HasUnsavedChanges());
    EXPECT_EQ(cdz::test::ReadBytes(ModelFolder() + "Blue.uni"), saved);
    // A uniform delivered with the program has nothing to save: no question.
    EXPECT_TRUE(ToolSingleton::Instance()->SetTool(cdz::kToolDefault));
}

// A save that cannot write the uniform's files reads nothing back over the
// edits: they stay with their undo steps, and Yes to the close question keeps
// the editor open; once the files can be written, Yes saves and closes.
TEST_F(UniformEditor, AFailedSaveKeepsTheEditsAndTheEditorOpen) {
    ToolUEPanel* panel = OpenEditor();
    ASSERT_NE(panel, nullptr);
    MakeNew(panel, "Blue");
    ModelPart* shirt = panel->GetCurrentPart();
    ASSERT_NE(shirt, nullptr);
    PickColour(panel->GetColourPicker(), wxColour(10, 200, 10));
    ASSERT_TRUE(panel->HasUnsavedChanges());
    const int steps = panel->GetUndoStack()->GetUndoCount();
    ASSERT_GT(steps, 0);
    // A folder where the shirt front's material file goes.
    const wxString material = ModelFolder() + "Blue/ShirtFront_material.xrf";
    ASSERT_TRUE(wxRemoveFile(material));
    ASSERT_TRUE(wxFileName::Mkdir(material));

    Click(panel->GetButton(ToolUEPanel::kSave));
    EXPECT_TRUE(panel->HasUnsavedChanges());
    EXPECT_EQ(panel->GetUndoStack()->GetUndoCount(), steps);
    EXPECT_EQ(panel->GetCurrentUniform()->GetName(), "Blue");
    EXPECT_EQ(shirt->_colour, wxColour(10, 200, 10));

    _prompts->AnswerMessage(wxYES);
    EXPECT_FALSE(ToolSingleton::Instance()->SetTool(cdz::kToolDefault));
    EXPECT_EQ(ToolSingleton::Instance()->GetCurrentToolId(), kUniformEditorTool);
    EXPECT_TRUE(panel->HasUnsavedChanges());

    ASSERT_TRUE(wxFileName::Rmdir(material));
    _prompts->AnswerMessage(wxYES);
    EXPECT_TRUE(ToolSingleton::Instance()->SetTool(cdz::kToolDefault));
    EXPECT_TRUE(wxFileExists(material));
}

// New, Open, Import JSON and Delete Selected Performers would take away what the
// drill holds: while the editor keeps unsaved changes (Cancel to its question,
// asked after the command's own questions), each stops there and the drill stays
// as it was, unsaved; No to the editor's question lets the command go on.
TEST_F(UniformEditor, DrillCommandsStopWhileTheEditorKeepsItsChanges) {
    AddRow(3);
    const wxString drill = _scratch + "/three.drl";
    ASSERT_TRUE(_frame->SaveDrl(drill));
    const wxString json = _scratch + "/three.json";
    _prompts->AnswerFile(json);
    wxCommandEvent exportJson(wxEVT_MENU, cdz::kCmdExportJson);
    _frame->GetEventHandler()->ProcessEvent(exportJson);
    ASSERT_TRUE(wxFileExists(json));
    Stack()->SetSaved(false);
    ToolUEPanel* panel = OpenEditor();
    ASSERT_NE(panel, nullptr);
    MakeNew(panel, "Blue");
    PickColour(panel->GetColourPicker(), wxColour(10, 200, 10));
    ASSERT_TRUE(panel->HasUnsavedChanges());
    Select({"1", "2"});
    const std::string bytes = Bytes();
    const wxString title = _frame->GetTitle();

    const char* const saveDrill = "Warning: Some changes have not been saved,";
    const char* const saveUniform = "Changes to this Uniform have not been saved";
    struct Case {
        const char* name;
        int command;
        int firstAnswer;  // to the command's own question
        wxString file;
        std::vector<const char*> asked;
    };
    for (const Case& c : {Case{"New", 5002, wxNO, "", {saveDrill, saveUniform}},
                          Case{"Open", 5000, wxNO, drill, {saveDrill, "Choose a file to open", saveUniform}},
                          Case{"Import JSON", 16013, wxNO, json, {saveDrill, "Load JSON file", saveUniform}},
                          Case{"Delete", 312, wxYES, "", {"Are you sure you want to delete these Performers?", saveUniform}}}) {
        const size_t before = _prompts->Asked().size();
        _prompts->AnswerMessage(c.firstAnswer);
        if (!c.file.empty()) {
            _prompts->AnswerFile(c.file);
        }
        _prompts->AnswerMessage(wxCANCEL);
        wxCommandEvent command(wxEVT_MENU, c.command);
        _frame->GetEventHandler()->ProcessEvent(command);
        const auto& asked = _prompts->Asked();
        ASSERT_EQ(asked.size() - before, c.asked.size()) << c.name;
        for (size_t i = 0; i < c.asked.size(); ++i) {
            const wxString shown = asked[before + i].message + "|" + asked[before + i].caption;
            EXPECT_TRUE(shown.Contains(c.asked[i])) << c.name << " " << i << ": " << shown;
        }
        EXPECT_EQ(ToolSingleton::Instance()->GetCurrentToolId(), kUniformEditorTool) << c.name;
        EXPECT_TRUE(panel->HasUnsavedChanges()) << c.name;
        EXPECT_EQ(List()->GetPerformerCount(), 3) << c.name;
        EXPECT_EQ(List()->GetSelection(true)->GetCount(), 2) << c.name;
        EXPECT_TRUE(Bytes() == bytes) << c.name << ": " << FirstDifference(Bytes(), bytes);
        EXPECT_EQ(_frame->GetTitle(), title) << c.name;
        EXPECT_TRUE(_frame->HasUnsavedChanges()) << c.name;
    }

    // Backspace on the field asks the editor first: Cancel stops there, with no
    // question of the deletion's own, in the performers' mode and in the forms'.
    GL_Window* canvas = _frame->GetPanelMain()->GetGLWindow();
    for (int mode : {cdz::kToolModePerformers, cdz::kToolModeForms}) {
        ToolSingleton::Instance()->SetToolMode(mode);
        const size_t before = _prompts->Asked().size();
        _prompts->AnswerMessage(wxCANCEL);
        wxKeyEvent backspace(wxEVT_CHAR_HOOK);
        backspace.m_keyCode = WXK_BACK;
        backspace.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(backspace);
        ASSERT_EQ(_prompts->Asked().size() - before, 1u) << mode;
        EXPECT_TRUE(_prompts->Asked().back().message.Contains(saveUniform)) << mode;
        EXPECT_EQ(ToolSingleton::Instance()->GetCurrentToolId(), kUniformEditorTool) << mode;
        EXPECT_EQ(List()->GetPerformerCount(), 3) << mode;
        EXPECT_TRUE(Bytes() == bytes) << mode << ": " << FirstDifference(Bytes(), bytes);
    }
    ToolSingleton::Instance()->SetToolMode(cdz::kToolModePerformers);

    _prompts->AnswerMessage(wxYES);
    _prompts->AnswerMessage(wxNO);
    wxCommandEvent remove(wxEVT_MENU, cdz::kCmdDeleteSelectedPerformers);
    _frame->GetEventHandler()->ProcessEvent(remove);
    EXPECT_NE(ToolSingleton::Instance()->GetCurrentToolId(), kUniformEditorTool);
    EXPECT_EQ(List()->GetPerformerCount(), 1);
    EXPECT_NE(List()->GetPerformerByName("3"), nullptr);
}

// Export, Delete and Import through the panel: the uniform leaves its folder
// and comes back from the archive the same.
TEST_F(UniformEditor, ExportDeleteAndImportBringTheUniformBack) {
    ToolUEPanel* panel = OpenEditor();
    ASSERT_NE(panel, nullptr);
    MakeNew(panel, "Blue");
    const std::string uni = cdz::test::ReadBytes(ModelFolder() + "Blue.uni");
    const std::string material = cdz::test::ReadBytes(ModelFolder() + "Blue/ShirtFront_material.xrf");
    const wxString archive = _scratch + "/Blue.uniform";
    _prompts->AnswerFile(archive);
    Click(panel->GetButton(ToolUEPanel::kExport));
    ASSERT_TRUE(wxFileExists(archive));

    _prompts->AnswerMessage(wxYES);
    Click(panel->GetButton(ToolUEPanel::kDelete));
    EXPECT_FALSE(wxFileExists(ModelFolder() + "Blue.uni"));
    EXPECT_FALSE(wxDirExists(ModelFolder() + "Blue"));
    EXPECT_EQ(panel->GetCurrentUniform()->GetName(), "Cadenzia");
    EXPECT_EQ(panel->GetUniformList()->FindString("Blue"), wxNOT_FOUND);

    _prompts->AnswerFile(archive);
    Click(panel->GetButton(ToolUEPanel::kImport));
    EXPECT_EQ(cdz::test::ReadBytes(ModelFolder() + "Blue.uni"), uni);
    EXPECT_EQ(cdz::test::ReadBytes(ModelFolder() + "Blue/ShirtFront_material.xrf"), material);
    ASSERT_NE(panel->GetCurrentUniform(), nullptr);
    EXPECT_EQ(panel->GetCurrentUniform()->GetName(), "Blue");
    EXPECT_NE(panel->GetUniformList()->FindString("Blue"), wxNOT_FOUND);
}

// "Change Texture:" copies a region's texture from another uniform in one
// undoable step; a shape before any texture is refused.
TEST_F(UniformEditor, TexturesComeFromOtherUniformsInOneStep) {
    ToolUEPanel* panel = OpenEditor();
    ASSERT_NE(panel, nullptr);
    MakeNew(panel, "Blue");
    const wxString white = Picture("white.png", *wxWHITE);
    _prompts->AnswerFile(white);
    Click(panel->GetButton(ToolUEPanel::kLoadTexture));
    Click(panel->GetButton(ToolUEPanel::kSave));
    MakeNew(panel, "Red");
    ModelPart* shirt = panel->GetCurrentPart();
    ASSERT_EQ(shirt->_name, "ShirtFront");
    const wxString before = panel->GetCurrentUniform()->GetRegion(shirt->_id).GetTextureFile().GetFullPath();

    wxChoice* textures = panel->GetTextureChoice();
    Choose(textures, Index(textures, "Blue"));
    EXPECT_EQ(panel->GetCurrentUniform()->GetRegion(shirt->_id).GetTextureFile().GetFullPath(),
              ModelFolder() + "Blue/ShirtFront.png");
    EXPECT_EQ(panel->GetUndoStack()->GetUndoCount(), 1);
    ToolSingleton::Instance()->GetActiveTool()->Undo();
    EXPECT_EQ(panel->GetCurrentUniform()->GetRegion(shirt->_id).GetTextureFile().GetFullPath(), before);

    // A region with no material yet takes no shape: the user is told, nothing changes.
    wxChoice* arms = panel->GetAccessoryChoice(2);
    ModelPart* gauntlets = static_cast<ModelPart*>(arms->GetClientData(1));
    ASSERT_NE(gauntlets, nullptr);
    _prompts->AnswerMessage(wxOK);
    EXPECT_FALSE(panel->LoadTexture(_scratch + "/", "white.png", gauntlets, true));
    EXPECT_FALSE(panel->GetCurrentUniform()->HasMaterial(gauntlets->_id));
    // Chosen as an accessory it gets the model's own picture, and then a shape may follow.
    Choose(arms, 1);
    EXPECT_TRUE(panel->GetCurrentUniform()->HasMaterial(gauntlets->_id));
    EXPECT_TRUE(panel->LoadTexture(_scratch + "/", "white.png", gauntlets, true));
    _prompts->AnswerMessage(wxNO);
}

// A region's first texture has no earlier picture: undone, the region is
// without texture and material again, as the uniform was read, and the saved
// file is the one saved before; redone, the texture is back.
TEST_F(UniformEditor, UndoingARegionsFirstTextureLeavesTheRegionWithoutOne) {
    ToolUEPanel* panel = OpenEditor();
    ASSERT_NE(panel, nullptr);
    WriteBareUniform(panel);
    ChooseInList(panel->GetUniformList(), "Bare");
    Uniform* bare = panel->GetCurrentUniform();
    ASSERT_EQ(bare->GetName(), "Bare");
    ASSERT_TRUE(bare->IsEditable());
    ModelPart* shirt = panel->GetCurrentPart();
    ASSERT_EQ(shirt->_name, "ShirtFront");
    ASSERT_FALSE(bare->HasMaterial(shirt->_id));
    const std::vector<std::string> profiles = Profiles(panel->GetCurrentModelGroup());
    Click(panel->GetButton(ToolUEPanel::kSave));
    bare = panel->GetCurrentUniform();
    const std::string saved = cdz::test::ReadBytes(ModelFolder() + "Bare.uni");
    ASSERT_EQ(saved.find("ShirtFront_material.xrf"), std::string::npos);

    const wxColour green(20, 200, 20);
    const int greenBefore = CountPixels(green);
    const wxString picture = Picture("green.png", green);
    _prompts->AnswerFile(picture);
    Click(panel->GetButton(ToolUEPanel::kLoadTexture));
    ASSERT_TRUE(bare->HasMaterial(shirt->_id));
    EXPECT_EQ(bare->GetRegion(shirt->_id).GetTextureFile().GetFullPath(), picture);
    EXPECT_GT(CountPixels(green), greenBefore + 200) << "the shirt front shows no green";
    Tool* tool = ToolSingleton::Instance()->GetActiveTool();

    tool->Undo();
    EXPECT_FALSE(bare->HasMaterial(shirt->_id));
    EXPECT_EQ(bare->GetRegions().count(shirt->_id), 0u);
    EXPECT_EQ(RegionMaterial(panel, *shirt), nullptr);
    EXPECT_LT(CountPixels(green), greenBefore + 50) << "the texture is still shown";
    EXPECT_FALSE(panel->HasUnsavedChanges());

    tool->Redo();
    ASSERT_TRUE(bare->HasMaterial(shirt->_id));
    EXPECT_EQ(bare->GetRegion(shirt->_id).GetTextureFile().GetFullPath(), picture);
    EXPECT_GT(CountPixels(green), greenBefore + 200) << "redo shows no green";

    tool->Undo();
    Click(panel->GetButton(ToolUEPanel::kSave));
    EXPECT_EQ(cdz::test::ReadBytes(ModelFolder() + "Bare.uni"), saved);
    EXPECT_FALSE(wxFileExists(ModelFolder() + "Bare/ShirtFront_material.xrf"));
    EXPECT_EQ(Profiles(panel->GetCurrentModelGroup()), profiles);
}

// A region whose material was read without any map takes a texture (the map is
// made for it); undone, the material is there again without a map, and saved
// it is the file it was.
TEST_F(UniformEditor, AFirstTextureInAMaterialWithoutMapsIsUndoneToTheMaterialAlone) {
    ToolUEPanel* panel = OpenEditor();
    ASSERT_NE(panel, nullptr);
    WriteBareUniform(panel, true);
    ChooseInList(panel->GetUniformList(), "Bare");
    ModelPart* shirt = panel->GetCurrentPart();
    ASSERT_EQ(shirt->_name, "ShirtFront");
    ASSERT_NE(RegionMaterial(panel, *shirt), nullptr);
    ASSERT_EQ(RegionMaterial(panel, *shirt)->getMapCount(), 0);
    Click(panel->GetButton(ToolUEPanel::kSave));
    Uniform* bare = panel->GetCurrentUniform();
    const std::string material = cdz::test::ReadBytes(ModelFolder() + "Bare/ShirtFront_material.xrf");
    ASSERT_NE(material.find("NUMMAPS=\"0\""), std::string::npos) << material;

    const wxColour green(20, 200, 20);
    const int greenBefore = CountPixels(green);
    _prompts->AnswerFile(Picture("green.png", green));
    Click(panel->GetButton(ToolUEPanel::kLoadTexture));
    ASSERT_EQ(RegionMaterial(panel, *shirt)->getMapCount(), 1);
    EXPECT_EQ(bare->GetRegion(shirt->_id).GetTextureFile().GetFullPath(), _scratch + "/green.png");
    EXPECT_GT(CountPixels(green), greenBefore + 200) << "the shirt front shows no green";
    Tool* tool = ToolSingleton::Instance()->GetActiveTool();
    tool->Undo();
    ASSERT_NE(RegionMaterial(panel, *shirt), nullptr);
    EXPECT_EQ(RegionMaterial(panel, *shirt)->getMapCount(), 0);
    EXPECT_TRUE(bare->HasMaterial(shirt->_id));
    EXPECT_FALSE(bare->GetRegion(shirt->_id).GetTextureFile().IsOk());
    EXPECT_LT(CountPixels(green), greenBefore + 50) << "the texture is still shown";
    tool->Redo();
    EXPECT_EQ(RegionMaterial(panel, *shirt)->getMapCount(), 1);
    tool->Undo();
    Click(panel->GetButton(ToolUEPanel::kSave));
    EXPECT_EQ(cdz::test::ReadBytes(ModelFolder() + "Bare/ShirtFront_material.xrf"), material);
}

// Copied from a uniform whose shirt front has a shape, the region's first shape
// goes again on undo with the texture it came with; the material is as it was,
// with one map, and so is its file when saved; a copy without a shape leaves the
// region's own shape alone, done, undone and redone. An accessory put on an
// empty slot comes off again.
TEST_F(UniformEditor, UndoingAFirstShapeOrAccessoryGivesTheRegionBackAsItWas) {
    ToolUEPanel* panel = OpenEditor();
    ASSERT_NE(panel, nullptr);
    MakeNew(panel, "Blue");
    ModelPart* shirt = panel->GetCurrentPart();
    ASSERT_EQ(shirt->_name, "ShirtFront");
    Picture("white.png", *wxWHITE);
    Picture("shape.png", *wxBLACK);
    ASSERT_TRUE(panel->LoadTexture(_scratch + "/", "white.png", shirt, false));
    ASSERT_TRUE(panel->LoadTexture(_scratch + "/", "shape.png", shirt, true));
    Click(panel->GetButton(ToolUEPanel::kSave));
    ASSERT_TRUE(wxFileExists(ModelFolder() + "Blue/ShirtFrontAlpha.png"));
    MakeNew(panel, "Red");
    shirt = panel->GetCurrentPart();
    Uniform* red = panel->GetCurrentUniform();
    const std::string material = cdz::test::ReadBytes(ModelFolder() + "Red/ShirtFront_material.xrf");
    ASSERT_EQ(RegionMaterial(panel, *shirt)->getMapCount(), 1);
    const wxString texture = red->GetRegion(shirt->_id).GetTextureFile().GetFullPath();

    wxChoice* textures = panel->GetTextureChoice();
    Choose(textures, Index(textures, "Blue"));
    EXPECT_EQ(RegionMaterial(panel, *shirt)->getMapCount(), 2);
    EXPECT_EQ(red->GetRegion(shirt->_id).GetShapeFile().GetFullPath(), ModelFolder() + "Blue/ShirtFrontAlpha.png");
    Tool* tool = ToolSingleton::Instance()->GetActiveTool();
    tool->Undo();
    EXPECT_EQ(RegionMaterial(panel, *shirt)->getMapCount(), 1);
    EXPECT_FALSE(red->GetRegion(shirt->_id).GetShapeFile().IsOk());
    EXPECT_EQ(red->GetRegion(shirt->_id).GetTextureFile().GetFullPath(), texture);
    tool->Redo();
    EXPECT_EQ(RegionMaterial(panel, *shirt)->getMapCount(), 2);
    EXPECT_EQ(red->GetRegion(shirt->_id).GetShapeFile().GetFullPath(), ModelFolder() + "Blue/ShirtFrontAlpha.png");
    EXPECT_EQ(red->GetRegion(shirt->_id).GetTextureFile().GetFullPath(), ModelFolder() + "Blue/ShirtFront.png");
    tool->Undo();
    Click(panel->GetButton(ToolUEPanel::kSave));
    EXPECT_EQ(cdz::test::ReadBytes(ModelFolder() + "Red/ShirtFront_material.xrf"), material);
    EXPECT_FALSE(wxFileExists(ModelFolder() + "Red/ShirtFrontAlpha.png"));

    // From a uniform without a shape only the texture is copied: undo and redo keep Red's own shape.
    red = panel->GetCurrentUniform();
    shirt = panel->GetCurrentPart();
    ASSERT_TRUE(panel->LoadTexture(_scratch + "/", "shape.png", shirt, true));
    Choose(textures, Index(textures, "Cadenzia"));
    EXPECT_EQ(red->GetRegion(shirt->_id).GetTextureFile().GetFullPath(), ModelFolder() + "Cadenzia/ShirtFront.tga");
    EXPECT_EQ(red->GetRegion(shirt->_id).GetShapeFile().GetFullPath(), _scratch + "/shape.png");
    tool->Undo();
    tool->Redo();
    EXPECT_EQ(red->GetRegion(shirt->_id).GetTextureFile().GetFullPath(), ModelFolder() + "Cadenzia/ShirtFront.tga");
    EXPECT_EQ(RegionMaterial(panel, *shirt)->getMapCount(), 2);
    EXPECT_EQ(red->GetRegion(shirt->_id).GetShapeFile().GetFullPath(), _scratch + "/shape.png");
    Click(panel->GetButton(ToolUEPanel::kSave));

    // Gauntlets on the empty Arms slot, then undone: the slot, the region list
    // and the saved file are as before.
    const std::string uni = cdz::test::ReadBytes(ModelFolder() + "Red.uni");
    wxChoice* arms = panel->GetAccessoryChoice(2);
    ASSERT_EQ(arms->GetStringSelection(), "None");
    Choose(arms, 1);
    ModelPart* gauntlets = panel->FindAttachedAccessory("Arms");
    ASSERT_NE(gauntlets, nullptr);
    EXPECT_NE(panel->GetRegionChoice()->FindString(gauntlets->_name), wxNOT_FOUND);
    tool->Undo();
    EXPECT_EQ(panel->FindAttachedAccessory("Arms"), nullptr);
    EXPECT_EQ(arms->GetStringSelection(), "None");
    EXPECT_EQ(panel->GetRegionChoice()->FindString(gauntlets->_name), wxNOT_FOUND);
    EXPECT_EQ(panel->GetCurrentPart()->_name, "ShirtFront");
    Click(panel->GetButton(ToolUEPanel::kSave));
    EXPECT_EQ(cdz::test::ReadBytes(ModelFolder() + "Red.uni"), uni);
    tool = ToolSingleton::Instance()->GetActiveTool();
    Choose(arms, 1);
    tool->Undo();
    tool->Redo();
    ASSERT_NE(panel->FindAttachedAccessory("Arms"), nullptr);
    EXPECT_TRUE(panel->GetCurrentUniform()->HasMaterial(panel->FindAttachedAccessory("Arms")->_id));
    _prompts->AnswerMessage(wxNO);
}

// A body model without equipment or accessories leaves each of those choices "None"
// alone, with no data behind it: the editor asked the toolkit for data all the same.
TEST_F(UniformEditor, ABodyModelWithoutEquipmentOffersNoneAndChoosesItQuietly) {
    ToolUEPanel* panel = OpenEditor();
    ASSERT_NE(panel, nullptr);
    std::vector<std::unique_ptr<ModelPart>>& parts = panel->GetCurrentModelGroup()->GetParts();
    std::vector<std::unique_ptr<ModelPart>> worn;
    for (auto& part : parts) {
        if (part->_accessory != "No") {
            worn.push_back(std::move(part));
        }
    }
    parts.erase(std::remove(parts.begin(), parts.end(), nullptr), parts.end());
    ASSERT_FALSE(worn.empty());
    panel->PopulateAccessoryChoices();
    ASSERT_EQ(panel->GetEquipmentChoice()->GetCount(), 1u);
    EXPECT_EQ(panel->GetSelectedEquipmentName(), "None");
    Choose(panel->GetEquipmentChoice(), 0);
    for (int row = 0; row < ToolUEPanel::kSlotCount; ++row) {
        Choose(panel->GetAccessoryChoice(row), 0);
    }
    panel->UpdateToolDisplay();
    EXPECT_EQ(panel->GetSelectedEquipmentName(), "None");
    for (auto& part : worn) {
        parts.push_back(std::move(part));
    }
    panel->PopulateAccessoryChoices();
    EXPECT_EQ(panel->GetSelectedEquipmentName(), "trumpet");
}

// Opening the editor and closing it without an edit writes no file and leaves
// the profiles as they were read; looking at every region or at the other
// model does neither.
TEST_F(UniformEditor, OpeningAndClosingWithoutEditsChangesNoFileNorProfile) {
    const std::map<wxString, std::string> before = UniformFiles();
    ASSERT_FALSE(before.empty());
    ToolUEPanel* panel = OpenEditor();
    ASSERT_NE(panel, nullptr);
    ModelGroup* group = panel->GetCurrentModelGroup();
    const std::vector<std::string> profiles = Profiles(group);
    wxChoice* regions = panel->GetRegionChoice();
    for (int i = 0; i < static_cast<int>(regions->GetCount()); ++i) {
        Choose(regions, i);
    }
    EXPECT_EQ(Profiles(group), profiles);
    // The other model and back.
    Choose(panel->GetModelChoice(), 1);
    Choose(panel->GetModelChoice(), 0);
    EXPECT_EQ(Profiles(group), profiles);
    ASSERT_TRUE(ToolSingleton::Instance()->SetTool(cdz::kToolDefault));
    EXPECT_EQ(Profiles(group), profiles);
    EXPECT_EQ(UniformFiles(), before);
    // Open again: the same.
    ASSERT_NE(OpenEditor(), nullptr);
    ASSERT_TRUE(ToolSingleton::Instance()->SetTool(cdz::kToolDefault));
    EXPECT_EQ(Profiles(group), profiles);
    EXPECT_EQ(UniformFiles(), before);
}

// A drill read while the editor stays open (its question about unsaved changes
// answered Cancel) goes with every body of the old drill, the editor's among
// them; closing the editor afterwards takes no body of the new drill's
// performers, whose bodies are each their own.
TEST_F(UniformEditor, ClosingTheEditorAfterADrillWasReadTakesNoPerformersBody) {
    AddRow(3);
    const wxString three = _scratch + "/three.drl";
    ASSERT_TRUE(_frame->SaveDrl(three));
    AddRow(5);
    const wxString drill = _scratch + "/eight.drl";
    ASSERT_TRUE(_frame->SaveDrl(drill));
    ASSERT_TRUE(_frame->Load(three, true));
    ASSERT_EQ(List()->GetPerformerCount(), 3);
    ToolUEPanel* panel = OpenEditor();
    ASSERT_NE(panel, nullptr);
    ModelGroup* male = panel->GetCurrentModelGroup();
    ASSERT_EQ(panel->GetModelInstance(), 3);
    MakeNew(panel, "Blue");
    PickColour(panel->GetColourPicker(), wxColour(10, 200, 10));
    ASSERT_TRUE(panel->HasUnsavedChanges());
    _prompts->AnswerMessage(wxCANCEL);
    _prompts->AnswerMessage(wxCANCEL);
    ASSERT_TRUE(_frame->Load(drill, true));
    ASSERT_EQ(List()->GetPerformerCount(), 8);
    ASSERT_EQ(ToolSingleton::Instance()->GetCurrentToolId(), kUniformEditorTool);

    _prompts->AnswerMessage(wxNO);
    ASSERT_TRUE(ToolSingleton::Instance()->SetTool(cdz::kToolDefault));
    std::set<int> bodies;
    for (int i = 1; i <= 8; ++i) {
        const std::shared_ptr<Performer> performer = List()->GetPerformerByName(std::to_string(i));
        ASSERT_NE(performer, nullptr) << i;
        const int index = performer->GetModelIndex();
        EXPECT_NE(male->GetInstance(index), nullptr) << "performer " << i << " has no body";
        bodies.insert(index);
    }
    EXPECT_EQ(bodies.size(), 8u);
    EXPECT_EQ(male->GetInstanceCount(), 8);
}

}  // namespace
