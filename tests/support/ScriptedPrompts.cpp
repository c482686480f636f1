/*
 * Answers prompts from queues a test fills beforehand, one queue for each kind of answer, first
 * in, first out. Each prompt is recorded before its queue is looked at, so even an unexpected one
 * shows in Asked(). An empty queue adds a test failure that doesn't stop the test, which is why a
 * cancel result is still returned.
 */
#include "ScriptedPrompts.h"

#include <gtest/gtest.h>
#include <wx/cmndata.h>
#include <wx/defs.h>

namespace cdz::test {

// The reference is taken before the move, as prompts is not to be used after it. It owns nothing
// and dangles once the object is destroyed.
ScriptedPrompts& ScriptedPrompts::Install() {
    auto prompts = std::make_unique<ScriptedPrompts>();
    ScriptedPrompts& ref = *prompts;
    PromptService::Set(std::move(prompts));
    return ref;
}

void ScriptedPrompts::Uninstall() { PromptService::Set(nullptr); }

int ScriptedPrompts::ShowMessage(const wxString& message, const wxString& caption, long style) {
    _asked.push_back({message, caption, style, wxString()});
    if (_messageAnswers.empty()) {
        ADD_FAILURE() << "unexpected message box: " << message.utf8_string();
        return wxCANCEL;
    }
    const int answer = _messageAnswers.front();
    _messageAnswers.pop_front();
    return answer;
}

wxString ScriptedPrompts::ChooseFile(const wxString& title, const wxString& defaultDir, const wxString& defaultFile,
                                     const wxString&, long style) {
    // For file and folder dialogs the message field holds the starting folder, and the caption the
    // title or message.
    _asked.push_back({defaultDir, title, style, defaultFile});
    if (_fileAnswers.empty()) {
        ADD_FAILURE() << "unexpected file dialog: " << title.utf8_string();
        return wxString();
    }
    wxString answer = _fileAnswers.front();
    _fileAnswers.pop_front();
    return answer;
}

wxString ScriptedPrompts::ChooseFolder(const wxString& message, const wxString& defaultPath) {
    _asked.push_back({defaultPath, message, 0, wxString()});
    // With "a" and then "b" queued by AnswerFile, a file dialog followed by this one gets "a",
    // then "b".
    if (_fileAnswers.empty()) {
        ADD_FAILURE() << "unexpected folder dialog: " << message.utf8_string();
        return wxString();
    }
    wxString answer = _fileAnswers.front();
    _fileAnswers.pop_front();
    return answer;
}

int ScriptedPrompts::ChooseOne(const wxString& message, const wxString& caption, const wxArrayString&, int) {
    _asked.push_back({message, caption, 0, wxString()});
    if (_choiceAnswers.empty()) {
        ADD_FAILURE() << "unexpected choice dialog: " << message.utf8_string();
        return -1;
    }
    // The index is not checked against the choices offered.
    const int answer = _choiceAnswers.front();
    _choiceAnswers.pop_front();
    return answer;
}

bool ScriptedPrompts::AskText(const wxString& message, const wxString& caption, wxString& text) {
    _asked.push_back({message, caption, 0, wxString()});
    if (_textAnswers.empty()) {
        ADD_FAILURE() << "unexpected text entry: " << message.utf8_string();
        return false;
    }
    const auto [ok, answer] = _textAnswers.front();
    _textAnswers.pop_front();
    // On cancel the caller's text stays as it was.
    if (ok) {
        text = answer;
    }
    return ok;
}

bool ScriptedPrompts::ChooseFont(wxFont& font) {
    _asked.push_back({"font", "font", 0, wxString()});
    if (_fontAnswers.empty()) {
        ADD_FAILURE() << "unexpected font dialog";
        return false;
    }
    const wxFont answer = _fontAnswers.front();
    _fontAnswers.pop_front();
    // Tested after the pop, so a scripted cancel uses up its answer too.
    if (!answer.IsOk()) {
        return false;
    }
    font = answer;
    return true;
}

bool ScriptedPrompts::SetUpPage(wxPageSetupDialogData& data) {
    _asked.push_back({"page setup", "page setup", 0, wxString()});
    if (_pageAnswers.empty()) {
        ADD_FAILURE() << "unexpected page-setup dialog";
        return false;
    }
    const auto edit = _pageAnswers.front();
    _pageAnswers.pop_front();
    // No edit answers cancel: the data stays as it was given.
    if (!edit) {
        return false;
    }
    edit(data);
    return true;
}

int ScriptedPrompts::RunDialog(wxDialog& dialog) {
    _asked.push_back({"dialog", "dialog", 0, wxString()});
    if (_dialogAnswers.empty()) {
        ADD_FAILURE() << "unexpected dialog";
        return wxID_CANCEL;
    }
    // Copied and popped before it runs: the answer may itself raise a dialog, which must find the
    // next answer at the front.
    const auto answer = _dialogAnswers.front();
    _dialogAnswers.pop_front();
    return answer ? answer(dialog) : wxID_CANCEL;
}

// Needs no scripted answer and never fails the test.
bool ScriptedPrompts::OpenWebPage(const wxString& url) {
    _openedPages.push_back(url);
    return _browserStarts;
}

}  // namespace cdz::test
