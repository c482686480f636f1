#pragma once

#include <wx/string.h>

#include <functional>

class Prop;
class PropMulti;
class wxZipOutputStream;

class ExchangeExport;

// The exchange archive (.Cadenzia): a zip whose entries are paths relative to the
// documents folder, so that unpacking it there recreates a production.
class ExchangeArchive {
public:
    enum class Overwrite { Yes, YesToAll, No };
    // What an archive brings besides files: an exchange archive brings uniform
    // archives, unpacked in their turn; a uniform archive brings none.
    enum class Holds { UniformArchives, FilesOnly };
    using OverwriteQuestion = std::function<Overwrite(const wxString& existingPath)>;

    // Unpacks the archive below documentsDir. While ask is set, question decides
    // over each existing file ("Yes To All" stops asking); otherwise existing files
    // are replaced. With Holds::UniformArchives the uniform archives inside are
    // unpacked the same way, from memory and without asking, and do not stay.
    // drill receives the first drill file unpacked (empty when none).
    // Every entry is read whole beside its target before any target is replaced,
    // and the import is all or nothing: an archive that is no zip, is damaged or
    // cut short, declares or expands to more than the program's files reach,
    // holds an entry that would land outside documentsDir, is named like the
    // program's journals and temporary files or longer or deeper than any file of
    // the program's, holds a uniform file that its own import would refuse (loose
    // or in a uniform archive), or holds a uniform archive that is refused or
    // holds another changes nothing and returns false, with reason
    // (when given) saying what failed in words for the user.
    static bool Import(const wxString& archive, const wxString& documentsDir, bool ask,
                       const OverwriteQuestion& question, wxString& drill, wxString* reason = nullptr,
                       Holds holds = Holds::UniformArchives);

    // Whether an entry is a uniform archive, which an exchange archive unpacks in its turn.
    static bool IsUniformArchiveName(const wxString& entry);
    // Why a uniform archive holding the entry, another uniform archive, is refused.
    static wxString NestedArchiveMessage(const wxString& entry);

    // Why an archive holding the entry is refused: its name is one the program
    // gives its journals and temporary files, which steer the next start.
    static wxString ReservedEntryMessage(const wxString& entry);
    // Why an archive holding the entry is refused: its name is longer or deeper
    // than any file of the program's (the message shows the name's start only).
    static wxString OverlongEntryMessage(const wxString& entry);

    // Adds the prop's face images as Props/<name> to an archive being written and
    // points its faces there; a face whose image is missing keeps its path and adds nothing.
    static void AddPropFilesToZip(Prop& prop, ExchangeExport& archive);
    // AddPropFilesToZip for each part of the group, in order.
    static void AddPropMultiFilesToZip(PropMulti& props, ExchangeExport& archive);
};
