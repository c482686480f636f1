/*
 * Drives the new-show wizard as a user would, clicking, typing and choosing on its live pages, and
 * checks both the pages and the drill they produce. The fixture gives each of its tests a fresh
 * frame, a short equipment list and scripted answers for message and file boxes. A test hands
 * RunFrameWizard a callback that walks the pages with the Next, Back and Cancel helpers; results
 * needed after the wizard has closed travel out in captured locals. CurrentPage gives null when a
 * different page is showing, so a step that did not advance is noticed at the next page lookup. An
 * answer has to be queued before the click that raises its box, and the finished drill is read
 * back from the frame and from shared singletons.
 */
#include "WizardTestSupport.h"

#include "models/ModelControl.h"
#include "widgets/CdzTextCtrl.h"
#include "dialogs/NewDrillWizardSelections.h"
#include "dialogs/WizardCanvasSize.h"
#include "dialogs/WizardPerformerSections.h"
#include "dialogs/WizardProductionInfo.h"
#include "dialogs/WizardProductionSegments.h"
#include "dialogs/WizardStart.h"
#include "dialogs/WizardWardrobe.h"
#include "foundation/AdministrationSettings.h"
#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"
#include "forms/BullPen.h"
#include "performers/Performer.h"
#include "foundation/PerformerModels.h"
#include "widgets/myStaticText.h"
#include "widgets/wxSkinButton.h"
#include "timeline/DrillMediaCtrl.h"
#include "../timeline/MusicTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include "ChosenLanguage.h"
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/treectrl.h>
#include <wx/regex.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace {

using namespace cdz::test;

