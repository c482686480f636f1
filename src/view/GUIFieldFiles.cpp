/*
 * Opens and saves canvas files and loads the floor picture. Loading takes a path from the dialog
 * or the caller, looks for the file if it has moved, makes the path absolute and reads the archive
 * straight into this object; saving goes the other way through WriteField. The canvas name takes
 * the full path once a read or write has succeeded. A failed read or write ends in a message box
 * and a false result.
 */
#include "view/GUI.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/ArchiveWriter.h"
#include "archive/FileReadBuffer.h"
#include "foundation/Misc.h"
#include "foundation/PromptService.h"
#include "view/PromptOver.h"
#include "view/TextureUpload.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>


bool Gui::LoadFloorTexture(wxString path) {
    ++_fieldGeneration;
    if (!prv_FindMovedFile(path)) {
        return false;
    }
    wxImage image;
    VECTOR2 extent;
    if (!LoadAndSizeTextureForGL(path, image, extent)) {
        return false;
    }
    {
        wxLogNull quiet;
        // The picture is read a second time because image may have been padded or rescaled for GL,
        // while the bitmap keeps the original size.
        wxImage full(path);
        _floorBitmap = full.IsOk() ? wxBitmap(full) : wxBitmap();
    }
    // This empties the stored name and deletes the texture in slot 26, so it has to run before the
    // new name is set. Standing after the load, it leaves the old floor texture in place when the
    // new picture can't be read.
    ClearFloorTexture();
    FieldSettings& settings = GetFieldSettings();
    settings.SetFloorTextureName(path);
    // A 768 by 512 picture sits in a 1024 by 512 texture, which gives extents of 0.75 and 1.0.
    settings.SetFloorTexExtents(extent[0], extent[1]);
    if (!_glReady) {
        return true;
    }
    _fieldTextures[26] = cdz::view::UploadImage(0, image, cdz::view::ImageChannels::RGB);
    return true;
}

// Rewrites path in place: first the path as given, then the same file name in the canvases folder,
// then whatever LocateMissingFile comes up with.
bool Gui::prv_FindMovedFile(wxString& path) {
    cdz::misc::FixPathSeparators(path);
    if (wxFileExists(path)) {
        return true;
    }
    const wxFileName name(path);
    const wxString inCanvases = cdz::misc::GetCanvasesDir(true) + name.GetFullName();
    if (!name.GetFullName().empty() && wxFileExists(inCanvases)) {
        path = inCanvases;
        return true;
    }
    return cdz::misc::LocateMissingFile(path);
}

bool Gui::ChooseAndLoadField(wxWindow* parent) {
    const wxString path = PromptOver(parent)->ChooseFile(
        _("Choose a Canvas to open"), cdz::misc::GetCanvasesDir(true), wxEmptyString,
        _("Cadenzia Canvas (*.cnv)|*.cnv|All Files (*.*)|*.*"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    return !path.empty() && LoadField(path, parent);
}

bool Gui::LoadField(wxString path, wxWindow* parent) {
    wxLogStatus("Gui::LoadField(path=%s)", path);
    if (!prv_FindMovedFile(path)) {
        SetCanvasName("NONE");
        return false;
    }
    wxFileName name(path);
    name.MakeAbsolute();
    const wxString fullPath = name.GetFullPath();
    wxString message;
    try {
        cdz::files::FileReadBuffer buffer;
        if (!buffer.Open(std::string(fullPath.fn_str()))) {
            throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error);
        }
        std::istream in(&buffer);
        cdz::files::CheckedTextIArchive archive(in);
        archive >> *this;
    } catch (const boost::archive::archive_exception& e) {
        // archive_exception derives from std::exception, so this handler must stand first for the
        // error code to reach the message.
        wxLogError("Gui::LoadField EXCEPTION CAUGHT WHILE LOADING, errorcode=%li, errorDesc=%s", long(e.code),
                   e.what());
        message = _("Could not load the canvas file. It is not the right type or it is corrupt. ") + fullPath + "\n" +
                  wxString::Format("Error code %li: %s", long(e.code), e.what());
    } catch (const std::exception& e) {
        message = _("An unknown Error occurred while trying to load the file ") + fullPath +
                  _(". It is not the right type or it is corrupt. ");
        wxLogError("%s (%s)", message, e.what());
    }
    if (!message.empty()) {
        PromptOver(parent)->ShowMessage(message, _("Cadenzia Error"), wxOK | wxICON_ERROR | wxCENTRE | wxSTAY_ON_TOP);
        return false;
    }
    SetCanvasName(fullPath);
    return true;
}

bool Gui::SaveFieldAs(wxWindow* parent) {
    const wxString chosen = PromptOver(parent)->ChooseFile(
        _("Save Field As"), cdz::misc::GetCanvasesDir(true), wxEmptyString,
        _("Cadenzia Field (*.cnv)|*.cnv|All Files (*.*)|*.*"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (chosen.empty()) {
        return false;
    }
    wxString path = chosen;
    // GetExt leaves out the dot: "show" becomes "show.cnv" and "show.txt" becomes "show.txt.cnv".
    if (wxFileName(path).GetExt() != "cnv") {
        path += ".cnv";
    }
    return SaveField(path.utf8_string());
}

bool Gui::WriteField(const wxString& path, wxString& error) const {
    return cdz::files::WriteArchiveFile(path, *this, error);
}

bool Gui::SaveField(const std::string& path) {
    wxFileName name(wxString::FromUTF8(path));
    name.MakeAbsolute();
    const wxString fullPath = name.GetFullPath();
    wxString error;
    if (!WriteField(fullPath, error)) {
        PromptService::Get().ShowMessage(_("Could not save the canvas file ") + fullPath, _("Cadenzia Error"),
                                         wxOK | wxICON_ERROR | wxCENTRE);
        return false;
    }
    SetCanvasName(fullPath);
    return true;
}
