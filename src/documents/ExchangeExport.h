#pragma once

#include <wx/string.h>

#include <functional>
#include <memory>
#include <set>

class wxZipOutputStream;

namespace cdz::files {
class ScratchFolder;
}

// One exchange archive being written: its entry names, a private scratch folder
// for the members the export makes, and the first member that could not be put
// in, which keeps the archive from its place.
class ExchangeExport {
public:
    // Writes an exchange archive at path: fill puts every member in. The archive takes
    // the path's place only when it holds every member fill meant it to hold; otherwise
    // the file there stays as it was and error names the member that failed and why.
    static bool Write(const wxString& path, const std::function<void(ExchangeExport&)>& fill, wxString& error);
    // What the user is told of an archive that Write refused, for the reason it gave.
    static wxString NotWrittenMessage(const wxString& path, const wxString& reason);

    explicit ExchangeExport(wxZipOutputStream& zip);
    ~ExchangeExport();
    ExchangeExport(const ExchangeExport&) = delete;
    ExchangeExport& operator=(const ExchangeExport&) = delete;

    // Where a member of that file name is made before it goes in: in the scratch
    // folder, made when first asked for. Empty, with the export failed for member,
    // when no scratch folder could be made.
    wxString ScratchFile(const wxString& name, const wxString& member);
    // Adds the file under entryName. A name taken before keeps its first file and
    // adds nothing; a file that cannot be read whole fails the export (false).
    bool AddFile(const wxString& source, const wxString& entryName);
    // The member could not be put in, for the reason why (in words for the user);
    // the first failure is the one told. Returns false.
    bool Fail(const wxString& member, const wxString& why);
    bool IsWhole() const { return _member.empty(); }
    // The first failure, in words for the user.
    wxString GetFailure() const;

private:
    wxZipOutputStream& _zip;
    std::set<wxString> _added;
    std::unique_ptr<cdz::files::ScratchFolder> _scratch;
    wxString _member;
    wxString _why;
};
