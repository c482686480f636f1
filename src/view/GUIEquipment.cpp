/*
 * Loads equipment records from a text file of key = value lines into _equipmentTextures, looks
 * them up by id, name or performer model, and draws one on request. The table owns its entries and
 * the lookups hand out plain pointers into it, so those pointers end with ClearEquipmentTextures.
 * Searches run from the front, which means that of two entries with the same id or name the first
 * is found. Pictures wait until DrawEquipment, which needs a current GL context.
 */
#include "view/GUI.h"

#include "archive/RegularFile.h"
#include "foundation/PerformerModels.h"
#include "view/EquipmentTexture.h"

#include <wx/log.h>
#include <wx/wfstream.h>
#include <GL/gl.h>

#include <iostream>

// Adds to the table without emptying it, so a second call without ClearEquipmentTextures would
// store the records twice. A syntax error ends the load at that line, but entries finished before
// it stay. A read error comes before parsing starts and adds nothing.
void Gui::CreateEquipmentTextures() {
    const wxString path = "bitmaps/Equipment/Equipment.cfg";
    wxFFileInputStream file(cdz::files::RegularFile(std::string(path.fn_str())).ReleaseStream());
    if (!file.IsOk()) {
        wxLogTrace("GL", "Gui::CreateEquipmentTextures Failed to open Equipment configuration file '%s'.", path);
        return;
    }
    std::string content;
    char buffer[4096];
    while (!file.Eof()) {
        file.Read(buffer, sizeof buffer);
        content.append(buffer, file.LastRead());
        if (file.GetLastError() != wxSTREAM_NO_ERROR && file.GetLastError() != wxSTREAM_EOF) {
            wxLogError("Error while reading from the Equipment configuration file '%s'", path);
            return;
        }
    }
    // The record being filled belongs to pending until its height line moves it into the table.
    // current still points at the same object afterwards, since moving a unique_ptr does not move
    // what it owns, so a later name or scale line still reaches it. A new DrillEnum line before
    // the height discards the unfinished record.
    std::unique_ptr<EquipmentTexture> pending;
    EquipmentTexture* current = nullptr;
    wxString picture;
    // The performers draw an entry's picture: it is loaded when one is first drawn.
    const bool withPictures = Camera::HasCurrentContext();
    std::size_t lineStart = 0;
    int lineNumber = 0;
    while (lineStart < content.size()) {
        const std::size_t feed = content.find('\n', lineStart);
        // A last line without its line feed is not a whole line: it is left out.
        if (feed == std::string::npos) {
            break;
        }
        const std::string line = content.substr(lineStart, feed - lineStart + 1);
        lineStart = feed + 1;
        ++lineNumber;
        std::size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line[at] == '\n' || line[at] == '\r' || line[at] == '#') {
            continue;
        }
        // The line keeps its line feed, so this search has a match. For "scale = 0.5" it stops at
        // 5 and the key is "scale".
        const std::size_t keyEnd = line.find_first_of(" =\t\r\n", at);
        const std::string key = line.substr(at, keyEnd - at);
        at = line.find_first_not_of(" \t", keyEnd);
        auto invalid = [&] { std::cerr << path << "(" << lineNumber << "): Invalid syntax." << std::endl; };
        if (at == std::string::npos || line[at] != '=') {
            invalid();
            return;
        }
        const std::size_t valueStart = line.find_first_not_of(" \t", at + 1);
        std::string value;
        if (valueStart != std::string::npos) {
            // Cut before a carriage return or line feed, but trailing blanks stay. With nothing
            // after the equals sign, valueStart is already on the line end and the value comes out
            // empty.
            value = line.substr(valueStart, line.find_first_of("\r\n", valueStart) - valueStart);
        }
        const wxString text = wxString::FromUTF8(value);
        auto number = [&](double fallback) {
            // ToCDouble expects a decimal point whatever the locale, and takes the text as a
            // whole: "1.5" gives 1.5, while "1.5m" or an empty value gives the fallback.
            double result = 0.0;
            return text.ToCDouble(&result) ? result : fallback;
        };
        if (key == "DrillEnum") {
            pending = std::make_unique<EquipmentTexture>();
            current = pending.get();
            long id = 0;
            // Leading digits alone count: "12 x" gives 12, and a value that starts with anything
            // else gives 0.
            const std::size_t digits = value.find_first_not_of("0123456789");
            wxString(value.substr(0, digits)).ToLong(&id);
            current->SetId(static_cast<int>(id));
            // Otherwise a record without a path line would take the previous record's picture.
            picture.clear();
            continue;
        }
        if (key != "name" && key != "path" && key != "materialPath" && key != "root1" && key != "root2" &&
            key != "scale" && key != "width" && key != "height") {
            invalid();
            return;
        }
        if (current == nullptr) {
            continue;  // no record to belong to
        }
        if (key == "name") {
            current->SetName(text);
        } else if (key == "path") {
            picture = text;
        } else if (key == "materialPath") {
            current->SetMaterialPath(text);
        } else if (key == "root1") {
            current->SetRoot(0, text);
        } else if (key == "root2") {
            current->SetRoot(1, text);
        } else if (key == "scale") {
            current->SetScale(static_cast<float>(number(1.0)));
        } else if (key == "width") {
            current->SetWidth(static_cast<float>(number(1.0)));
        } else if (key == "height") {
            current->SetHeight(static_cast<float>(number(1.0)));
            // A record becomes an entry with its "height" line.
            if (pending != nullptr) {
                // After the move pending is null, so a repeated height line changes the height but
                // adds no second entry. A path line must come before the height to count.
                if (withPictures) {
                    pending->SetPicturePath(picture);
                }
                _equipmentTextures.push_back(std::move(pending));
            }
        }
    }
}

