#include "files/ArchiveReader.h"

#include "files/CheckedTextIArchive.h"

#include <boost/archive/archive_exception.hpp>

#include <fstream>
#include <new>
#include <vector>

namespace cdz::files {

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
    try {
        CheckedTextIArchive archive(in);
        read(archive);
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
