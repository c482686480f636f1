#include "ViewToolFrame.h"
#include "widgets/CdzTextCtrl.h"
#include "view/Camera.h"
#include "models/CallyModel.h"
#include "models/Drum.h"
#include "models/DrumSet.h"
#include "models/DrumSetSingleton.h"
#include "models/Flag.h"
#include "models/FlagSingleton.h"
#include "models/ModelControl.h"
#include "models/ModelGroup.h"
#include "models/ModelSetInstance.h"
#include "widgets/mySkinCheckBox.h"
#include "widgets/mySkinSliderHorz.h"
#include "widgets/mySpinCtrl.h"
#include "widgets/myStaticText.h"
#include "tools/view/ToolDEPanel.h"
#include "tools/view/ToolFEPanel.h"
#include "view/EquipmentTexture.h"
#include "printing/DrillPanel.h"
#include "foundation/Ids.h"

#include <cal3d/cal3d.h>
#include <wx/aui/framemanager.h>
#include <wx/clrpicker.h>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kFlagEditorTool = 851;
constexpr int kDrumEditorTool = 852;

class EquipmentEditors : public cdz::test::ViewToolFrame {
protected:
    void SetUp() override {
        ViewToolFrame::SetUp();
        _pictures = cdz::misc::GetDocumentsDir(true) + "Pictures" + wxFileName::GetPathSeparator();
        wxFileName::Mkdir(_pictures, 0777, wxPATH_MKDIR_FULL);
        // The drum sets and flags a new installation copies into the user's folders.
        const wxString program = wxString::FromUTF8(cdz::test::ProgramDir()) + wxFileName::GetPathSeparator();
        for (const auto& [from, to] : {std::pair{program + "Drums", cdz::misc::GetDrumsDir(false)},
                                       std::pair{program + "Flags", cdz::misc::GetFlagsDir(false)}}) {
            wxFileName::Mkdir(to, 0777, wxPATH_MKDIR_FULL);
            wxArrayString files;
            wxDir::GetAllFiles(from, &files, wxEmptyString, wxDIR_FILES);
            for (const wxString& file : files) {
                wxCopyFile(file, to + wxFileName::GetPathSeparator() + wxFileName(file).GetFullName());
            }
        }
        DrumSetSingleton::DeleteInstance();
        FlagSingleton::DeleteInstance();
    }
    static Gui* TheGui() { return Gui::Instance(); }
    // A picture of one colour, written where the test's home keeps it.
    wxString Picture(const wxString& name, const wxColour& colour) const {
        wxImage image(64, 64);
        image.SetRGB(wxRect(0, 0, 64, 64), colour.Red(), colour.Green(), colour.Blue());
        const wxString path = _pictures + name;
        EXPECT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
        return path;
    }
    static wxColour Centre(const wxImage& image) {
        const int x = image.GetWidth() / 2;
        const int y = image.GetHeight() / 2;
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }
    // Pixels of the drawn studio that a test finds the equipment's colour in; with a number
    // of rows, only in that many rows at the top of the view.
    int CountPixels(const std::function<bool(int, int, int)>& wanted, int topRows = 0) {
        Paint();
        Canvas()->SetCurrentContext();
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        std::vector<unsigned char> rgb(size_t(viewport[2]) * viewport[3] * 3);
        // The software display keeps the frame just drawn in the back buffer after the swap.
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, viewport[2], viewport[3], GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        int count = 0;
        const size_t first = topRows > 0 ? size_t(std::max(0, viewport[3] - topRows)) * viewport[2] * 3 : 0;
        for (size_t i = first; i + 2 < rgb.size(); i += 3) {
            count += wanted(rgb[i], rgb[i + 1], rgb[i + 2]) ? 1 : 0;
        }
        return count;
    }
    static bool SameState(const CameraState& a, const CameraState& b) {
        auto same3 = [](const VECTOR3& p, const VECTOR3& q) { return p[0] == q[0] && p[1] == q[1] && p[2] == q[2]; };
        return same3(a._location, b._location) && same3(a._focus, b._focus) && same3(a._direction, b._direction) &&
               a._pitch == b._pitch && a._yaw == b._yaw && a._distance == b._distance &&
               a._orthoLocation.x == b._orthoLocation.x && a._orthoLocation.y == b._orthoLocation.y &&
               a._orthoLocation.width == b._orthoLocation.width &&
               a._orthoLocation.height == b._orthoLocation.height && a._orthoZoom == b._orthoZoom &&
               a._orthoZoomMin == b._orthoZoomMin && a._orthoZoomMax == b._orthoZoomMax &&
               a._distanceMin == b._distanceMin && a._distanceMax == b._distanceMax && a._mode == b._mode &&
               a._panMode == b._panMode;
    }
    static ModelGroup* Group(const wxString& name) { return ModelControl::Instance()->GetModelGroup(name); }
    // The core material on one submesh of an instance's upper body.
    static int SubmeshMaterial(ModelGroup* group, int instance, int mesh, int submesh) {
        ModelSetInstance* record = group->GetInstance(instance);
        if (record == nullptr || record->GetTop() == nullptr) return -2;
        CalMesh* calMesh = record->GetTop()->getCalModel()->getMesh(mesh);
        if (calMesh == nullptr || calMesh->getSubmesh(submesh) == nullptr) return -2;
        return calMesh->getSubmesh(submesh)->getCoreMaterialId();
    }
    Tool* Active() const { return ToolSingleton::Instance()->GetActiveTool(); }
    static void Type(CdzTextCtrl* field, const wxString& text) { field->SetValue(text); }

