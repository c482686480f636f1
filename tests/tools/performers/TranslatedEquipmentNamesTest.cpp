// The equipment's names in German and in Spanish wherever the user reads one: the drill
// keeps them by their English names, which are keys ("Saber" finds the model's part).
#include "ChosenLanguage.h"
#include "PerformerToolFrame.h"

#include "performers/PerformerGroup.h"
#include "sets/PerformerFocus.h"
#include "sets/Subset.h"
#include "timeline/PanelTimeline.h"
#include "tools/forms/ToolSPPanel.h"
#include "tools/performers/ToolGRPanel.h"
#include "tools/performers/ToolNPPanel.h"
#include "tools/performers/ToolPDPanel.h"
#include "tools/performers/ToolPEPanel.h"
#include "widgets/CdzTextCtrl.h"

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/treectrl.h>

#include <functional>

namespace cdz::test {

// A language and its words for two of the guard's equipment.
struct EquipmentWords {
    const char* language;
    // Both words are UTF-8 and pass through FromUTF8 before a comparison, which matters for the
    // umlaut in the German one.
    const char* saber;
    const char* flag;
};

namespace {

// Collects the text of every item, the root included, with a stack of its own instead of
// recursion. The order isn't the one on screen, which does no harm because callers only ask
// whether a text is there.
std::vector<wxString> EveryItemText(wxTreeCtrl* tree) {
    std::vector<wxString> texts;
    std::vector<wxTreeItemId> pending{tree->GetRootItem()};
    while (!pending.empty()) {
        const wxTreeItemId item = pending.back();
        pending.pop_back();
        // A tree without a root yields an invalid item, which is dropped here, so the result is
        // empty.
        if (!item.IsOk()) continue;
        texts.push_back(tree->GetItemText(item));
        // The cookie holds the place among one item's children, so each item gets its own.
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
             child = tree->GetNextChild(item, cookie)) {
            pending.push_back(child);
        }
    }
    return texts;
}

std::vector<wxString> EveryString(const wxArrayString& strings) { return {strings.begin(), strings.end()}; }

}  // namespace

// Runs once for each language, with that language's words as the parameter. The fixture's base
// supplies the drill, the frame and the prompts.
class TranslatedEquipmentNames : public PerformerToolFrame, public ::testing::WithParamInterface<EquipmentWords> {};

