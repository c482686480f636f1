/*
 * Finds, loads, caches and draws the marker pictures, and writes labels with one picture per
 * character. A name goes through GetPerformerMarker, which answers from the cache or loads the
 * file, and prv_DrawMarker then adds the marker to the open sprite batch or calls its display
 * list. Labels turn each character into a file name and keep the resulting marker pointers and
 * spacing in _labelPictures. Those pointers belong to _performerMarkers, so the label cache is
 * emptied whenever a marker is loaded. Names that could not be loaded are remembered, which keeps
 * repeated drawing from searching the disk.
 */
#include "view/GUI.h"

#include "foundation/Misc.h"
#include "foundation/Painter.h"
#include "view/GLBitmapFont.h"
#include "view/PerformerMarker.h"

#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <GL/gl.h>

namespace {
// Field units per marker pixel, for text written with marker pictures.
constexpr float kGuiMarkerUnitsPerPixel = 0.0009375f;
// Counted before Painter::kCharsScale is applied, like the glyph widths it is added to.
constexpr float kGuiCharGap = 0.17f;
// A marker without a picture is drawn as a square of a 64-pixel marker's size.
constexpr float kGuiFallbackMarkerHalf = 0.140625f;
}  // namespace

// The order is a ranking: LoadPerformerMarker goes through the folders from first to last and lets
// a later file replace an earlier one, so the folder from GetPerformerMarkersDir wins over the
// bundled pictures.
std::vector<wxString> Gui::GetPerformerMarkerFolders() {
    return {"bitmaps/Markers/", "bitmaps/Markers/Upper/", "bitmaps/Markers/lower/", "bitmaps/Markers/Numeric/",
            cdz::misc::GetPerformerMarkersDir(true)};
}

PerformerMarker* Gui::GetPerformerMarker(const wxString& name) {
    // CreatePerformerMarkerList fills the map with markers whose pictures are not loaded yet, so
    // finding an entry is not enough and IsCreated has to be asked too.
    if (auto it = _performerMarkers.find(name); it != _performerMarkers.end() && it->second->IsCreated()) {
        return it->second.get();
    }
    // A name once missing is not searched for again on every frame.
    if (_missingMarkers.count(name) != 0) {
        return nullptr;
    }
    if (LoadPerformerMarker(name)) {
        return _performerMarkers[name].get();
    }
    _missingMarkers.insert(name);
    return nullptr;
}

PerformerMarker* Gui::GetCharacterMarker(const wxString& text) {
    return GetPerformerMarker(GetCharacterMarkerName(text));
}

bool Gui::LoadPerformerMarker(const wxString& name) {
    // Cached labels hold raw pointers to markers, and a failed load below erases its entry, so the
    // labels must be dropped first.
    _labelPictures.clear();
    std::vector<wxString> paths;
    for (const wxString& folder : GetPerformerMarkerFolders()) {
        if (wxFileName::FileExists(folder + name)) {
            paths.push_back(folder + name);
        }
    }
    // The place a file was listed from is tried when none of the fixed folders has the name, which
    // is how pictures in deeper folders are found.
    if (paths.empty()) {
        if (auto listed = _listedMarkerPaths.find(name);
            listed != _listedMarkerPaths.end() && wxFileName::FileExists(listed->second)) {
            paths.push_back(listed->second);
        }
    }
    bool loaded = false;
    for (const wxString& path : paths) {
        auto fresh = std::make_unique<PerformerMarker>();
        loaded = fresh->Create(path);
        auto& entry = _performerMarkers[name];
        if (!loaded) {
            // The lookup above may just have made an empty entry; prv_ReleaseMarker accepts null,
            // and erasing keeps null markers out of the map.
            prv_ReleaseMarker(entry.get());
            _performerMarkers.erase(name);
            continue;
        }
        // The entry keeps its place, so that a marker already handed out stays valid.
        if (entry) {
            // The old texture and list must go back to GL before the assignment overwrites the
            // names needed to delete them.
            prv_ReleaseMarker(entry.get());
            *entry = std::move(*fresh);
        } else {
            entry = std::move(fresh);
        }
    }
    if (loaded) {
        _missingMarkers.erase(name);
    }
    return loaded;
}

// A marker loaded over gives its texture and list back.
void Gui::prv_ReleaseMarker(PerformerMarker* marker) {
    // Deleting GL objects needs a current context; without one the marker's names are left alone.
    if (marker == nullptr || !marker->IsCreated() || !Camera::HasCurrentContext()) {
        return;
    }
    GLuint texture = marker->GetTexture();
    if (texture != 0) {
        wxLogTrace("GL", "glDeleteTextures%d %d", 1, int(texture));
        glDeleteTextures(1, &texture);
    }
    if (marker->GetList() != 0) {
        glDeleteLists(marker->GetList(), 1);
    }
}

