#include "files/ArchiveReader.h"

#include "files/CheckedTextIArchive.h"

#include <boost/archive/archive_exception.hpp>
#include <wx/log.h>

#include <fstream>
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
    std::vector<char> buffer(1 << 20);
    std::ifstream in;
    in.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    in.open(std::string(path.fn_str()), std::ios::binary);
    if (!in) {
        error = "the file cannot be opened";
        return false;
    }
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
