#pragma once

#include <wx/string.h>

#include <functional>
#include <map>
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
    // Why an archive whose own file took no more was refused.
    static wxString WritingFailedMessage();

    explicit ExchangeExport(wxZipOutputStream& zip);
    ~ExchangeExport();
    ExchangeExport(const ExchangeExport&) = delete;
    ExchangeExport& operator=(const ExchangeExport&) = delete;

    // Where a member of that file name is made before it goes in: in the scratch
    // folder, made when first asked for. Empty, with the export failed for member,
    // when no scratch folder could be made.
    wxString ScratchFile(const wxString& name, const wxString& member);
    // The archive's name for the file at origin, proposed as entryName: that name, or,
    // when another file took it first, the name with a number before its extension
    // ("Props/logo-2.png"). One file keeps one name, so members that share it go in once.
    wxString NameFor(const wxString& origin, const wxString& entryName);
    // Whether a file went in under that name already.
    bool Contains(const wxString& entryName) const;
    // Adds the file under entryName, which stands for origin (the file itself when
    // not given; a file the export made from it, as NameFor named it). A name that
    // holds that origin's file already adds nothing; one taken by another file, or a
    // file that cannot be read whole, fails the export (false).
    bool AddFile(const wxString& source, const wxString& entryName, const wxString& origin = wxString());
    // Adds the file under the name NameFor gives it: that name, empty when it failed.
    wxString AddCopy(const wxString& source, const wxString& entryName);
    // The member could not be put in, for the reason why (in words for the user);
    // the first failure is the one told. Returns false.
    bool Fail(const wxString& member, const wxString& why);
    // The archive's own file could not be written further (its disk full): no
    // member is to blame. Returns false.
    bool FailWriting();
    bool IsWhole() const { return _member.empty() && !_writingFailed; }
    // The first failure, in words for the user.
    wxString GetFailure() const;

private:
    wxZipOutputStream& _zip;
    // Entry name -> the file it stands for, and back; and the names written.
    std::map<wxString, wxString> _origins;
    std::map<wxString, wxString> _names;
    std::set<wxString> _added;
    std::unique_ptr<cdz::files::ScratchFolder> _scratch;
    wxString _member;
    wxString _why;
    bool _writingFailed = false;
};