// Binary mode keeps the bytes as they are on disk, so two saved drills can be compared exactly. A
// file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const wxString& path) {
    std::ifstream in(path.ToStdString(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Numbers written with a decimal comma for as long as it lives: a locale of that one
// category, compiled into a private folder.
class CommaLocale {
public:
    // Writes a locale source that defines nothing but LC_NUMERIC, compiles it with localedef,
    // points LOCPATH at the folder and switches the numeric category to it. The -c option makes
    // localedef write its output in spite of warnings.
    CommaLocale() {
        const std::string dir = cdz::test::CurrentHome() + "/locales";
        const std::string source = dir + "/comma.src";
        wxFileName::Mkdir(dir, 0777, wxPATH_MKDIR_FULL);
        std::ofstream(source) << "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n";
        const std::string build =
            "localedef -c -f ANSI_X3.4-1968 -i '" + source + "' '" + dir + "/comma' >/dev/null 2>&1";
        // Negative only when the command could not be started at all. If the shell runs but
        // localedef is missing or fails, the code goes on, setlocale below returns null and
        // IsActive stays false.
        if (std::system(build.c_str()) < 0) return;
        const char* before = std::getenv("LOCPATH");
        // An unset LOCPATH and an empty one both leave _oldPath empty; this flag tells them apart.
        // The old value is copied into a string because setenv may invalidate the pointer that
        // getenv gave.
        _hadPath = before != nullptr;
        _oldPath = before != nullptr ? before : "";
        // Has to come before setlocale, which looks for "comma" in the folder named here.
        setenv("LOCPATH", dir.c_str(), 1);
        // A null argument only asks for the current name. The answer lives in a buffer that the
        // next setlocale call may overwrite, hence the copy.
        _old = std::setlocale(LC_NUMERIC, nullptr);
        _active = std::setlocale(LC_NUMERIC, "comma") != nullptr;
    }
    ~CommaLocale() {
        std::setlocale(LC_NUMERIC, _old.c_str());
        if (_hadPath) {
            setenv("LOCPATH", _oldPath.c_str(), 1);
        } else {
            unsetenv("LOCPATH");
        }
    }
    bool IsActive() const { return _active; }

private:
    std::string _old;
    std::string _oldPath;
    bool _hadPath = false;
    // True only after setlocale has accepted the compiled locale. The test that uses it skips
    // itself otherwise.
    bool _active = false;
};

// Each preset's name tells how many performers it makes.
TEST(EnsemblePresets, EachNameTellsItsTotal) {
    // The $ ties the match to the end of the label: "Drumline Small (6)" yields 6, while a number
    // elsewhere in a name is ignored.
    wxRegEx total("\\(([0-9]+)\\)$");
    for (const WizardPerformerSections::Preset& preset : WizardPerformerSections::GetPresets()) {
        // A preset without sections makes no performers, so its label need not carry a total.
        if (preset.sections.empty()) continue;
        ASSERT_TRUE(total.Matches(preset.label)) << preset.label;
        long named = 0;
        total.GetMatch(preset.label, 1).ToLong(&named);
        int sum = 0;
        // Each section is a pair of head count and equipment id. The sum covers the preset as
        // declared, whether or not equipment with those ids is loaded.
        for (const auto& [count, id] : preset.sections) sum += count;
        EXPECT_EQ(named, sum) << preset.label;
    }
}

// Fixture for the wizard tests. Its static helpers press the current page's own buttons instead of
// switching pages directly, so a page's checks run and can refuse the move. A failed ASSERT in a
// helper leaves only that helper and not the test, which is why tests look at the page again
// afterwards.
class NewDrillWizard : public ::testing::Test {
protected:
    void SetUp() override {
        frame = OpenStartupFrame(wxSize(980, 750), kFreshPerformers | kFreshTools);
        prompts = &ScriptedPrompts::Install();
        // Presets and AddGroup refer to equipment by the id that comes first; the last two fields
        // are the tree levels above the item, as in Percussion, Battery, Snare. Preset sections
        // whose id is not listed here are left out, so "Drumline Small (6)" gives only 2 + 1 + 1 =
        // 4 performers with this list.
        UseEquipment({{1801, "Snare", "Percussion", "Battery"},
                      {1802, "Tenors", "Percussion", "Battery"},
                      {1813, "Bass 2", "Percussion", "Bass Drums"},
                      {2005, "Flag", "Color Guard", "Equipment"},
                      {2030, "Rifle", "Color Guard", "Equipment"}});
        // The tests write drills and music straight into these folders, so they must exist first.
        // The FULL flag also creates missing parents and accepts a folder that is already there.
        wxFileName::Mkdir(cdz::misc::GetDrillsDir(false), 0777, wxPATH_MKDIR_FULL);
        wxFileName::Mkdir(cdz::misc::GetMusicDir(false), 0777, wxPATH_MKDIR_FULL);
    }
    void TearDown() override {
        ScriptedPrompts::Uninstall();
        CloseStartupFrame(frame);
        // Drops the settings object so that what one test sets in it, such as the last opened
        // drill, is not carried in memory into the next.
        GlobalSettings::DeleteInstance();
    }

    // Saves the current drill and returns the file's content, which turns "the drill is unchanged"
    // into one string comparison. Callers compare files of different names, so the saved text must
    // not depend on its own path. The check is an EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    std::string SavedDrill(const wxString& name) {
        const wxString path = cdz::misc::GetDrillsDir(true) + name;
        EXPECT_TRUE(frame->SaveDrl(path));
        return ReadAll(path);
    }

    // From the start page to step 1.
    static void StartNewShow(Wizard& wizard) {
        auto* start = CurrentPage<WizardStart>(wizard);
        ASSERT_NE(start, nullptr);
        Click(start->FindWindow(WizardStart::ID_NEW_SHOW));
    }
    // Presses Next, which on the last page is Finish. If the page refuses its input, it stays the
    // current page; after a successful Finish there is no current page.
    static void Next(Wizard& wizard) {
        auto* page = dynamic_cast<myWizardPageSimple*>(wizard.GetCurrentPage());
        ASSERT_NE(page, nullptr);
        Click(page->GetButtonNext());
    }
    // Presses Back, which can be refused just as Next can: the productions page checks its titles
    // in both directions.
    static void Back(Wizard& wizard) {
        auto* page = dynamic_cast<myWizardPageSimple*>(wizard.GetCurrentPage());
        ASSERT_NE(page, nullptr);
        Click(page->GetButtonBack());
    }
    // From the start page to step 3, the ensemble page.
    static WizardPerformerSections* ToEnsemble(Wizard& wizard) {
        StartNewShow(wizard);
        // Leaves the show information as it is, and the second Next accepts the default production
        // title. The result is null if either page refused, so callers check it before use.
        Next(wizard);
        Next(wizard);
        return CurrentPage<WizardPerformerSections>(wizard);
    }
    // Callbacks that do not finish the show end with this, so that the wizard is closed when they
    // return.
    static void Cancel(Wizard& wizard) {
        auto* page = dynamic_cast<myWizardPageSimple*>(wizard.GetCurrentPage());
        ASSERT_NE(page, nullptr);
        Click(page->GetButtonCancel());
    }

    // Opened in SetUp and handed back to CloseStartupFrame in TearDown. The wizard's result lands
    // in this frame's drill.
    DrillFrame* frame = nullptr;
    // Points at the installed instance and is not deleted here; Uninstall in TearDown ends its
    // use.
    ScriptedPrompts* prompts = nullptr;
};

// The whole road: show information, two productions with music, a preset and a
// section of the tree, a uniform, a custom canvas; the drill is laid out after Finish.
TEST_F(NewDrillWizard, FinishBuildsTheDrillFromEveryStep) {
    // A real sound file, because its path has to survive into the finished drill and reach the
    // media control. The second production gets a path to a missing file for contrast.
    const wxString music = cdz::misc::GetMusicDir(true) + "opener.wav";
    ASSERT_TRUE(WriteToneWav(music, 400));
    // The flag section is dressed from the female model's uniforms, so the two profiles go into
    // that model's folder. They are the two entries its attire list shows later.
    ModelGroup* guard = ModelControl::Instance()->GetModelGroup(PerformerModels::kFemaleModelName);
    ASSERT_NE(guard, nullptr);
    const wxString uniforms = guard->GetUniformsDirectory(true);
    wxFileName::Mkdir(uniforms, 0777, wxPATH_MKDIR_FULL);
    for (const char* name : {"Silk", "Cadenzia"}) {
        // The stream is a temporary that closes at the end of this statement. Both files are
        // therefore complete on disk when LoadUniformProfiles reads the folder.
        std::ofstream((uniforms + name + ".uni").ToStdString())
            << "Directory = " << name << "/\nName = " << name << "\n";
    }
    guard->LoadUniformProfiles();
    // Set inside the callback and read after it. An ASSERT that fails in the callback returns from
    // the callback alone, and this then stays false.
    bool finished = false;

    RunFrameWizard(frame, *prompts, [&](Wizard& wizard) {
        StartNewShow(wizard);
        auto* info = CurrentPage<WizardProductionInfo>(wizard);
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->GetButtonBack()->IsEnabled());
        info->GetTextTitle()->SetValue("Autumn Show");
        info->GetTextEnsemble()->SetValue("Central High");
        info->GetTextWriter()->SetValue("R. Writer");
        info->GetTextNotes()->SetValue("first draft");
        Next(wizard);

        auto* productions = CurrentPage<WizardProductionSegments>(wizard);
        ASSERT_NE(productions, nullptr);
        EXPECT_EQ(productions->GetTitleBox(0)->GetValue(), "Song1");
        // Up to three rows and back to two: the new row gets the next default title, "Song3", and
        // shrinking takes rows off the end, so "Song2" is still there for the check after Finish.
        SpinTo(productions->GetSpinCount(), 3);
        EXPECT_EQ(productions->GetRowCount(), 3);
        EXPECT_EQ(productions->GetTitleBox(2)->GetValue(), "Song3");
        SpinTo(productions->GetSpinCount(), 2);
        EXPECT_EQ(productions->GetRowCount(), 2);
        productions->GetTitleBox(0)->SetValue("Opener");
        // Queued before the click, since the file dialog is answered the moment it opens.
        prompts->AnswerFile(music);
        Click(productions->GetBrowseButton(0));
        EXPECT_EQ(productions->GetMusicBox(0)->GetValue(), music);
        // The page accepts a path to a missing file. After Finish the second production has an
        // empty music path instead.
        productions->GetMusicBox(1)->SetValue("/no/such/ballad.wav");
        Next(wizard);

        auto* ensemble = CurrentPage<WizardPerformerSections>(wizard);
        ASSERT_NE(ensemble, nullptr);
        Choose(ensemble->GetChoicePreset(), "Drumline Small (6)");
        // 2 snares, 1 tenor and one bass of the five; the others have no equipment here.
        ASSERT_EQ(ensemble->GetList()->GetCount(), 3u);
        EXPECT_EQ(ensemble->GetList()->GetString(0), "2  Snare");
        // One more snare section from the tree, and a guard section.
        wxTreeCtrl* tree = ensemble->GetTree();
        EXPECT_FALSE(ensemble->GetButtonAdd()->IsEnabled());
        wxTreeItemIdValue cookie;
        // Walks down first children: root, Percussion, Battery, Snare. One cookie serves all three
        // calls because GetFirstChild starts it afresh each time.
        const wxTreeItemId percussion = tree->GetFirstChild(tree->GetRootItem(), cookie);
        const wxTreeItemId battery = tree->GetFirstChild(percussion, cookie);
        const wxTreeItemId snare = tree->GetFirstChild(battery, cookie);
        ASSERT_EQ(tree->GetItemText(snare), "Snare");
        tree->SelectItem(battery);
        // Battery is a heading and not an instrument, so selecting it must leave Add disabled;
        // only a selection that can become a section enables it.
        EXPECT_FALSE(ensemble->GetButtonAdd()->IsEnabled());
        tree->SelectItem(snare);
        EXPECT_TRUE(ensemble->GetButtonAdd()->IsEnabled());
        SpinTo(ensemble->GetSpinAdd(), 2);
        Click(ensemble->GetButtonAdd());
        // Adds by id without going through the tree. The rows are now 2 Snare, 1 Tenors, 1 Bass 2,
        // 2 Snare and 3 Flag, an order the wardrobe page and the performer list both follow.
        ensemble->AddGroup(2005, 3);
        ASSERT_EQ(ensemble->GetList()->GetCount(), 5u);
        Next(wizard);

        auto* wardrobe = CurrentPage<WizardWardrobe>(wizard);
        ASSERT_NE(wardrobe, nullptr);
        ASSERT_EQ(wardrobe->GetGroupList()->GetCount(), 5u);
        // A row reads count, name, colon, two spaces, uniform. Row 4 is the flag section, added
        // last.
        EXPECT_EQ(wardrobe->GetGroupList()->GetString(4), "3 Flag:  Cadenzia");
        SelectRows(wardrobe->GetGroupList(), {4});
        ASSERT_EQ(wardrobe->GetAttireList()->GetCount(), 2u);
        EXPECT_EQ(wardrobe->GetAttireList()->GetStringSelection(), "Cadenzia");
        wardrobe->GetAttireList()->SetStringSelection("Silk");
        // Apply changes the selected rows only: row 4 turns to Silk while row 0 keeps Cadenzia.
        Click(wardrobe->FindWindow(WizardWardrobe::ID_APPLY));
        EXPECT_EQ(wardrobe->GetGroupList()->GetString(4), "3 Flag:  Silk");
        EXPECT_EQ(wardrobe->GetGroupList()->GetString(0), "2 Snare:  Cadenzia");
        Next(wizard);

        auto* canvas = CurrentPage<WizardCanvasSize>(wizard);
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->GetFieldType(), 417);
        // The width cannot be edited under the field type the page opens with. Choosing
        // "Winterguard" unlocks the box and fills in that preset's 90.
        EXPECT_FALSE(canvas->GetTextWide()->IsEnabled());
        Choose(canvas->GetChoicePreset(), "Winterguard");
        EXPECT_TRUE(canvas->GetTextWide()->IsEnabled());
        EXPECT_EQ(canvas->GetTextWide()->GetValue(), "90");
        // Only the width is changed. The depth stays at the preset's value, which the ratio check
        // after Finish relies on.
        canvas->GetTextWide()->SetValue("100");
        canvas->GetTextMinorWide()->SetValue("4.5");
        Next(wizard);  // refused: a minor division is a whole number
        EXPECT_EQ(wizard.GetCurrentPage(), canvas);
        canvas->GetTextMinorWide()->SetValue("2");
        Next(wizard);  // Finish
        // Finish leaves the wizard without a current page, whereas a refusal would leave the
        // canvas page showing as it did above.
        finished = wizard.GetCurrentPage() == nullptr;
    });
    EXPECT_TRUE(finished);

    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    // The terms follow the section rows: snares, tenors, bass, second snares, flags, nine in all.
    // Performers are stored in that order, so indexes 0 and 1 are the first snares, 4 and 5 the
    // second ones, and 6 to 8 the flags.
    ASSERT_EQ(performers->GetPerformerCount(), 2 + 1 + 1 + 2 + 3);
    const auto& list = PerformerListSingleton::GetPerformerList();
    // The second snare section goes on with the first one's numbers.
    EXPECT_EQ(list[0]->GetTag(), "S1");
    EXPECT_EQ(list[1]->GetTag(), "S2");
    EXPECT_EQ(list[4]->GetTag(), "S3");
    EXPECT_EQ(list[5]->GetTag(), "S4");
    EXPECT_EQ(list[0]->GetInstrument(), "Snare");
    EXPECT_EQ(list[6]->GetInstrument(), "Flag");
    EXPECT_EQ(list[6]->GetUniform(), "Silk");
    EXPECT_EQ(list[0]->GetUniform(), "Cadenzia");
    // Each section waits in the staging area on a form of its own.
    EXPECT_EQ(FieldView::Get().GetBullPen()->GetForms().size(), 5u);

    ProductionInfo& production = frame->GetProductionInfo();
    EXPECT_EQ(production.GetName(), "Autumn Show");
    EXPECT_EQ(production.GetEnsemble(), "Central High");
    EXPECT_EQ(production.GetNotes(), "first draft");
    ASSERT_EQ(production.GetSegmentCount(), 2);
    EXPECT_EQ(production.GetSegmentAt(0)->GetTitle(), "Opener");
    EXPECT_EQ(production.GetSegmentAt(1)->GetTitle(), "Song2");
    // The writer was typed once, on the show information page, and is passed on to the productions
    // made from it.
    EXPECT_EQ(production.GetSegmentAt(1)->GetWriter(), "R. Writer");
    EXPECT_EQ(production.GetSegmentAt(0)->GetMusicPath(), music);
    EXPECT_TRUE(production.GetSegmentAt(1)->GetMusicPath().empty());
    // The first production's music is the one loaded for playing.
    EXPECT_EQ(DrillMediaCtrl::Instance()->GetFileName(), music);

    const FieldSettings& field = FieldView::Get().GetFieldSettings();
    EXPECT_EQ(field.GetFieldType(), 419);
    // Compares proportions, so the units of the stored halves do not matter: a typed width of 100
    // over the preset depth of 60 gives about 1.667.
    EXPECT_NEAR(field.GetHalfWidth() / field.GetHalfDepth(), 100.0 / 60.0, 1e-4);
    EXPECT_EQ(field.GetDivisions(0), 2);
    EXPECT_EQ(DrillSetListSingleton::GetInstance()->GetNumberOfSets(), 1);
}

