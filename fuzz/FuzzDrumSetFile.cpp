#include "EquipmentFuzzStubs.h"
#include "FuzzSupport.h"

#include "models/DrumSet.h"

#include <wx/filefn.h>
#include <wx/filename.h>

// A .drum file as the library and the drum editor read it, then written back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzPrepare();
    static const std::string path = FuzzScratchFile("input.drum");
    FuzzWrite(path, data, size);
    DrumSet profile;
    profile.LoadProfile(wxFileName(path));
    DrumSet drumSet;
    drumSet.LoadDrumSet(wxFileName(path), true);
    const wxString copy = wxString(path) + ".copy.drum";
    drumSet.WriteDrumSetFile(wxFileName(copy));
    wxRemoveFile(copy);
    drumSet.Unload();
    return 0;
}