    wxString _pictures;
};

// Either editor turns the field view into its studio, the mode locked; leaving it
// gives back the camera, the view mode and the drill's performers as they were.
TEST_F(EquipmentEditors, LeavingAnEditorGivesTheFieldViewBackAsItWas) {
    AddRow(3);
    AddRow(2, true);
    _frame->SetViewMode(cdz::kView3D, false);
    TheCamera()->LookAt(VECTOR3(4.0f, -9.0f, 6.0f), VECTOR3(1.0f, 2.0f, 0.0f));
    Paint();
    for (const int toolId : {kDrumEditorTool, kFlagEditorTool}) {
        SCOPED_TRACE(toolId);
        const CameraState before = TheCamera()->GetState();
        const int males = Group(PerformerModels::kMaleModelName)->GetInstanceCount();
        const int females = Group(PerformerModels::kFemaleModelName)->GetInstanceCount();
        const std::string drill = Bytes();
        ToolPanel* panel = Open<ToolPanel>(toolId);
        ASSERT_NE(panel, nullptr);
        Paint();
        EXPECT_EQ(TheCamera()->GetMode(), cdz::kViewCloseUp);
        EXPECT_TRUE(TheCamera()->IsModeLocked());
        EXPECT_FALSE(TheCamera()->IsPanMode());
        // The flag's studio stands farther back, to take in the pole's top.
        const float distance = toolId == kDrumEditorTool ? std::sqrt(3.0f * 0.36f) : std::sqrt(2.0f * 0.5625f + 0.16f);
        EXPECT_NEAR(TheCamera()->GetZoom(), distance, 1e-3f);
        TheCamera()->SetMode(cdz::kView2D);
        EXPECT_EQ(TheCamera()->GetMode(), cdz::kViewCloseUp);
        EXPECT_FLOAT_EQ(TheCamera()->GetState()._distanceMax, 3.0f);
        EXPECT_EQ(Group(toolId == kDrumEditorTool ? PerformerModels::kMaleModelName : PerformerModels::kFemaleModelName)
                      ->GetInstanceCount(),
                  (toolId == kDrumEditorTool ? males : females) + 1);

        ASSERT_TRUE(ToolSingleton::Instance()->SetTool(cdz::kToolDefault));
        Paint();
        EXPECT_TRUE(SameState(TheCamera()->GetState(), before));
        EXPECT_FALSE(TheCamera()->IsModeLocked());
        EXPECT_EQ(_frame->GetPanelMain()->GetViewMode(), cdz::kView3D);
        EXPECT_EQ(Group(PerformerModels::kMaleModelName)->GetInstanceCount(), males);
        EXPECT_EQ(Group(PerformerModels::kFemaleModelName)->GetInstanceCount(), females);
        EXPECT_TRUE(Bytes() == drill);
    }
}

// Opened from the print layout, an editor shows its studio on the field canvas in the
// page's place, as it does from 2D; closing its pane gives the print layout back.
TEST_F(EquipmentEditors, AnEditorOpenedFromThePrintLayoutShowsItsStudioAndGivesThePageBack) {
    AddRow(2, true);
    PanelMain* main = _frame->GetPanelMain();
    ToolSingleton* tools = ToolSingleton::Instance();
    for (const int toolId : {kFlagEditorTool, kDrumEditorTool}) {
        SCOPED_TRACE(toolId);
        _frame->SetViewMode(cdz::kViewPrintLayout, true);
        ASSERT_TRUE(main->GetDrillPanel()->IsShown());
        ASSERT_FALSE(Canvas()->IsShown());
        ASSERT_NE(Open<ToolPanel>(toolId), nullptr);
        EXPECT_TRUE(tools->IsCurrentTool(toolId));
        EXPECT_TRUE(Canvas()->IsShown());
        EXPECT_FALSE(main->GetDrillPanel()->IsShown());
        EXPECT_NE(main->GetViewMode(), cdz::kViewPrintLayout);
        Paint();
        EXPECT_EQ(TheCamera()->GetMode(), cdz::kViewCloseUp);
        // The studio's model stands in the middle of the canvas, over the backdrop.
        const int lit = CountPixels([](int r, int g, int b) { return r + g + b > 60; });
        EXPECT_GT(lit, 1000);

        wxAuiManager* aui = _frame->GetAuiManager();
        wxAuiManagerEvent close(wxEVT_AUI_PANE_CLOSE);
        close.SetManager(aui);
        close.SetPane(&aui->GetPane("ToolPane"));
        aui->ProcessEvent(close);
        EXPECT_TRUE(tools->IsCurrentTool(cdz::kToolPrintMode));
        EXPECT_EQ(main->GetViewMode(), cdz::kViewPrintLayout);
        EXPECT_TRUE(main->GetDrillPanel()->IsShown());
        EXPECT_FALSE(Canvas()->IsShown());
    }
    // Another view chosen while the editor is open closes it and leaves no print tool behind.
    _frame->SetViewMode(cdz::kViewPrintLayout, true);
    ASSERT_NE(Open<ToolPanel>(kFlagEditorTool), nullptr);
    _frame->SetViewMode(cdz::kView2D, true);
    EXPECT_EQ(main->GetViewMode(), cdz::kView2D);
    EXPECT_TRUE(Canvas()->IsShown());
    EXPECT_FALSE(tools->IsCurrentTool(cdz::kToolPrintMode));
    EXPECT_FALSE(tools->IsCurrentTool(kFlagEditorTool));
}