// "Select one or more Groups": several groups take a uniform at once, and Apply To All
// dresses every group, the guard (the other body model) in its own uniform of that name.
TEST_F(NewDrillWizard, TheWardrobeDressesSeveralGroupsAndApplyToAllDressesEveryGroup) {
    // Both body models get the same three names, because a section takes the uniform from its own
    // model's folder. With Velvet in one folder only, Apply To All could not dress both kinds of
    // section.
    for (const wxString& model : {PerformerModels::kMaleModelName, PerformerModels::kFemaleModelName}) {
        ModelGroup* group = ModelControl::Instance()->GetModelGroup(model);
        ASSERT_NE(group, nullptr);
        const wxString uniforms = group->GetUniformsDirectory(true);
        wxFileName::Mkdir(uniforms, 0777, wxPATH_MKDIR_FULL);
        for (const char* name : {"Cadenzia", "Silk", "Velvet"}) {
            std::ofstream((uniforms + name + ".uni").ToStdString())
                << "Directory = " << name << "/\nName = " << name << "\n";
        }
        group->LoadUniformProfiles();
    }
    RunFrameWizard(frame, *prompts, [&](Wizard& wizard) {
        StartNewShow(wizard);
        Next(wizard);
        Next(wizard);
        auto* ensemble = CurrentPage<WizardPerformerSections>(wizard);
        ASSERT_NE(ensemble, nullptr);
        // Rows 0 to 3 become Snare, Tenors, Flag and Rifle, with 4 + 2 + 3 + 2 = 11 performers,
        // the count checked after Finish.
        ensemble->AddGroup(1801, 4);
        ensemble->AddGroup(1802, 2);
        ensemble->AddGroup(2005, 3);
        ensemble->AddGroup(2030, 2);
        Next(wizard);
        auto* wardrobe = CurrentPage<WizardWardrobe>(wizard);
        ASSERT_NE(wardrobe, nullptr);
        wxListBox* groups = wardrobe->GetGroupList();
        ASSERT_EQ(groups->GetCount(), 4u);

        // One percussion row and one guard row, so the selection spans both body models, with an
        // unselected row between and after them.
        SelectRows(groups, {0, 2});
        wxArrayInt picked;
        // Without this check a list that holds a single selection would only show up later as a
        // wrong uniform on one of the rows.
        ASSERT_EQ(groups->GetSelections(picked), 2) << "the list keeps one group only";
        ASSERT_EQ(wardrobe->GetAttireList()->GetCount(), 3u);
        wardrobe->GetAttireList()->SetStringSelection("Silk");
        Click(wardrobe->FindWindow(WizardWardrobe::ID_APPLY));
        EXPECT_EQ(groups->GetString(0), "4 Snare:  Silk");
        EXPECT_EQ(groups->GetString(1), "2 Tenors:  Cadenzia");
        EXPECT_EQ(groups->GetString(2), "3 Flag:  Silk");
        EXPECT_EQ(groups->GetString(3), "2 Rifle:  Cadenzia");

        // Only the Tenors row is selected, so Velvet on the other three can come from nothing but
        // Apply To All.
        SelectRows(groups, {1});
        wardrobe->GetAttireList()->SetStringSelection("Velvet");
        Click(wardrobe->FindWindow(WizardWardrobe::ID_APPLY_TO_ALL));
        for (unsigned row = 0; row < groups->GetCount(); ++row) {
            EXPECT_TRUE(groups->GetString(row).EndsWith(":  Velvet")) << groups->GetString(row);
        }
        Next(wizard);
        Next(wizard);  // Finish
    });
    const auto& list = PerformerListSingleton::GetPerformerList();
    ASSERT_EQ(list.size(), 11u);
    for (const auto& performer : list) {
        EXPECT_EQ(performer->GetUniform(), "Velvet") << performer->GetInstrument();
    }
}

