/*
 * Gives a field prop its behaviour: it keeps size, colour, type, face pictures and an optional 3D
 * model, draws them on a page or in the 3D view, and reads and writes them as JSON and as a
 * versioned archive. The type steers the rest, since setting it loads or drops the model and
 * resets most faces, so the readers apply it before they load pictures. Face pictures pass from
 * file to image to a texture handle, and the prop owns both those handles and the model handle.
 * Textures, drawing and models go through the shared Painter and PerformerModels instances, so the
 * textures made here rely on a working painter.
 */
#include "props/Prop.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/GlobalSettings.h"
#include "foundation/ImageFile.h"
#include "foundation/Misc.h"
#include "foundation/Painter.h"
#include "foundation/PerformerModels.h"

#include <boost/serialization/export.hpp>
#include <boost/serialization/string.hpp>
#include <wx/dc.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cmath>

// These pair with the export keys in the headers and let Boost save and restore a prop through a
// PropBase pointer. Boost generates that code for the archive types it knows at this point, so the
// archive headers have to stay included above.
BOOST_CLASS_EXPORT_IMPLEMENT(PropBase)
BOOST_CLASS_EXPORT_IMPLEMENT(Prop)

namespace {
// Both tables are indexed by the enums in the header, so their order has to follow Face and Type.
// The strings are also the keys and values in the JSON, and changing one makes existing files read
// differently.
const char* const kFaceKeys[Prop::kFaceCount] = {"front", "back", "top", "left", "right", "bottom"};
const char* const kTypeNames[] = {"rectangularPrism", "model", "cutout"};

// A value that is not an array, or is too short, gives 0 for the element, so FromJson can ask for
// three numbers without checking first.
float JsonNumberAt(const JsonValue& array, size_t i) {
    return array.is_array() && i < array.size() ? cdz::misc::GetJsonNumber(array[i]) : 0.0f;
}
}  // namespace

Prop::Prop() = default;

// A copied model prop has the model type but no handle, so Draw3D shows it as a box until
// SetPropType is called with force. Without force the call returns early because the type is
// unchanged.
Prop::Prop(const Prop& other) : PropBase(other) { prv_CopyFields(other); }

Prop& Prop::operator=(const Prop& other) {
    if (this == &other) {
        return *this;
    }
    // The old model and textures have to go before prv_CopyFields, which overwrites their handles
    // without releasing them.
    ReleaseModel();
    for (PropTexture& face : _faces) {
        face.Reset();
    }
    prv_CopyFields(other);
    // Only a model needs its type applied again. For the other types SetPropType would reset the
    // faces that were just copied.
    if (_type == kModel) {
        SetPropType(_type, true);
    }
    return *this;
}

Prop::~Prop() {
    ReleaseModel();
    for (PropTexture& face : _faces) {
        if (face.texture != 0) {
            Painter::Get().DeleteTexture(face.texture);
        }
    }
}

// The faces get textures of their own, so that neither prop deletes the other's.
void Prop::prv_CopyFields(const Prop& other) {
    _size = other._size;
    _color = other._color;
    // The type has to be in place before the face loop, because GenerateGLTexture looks at it to
    // decide whether the texture keeps its alpha.
    _type = other._type;
    _modelName = other._modelName;
    for (int k = 0; k < kFaceCount; ++k) {
        _faces[k].path = other._faces[k].path;
        _faces[k].image = other._faces[k].image;
        _faces[k].scale = other._faces[k].scale;
        _faces[k].show = other._faces[k].show;
        _faces[k].texture = 0;
        if (_faces[k].image.IsOk()) {
            GenerateGLTexture(k);
        }
    }
    _isStandable = other._isStandable;
    _angle = other._angle;
    _position = other._position;
    // The handle is not shared, as each prop releases its own. A caller that may already hold a
    // model must release it first.
    _model = -1;
}

