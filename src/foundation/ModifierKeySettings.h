#pragma once

#include <wx/string.h>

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

private:
    ModifierKeySettings() = default;
    wxString _context;
    wxString _item;
};
