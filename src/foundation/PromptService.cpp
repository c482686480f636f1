/*
 * Answers prompts as a cancelling user unless another service is in use. One slot owns the
 * service; Get fills it when empty, from the factory if one is set, else with the base class. Set,
 * Swap and SetDefaultFactory change the slot, so a reference from Get must not be kept across
 * them.
 */
#include "foundation/PromptService.h"

#include <wx/defs.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace {
// A local static is built on first use, so the slot is ready even for a caller that runs during
// static initialisation.
std::unique_ptr<PromptService>& PromptServiceSlot() {
    static std::unique_ptr<PromptService> service;
    return service;
}

std::function<std::unique_ptr<PromptService>()>& PromptServiceFactory() {
    static std::function<std::unique_ptr<PromptService>()> factory;
    return factory;
}
}  // namespace

int PromptService::ShowMessage(const wxString& message, const wxString& caption, long style) {
    wxLogMessage("%s: %s", caption, message);
    // Cancel is tested first: wxYES_NO | wxCANCEL gives wxCANCEL, wxYES_NO alone gives wxNO, and
    // plain wxOK gives wxOK.
    if (style & wxCANCEL) {
        return wxCANCEL;
    }
    return (style & wxYES_NO) ? wxNO : wxOK;
}

wxString PromptService::ChooseFile(const wxString& /*title*/, const wxString& /*defaultDir*/,
                                   const wxString& /*defaultFile*/, const wxString& /*wildcard*/, long /*style*/) {
    return wxString();
}

wxString PromptService::ChooseFolder(const wxString& /*message*/, const wxString& /*defaultPath*/) {
    return wxString();
}

int PromptService::ChooseOne(const wxString& /*message*/, const wxString& /*caption*/, const wxArrayString& /*choices*/,
                             int /*initialSelection*/) {
    return -1;
}

bool PromptService::AskText(const wxString& /*message*/, const wxString& /*caption*/, wxString& /*text*/) {
    return false;
}

bool PromptService::ChooseFont(wxFont& /*font*/) { return false; }

bool PromptService::SetUpPage(wxPageSetupDialogData& /*data*/) { return false; }

bool PromptService::OpenWebPage(const wxString& /*url*/) { return false; }

void PromptService::ShowWebPage(const wxString& url) {
    // The base OpenWebPage returns false, so without an override the address is logged and passed
    // to ShowMessage.
    if (OpenWebPage(url)) {
        return;
    }
    wxLogWarning("PromptService::ShowWebPage no web browser could be opened for %s", url);
    ShowMessage(wxString(_("No web browser could be opened.")) + "\n" + _("Please visit this address:") + "\n\n" + url,
                "Cadenzia", wxOK | wxICON_INFORMATION);
}

PromptService& PromptService::Get() {
    auto& slot = PromptServiceSlot();
    if (!slot) {
        const auto& factory = PromptServiceFactory();
        slot = factory ? factory() : std::make_unique<PromptService>();
    }
    return *slot;
}

void PromptService::Set(std::unique_ptr<PromptService> service) { PromptServiceSlot() = std::move(service); }

// Ownership of the previous service passes to the caller. Swapping a null result back in empties
// the slot, and the next Get makes the default again.
std::unique_ptr<PromptService> PromptService::Swap(std::unique_ptr<PromptService> service) {
    std::unique_ptr<PromptService> previous = std::move(PromptServiceSlot());
    PromptServiceSlot() = std::move(service);
    return previous;
}

void PromptService::SetDefaultFactory(std::function<std::unique_ptr<PromptService>()> factory) {
    PromptServiceFactory() = std::move(factory);
    // Dropping the service lets the next Get use the new factory; one installed earlier through
    // Set goes too.
    PromptServiceSlot().reset();
}