// Cancel on any page, after typing and choosing there, leaves the drill as it was.
TEST_F(NewDrillWizard, CancelOnEveryPageLeavesTheDrillUnchanged) {
    // Gives the drill one performer and a name of its own, so that a leak from a cancelled wizard
    // would show in the saved text, the name or the count.
    PerformerListSingleton::GetInstance()->AddNewPerformer(1.0f, 2.0f, PerformerModels::kMaleModelName);
    frame->GetProductionInfo().SetName("Kept");
    const std::string before = SavedDrill("before.drl");
    // The value is the step on which Cancel is pressed, with 0 for the start page. For 4, three
    // Next clicks lead from step 1 to the wardrobe, and the drumline has been chosen on step 3
    // along the way.
    for (int pages = 0; pages <= 5; ++pages) {
        bool cancelled = false;
        RunFrameWizard(frame, *prompts, [&](Wizard& wizard) {
            if (pages == 0) {
                Click(CurrentPage<WizardStart>(wizard)->GetButtonCancel());
            } else {
                StartNewShow(wizard);
                CurrentPage<WizardProductionInfo>(wizard)->GetTextTitle()->SetValue("Other");
                for (int step = 1; step < pages; ++step) {
                    if (auto* ensemble = CurrentPage<WizardPerformerSections>(wizard)) {
                        Choose(ensemble->GetChoicePreset(), "Drumline Small (6)");
                    }
                    if (auto* canvas = CurrentPage<WizardCanvasSize>(wizard)) {
                        Choose(canvas->GetChoicePreset(), "Pro Football");
                    }
                    Next(wizard);
                }
                Cancel(wizard);
            }
            // Both halves matter: the wizard must be closed, and it must report a cancel, not a
            // finish.
            cancelled = !wizard.IsShown() && wizard.GetReturnCode() == wxID_CANCEL;
        });
        EXPECT_TRUE(cancelled) << "page " << pages;
        EXPECT_EQ(SavedDrill("after.drl"), before) << "page " << pages;
        EXPECT_EQ(frame->GetProductionInfo().GetName(), "Kept");
        EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 1);
    }
}

