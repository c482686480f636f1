/*
 * Writes the open drill to a text archive and reads it back, either as a file or as a string. The
 * drill's state is spread over the set list, the performer list and the field settings, which are
 * shared by the whole program, and over the document's production and timeline. load overwrites
 * these in place, so a caller who may need the old drill moves it aside first and gets a HeldDrill
 * to put it back or let it go. ReadSegment takes only the production segment from a file and
 * leaves the open drill alone.
 */
#include "documents/DrillDocument.h"

#include "foundation/Ids.h"
#include "archive/ArchiveNumbers.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "archive/FileReadBuffer.h"
#include "forms/BullPen.h"
#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"
#include "foundation/RecordHeap.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"

#include <boost/archive/archive_exception.hpp>
#include <wx/intl.h>
#include <wx/log.h>

#include <fstream>
#include <sstream>

DrillDocument::DrillDocument(ProductionInfo& production, TimelineRecord& timeline)
    : _production(production), _timeline(timeline) {}

// The order of the writes is the file format: load has to read the same values in the same order,
// and a change here needs a version test there.
void DrillDocument::save(cdz::files::TextOArchive& ar, unsigned int /*version*/) const {
    wxLogStatus("DrillFrame::save");
    const int fileVersion = kFileVersion;
    ar << fileVersion;
    const FieldSettings& field = FieldView::Get().GetFieldSettings();
    const wxString fieldPath = field.GetCanvasName();
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    ar << sets->drillVersion;
    const ProductionSegment* current = _production.GetSegmentAt(_production.GetCurrentSegment());
    // Written when there is no current segment, so that the segment's place in the archive is
    // never left out.
    const ProductionSegment fallback;
    ar << (current != nullptr ? *current : fallback);
    PerformerListSingleton::GetInstance()->WriteToArchive(ar);
    ar << fieldPath;
    // A field with a canvas file is saved as its path alone; without one, the settings themselves
    // follow.
    if (fieldPath == kNoCanvas) {
        ar << field;
    }
    ar << static_cast<const DrillSetListSingleton&>(*sets);
    ar << _timeline;
}

// The version tells which parts exist: from 1 the segment and the field path, from 4 the field
// settings, from 5 a file version. Before 2 separate forms follow the sets, and before 3 music
// follows the timeline. A value read or skipped wrongly would shift everything after it.
void DrillDocument::load(cdz::files::CheckedTextIArchive& ar, unsigned int version) {
    _loadedFileVersion = 0;
    _pendingCanvasFile.clear();
    if (version >= 5) {
        ar >> _loadedFileVersion;
    }
    wxLogStatus("DrillFrame::load loadFileVersion: %i", _loadedFileVersion);
    // Turns back before any live data is changed, and _loadedFileVersion keeps the newer number.
    if (_loadedFileVersion > kFileVersion) {
        return;
    }
    // Set just before the first live value is overwritten; ReadFile uses it to decide whether to
    // keep the records.
    _replacedDrill = true;
    wxLogStatus("DrillFrame::load drillVersion");
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    ar >> sets->drillVersion;
    if (version >= 1) {
        ProductionSegment segment;
        ar >> segment;
        wxLogStatus("DrillFrame::load pS .Cdz path='%s'", segment.GetProductionPath());
        _production.AddOrSelectSegment(segment);
        wxLogStatus("DrillFrame::load current .Cdz path='%s'",
                    _production.GetSegment(cdz::kCurrentSegment)->GetProductionPath());
    }
    wxLogStatus("DrillFrame::load PLS");
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    performers->ReadFromArchive(ar);
    wxLogStatus("DrillFrame::load field");
    if (version >= 1) {
        wxString fieldPath;
        ar >> fieldPath;
        wxLogStatus("DrillFrame::load fieldPath: %s", fieldPath);
        FieldSettings& field = FieldView::Get().GetFieldSettings();
        if (fieldPath != kNoCanvas) {
            field.SetCanvasName(fieldPath);
            // Only noted here. ReadFile loads the canvas once the archive has been read to its
            // end.
            _pendingCanvasFile = fieldPath;
        } else if (version >= 4) {
            ar >> field;
        }
    }
    _timeline.Reset();
    // Emptying the list hands its starting set 1 to the current segment, which
    // keeps the one it was given above.
    ProductionSegment* current = version >= 1 ? _production.GetSegment(cdz::kCurrentSegment) : nullptr;
    // A segment that starts at set 12 would come out of Clear starting at 1, so the 12 is kept
    // here and given back afterwards.
    const int startingSet = current != nullptr ? current->GetStartingSet() : 1;
    sets->Clear();
    if (current != nullptr) {
        current->SetStartingSet(startingSet);
    }
    wxLogStatus("DrillFrame::load DLS");
    ar >> *sets;
    if (version < 2) {
        sets->LoadLegacyForms(ar);
    }
    // The staging area was read before the field and the sets it is laid out on. Drills saved
    // after a set was added in front of the first lost their staged performers' place in set 1
    // (the row's name went along to set 2): the rows take those performers back.
    if (BullPen* pen = FieldView::Get().GetBullPen()) {
        pen->Restage();
    }
    wxLogStatus("DrillFrame::load panelTimeline");
    ar >> _timeline;
    if (version < 3) {
        _timeline.LoadMusic(ar);
    }
    const int count = performers->GetPerformerCount();
    for (int i = 0; i < count; ++i) {
        const std::shared_ptr<Performer>& performer = PerformerListSingleton::GetPerformerList()[i];
        wxLogStatus("Checking Orphaned Sets for performer: %i, %s", i, wxString::FromUTF8(performer->GetName()));
        performer->DeleteOrphanedSetsAndSubsets();
    }
    sets->AdjustDrillFormNamesFrom(1);
}

