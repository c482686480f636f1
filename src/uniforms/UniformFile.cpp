/*
 * Saves a uniform to its .uni file and asset folder, reads it back, and loads its materials into
 * the two core models. Write builds the text in memory while it stages the images and materials,
 * then stages the text last and commits the set. Read parses into a temporary uniform and copies
 * it over once the whole file has passed. It stores material names and image paths but no Cal3D
 * material ids; LoadMaterials must follow to get those. In these two, errors that end the call go
 * through prv_Fail and lesser ones through prv_Warn.
 */
#include "uniforms/UniformFile.h"

#include "archive/ArchiveLimits.h"
#include "archive/FileSetTransaction.h"
#include "archive/RegularFile.h"
#include "archive/WholeFileReader.h"
#include "documents/UniformFileLine.h"
#include "foundation/Misc.h"
#include "uniforms/ModelPart.h"
#include "foundation/PerformerModels.h"
#include "uniforms/MaterialFile.h"
#include "uniforms/Uniform.h"

#include <cal3d/coremodel.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

#include <cctype>
#include <fstream>
#include <sstream>

namespace {

// A name from a file that must stay inside the folder it is read from.
bool prv_StaysInside(const wxString& name) {
    if (name.empty()) {
        return true;
    }
    const wxFileName file(name);
    // A leading slash or backslash is turned down on every platform, whatever IsAbsolute makes of
    // it there.
    if (file.IsAbsolute() || name.StartsWith("/") || name.StartsWith("\\")) {
        return false;
    }
    // Stricter than resolving the path: "a/../b" would end up inside but is turned down as well.
    for (const wxString& dir : file.GetDirs()) {
        if (dir == "..") {
            return false;
        }
    }
    // A closing ".." can be parsed as the file name rather than a folder, so it gets its own test.
    return file.GetFullName() != "..";
}

void prv_Warn(UniformFile::Problems* problems, const wxString& text) {
    wxLogWarning("%s", text);
    if (problems != nullptr) {
        problems->warnings.push_back(text);
    }
}

// Returns false so that a caller can report and leave in one statement. A caller that passes no
// problems still gets the log entry.
bool prv_Fail(UniformFile::Problems* problems, const wxString& text) {
    wxLogError("%s", text);
    if (problems != nullptr) {
        problems->error = text;
    }
    return false;
}

}  // namespace

wxString UniformFile::FreeFileName(const wxString& folder, const wxString& name) {
    const wxString base = wxFileName::DirName(folder).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    wxString fileName = name + ".uni";
    // With Blue.uni and Blue(1).uni present, the loop stops at Blue(2).uni. The name is not
    // reserved, so another file may take it before the save.
    for (int n = 1; wxFileExists(base + fileName); ++n) {
        fileName = wxString::Format("%s(%d).uni", name, n);
    }
    return fileName;
}

wxString UniformFile::GetDefaultLogoPath() {
    // A relative path, so it is found from the working directory.
    return wxString("Uniforms/") + PerformerModels::kMaleModelName + "/Cadenzia/Banner.jpg";
}

