#include "documents/ExchangeExport.h"

#include "archive/RegularFile.h"
#include "archive/SafeFileWriter.h"
#include "archive/ScratchFolder.h"
#include "foundation/Misc.h"

#include <wx/datetime.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <string>

ExchangeExport::ExchangeExport(wxZipOutputStream& zip) : _zip(zip) {}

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

bool ExchangeExport::AddFile(const wxString& source, const wxString& entryName) {
    if (!_added.insert(entryName).second) {
        return true;
    }
    cdz::files::RegularFile file(std::string(source.fn_str()));
    if (!file.IsOpen()) {
        return Fail(entryName, wxString::FromUTF8(file.Error()));
    }
    const long long size = file.Size();
    wxFFileInputStream in(file.ReleaseStream());
    if (!in.IsOk() || !_zip.PutNextEntry(entryName, wxDateTime::Now())) {
        return Fail(entryName, _("the archive could not be written"));
    }
    _zip.Write(in);
    const bool read = in.GetLastError() == wxSTREAM_EOF || in.GetLastError() == wxSTREAM_NO_ERROR;
    if (!read || in.TellI() != size) {
        return Fail(entryName, wxString::Format(_("the file '%s' could not be read whole"), source));
    }
    if (!_zip.CloseEntry() || _zip.GetLastError() != wxSTREAM_NO_ERROR) {
        return Fail(entryName, _("the archive could not be written"));
    }
    return true;
}

bool ExchangeExport::Fail(const wxString& member, const wxString& why) {
    wxLogError("ExchangeExport::Fail '%s' could not be put in the archive: %s", member, why);
    if (_member.empty()) {
        _member = member;
        _why = why;
    }
    return false;
}

wxString ExchangeExport::GetFailure() const {
    return wxString::Format(_("'%s' could not be put in the archive: %s."), _member, _why);
}

bool ExchangeExport::Write(const wxString& path, const std::function<void(ExchangeExport&)>& fill, wxString& error) {
    // Written beside the archive (or the file it links to) and put in its place once whole.
    const std::unique_ptr<cdz::files::TemporaryFile> written = cdz::files::BeginReplacing(path, error);
    if (written == nullptr) {
        return false;
    }
    {
        wxFFileOutputStream file(wxString::FromUTF8(written->GetPath()), "wb");
        if (!file.IsOk()) {
            error = _("the archive could not be written");
            return false;
        }
        wxZipOutputStream zip(file, -1, wxConvUTF8);
        ExchangeExport archive(zip);
        fill(archive);
        const bool closed = zip.Close() && file.Close();
        if (!archive.IsWhole()) {
            error = archive.GetFailure();
            return false;
        }
        if (!closed) {
            error = _("the archive could not be written whole");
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
