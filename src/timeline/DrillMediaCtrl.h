#pragma once

#include <wx/mediactrl.h>

// The one music control of the program (stand-in: its lifetime only; the frame does not give it a window yet).
class DrillMediaCtrl : public wxMediaCtrl {
public:
    static DrillMediaCtrl* Instance();
    static void DeleteInstance();

private:
    DrillMediaCtrl() = default;
};