// Components are expected in 0..1 and are truncated, not rounded: 0.5 becomes 127.
wxColour Prop::GetColour() const {
    return wxColour(static_cast<unsigned char>(_color[0] * 255), static_cast<unsigned char>(_color[1] * 255),
                    static_cast<unsigned char>(_color[2] * 255), 255);
}

// Force repeats the work for an unchanged type, which is how a model gets loaded again after a
// copy or an archive read. A failed model load is not reported here; HasModel tells whether it
// worked.
void Prop::SetPropType(int type, bool force) {
    if (type == _type && !force) {
        return;
    }
    if (_type == kModel) {
        ReleaseModel();
    }
    _type = type;
    if (_type == kModel) {
        LoadModel(_modelName);
    } else {
        // The loop stops at kRight, so the bottom face keeps its picture. Pictures for the other
        // five must be loaded after this call.
        for (int k = kFront; k <= kRight; ++k) {
            _faces[k].Reset();
        }
    }
}

wxString Prop::GetModelPath(const wxString& name) {
    if (name.Find('/') != wxNOT_FOUND || name.Find('\\') != wxNOT_FOUND) {
        return name;
    }
    return "data/Pit/" + name + ".cfg";
}

// The previous model is released before the file is checked, so a missing file leaves the prop
// without a model. The stored model name is not changed by this call.
bool Prop::LoadModel(const wxString& name) {
    ReleaseModel();
    const wxString path = GetModelPath(name);
    if (!wxFileName::FileExists(path)) {
        return false;
    }
    _model = PerformerModels::Get().LoadPropModel(path);
    return _model >= 0;
}

// Setting the handle to -1 makes repeated calls harmless, which lets LoadModel, SetPropType and
// the destructor all call it freely.
void Prop::ReleaseModel() {
    if (_model >= 0) {
        PerformerModels::Get().ReleasePropModel(_model);
        _model = -1;
    }
}

// Alpha is cut down to steps of 1/255, so 0.5 is passed on as 127/255, about 0.498. Without a
// loaded model the call does nothing.
void Prop::SetModelAlpha(float alpha) {
    if (_type == kModel && _model >= 0) {
        PerformerModels::Get().SetPropModelAlpha(_model, static_cast<int>(alpha * 255) / 255.0f);
    }
}

bool Prop::prv_LoadImage(const wxString& path, wxImage& image) {
    if (wxFileName::FileExists(path)) {
        wxLogNull quiet;
        if (cdz::image::LoadImageFile(image, path, wxBITMAP_TYPE_ANY, -1) && image.IsOk()) {
            return true;
        }
        wxLogError(wxString("prv_LoadImage: ") + "image %s exists but will not load.", path);
        return false;
    }
    wxLogError(wxString("prv_LoadImage: ") + "image %s Does Not Exist!", path);
    return false;
}

// The picture is looked for at the given path, then by file name alone in the props folder, and
// last through LocateMissingFile. The face is touched only once an image has loaded, so a failure
// leaves its old picture in place. The path that worked is the one stored.
bool Prop::LoadFaceImage(wxString path, int face, bool mirror) {
    cdz::misc::FixPathSeparators(path);
    if (path.empty() || face < 0 || face >= kFaceCount) {
        return false;
    }
    // An exchange archive names its pictures relative to the documents folder.
    if (wxFileName(path).IsRelative()) {
        const wxString inDocuments = cdz::misc::GetCdzDocumentsDir(true) + path;
        if (wxFileName::FileExists(inDocuments)) {
            path = inDocuments;
        }
    }
    wxImage image;
    if (!prv_LoadImage(path, image)) {
        const wxString inProps = cdz::misc::GetPropsDir(true) + wxFileName(path).GetFullName();
        if (prv_LoadImage(inProps, image)) {
            path = inProps;
        } else if (!cdz::misc::LocateMissingFile(path) || !prv_LoadImage(path, image)) {
            return false;
        }
    }
    PropTexture& target = _faces[face];
    if (target.texture != 0) {
        Painter::Get().DeleteTexture(target.texture);
        target.texture = 0;
    }
    target.image = image;
    Painter::Get().PrepareTextureImage(target.image, target.scale);
    target.path = path;
    GenerateGLTexture(face);
    // The back of a cut-out is the front flipped left to right, so the outline matches from
    // behind. Its path is left empty because no file belongs to it, and load takes an empty back
    // path as the sign to mirror again.
    if (mirror && _type == kCutout && face == kFront) {
        PropTexture& back = _faces[kBack];
        if (back.texture != 0) {
            Painter::Get().DeleteTexture(back.texture);
            back.texture = 0;
        }
        back.image = image.Mirror(true);
        Painter::Get().PrepareTextureImage(back.image, back.scale);
        back.path.clear();
        GenerateGLTexture(kBack);
    }
    return true;
}

