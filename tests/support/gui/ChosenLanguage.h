#pragma once

#include "ScriptedPrompts.h"
#include "TestHome.h"
#include "foundation/wxTranslationHelper.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>
#include <wx/window.h>

#include <vector>

namespace cdz::test {

// The interface in one of the program's languages (its English name, "German"),
// chosen as the user chooses it; English comes back when the object goes.
class ChosenLanguage {
public:
    ChosenLanguage(ScriptedPrompts& prompts, const wxString& name) : _prompts(prompts) {
        wxTranslationHelper::SetResourcesDirForTesting(ProgramDir());
        _helper.GetInstalledLanguages(_names, _ids);
        _prompts.AnswerChoice(_names.Index(name));
        _chosen = _names.Index(name) != wxNOT_FOUND && _helper.AskUserForLanguage(_names, _ids);
    }
    ~ChosenLanguage() {
        _prompts.AnswerChoice(_names.Index("English"));
        EXPECT_TRUE(_helper.AskUserForLanguage(_names, _ids));
        wxTranslationHelper::SetResourcesDirForTesting(wxString());
    }
    ChosenLanguage(const ChosenLanguage&) = delete;
    ChosenLanguage& operator=(const ChosenLanguage&) = delete;

    bool IsChosen() const { return _chosen; }

private:
    ScriptedPrompts& _prompts;
    wxTranslationHelper _helper{nullptr};
    wxArrayString _names;
    wxArrayLong _ids;
    bool _chosen = false;
};

// The room a window's label needs in the window's own font, every line of it.
inline wxSize LabelExtent(wxWindow* window) {
    wxClientDC dc(window);
    dc.SetFont(window->GetFont());
    wxCoord width = 0, height = 0;
    dc.GetMultiLineTextExtent(window->GetLabel(), &width, &height);
    return wxSize(width, height);
}

inline int LabelWidth(wxWindow* window) { return LabelExtent(window).x; }

inline wxString RectText(const wxRect& r) { return wxString::Format("(%d,%d %dx%d)", r.x, r.y, r.width, r.height); }

// A window laid out for longer texts than it was drawn for: every shown text and check or
// radio box shows its whole label, every shown control lies inside the window (a scrolled
// list: inside what scrolls) and over no other; scrolled lists are looked into likewise.
inline void ExpectTextsWholeAndApart(wxWindow* parent, const wxString& where) {
    std::vector<wxWindow*> shown;
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsShown() && !child->IsTopLevel()) shown.push_back(child);
    }
    auto* scrolled = dynamic_cast<wxScrolledWindow*>(parent);
    const wxPoint origin = scrolled != nullptr ? scrolled->CalcUnscrolledPosition(wxPoint(0, 0)) : wxPoint(0, 0);
    const wxRect room(wxPoint(0, 0), scrolled != nullptr ? scrolled->GetVirtualSize() : parent->GetClientSize());
    for (size_t i = 0; i < shown.size(); ++i) {
        wxWindow* window = shown[i];
        const wxRect rect = window->GetRect();
        const wxString what = where + ": \"" + window->GetLabel() + "\" " + RectText(rect);
        EXPECT_TRUE(room.Contains(wxRect(rect.GetPosition() + origin, rect.GetSize())))
            << what << " outside " << RectText(room);
        if (dynamic_cast<wxStaticText*>(window) != nullptr && !window->GetLabel().empty()) {
            const wxSize extent = LabelExtent(window);
            EXPECT_LE(extent.x, window->GetClientSize().x) << what;
            EXPECT_LE(extent.y, window->GetClientSize().y) << what << " (its last line)";
        }
        if (dynamic_cast<wxCheckBox*>(window) != nullptr || dynamic_cast<wxRadioButton*>(window) != nullptr) {
            EXPECT_LE(window->GetBestSize().x, window->GetClientSize().x) << what;
        }
        for (size_t j = i + 1; j < shown.size(); ++j) {
            EXPECT_FALSE(rect.Intersects(shown[j]->GetRect()))
                << what << " and \"" << shown[j]->GetLabel() << "\" " << RectText(shown[j]->GetRect());
        }
        if (dynamic_cast<wxScrolledWindow*>(window) != nullptr) ExpectTextsWholeAndApart(window, where);
    }
}

// Every entry of the drop-down lists and trees below top shows whole in its control: a
// list's widest entry in the width the control needs for that text, a tree's every
// item, opened, with its label's right end inside the tree.
inline void ExpectEveryEntryWhole(wxWindow* top, const wxString& where) {
    for (wxWindow* window : top->GetChildren()) {
        ExpectEveryEntryWhole(window, where);
        if (!window->IsShown()) continue;
        if (auto* choice = dynamic_cast<wxChoice*>(window)) {
            wxClientDC dc(choice);
            dc.SetFont(choice->GetFont());
            for (const wxString& entry : choice->GetStrings()) {
                const int needed = choice->GetSizeFromTextSize(dc.GetTextExtent(entry).x).x;
                EXPECT_LE(needed, choice->GetSize().x) << where << ": \"" << entry << "\"";
            }
        } else if (auto* tree = dynamic_cast<wxTreeCtrl*>(window)) {
            std::vector<wxTreeItemId> pending{tree->GetRootItem()};
            std::vector<wxTreeItemId> items;
            while (!pending.empty()) {
                const wxTreeItemId item = pending.back();
                pending.pop_back();
                if (!item.IsOk()) continue;
                const bool hiddenRoot = item == tree->GetRootItem() && tree->HasFlag(wxTR_HIDE_ROOT);
                if (!hiddenRoot) items.push_back(item);
                if (!hiddenRoot && tree->ItemHasChildren(item)) tree->Expand(item);
                wxTreeItemIdValue cookie;
                for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
                     child = tree->GetNextChild(item, cookie)) {
                    pending.push_back(child);
                }
            }
            // The tree places its items when idle: asking its best size places them now.
            tree->InvalidateBestSize();
            tree->GetBestSize();
            for (const wxTreeItemId& item : items) {
                wxRect label;
                ASSERT_TRUE(tree->GetBoundingRect(item, label, true)) << where;
                EXPECT_LE(label.GetRight(), tree->GetClientSize().x - 1)
                    << where << ": \"" << tree->GetItemText(item) << "\"";
            }
        }
    }
}

}  // namespace cdz::test
