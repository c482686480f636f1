/*
 * Stores and restores a performer in two formats, a versioned text archive and JSON. In the
 * archive, save writes the fields in a fixed order, and load reads them back in that order, leaves
 * out what the version does not hold and finishes by tidying the group names. In JSON a performer
 * is split into a metadata entry and an entry of sets, and ConvertJson takes such a pair to fill
 * the performer again.
 */
#include "performers/Performer.h"

#include "archive/LoadPointer.h"
#include "foundation/FormName.h"
#include "foundation/Misc.h"
#include "foundation/PerformerModels.h"
#include "foundation/RecordHeap.h"
#include "performers/PerformerSetData.h"
#include "props/Prop.h"
#include "props/PropBase.h"
#include "props/PropMulti.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>

BOOST_CLASS_EXPORT_IMPLEMENT(Performer)

void Performer::save(cdz::files::TextOArchive& ar, unsigned int /*version*/) const {
    // Values are read back by position, so this order must match load. A field added here needs a
    // higher class version and a version test there.
    ar << _instrument << _model << _groupNames << _tag;
    ar << boost::serialization::base_object<GroupableObject>(*this);
    ar << _uniform << _displayName << _chair << _ability << _markerImage;
    const int sets = static_cast<int>(_setData.size());
    ar << sets;
    for (const auto& data : _setData) {
        ar << *data;
    }
    // A prop flag without a prop object has nothing to store: it is written as a plain performer.
    const bool isProp = _prop != nullptr;
    ar << isProp;
    if (isProp) {
        // Written through the base pointer, so that the archive records the concrete class and
        // load can rebuild the right kind of prop.
        const PropBase* prop = _prop.get();
        ar << prop;
    }
    ar << _shown;
    const wxString colour = _markerColour.GetAsString(wxC2S_CSS_SYNTAX);
    ar << colour << _markerColourGL;
}

// Each version test guards fields absent from older archives. A version 3 archive, for example,
// ends after the marker image: sets, prop, shown flag and colours are not read and keep their
// present values.
void Performer::load(cdz::files::CheckedTextIArchive& ar, unsigned int version) {
    if (version >= 1) {
        ar >> _instrument;
    }
    if (version >= 2) {
        wxString model;
        ar >> model;
        SetModel(model);
    }
    ar >> _groupNames >> _tag;
    ar >> boost::serialization::base_object<GroupableObject>(*this);
    if (version >= 3) {
        ar >> _uniform >> _displayName >> _chair >> _ability >> _markerImage;
    }
    if (version >= 4) {
        int sets = 0;
        ar >> sets;
        if (sets < 0) {
            throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                                    "negative set count");
        }
        // A damaged count must not reserve the memory before the records prove it.
        _setData.reserve(_setData.size() + static_cast<size_t>(std::min(sets, 1024)));
        for (int k = 0; k < sets; ++k) {
            // The unique_ptr owns the record while it is read, so an exception from the archive
            // frees it.
            auto data = std::make_unique<PerformerSetData>(PerformerSetData::ForReading{});
            ar >> *data;
            _setData.push_back(std::move(data));
        }
        bool isProp = false;
        ar >> isProp;
        if (isProp) {
            // A prop loads its model and pictures into the windows' drawing context.
            cdz::misc::RecordHeap::OnReadingThread([&] {
                // Versions 4 and 5 hold a plain Prop by value, later ones a pointer with its
                // class. The old form is released to SetProp only once it has been read
                // completely.
                if (version >= 6) {
                    PropBase* prop = cdz::files::LoadPointer<PropBase>(ar);
                    SetProp(prop);
                } else {
                    auto prop = std::make_unique<Prop>();
                    ar >> *prop;
                    SetProp(prop.release());
                }
            });
        } else {
            SetIsProp(false);
        }
    }
    if (version >= 5) {
        wxString colour;
        ar >> _shown >> colour >> _markerColourGL;
        // Only the forms the writer produces: a colour name would need the toolkit's colour database.
        if (!(colour.StartsWith(wxS("rgb")) || colour.StartsWith(wxS("#"))) || !_markerColour.Set(colour)) {
            wxLogError("Performer::load unreadable marker colour '%s'", colour);
        }
    }
    prv_CleanGroupNames();
}

