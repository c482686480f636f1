#include "foundation/ProgramFolderTidy.h"

#include "archive/FileSetTransaction.h"
#include "archive/ScratchFolder.h"
#include "archive/WriteRecord.h"
#include "foundation/Misc.h"
#include "foundation/wxTranslationHelper.h"

#include <string>

namespace cdz::misc {

namespace {

// Deep enough for a uniform's asset folder (Uniforms/<model>/<uniform>/) below the documents folder.
constexpr int kTidyDepth = 4;

std::string prv_Native(const wxString& path) { return std::string(path.fn_str()); }

}  // namespace

void NoteWritesOutsideProgramFolders() {
    // The folders named, not made: a record makes the journal folder when it needs it
    // (as GetJournalsDir makes it), and a folder made later is found then.
    cdz::files::SetWriteRecordPlaces(prv_Native(GetUserDataDir(true) + "Journals"),
                                     {prv_Native(GetDocumentsDir(true) + "Cadenzia"), prv_Native(GetUserDataDir(false)),
                                      prv_Native(GetUserCacheDir(false))},
                                     kTidyDepth);
}

void TidyProgramFolders() {
    // The configuration folder is shared with other programs: only the language save's own temporaries go.
    wxTranslationHelper::RemoveAbandonedSaves();
    cdz::files::TidyUnfinishedWrites(GetJournalsDir(true),
                                     {GetCdzDocumentsDir(true), GetUserDataDir(true), GetUserCacheDir(true)}, kTidyDepth);
    // The scratch folders of exports that a killed program left.
    cdz::files::RemoveAbandonedScratchFolders(GetUserDataDir(true));
}

}  // namespace cdz::misc
