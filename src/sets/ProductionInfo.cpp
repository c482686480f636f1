/*
 * Manages a production's descriptive texts and its ordered list of segments, one of which is
 * current by index. The list owns the segments, and copying a production clones them, so two
 * productions share none. Deleting and moving segments adjust the current index along with the
 * list, and lookups go through a range-checked access that answers null. The archive holds the
 * texts, path and all segments, while the JSON form carries only the current segment.
 */
#include "archive/PointerListRecord.h"
#include "foundation/Ids.h"
#include "sets/ProductionInfo.h"

#include <wx/debug.h>
#include <wx/filename.h>
#include <wx/log.h>

// Starts with one blank segment, so the current index of a new production has something to point
// at.
ProductionInfo::ProductionInfo() { _segmentList.push_back(std::make_unique<ProductionSegment>()); }

ProductionInfo::ProductionInfo(const ProductionInfo& other) { *this = other; }

ProductionInfo& ProductionInfo::operator=(const ProductionInfo& other) {
    if (this == &other) {
        return *this;
    }
    _currentSegment = other._currentSegment;
    _name = other._name;
    _ensemble = other._ensemble;
    _notes = other._notes;
    _productionPath = other._productionPath;
    _saveDate = other._saveDate;
    _segmentList.clear();
    for (const auto& segment : other._segmentList) {
        _segmentList.push_back(std::make_unique<ProductionSegment>(*segment));
    }
    return *this;
}

ProductionSegment* ProductionInfo::GetSegment(int index) const {
    const bool current = index == cdz::kCurrentSegment;
    if (current) {
        index = _currentSegment;
    }
    // The sentinel has been turned into a real index by now, yet the result can still be null when
    // the list is empty, so callers must check it.
    ProductionSegment* segment = GetSegmentAt(index);
    if (segment == nullptr) {
        // The frame asks for the current segment of an empty production as a normal case: a debug line. An index
        // the caller named itself outside the list is a fault of the caller, reported as one.
        if (current) {
            wxLogDebug("ProductionInfo::GetSegment index %i is outside the list", index);
        } else {
            wxFAIL_MSG_AT(wxString::Format("index %i is outside the list of %zu segments", index, _segmentList.size()),
                          "src/ProductionInfo", __LINE__, "ProductionInfo::GetSegment");
        }
    }
    return segment;
}

ProductionSegment* ProductionInfo::GetSegmentAt(int index) const {
    if (index < 0 || index >= static_cast<int>(_segmentList.size())) {
        return nullptr;
    }
    // The list keeps ownership. The pointer stays good when segments are moved, but not after its
    // segment is deleted or the list is cleared or reassigned.
    return _segmentList[index].get();
}

int ProductionInfo::GetSegmentIndexByName(const wxString& title) const {
    int found = -1;
    for (size_t i = 0; i < _segmentList.size(); ++i) {
        if (_segmentList[i]->GetTitle() == title) {
            // The search does not stop at a match, so among equal titles the last one wins; -1
            // means there is none.
            found = static_cast<int>(i);
        }
    }
    return found;
}

void ProductionInfo::InsertSegment(int index) {
    // Only the place of an existing segment is accepted, so this cannot append: with three
    // segments, 0 to 2 work and 3 does nothing.
    if (index < 0 || index >= GetSegmentCount()) {
        return;
    }
    _segmentList.insert(_segmentList.begin() + index, std::make_unique<ProductionSegment>());
}

void ProductionInfo::DeleteSegment(int index) {
    if (index < 0 || index >= GetSegmentCount()) {
        return;
    }
    _segmentList.erase(_segmentList.begin() + index);
    // Deleting the current segment selects the first one. Deleting an earlier one shifts the index
    // to keep the same segment current: with 3 current, deleting 1 makes it 2.
    if (index == _currentSegment) {
        _currentSegment = 0;
    } else if (index < _currentSegment) {
        --_currentSegment;
    }
}