bool UniformFile::Write(const std::string& folder, const wxString& fileName, const wxString& modelName,
                        const Uniform& uniform, const std::vector<wxString>& accessories,
                        const std::vector<DressedRegion>& regions, const PreviewWriter& writePreview) {
    // BeforeLast gives an empty string when there is no dot: "Blue.v2.uni" gives "Blue.v2", and
    // plain "Blue" stays "Blue". The stem also names the asset folder.
    const wxString stem = fileName.BeforeLast('.').empty() ? fileName : fileName.BeforeLast('.');
    const wxString modelFolder = wxString::FromUTF8(folder);
    const wxString path = modelFolder + wxFILE_SEP_PATH + fileName;
    wxLogDebug("UniformFile::Write: pathname=%s, filename=%s, path=%s", modelFolder, path, modelFolder);
    // Every file of the uniform is written beside its target and all of them
    // take their places together, the .uni file last: a failed or killed save
    // leaves the uniform saved before, never a mix of the two.
    cdz::files::FileSetTransaction set(modelFolder, cdz::misc::GetJournalsDir(true));
    wxString error;
    auto text = [](const wxString& s) { return s.utf8_string(); };
    std::ostringstream file;
    file << "#\n# Cadenzia Uniform File (.Uni)\n#\n";
    file << "# model: " << text(modelName) << "\n";
    file << "# " << text(stem) << "\n\n\n";
    file << "Directory = " << text(stem) << "/\n\n";
    file << "Name = " << text(uniform.GetName()) << "\n\n";
    file << "Creator = " << text(uniform.GetCreator()) << "\n\n";

    const wxString assetFolder = modelFolder + wxFILE_SEP_PATH + stem + wxFILE_SEP_PATH;
    // A folder that cannot be made is logged and no more; the staging and commit below decide the
    // result.
    if (wxDirExists(assetFolder)) {
        wxLogDebug("UniformFile::Write: the asset folder exists already");
    } else if (!set.MakeFolder(assetFolder, error)) {
        wxLogError("UniformFile::Write: Error creating Uniform directory: %s", assetFolder);
    }
    file << " #Logo image must be in Uniforms/*Uniform Type*/*Uniform Name*/\n";
    if (uniform.GetLogo().empty()) {
        // A program installed without its default logo leaves the uniform without one.
        if (wxFileExists(GetDefaultLogoPath()) &&
            !set.StageCopy(GetDefaultLogoPath(), assetFolder + "Banner.jpg", error)) {
            wxLogWarning("UniformFile::Write cannot copy the default logo: %s", error);
        }
        file << "Logo = Banner.jpg\n\n";
    } else {
        file << "Logo = " << text(uniform.GetLogo()) << "\n\n";
    }
    if (writePreview) {
        const std::string staged = set.Stage(assetFolder + "Preview.jpg", error);
        // A preview that cannot be written keeps the one saved before.
        if (!staged.empty() && !(writePreview(wxString(staged.c_str(), wxConvFile)) && set.Seal(staged, error))) {
            // The preview is the last file staged at this point, so count minus one is its index.
            // Staging anything in between would take back the wrong file.
            set.Unstage(set.GetStagedCount() - 1);
        }
    }
    if (!uniform.GetPreview().empty()) {
        file << " #Preview image must be in Uniforms/*Uniform Type*/*Uniform Nam*/\n";
        file << "Preview = Preview.jpg\n\n";
    }
    for (const wxString& mesh : accessories) {
        file << "Accessory = " << text(mesh) << "\n";
    }
    file << "\n\n";
    bool materialsWritten = true;
    for (const DressedRegion& dressed : regions) {
        if (dressed.part == nullptr || dressed.material == nullptr) {
            continue;
        }
        const ModelPart& part = *dressed.part;
        // Uses find, not GetRegion, since the uniform is const and must gain no records. A region
        // with no record or with material id -1 gets neither a line nor a file.
        const auto it = uniform.GetRegions().find(part._id);
        if (it == uniform.GetRegions().end() || it->second.GetMaterialId() == -1) {
            continue;
        }
        const wxString materialName = part._name + "_material.xrf";
        file << " #" << text(part._name) << " material\n";
        // The part's id is the key, as in "4001 = Shirt_material.xrf"; Read knows region lines by
        // their leading digits.
        file << part._id << "\t=\t" << text(materialName) << "\n\n";
        // One failure does not end the loop, so each failing material gets its own log line, but
        // the flag then keeps the whole set from being committed.
        materialsWritten &=
            MaterialFile::Save(part, text(assetFolder), text(materialName), dressed.material, it->second, set);
    }
    // No line end follows this last "#", so Read drops the line unparsed.
    file << "\n\n#";
    const std::string content = file.str();
    // Evaluated left to right: after a failed material the text is not staged, and after a failed
    // staging nothing is committed.
    if (!materialsWritten || !set.StageWrite(path, [&](std::ostream& out) { out << content; }, error) ||
        !set.Commit(error)) {
        wxLogError("UniformFile::Write cannot write the uniform file '%s': %s", path, error);
        return false;
    }
    return true;
}