// The face index is not checked and must be within 0..kFaceCount - 1. The image does not go
// through PrepareTextureImage here, so the scale goes back to 1 and the whole texture is shown.
void Prop::SetFaceImage(int face, const wxImage& image) {
    PropTexture& target = _faces[face];
    if (target.texture != 0) {
        Painter::Get().DeleteTexture(target.texture);
        target.texture = 0;
    }
    target.image = image;
    target.path.clear();
    target.scale = VECTOR2(1.0f, 1.0f);
    GenerateGLTexture(face);
}

// The handle is overwritten without deleting the old texture, so callers delete it first. Alpha is
// kept only for a cut-out whose image has it; on a box the picture is opaque.
void Prop::GenerateGLTexture(int face) {
    PropTexture& target = _faces[face];
    const bool alpha = target.image.HasAlpha() && _type == kCutout;
    target.texture = Painter::Get().GenerateTexture(target.image, alpha);
    wxLogDebug("glGenTextures %d", static_cast<int>(target.texture));
}

float Prop::GetStandingHeight(const VECTOR3& point, const VECTOR3& origin, float angle) const {
    if (!_isStandable) {
        return 0.0f;
    }
    // The prop's position turns with the carrier to give its centre on the field. The point is
    // then turned back by the carrier's and the prop's angle together, so the test runs against a
    // box aligned with the axes.
    const VECTOR2 offset = RotateDegrees(VECTOR2(_position[0], _position[1]), angle);
    const VECTOR2 centre(origin[0] + offset[0], origin[1] + offset[1]);
    const VECTOR2 local = RotateDegrees(VECTOR2(point[0] - centre[0], point[1] - centre[1]), -(angle + _angle));
    // The edges themselves count as outside. With the default size, a point 0.3 along x and 0.01
    // along y from the centre is inside and gives 2 * 0.5 = 1.0, while 0.375 along x gives 0.
    if (local[0] > -_size[0] && local[0] < _size[0] && local[1] > -_size[1] && local[1] < _size[1]) {
        return 2.0f * _size[2];
    }
    return 0.0f;
}

std::vector<wxPoint> Prop::GetFootprint(float carrierAngle, const VECTOR2& origin) const {
    const VECTOR2 turned = RotateDegrees(VECTOR2(_position[0], _position[1]), carrierAngle);
    // One field unit is 100 page units. The page's y axis points down, so y is negated here and
    // for the corners, and the corner rotation is negated to match.
    const wxPoint centre(static_cast<int>(turned[0] * 100 + origin[0]), static_cast<int>(-turned[1] * 100 + origin[1]));
    std::vector<wxPoint> corners;
    const float sx[] = {-1, 1, 1, -1};
    const float sy[] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        const VECTOR2 corner =
            RotateDegrees(VECTOR2(sx[i] * _size[0] * 100, -(sy[i] * _size[1] * 100)), -(carrierAngle + _angle));
        // Centre and corner offset are truncated separately. With the default size and no turn,
        // 37.5 and 2.5 become 37 and 2, so the corners lie 37 to each side and 2 above and below
        // the centre.
        corners.emplace_back(centre.x + static_cast<int>(corner[0]), centre.y + static_cast<int>(corner[1]));
    }
    return corners;
}

