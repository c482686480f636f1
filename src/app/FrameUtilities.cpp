/*
 * Helpers that keep the frame's controls, texts and menu titles in order, with no state kept
 * between calls. The two update-UI functions filter what a handler writes into its event. Menu
 * titles are handled in two passes over the bar: CollectAltKeys first gathers the Alt letters of
 * all menus, then the titles pick theirs from left to right, adding each pick to the same set.
 */
#include "app/FrameUtilities.h"

#include <wx/dc.h>
#include <wx/event.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/tglbtn.h>
#include <wx/window.h>

#include <memory>
#include <set>

void EnableUpdateUI(wxUpdateUIEvent& event, bool enable) {
    auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    // A source that is no window, such as a menu, gives null here and so has its state set each
    // time.
    if (window != nullptr && window->IsEnabled() == enable) {
        return;
    }
    event.Enable(enable);
}

void CheckUpdateUI(wxUpdateUIEvent& event, bool check) {
    if (wxDynamicCast(event.GetEventObject(), wxBitmapToggleButton) != nullptr) {
        return;
    }
    event.Check(check);
}

wxString ChopTextToWidth(wxDC& dc, const wxString& text, int maxWidth) {
    if (maxWidth >= dc.GetTextExtent(text).GetWidth()) {
        return text;
    }
    const wxString ellipsis = _("...");
    size_t fitted = 0;
    // Finds the longest beginning that fits with the ellipsis. With letters 10 pixels wide, an
    // ellipsis of 12 and room for 40, "ABCDE" becomes "AB...", as three letters would need 42.
    for (size_t i = 0; i < text.length(); ++i) {
        if (dc.GetTextExtent(text.Left(i) + ellipsis).GetWidth() > maxWidth) {
            break;
        }
        fitted = i;
    }
    return text.Left(fitted) + ellipsis;
}

namespace {

void CollectAltKeys(const wxMenu* menu, std::set<wxChar>& keys) {
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu()) {
            CollectAltKeys(item->GetSubMenu(), keys);
            continue;
        }
        const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        // The flags must equal Alt exactly, so Alt+Shift combinations are not collected. The limit
        // of 128 keeps out function keys and other special codes.
        if (accel && accel->GetFlags() == wxACCEL_ALT && accel->GetKeyCode() < 128 &&
            wxIsalnum(accel->GetKeyCode())) {
            keys.insert(static_cast<wxChar>(wxToupper(accel->GetKeyCode())));
        }
    }
}

}  // namespace

void FreeMenuMnemonics(wxMenuBar* bar) {
    std::set<wxChar> taken;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        CollectAltKeys(bar->GetMenu(i), taken);
    }
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        const wxString label = bar->GetMenuLabel(i);
        // The plain title, and where the translator put the mnemonic in it.
        wxString plain;
        size_t preferred = wxString::npos;
        // A doubled ampersand is a literal one, a single one marks the next letter: "A && &B"
        // gives the plain title "A & B" with preferred at 4.
        for (size_t c = 0; c < label.length(); ++c) {
            if (label[c] == '&' && c + 1 < label.length()) {
                ++c;
                if (label[c] != '&') {
                    preferred = plain.length();
                }
            }
            plain += label[c];
        }
        auto isFree = [&](size_t c) {
            const wxChar ch = plain[c];
            return ch < 128 && wxIsalnum(ch) && taken.count(static_cast<wxChar>(wxToupper(ch))) == 0;
        };
        size_t chosen = preferred != wxString::npos && isFree(preferred) ? preferred : wxString::npos;
        for (size_t c = 0; chosen == wxString::npos && c < plain.length(); ++c) {
            if (isFree(c)) {
                chosen = c;
            }
        }
        wxString title;
        for (size_t c = 0; c < plain.length(); ++c) {
            if (c == chosen) {
                title += '&';
                taken.insert(static_cast<wxChar>(wxToupper(plain[c])));
            }
            title += plain[c] == '&' ? wxString("&&") : wxString(plain[c]);
        }
        if (title != label) {
            bar->SetMenuLabel(i, title);
        }
    }
}