bool DrillDocument::WriteFile(const wxString& path, wxString& error) const {
    return cdz::files::WriteArchiveFile(path, *this, error);
}

// A failure halfway leaves the live lists partly overwritten, as load works directly on them. The
// old drill comes back only through a HeldDrill taken beforehand.
bool DrillDocument::ReadFile(const wxString& path, wxString& error, long& code) {
    _replacedDrill = false;
    cdz::misc::RecordHeap::Read records;
    if (!cdz::files::ReadArchiveFile(
            path, [this](cdz::files::CheckedTextIArchive& archive) { archive >> *this; }, error, code)) {
        return false;
    }
    // A file turned away for its version changed nothing, so its records are not kept.
    if (_replacedDrill) {
        records.Keep();
    }
    // The canvas file is loaded only once the whole drill has been read.
    if (!_pendingCanvasFile.empty() && _loadCanvasFile) {
        _loadCanvasFile(_pendingCanvasFile);
    }
    _pendingCanvasFile.clear();
    return true;
}

// The caller owns the result. Destroying it without PutBack gives up the old drill.
std::unique_ptr<DrillDocument::HeldDrill> DrillDocument::MoveDrillAside() {
    return std::make_unique<HeldDrill>(*this);
}

// Sets and performers are moved out of the live lists, while production, timeline and field
// settings are copied and stay in place until a load replaces them.
DrillDocument::HeldDrill::HeldDrill(DrillDocument& document)
    : _document(document), _production(document._production), _timeline(document._timeline) {
    _field.emplace(FieldView::Get().GetFieldSettings());
    DrillSetListSingleton::GetInstance()->MoveContentsTo(_sets);
    PerformerListSingleton::GetInstance()->MoveContentsTo(_performers);
    _held = true;
}

DrillDocument::HeldDrill::~HeldDrill() { Release(); }

// Works once: after PutBack or Release, a further call does nothing.
void DrillDocument::HeldDrill::PutBack() {
    if (!_held) {
        return;
    }
    _held = false;
    // The sets first: what was read of them goes while its performers are still there.
    DrillSetListSingleton::GetInstance()->PutBackContents(_sets);
    PerformerListSingleton::GetInstance()->PutBackContents(_performers);
    if (_field) {
        FieldView& view = FieldView::Get();
        FieldSettings& live = view.GetFieldSettings();
        const int previousType = live.GetFieldType();
        // The swap leaves the discarded settings in _field. The view is then told the field type
        // it had before, now that the old settings are live again.
        std::swap(live, *_field);
        view.OnFieldSettingsLoaded(previousType);
    }
    _document._production = _production;
    _document._timeline = _timeline;
}

