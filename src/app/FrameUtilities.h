#pragma once

#include <wx/string.h>

class wxDC;
class wxMenuBar;
class wxUpdateUIEvent;

// Sets the enabled state of an update-UI event, unless its source window already shows it
// (a request for an unchanged state would still repaint the control).
void EnableUpdateUI(wxUpdateUIEvent& event, bool enable);
// Sets the checked state, except for bitmap toggle buttons, which keep their own state.
void CheckUpdateUI(wxUpdateUIEvent& event, bool check);
// The text cut to maxWidth pixels with a trailing ellipsis; unchanged when it fits.
wxString ChopTextToWidth(wxDC& dc, const wxString& text, int maxWidth);
// Gives each menu title a mnemonic that no Alt accelerator of the bar's items uses and no
// earlier title took: the translator's letter when it is free, else the title's first free
// letter, else none. GTK lets a title's mnemonic win over an item's accelerator.
void FreeMenuMnemonics(wxMenuBar* bar);