EquipmentTexture* Gui::GetEquipmentTexture(int id) const {
    for (const std::unique_ptr<EquipmentTexture>& entry : _equipmentTextures) {
        if (entry->GetId() == id) {
            return entry.get();
        }
    }
    return nullptr;
}

EquipmentTexture* Gui::GetEquipmentTextureByName(const wxString& name) const {
    for (const std::unique_ptr<EquipmentTexture>& entry : _equipmentTextures) {
        if (entry->GetName() == name) {
            return entry.get();
        }
    }
    return nullptr;
}

const wxString& Gui::GetEquipmentName(int id) const {
    // Asked for every body drawn in every frame: the name of no equipment is made once.
    static const wxString none("None");
    const EquipmentTexture* entry = GetEquipmentTexture(id);
    return entry != nullptr ? entry->GetName() : none;
}

int Gui::GetEquipmentId(const wxString& name) const {
    const EquipmentTexture* entry = GetEquipmentTextureByName(name);
    return entry != nullptr ? entry->GetId() : 0;
}

std::list<EquipmentTexture*> Gui::GetEquipmentList(const wxString& modelName) const {
    std::list<EquipmentTexture*> result;
    // No model is named by the empty name that id 2000 gives.
    if (modelName.empty()) {
        return result;
    }
    for (const std::unique_ptr<EquipmentTexture>& entry : _equipmentTextures) {
        if (PerformerModels::GetModelOfEquipment(entry->GetId()) == modelName) {
            result.push_back(entry.get());
        }
    }
    return result;
}

void Gui::ClearEquipmentTextures() { _equipmentTextures.clear(); }

// The entry must not be null: the lookups dereference what they find in the table without a check.
void Gui::AddEquipmentTexture(std::unique_ptr<EquipmentTexture> entry) {
    _equipmentTextures.push_back(std::move(entry));
}

void Gui::AddEquipmentTexture(int id, const wxString& name) {
    auto entry = std::make_unique<EquipmentTexture>();
    entry->SetId(id);
    entry->SetName(name);
    _equipmentTextures.push_back(std::move(entry));
}

void Gui::DrawEquipment(int equipmentId) {
    EquipmentTexture* entry = GetEquipmentTexture(equipmentId);
    if (entry == nullptr) {
        return;
    }
    // Drawn at once, over the markers gathered before it.
    if (_spriteBatch.IsOpen()) {
        _spriteBatch.Flush();
    }
    // The picture is read, and its list made, when the entry is first drawn.
    entry->EnsurePicture();
    if (entry->GetList() == 0) {
        return;
    }
    // Pixels with alpha below 0.1 are dropped, so the clear parts of the picture leave what is
    // under them untouched.
    glAlphaFunc(GL_GEQUAL, 0.1f);
    glEnable(GL_ALPHA_TEST);
    glPushMatrix();
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glCallList(entry->GetList());
    glPopMatrix();
    glDisable(GL_ALPHA_TEST);
}