// Finishing a new show over a drill with unsaved work asks first, as New does: Cancel keeps the
// drill as it was, No lets the new show replace it.
TEST_F(NewDrillWizard, FinishingOverUnsavedWorkAsksToSaveFirst) {
    PerformerListSingleton::GetInstance()->AddNewPerformer(1.0f, 2.0f, PerformerModels::kMaleModelName);
    frame->GetProductionInfo().SetName("Kept");
    // A precondition: with nothing unsaved there would be no question to count, and the test would
    // prove nothing about it.
    ASSERT_TRUE(frame->HasUnsavedChanges());
    // The save question is still expected after this snapshot, so SaveDrl by itself must not clear
    // the unsaved state.
    const std::string before = SavedDrill("before.drl");
    // Runs the wizard from start to Finish with the drumline preset and default values elsewhere.
    // The wizard has no current page afterwards in both runs, even when the save question is
    // answered with Cancel; the answer decides only whether the drill is replaced.
    auto finishNewShow = [this] {
        RunFrameWizard(frame, *prompts, [](Wizard& wizard) {
            auto* ensemble = ToEnsemble(wizard);
            ASSERT_NE(ensemble, nullptr);
            Choose(ensemble->GetChoicePreset(), "Drumline Small (6)");
            Next(wizard);
            Next(wizard);
            Next(wizard);  // Finish
            EXPECT_EQ(wizard.GetCurrentPage(), nullptr);
        });
    };

    auto saveQuestions = [this] {
        // Counts over the whole record of prompts, so the total grows from run to run: 1 after the
        // first, 2 after the second. Only the opening words of the message are compared.
        return std::count_if(prompts->Asked().begin(), prompts->Asked().end(), [](const auto& asked) {
            return asked.message.StartsWith("Warning: Some changes have not been saved,");
        });
    };
    // Must be queued before finishNewShow, which raises the question while it runs.
    prompts->AnswerMessage(wxCANCEL);
    finishNewShow();
    EXPECT_EQ(saveQuestions(), 1);
    EXPECT_EQ(SavedDrill("after.drl"), before);
    EXPECT_EQ(frame->GetProductionInfo().GetName(), "Kept");
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 1);

    prompts->AnswerMessage(wxNO);
    finishNewShow();
    EXPECT_EQ(saveQuestions(), 2);
    // 2 snares, 1 tenor and 1 bass. A count of 5 would mean that the old performer had survived
    // beside the new ones.
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 4);
}

// Each step's instructions show whole in their box (the toolkit cuts off what overflows it),
// and the canvas preset's choice box is as tall as the toolkit draws one.
TEST_F(NewDrillWizard, EveryStepShowsItsWholeInstructions) {
    RunFrameWizard(frame, *prompts, [&](Wizard& wizard) {
        StartNewShow(wizard);
        for (int step = 1; step <= 5; ++step) {
            auto* page = dynamic_cast<myWizardPageSimple*>(wizard.GetCurrentPage());
            ASSERT_NE(page, nullptr);
            myStaticText* box = page->GetInstructions();
            ASSERT_NE(box, nullptr);
            wxClientDC dc(box);
            // The context has to measure in the box's own font, or the extents would belong to
            // other letters than those on the page.
            dc.SetFont(box->GetFont());
            wxCoord width = 0, height = 0;
            // Breaks lines only where the label holds a line break. A text that was not wrapped to
            // the box beforehand shows up as too wide.
            dc.GetMultiLineTextExtent(box->GetLabel(), &width, &height);
            EXPECT_LE(width, box->GetSize().x) << "step " << step;
            EXPECT_LE(height, box->GetSize().y) << "step " << step;
            // Also proves that the previous Next really advanced, since the number must match the
            // loop.
            EXPECT_TRUE(box->GetLabel().StartsWith(wxString::Format("Step %d:", step))) << box->GetLabel();
            if (CurrentPage<WizardProductionSegments>(wizard) != nullptr) {
                // The instructions call the rows what the page's own labels call them.
                EXPECT_TRUE(box->GetLabel().Contains("number of Productions")) << box->GetLabel();
                EXPECT_FALSE(box->GetLabel().Contains("Segment")) << box->GetLabel();
            }
            if (auto* canvas = CurrentPage<WizardCanvasSize>(wizard)) {
                wxChoice* preset = canvas->GetChoicePreset();
                EXPECT_GE(preset->GetSize().y, preset->GetBestSize().y);
            }
            // On step 5 Next would be Finish and build a drill, so the walk stops there and
            // cancels.
            if (step < 5) {
                Next(wizard);
            }
        }
        Cancel(wizard);
    });
}

// Back and Next both store the page; titles must be unique and not blank, on either way out.
TEST_F(NewDrillWizard, BackKeepsWhatWasTypedAndTitlesAreChecked) {
    RunFrameWizard(frame, *prompts, [&](Wizard& wizard) {
        StartNewShow(wizard);
        CurrentPage<WizardProductionInfo>(wizard)->GetTextTitle()->SetValue("Typed");
        Back(wizard);
        ASSERT_NE(CurrentPage<WizardStart>(wizard), nullptr);
        // Back has already written the title into the wizard's shared selections, although the
        // page was left backwards. Starting the show again fills the page from them instead of
        // from blanks.
        EXPECT_EQ(wizard.GetSelections()->GetProductionInfo().GetName(), "Typed");
        StartNewShow(wizard);
        EXPECT_EQ(CurrentPage<WizardProductionInfo>(wizard)->GetTextTitle()->GetValue(), "Typed");
        Next(wizard);

        auto* productions = CurrentPage<WizardProductionSegments>(wizard);
        // The rows start as "Song1" and "Song2", so renaming the second to "Song1" makes the
        // duplicate.
        SpinTo(productions->GetSpinCount(), 2);
        productions->GetTitleBox(1)->SetValue("Song1");
        prompts->AnswerMessage(wxOK);
        Back(wizard);
        // The refused page is still current, so the pointer taken earlier stays in use below.
        EXPECT_EQ(wizard.GetCurrentPage(), productions);
        EXPECT_EQ(prompts->Asked().back().message, "One or more Production Titles are the same.\nThey must all be unique.");
        // The blank title is tried with Next and the duplicate with Back, so a refusal is seen in
        // each direction.
        productions->GetTitleBox(1)->SetValue("");
        prompts->AnswerMessage(wxOK);
        Next(wizard);
        EXPECT_EQ(wizard.GetCurrentPage(), productions);
        EXPECT_EQ(prompts->Asked().back().message, "One or more Production Titles are blank.\nThey must all have a Name.");
        productions->GetTitleBox(1)->SetValue("song1");  // another case passes
        Next(wizard);
        EXPECT_NE(CurrentPage<WizardPerformerSections>(wizard), nullptr);
        Cancel(wizard);
    });
}