bool ProductionInfo::MoveSegmentDown(int loc) {
    if (loc < 0) {
        wxLogError("ProductionInfo::MoveSegmentDown(%i) loc is too small.", loc);
        return false;
    }
    if (loc + 1 < GetSegmentCount()) {
        // Only the owning pointers trade places. The current index then follows its segment,
        // whichever of the two was current: moving 1 down with 2 current makes 1 current.
        std::swap(_segmentList[loc], _segmentList[loc + 1]);
        if (_currentSegment == loc) {
            _currentSegment = loc + 1;
        } else if (_currentSegment == loc + 1) {
            _currentSegment = loc;
        }
        return true;
    }
    wxLogError("ProductionInfo::MoveSegmentDown(%i) loc is too big.", loc);
    return false;
}

bool ProductionInfo::MoveSegmentUp(int loc) {
    // The first segment has nothing above it, so the lowest place accepted is 1.
    if (loc < 1) {
        wxLogError("ProductionInfo::MoveSegmentUp(%i) loc is too small.", loc);
        return false;
    }
    if (loc < GetSegmentCount()) {
        std::swap(_segmentList[loc], _segmentList[loc - 1]);
        if (_currentSegment == loc) {
            _currentSegment = loc - 1;
        } else if (_currentSegment == loc - 1) {
            _currentSegment = loc;
        }
        return true;
    }
    wxLogError("ProductionInfo::MoveSegmentUp(%i) loc is too big.", loc);
    return false;
}

// Does more than answer: a name that passes is also given to the segment at index. An empty name
// is refused, and the segment's own present title does not count as a clash.
bool ProductionInfo::IsSegmentNameUnique(const wxString& name, int index) {
    if (index == cdz::kCurrentSegment) {
        index = _currentSegment;
    }
    if (name.empty()) {
        return false;
    }
    for (int i = 0; i < GetSegmentCount(); ++i) {
        if (i != index && _segmentList[i]->GetTitle() == name) {
            return false;
        }
    }
    // Only a segment that exists takes the name; a bad index answers without writing anywhere.
    if (ProductionSegment* segment = GetSegmentAt(index)) {
        segment->SetTitle(name);
    }
    return true;
}

bool ProductionInfo::SegmentFileExists(int index) const {
    const ProductionSegment* segment = GetSegmentAt(index);
    return segment != nullptr && wxFileName::FileExists(segment->GetFullPath());
}

void ProductionInfo::SetWriter(const wxString& writer) {
    for (auto& segment : _segmentList) {
        segment->SetWriter(writer);
    }
}

void ProductionInfo::CopyFrom(const ProductionInfo& other) {
    if (this == &other) {
        return;
    }
    // Unlike assignment, this leaves the production path and the current index as they are.
    _name = other._name;
    _ensemble = other._ensemble;
    _notes = other._notes;
    _segmentList.clear();
    for (const auto& segment : other._segmentList) {
        _segmentList.push_back(std::make_unique<ProductionSegment>(*segment));
    }
    _saveDate = other._saveDate;
}

void ProductionInfo::SetNumberOfSegments(int n) {
    n = std::max(n, 0);
    // Growing is done here because resize would fill the new places with null pointers, which
    // other methods dereference. The resize below therefore only ever cuts segments off the end; a
    // negative n counts as 0.
    while (static_cast<int>(_segmentList.size()) < n) {
        _segmentList.push_back(std::make_unique<ProductionSegment>());
    }
    _segmentList.resize(n);
}

void ProductionInfo::AddOrSelectSegment(const ProductionSegment& segment) {
    // The title alone decides. If it is already in the list, that segment becomes current and the
    // rest of the given segment is ignored; otherwise a copy is appended and selected.
    const int found = GetSegmentIndexByName(segment.GetTitle());
    if (found >= 0) {
        _currentSegment = found;
        return;
    }
    _segmentList.push_back(std::make_unique<ProductionSegment>(segment));
    _currentSegment = static_cast<int>(_segmentList.size()) - 1;
}

void ProductionInfo::Clear() {
    // Leaves no segments at all, unlike the constructor, so the current index 0 finds nothing
    // until one is added. The save date is kept.
    _segmentList.clear();
    _currentSegment = 0;
    _name.clear();
    _ensemble.clear();
    _notes.clear();
    _productionPath.clear();
}