void Gui::prv_WarnMissingMarkerOnce(const wxString& name) {
    // insert reports true the first time a name goes in, so one warning is logged per name however
    // often it is drawn.
    if (_warnedMarkers.insert(name).second) {
        wxLogWarning("DrawPerformerMarker failed.  Marker does not exist! %s", name);
    }
}

void Gui::DrawPerformerMarker(const wxString& name) { prv_DrawMarker(GetPerformerMarker(name), name); }

void Gui::prv_DrawMarker(PerformerMarker* marker, const wxString& name) {
    // A picture taller than 64 pixels is shifted down by 150 * 0.0009375 = 0.140625 units; one of
    // exactly 64 pixels stays where it is.
    const float offset =
        marker != nullptr && marker->GetBitmap().GetHeight() > 64 ? -kGuiMarkerUnitsPerPixel * 150.0f : 0.0f;
    if (_spriteBatch.IsOpen()) {
        // The batch takes a texture and sizes, not a display list, so a marker without a texture,
        // or one drawn under lighting, goes the direct way below.
        if (marker != nullptr && marker->GetList() != 0 && marker->GetTexture() != 0 && !glIsEnabled(GL_LIGHTING)) {
            _spriteBatch.Add(marker->GetTexture(), marker->GetHalfWidth(), marker->GetHalfHeight(), offset);
            return;
        }
        // What is drawn at once lies over what was gathered before it.
        _spriteBatch.Flush();
    }
    if (marker == nullptr) {
        // Missing pictures are told once, and the performer still shows as a plain square.
        prv_WarnMissingMarkerOnce(name);
        glBegin(GL_QUADS);
        glVertex3f(-kGuiFallbackMarkerHalf, kGuiFallbackMarkerHalf, 0.0f);
        glVertex3f(-kGuiFallbackMarkerHalf, -kGuiFallbackMarkerHalf, 0.0f);
        glVertex3f(kGuiFallbackMarkerHalf, -kGuiFallbackMarkerHalf, 0.0f);
        glVertex3f(kGuiFallbackMarkerHalf, kGuiFallbackMarkerHalf, 0.0f);
        glEnd();
        return;
    }
    // The saved matrix keeps the offset out of the caller's transform; DrawGLChars counts on this
    // when it steps from glyph to glyph.
    glPushMatrix();
    glTranslatef(0.0f, offset, 0.0f);
    glCallList(marker->GetList());
    glPopMatrix();
}

wxBitmap Gui::CreatePerformerMarkerBitmap(const wxString& name, const wxColour& colour) {
    if (_performerMarkers.empty() && GetPerformerMarker(name) == nullptr) {
        return wxBitmap(64, 64, 32);
    }
    PerformerMarker* marker = GetPerformerMarker(name);
    if (marker == nullptr) {
        wxLogError("Gui::CreatePerformerMarkerBitmap marker does not exist: %s", name);
        // The list holds pictures not loaded yet: the fallback is the first one that loads.
        std::vector<wxString> names;
        // The names are copied because GetPerformerMarker can erase entries, which would break an
        // iteration over the map itself.
        for (const auto& entry : _performerMarkers) {
            names.push_back(entry.first);
        }
        for (const wxString& other : names) {
            if ((marker = GetPerformerMarker(other)) != nullptr) {
                break;
            }
        }
        if (marker == nullptr) {
            return wxBitmap(64, 64, 32);
        }
    }
    if (colour.Red() == 0 && colour.Green() == 0 && colour.Blue() == 0) {
        return wxBitmap(marker->GetBitmap());
    }
    const wxImage& image = marker->GetImage();
    wxBitmap result(image.GetWidth(), image.GetHeight(), 32);
    {
        wxMemoryDC dc(result);
        // Transparent parts of the marker show this white once drawn, so the test on the red byte
        // below sorts them with the background.
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.DrawBitmap(marker->GetBitmap(), 0, 0, false);
    }
    // The black strokes take the colour; everything else becomes transparent.
    wxImage pixels = result.ConvertToImage();
    if (!pixels.HasAlpha()) {
        pixels.InitAlpha();
    }
    unsigned char* rgb = pixels.GetData();
    unsigned char* alpha = pixels.GetAlpha();
    for (int i = 0, n = pixels.GetWidth() * pixels.GetHeight(); i < n; ++i) {
        // The red byte alone decides: (0, 0, 0) takes the new colour, while a grey edge pixel of
        // (40, 40, 40) turns transparent.
        if (rgb[3 * i] != 0) {
            alpha[i] = 0;
        } else {
            rgb[3 * i] = colour.Red();
            rgb[3 * i + 1] = colour.Green();
            rgb[3 * i + 2] = colour.Blue();
            alpha[i] = 255;
        }
    }
    return wxBitmap(pixels, 32);
}

