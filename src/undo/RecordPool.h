#pragma once

#include "archive/ArchiveNumbers.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"

#include <wx/log.h>

#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

// The drill-file records that undo actions keep, one copy of each distinct text
// shared by every action that holds it: most of the drill is the same from one
// record to the next, so a hundred steps cost little more than what they changed.
class RecordPool {
public:
    using Text = std::shared_ptr<const std::string>;

    static RecordPool& Get();
    Text Intern(std::string&& text);
    // Bytes of distinct record text held now.
    size_t GetSize();

    // A value's archive record (without a header), and the value read back from one;
    // false (and an error line) when the record cannot be read.
    template <class T>
    static std::string RecordOf(const T& value);
    template <class T>
    static bool ReadRecord(const std::string& record, T& value);

private:
    void prv_Sweep();

    std::unordered_map<size_t, std::vector<std::weak_ptr<const std::string>>> _texts;
    unsigned long _calls = 0;
};

template <class T>
std::string RecordPool::RecordOf(const T& value) {
    std::ostringstream out;
    cdz::files::ArchiveNumbers::Imbue(out);
    {
        cdz::files::TextOArchive archive(out, boost::archive::no_header);
        archive << value;
    }
    return out.str();
}

template <class T>
bool RecordPool::ReadRecord(const std::string& record, T& value) {
    try {
        std::istringstream in(record);
        cdz::files::ArchiveNumbers::Imbue(in);
        cdz::files::CheckedTextIArchive archive(in, boost::archive::no_header);
        archive >> value;
    } catch (const std::exception& error) {
        wxLogError("RecordPool::ReadRecord a kept record cannot be read: %s", error.what());
        return false;
    }
    return true;
}
