/*
 * Builds a zip beside its target and commits it only when no step failed. Write opens the streams,
 * hands an ExchangeExport to the caller's fill, then closes the streams and checks the outcome.
 * NameFor and AddFile share two maps tying entry names to normalized source paths, which is how
 * one file keeps one name and two files never share one. Failures are remembered rather than
 * thrown, so fill may ignore the return values and Write still sees them through IsWhole.
 */
#include "documents/ExchangeExport.h"

#include "archive/RegularFile.h"
#include "archive/SafeFileWriter.h"
#include "archive/ScratchFolder.h"
#include "foundation/Misc.h"

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <string>

ExchangeExport::ExchangeExport(wxZipOutputStream& zip) : _zip(zip) {}

// Defined here because the header only declares ScratchFolder, and destroying the unique_ptr needs
// the complete type.
ExchangeExport::~ExchangeExport() = default;

wxString ExchangeExport::ScratchFile(const wxString& name, const wxString& member) {
    if (_scratch == nullptr) {
        _scratch = std::make_unique<cdz::files::ScratchFolder>(cdz::misc::GetUserDataDir(true));
    }
    wxString why;
    if (!_scratch->IsOk(why)) {
        Fail(member, wxString::Format(_("no folder for the export's own files could be made in '%s': %s"),
                                      cdz::misc::GetUserDataDir(false), why));
        return wxString();
    }
    return _scratch->GetPath() + name;
}

namespace {

// A file's place, written out in full, so that two spellings of one file are one file.
wxString prv_Identity(const wxString& path) {
    wxFileName name(path);
    // Only the text of the path is normalized: a symbolic link and the file it points to count as
    // two files.
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE);
    return name.GetFullPath();
}

// The entry name with a number before its extension: "Props/logo.png", 2 -> "Props/logo-2.png".
wxString prv_Numbered(const wxString& entryName, int number) {
    const size_t slash = entryName.find_last_of('/');
    const size_t start = slash == wxString::npos ? 0 : slash + 1;
    size_t dot = entryName.find_last_of('.');
    // A dot in a folder name, or one that starts the file name, begins no extension, so the number
    // goes at the end: "Props/.logo", 2 gives "Props/.logo-2".
    if (dot == wxString::npos || dot <= start) {
        dot = entryName.length();
    }
    return entryName.substr(0, dot) + wxString::Format("-%d", number) + entryName.substr(dot);
}

}  // namespace

// The name is reserved at once, before anything is added. Asking again for the same origin returns
// the first name, whatever entryName is proposed then.
wxString ExchangeExport::NameFor(const wxString& origin, const wxString& entryName) {
    const wxString identity = prv_Identity(origin);
    const auto named = _names.find(identity);
    if (named != _names.end()) {
        return named->second;
    }
    wxString name = entryName;
    // Each try numbers the proposed name afresh: with "logo.png" and "logo-2.png" taken, the third
    // file gets "logo-3.png", not "logo-2-3.png".
    for (int number = 2; _origins.count(name) != 0; ++number) {
        name = prv_Numbered(entryName, number);
    }
    _origins[name] = identity;
    _names[identity] = name;
    return name;
}

bool ExchangeExport::Contains(const wxString& entryName) const { return _added.count(entryName) != 0; }

wxString ExchangeExport::AddCopy(const wxString& source, const wxString& entryName) {
    const wxString name = NameFor(source, entryName);
    return AddFile(source, name) ? name : wxString();
}