const Gui::LabelPicture& Gui::prv_GetLabelPicture(const wxString& text) {
    if (auto found = _labelPictures.find(std::wstring_view(text.wc_str(), text.length()));
        found != _labelPictures.end()) {
        return found->second;
    }
    LabelPicture picture;
    float total = 0.0f;
    for (const wxUniChar c : text) {
        if (PerformerMarker* marker = GetCharacterMarker(wxString(c))) {
            // A character without a picture is left out and takes up no space.
            picture.glyphs.push_back(marker);
            picture.advances.push_back(marker->GetImage().GetWidth() * kGuiMarkerUnitsPerPixel + kGuiCharGap);
            total += picture.advances.back();
        }
    }
    if (!picture.glyphs.empty()) {
        const float first = picture.glyphs.front()->GetImage().GetWidth() * kGuiMarkerUnitsPerPixel;
        // Centres the row on the origin. Two 64-pixel glyphs advance 0.06 + 0.17 = 0.23 each, so
        // total is 0.46 and start is 0.115 - 0.23 = -0.115; the second glyph then lands at +0.115.
        picture.start = (first + kGuiCharGap) / 2.0f - total / 2.0f;
    }
    // Stored last, because looking up a character may load a marker and empty this map.
    return _labelPictures.emplace(text.ToStdWstring(), std::move(picture)).first->second;
}

void Gui::DrawGLChars(const wxString& text) {
    if (text.empty()) {
        return;
    }
    const LabelPicture& picture = prv_GetLabelPicture(text);
    if (picture.glyphs.empty()) {
        // Without character pictures the raster font writes the text, centred on the origin.
        if (_warnedMarkers.insert("Gui::DrawGLChars").second) {
            wxLogWarning("Gui::DrawGLChars markerVector is empty");
        }
        const GLBitmapFont* font = _bitmapFont != nullptr ? _bitmapFont : _labelGlyphs.get();
        if (font != nullptr) {
            if (_spriteBatch.IsOpen()) {
                _spriteBatch.Flush();
            }
            const wxScopedCharBuffer narrow = text.Upper().utf8_str();
            glRasterPos3f(0.0f, 0.0f, 0.0f);
            // An empty bitmap draws nothing but moves the raster position, in pixels: four
            // characters start 20 to the left and 5 down. It must follow glRasterPos3f, which sets
            // the position it moves.
            glBitmap(0, 0, 0.0f, 0.0f, -5.0f * float(text.length()), -5.0f, nullptr);
            font->DrawText(narrow.data());
        }
        return;
    }
    // The scale and the steps below stay on the current matrix after the return, so a caller that
    // goes on drawing has to save and restore it.
    glScalef(Painter::kCharsScale, Painter::kCharsScale, 1.0f);
    glTranslatef(picture.start, 0.0f, 0.0f);
    for (size_t i = 0; i < picture.glyphs.size(); ++i) {
        prv_DrawMarker(picture.glyphs[i], picture.glyphs[i]->GetFileName());
        glTranslatef(picture.advances[i], 0.0f, 0.0f);
    }
}

// Looks at the first character alone: "7" gives "7.png", "Q" gives "Q.png", "&" gives "and.png",
// and an unlisted sign such as "~" gives "ast.png".
wxString Gui::GetCharacterMarkerName(const wxString& text) {
    if (text.empty()) {
        return "ast.png";
    }
    const wxUniChar c = text[0];
    const wxString first(c);
    double number = 0.0;
    wxString name;
    if (first.ToCDouble(&number) || first == "+" || first == "-" || (c >= 'A' && c <= 'Z')) {
        name = first;
    } else if (c >= 'a' && c <= 'z') {
        // Doubling the letter, "q" to "qq.png", keeps it apart from "Q.png" where file names
        // ignore case.
        name = first + first;
    } else {
        static const std::pair<char, const char*> kWords[] = {{'&', "and"}, {'*', "ast"}, {'@', "at"},  {'^', "crt"},
                                                              {'$', "dlr"}, {'!', "ex"},  {'(', "lbr"}, {'%', "per"},
                                                              {'#', "pnd"}, {'.', "prd"}, {')', "rbr"}};
        name = "ast";
        for (const auto& [symbol, word] : kWords) {
            if (c == symbol) {
                name = word;
            }
        }
    }
    return name + ".png";
}