// The start page loads the last drill and closes the wizard without applying anything.
TEST_F(NewDrillWizard, StartPageLoadsTheLastDrill) {
    PerformerListSingleton::GetInstance()->AddNewPerformer(1.0f, 2.0f, PerformerModels::kMaleModelName);
    const wxString path = cdz::misc::GetDrillsDir(true) + "Opener.drl";
    ASSERT_TRUE(frame->SaveDrl(path));
    // Set before the wizard opens, because the start page builds its "load last" label from this
    // path.
    GlobalSettings::Instance()->GetAdministrationSettings()->SetLastOpenedDrill(path);
    // Empties the drill, so the one performer counted at the end can only have come from the
    // loaded file.
    frame->NewDrill();
    ASSERT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 0);
    RunFrameWizard(frame, *prompts, [&](Wizard& wizard) {
        auto* start = CurrentPage<WizardStart>(wizard);
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->GetLoadLastLabel(), "Load \"Opener.drl\"");
        // Cancelling the file dialog keeps the wizard open.
        prompts->AnswerFile(wxEmptyString);
        Click(start->FindWindow(WizardStart::ID_LOAD));
        EXPECT_EQ(wizard.GetCurrentPage(), start);
        prompts->AnswerMessage(wxNO);  // no show file beside the drill: do not look for one
        Click(start->FindWindow(WizardStart::ID_LOAD_LAST));
        // Loading closes the wizard by itself, so this callback needs no Cancel.
        EXPECT_FALSE(wizard.IsShown());
    });
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 1);
    EXPECT_EQ(frame->GetTitle(), "Cadenzia ~ Opener.drl");
}

// "Visit us Online" without a browser tells the user the address; the wizard stays.
TEST_F(NewDrillWizard, VisitUsOnlineWithoutABrowserShowsTheAddress) {
    RunFrameWizard(frame, *prompts, [&](Wizard& wizard) {
        auto* start = CurrentPage<WizardStart>(wizard);
        ASSERT_NE(start, nullptr);
        // Taken before the click, so that the check below counts only the message this click
        // brings up.
        const size_t asked = prompts->Asked().size();
        prompts->AnswerMessage(wxOK);
        Click(start->FindWindow(WizardStart::ID_VISIT_ONLINE));
        // The recorded page shows that opening it was attempted as well as the message being
        // shown.
        EXPECT_EQ(prompts->OpenedPages(), (std::vector<wxString>{"https://www.cadenzia.app"}));
        ASSERT_EQ(prompts->Asked().size(), asked + 1);
        EXPECT_TRUE(prompts->Asked().back().message.Contains("https://www.cadenzia.app"));
        EXPECT_EQ(wizard.GetCurrentPage(), start);
        Click(start->GetButtonCancel());
    });
}

// With no last drill in the settings the button keeps a general label that names no file, and it
// is disabled because there is nothing to load.
TEST_F(NewDrillWizard, WithoutARecentDrillLoadLastIsDisabled) {
    RunFrameWizard(frame, *prompts, [&](Wizard& wizard) {
        auto* start = CurrentPage<WizardStart>(wizard);
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->GetLoadLastLabel(), "Load last opened Production");
        EXPECT_FALSE(start->FindWindow(WizardStart::ID_LOAD_LAST)->IsEnabled());
        Click(start->GetButtonCancel());
    });
}

// The ensemble page names instruments as people read them (their stored names stay), keeps
// a running total, gives its lists the page's height, and the labels it leads to never repeat.
TEST_F(NewDrillWizard, TheEnsemblePageReadsWellAndItsLabelsNeverRepeat) {
    // Replaces the fixture's list with stored names in their raw form and with all three basses
    // the preset asks for. The drumline is now complete: five rows, 2 + 1 + 1 + 1 + 1 = 6
    // performers.
    UseEquipment({{1801, "snare", "Percussion", "Battery"},
                  {1802, "tenorDrums", "Percussion", "Battery"},
                  {1813, "bass24", "Percussion", "Battery"},
                  {1814, "bass26", "Percussion", "Battery"},
                  {1815, "bass28", "Percussion", "Battery"},
                  {2005, "Flag", "Color Guard", "Equipment"},
                  {2030, "Rifle", "Color Guard", "Equipment"}});
    bool finished = false;
    RunFrameWizard(frame, *prompts, [&](Wizard& wizard) {
        StartNewShow(wizard);
        Next(wizard);
        Next(wizard);
        auto* ensemble = CurrentPage<WizardPerformerSections>(wizard);
        ASSERT_NE(ensemble, nullptr);
        EXPECT_EQ(ensemble->GetTotalText(), "Total Performers: 0");
        Choose(ensemble->GetChoicePreset(), "Drumline Small (6)");
        ASSERT_EQ(ensemble->GetList()->GetCount(), 5u);
        // The shown name is split at capitals and digits and capitalised: "tenorDrums" becomes
        // "Tenor Drums" and "bass24" becomes "Bass 24".
        EXPECT_EQ(ensemble->GetList()->GetString(1), "1  Tenor Drums");
        EXPECT_EQ(ensemble->GetList()->GetString(2), "1  Bass 24");
        EXPECT_EQ(ensemble->GetTotalText(), "Total Performers: 6");
        ensemble->AddGroup(2005, 3);
        ensemble->AddGroup(2030, 2);
        // 6 from the preset, 3 flags and 2 rifles.
        EXPECT_EQ(ensemble->GetTotalText(), "Total Performers: 11");
        ensemble->GetList()->SetSelection(0);
        // Changes the selected row 0 from 2 snares to 4, which takes the total from 11 to 13.
        SpinTo(ensemble->GetSpinCount(), 4);
        EXPECT_EQ(ensemble->GetTotalText(), "Total Performers: 13");
        // A band's fifteen sections show without scrolling: the list takes the page's height.
        EXPECT_GE(ensemble->GetList()->GetSize().y, 2 * 110);
        EXPECT_GE(ensemble->GetTree()->GetSize().y, 2 * 110);
        Next(wizard);
        Next(wizard);
        Next(wizard);  // Finish
        finished = wizard.GetCurrentPage() == nullptr;
    });
    ASSERT_TRUE(finished);
    std::set<std::string> tags;
    // A multiset keeps duplicates, so a label given to two basses would appear twice in the
    // comparison instead of merging into one.
    std::multiset<std::string> bass;
    for (const auto& performer : PerformerListSingleton::GetPerformerList()) {
        if (performer->GetInstrument().StartsWith("bass")) bass.insert(performer->GetTag());
        // insert reports false in its second value when the label is already in the set.
        EXPECT_TRUE(tags.insert(performer->GetTag()).second) << "label repeated: " << performer->GetTag();
    }
    // The three bass sections have one performer each, yet they share a letter and continue one
    // count across sections.
    EXPECT_EQ(bass, (std::multiset<std::string>{"D1", "D2", "D3"}));
    // Row 0 was raised to 4 snares, which take indexes 0 to 3, so index 4 is the tenor player.
    EXPECT_EQ(PerformerListSingleton::GetPerformerList()[4]->GetInstrument(), "tenorDrums") << "stored as before";
}