// Selection shows in red on screen but is left out of a printout. Otherwise the print colour from
// the settings, when it applies to all performers, wins over the prop's own.
wxColour Prop::GetPageColour(bool printing, bool selected) const {
    if (selected && !printing) {
        return *wxRED;
    }
    const GlobalSettings* settings = GlobalSettings::Instance();
    return settings->IsColourAllPerformers() ? settings->GetPrintColour() : GetColour();
}

void Prop::Draw2D(wxDC& dc, bool printing, bool selected, float angle, const VECTOR2& point) {
    const wxColour colour = GetPageColour(printing, selected);
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    const std::vector<wxPoint> corners = GetFootprint(angle, point);
    dc.DrawPolygon(static_cast<int>(corners.size()), corners.data(), 0, 0, wxWINDING_RULE);
}

void Prop::Draw3D(unsigned int /*renderMode*/, bool highlight, const VECTOR4& colour, float lineWidth) {
    Painter& painter = Painter::Get();
    painter.PushMatrix();
    painter.Translate(_position[0], _position[1], _position[2]);
    painter.Rotate(_angle, 0, 0, 1);
    // A model prop whose model did not load falls through and is drawn as a box. This branch needs
    // its own PopMatrix because it returns early.
    if (_type == kModel && _model >= 0) {
        PerformerModels::Get().RenderPropModel(_model);
        if (highlight) {
            DrawOutline(highlight, colour, lineWidth);
        }
        painter.PopMatrix();
        return;
    }
    const float x = _size[0];
    const float y = _size[1];
    const float h = 2.0f * _size[2];
    const bool cutout = _type == kCutout;
    // The alpha test cuts away the transparent parts of the picture. It is a painter-wide state,
    // so it is switched off again at the end of the method.
    if (cutout) {
        painter.AlphaTest(true, 0.7f);
        painter.Colour(0, 0, 0, 0);
    } else {
        painter.Colour(_color[0], _color[1], _color[2], 1.0f);
    }
    painter.LineWidth(1.0f);
    using C = std::array<VECTOR3, 4>;
    if (cutout) {
        DrawFace(_faces[kBottom], C{VECTOR3(-x, y, 0), VECTOR3(-x, -y, 0), VECTOR3(x, -y, 0), VECTOR3(x, y, 0)});
    }
    if (!cutout || _faces[kBack].show) {
        DrawFace(_faces[kBack], C{VECTOR3(x, y, h), VECTOR3(x, y, 0), VECTOR3(-x, y, 0), VECTOR3(-x, y, h)});
    }
    // Left and right are the prop's own, as if it looked out through its front at -y: left lies at
    // +x and right at -x. The upright faces list their corners from the top left as seen from
    // outside, going down first, in the order DrawFace expects.
    DrawFace(_faces[kLeft], C{VECTOR3(x, -y, h), VECTOR3(x, -y, 0), VECTOR3(x, y, 0), VECTOR3(x, y, h)});
    DrawFace(_faces[kRight], C{VECTOR3(-x, y, h), VECTOR3(-x, y, 0), VECTOR3(-x, -y, 0), VECTOR3(-x, -y, h)});
    DrawFace(_faces[kFront], C{VECTOR3(-x, -y, h), VECTOR3(-x, -y, 0), VECTOR3(x, -y, 0), VECTOR3(x, -y, h)});
    DrawFace(_faces[kTop], C{VECTOR3(-x, y, h), VECTOR3(-x, -y, h), VECTOR3(x, -y, h), VECTOR3(x, y, h)});
    if (!cutout) {
        DrawFace(_faces[kBottom], C{VECTOR3(-x, y, 0), VECTOR3(-x, -y, 0), VECTOR3(x, -y, 0), VECTOR3(x, y, 0)});
    }
    DrawOutline(highlight, colour, lineWidth);
    painter.PopMatrix();
    if (cutout) {
        painter.AlphaTest(false, 0.7f);
    }
}

