// The keys that have no menu item, and the wizard the frame closes on its way out.
#include "app/DrillFrame.h"
#include "view/CommandIds.h"

#include <wx/accel.h>
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/menu.h>

#include <dlfcn.h>

#include <memory>
#include <utility>

namespace {

// GDK's keymap, asked by name so that no GTK header reaches the program's sources.
struct KeymapFunctions {
    struct KeymapKey {
        unsigned keycode;
        int group;
        int level;
    };
    void* (*displayDefault)() = nullptr;
    void* (*keymapFor)(void*) = nullptr;
    int (*entriesForKeycode)(void*, unsigned, KeymapKey**, unsigned**, int*) = nullptr;
    unsigned (*keyvalToUnicode)(unsigned) = nullptr;
    void (*free)(void*) = nullptr;

    bool Found() const {
        return displayDefault != nullptr && keymapFor != nullptr && entriesForKeycode != nullptr &&
               keyvalToUnicode != nullptr && free != nullptr;
    }
};

const KeymapFunctions& Keymap() {
    static const KeymapFunctions functions = [] {
        KeymapFunctions found;
        found.displayDefault = reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
        found.keymapFor = reinterpret_cast<void* (*)(void*)>(dlsym(RTLD_DEFAULT, "gdk_keymap_get_for_display"));
        found.entriesForKeycode =
            reinterpret_cast<int (*)(void*, unsigned, KeymapFunctions::KeymapKey**, unsigned**, int*)>(
                dlsym(RTLD_DEFAULT, "gdk_keymap_get_entries_for_keycode"));
        found.keyvalToUnicode = reinterpret_cast<unsigned (*)(unsigned)>(dlsym(RTLD_DEFAULT, "gdk_keyval_to_unicode"));
        found.free = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_DEFAULT, "g_free"));
        return found;
    }();
    return functions;
}

// A character as accelerators name it: letters in upper case; 0 for none or a control character.
int AcceleratorKey(unsigned character) {
    if (character <= ' ' || character == 0x7f) {
        return 0;
    }
    return character >= 'a' && character <= 'z' ? static_cast<int>(character - 'a' + 'A') : static_cast<int>(character);
}

// The characters a key press typed and that its key gives without Shift, from the key's
// symbol and hardware code that GTK passes as the raw code and raw flags. The layout group
// is the one whose symbols hold the typed one. Both 0 where the keymap cannot tell.
std::pair<int, int> TypedAndUnshifted(const wxKeyEvent& event) {
    const KeymapFunctions& gdk = Keymap();
    if (!gdk.Found() || gdk.displayDefault() == nullptr) {
        return {0, 0};
    }
    void* keymap = gdk.keymapFor(gdk.displayDefault());
    const unsigned typedSymbol = event.GetRawKeyCode();
    KeymapFunctions::KeymapKey* keys = nullptr;
    unsigned* symbols = nullptr;
    int count = 0;
    if (keymap == nullptr || gdk.entriesForKeycode(keymap, event.GetRawKeyFlags(), &keys, &symbols, &count) == 0) {
        return {0, 0};
    }
    int group = 0;
    for (int i = 0; i < count; ++i) {
        if (symbols[i] == typedSymbol) {
            group = keys[i].group;
            break;
        }
    }
    unsigned unshiftedSymbol = 0;
    for (int i = 0; i < count; ++i) {
        if (keys[i].group == group && keys[i].level == 0) {
            unshiftedSymbol = symbols[i];
            break;
        }
    }
    gdk.free(keys);
    gdk.free(symbols);
    return {AcceleratorKey(gdk.keyvalToUnicode(typedSymbol)), AcceleratorKey(gdk.keyvalToUnicode(unshiftedSymbol))};
}

wxMenuItem* FindShortcut(wxMenu* menu, int flags, int key) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu()) {
            if (wxMenuItem* found = FindShortcut(item->GetSubMenu(), flags, key)) {
                return found;
            }
            continue;
        }
        const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (accel && accel->GetFlags() == flags && accel->GetKeyCode() == key) {
            return item;
        }
    }
    return nullptr;
}

}  // namespace

