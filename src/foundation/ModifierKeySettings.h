#pragma once

#include <wx/string.h>

#include <map>

// One editing context: what each modifier-key combination (wxKeyModifier flags) does in it.
class ModifierKeyContext {
public:
    wxString title;
    std::map<int, wxString> actions;
};

// What each modifier-key combination does per editing context. The window side
// (the toggle tool bar) reads it; the model knows no window.
class ModifierKeySettings {
public:
    static ModifierKeySettings* Instance();
    static void DeleteInstance();

    // Makes a known context current with the item in it (a performer's name); an unknown one changes nothing.
    void SetCurrentContext(const wxString& context, const wxString& item);
    // A form tool announces itself; no context is kept per tool.
    void SelectContext(const wxString& /*toolName*/) {}
    // One line per action in ascending order of modifiers: "n: <keys>: <description>".
    wxString FormatContext(const ModifierKeyContext& context) const;

    const wxString& GetCurrentItem() const { return _currentItem; }
    // The current context's name, empty while none is current.
    wxString GetCurrentContext() const;
    std::map<wxString, ModifierKeyContext>& GetContexts() { return _contexts; }

private:
    ModifierKeySettings();

    wxString _currentItem;
    std::map<wxString, ModifierKeyContext>::iterator _currentContext;
    bool _hasCurrentContext = false;
    std::map<wxString, ModifierKeyContext> _contexts;
};