void Prop::DrawFace(PropTexture& face, const std::array<VECTOR3, 4>& corners) {
    Painter& painter = Painter::Get();
    face.Bind();
    // The scale is the share of the texture the picture fills and serves as the far texture
    // coordinate. The first corner gets the picture's origin and the third its opposite end, so
    // reordering a face's corners would turn or flip its picture.
    const float s = face.scale[0];
    const float t = face.scale[1];
    const float coords[4][2] = {{0, 0}, {0, t}, {s, t}, {s, 0}};
    painter.Begin(Painter::Shape::Quads);
    for (int i = 0; i < 4; ++i) {
        painter.TexCoord(coords[i][0], coords[i][1]);
        painter.Vertex(corners[i]);
    }
    painter.End();
    face.Unbind();
}

void Prop::DrawOutline(bool highlight, const VECTOR4& colour, float lineWidth) {
    // A box has a black outline even when not highlighted; models and cut-outs get one only as a
    // highlight.
    if (_type != kRectangularPrism && !highlight) {
        return;
    }
    Painter& painter = Painter::Get();
    if (highlight) {
        painter.Colour(colour[0], colour[1], colour[2], colour[3]);
    } else {
        painter.Colour(0, 0, 0, 1);
    }
    painter.LineWidth(lineWidth);
    const float x = _size[0];
    const float y = _size[1];
    const float h = 2.0f * _size[2];
    const VECTOR3 ground[4] = {VECTOR3(-x, -y, 0), VECTOR3(x, -y, 0), VECTOR3(x, y, 0), VECTOR3(-x, y, 0)};
    painter.Begin(Painter::Shape::Lines);
    // Each pass draws one ground edge, the top edge above it and one upright, so four passes give
    // the 12 edges of the box. The modulo joins the last corner to the first.
    for (int i = 0; i < 4; ++i) {
        const VECTOR3& a = ground[i];
        const VECTOR3& b = ground[(i + 1) % 4];
        painter.Vertex(a);
        painter.Vertex(b);
        painter.Vertex(a[0], a[1], h);
        painter.Vertex(b[0], b[1], h);
        painter.Vertex(a);
        painter.Vertex(a[0], a[1], h);
    }
    painter.End();
    painter.LineWidth(1.0f);
}

void Prop::ToJson(JsonValue& parent) const {
    if (!parent.contains("props") || !parent["props"].is_array()) {
        parent["props"] = JsonValue::array();
    }
    JsonValue object = JsonValue::object();
    // Sizes are stored as half extents, so times 20 gives the full extent in tenths of a unit, the
    // scale the position uses too. The default 0.375 is written as 7.5, and FromJson divides by 20
    // again.
    object["size"] = JsonValue::array({_size[0] * 20, _size[1] * 20, _size[2] * 20});
    object["type"] = kTypeNames[std::clamp(_type, 0, 2)];
    if (_type == kModel) {
        object["modelName"] = _modelName.utf8_string();
    } else {
        JsonValue images = JsonValue::object();
        for (int k = 0; k < kFaceCount; ++k) {
            // Hidden faces are left out, and FromJson shows a face only after its picture has
            // loaded, so the presence of a key stands for the show flag.
            if (_faces[k].show) {
                images[kFaceKeys[k]] = JsonValue{{"path", _faces[k].path.utf8_string()}};
            }
        }
        object["images"] = images;
    }
    object["color"] = JsonValue::array({_color[0], _color[1], _color[2]});
    object["isStandable"] = _isStandable;
    object["angle"] = _angle;
    const VECTOR3 position = _position * 10.0f;
    object["position"] = position.EmitJson(_position[2] != 0.0f);
    parent["props"].push_back(object);
}