// The drum editor lists the installed sets, shows the default on the male model
// (its snare's material on the snare's mesh) and takes a picture for the current
// drum: the studio then shows the picture's colour on the drum; undo and redo
// swap the texture on the editor's own stack.
TEST_F(EquipmentEditors, DrumTexturesShowOnTheModelAndUndoOnTheEditorsStack) {
    auto* panel = Open<ToolDEPanel>(kDrumEditorTool);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetDrumSetList()->GetCount(), 3u);
    EXPECT_EQ(panel->GetDrumSetList()->GetStringSelection(), "Tarn Blue");
    EXPECT_EQ(panel->GetNameField()->GetValue(), "Tarn Blue");
    ASSERT_NE(panel->GetCurrentEquipment(), nullptr);
    EXPECT_EQ(panel->GetCurrentEquipment()->GetId(), 1801);
    DrumSet* drums = panel->GetCurrentDrumSet();
    Drum* snare = drums->GetDrum("Snare");
    ASSERT_GE(snare->GetMaterialId(), 0);
    ModelGroup* male = Group(PerformerModels::kMaleModelName);
    ModelPart* part = male->FindPartByName("snare");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(SubmeshMaterial(male, panel->GetModelInstance(), part->_meshId, 0), snare->GetMaterialId());

    auto magenta = [](int r, int g, int b) { return r > g + 70 && b > g + 70 && std::abs(r - b) < 60; };
    EXPECT_LT(CountPixels(magenta), 20);
    const int drillSteps = Stack()->GetUndoCount();
    _prompts->AnswerFile(Picture("magenta.png", wxColour(255, 0, 255)));
    Click(panel->GetButton(ToolDEPanel::kLoadTexture));
    EXPECT_EQ(Centre(snare->GetTexture()), wxColour(255, 0, 255));
    EXPECT_EQ(snare->GetTexture().GetWidth(), 512);
    EXPECT_GT(CountPixels(magenta), 200);
    EXPECT_EQ(panel->GetUndoStack()->GetUndoCount(), 1);
    EXPECT_EQ(Stack()->GetUndoCount(), drillSteps);

    ASSERT_TRUE(Active()->HandlesUndo());
    Active()->Undo();
    EXPECT_NE(Centre(snare->GetTexture()), wxColour(255, 0, 255));
    EXPECT_LT(CountPixels(magenta), 20);
    Active()->Redo();
    EXPECT_EQ(Centre(snare->GetTexture()), wxColour(255, 0, 255));

    // Another instrument carries its own drum of the set.
    // The choice reads readable names; each item carries its instrument.
    wxChoice* instruments = panel->GetInstrumentChoice();
    EXPECT_EQ(instruments->GetStringSelection(), "Snare");
    EXPECT_EQ(instruments->FindString("bass24"), wxNOT_FOUND);
    const int bass = instruments->FindString("Bass 24");
    ASSERT_NE(bass, wxNOT_FOUND);
    EXPECT_EQ(static_cast<EquipmentTexture*>(instruments->GetClientData(bass))->GetName(), "bass24");
    Choose(instruments, bass);
    EXPECT_EQ(panel->GetCurrentEquipment()->GetId(), 1813);
    ModelPart* bassPart = male->FindPartByName("bass24");
    ASSERT_NE(bassPart, nullptr);
    EXPECT_EQ(SubmeshMaterial(male, panel->GetModelInstance(), bassPart->_meshId, 0),
              drums->GetDrum("Bass")->GetMaterialId());
    // A picture that does not decode changes nothing and records no step.
    const wxString broken = _pictures + "broken.png";
    wxFile(broken, wxFile::write).Write("not a picture", 13);
    _prompts->AnswerFile(broken);
    _prompts->AnswerMessage(wxOK);
    Click(panel->GetButton(ToolDEPanel::kLoadTexture));
    EXPECT_EQ(panel->GetUndoStack()->GetUndoCount(), 1);

    // Leaving with the change unsaved asks; No drops it.
    _prompts->AnswerMessage(wxNO);
    EXPECT_TRUE(ToolSingleton::Instance()->SetTool(cdz::kToolDefault));
}

