#pragma once

#include <wx/modalhook.h>

#include <vector>

// The modal dialogs open now, in the order they opened, as the toolkit's modal hook
// reports them (every message box, file chooser and dialog of the program). Active once
// registered; the hook goes with the object.
class ModalDialogsOpen : public wxModalDialogHook {
public:
    const std::vector<const wxDialog*>& Open() const { return _open; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    std::vector<const wxDialog*> _open;
};
