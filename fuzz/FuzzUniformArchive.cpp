// Unpacks the input as a .uniform archive into a scratch documents folder that
// already holds a uniform of the same name, answering the overwrite question
// in turn with No and Yes.
#include "FuzzSupport.h"

#include "uniforms/UniformArchive.h"

#include <wx/filename.h>

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzPrepare();
    static const std::string root = FuzzScratchFolder();
    static int turn = 0;
    const std::string archive = root + "/in.uniform";
    FuzzWrite(archive, data, size);
    const std::string documents = root + "/Documents";
    std::error_code ignored;
    std::filesystem::remove_all(documents, ignored);
    std::filesystem::create_directories(documents + "/Uniforms/Male/Blue");
    std::ofstream(documents + "/Uniforms/Male/Blue.uni") << "Directory = Blue/\nName = Blue\n";
    const UniformArchive::Overwrite answer = ++turn % 2 ? UniformArchive::Overwrite::No : UniformArchive::Overwrite::Yes;
    wxString uniFile;
    wxString reason;
    std::vector<wxString> warnings;
    UniformArchive::Import(archive, documents, true, [answer](const wxString&) { return answer; }, uniFile, &reason,
                           &warnings);
    return 0;
}