// Save As names a copy and writes it into the Drums folder; export writes it
// elsewhere (Save keeps writing into the Drums folder); importing the exported
// file under a taken name leaves it out of the folder; Delete removes the copy.
TEST_F(EquipmentEditors, DrumSetsAreSavedExportedImportedAndDeleted) {
    auto* panel = Open<ToolDEPanel>(kDrumEditorTool);
    ASSERT_NE(panel, nullptr);
    _prompts->AnswerFile(Picture("green.png", wxColour(0, 200, 0)));
    Click(panel->GetButton(ToolDEPanel::kLoadTexture));

    Click(panel->GetButton(ToolDEPanel::kSaveAs));
    EXPECT_TRUE(panel->GetNamePrompt()->IsShown());
    EXPECT_TRUE(panel->GetNameWarning()->IsShown());
    EXPECT_FALSE(panel->GetButton(ToolDEPanel::kAccept)->IsEnabled());
    EXPECT_FALSE(panel->GetDrumSetList()->IsEnabled());
    Type(panel->GetNameField(), "Crimson Line");
    EXPECT_TRUE(panel->GetNameWarning()->IsShown());
    Type(panel->GetNameField(), "Bad/Name");
    EXPECT_FALSE(panel->GetNameWarning()->IsShown());
    _prompts->AnswerMessage(wxOK);
    Click(panel->GetButton(ToolDEPanel::kAccept));
    EXPECT_TRUE(panel->GetNamePrompt()->IsShown()) << "a name with a folder in it is refused";
    Type(panel->GetNameField(), "Green Line");
    Type(panel->GetCreatorField(), "Tester");
    Click(panel->GetButton(ToolDEPanel::kAccept));
    EXPECT_FALSE(panel->GetNamePrompt()->IsShown());
    const wxString saved = cdz::misc::GetDrumsDir(true) + "Green Line.drum";
    ASSERT_TRUE(wxFileExists(saved));
    EXPECT_NE(panel->GetDrumSetList()->FindString("Green Line"), wxNOT_FOUND);
    {
        DrumSet read;
        ASSERT_TRUE(read.LoadDrumSet(wxFileName(saved), true));
        EXPECT_EQ(read.GetCreator(), "Tester");
        EXPECT_EQ(Centre(read.GetDrum("Snare")->GetTexture()), wxColour(0, 200, 0));
        read.Unload();
    }

    const wxString away = cdz::misc::GetDocumentsDir(true) + "Away";
    wxFileName::Mkdir(away, 0777, wxPATH_MKDIR_FULL);
    _prompts->AnswerFile(away);
    _prompts->AnswerMessage(wxOK);
    Click(panel->GetButton(ToolDEPanel::kExport));
    const wxString exported = away + wxFileName::GetPathSeparator() + "Green Line.drum";
    ASSERT_TRUE(wxFileExists(exported));
    EXPECT_EQ(panel->GetCurrentDrumSet()->GetFileName().GetFullPath(), saved);

    // Importing from the Drums folder itself is refused; the exported copy's name is taken.
    _prompts->AnswerFile(saved);
    _prompts->AnswerMessage(wxOK);
    Click(panel->GetButton(ToolDEPanel::kImport));
    EXPECT_EQ(_prompts->Asked().back().message, "That drumSet is already in the system.");
    _prompts->AnswerFile(exported);
    _prompts->AnswerMessage(wxOK);
    Click(panel->GetButton(ToolDEPanel::kImport));
    EXPECT_EQ(_prompts->Asked().back().message, "A DrumSet with that name already exists, please change it.");
    EXPECT_TRUE(panel->GetNameWarning()->IsShown());
    // A file that is not a drum set is refused and the working copy stays.
    const wxString junk = away + wxFileName::GetPathSeparator() + "junk.drum";
    wxFile(junk, wxFile::write).Write("junk", 4);
    _prompts->AnswerFile(junk);
    _prompts->AnswerMessage(wxOK);
    Click(panel->GetButton(ToolDEPanel::kImport));
    EXPECT_EQ(_prompts->Asked().back().message,
              "Importing DrumSet Failed!\nThe file 'junk.drum' is damaged or is not a DrumSet. Nothing was imported.");
    EXPECT_EQ(panel->GetCurrentDrumSet()->GetName(), "Green Line");
    // A drum set cut short, and a zip holding no drums, say so and change nothing:
    // not the working copy, not the drum set saved in the Drums folder.
    std::string whole;
    {
        wxFile in(exported);
        whole.resize(static_cast<size_t>(in.Length()));
        in.Read(whole.data(), whole.size());
    }
    const std::string savedBytes = [&] {
        wxFile in(saved);
        std::string bytes(static_cast<size_t>(in.Length()), '\0');
        in.Read(bytes.data(), bytes.size());
        return bytes;
    }();
    const wxString cut = away + wxFileName::GetPathSeparator() + "cut.drum";
    wxFile(cut, wxFile::write).Write(whole.data(), whole.size() * 3 / 5);
    const wxString bare = away + wxFileName::GetPathSeparator() + "bare.drum";
    {
        wxFFileOutputStream out(bare);
        wxZipOutputStream zip(out);
        zip.PutNextEntry("DrumSet.drm");
        zip.Write("<DRUMSET NAME=\"Bare\"/>", 22);
        zip.Close();
    }
    // A set whose profile reads but whose drum is random bytes: the drums were not checked.
    const wxString noise = away + wxFileName::GetPathSeparator() + "noise.drum";
    {
        wxFFileOutputStream out(noise);
        wxZipOutputStream zip(out);
        zip.PutNextEntry("DrumSet.drm");
        zip.Write("<DRUMSET NAME=\"Noise\"/>", 23);
        zip.PutNextEntry("Snare.zip");
        std::string random(700, '\0');
        unsigned value = 7;
        for (char& c : random) c = static_cast<char>((value = value * 1103515245u + 12345u) >> 16);
        zip.Write(random.data(), random.size());
        zip.Close();
    }
    wxArrayString drumFiles;
    wxDir::GetAllFiles(cdz::misc::GetDrumsDir(false), &drumFiles);
    for (const wxString& damaged : {cut, bare, noise}) {
        SCOPED_TRACE(damaged);
        _prompts->AnswerFile(damaged);
        _prompts->AnswerMessage(wxOK);
        Click(panel->GetButton(ToolDEPanel::kImport));
        EXPECT_EQ(_prompts->Asked().back().message,
                  "Importing DrumSet Failed!\nThe file '" + wxFileName(damaged).GetFullName() +
                      "' is damaged or is not a DrumSet. Nothing was imported.");
        EXPECT_EQ(panel->GetCurrentDrumSet()->GetName(), "Green Line");
        EXPECT_EQ(Centre(panel->GetCurrentDrumSet()->GetDrum("Snare")->GetTexture()), wxColour(0, 200, 0));
        EXPECT_TRUE(panel->GetCurrentDrumSet()->GetDrum("Tenor")->GetTexture().IsOk());
        wxFile in(saved);
        std::string now(static_cast<size_t>(in.Length()), '\0');
        in.Read(now.data(), now.size());
        EXPECT_EQ(now, savedBytes);
        wxArrayString filesNow;
        wxDir::GetAllFiles(cdz::misc::GetDrumsDir(false), &filesNow);
        EXPECT_EQ(filesNow, drumFiles);
        EXPECT_EQ(panel->GetDrumSetList()->FindString("Noise"), wxNOT_FOUND);
    }

    // Delete of the imported copy removes the listed set of its name and keeps
    // the user's file outside the Drums folder.
    _prompts->AnswerMessage(wxYES);
    Click(panel->GetButton(ToolDEPanel::kDelete));
    EXPECT_TRUE(wxFileExists(exported));
    EXPECT_FALSE(wxFileExists(saved));
    EXPECT_EQ(panel->GetDrumSetList()->FindString("Green Line"), wxNOT_FOUND);
    EXPECT_EQ(panel->GetCurrentDrumSet()->GetName(), "Tarn Blue");
    wxRemoveFile(saved);
    wxFileName::Rmdir(away, wxPATH_RMDIR_RECURSIVE);
}