void Prop::FromJson(const JsonValue& value) {
    if (!value.is_object()) {
        wxLogError("Prop::FromJson the prop is not an object");
        return;
    }
    const JsonValue none;
    // An absent key yields the null value, which the type checks and number readers below treat as
    // missing. The lambda returns a reference, so the null value must live as long as the results
    // are used.
    auto member = [&value, &none](const char* key) -> const JsonValue& { return value.contains(key) ? value[key] : none; };
    _size = VECTOR3(JsonNumberAt(member("size"), 0) / 20, JsonNumberAt(member("size"), 1) / 20,
                    JsonNumberAt(member("size"), 2) / 20);
    const std::string typeName = member("type").is_string() ? member("type").get<std::string>() : std::string();
    // A missing or unknown type name is read as a cut-out.
    const int type = typeName == "rectangularPrism" ? kRectangularPrism : typeName == "model" ? kModel : kCutout;
    if (type == kModel && member("modelName").is_string()) {
        _modelName = wxString::FromUTF8(member("modelName").get<std::string>());
    }
    // The model name has to be set before this, as the model is loaded by it. The pictures have to
    // come after, since a change of type resets faces and both mirroring and alpha depend on the
    // type.
    SetPropType(type, false);
    if (type != kModel && member("images").is_object()) {
        for (int k = 0; k < kFaceCount; ++k) {
            const JsonValue& image = member("images").contains(kFaceKeys[k]) ? member("images")[kFaceKeys[k]] : none;
            if (!image.is_object() || !image.contains("path") || !image["path"].is_string()) {
                continue;
            }
            // The front comes first in the loop, so a cut-out gets its mirrored back from it. If
            // the JSON also names a back picture that loads, it replaces the mirrored one.
            if (LoadFaceImage(wxString::FromUTF8(image["path"].get<std::string>()), k, type == kCutout)) {
                SetFaceShow(k, true);
                if (k == kFront && type == kCutout) {
                    SetFaceShow(kBack, true);
                }
            }
        }
    }
    _color = VECTOR3(JsonNumberAt(member("color"), 0), JsonNumberAt(member("color"), 1),
                     JsonNumberAt(member("color"), 2));
    if (member("isStandable").is_boolean()) {
        SetStandable(member("isStandable").get<bool>());
    }
    _angle = cdz::misc::GetJsonNumber(member("angle"));
    _position = VECTOR3(JsonNumberAt(member("position"), 0) / 10, JsonNumberAt(member("position"), 1) / 10, 0.0f);
}

template <class Archive>
void Prop::save(Archive& ar, const unsigned int /*version*/) const {
    // The order here is the record format and must match what load reads for version 4. A change
    // needs a higher class version in the header and a branch in load that still reads the older
    // layout.
    ar << _size << _color << _type << _modelName;
    for (const PropTexture& face : _faces) {
        ar << face;
    }
    ar << _isStandable << _angle << _position;
    ar << boost::serialization::base_object<PropBase>(*this);
}

