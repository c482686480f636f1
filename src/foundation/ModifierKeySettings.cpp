/*
 * Keeps the single table of modifier-key actions per editing context, together with the context
 * and item that are current. Instance makes the object on first use, with one context,
 * "Performer", already known. SetCurrentContext picks among the known contexts, and FormatContext
 * turns one into text.
 */
#include "foundation/ModifierKeySettings.h"

#include <memory>

namespace {
// Nothing in it needs the windows: it may outlive them.
std::unique_ptr<ModifierKeySettings> gModifierKeySettingsInstance;

// Combinations are sums of single flags: 1 and 4 give 5, "Alt + Shift Keys". An unlisted sum such
// as 7 gives an empty name.
wxString ModifierName(int modifiers) {
    switch (modifiers) {
        case 0:
            return "No Key";
        case 1:
            return "Alt Key";
        case 4:
            return "Shift Key";
        case 8:
            return "Windows Key";
        case 2:
            return "Command Key";
        case 65535:
            return "All Keys";
        case 5:
            return "Alt + Shift Keys";
        case 3:
            return "All + Command Keys";
        case 6:
            return "Shift + Command Keys";
        default:
            return wxString();
    }
}
}  // namespace

ModifierKeySettings* ModifierKeySettings::Instance() {
    if (gModifierKeySettingsInstance == nullptr) {
        gModifierKeySettingsInstance.reset(new ModifierKeySettings);
    }
    return gModifierKeySettingsInstance.get();
}

// Pointers from Instance are invalid after this; the next call starts afresh.
void ModifierKeySettings::DeleteInstance() {
    gModifierKeySettingsInstance.reset();
}

ModifierKeySettings::ModifierKeySettings() {
    _contexts["Performer"] = ModifierKeyContext();
    // Only a placeholder: _hasCurrentContext must be true before the iterator is dereferenced.
    _currentContext = _contexts.end();
}

void ModifierKeySettings::SetCurrentContext(const wxString& context, const wxString& item) {
    auto found = _contexts.find(context);
    if (found == _contexts.end()) {
        return;
    }
    _currentItem = item;
    _currentContext = found;
    _hasCurrentContext = true;
}

wxString ModifierKeySettings::GetCurrentContext() const {
    return _hasCurrentContext ? _currentContext->first : wxString();
}

wxString ModifierKeySettings::FormatContext(const ModifierKeyContext& context) const {
    wxString text;
    int n = 0;
    for (const auto& [modifiers, description] : context.actions) {
        text << n << ": " << ModifierName(modifiers) << ": " << description << "\n";
        ++n;
    }
    return text;
}
