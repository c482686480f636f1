#pragma once

#include <wx/string.h>

#include <functional>
#include <string>
#include <vector>

class CalCoreMaterial;
class CalCoreModel;
class Uniform;
struct ModelPart;

// The .uni file of a uniform and its asset folder (the file's stem + "/"
// beside it): the uniform's texts, its accessories and one line per dressed
// region naming the region's material file in the asset folder.
class UniformFile {
public:
    // A region the writer dresses: the model part and its material as it stands.
    struct DressedRegion {
        const ModelPart* part = nullptr;
        CalCoreMaterial* material = nullptr;
    };
    // What a reading found: fatal errors make the result false; warnings name
    // what was passed over (a missing material or image, an unknown key).
    struct Problems {
        wxString error;
        std::vector<wxString> warnings;
    };
    enum class Reading { Profile, Wearing };
    // Loads folder + file into the core model; the Cal3D core material id, or -1.
    using MaterialLoader = std::function<int(CalCoreModel* core, const wxString& folder, const wxString& file)>;

    // Writes the preview picture to the path it is given; false when it could not.
    using PreviewWriter = std::function<bool(const wxString& path)>;

    // Writes folder (the model folder, no trailing separator) + fileName and
    // fills its asset folder: the default logo when the uniform has none, the
    // preview when a writer is given, and a material file with its images per
    // dressed region. The files change together: a save that fails (or is
    // killed) leaves the uniform saved before. False when it cannot be written.
    static bool Write(const std::string& folder, const wxString& fileName, const wxString& modelName,
                      const Uniform& uniform, const std::vector<wxString>& accessories,
                      const std::vector<DressedRegion>& regions, const PreviewWriter& writePreview = {});

    // Reads a .uni file into the uniform (path, file name and texts; the
    // accessories with Reading::Wearing; an "Editable" of "false"). Each region
    // line whose material file exists gets its material with id 0 and the texture
    // and shape its material file names. False, with problems.error, when the
    // file cannot be read, a line has no "=", or a name would leave the folder.
    static bool Read(const wxString& path, Uniform& uniform, Reading reading, Problems* problems = nullptr);

    // Loads the regions' materials of a uniform read for wearing into the
    // upper (regions below 4000) or lower core model as material set
    // uniform.GetId(); the loaded ids become current and default material.
    static bool LoadMaterials(Uniform& uniform, CalCoreModel* top, CalCoreModel* bottom,
                              const MaterialLoader& loader = {}, Problems* problems = nullptr);

    // The stem + ".uni" first free in folder: name, then name(1), name(2), ...
    static wxString FreeFileName(const wxString& folder, const wxString& name);
    // The logo a uniform without one gets, in the program folder.
    static wxString GetDefaultLogoPath();
};