bool UniformFile::Read(const wxString& path, Uniform& uniform, Reading reading, Problems* problems) {
    cdz::files::RegularFile opened(path.utf8_string());
    if (!opened.IsOpen()) {
        return prv_Fail(problems, wxString::Format("Failed to open Uniform configuration file '%s' (%s)", path,
                                                   wxString::FromUTF8(opened.Error())));
    }
    // Every uniform file of the folder is read when the editor opens: a huge one is refused by its size.
    std::string text;
    std::string tooLarge;
    if (!cdz::files::ReadWholeFile(opened, cdz::files::FileLimits::kMostUniformFileBytes, "a uniform file", text,
                                   tooLarge)) {
        return prv_Fail(problems,
                        wxString::Format("The uniform file '%s' is refused: %s.", path, wxString::FromUTF8(tooLarge)));
    }
    std::istringstream file(std::move(text));
    const wxFileName fileName(path);
    const wxString folder = fileName.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    // Read whole first: a damaged file leaves the uniform as it was.
    Uniform read;
    read.SetPath(folder);
    read.SetFileName(fileName.GetFullName());
    // CopyFrom replaces the id as well, so the present one is carried over.
    read.SetId(uniform.GetId());
    // Region lines wait until the file is read through, because their paths need the Directory
    // value, which may come later in the file.
    std::vector<std::pair<int, wxString>> regionLines;
    std::string line;
    int number = 0;
    bool sawDirectory = false;
    while (std::getline(file, line)) {
        ++number;
        // The last line counts only when it ends with a line end.
        if (file.eof()) {
            break;
        }
        std::string key;
        std::string value;
        bool invalid = false;
        if (!UniformFileLine::Parse(line, key, value, invalid)) {
            if (invalid) {
                return prv_Fail(problems, wxString::Format("The uniform file '%s' is damaged: line %d has no \"=\".",
                                                           path, number));
            }
            continue;
        }
        const wxString val = wxString::FromUTF8(value);
        if (key == "Directory") {
            if (!prv_StaysInside(val)) {
                return prv_Fail(problems, wxString::Format("The uniform file '%s' names the folder '%s', which lies "
                                                           "outside its own folder.",
                                                           path, val));
            }
            read.SetDirectory(val);
            sawDirectory = true;
        } else if (key == "Name") {
            read.SetName(val);
        } else if (key == "Creator") {
            read.SetCreator(val);
        } else if (key == "Logo") {
            read.SetLogo(val);
        } else if (key == "Preview") {
            read.SetPreview(val);
        } else if (key == "Accessory" && reading == Reading::Wearing) {
            read.AddAccessory(val);
        } else if (key == "Editable" && reading == Reading::Wearing) {
            // Any value but "false" leaves the uniform editable.
            read.SetEditable(val != "false");
        } else {
            // Left here are region ids, unknown keys, and Accessory or Editable when the reading
            // is not Wearing; the last two are passed over without a warning.
            size_t digits = 0;
            while (digits < key.size() && std::isdigit(static_cast<unsigned char>(key[digits]))) {
                ++digits;
            }
            if (digits == 0 && key != "Accessory" && key != "Editable") {
                prv_Warn(problems, wxString::Format("The uniform file '%s' has the unknown key '%s' on line %d; "
                                                    "the line is passed over.",
                                                    path, wxString::FromUTF8(key), number));
                continue;
            }
            if (digits == 0) {
                continue;
            }
            // At most nine digits are used, so the number fits an int: "123456789012" gives
            // 123456789. Text after the digits is ignored, so "4001abc" gives 4001.
            regionLines.emplace_back(std::atoi(key.substr(0, std::min<size_t>(digits, 9)).c_str()), val);
        }
    }
    if (file.bad()) {
        return prv_Fail(problems,
                        wxString::Format("Error while reading from the uniform configuration file '%s'", path));
    }
    // Every uniform names its folder first: an empty or cut-off file is no uniform.
    if (!sawDirectory) {
        return prv_Fail(problems, wxString::Format("The uniform file '%s' is damaged: it names no folder.", path));
    }
    const wxString assets = read.GetAssetFolder();
    // From here on a problem costs one region at most, and the read still succeeds.
    for (const auto& [regionId, material] : regionLines) {
        if (!prv_StaysInside(material)) {
            prv_Warn(problems, wxString::Format("The uniform file '%s' names the material '%s', which lies outside "
                                                "its folder; region %d is passed over.",
                                                path, material, regionId));
            continue;
        }
        if (!wxFileExists(assets + material)) {
            prv_Warn(problems, wxString::Format("The material file '%s' of region %d is missing; the region is "
                                                "passed over.",
                                                assets + material, regionId));
            continue;
        }
        // Id 0 is not -1, so HasMaterial is true before Cal3D has loaded anything. The texture and
        // shape are set from the XML below.
        read.SetRegionMaterial(regionId, material, 0, true);
        UniformRegion& region = read.GetRegion(regionId);
        wxLogNull quiet;
        wxXmlDocument document;
        wxFFileInputStream in(cdz::files::RegularFile(std::string((assets + material).fn_str())).ReleaseStream());
        // A region whose material does not parse stays in the uniform with its material name.
        if (!in.IsOk() || !document.Load(in, "UTF-8") || !read.ParseXmlDocumentMaterial(document, region)) {
            prv_Warn(problems, wxString::Format("The material file '%s' of region %d is not a Cal3D material.",
                                                assets + material, regionId));
            continue;
        }
        for (const wxFileName* image : {&region.GetTextureFile(), &region.GetShapeFile()}) {
            if (image->IsOk() && !image->FileExists()) {
                prv_Warn(problems, wxString::Format("The image '%s' named by the material file '%s' is missing.",
                                                    image->GetFullPath(), material));
            }
        }
    }
    uniform.CopyFrom(read);
    return true;
}