template <class Archive>
void Prop::load(Archive& ar, const unsigned int version) {
    // The archive library reads newer records as if they were known: refuse them here.
    if (version > 4) {
        throw boost::archive::archive_exception(boost::archive::archive_exception::unsupported_class_version, "Prop");
    }
    // Records up to version 1 begin with the scales and show flags of three faces: front, back and
    // top. The reads have no names to go by, so each must happen in this order even if its value
    // were not needed.
    if (version <= 1) {
        VECTOR2 scales[3];
        bool shows[3];
        ar >> scales[0] >> scales[1] >> scales[2] >> shows[0] >> shows[1] >> shows[2];
        for (int k = 0; k < 3; ++k) {
            _faces[k].scale = scales[k];
            _faces[k].show = shows[k];
        }
    }
    ar >> _size >> _color;
    if (version <= 1) {
        for (int k = 0; k < 3; ++k) {
            std::string narrow;
            ar >> narrow;
            cdz::archive::CheckArchiveText(narrow);
            const wxString path = cdz::archive::FromArchiveText(narrow);
            if (!LoadFaceImage(path, k, true)) {
                _faces[k].path.clear();
                _faces[k].show = false;
            }
        }
    }
    // The type is read into a local so that SetPropType still sees the old one and can release its
    // model. Version 0 has no type, versions 1 and 2 have only a model flag, and later ones store
    // the number, which is checked against the enum.
    int type = kRectangularPrism;
    if (version == 1 || version == 2) {
        bool isModel = false;
        ar >> isModel;
        type = isModel ? kModel : kRectangularPrism;
    } else if (version >= 3) {
        ar >> type;
        if (type < kRectangularPrism || type > kCutout) {
            throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                                    "unknown prop type");
        }
    }
    if (version >= 1) {
        ar >> _modelName;
        cdz::misc::FixPathSeparators(_modelName);
        const wxFileName name(_modelName);
        // A stored path is cut down to its bare name, so data/Pit/Marimba.cfg becomes Marimba and
        // GetModelPath finds it in the current folder.
        if (!name.GetPath().empty()) {
            _modelName = name.GetName();
        }
    }
    if (version == 0) {
        type = kRectangularPrism;
        // Version 0 holds the full height, while the code now expects half of it: a stored 1.0
        // becomes 0.5 and is still drawn 1.0 high.
        _size[2] /= 2.0f;
    }
    // Applying the type resets the side faces; the pictures an old record (before
    // version 2) has just loaded are its only ones, so they are kept across it.
    std::array<PropTexture, 3> early;
    if (version <= 1) {
        for (int k = 0; k < 3; ++k) {
            early[k] = _faces[k];
            // With the handle cleared here, the texture is held only by the early copy, and
            // resetting the faces finds no handle to delete.
            _faces[k].texture = 0;
        }
    }
    SetPropType(type, true);
    if (version <= 1) {
        for (int k = 0; k < 3; ++k) {
            _faces[k] = early[k];
        }
    }
    if (version >= 2) {
        // Versions 2 and 3 have five faces. kBottom equals 5 and so serves as the count of the
        // faces before it.
        const int faces = version >= 4 ? kFaceCount : kBottom;
        for (int k = 0; k < faces; ++k) {
            ar >> _faces[k];
        }
        // This is worked out before the loop, because loading pictures changes the stored paths.
        // An empty back path means that a cut-out's back comes from its front.
        const bool mirror = _faces[kBack].path.empty();
        for (int k = 0; k < kFaceCount; ++k) {
            const bool show = _faces[k].show;
            if (LoadFaceImage(_faces[k].path, k, mirror)) {
                // A mirrored back has no file, so its own load fails on the empty path. The
                // condition keeps it as long as the front has already produced an image; another
                // face that fails to load is reset.
                _faces[k].show = show;
            } else if (!(k == kBack && _type == kCutout && mirror && _faces[kBack].image.IsOk())) {
                _faces[k].Reset();
            }
        }
    }
    if (version == 4) {
        ar >> _isStandable >> _angle >> _position;
        ar >> boost::serialization::base_object<PropBase>(*this);
    } else {
        // Older records hold none of these values. They are set outright because the member
        // default for standable is true, and an old prop would otherwise become one to stand on.
        _isStandable = false;
        _angle = 0.0f;
        _position = VECTOR3(0.0f, 0.0f, 0.0f);
    }
}

// The templates are defined in this source file, so other files can link only against the archive
// types listed here. Another archive type needs a line of its own.
template void Prop::save<cdz::files::TextOArchive>(cdz::files::TextOArchive&, const unsigned int) const;
template void Prop::load<cdz::files::CheckedTextIArchive>(cdz::files::CheckedTextIArchive&, const unsigned int);
