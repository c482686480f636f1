#pragma once

#include "ScriptedPrompts.h"
#include "StartupFrame.h"
#include "dialogs/Wizard.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/mySpinCtrl.h"
#include "view/EquipmentTexture.h"
#include "view/GUI.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/spinctrl.h>

#include <functional>
#include <memory>
#include <tuple>
#include <utility>

namespace cdz::test {

// A click on a (skinned) button, as the button raises it.
inline void Click(wxWindow* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsEnabled()) << button->GetName().utf8_string();
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// A choice made by the user: the selection moves and the control tells its parent.
inline void Choose(wxChoice* choice, const wxString& item) {
    const int index = choice->FindString(item);
    ASSERT_NE(index, wxNOT_FOUND) << item.utf8_string();
    choice->SetSelection(index);
    wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
    chosen.SetEventObject(choice);
    chosen.SetInt(index);
    chosen.SetString(item);
    choice->GetEventHandler()->ProcessEvent(chosen);
}

// Rows of a list picked as a click and Ctrl-clicks pick them: the others are let go,
// and the list tells its parent.
inline void SelectRows(wxListBox* list, std::initializer_list<int> rows) {
    list->DeselectAll();
    for (int row : rows) list->SetSelection(row);
    wxCommandEvent selected(wxEVT_LISTBOX, list->GetId());
    selected.SetEventObject(list);
    selected.SetInt(rows.size() > 0 ? *rows.begin() : -1);
    list->GetEventHandler()->ProcessEvent(selected);
}

// A skinned spin control set to a value, as its buttons or typed text commit it.
template <class Spin>
void SpinTo(Spin* spin, int value) {
    spin->SetValue(value);
    wxSpinEvent event(wxEVT_SPINCTRL, spin->GetId());
    event.SetEventObject(spin);
    event.SetInt(value);
    spin->GetEventHandler()->ProcessEvent(event);
}

// The equipment list the ensemble page offers, made by the test.
inline void UseEquipment(std::initializer_list<std::tuple<int, const char*, const char*, const char*>> entries) {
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

// The frame's Wizard command, answered by driving the wizard shown modelessly.
inline void RunFrameWizard(DrillFrame* frame, ScriptedPrompts& prompts, std::function<void(Wizard&)> drive) {
    prompts.AnswerDialog([drive](wxDialog& dialog) {
        auto& wizard = dynamic_cast<Wizard&>(dialog);
        wizard.Show();
        drive(wizard);
        return wizard.GetReturnCode();
    });
    SendFrameCommand(frame, 335);
}

template <class Page>
Page* CurrentPage(Wizard& wizard) {
    return dynamic_cast<Page*>(wizard.GetCurrentPage());
}

}  // namespace cdz::test
