#pragma once

#include "foundation/Ids.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/JsonValue.h"
#include "sets/ProductionSegment.h"

#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>
#include <wx/datetime.h>
#include <wx/string.h>

#include <memory>
#include <vector>

// The show: its segments in show order, which one is current, and the path of
// the production file that stores it.
class ProductionInfo {
public:
    ProductionInfo();
    ProductionInfo(const ProductionInfo& other);
    ProductionInfo& operator=(const ProductionInfo& other);

    // The segment at index (kCurrentSegment: the current one), or null outside the list.
    ProductionSegment* GetSegment(int index = cdz::kCurrentSegment) const;
    // The segment at index, or null outside the list (-1 is no index here).
    ProductionSegment* GetSegmentAt(int index) const;
    int GetSegmentCount() const { return static_cast<int>(_segmentList.size()); }
    int GetCurrentSegment() const { return _currentSegment; }
    void SetCurrentSegment(int index) { _currentSegment = index; }
    void SetNumberOfSegments(int n);
    // The index of the last segment with exactly that title, or -1.
    int GetSegmentIndexByName(const wxString& title) const;
    // Makes the segment of the same title current, appending a copy when none has it.
    void AddOrSelectSegment(const ProductionSegment& segment);
    // A new default segment before index; an index outside the list does nothing (no appending).
    void InsertSegment(int index);
    void DeleteSegment(int index);
    bool MoveSegmentUp(int loc);
    bool MoveSegmentDown(int loc);
    // False for an empty name or one another segment has; otherwise names the segment at index (-1 current).
    bool IsSegmentNameUnique(const wxString& name, int index);
    bool SegmentFileExists(int index) const;
    // Every segment's writer.
    void SetWriter(const wxString& writer);
    // Texts, segments and save date of other; the current index and the path stay.
    void CopyFrom(const ProductionInfo& other);
    void Clear();

    const wxString& GetName() const { return _name; }
    void SetName(const wxString& name) { _name = name; }
    const wxString& GetEnsemble() const { return _ensemble; }
    void SetEnsemble(const wxString& ensemble) { _ensemble = ensemble; }
    const wxString& GetNotes() const { return _notes; }
    void SetNotes(const wxString& notes) { _notes = notes; }
    const wxString& GetProductionPath() const { return _productionPath; }
    // The production's path and that of every segment.
    void SetProductionPath(const wxString& path);
    // The music of the current segment.
    void SetMusicPath(const wxString& path);
    const wxDateTime& GetSaveDate() const { return _saveDate; }
    void SetSaveDate(const wxDateTime& date) { _saveDate = date; }

    bool operator==(const ProductionInfo& other) const;

    void EmitJson(JsonValue& root) const;
    void ConvertJson(const JsonValue& productionData);

    void save(cdz::files::TextOArchive& ar, unsigned int version) const;
    void load(cdz::files::CheckedTextIArchive& ar, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    int _currentSegment = 0;
    wxString _name;
    wxString _ensemble;
    wxString _notes;
    wxString _productionPath;
    wxDateTime _saveDate;
    std::vector<std::unique_ptr<ProductionSegment>> _segmentList;
};

BOOST_CLASS_VERSION(ProductionInfo, 0)
BOOST_CLASS_TRACKING(ProductionInfo, boost::serialization::track_never)