void ProductionInfo::SetProductionPath(const wxString& path) {
    _productionPath = path;
    // Each segment holds the path too, so those now in the list are updated together with the
    // production.
    for (auto& segment : _segmentList) {
        segment->SetProductionPath(path);
    }
}

void ProductionInfo::SetMusicPath(const wxString& path) {
    if (ProductionSegment* segment = GetSegmentAt(_currentSegment)) {
        segment->SetMusicPath(path);
    }
}

bool ProductionInfo::operator==(const ProductionInfo& other) const {
    // The current index and the save date are not compared, so selecting another segment does not
    // make two productions differ. Segments are compared pairwise, so their order counts.
    if (_name != other._name || _ensemble != other._ensemble || _notes != other._notes ||
        _productionPath != other._productionPath || _segmentList.size() != other._segmentList.size()) {
        return false;
    }
    for (size_t i = 0; i < _segmentList.size(); ++i) {
        if (!(*_segmentList[i] == *other._segmentList[i])) {
            return false;
        }
    }
    return true;
}

void ProductionInfo::EmitJson(JsonValue& root) const {
    JsonValue data = JsonValue::object();
    data["notes"] = cdz::archive::ToArchiveText(_notes);
    data["ensemble"] = cdz::archive::ToArchiveText(_ensemble);
    data["name"] = cdz::archive::ToArchiveText(_name);
    // The moment of export is written, not the stored _saveDate, which stays unchanged.
    data["saveDate"] = cdz::archive::ToArchiveText(wxDateTime::Now().FormatISOCombined('T'));
    if (const ProductionSegment* segment = GetSegmentAt(_currentSegment)) {
        segment->EmitJson(data);
    }
    root["productionData"] = data;
}

void ProductionInfo::ConvertJson(const JsonValue& productionData) {
    if (!productionData.is_object()) {
        return;
    }
    // A key that is missing or not a string reads as empty, so the three texts below are
    // overwritten even when the data lacks them.
    auto text = [&productionData](const char* key) -> wxString {
        return productionData.contains(key) && productionData[key].is_string()
                   ? wxString::FromUTF8(productionData[key].get<std::string>())
                   : wxString();
    };
    _notes = text("notes");
    _ensemble = text("ensemble");
    _name = text("name");
    wxDateTime date;
    // An absent or unreadable date keeps the previous one. The segments are not touched here.
    if (date.ParseISOCombined(text("saveDate"), 'T')) {
        _saveDate = date;
    }
}

void ProductionInfo::save(cdz::files::TextOArchive& ar, unsigned int /*version*/) const {
    // Works on a copy because the method is const. Line breaks go out as character 15, and load
    // turns them back.
    wxString notes = _notes;
    notes.Replace("\n", wxString(wxUniChar(15)));
    ar << _name << _ensemble << notes << _productionPath;
    ar << cdz::files::PointerListRecord<ProductionSegment>(_segmentList);
}

void ProductionInfo::load(cdz::files::CheckedTextIArchive& ar, unsigned int version) {
    // The archive library reads newer records as if they were known: refuse them here.
    if (version > 0) {
        throw boost::archive::archive_exception(boost::archive::archive_exception::unsupported_class_version,
                                                "ProductionInfo");
    }
    // Comes after the version check, so a refused record leaves the production as it was. A read
    // that fails later leaves it cleared or partly filled.
    Clear();
    wxString notes;
    ar >> _name >> _ensemble >> notes;
    notes.Replace(wxString(wxUniChar(15)), "\n");
    _notes = notes;
    ar >> _productionPath;
    // What a failed read took goes with the read list.
    std::vector<std::unique_ptr<ProductionSegment>> segments;
    cdz::files::PointerListRecord<ProductionSegment> record(segments);
    ar >> record;
    for (std::unique_ptr<ProductionSegment>& segment : segments) {
        // A null entry in a damaged file is dropped rather than kept as a hole.
        if (segment != nullptr) {
            _segmentList.push_back(std::move(segment));
        }
    }
}