bool ExchangeExport::AddFile(const wxString& source, const wxString& entryName, const wxString& origin) {
    // Two files under one name would leave one of them out: the name is the first one's.
    const wxString identity = prv_Identity(origin.empty() ? source : origin);
    // emplace claims a free name and otherwise leaves its owner, so a name reserved by NameFor
    // passes only for the same origin.
    const auto owner = _origins.emplace(entryName, identity).first;
    if (owner->second != identity) {
        return Fail(entryName, wxString::Format(_("the files '%s' and '%s' would both go in under this name"),
                                                owner->second, identity));
    }
    _names.emplace(identity, entryName);
    // The name is entered before the file is read, so a repeated call returns true even when the
    // first one failed; the failure recorded then still counts in Write.
    if (!_added.insert(entryName).second) {
        return true;
    }
    // An archive that took no more takes nothing further.
    if (_writingFailed) {
        return false;
    }
    cdz::files::RegularFile file(std::string(source.fn_str()));
    if (!file.IsOpen()) {
        return Fail(entryName, wxString::FromUTF8(file.Error()));
    }
    // Taken before the stream is released, to be compared with the bytes actually copied.
    const long long size = file.Size();
    wxFFileInputStream in(file.ReleaseStream());
    if (!in.IsOk()) {
        return Fail(entryName, wxString::Format(_("the file '%s' could not be read whole"), source));
    }
    if (!_zip.PutNextEntry(entryName, wxDateTime::Now())) {
        return FailWriting();
    }
    _zip.Write(in);
    // The copy stops as well when the archive takes no more: that is not the source's fault.
    if (_zip.GetLastError() != wxSTREAM_NO_ERROR) {
        return FailWriting();
    }
    // Copying runs to the end of the source, so end of file is the normal outcome. The position
    // check catches a file whose length changed meanwhile: 600 bytes read of 1000 fails.
    const bool read = in.GetLastError() == wxSTREAM_EOF || in.GetLastError() == wxSTREAM_NO_ERROR;
    if (!read || in.TellI() != size) {
        return Fail(entryName, wxString::Format(_("the file '%s' could not be read whole"), source));
    }
    // Closing the entry writes out what the compressor still holds, so it can fail after a copy
    // that went well.
    if (!_zip.CloseEntry() || _zip.GetLastError() != wxSTREAM_NO_ERROR) {
        return FailWriting();
    }
    return true;
}

bool ExchangeExport::FailWriting() {
    wxLogError("ExchangeExport::FailWriting the archive's file could not be written further");
    // Set only while nothing has failed, so at most one of _writingFailed and _member describes
    // the failure.
    if (IsWhole()) {
        _writingFailed = true;
    }
    return false;
}

bool ExchangeExport::Fail(const wxString& member, const wxString& why) {
    wxLogError("ExchangeExport::Fail '%s' could not be put in the archive: %s", member, why);
    if (IsWhole()) {
        _member = member;
        _why = why;
    }
    return false;
}

wxString ExchangeExport::GetFailure() const {
    if (_writingFailed) {
        return WritingFailedMessage();
    }
    return wxString::Format(_("'%s' could not be put in the archive: %s."), _member, _why);
}

bool ExchangeExport::Write(const wxString& path, const std::function<void(ExchangeExport&)>& fill, wxString& error) {
    // Written beside the archive (or the file it links to) and put in its place once whole.
    const std::unique_ptr<cdz::files::TemporaryFile> written = cdz::files::BeginReplacing(path, error);
    if (written == nullptr) {
        return false;
    }
    {
        // This block ends before Commit so that both streams are closed and destroyed by then.
        wxFFileOutputStream file(wxString::FromUTF8(written->GetPath()), "wb");
        if (!file.IsOk()) {
            error = _("the archive could not be written");
            return false;
        }
        wxZipOutputStream zip(file, -1, wxConvUTF8);
        ExchangeExport archive(zip);
        fill(archive);
        // The zip closes first, since it writes its directory into the file.
        const bool closed = zip.Close() && file.Close();
        // Asked before closed, so that a recorded failure is reported rather than a closing error
        // that may follow from it.
        if (!archive.IsWhole()) {
            error = archive.GetFailure();
            return false;
        }
        if (!closed) {
            error = WritingFailedMessage();
            return false;
        }
    }
    return written->Commit(error);
}

wxString ExchangeExport::NotWrittenMessage(const wxString& path, const wxString& reason) {
    wxString message = wxString(_("The archive could not be written to the file ")) + path;
    if (!reason.empty()) {
        message += "\n\n" + reason;
    }
    return message + "\n\n" + _("A file already there was left as it was.");
}

wxString ExchangeExport::WritingFailedMessage() {
    return _("Writing the archive stopped part way: the disk that holds it may be full.");
}