// New starts from the template in the naming mode; Cancel brings the set of
// before back; a list choice with unsaved changes asks, and Cancel keeps them.
TEST_F(EquipmentEditors, NewAndCancelAndTheUnsavedChangesQuestion) {
    auto* panel = Open<ToolDEPanel>(kDrumEditorTool);
    ASSERT_NE(panel, nullptr);
    Click(panel->GetButton(ToolDEPanel::kNew));
    EXPECT_TRUE(panel->GetNamePrompt()->IsShown());
    EXPECT_EQ(panel->GetNameField()->GetValue(), "");
    // An empty name is in use by no set: no warning, but nothing to accept either.
    EXPECT_FALSE(panel->GetNameWarning()->IsShown());
    EXPECT_FALSE(panel->GetButton(ToolDEPanel::kAccept)->IsEnabled());
    EXPECT_TRUE(panel->GetCurrentDrumSet()->GetDrum("Snare")->GetTexture().IsOk());
    Click(panel->GetButton(ToolDEPanel::kCancel));
    EXPECT_EQ(panel->GetCurrentDrumSet()->GetName(), "Tarn Blue");
    EXPECT_FALSE(panel->GetNamePrompt()->IsShown());

    _prompts->AnswerFile(Picture("red.png", wxColour(250, 0, 0)));
    Click(panel->GetButton(ToolDEPanel::kLoadTexture));
    wxListBox* list = panel->GetDrumSetList();
    const int crimson = list->FindString("Crimson Line");
    list->SetSelection(crimson);
    wxCommandEvent pick(wxEVT_LISTBOX, list->GetId());
    pick.SetEventObject(list);
    pick.SetInt(crimson);
    pick.SetClientData(list->GetClientData(crimson));
    _prompts->AnswerMessage(wxCANCEL);
    list->GetEventHandler()->ProcessEvent(pick);
    EXPECT_EQ(panel->GetCurrentDrumSet()->GetName(), "Tarn Blue");
    EXPECT_EQ(Centre(panel->GetCurrentDrumSet()->GetDrum("Snare")->GetTexture()), wxColour(250, 0, 0));
    _prompts->AnswerMessage(wxNO);
    list->GetEventHandler()->ProcessEvent(pick);
    EXPECT_EQ(panel->GetCurrentDrumSet()->GetName(), "Crimson Line");
    EXPECT_FALSE(panel->GetUndoStack()->CanUndo());
    // The listed set on disk never saw the picture.
    DrumSet* listed = DrumSetSingleton::Instance()->GetDrumSetByName("Tarn Blue");
    DrumSet read;
    ASSERT_TRUE(read.LoadDrumSet(listed->GetFileName(), true));
    EXPECT_NE(Centre(read.GetDrum("Snare")->GetTexture()), wxColour(250, 0, 0));
    read.Unload();
}

// A drill read while the drum editor stays open (its question about unsaved
// changes answered Cancel) goes with every body, the studio's among them;
// closing the editor afterwards takes no body of the new drill's performers.
TEST_F(EquipmentEditors, ClosingAnEditorAfterADrillWasReadTakesNoPerformersBody) {
    const wxString three = _pictures + "three.drl";
    const wxString eight = _pictures + "eight.drl";
    AddRow(3);
    ASSERT_TRUE(_frame->SaveDrl(three));
    AddRow(5);
    ASSERT_TRUE(_frame->SaveDrl(eight));
    ASSERT_TRUE(_frame->Load(three, true));
    auto* panel = Open<ToolDEPanel>(kDrumEditorTool);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->GetModelInstance(), 3);
    _prompts->AnswerFile(Picture("red.png", wxColour(250, 0, 0)));
    Click(panel->GetButton(ToolDEPanel::kLoadTexture));
    ASSERT_TRUE(panel->GetUndoStack()->CanUndo());
    _prompts->AnswerMessage(wxCANCEL);
    _prompts->AnswerMessage(wxCANCEL);
    ASSERT_TRUE(_frame->Load(eight, true));
    ASSERT_EQ(List()->GetPerformerCount(), 8);
    ASSERT_EQ(ToolSingleton::Instance()->GetCurrentToolId(), kDrumEditorTool);

    _prompts->AnswerMessage(wxNO);
    ASSERT_TRUE(ToolSingleton::Instance()->SetTool(cdz::kToolDefault));
    ModelGroup* male = Group(PerformerModels::kMaleModelName);
    std::vector<int> bodies;
    for (int i = 1; i <= 8; ++i) {
        const std::shared_ptr<Performer> performer = List()->GetPerformerByName(std::to_string(i));
        ASSERT_NE(performer, nullptr) << i;
        EXPECT_NE(male->GetInstance(performer->GetModelIndex()), nullptr) << "performer " << i << " has no body";
        bodies.push_back(performer->GetModelIndex());
    }
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ(std::unique(bodies.begin(), bodies.end()), bodies.end());
    EXPECT_EQ(male->GetInstanceCount(), 8);
}

