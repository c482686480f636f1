#include "sets/ProductionInfo.h"

#include <boost/serialization/vector.hpp>
#include <wx/log.h>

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
    if (index == -1) {
        index = _currentSegment;
    }
    if (index < 0 || index >= static_cast<int>(_segmentList.size())) {
        return nullptr;
    }
    return _segmentList[index].get();
}

void ProductionInfo::SetNumberOfSegments(int n) {
    n = std::max(n, 0);
    while (static_cast<int>(_segmentList.size()) < n) {
        _segmentList.push_back(std::make_unique<ProductionSegment>());
    }
    _segmentList.resize(n);
}

void ProductionInfo::AddOrSelectSegment(const ProductionSegment& segment) {
    for (size_t i = 0; i < _segmentList.size(); ++i) {
        if (_segmentList[i]->GetTitle() == segment.GetTitle()) {
            _currentSegment = static_cast<int>(i);
            return;
        }
    }
    _segmentList.push_back(std::make_unique<ProductionSegment>(segment));
    _currentSegment = static_cast<int>(_segmentList.size()) - 1;
}

void ProductionInfo::Clear() {
    _segmentList.clear();
    _currentSegment = 0;
    _name.clear();
    _ensemble.clear();
    _notes.clear();
    _productionPath.clear();
}

void ProductionInfo::SetProductionPath(const wxString& path) {
    _productionPath = path;
    for (auto& segment : _segmentList) {
        segment->SetProductionPath(path);
    }
}

void ProductionInfo::SetMusicPath(const wxString& path) {
    if (ProductionSegment* segment = GetSegment(-1)) {
        segment->SetMusicPath(path);
    }
}

bool ProductionInfo::operator==(const ProductionInfo& other) const {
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
    data["saveDate"] = cdz::archive::ToArchiveText(wxDateTime::Now().FormatISOCombined('T'));
    if (const ProductionSegment* segment = GetSegment(-1)) {
        segment->EmitJson(data);
    }
    root["productionData"] = data;
}

void ProductionInfo::ConvertJson(const JsonValue& productionData) {
    if (!productionData.is_object()) {
        return;
    }
    auto text = [&productionData](const char* key) -> wxString {
        return productionData.contains(key) && productionData[key].is_string()
                   ? wxString::FromUTF8(productionData[key].get<std::string>())
                   : wxString();
    };
    _notes = text("notes");
    _ensemble = text("ensemble");
    _name = text("name");
    wxDateTime date;
    if (date.ParseISOCombined(text("saveDate"), 'T')) {
        _saveDate = date;
    }
}

void ProductionInfo::save(boost::archive::text_oarchive& ar, unsigned int /*version*/) const {
    wxString notes = _notes;
    notes.Replace("\n", wxString(wxUniChar(15)));
    ar << _name << _ensemble << notes << _productionPath;
    std::vector<ProductionSegment*> segments;
    for (const auto& segment : _segmentList) {
        segments.push_back(segment.get());
    }
    ar << segments;
}

void ProductionInfo::load(boost::archive::text_iarchive& ar, unsigned int version) {
    // The archive library reads newer records as if they were known: refuse them here.
    if (version > 0) {
        throw boost::archive::archive_exception(boost::archive::archive_exception::unsupported_class_version,
                                                "ProductionInfo");
    }
    Clear();
    wxString notes;
    ar >> _name >> _ensemble >> notes;
    notes.Replace(wxString(wxUniChar(15)), "\n");
    _notes = notes;
    ar >> _productionPath;
    // On a damaged file the archive library may have freed a segment it already
    // handed out: what was read is dropped, not deleted.
    std::vector<ProductionSegment*> segments;
    ar >> segments;
    for (ProductionSegment* segment : segments) {
        // A null entry in a damaged file is dropped rather than kept as a hole.
        if (segment != nullptr) {
            _segmentList.emplace_back(segment);
        }
    }
}
