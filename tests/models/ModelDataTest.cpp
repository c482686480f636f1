// The model data the build writes into the program folder: every model
// configuration file, parts file and animation list loads with Cal3D's own
// loader, with sound skeletons, weights, faces and tracks.
#include "models/CalCoreModelLoader.h"
#include "TestHome.h"

#include <gtest/gtest.h>

#include <cal3d/cal3d.h>
#include <cal3d/coretrack.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>
#include <algorithm>

namespace fs = std::filesystem;

namespace {

// Set during static initialisation, before a test runs. The helpers and tests build their data
// paths from this folder, so the working directory does not matter to them.
const fs::path kProgram = cdz::test::ProgramDir();

// Pairs come back in file order with repeated keys kept, because a later line can depend on an
// earlier one and keys such as mesh may occur many times. A file that cannot be opened gives an
// empty result and no failure here.
std::vector<std::pair<std::string, std::string>> KeyValues(const fs::path& file) {
    std::vector<std::pair<std::string, std::string>> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        // The first '=' splits the line, so a value may hold more of them: "a=b=c" gives key "a"
        // and value "b=c".
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            ADD_FAILURE() << file << ": line without '=': " << line;
            continue;
        }
        auto trim = [](std::string s) {
            // For a string of blanks the search returns npos and this erase empties it; the next
            // search also returns npos, and npos + 1 wraps to 0, so the second erase is harmless.
            // The '\r' in that one drops the ending of CRLF lines.
            s.erase(0, s.find_first_not_of(" \t"));
            s.erase(s.find_last_not_of(" \t\r") + 1);
            return s;
        };
        lines.emplace_back(trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
    }
    return lines;
}

// File names of the ANIMATION_FILENAME elements of an animation list with that root.
std::vector<std::string> AnimationFiles(const fs::path& xml, const std::string& root) {
    std::ifstream in(xml);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    // A missing file reads as an empty string and fails here. The check does not stop the
    // function, so the caller still gets whatever names were found.
    EXPECT_NE(s.find("<" + root + ">"), std::string::npos) << xml;
    std::vector<std::string> files;
    // The [^<]* keeps a match inside one element. Blanks around a name are not trimmed and would
    // become part of the file name.
    const std::regex entry("<ANIMATION_FILENAME>([^<]*)</ANIMATION_FILENAME>");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), entry); it != std::sregex_iterator(); ++it) {
        files.push_back((*it)[1]);
    }
    return files;
}

// The skeleton must be loaded before this is called, as its bone count bounds the influences. A
// failed ASSERT leaves only this function, so the caller carries on with its next file.
void CheckMesh(CalCoreModel& model, int meshId, const std::string& what) {
    CalCoreMesh* mesh = model.getCoreMesh(meshId);
    ASSERT_NE(mesh, nullptr) << what;
    const int bones = static_cast<int>(model.getCoreSkeleton()->getVectorCoreBone().size());
    int triangles = 0;
    ASSERT_GT(mesh->getCoreSubmeshCount(), 0) << what;
    for (int i = 0; i < mesh->getCoreSubmeshCount(); ++i) {
        CalCoreSubmesh* sub = mesh->getCoreSubmesh(i);
        const auto& vertices = sub->getVectorVertex();
        ASSERT_FALSE(vertices.empty()) << what;
        for (const auto& v : vertices) {
            float sum = 0.0f;
            ASSERT_FALSE(v.vectorInfluence.empty()) << what;
            for (const auto& inf : v.vectorInfluence) {
                ASSERT_GE(inf.boneId, 0) << what;
                ASSERT_LT(inf.boneId, bones) << what;
                sum += inf.weight;
            }
            // Influence weights must add up to one within 0.001: 0.7 + 0.3 passes, 0.7 + 0.29
            // fails.
            ASSERT_NEAR(sum, 1.0f, 1e-3f) << what;
            ASSERT_NEAR(std::sqrt(v.normal.x * v.normal.x + v.normal.y * v.normal.y + v.normal.z * v.normal.z), 1.0f,
                        1e-2f)
                << what;
        }
        for (const auto& f : sub->getVectorFace()) {
            for (int c = 0; c < 3; ++c) {
                // The cast makes the comparison unsigned, so a negative index would turn into a
                // huge one and fail as well.
                ASSERT_LT(static_cast<size_t>(f.vertexId[c]), vertices.size()) << what;
            }
        }
        triangles += sub->getFaceCount();
    }
    // The limit is for the whole mesh, summed over its submeshes, and 3500 itself still passes.
    EXPECT_LE(triangles, 3500) << what;
}

