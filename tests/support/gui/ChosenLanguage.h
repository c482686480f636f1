#pragma once

#include "ScriptedPrompts.h"
#include "TestHome.h"
#include "foundation/wxTranslationHelper.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/window.h>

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

}  // namespace cdz::test