// A number typed in the Add box and straight to Add, before the box has taken it (no Enter,
// no pause, no event yet): one Add adds what the box shows.
TEST_F(NewDrillWizard, AddTakesTheCountTypedInItsBox) {
    RunFrameWizard(frame, *prompts, [&](Wizard& wizard) {
        auto* ensemble = ToEnsemble(wizard);
        ASSERT_NE(ensemble, nullptr);
        wxTreeCtrl* tree = ensemble->GetTree();
        wxTreeItemIdValue cookie;
        const wxTreeItemId battery = tree->GetFirstChild(tree->GetFirstChild(tree->GetRootItem(), cookie), cookie);
        tree->SelectItem(tree->GetFirstChild(battery, cookie));
        // The order of the cases matters. Each starts from the count the previous one left: "x"
        // gives 500 only because "700" was cut to 500 just before.
        const struct {
            const char* typed;
            const char* row;
            const char* shown;
        } cases[] = {
            {"4", "4  Snare", "4"},
            {"700", "500  Snare", "500"},  // the box's upper bound
            {"x", "500  Snare", "500"},    // no number: the count in force
        };
        for (const auto& typed : cases) {
            // ChangeValue sets the text without sending a text event, so the spin box has not been
            // told of the new number when Add is clicked.
            ensemble->GetSpinAdd()->GetTextCtrl()->ChangeValue(typed.typed);
            const unsigned rows = ensemble->GetList()->GetCount();
            Click(ensemble->GetButtonAdd());
            ASSERT_EQ(ensemble->GetList()->GetCount(), rows + 1) << typed.typed;
            // New sections go to the end of the list, so the old row count is the index of the new
            // row.
            EXPECT_EQ(ensemble->GetList()->GetString(rows).utf8_string(), typed.row) << typed.typed;
            EXPECT_EQ(ensemble->GetSpinAdd()->GetTextCtrl()->GetValue().utf8_string(), typed.shown) << typed.typed;
        }
        Cancel(wizard);
    });
}

// A band's many sections: the wardrobe's list opens at its top, its first row in sight and chosen.
TEST_F(NewDrillWizard, TheWardrobeOpensWithItsFirstGroupInSight) {
    RunFrameWizard(frame, *prompts, [&](Wizard& wizard) {
        auto* ensemble = ToEnsemble(wizard);
        ASSERT_NE(ensemble, nullptr);
        // Sixteen rows, flags for odd numbers and snares for even ones, to make the wardrobe list
        // longer than one page of it.
        for (int i = 1; i <= 16; ++i) ensemble->AddGroup(i % 2 == 0 ? 1801 : 2005, i);
        Next(wizard);
        auto* wardrobe = CurrentPage<WizardWardrobe>(wizard);
        ASSERT_NE(wardrobe, nullptr);
        wxListBox* groups = wardrobe->GetGroupList();
        ASSERT_EQ(groups->GetCount(), 16u);
        // Lets pending painting and events run, so that the scroll position read below is the
        // settled one.
        wizard.Update();
        wxTheApp->Yield(true);
        // If all the rows fitted, the top row would be 0 in any case and the check after this
        // would prove nothing.
        ASSERT_LT(groups->GetCountPerPage(), 16) << "the list scrolls";
        EXPECT_EQ(groups->GetTopItem(), 0);
        EXPECT_TRUE(groups->IsSelected(0));
        Cancel(wizard);
    });
}

// Under a locale that writes a decimal comma the canvas page still takes its own presets.
TEST_F(NewDrillWizard, TheCanvasPageReadsItsPresetsUnderACommaLocale) {
    // Declared before the wizard runs and alive until the test ends, so the pages are both filled
    // and read under the comma locale.
    CommaLocale comma;
    if (!comma.IsActive()) GTEST_SKIP() << "no locale compiler on this machine";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    bool finished = false;
    RunFrameWizard(frame, *prompts, [&](Wizard& wizard) {
        StartNewShow(wizard);
        // Four Next clicks lead from step 1 to step 5 on default values; an ensemble without
        // sections is accepted.
        for (int step = 1; step < 5; ++step) Next(wizard);
        auto* canvas = CurrentPage<WizardCanvasSize>(wizard);
        ASSERT_NE(canvas, nullptr);
        Choose(canvas->GetChoicePreset(), "MB - Perfect College");
        // The preset is written with a point whatever the locale says. Reading it back must ignore
        // the locale too, since a locale-bound conversion would stop at the point and see only
        // 157.
        EXPECT_EQ(canvas->GetTextDeep()->GetValue(), "157.5");
        Next(wizard);  // Finish
        finished = wizard.GetCurrentPage() == nullptr;
        // A refused Finish leaves the wizard open. Cancelling closes it, and the check after the
        // callback then reports the failure.
        if (!finished) Cancel(wizard);
    });
    EXPECT_TRUE(finished) << "the page refused \"157.5\" and \"7.5\"";
}