// The flag editor shows the default flag on the female model; colour, pole
// colour, overlay, texture and shape are steps on its own stack that give the
// flag's looks back, and the studio shows the flag's colour.
TEST_F(EquipmentEditors, FlagLooksUndoAndShowInTheStudio) {
    auto* panel = Open<ToolFEPanel>(kFlagEditorTool);
    ASSERT_NE(panel, nullptr);
    Flag* flag = panel->GetCurrentFlag();
    EXPECT_EQ(flag->GetName(), "Flag1");
    EXPECT_EQ(panel->GetFlagList()->GetStringSelection(), "Flag1");
    EXPECT_EQ(panel->GetShapeChoice()->GetStringSelection(), "SlightCurve");
    ModelGroup* female = Group(PerformerModels::kFemaleModelName);
    ModelPart* part = female->FindPartByName("Flag");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(SubmeshMaterial(female, panel->GetModelInstance(), part->_meshId, 1), flag->GetFlagMaterialId());
    EXPECT_EQ(SubmeshMaterial(female, panel->GetModelInstance(), part->_meshId, 0), flag->GetPoleMaterialId());

    auto green = [](int r, int g, int b) { return g > r + 80 && g > b + 80; };
    EXPECT_LT(CountPixels(green), 20);
    Click(panel->GetButton(ToolFEPanel::kRemoveTexture));
    EXPECT_EQ(Centre(flag->GetTexture()), *wxWHITE);
    wxColourPickerCtrl* colour = panel->GetFlagColourPicker();
    colour->SetColour(wxColour(0, 255, 0));
    wxColourPickerEvent picked(colour, colour->GetId(), wxColour(0, 255, 0));
    colour->GetEventHandler()->ProcessEvent(picked);
    EXPECT_TRUE(flag->IsColourOverlay());
    EXPECT_TRUE(panel->GetOverlayBox()->GetCheckBox()->GetValue());
    EXPECT_GT(CountPixels(green), 100);
    // The drawing lends the colour to the material only while it draws.
    EXPECT_EQ(flag->GetFlagMaterial()->getDiffuseColor().red, 255);

    wxColourPickerCtrl* pole = panel->GetPoleColourPicker();
    pole->SetColour(wxColour(10, 20, 30));
    wxColourPickerEvent poled(pole, pole->GetId(), wxColour(10, 20, 30));
    pole->GetEventHandler()->ProcessEvent(poled);
    EXPECT_EQ(flag->GetPoleColour(), wxColour(10, 20, 30));
    wxChoice* shapes = panel->GetShapeChoice();
    Choose(shapes, shapes->FindString("Diamond"));
    EXPECT_EQ(flag->GetShape().GetRed(0, 0), 0);
    EXPECT_EQ(panel->GetUndoStack()->GetUndoCount(), 4);

    for (int i = 0; i < 4; ++i) Active()->Undo();
    EXPECT_NE(Centre(flag->GetTexture()), *wxWHITE);
    EXPECT_FALSE(flag->IsColourOverlay());
    EXPECT_NE(flag->GetPoleColour(), wxColour(10, 20, 30));
    EXPECT_EQ(flag->GetShape().GetRed(0, 0), 255);
    EXPECT_FALSE(panel->GetOverlayBox()->GetCheckBox()->GetValue());
    EXPECT_LT(CountPixels(green), 20);
    for (int i = 0; i < 4; ++i) Active()->Redo();
    EXPECT_EQ(flag->GetPoleColour(), wxColour(10, 20, 30));
    EXPECT_EQ(flag->GetShape().GetRed(0, 0), 0);
    EXPECT_GT(CountPixels(green), 100);
    _prompts->AnswerMessage(wxNO);
}

// The studio shows the whole flag: cloth and pole stay clear of the view's top edge.
TEST_F(EquipmentEditors, TheFlagStudioShowsTheFlagsTop) {
    auto* panel = Open<ToolFEPanel>(kFlagEditorTool);
    ASSERT_NE(panel, nullptr);
    Click(panel->GetButton(ToolFEPanel::kRemoveTexture));
    auto pick = [](wxColourPickerCtrl* picker, const wxColour& colour) {
        picker->SetColour(colour);
        wxColourPickerEvent picked(picker, picker->GetId(), colour);
        picker->GetEventHandler()->ProcessEvent(picked);
    };
    pick(panel->GetFlagColourPicker(), wxColour(0, 255, 0));
    pick(panel->GetPoleColourPicker(), wxColour(255, 0, 255));
    auto flagOrPole = [](int r, int g, int b) {
        return (g > r + 80 && g > b + 80) || (r > g + 80 && b > g + 80);
    };
    EXPECT_GT(CountPixels(flagOrPole), 500) << "the flag is in the studio";
    EXPECT_EQ(CountPixels(flagOrPole, 12), 0) << "the flag reaches the view's top edge";
    _prompts->AnswerMessage(wxNO);
}