void DrillFrame::CreateAcceleratorTable() {
    wxLogStatus("DrillFrame::CreateAcceleratorTable");
    const wxAcceleratorEntry entries[] = {
        {wxACCEL_CTRL, '=', cdz::kCmdZoomInSmall},
        {wxACCEL_CTRL, '+', cdz::kCmdZoomInSmall},
        {wxACCEL_CTRL, '-', cdz::kCmdZoomOutSmall},
        {wxACCEL_CTRL, '_', cdz::kCmdZoomOutSmall},
        {wxACCEL_CTRL, WXK_NUMPAD_ADD, cdz::kCmdZoomInSmall},
        {wxACCEL_CTRL, WXK_NUMPAD_SUBTRACT, cdz::kCmdZoomOutSmall},
        {wxACCEL_CTRL, '0', cdz::kCmdZoomInLarge},
        {wxACCEL_CTRL, ')', cdz::kCmdZoomInLarge},
        {wxACCEL_CTRL, '9', cdz::kCmdZoomOutLarge},
        {wxACCEL_CTRL, '(', cdz::kCmdZoomOutLarge},
        {wxACCEL_CTRL, WXK_NUMPAD0, cdz::kCmdZoomInLarge},
        {wxACCEL_CTRL, WXK_NUMPAD9, cdz::kCmdZoomOutLarge},
        {wxACCEL_CTRL, WXK_SPACE, cdz::kCmdTogglePlayback},
        {wxACCEL_CTRL, WXK_TAB, cdz::kCmdSwitchToolMode},
        {wxACCEL_NORMAL, WXK_F5, cdz::kCmdCameraPresetFirst},
        {wxACCEL_NORMAL, WXK_F6, cdz::kCmdCameraPresetFirst + 1},
        {wxACCEL_NORMAL, WXK_F7, cdz::kCmdCameraPresetFirst + 2},
        {wxACCEL_NORMAL, WXK_F8, cdz::kCmdCameraPresetFirst + 3},
        {wxACCEL_NORMAL, WXK_F9, cdz::kCmdCameraPresetFirst + 4},
        {wxACCEL_NORMAL, WXK_F10, cdz::kCmdCameraPresetFirst + 5},
        {wxACCEL_NORMAL, WXK_F11, cdz::kCmdCameraPresetFirst + 6},
        {wxACCEL_NORMAL, WXK_F12, cdz::kCmdCameraPresetFirst + 7},
        {wxACCEL_CTRL, WXK_RIGHT, cdz::kCmdStepCountForward},
        {wxACCEL_CTRL, WXK_LEFT, cdz::kCmdStepCountBack},
    };
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(entries)), entries));
    Bind(wxEVT_CHAR_HOOK, &DrillFrame::OnShiftedShortcut, this);
}

// GTK matches a menu shortcut such as Ctrl-Shift-5 against the typed character ("%" on a US
// keyboard), and the toolkit's table wants Shift in its flags for Ctrl and "+": neither fires
// from a real keyboard. Every shifted shortcut comes here first.
void DrillFrame::OnShiftedShortcut(wxKeyEvent& event) {
    event.Skip();
    if (!event.ShiftDown() || !(event.ControlDown() || event.AltDown()) || _menuBar == nullptr) {
        return;
    }
    const auto [typed, unshifted] = TypedAndUnshifted(event);
    // Letters and keys that Shift leaves alone already reach their shortcuts.
    if (typed == 0 || unshifted == 0 || typed == unshifted) {
        return;
    }
    const int modifiers = (event.ControlDown() ? wxACCEL_CTRL : 0) | (event.AltDown() ? wxACCEL_ALT : 0);
    // The menu's shortcut wins: on a US keyboard Ctrl-Shift-9 is the Camera, not Ctrl and "(".
    for (size_t i = 0; i < _menuBar->GetMenuCount(); ++i) {
        wxMenuItem* item = FindShortcut(_menuBar->GetMenu(i), modifiers | wxACCEL_SHIFT, unshifted);
        if (item == nullptr) {
            continue;
        }
        event.Skip(false);
        if (item->IsEnabled()) {
            if (item->IsCheck()) {
                item->Check(!item->IsChecked());
            } else if (item->IsRadio()) {
                item->Check(true);
            }
            item->GetMenu()->SendEvent(item->GetId(), item->IsCheckable() ? item->IsChecked() : -1);
        }
        return;
    }
    // Otherwise Shift went into the typed character, which the frame's table names alone.
    wxKeyEvent typedKey(event);
    typedKey.SetEventType(wxEVT_KEY_DOWN);
    typedKey.m_keyCode = typed;
    typedKey.m_shiftDown = false;
    const int command = GetAcceleratorTable()->GetCommand(typedKey);
    if (command != -1) {
        event.Skip(false);
        wxCommandEvent menuEvent(wxEVT_MENU, command);
        menuEvent.SetEventObject(this);
        HandleWindowEvent(menuEvent);
    }
}

void DrillFrame::CloseWizard() {
    if (_wizard != nullptr && _wizard->IsShown()) {
        wxLogDebug("Closing the wizard externally.");
        // A modal wizard ends its own loop; the command that runs it then lets it go.
        auto* dialog = dynamic_cast<wxDialog*>(_wizard);
        if (dialog != nullptr && dialog->IsModal()) {
            dialog->EndModal(wxID_CANCEL);
        } else {
            _wizard->Destroy();
        }
        _wizard = nullptr;
        return;
    }
    wxLogDebug("Wizard is not open or already destroyed.");
}