bool UniformFile::LoadMaterials(Uniform& uniform, CalCoreModel* top, CalCoreModel* bottom, const MaterialLoader& loader,
                                Problems* problems) {
    // Both models are required, even when the regions all belong to one of them.
    if (top == nullptr || bottom == nullptr) {
        return prv_Fail(problems, "UniformFile::LoadMaterials: the model has no core models");
    }
    const wxString assets = uniform.GetAssetFolder();
    bool all = true;
    for (auto& [regionId, region] : uniform.GetRegions()) {
        if (region.GetMaterialName().empty()) {
            continue;
        }
        // Region 3999 goes to the upper-body model, 4000 to the lower.
        CalCoreModel* core = regionId >= 4000 ? bottom : top;
        // A given loader takes the place of Cal3D's own file loading; it must return -1 on
        // failure, as Cal3D does.
        const int material = loader ? loader(core, assets, region.GetMaterialName())
                                    : core->loadCoreMaterial((assets + region.GetMaterialName()).utf8_string());
        if (material == -1) {
            prv_Warn(problems, wxString::Format("The material file '%s' could not be loaded.",
                                                assets + region.GetMaterialName()));
            // The name is kept and the id set to -1, so Write leaves this region out. The other
            // regions are still loaded.
            region.SetMaterial(region.GetMaterialName(), -1, true);
            all = false;
            continue;
        }
        // Cal3D finds a material by thread and set: here the region id is the thread and the
        // uniform id the set, so several uniforms can share a model. The thread must exist before
        // setCoreMaterialId can put an entry in it.
        core->createCoreMaterialThread(regionId);
        core->setCoreMaterialId(regionId, uniform.GetId(), material);
        region.SetMaterial(region.GetMaterialName(), material, true);
    }
    return all;
}
