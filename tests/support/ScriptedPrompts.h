#pragma once

#include "foundation/PromptService.h"

#include <wx/font.h>

class wxDialog;

#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace cdz::test {

// Answers the program's prompts from a script. A prompt with no scripted
// answer fails the test and is answered with cancel. Install with Install();
// the real service comes back when the object is destroyed.
class ScriptedPrompts : public PromptService {
public:
    struct Asked {
        wxString message;
        wxString caption;
        long style = 0;
        // The file name a file dialog proposes.
        wxString file;
    };

    static ScriptedPrompts& Install();
    static void Uninstall();

    void AnswerMessage(int answer) { _messageAnswers.push_back(answer); }
    void AnswerFile(const wxString& path) { _fileAnswers.push_back(path); }
    void AnswerChoice(int index) { _choiceAnswers.push_back(index); }
    // Typed text; an answer of none cancels.
    void AnswerText(const wxString& text) { _textAnswers.push_back({true, text}); }
    void CancelText() { _textAnswers.push_back({false, wxString()}); }
    // An invalid font answers cancel.
    void AnswerFont(const wxFont& font) { _fontAnswers.push_back(font); }
    // The page-setup dialog: each call of the edit changes the data as a user would, then OK.
    void AnswerPageSetup(std::function<void(wxPageSetupDialogData&)> edit) { _pageAnswers.push_back(std::move(edit)); }

    // One of the program's own dialogs: the answer is given the dialog (not yet
    // shown), may show it modelessly and drive its controls, and returns the
    // dialog's result.
    void AnswerDialog(std::function<int(wxDialog&)> answer) { _dialogAnswers.push_back(std::move(answer)); }

    const std::vector<Asked>& Asked() const { return _asked; }
    // Web pages asked for; whether a browser starts (none by default, as on a machine without one).
    const std::vector<wxString>& OpenedPages() const { return _openedPages; }
    void SetBrowserStarts(bool starts) { _browserStarts = starts; }

    int ShowMessage(const wxString& message, const wxString& caption, long style) override;
    wxString ChooseFile(const wxString& title, const wxString& defaultDir, const wxString& defaultFile,
                        const wxString& wildcard, long style) override;
    // Folders come from the same queue as files.
    wxString ChooseFolder(const wxString& message, const wxString& defaultPath) override;
    int ChooseOne(const wxString& message, const wxString& caption, const wxArrayString& choices,
                  int initialSelection) override;
    bool AskText(const wxString& message, const wxString& caption, wxString& text) override;
    bool ChooseFont(wxFont& font) override;
    bool SetUpPage(wxPageSetupDialogData& data) override;
    // The program's own dialogs: the window-side test main hands RunDialog here.
    int RunDialog(wxDialog& dialog);
    bool OpenWebPage(const wxString& url) override;

private:
    std::deque<int> _messageAnswers;
    std::deque<wxString> _fileAnswers;
    std::deque<int> _choiceAnswers;
    std::deque<wxFont> _fontAnswers;
    std::deque<std::pair<bool, wxString>> _textAnswers;
    std::deque<std::function<void(wxPageSetupDialogData&)>> _pageAnswers;
    std::deque<std::function<int(wxDialog&)>> _dialogAnswers;
    std::vector<struct Asked> _asked;
    std::vector<wxString> _openedPages;
    bool _browserStarts = false;
};

}  // namespace cdz::test