// Like CheckMesh, this needs the skeleton in place first. The bone range is tested with EXPECT, so
// one run reports each track that points outside the skeleton.
void CheckAnimation(CalCoreModel& model, int id, const std::string& what) {
    CalCoreAnimation* animation = model.getCoreAnimation(id);
    ASSERT_NE(animation, nullptr) << what;
    EXPECT_GT(animation->getDuration(), 0.0f) << what;
    const int bones = static_cast<int>(model.getCoreSkeleton()->getVectorCoreBone().size());
    ASSERT_FALSE(animation->getListCoreTrack().empty()) << what;
    for (CalCoreTrack* track : animation->getListCoreTrack()) {
        EXPECT_GE(track->getCoreBoneId(), 0) << what;
        EXPECT_LT(track->getCoreBoneId(), bones) << what;
    }
}

// Deletes a core model with what Cal3D leaves behind (its animations' tracks and keyframes).
struct ModelDataCoreModelFree {
    void operator()(CalCoreModel* model) const { CalCoreModelLoader::DeleteCoreModel(model); }
};
using ModelDataCoreModel = std::unique_ptr<CalCoreModel, ModelDataCoreModelFree>;

// Loads a configuration file the way the model loader reads it (path prefix, then files).
ModelDataCoreModel LoadConfig(const fs::path& cfg, std::string* lastPrefix) {
    ModelDataCoreModel model(new CalCoreModel("dummy"));
    std::string prefix;
    for (const auto& [key, value] : KeyValues(cfg)) {
        // Prefix and value are joined as plain strings, so the prefix must bring its own trailing
        // slash: "data/X/" and "a.xmf" give "data/X/a.xmf". For path and scale lines the result
        // goes unused.
        const std::string file = (kProgram / (prefix + value)).string();
        if (key == "path") {
            prefix = value;
        } else if (key == "scale") {
            // atof gives 0 for text that is not a number, so such a value fails here too.
            EXPECT_GT(std::atof(value.c_str()), 0.0) << cfg;
        } else if (key == "skeleton") {
            EXPECT_TRUE(model->loadCoreSkeleton(file)) << file;
        } else if (key == "animation") {
            // The animation is registered under the value as written, without the prefix.
            const int id = model->loadCoreAnimation(file, value);
            EXPECT_GE(id, 0) << file;
            // A failed load is reported once, above; a negative id must not reach the check.
            if (id >= 0) {
                CheckAnimation(*model, id, file);
            }
        } else if (key == "mesh") {
            const int id = model->loadCoreMesh(file, value);
            EXPECT_GE(id, 0) << file;
            if (id >= 0) {
                CheckMesh(*model, id, file);
            }
        } else if (key == "material") {
            EXPECT_GE(model->loadCoreMaterial(file), 0) << file;
        } else {
            ADD_FAILURE() << cfg << ": unknown key " << key;
        }
    }
    *lastPrefix = prefix;
    return model;
}

std::vector<fs::path> ConfigFiles() {
    std::vector<fs::path> files;
    // directory_iterator does not descend into subfolders, so Pit is listed on its own. A missing
    // folder throws, which fails the test.
    for (const fs::path& folder : {kProgram / "data", kProgram / "data/Pit"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".cfg") {
                files.push_back(entry.path());
            }
        }
    }
    // Directory order is unspecified; sorting keeps the order of loading and of failure messages
    // stable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

TEST(ModelDataTest, EveryConfigurationLoadsWithItsFiles) {
    const auto files = ConfigFiles();
    std::set<std::string> names;
    for (const auto& f : files) {
        names.insert(f.filename().string());
        std::string prefix;
        auto model = LoadConfig(f, &prefix);
        ASSERT_NE(model->getCoreSkeleton(), nullptr) << f;
        EXPECT_GT(model->getCoreMeshCount(), 0) << f;
        for (int m = 0; m < model->getCoreMaterialCount(); ++m) {
            CalCoreMaterial* material = model->getCoreMaterial(m);
            for (int i = 0; i < material->getMapCount(); ++i) {
                // Texture names are resolved against the last path of the configuration, which is
                // why LoadConfig hands the prefix back.
                EXPECT_TRUE(fs::exists(kProgram / (prefix + material->getMapFilename(i))))
                    << f << ": " << material->getMapFilename(i);
            }
        }
    }
    // Without this list the test would pass on folders holding no configuration at all, since the
    // loop above would have nothing to check.
    for (const char* expected : {"Male01Top.cfg", "Male01Bottom.cfg", "FemaleTop.cfg", "FemaleBottom.cfg",
                                 "LowPolyMarker.cfg", "Marimba.cfg", "Timpani33.cfg", "DrumKit.cfg"}) {
        EXPECT_EQ(names.count(expected), 1u) << expected;
    }
}

