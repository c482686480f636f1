#include "EquipmentFuzzStubs.h"
#include "FuzzSupport.h"

#include "models/Flag.h"

#include <wx/filefn.h>
#include <wx/filename.h>

// A .flag file as the library and the flag editor read it, then written back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzPrepare();
    static const std::string path = FuzzScratchFile("input.flag");
    FuzzWrite(path, data, size);
    Flag profile;
    profile.LoadProfile(wxFileName(path));
    Flag flag;
    flag.LoadFlag(wxFileName(path), true);
    const wxString copy = wxString(path) + ".copy.flag";
    flag.WriteFlagFile(wxFileName(copy));
    wxRemoveFile(copy);
    flag.Unload();
    return 0;
}