// A burst of slider changes is one step; changes more than the burst apart are two.
TEST_F(EquipmentEditors, ASliderBurstIsOneUndoStep) {
    auto* panel = Open<ToolFEPanel>(kFlagEditorTool);
    ASSERT_NE(panel, nullptr);
    Flag* flag = panel->GetCurrentFlag();
    mySkinSliderHorz* vertical = panel->GetSlider(ToolFEPanel::kVertical);
    auto slide = [&](mySkinSliderHorz* slider, int value) {
        slider->SetValue(value);
        wxCommandEvent moved(wxEVT_SLIDER, slider->GetId());
        moved.SetEventObject(slider);
        moved.SetInt(value);
        slider->GetEventHandler()->ProcessEvent(moved);
    };
    for (int value : {110, 130, 150}) slide(vertical, value);
    float x = 0.0f, y = 0.0f;
    flag->GetScale(x, y);
    EXPECT_FLOAT_EQ(y, 1.5f);
    EXPECT_EQ(panel->GetSpin(ToolFEPanel::kVertical)->GetValue(), 150);
    EXPECT_EQ(panel->GetUndoStack()->GetUndoCount(), 1);
    panel->GetBurstTimer(ToolFEPanel::kBurstSliderVertical).Stop();
    slide(panel->GetSlider(ToolFEPanel::kOpacity), 100);
    EXPECT_EQ(flag->GetFlagAlpha(), 100);
    EXPECT_EQ(panel->GetUndoStack()->GetUndoCount(), 2);
    Active()->Undo();
    EXPECT_EQ(flag->GetFlagAlpha(), 255);
    Active()->Undo();
    flag->GetScale(x, y);
    EXPECT_FLOAT_EQ(y, 1.0f);
    EXPECT_EQ(panel->GetSlider(ToolFEPanel::kVertical)->GetValue(), 100);
}

// A new flag from the template, named and accepted, is written into the Flags
// folder with its looks; a damaged import is refused and changes nothing.
TEST_F(EquipmentEditors, AnAcceptedFlagIsWrittenWithItsLooks) {
    auto* panel = Open<ToolFEPanel>(kFlagEditorTool);
    ASSERT_NE(panel, nullptr);
    Click(panel->GetButton(ToolFEPanel::kNew));
    EXPECT_TRUE(panel->GetNamePrompt()->IsShown());
    EXPECT_FALSE(panel->GetNameWarning()->IsShown());
    EXPECT_FALSE(panel->GetButton(ToolFEPanel::kAccept)->IsEnabled());
    Type(panel->GetNameField(), "Pennant");
    EXPECT_TRUE(panel->GetNameWarning()->IsShown());
    Type(panel->GetNameField(), "Blue Banner");
    EXPECT_TRUE(panel->GetButton(ToolFEPanel::kAccept)->IsEnabled());
    Click(panel->GetButton(ToolFEPanel::kAccept));
    const wxString saved = cdz::misc::GetFlagsDir(true) + "Blue Banner.flag";
    ASSERT_TRUE(wxFileExists(saved));
    EXPECT_NE(panel->GetFlagList()->FindString("Blue Banner"), wxNOT_FOUND);

    _prompts->AnswerFile(Picture("blue.png", wxColour(0, 0, 250)));
    Click(panel->GetButton(ToolFEPanel::kLoadTexture));
    Click(panel->GetButton(ToolFEPanel::kSave));
    EXPECT_TRUE(panel->GetUndoStack()->IsSaved());
    {
        Flag read;
        ASSERT_TRUE(read.LoadFlag(wxFileName(saved), true));
        EXPECT_EQ(read.GetName(), "Blue Banner");
        EXPECT_EQ(Centre(read.GetTexture()), wxColour(0, 0, 250));
        read.Unload();
    }
    const wxString junk = _pictures + "junk.flag";
    wxFile(junk, wxFile::write).Write("PK\x03\x04 damaged", 12);
    // A flag holding only its profile and materials, without the pictures every flag has.
    const wxString bare = _pictures + "bare.flag";
    {
        wxFFileOutputStream out(bare);
        wxZipOutputStream zip(out);
        const std::string profile = "<?xml version=\"1.0\"?>\n<FLAG NAME=\"Bare\"/>\n";
        const std::string material = "<?xml version=\"1.0\"?>\n<MATERIAL NUMMAPS=\"2\"/>\n";
        for (const auto& [name, text] : {std::pair{"Flag.flg", profile}, std::pair{"Flag.xrf", material},
                                         std::pair{"Pole.xrf", material}}) {
            zip.PutNextEntry(name);
            zip.Write(text.data(), text.size());
        }
        zip.Close();
    }
    wxArrayString flagFiles;
    wxDir::GetAllFiles(cdz::misc::GetFlagsDir(false), &flagFiles);
    for (const wxString& damaged : {junk, bare}) {
        SCOPED_TRACE(damaged);
        _prompts->AnswerFile(damaged);
        _prompts->AnswerMessage(wxOK);
        Click(panel->GetButton(ToolFEPanel::kImport));
        EXPECT_EQ(_prompts->Asked().back().message, "Importing Flag Failed!\nThe file '" +
                                                        wxFileName(damaged).GetFullName() +
                                                        "' is damaged or is not a Flag. Nothing was imported.");
        EXPECT_EQ(panel->GetCurrentFlag()->GetName(), "Blue Banner");
        EXPECT_EQ(Centre(panel->GetCurrentFlag()->GetTexture()), wxColour(0, 0, 250));
        wxArrayString filesNow;
        wxDir::GetAllFiles(cdz::misc::GetFlagsDir(false), &filesNow);
        EXPECT_EQ(filesNow, flagFiles);
        EXPECT_EQ(panel->GetFlagList()->FindString("Bare"), wxNOT_FOUND);
    }
    wxRemoveFile(saved);
}

