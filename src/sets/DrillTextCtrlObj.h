#pragma once

#include "foundation/JsonValue.h"
#include "foundation/wxStringBoostSerialization.h"

#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>
#include <wx/string.h>

#include <string>

// A text box of a printed page (stand-in: its id, its text and a record of the
// text alone, line feeds written as 0x0F).
class DrillTextCtrlObj {
public:
    explicit DrillTextCtrlObj(bool takeId = false);
    DrillTextCtrlObj(const DrillTextCtrlObj&) = default;
    // Copies everything but the text.
    DrillTextCtrlObj& operator=(const DrillTextCtrlObj& other);

    int GetId() const { return _id; }
    void AssignNewId();
    const wxString& GetContent() const { return _content; }
    void SetContent(const wxString& content) { _content = content; }

    void EmitJson(JsonValue& array) const;

    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        const std::string narrow = cdz::archive::ToArchiveLineText(_content);
        ar << narrow;
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int /*version*/) {
        std::string narrow;
        ar >> narrow;
        _content = cdz::archive::FromArchiveLineText(narrow);
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    int _id = 0;
    wxString _content;
};

BOOST_CLASS_VERSION(DrillTextCtrlObj, 2)
BOOST_CLASS_TRACKING(DrillTextCtrlObj, boost::serialization::track_never)