TEST_P(TranslatedEquipmentNames, EveryPlaceShowsThemInTheUsersLanguageAndTheDrillKeepsTheirNames) {
    const EquipmentWords& language = GetParam();
    // Named, so that the chosen language object lives until the test ends. A temporary would be
    // gone after this statement.
    const ChosenLanguage chosen(*_prompts, language.language);
    ASSERT_TRUE(chosen.IsChosen());
    AddRow(2, true);
    // The drill is given the English names, as it stores them, whatever language is chosen.
    List()->GetPerformerByName("1")->SetInstrument("Saber");
    List()->GetPerformerByName("2")->SetInstrument("Flag");
    Select({"1"});

    // A place to read from: its function opens the tool or list and returns the texts shown there.
    // If that can't be opened it returns none, so the checks for the translated words fail instead
    // of a null pointer being used.
    struct Place {
        const char* name;
        std::function<std::vector<wxString>()> texts;
    };
    const Place places[] = {
        {"Set Properties' focus",
         [&] {
             auto* panel = Open<ToolSPPanel>(kToolSetProperties);
             if (panel == nullptr) return std::vector<wxString>{};
             wxChoice* choice = panel->GetSecondaryFocusChoice();
             const std::vector<wxString> texts = EveryString(choice->GetStrings());
             // The choice is kept by the name the drill knows.
             choice->SetSelection(choice->FindString(wxString::FromUTF8(language.saber)));
             wxCommandEvent chosenEntry(wxEVT_CHOICE, choice->GetId());
             chosenEntry.SetEventObject(choice);
             choice->GetEventHandler()->ProcessEvent(chosenEntry);
             // Slot 1 is the secondary focus and slot 0 the primary. The entry was found by its
             // translated text, yet the English name must be stored.
             EXPECT_EQ(Sets()->GetSubset(1, 0)->GetFocus().GetFocusName(1), "Saber");
             return texts;
         }},
        {"the time line's focus list",
         [&] {
             // Acts as a press of the primary focus button: the id says which focus, and the
             // client data points at the subset's own focus, where the choice is written.
             wxCommandEvent open(wxEVT_BUTTON, PerformerFocus::ID_PRIMARY);
             open.SetClientData(&Sets()->GetSubset(1, 0)->GetFocus());
             _frame->GetPanelTimeline()->GetEventHandler()->ProcessEvent(open);
             // The list takes a choice once it has settled.
             for (int i = 0; i < 5; ++i) wxTheApp->Yield();
             // The list isn't reachable through a panel, so it is looked up by its window name.
             // The cast gives null if nothing is found or it is another kind of window.
             auto* list = dynamic_cast<wxListBox*>(wxWindow::FindWindowByName("listBox"));
             if (list == nullptr) return std::vector<wxString>{};
             const std::vector<wxString> texts = EveryString(list->GetStrings());
             // The choice is kept by the name the drill knows.
             list->SetSelection(list->FindString(wxString::FromUTF8(language.saber)));
             wxCommandEvent chosenEntry(wxEVT_LISTBOX, list->GetId());
             chosenEntry.SetEventObject(list);
             list->GetEventHandler()->ProcessEvent(chosenEntry);
             EXPECT_EQ(Sets()->GetSubset(1, 0)->GetFocus().GetFocusName(0), "Saber");
             // Lets pending events run after the choice, before the loop moves on and switches
             // tools.
             for (int i = 0; i < 5; ++i) wxTheApp->Yield();
             return texts;
         }},
        {"the Groups tool's tree and an instrument's group",
         [&] {
             auto* panel = Open<ToolGRPanel>(kToolGroups);
             if (panel == nullptr) return std::vector<wxString>{};
             std::vector<wxString> texts = EveryItemText(panel->GetGroupTree());
             // The group is found by its English key, while the name field has to show the
             // translated word.
             panel->SelectGroupPermanent(panel->FindTreeItem("Saber"));
             texts.push_back(panel->GetGroupNameText()->GetValue());
             EXPECT_EQ(texts.back(), wxString::FromUTF8(language.saber));
             return texts;
         }},
        {"the Performer Editor",
         [&] {
             auto* panel = Open<ToolPEPanel>(kToolPerformerEditor);
             if (panel == nullptr) return std::vector<wxString>{};
             std::vector<wxString> texts = EveryItemText(panel->GetEquipmentTree());
             // Only "1" is selected, so this field can show the saber alone. The word for the flag
             // has to come from the tree.
             texts.push_back(panel->GetPrimaryEquipmentText()->GetValue());
             return texts;
         }},
        {"the New Performer tree",
         [&] {
             auto* panel = Open<ToolNPPanel>(kToolNewPerformer);
             return panel != nullptr ? EveryItemText(panel->GetTree()) : std::vector<wxString>{};
         }},
        {"Performance Detail's equipment",
         [&] {
             auto* panel = Open<ToolPDPanel>(kToolPerformanceDetail);
             return panel != nullptr ? EveryString(panel->GetEquipmentChoice()->GetStrings()) : std::vector<wxString>{};
         }},
    };
    for (const Place& place : places) {
        // Adds the place to each failure message, since the same four checks run for all of them.
        SCOPED_TRACE(place.name);
        const std::vector<wxString> texts = place.texts();
        auto shows = [&texts](const wxString& text) {
            // Matches whole texts only, so an entry that merely contains the word doesn't count as
            // showing it.
            return std::find(texts.begin(), texts.end(), text) != texts.end();
        };
        EXPECT_TRUE(shows(wxString::FromUTF8(language.saber)));
        EXPECT_TRUE(shows(wxString::FromUTF8(language.flag)));
        // An English name left beside the translated one is a failure too. This holds only for
        // languages whose two words differ from the English, as a word spelled alike would have to
        // be both present and absent.
        EXPECT_FALSE(shows("Saber"));
        EXPECT_FALSE(shows("Flag"));
        // Closes the tool, so the next place opens its own from the same starting point.
        ToolSingleton::Instance()->SetTool(cdz::kToolDefault);
    }
    // Checked last, after the choices made above, to show that displaying translated names never
    // wrote one into the drill.
    EXPECT_EQ(List()->GetPerformerByName("1")->GetInstrument(), "Saber");
}

INSTANTIATE_TEST_SUITE_P(GermanAndSpanish, TranslatedEquipmentNames,
                         ::testing::Values(EquipmentWords{"German", "S\u00e4bel", "Fahne"},
                                           EquipmentWords{"Spanish", "Sable", "Bandera"}));

}  // namespace cdz::test