void DrillDocument::HeldDrill::Release() {
    _held = false;
    // Forms and the staging area hold groups of the performers: they go first, and
    // the names their dots look up find the held performers, never the open drill's.
    PerformerListSingleton* list =
        PerformerListSingleton::HasInstance() ? PerformerListSingleton::GetInstance() : nullptr;
    // With A open and B held, the first exchange makes B live while the held sets are released.
    // The second brings A back, and only then are B's performers released. If the list no longer
    // exists, there is nothing to exchange.
    if (list != nullptr) {
        list->ExchangePerformers(_performers);
    }
    _sets.Release();
    _field.reset();
    if (list != nullptr) {
        list->ExchangePerformers(_performers);
    }
    _performers.Release();
}

std::string DrillDocument::WriteText() const {
    std::ostringstream text;
    // Has to come before the archive is made, so that its numbers are written with these settings
    // from the start.
    cdz::files::ArchiveNumbers::Imbue(text);
    {
        // The inner block ends the archive before the text is taken, so what it writes on closing
        // is included.
        cdz::files::TextOArchive archive(text);
        archive << *this;
    }
    return text.str();
}

bool DrillDocument::ReadText(const std::string& text, wxString& error) {
    _replacedDrill = false;
    try {
        std::istringstream in(text);
        // Stands inside the try because the archive checks the text's header as it is built and
        // can throw there already.
        cdz::files::CheckedTextIArchive archive(in);
        archive >> *this;
    } catch (const std::exception& e) {
        error = wxString::FromUTF8(e.what());
        return false;
    }
    // A canvas file named by the text is already the field's: nothing to load again.
    _pendingCanvasFile.clear();
    return true;
}

// Looks at the file again to put a failed read into words. The error code counts only once the
// start of the file looks like an archive.
wxString DrillDocument::DescribeUnreadable(const wxString& path, long code) {
    cdz::files::FileReadBuffer buffer(4096);
    if (!buffer.Open(std::string(path.fn_str()))) {
        return _("The file cannot be opened.");
    }
    std::istream in(&buffer);
    char head[40] = {};
    // A short file makes the read fail, but gcount still gives the bytes that arrived. 40 are
    // enough: the signature has 22 characters and follows a short length number.
    const std::string start(head, static_cast<size_t>(in.read(head, sizeof head).gcount()));
    if (start.empty()) {
        return _("The file is empty: it is not a Cadenzia drill.");
    }
    if (start.find("serialization::archive") == std::string::npos) {
        return _("This file is not a Cadenzia drill.");
    }
    if (code == boost::archive::archive_exception::unsupported_version ||
        code == boost::archive::archive_exception::unsupported_class_version) {
        return _("The file was written by a newer version of Cadenzia.");
    }
    if (code < 0) {
        return _("The file holds values that no drill can hold: it is damaged.");
    }
    return _("The file is damaged or cut short.");
}

// Returns true with segment unchanged for a version 0 file, which holds no segment, and false for
// a failed read or a newer file.
bool DrillDocument::ReadSegment(const wxString& path, ProductionSegment& segment) {
    wxString error;
    long code = 0;
    bool newer = false;
    // Reading goes into a copy, so a failure halfway leaves the caller's segment as it was.
    ProductionSegment read = segment;
    const bool ok = cdz::files::ReadArchiveFile(
        path,
        [&](cdz::files::CheckedTextIArchive& archive) {
            int tracking = 0;
            int version = 0;
            // These two numbers precede the object in the archive. Boost consumes them itself when
            // a whole document is read; here they are read by hand, as load is not called.
            archive >> tracking >> version;
            int fileVersion = 0;
            if (version >= 5) {
                archive >> fileVersion;
            }
            if (fileVersion > kFileVersion) {
                newer = true;
                // Ends the reading without an error; the flag turns it into a false result below,
                // and nothing is logged.
                return;
            }
            float drillVersion = 0.0f;
            archive >> drillVersion;
            if (version >= 1) {
                archive >> read;
            }
        },
        error, code);
    if (!ok) {
        if (code >= 0) {
            wxLogError("DrillFrame::LoadProduction EXCEPTION CAUGHT WHILE LOADING, errorcode=%li, errorDesc=%s", code,
                       error);
        } else {
            wxLogError("DrillFrame::LoadProduction An unknown Error occurred while trying to load this file");
        }
        return false;
    }
    if (newer) {
        return false;
    }
    segment = read;
    return true;
}