// The lower half carries the 24 cycles of the motion table; a marching left
// foot rises and lands once per cycle (two counts), planted at count one.
TEST(ModelDataTest, LowerBodyCyclesLiftAndPlantTheFeet) {
    std::string prefix;
    auto core = LoadConfig(kProgram / "data/Male01Bottom.cfg", &prefix);
    ASSERT_EQ(core->getCoreAnimationCount(), 24);
    const int foot = core->getCoreSkeleton()->getCoreBoneId("foot.L");
    ASSERT_GE(foot, 0);
    for (int slot : {1, 2, 3, 5, 9, 12, 15}) {
        // A fresh instance for each slot keeps the previous cycle out of the mix. It uses the core
        // model by raw pointer, so core has to outlive it.
        CalModel model(core.get());
        // Full weight with no fade-in, so the first sample already shows the cycle alone.
        model.getMixer()->blendCycle(slot, 1.0f, 0.0f);
        float low = 1e9f, high = -1e9f, atCountOne = 0.0f;
        for (int step = 0; step <= 16; ++step) {
            // The time is set first, the zero-length update then brings the mixer to it, and only
            // after that does updateSkeleton pose the bones. Steps 0 to 16 cover 0 to 1 second;
            // step 8 samples 0.5.
            model.getMixer()->setAnimationTime(step / 16.0f);
            model.getMixer()->updateAnimation(0.0f);
            model.getMixer()->updateSkeleton();
            const float z = model.getSkeleton()->getBone(foot)->getTranslationAbsolute().z;
            low = std::min(low, z);
            high = std::max(high, z);
            if (step == 16) {
                atCountOne = z;
            }
        }
        EXPECT_GT(high - low, 5.0f) << "slot " << slot;
        // The reading is one of the samples behind low, so it cannot lie below it: the foot may be
        // at most 1.5 model units above its lowest point.
        EXPECT_NEAR(atCountOne, low, 1.5f) << "slot " << slot;
    }
}

// The renderer stands a body's upper half on its lower half by the difference of the two
// root bones (the female's lifted by 0.0594 and then moved by (0, -0.012, -0.025)), in field
// units at the models' scale of 0.0033: so placed, the two pelvis bones coincide.
TEST(ModelDataTest, TheUpperHalfStandsOnTheLowerHalfWhereTheRendererPutsIt) {
    constexpr float kScale = 0.0033f;
    for (const auto& [name, rise, shift] : {std::tuple{"Male01", 0.0f, CalVector(0, 0, 0)},
                                            std::tuple{"Female", 0.0594f, CalVector(0, -0.012f, -0.025f)}}) {
        std::string prefix;
        auto topCore = LoadConfig(kProgram / "data" / (std::string(name) + "Top.cfg"), &prefix);
        auto bottomCore = LoadConfig(kProgram / "data" / (std::string(name) + "Bottom.cfg"), &prefix);
        CalModel top(topCore.get());
        CalModel bottom(bottomCore.get());
        // Absolute bone positions are computed by an update. With no animation playing, it leaves
        // the skeleton in its own rest pose.
        top.update(0.0f);
        bottom.update(0.0f);
        const auto bone = [](CalModel& model, const char* id) {
            const int at = model.getCoreModel()->getCoreSkeleton()->getCoreBoneId(id);
            // A bone missing from one half lands about 3300 field units away after scaling (1e6 *
            // 0.0033), so the comparisons below fail without a bad index being used.
            return at < 0 ? CalVector(1e6f, 1e6f, 1e6f) : model.getSkeleton()->getBone(at)->getTranslationAbsolute();
        };
        const CalVector b = bone(bottom, "root") * kScale;
        const CalVector t = bone(top, "root") * kScale;
        // The root difference carries the upper half onto the lower one before the correction. For
        // the female the net correction is 0.0594 - 0.025 = 0.0344 in z and -0.012 in y.
        const CalVector placed = bone(top, "pelvis") * kScale + CalVector(b.x - t.x, b.y - t.y, b.z - t.z + rise) + shift;
        const CalVector under = bone(bottom, "pelvis") * kScale;
        // The tolerance of 0.0001 field units is about 0.03 model units (0.0001 / 0.0033).
        EXPECT_NEAR(placed.x, under.x, 1e-4f) << name;
        EXPECT_NEAR(placed.y, under.y, 1e-4f) << name;
        EXPECT_NEAR(placed.z, under.z, 1e-4f) << name;
    }
}