void Performer::prv_CleanGroupNames() {
    // Runs from the back, so that erasing an entry does not shift those still to be visited. The
    // name is copied first because its entry is erased before the copy is used.
    for (int i = static_cast<int>(_groupNames.size()) - 1; i >= 0; --i) {
        std::string name = _groupNames[i];
        int set = 0;
        int subset = 0;
        int number = 0;
        if (name == "SELECTION") {
            _groupNames.erase(_groupNames.begin() + i);
        } else if (cdz::misc::ParseFormName(name, set, subset, number)) {
            _groupNames.erase(_groupNames.begin() + i);
            // Tests the start of the name only: "BullPen 3" at this point goes to SetFormW as
            // "BullPen 3 Set 1 Subset 0".
            if (name.rfind("BullPen ", 0) == 0) {
                name += " Set 1 Subset 0";
            }
            SetFormW(name);
        }
    }
}

namespace {

// A JSON member as text, as the JSON library's text conversion gives it.
wxString JsonText(const JsonValue& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || object[key].is_null()) {
        return {};
    }
    const JsonValue& value = object[key];
    // Strings come without quotes, other values as their JSON text, so the number 7 gives "7".
    return wxString::FromUTF8(value.is_string() ? value.get<std::string>() : value.dump());
}

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

}  // namespace

void Performer::EmitMetadataJson(JsonValue& array) const {
    JsonValue entry = JsonValue::object();
    std::string type;
    // The prop flag wins over the model. A performer with neither known model gets an empty type,
    // which ConvertJson answers by leaving model and flag alone.
    if (IsProp()) {
        type = "prop";
    } else if (_model == PerformerModels::kMaleModelName) {
        type = "musician";
    } else if (_model == PerformerModels::kFemaleModelName) {
        type = "guard";
    }
    entry["type"] = type;
    entry["id"] = GetName();
    entry["name"] = Utf8(_displayName);
    entry["tag"] = _tag;
    entry["instrument"] = Utf8(_instrument);
    entry["chair"] = Utf8(_chair);
    // Folder and extension are dropped: "pics/dot.png" is emitted as "dot", and ConvertJson makes
    // "dot.png" of it.
    entry["marker"] = Utf8(wxFileName(_markerImage).GetName());
    if (IsProp()) {
        entry["props"] = JsonValue::array();
        if (_prop != nullptr) {
            _prop->ToJson(entry);
        }
    }
    array.push_back(entry);
}

void Performer::EmitJson(JsonValue& array) const {
    JsonValue entry = JsonValue::object();
    // The same value as "id" in the metadata, which lets a reader pair the two entries.
    entry["performerId"] = GetName();
    JsonValue sets = JsonValue::array();
    for (size_t k = 0; k < _setData.size(); ++k) {
        _setData[k]->EmitJson(sets, static_cast<int>(k));
    }
    entry["sets"] = sets;
    array.push_back(entry);
}

void Performer::ConvertJson(const JsonValue& performer, const JsonValue& positions) {
    if (positions.is_object() && positions.contains("sets") && positions["sets"].is_array()) {
        for (const JsonValue& set : positions["sets"]) {
            auto data = std::make_unique<PerformerSetData>();
            data->ConvertJson(set);
            _setData.push_back(std::move(data));
        }
    }
    const wxString type = JsonText(performer, "type");
    if (type == "prop") {
        SetIsProp(true);
    } else if (type == "musician") {
        SetModel(PerformerModels::kMaleModelName);
    } else if (type == "guard") {
        SetModel(PerformerModels::kFemaleModelName);
    }
    SetName(Utf8(JsonText(performer, "id")));
    SetTag(Utf8(JsonText(performer, "tag")));
    SetInstrument(JsonText(performer, "instrument"));
    SetChair(JsonText(performer, "chair"));
    SetMarkerImage(JsonText(performer, "marker") + ".png");
    // Depends on the type having been applied above, since that is what sets the prop flag. An
    // empty array creates no prop.
    if (IsProp() && performer.contains("props") && performer["props"].is_array() && !performer["props"].empty()) {
        const JsonValue& props = performer["props"];
        PropBase* prop = nullptr;
        // PropMulti receives the whole array, while a single Prop receives just its one element.
        if (props.size() >= 2) {
            prop = new PropMulti;
            prop->FromJson(props);
        } else {
            prop = new Prop;
            prop->FromJson(props[0]);
        }
        SetProp(prop);
    }
}
