#pragma once

#include "foundation/WidgetExpand.h"
#include "foundation/WidgetRotate.h"
#include "foundation/JsonValue.h"
#include "foundation/wxStringBoostSerialization.h"

#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>
#include <string>

// The live text control of a text box on the print-layout page. The page owns
// it; a box only links to it and falls back on its own text when it is gone.
class TextBoxControl {
public:
    virtual ~TextBoxControl() = default;
    virtual wxString GetValue() const = 0;
    // ChangeValue sends no text-changed event; SetValue does.
    virtual void ChangeValue(const wxString& text) = 0;
    virtual void SetValue(const wxString& text) = 0;
    // Gives the control the font and answers the font it really took.
    virtual wxFont ApplyFont(const wxFont& font) = 0;
};

// A text box of a printed page: where it lies (page units), its font, its
// handles, and its text, which lives in the page's control while there is one.
class DrillTextCtrlObj {
public:
    explicit DrillTextCtrlObj(bool takeId = false);
    DrillTextCtrlObj(const DrillTextCtrlObj&) = default;
    // Copies everything but the text.
    DrillTextCtrlObj& operator=(const DrillTextCtrlObj& other);

    int GetId() const { return _id; }
    void AssignNewId();
    // Copies the geometry and font (not the id or the link); withText also takes other's text.
    void CopyFrom(const DrillTextCtrlObj& other, bool withText);
    void UpdateRotateWidget();
    void PushTextToControl();
    // Asks the print-layout page for a live control (hidden until it lays the page out).
    void CreateTextControl();
    void LinkControl(const std::shared_ptr<TextBoxControl>& control);
    bool HasControl() const { return !_control.expired(); }
    bool IsLinkedTo(const TextBoxControl* control) const { return !_control.expired() && _control.lock().get() == control; }
    // The text as it stands: the control's while there is one, else the box's own.
    wxString GetText() const;

    const wxString& GetContent() const { return _content; }
    void SetContent(const wxString& content) { _content = content; }
    const wxFont& GetFont() const { return _font; }
    void SetFont(const wxFont& font) { _font = font; }
    const wxRect& GetRect() const { return _rect; }
    void SetRect(const wxRect& rect) { _rect = rect; }
    WidgetExpand& GetExpand() { return _expand; }
    WidgetRotate& GetRotate() { return _rotate; }
    const float* GetMaxCorner() const { return _maxCorner; }
    const float* GetMinCorner() const { return _minCorner; }
    void SetCorners(float minX, float minY, float maxX, float maxY);
    float GetFontHeight() const { return _fontHeight; }
    void SetFontHeight(float height) { _fontHeight = height; }

    void EmitJson(JsonValue& array) const;

    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    int _id = 0;
    wxFont _font;
    std::weak_ptr<TextBoxControl> _control;
    wxRect _rect;
    WidgetExpand _expand;
    WidgetRotate _rotate;
    float _maxCorner[2] = {0.0f, 0.0f};
    float _minCorner[2] = {0.0f, 0.0f};
    float _fontHeight = 0.0f;
    wxString _content;
};

BOOST_CLASS_VERSION(DrillTextCtrlObj, 2)
BOOST_CLASS_TRACKING(DrillTextCtrlObj, boost::serialization::track_never)