// In German the buttons of every page are wide enough for their longer labels
// ("Abbrechen", "Durchsuchen", "Hinzufügen", "Fertigstellen").
TEST_F(NewDrillWizard, EveryButtonHoldsItsGermanLabel) {
    // Chosen before the wizard opens, so that its pages are built with German texts.
    const ChosenLanguage german(*prompts, "German");
    ASSERT_TRUE(german.IsChosen());
    // Collects the labels that were actually measured. Without it the test would also pass if no
    // button had been found.
    std::set<wxString> seen;
    // Every shown skinned button under the window is at least as wide as its label.
    std::function<void(wxWindow*, const wxString&)> check = [&](wxWindow* window, const wxString& where) {
        // Goes down through all children, because buttons may sit inside panels and not directly
        // on the page. The function is held in a std::function so that it can call itself.
        for (wxWindow* child : window->GetChildren()) {
            auto* button = dynamic_cast<wxSkinButton*>(child);
            // A hidden button, or one without a label, shows no text that could be cut off.
            if (button != nullptr && button->IsShown() && !button->GetLabel().empty()) {
                EXPECT_GE(button->GetSize().x, LabelWidth(button)) << where << ": " << button->GetLabel();
                seen.insert(button->GetLabel());
            }
            check(child, where);
        }
    };
    RunFrameWizard(frame, *prompts, [&](Wizard& wizard) {
        check(wizard.GetCurrentPage(), "start page");
        StartNewShow(wizard);
        for (int step = 1; step <= 5; ++step) {
            check(wizard.GetCurrentPage(), wxString::Format("step %d", step));
            if (step < 5) Next(wizard);
        }
        Cancel(wizard);
    });
    for (const char* label : {"Abbrechen", "Durchsuchen", "Hinzuf\u00fcgen", "Fertigstellen"}) {
        // A set holds a label once however many pages show it, so 1 means that it was measured
        // somewhere.
        EXPECT_EQ(seen.count(wxString::FromUTF8(label)), 1u) << label;
    }
}

// The start page's banner greets the user in the chosen language: its words are text
// beside the emblem (they were once part of the picture, in English whatever the choice).
TEST_F(NewDrillWizard, TheWelcomeBannerReadsInTheChosenLanguage) {
    for (const char* name : {"German", "Spanish"}) {
        const ChosenLanguage language(*prompts, name);
        ASSERT_TRUE(language.IsChosen());
        const wxString welcome = wxGetTranslation("Welcome to");
        // If the translation were missing, the search below would find the English text and pass,
        // so the language has to supply a different one first.
        ASSERT_NE(welcome, "Welcome to") << name;
        RunFrameWizard(frame, *prompts, [&](Wizard& wizard) {
            wxWindow* start = wizard.GetCurrentPage();
            myStaticText* shown = nullptr;
            for (wxWindow* child : start->GetChildren()) {
                // Looks among the page's direct children for a visible text equal to the
                // translated greeting; words drawn into a picture would not be found.
                auto* text = dynamic_cast<myStaticText*>(child);
                if (text != nullptr && text->IsShown() && text->GetLabel() == welcome) shown = text;
            }
            ASSERT_NE(shown, nullptr) << name << ": no \"" << welcome << "\" on the start page";
            EXPECT_GE(shown->GetSize().x, LabelWidth(shown)) << welcome;
            // A wide label is not enough: its right edge must also lie inside the page.
            EXPECT_LE(shown->GetRect().GetRight(), start->GetClientSize().x) << welcome;
            Cancel(wizard);
        });
    }
}

// Every page of the wizard in German and in Spanish, whose texts run longer than the English
// the pages were laid out for: every text whole, every control inside the page and over no
// other, every entry of a list or tree whole (the band's instruments and the canvas presets
// among them), and the page inside the wizard.
class TranslatedWizard : public NewDrillWizard, public ::testing::WithParamInterface<const char*> {};

// Runs once for each language in the list at the end. The page checks sit in a lambda whose ASSERT
// leaves only the lambda, so one bad page does not stop the walk through the others.
TEST_P(TranslatedWizard, EveryPageShowsItsTextsWholeAndApart) {
    const ChosenLanguage language(*prompts, GetParam());
    ASSERT_TRUE(language.IsChosen());
    // Builds the equipment again with the language already chosen. The count above 20 makes sure
    // that the entries to be measured go well beyond the fixture's five.
    Gui::Instance()->ClearEquipmentTextures();
    Gui::Instance()->CreateEquipmentTextures();
    ASSERT_GT(Gui::Instance()->GetEquipmentTextures().size(), 20u);
    auto checkPage = [&](Wizard& wizard, const wxString& name) {
        wxWindow* page = wizard.GetCurrentPage();
        ASSERT_NE(page, nullptr);
        const wxString where = name + " (" + GetParam() + ")";
        // The page's rectangle is relative to the wizard, its parent, so it can be compared
        // directly with a rectangle of the wizard's client size placed at the origin.
        EXPECT_TRUE(wxRect(wizard.GetClientSize()).Contains(page->GetRect()))
            << where << " " << RectText(page->GetRect()) << " outside the wizard "
            << RectText(wxRect(wizard.GetClientSize()));
        ExpectTextsWholeAndApart(page, where);
        ExpectEveryEntryWhole(page, where);
    };
    RunFrameWizard(frame, *prompts, [&](Wizard& wizard) {
        checkPage(wizard, "start page");
        StartNewShow(wizard);
        for (int step = 1; step <= 5; ++step) {
            checkPage(wizard, wxString::Format("step %d", step));
            if (step < 5) Next(wizard);
        }
        Cancel(wizard);
    });
}

// Each value becomes a test of its own with a new fixture, so a failure in one language leaves the
// other unaffected.
INSTANTIATE_TEST_SUITE_P(GermanAndSpanish, TranslatedWizard, ::testing::Values("German", "Spanish"));

}  // namespace
