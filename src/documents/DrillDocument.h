#pragma once

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "documents/TimelineRecord.h"
#include "foundation/FieldSettings.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/ProductionInfo.h"

#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The drill file's root: it gathers the drill's parts (production segment,
// performers, the field view's settings, sets, timeline) in a fixed order. Written as an object it
// carries no class name, so it is the same record the main frame always wrote.
class DrillDocument {
public:
    // The drill-file version this program writes.
    static constexpr int kFileVersion = 30;

    // The canvas path that stands for a field kept inline in the drill file.
    static constexpr const char* kNoCanvas = "NONE";

    DrillDocument(ProductionInfo& production, TimelineRecord& timeline);

    // Version of the last drill file read (0 for files older than class version 5).
    int GetLoadedFileVersion() const { return _loadedFileVersion; }
    // Loads the canvas file that a drill names instead of an inline field. It runs
    // once the whole file has been read.
    void SetCanvasFileLoader(std::function<void(const wxString&)> loader) { _loadCanvasFile = std::move(loader); }

    // The whole file. Writing replaces the file only once the new one is complete.
    bool WriteFile(const wxString& path, wxString& error) const;
    // Reading fills code with the archive library's error code (-1 for other errors).
    // A file that cannot be read may leave the drill half replaced (see HasReplacedDrill).
    bool ReadFile(const wxString& path, wxString& error, long& code);
    // The production segment of a drill file, without loading the drill; false for
    // files of a newer version or unreadable ones.
    static bool ReadSegment(const wxString& path, ProductionSegment& segment);
    // Why a drill file could not be read, in plain words for the user, from the
    // file's first bytes and the archive library's error code (-1 for others).
    static wxString DescribeUnreadable(const wxString& path, long code);

    // The open drill moved out of the lists whole while another drill is read in its
    // place: its sets, performers (with their groups and body instances), field,
    // production and timeline. Nothing of the lists refers to it while it is held.
    class HeldDrill {
    public:
        explicit HeldDrill(DrillDocument& document);
        HeldDrill(const HeldDrill&) = delete;
        HeldDrill& operator=(const HeldDrill&) = delete;
        // Lets go of the held drill (see Release).
        ~HeldDrill();
        // Lets go of whatever was read since and puts the held drill back as it was:
        // the same objects, so the undo steps that name them stay good.
        void PutBack();
        // Lets go of the held drill: its sets and field first, then its performers.
        void Release();

    private:
        DrillDocument& _document;
        bool _held = false;
        ProductionInfo _production;
        TimelineRecord _timeline;
        std::optional<FieldSettings> _field;
        DrillSetListSingleton::HeldContents _sets;
        PerformerListSingleton::HeldContents _performers;
    };
    // Moves the open drill aside, leaving the lists empty for the next read.
    std::unique_ptr<HeldDrill> MoveDrillAside();

    // The drill in memory as the text of a drill file, and read back from such a
    // text.
    std::string WriteText() const;
    bool ReadText(const std::string& text, wxString& error);
    // Whether the last read got as far as replacing any part of the drill (a read
    // refused before, at the file's header or its version, left it as it was).
    bool HasReplacedDrill() const { return _replacedDrill; }

    void save(cdz::files::TextOArchive& ar, unsigned int version) const;
    void load(cdz::files::CheckedTextIArchive& ar, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    ProductionInfo& _production;
    TimelineRecord& _timeline;
    int _loadedFileVersion = 0;
    bool _replacedDrill = false;
    // The canvas file named by the file being read, loaded after the read.
    wxString _pendingCanvasFile;
    std::function<void(const wxString&)> _loadCanvasFile;
};

BOOST_CLASS_VERSION(DrillDocument, 5)
BOOST_CLASS_TRACKING(DrillDocument, boost::serialization::track_never)
