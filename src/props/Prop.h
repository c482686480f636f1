#pragma once

#include "foundation/VECTOR2.h"
#include "foundation/VECTOR3.h"
#include "foundation/wxStringBoostSerialization.h"
#include "props/PropBase.h"
#include "props/PropTexture.h"

#include <boost/serialization/split_member.hpp>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <array>
#include <vector>

// One object on the field: a box with pictures on its faces, a flat cut-out
// picture, or a 3D model such as a pit instrument. The box spans -size.x..size.x,
// -size.y..size.y and 0..2 size.z around its position on the carrier.
class Prop : public PropBase {
public:
    enum Type { kRectangularPrism = 0, kModel = 1, kCutout = 2 };
    enum Face { kFront = 0, kBack, kTop, kLeft, kRight, kBottom, kFaceCount };

    Prop();
    // Copies everything but the loaded model.
    Prop(const Prop& other);
    // Copies the fields and applies the type again: a model prop loads its model;
    // the copied faces are kept with textures of their own.
    Prop& operator=(const Prop& other);
    ~Prop() override;

    void FromJson(const JsonValue& value) override;
    void Draw2D(wxDC& dc, bool printing, bool selected, float angle, const VECTOR2& point) override;
    void Draw3D(unsigned int renderMode, bool highlight, const VECTOR4& colour, float lineWidth) override;
    void ToJson(JsonValue& parent) const override;
    int GetPropKind() const override { return 0; }
    float GetStandingHeight(const VECTOR3& point, const VECTOR3& origin, float angle) const override;
    bool IsMulti() const override { return false; }
    bool IsStandable() const override { return _isStandable; }
    void SetStandable(bool standable) override { _isStandable = standable; }
    PropBase* ClonePropBase() const override { return new Prop(*this); }

    // The four corners on a printed page (page units) for a carrier turned by
    // carrierAngle with its origin there, and the colour the page draws it in.
    std::vector<wxPoint> GetFootprint(float carrierAngle, const VECTOR2& origin) const;
    wxColour GetPageColour(bool printing, bool selected) const;

    const VECTOR3& GetSize() const { return _size; }
    void SetSize(const VECTOR3& size) { _size = size; }
    const VECTOR3& GetColor() const { return _color; }
    void SetColor(const VECTOR3& color) { _color = color; }
    wxColour GetColour() const;
    float GetAngle() const { return _angle; }
    void SetAngle(float angle) { _angle = angle; }
    const VECTOR3& GetPosition() const { return _position; }
    void SetPosition(const VECTOR3& position) { _position = position; }
    int GetPropType() const { return _type; }
    void SetPropType(int type, bool force);
    const wxString& GetModelName() const { return _modelName; }
    void SetModelName(const wxString& name) { _modelName = name; }
    const PropTexture& GetFace(int face) const { return _faces[face]; }
    // Names another file for a face without loading it (the export's relative names).
    void SetFacePath(int face, const wxString& path) { _faces[face].path = path; }
    bool HasModel() const { return _model >= 0; }

    // The model file of a name: the name itself when it holds a folder, else data/Pit/<name>.cfg.
    static wxString GetModelPath(const wxString& name);
    bool LoadModel(const wxString& name);
    void ReleaseModel();
    void SetModelAlpha(float alpha);
    bool LoadFaceImage(wxString path, int face, bool mirror);
    void SetFaceImage(int face, const wxImage& image);
    void SetFaceShow(int face, bool show) { _faces[face].show = show; }
    void GenerateGLTexture(int face);

    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    static bool prv_LoadImage(const wxString& path, wxImage& image);
    void prv_CopyFields(const Prop& other);
    void DrawOutline(bool highlight, const VECTOR4& colour, float lineWidth);
    void DrawFace(PropTexture& face, const std::array<VECTOR3, 4>& corners);

    VECTOR3 _size{0.375f, 0.025f, 0.5f};
    VECTOR3 _color{1.0f, 1.0f, 0.0f};
    int _type = kRectangularPrism;
    wxString _modelName = "Marimba";
    std::array<PropTexture, kFaceCount> _faces;
    bool _isStandable = true;
    float _angle = 0.0f;
    VECTOR3 _position{0.0f, 0.0f, 0.0f};
    // The model control's handle of the loaded model, -1 without one.
    int _model = -1;
};

BOOST_CLASS_VERSION(Prop, 4)
BOOST_CLASS_TRACKING(Prop, boost::serialization::track_never)
BOOST_CLASS_EXPORT_KEY2(Prop, "Prop")