// The flag editor's file buttons: export, the two refused imports, and a delete that
// keeps the user's exported file, each with its own words.
TEST_F(EquipmentEditors, FlagsAreExportedImportedAndDeleted) {
    auto* panel = Open<ToolFEPanel>(kFlagEditorTool);
    ASSERT_NE(panel, nullptr);
    Click(panel->GetButton(ToolFEPanel::kNew));
    Type(panel->GetNameField(), "Gold Banner");
    Click(panel->GetButton(ToolFEPanel::kAccept));
    const wxString saved = cdz::misc::GetFlagsDir(true) + "Gold Banner.flag";
    ASSERT_TRUE(wxFileExists(saved));

    const wxString away = cdz::misc::GetDocumentsDir(true) + "Away";
    wxFileName::Mkdir(away, 0777, wxPATH_MKDIR_FULL);
    _prompts->AnswerFile(away);
    _prompts->AnswerMessage(wxOK);
    Click(panel->GetButton(ToolFEPanel::kExport));
    EXPECT_EQ(_prompts->Asked().back().message, "Exporting Flag Successful!");
    const wxString exported = away + wxFileName::GetPathSeparator() + "Gold Banner.flag";
    ASSERT_TRUE(wxFileExists(exported));
    EXPECT_EQ(panel->GetCurrentFlag()->GetFileName().GetFullPath(), saved);

    _prompts->AnswerFile(saved);
    _prompts->AnswerMessage(wxOK);
    Click(panel->GetButton(ToolFEPanel::kImport));
    EXPECT_EQ(_prompts->Asked().back().message, "That flag is already in the system.");
    _prompts->AnswerFile(exported);
    _prompts->AnswerMessage(wxOK);
    Click(panel->GetButton(ToolFEPanel::kImport));
    EXPECT_EQ(_prompts->Asked().back().message, "A Flag with that name already exists, please change it.");
    EXPECT_TRUE(panel->GetNameWarning()->IsShown());

    _prompts->AnswerMessage(wxNO);
    Click(panel->GetButton(ToolFEPanel::kDelete));
    EXPECT_EQ(_prompts->Asked().back().message,
              "If you continue this Flag will be permanently Deleted.\nDo you wish to continue?");
    EXPECT_TRUE(wxFileExists(saved)) << "No keeps the flag";
    _prompts->AnswerMessage(wxYES);
    Click(panel->GetButton(ToolFEPanel::kDelete));
    EXPECT_TRUE(wxFileExists(exported));
    EXPECT_FALSE(wxFileExists(saved));
    EXPECT_EQ(panel->GetFlagList()->FindString("Gold Banner"), wxNOT_FOUND);
    EXPECT_NE(panel->GetCurrentFlag()->GetName(), "Gold Banner");
    wxRemoveFile(saved);
    wxFileName::Rmdir(away, wxPATH_RMDIR_RECURSIVE);
}

}  // namespace

// A drum set's picture covers the shell's part of the drum map; the strip below
// keeps the hardware's colours, and the cymbals show the picture as it is.
TEST(DrumMap, ThePictureWrapsTheShellAndTheHardwareKeepsItsCells) {
    Drum snare("Snare");
    wxImage picture(32, 32);
    picture.SetRGB(wxRect(0, 0, 32, 32), 10, 200, 30);
    const wxImage map = snare.MapImage(picture);
    ASSERT_EQ(map.GetWidth(), 512);
    ASSERT_EQ(map.GetHeight(), 512);
    EXPECT_EQ(wxColour(map.GetRed(100, 100), map.GetGreen(100, 100), map.GetBlue(100, 100)), wxColour(10, 200, 30));
    EXPECT_EQ(wxColour(map.GetRed(10, 500), map.GetGreen(10, 500), map.GetBlue(10, 500)), wxColour(240, 240, 236));
    Drum cymbals("Cymbals");
    EXPECT_EQ(cymbals.MapImage(picture).GetWidth(), 32);
}

namespace {
// The flag's cloth carries its own back faces: in the preview only the side that faces the
// camera shows. Drawn whole, the two sides fight over each pixel's depth and the back one,
// lit from behind, streaks the front with dark flecks.
TEST_F(EquipmentEditors, TheFlagPreviewShowsOneSideOfTheCloth) {
    auto* panel = Open<ToolFEPanel>(kFlagEditorTool);
    ASSERT_NE(panel, nullptr);
    Click(panel->GetButton(ToolFEPanel::kRemoveTexture));
    wxColourPickerCtrl* colour = panel->GetFlagColourPicker();
    colour->SetColour(wxColour(0, 255, 0));
    wxColourPickerEvent picked(colour, colour->GetId(), wxColour(0, 255, 0));
    colour->GetEventHandler()->ProcessEvent(picked);
    // Along each row of pixels, a step of more than 40 in green between two cloth pixels is a
    // fleck of the other side (both sides drawn: about 2,000 of them over some 27,000 pixels).
    int cloth = 0;
    int flecks = 0;
    int previous = -1;
    CountPixels([&](int r, int g, int b) {
        const bool green = g > r + 20 && g > b + 20;
        cloth += green ? 1 : 0;
        flecks += green && previous >= 0 && std::abs(previous - g) > 40 ? 1 : 0;
        previous = green ? g : -1;
        return false;
    });
    EXPECT_GT(cloth, 5000) << "the cloth is in view";
    EXPECT_LT(flecks, 50);
    _prompts->AnswerMessage(wxNO);
}
}  // namespace
