#include "archive/ArchiveReader.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/FileReadBuffer.h"

#include <boost/archive/archive_exception.hpp>
#include <wx/log.h>

#include <istream>
#include <new>
#include <vector>

namespace cdz::files {

namespace {

// Holds the errors and warnings logged while a file is read: a file that
// cannot be read is refused with one message of its caller's, not with every
// complaint of the readers it went through on the way; a file that reads
// whole passes them on. Everything else goes straight on.
class HeldLog : public wxLog {
public:
    explicit HeldLog(wxLog* next) : _next(next) {}
    void PassOn() {
        if (_next != nullptr) {
            for (const Record& record : _held) _next->LogRecord(record.level, record.text, record.info);
        }
        _held.clear();
    }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info) override {
        if (level <= wxLOG_Warning) {
            _held.push_back(Record{level, text, info});
        } else if (_next != nullptr) {
            _next->LogRecord(level, text, info);
        }
    }

private:
    struct Record {
        wxLogLevel level;
        wxString text;
        wxLogRecordInfo info;
    };
    wxLog* _next;
    std::vector<Record> _held;
};

}  // namespace

bool ReadArchiveFile(const wxString& path, const std::function<void(cdz::files::CheckedTextIArchive&)>& read,
                     wxString& error, long& code) {
    code = -1;
    // Read in large blocks by a buffer that tracks its own position: the
    // archive asks how much of the file is left before every length it reads.
    FileReadBuffer buffer;
    if (!buffer.Open(std::string(path.fn_str()))) {
        error = "the file cannot be opened";
        return false;
    }
    std::istream in(&buffer);
    HeldLog held(wxLog::GetActiveTarget());
    wxLog* const previous = wxLog::SetActiveTarget(&held);
    struct Restore {
        wxLog* previous;
        ~Restore() { wxLog::SetActiveTarget(previous); }
    } restore{previous};
    try {
        CheckedTextIArchive archive(in);
        read(archive);
        wxLog::SetActiveTarget(previous);
        held.PassOn();
        return true;
    } catch (const boost::archive::archive_exception& e) {
        code = e.code;
        error = wxString::FromUTF8(e.what());
    } catch (const std::bad_alloc&) {
        error = "the file asks for more memory than a drill can need";
    } catch (const std::exception& e) {
        error = wxString::FromUTF8(e.what());
    }
    return false;
}

}  // namespace cdz::files
