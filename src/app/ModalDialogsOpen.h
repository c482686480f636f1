#pragma once

#include <wx/modalhook.h>

#include <functional>
#include <vector>

// The modal dialogs open now, in the order they opened, as the toolkit's modal hook
// reports them (every message box, file chooser and dialog of the program). Active once
// registered; the hook goes with the object.
class ModalDialogsOpen : public wxModalDialogHook {
public:
    const std::vector<wxDialog*>& Open() const { return _open; }
    // For a session that ends: every open dialog but those `kept` names is cancelled
    // where it runs its own modal loop (the program's windows, file choosers); a message
    // box of the toolkit is left to its answer. True when none of them is open any more;
    // a cancelled one closes once its loop unwinds, so ask again later.
    bool CancelAllBut(const std::function<bool(const wxDialog*)>& kept);

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    std::vector<wxDialog*> _open;
};