// Every parts file names meshes and animation lists that load into the upper half.
TEST(ModelDataTest, PartsFilesLoadTheirMeshesAndAnimations) {
    for (const std::string folder : {"Male01", "Female"}) {
        std::string prefix;
        auto core = LoadConfig(kProgram / ("data/" + folder + "Top.cfg"), &prefix);
        const fs::path dir = kProgram / "data" / folder;
        const auto parts = KeyValues(dir / "ModelParts.cfg");
        ASSERT_FALSE(parts.empty());
        std::set<std::string> equipment;
        // Both carry over from line to line, so an entry's Name and Accessory lines must come
        // before the lines that rely on them.
        std::string current, accessory;
        for (const auto& [key, value] : parts) {
            static const std::set<std::string> keys{"Name", "Id", "Accessory", "Mesh", "DefaultTexture",
                                                    "Animations"};
            ASSERT_EQ(keys.count(key), 1u) << key;
            if (key == "Name") {
                current = value;
            } else if (key == "Accessory") {
                accessory = value;
                if (value == "Equip") {
                    equipment.insert(current);
                }
            } else if (key == "Mesh" && accessory != "No") {
                // Paths in a parts file are relative to the model's own folder, not to the
                // configuration's prefix. Registering the mesh under its bare file name is what
                // lets the checks below find it by name.
                const int id = core->loadCoreMesh((dir / value).string(), value);
                ASSERT_GE(id, 0) << value;
                CheckMesh(*core, id, value);
            } else if (key == "DefaultTexture") {
                EXPECT_TRUE(fs::exists(dir / value)) << value;
            } else if (key == "Animations") {
                const auto files = AnimationFiles(dir / value, "EQUIPMENT");
                EXPECT_EQ(files.size(), 3u) << value;
                for (const auto& file : files) {
                    const int id = core->loadCoreAnimation((dir / file).string(), file);
                    ASSERT_GE(id, 0) << file;
                    CheckAnimation(*core, id, file);
                }
            }
        }
        if (folder == "Male01") {
            EXPECT_EQ(equipment.size(), 25u);
            for (const char* stem : {"trumpet", "snare", "cymbal", "sousaphone", "piccolo"}) {
                EXPECT_GE(core->getCoreMeshId(std::string(stem) + "_mesh.xmf"), 0) << stem;
                for (const char* pose : {"Attention", "Play", "Pop"}) {
                    // Names are put together from the parts: "trumpet" and "Play" give
                    // "trumpetPlay_animation.xaf".
                    EXPECT_GE(core->getCoreAnimationId(std::string(stem) + pose + "_animation.xaf"), 0) << stem << pose;
                }
            }
            EXPECT_GE(core->getCoreMeshId("cymbalLeft18_mesh.xmf"), 0);
        } else {
            EXPECT_EQ(equipment, (std::set<std::string>{"Saber", "Rifle", "Flag"}));
            EXPECT_GE(core->getCoreMeshId("guardFlagDown_mesh.xmf"), 0);
        }
    }
    // The named lower-body animations are relative to the data folder.
    for (const auto& file : AnimationFiles(kProgram / "data/LowerBody/lowerAnimations.xml", "REGION")) {
        EXPECT_TRUE(fs::exists(kProgram / "data" / file)) << file;
    }
}

// The generator writes the same bytes on every run.
TEST(ModelDataTest, GeneratorIsDeterministic) {
    const fs::path script = fs::path(cdz::test::TestSourceDir()).parent_path() / "assets/models/make-models.py";
    ASSERT_TRUE(fs::exists(script));
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path scratch = fs::temp_directory_path() / ("cdz-models-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    const std::string run = "python3 '" + script.string() + "' '" + scratch.string() + "'";
    ASSERT_EQ(std::system(run.c_str()), 0);
    std::map<std::string, std::string> first;
    for (const auto& e : fs::recursive_directory_iterator(scratch)) {
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            // The bytes are held in memory under relative names because the second run writes to
            // the same folder.
            first[fs::relative(e.path(), scratch).string()] = text.str();
        }
    }
    // Emptying the folder makes the second run write each file anew; a leftover from the first run
    // would otherwise compare equal to itself.
    fs::remove_all(scratch);
    ASSERT_EQ(std::system(run.c_str()), 0);
    size_t same = 0;
    for (const auto& [name, bytes] : first) {
        std::ifstream in(scratch / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // A file the second run did not write reads as empty, so it differs from any non-empty
        // first copy.
        EXPECT_EQ(text.str(), bytes) << name;
        same += text.str() == bytes;
    }
    fs::remove_all(scratch);
    EXPECT_EQ(same, first.size());
    // Guards against a generator that writes little or nothing: with no files, the comparison
    // above would be 0 == 0 and pass.
    EXPECT_GT(first.size(), 300u);
}
