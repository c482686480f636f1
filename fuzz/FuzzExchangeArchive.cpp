// Unpacks the input as an exchange archive into a scratch documents folder.
#include "FuzzSupport.h"

#include "documents/ExchangeArchive.h"

#include <wx/filename.h>

#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzPrepare();
    // The folder is made once per process, so each input overwrites the same archive file.
    static const std::string root = FuzzScratchFolder();
    const std::string archive = root + "/in.Cadenzia";
    std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));
    const wxString documents = root + "/Documents";
    // Emptied before each input: files unpacked from an earlier one would otherwise still lie
    // there and could change what this import meets.
    wxFileName::Rmdir(documents, wxPATH_RMDIR_RECURSIVE);
    wxFileName::Mkdir(documents, 0777, wxPATH_MKDIR_FULL);
    wxString drill;
    ExchangeArchive::Import(archive, documents, false, {}, drill);
    return 0;
}
