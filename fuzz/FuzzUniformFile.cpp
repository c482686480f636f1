// A .uni file with its asset folder, as the model groups read it: the input is
// the uniform file, and after a line "--material--" the material file that its
// region lines may name ("Head_material.xrf" in the folder "In/"). Read as a
// profile and for wearing, the materials loaded into a core model of Cal3D,
// then written back.
#include "FuzzSupport.h"

#include "uniforms/ModelPart.h"
#include "uniforms/Uniform.h"
#include "uniforms/UniformFile.h"

#include <cal3d/cal3d.h>
#include <wx/filename.h>

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzPrepare();
    static const std::string root = FuzzScratchFolder() + "/Uniforms";
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    std::filesystem::create_directories(root + "/In");
    const std::string text = FuzzText(data, size);
    const std::string separator = "\n--material--\n";
    const size_t cut = text.find(separator);
    const std::string uni = text.substr(0, cut);
    const std::string material = cut == std::string::npos ? std::string() : text.substr(cut + separator.size());
    FuzzWrite(root + "/In.uni", reinterpret_cast<const uint8_t*>(uni.data()), uni.size());
    FuzzWrite(root + "/In/Head_material.xrf", reinterpret_cast<const uint8_t*>(material.data()), material.size());

    Uniform profile;
    UniformFile::Problems problems;
    UniformFile::Read(root + "/In.uni", profile, UniformFile::Reading::Profile, &problems);
    Uniform worn;
    worn.SetId(1);
    if (!UniformFile::Read(root + "/In.uni", worn, UniformFile::Reading::Wearing, &problems)) {
        return 0;
    }
    CalCoreModel top("top");
    CalCoreModel bottom("bottom");
    UniformFile::LoadMaterials(worn, &top, &bottom, {}, &problems);
    worn.GetFileName();
    worn.FindRegionByMaterialName("Head_material.xrf");
    for (const auto& [id, region] : worn.GetRegions()) {
        worn.GetRegionMaterialId(id);
    }
    // Written back under a free name beside it, with every region it has.
    std::vector<ModelPart> parts;
    parts.reserve(worn.GetRegions().size());
    for (const auto& [id, region] : worn.GetRegions()) {
        ModelPart part(wxString::Format("Part%d", id));
        part._id = id;
        parts.push_back(part);
    }
    std::vector<UniformFile::DressedRegion> regions;
    for (const ModelPart& part : parts) {
        CalCoreModel& core = part._id >= 4000 ? bottom : top;
        const int material = worn.GetRegionMaterialId(part._id);
        regions.push_back({&part, material >= 0 ? core.getCoreMaterial(material) : nullptr});
    }
    const wxString copy = UniformFile::FreeFileName(root, "In");
    UniformFile::Write(root, copy, "Male", worn, worn.GetAccessories(), regions);
    return 0;
}
