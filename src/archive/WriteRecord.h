#pragma once

#include <string>
#include <vector>

namespace cdz::files {

// Where the records of writes under way are kept (the program's journal folder),
// and the folders the start of the program tidies itself, down to depth levels:
// a write there needs no record. Set where the program (or a test) starts, before
// a second thread writes. With no record folder no record is kept.
void SetWriteRecordPlaces(const std::string& recordFolder, const std::vector<std::string>& tidied, int depth);

// A record that this process writes a temporary file beside target in a folder
// the start does not tidy (an export to ~/out, a drill saved on a stick), so that
// the next start can remove what a killed write left there. It is the file
// ".write.<process id>.XXXXXX.record" in the record folder, private to the user:
// the line "cadenzia write 1", then "beside", a tab and the target's real path,
// ended by a zero byte. Made before the temporary file, removed when dropped.
class WriteRecord {
public:
    explicit WriteRecord(const std::string& target);
    ~WriteRecord();
    WriteRecord(const WriteRecord&) = delete;
    WriteRecord& operator=(const WriteRecord&) = delete;

    // The record's path; empty when none was needed (or none could be made).
    const std::string& GetPath() const { return _path; }

private:
    std::string _path;
};

// Whether a file name is that of a write record.
bool IsWriteRecordName(const std::string& name);

// What the start does with a write record: when its process is gone, every
// temporary file that process left beside the recorded target is removed (only
// a name of our exact mark with that process's id, a plain file of ours that no
// program holds, reached without following a link), then the record. A record
// as this program writes it is a plain file of the user's, private to them, of a
// few kilobytes at most, naming an absolute path with no "." or ".." part: any
// other is left as it is and logged.
void RemoveRecordedTemporaries(const std::string& recordPath);

}  // namespace cdz::files
