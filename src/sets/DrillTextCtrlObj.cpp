/*
 * Keeps a page text box's geometry, font and text, and carries them between boxes, the live page
 * control, JSON and the drill archive. The control is held by a weak link, so the code locks it
 * before use and falls back on _content when it is gone. Loading relies on its order: font,
 * geometry and handles come first, then the listeners are asked for a control, and only then is
 * the text read and put in whichever place now holds it.
 */
#include "sets/DrillTextCtrlObj.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/DrillListener.h"
#include "foundation/Misc.h"

#include <wx/fontutil.h>

namespace {
// Last id handed out in this run. The first box to take one gets 1, so an id of 0 belongs to a box
// that has taken none.
int gDrillTextCtrlObjLastId = 0;

// 12 pixels high; a pixel size needs a screen, so without the toolkit it stays in points.
wxFont DefaultFont() {
    if (cdz::misc::IsToolkitRunning()) {
        return wxFont(wxFontInfo(wxSize(0, 12)).Family(wxFONTFAMILY_ROMAN));
    }
    return wxFont(wxFontInfo(9).Family(wxFONTFAMILY_ROMAN));
}
}  // namespace

DrillTextCtrlObj::DrillTextCtrlObj(bool takeId) : _font(DefaultFont()) {
    if (takeId) {
        AssignNewId();
    }
}

DrillTextCtrlObj& DrillTextCtrlObj::operator=(const DrillTextCtrlObj& other) {
    if (this != &other) {
        // The id and the link go along, so afterwards both boxes work on the same control, while
        // _content stays as it was.
        _id = other._id;
        _font = other._font;
        _control = other._control;
        _rect = other._rect;
        _expand.CopyCorners(other._expand);
        _rotate = other._rotate;
        _maxCorner[0] = other._maxCorner[0];
        _maxCorner[1] = other._maxCorner[1];
        _minCorner[0] = other._minCorner[0];
        _minCorner[1] = other._minCorner[1];
        _fontHeight = other._fontHeight;
    }
    return *this;
}

void DrillTextCtrlObj::AssignNewId() { _id = ++gDrillTextCtrlObjLastId; }

void DrillTextCtrlObj::CopyFrom(const DrillTextCtrlObj& other, bool withText) {
    if (this == &other) {
        return;
    }
    _font = other._font;
    _rect = other._rect;
    _expand.CopyCorners(other._expand);
    _rotate = other._rotate;
    _maxCorner[0] = other._maxCorner[0];
    _maxCorner[1] = other._maxCorner[1];
    _minCorner[0] = other._minCorner[0];
    _minCorner[1] = other._minCorner[1];
    _fontHeight = other._fontHeight;
    if (!withText) {
        return;
    }
    // The text in other's control wins over its stored text. When other has no control and its
    // stored text is empty, nothing is taken and this box keeps its text.
    bool taken = false;
    if (std::shared_ptr<TextBoxControl> control = other._control.lock()) {
        _content = control->GetValue();
        taken = true;
    } else if (!other._content.empty()) {
        _content = other._content;
        taken = true;
    }
    if (taken) {
        PushTextToControl();
    }
}

void DrillTextCtrlObj::SetCorners(float minX, float minY, float maxX, float maxY) {
    _minCorner[0] = minX;
    _minCorner[1] = minY;
    _maxCorner[0] = maxX;
    _maxCorner[1] = maxY;
}

void DrillTextCtrlObj::UpdateRotateWidget() {
    const VECTOR3 a = _expand.GetFirstCorner();
    const VECTOR3 b = _expand.GetSecondCorner();
    // The centre is the midpoint of the two corners: (2, 4) and (10, 8) give (6, 6). Call this
    // again after the corners change, as nothing here does it for the caller.
    _rotate.SetCentre(VECTOR2((a[0] + b[0]) / 2.0f, (a[1] + b[1]) / 2.0f));
}

void DrillTextCtrlObj::PushTextToControl() {
    if (std::shared_ptr<TextBoxControl> control = _control.lock()) {
        control->ChangeValue(_content);
    }
}

void DrillTextCtrlObj::CreateTextControl() {
    DrillListener::Notify([this](DrillListener& listener) {
        // Checked again for each listener, so once one of them has linked a control that is still
        // alive, the later ones are not asked for a second.
        if (!HasControl()) {
            listener.OnCreateTextBoxControl(*this);
        }
    });
}

void DrillTextCtrlObj::LinkControl(const std::shared_ptr<TextBoxControl>& control) {
    // Only a weak reference is kept, so the caller must hold the control alive. A null pointer
    // clears the link and leaves the font alone.
    _control = control;
    if (control) {
        _font = control->ApplyFont(_font);
    }
}

wxString DrillTextCtrlObj::GetText() const {
    if (std::shared_ptr<TextBoxControl> control = _control.lock()) {
        return control->GetValue();
    }
    return _content;
}

void DrillTextCtrlObj::EmitJson(JsonValue& array) const {
    wxString text = GetText();
    // Line breaks become character 15 in this local copy; the box's own text keeps them.
    text.Replace("\n", "\x0F");
    array.push_back(JsonValue{{"content", text.utf8_string()}});
}

template <class Archive>
void DrillTextCtrlObj::save(Archive& ar, const unsigned int /*version*/) const {
    ar << _font;
    ar << _maxCorner << _minCorner;
    ar << _rect.x << _rect.y << _rect.width << _rect.height;
    ar << _fontHeight;
    ar << _expand;
    // Without a page control the box's own text is its text: it is stored, not dropped.
    const std::string narrow = cdz::archive::ToArchiveLineText(GetText());
    ar << narrow;
}

template <class Archive>
void DrillTextCtrlObj::load(Archive& ar, const unsigned int version) {
    if (version > 2) {
        throw boost::archive::archive_exception(boost::archive::archive_exception::unsupported_class_version,
                                                "DrillTextCtrlObj");
    }
    if (version >= 2) {
        ar >> _font;
    } else {
        std::string narrow;
        ar >> narrow;
        // Everything but the point size comes from the description; an empty font
        // would ask the system for its default, which takes a display.
        const int pointSize = _font.GetPointSize();
        wxFont described = _font;
        cdz::archive::CheckArchiveText(narrow);
        SetStringFontData(cdz::archive::FromArchiveText(narrow), &described);
        if (described.IsOk()) {
            _font = described;
            _font.SetPointSize(pointSize);
        }
    }
    ar >> _maxCorner >> _minCorner;
    ar >> _rect.x >> _rect.y >> _rect.width >> _rect.height;
    ar >> _fontHeight;
    if (version >= 1) {
        ar >> _expand;
        UpdateRotateWidget();
    }
    // Must come before the text is handled, because the code below writes to the control if a
    // listener linked one and to _content otherwise.
    CreateTextControl();
    std::string narrow;
    ar >> narrow;
    const wxString text = cdz::archive::FromArchiveLineText(narrow);
    if (std::shared_ptr<TextBoxControl> control = _control.lock()) {
        control->SetValue(text);
    } else {
        _content = text;
    }
}

template void DrillTextCtrlObj::save<cdz::files::TextOArchive>(cdz::files::TextOArchive&,
                                                                   const unsigned int) const;
template void DrillTextCtrlObj::load<cdz::files::CheckedTextIArchive>(cdz::files::CheckedTextIArchive&, const unsigned int);
