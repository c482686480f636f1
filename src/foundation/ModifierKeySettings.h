#pragma once

#include <wx/string.h>

class wxWindow;

// What each modifier-key combination does per editing context (stand-in: its lifetime only).
class ModifierKeySettings {
public:
    static ModifierKeySettings* Instance();
    static void DeleteInstance();

    // The editing context under the mouse and the item in it (a performer's name).
    void SetCurrentContext(const wxString& context, const wxString& item) {
        _context = context;
        _item = item;
    }
    const wxString& GetCurrentContext() const { return _context; }
    const wxString& GetCurrentItem() const { return _item; }
    // The toggle tool bar and its two texts, kept for the modifier hints (nothing is written to them yet).
    void SetToolbar(wxWindow* toolbar) { _toolbar = toolbar; }
    void SetFirstLabel(wxWindow* label) { _firstLabel = label; }
    void SetSecondLabel(wxWindow* label) { _secondLabel = label; }
    wxWindow* GetToolbar() const { return _toolbar; }

private:
    ModifierKeySettings() = default;
    wxString _context;
    wxString _item;
    wxWindow* _toolbar = nullptr;
    wxWindow* _firstLabel = nullptr;
    wxWindow* _secondLabel = nullptr;
};
