// Writes beside every XML mesh (.xmf) under a folder its twin in Cal3D's binary mesh
// format (.cmf), as Cal3D's own reader and writer make it, so that the program reads
// the surroundings' meshes without parsing their text.
// usage: mesh-twin FOLDER
#include <cal3d/cal3d.h>

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: mesh-twin FOLDER\n";
        return 2;
    }
    namespace fs = std::filesystem;
    int written = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(argv[1])) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xmf") continue;
        const std::string xml = entry.path().string();
        fs::path twin = entry.path();
        twin.replace_extension(".cmf");
        CalCoreMeshPtr mesh = CalLoader::loadCoreMesh(xml);
        if (!mesh) {
            std::cerr << xml << ": " << CalError::getLastErrorDescription() << "\n";
            return 1;
        }
        if (!CalSaver::saveCoreMesh(twin.string(), mesh.get())) {
            std::cerr << twin.string() << ": " << CalError::getLastErrorDescription() << "\n";
            return 1;
        }
        ++written;
    }
    if (written == 0) {
        std::cerr << argv[1] << ": no XML mesh\n";
        return 1;
    }
    return 0;
}
