#pragma once

#include <wx/listbox.h>

// The list of the focus chooser: a choice applies the focus; leaving the list
// (after the focus it takes when it opens) closes the chooser.
class MyListBox : public wxListBox {
public:
    MyListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, const wxString& name = "listBox");

    // Choices count from now on: the toolkit selects a row by itself while the list opens.
    void Arm() { _armed = true; }

private:
    bool _ignoreFocusLoss = true;
    bool _armed = false;
};
