#include "sets/DrillTextCtrlObj.h"

namespace {
int gDrillTextCtrlObjLastId = 0;
}

DrillTextCtrlObj::DrillTextCtrlObj(bool takeId) {
    if (takeId) {
        AssignNewId();
    }
}

DrillTextCtrlObj& DrillTextCtrlObj::operator=(const DrillTextCtrlObj& other) {
    if (this != &other) {
        _id = other._id;
    }
    return *this;
}

void DrillTextCtrlObj::AssignNewId() { _id = ++gDrillTextCtrlObjLastId; }

void DrillTextCtrlObj::EmitJson(JsonValue& array) const {
    wxString text = _content;
    text.Replace("\n", "\x0F");
    array.push_back(JsonValue{{"content", text.utf8_string()}});
}
