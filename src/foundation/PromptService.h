#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <memory>

class wxFont;
class wxPageSetupDialogData;

// Every message box, question, file dialog and choice of the program goes
// through this one seam, so that tests can answer with scripted replies and
// never block on a modal window. The base class asks nobody: it logs messages
// and answers as a user who cancels. The window side installs the dialogs and
// says which window they sit over (view/PromptOver.h); the model names none.
class PromptService {
public:
    virtual ~PromptService() = default;

    // Like wxMessageBox: returns wxYES, wxNO, wxOK or wxCANCEL.
    virtual int ShowMessage(const wxString& message, const wxString& caption, long style);

    // ChooseFile's style flags, named here so that the model needs no window header;
    // the window side checks that they are the toolkit's file-dialog flags.
    static constexpr long kOpenFile = 0x0001;
    static constexpr long kSaveFile = 0x0002;
    static constexpr long kAskBeforeOverwrite = 0x0004;
    static constexpr long kFileMustExist = 0x0010;

    // A file chooser; the chosen full path, or an empty string on cancel.
    virtual wxString ChooseFile(const wxString& title, const wxString& defaultDir, const wxString& defaultFile,
                                const wxString& wildcard, long style);

    // A single-choice list; the chosen index, or -1 on cancel.
    virtual int ChooseOne(const wxString& message, const wxString& caption, const wxArrayString& choices,
                          int initialSelection);

    // A line of text typed by the user (OK and Cancel only); false on cancel.
    virtual bool AskText(const wxString& message, const wxString& caption, wxString& text);

    // A font chooser starting from font; true and the chosen font on OK.
    virtual bool ChooseFont(wxFont& font);

    // The page-setup dialog on data; true on OK, when data holds the user's choice.
    virtual bool SetUpPage(wxPageSetupDialogData& data);

    // A folder chooser; the chosen folder, or an empty string on cancel.
    virtual wxString ChooseFolder(const wxString& message, const wxString& defaultPath);

    // Opens a web page in the user's browser; false when none could be started. The base opens nothing.
    virtual bool OpenWebPage(const wxString& url);

    // Opens the page, or, when no browser starts, tells the user so and shows the address to type.
    void ShowWebPage(const wxString& url);

    static PromptService& Get();
    // Replaces the service (tests); nullptr restores the default one.
    static void Set(std::unique_ptr<PromptService> service);
    // Replaces the service for a while and hands back the one in use (null when none was
    // made yet), to be put back the same way.
    static std::unique_ptr<PromptService> Swap(std::unique_ptr<PromptService> service);
    // What the default is made from: the window side's dialogs, once it runs.
    static void SetDefaultFactory(std::function<std::unique_ptr<PromptService>()> factory);
};
