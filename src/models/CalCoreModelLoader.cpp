/*
 * Builds a Cal3D core model from a text configuration of "key = value" lines and owns the textures
 * that go with it. LoadCalCoreModel loads the skeleton, animations, meshes and materials in the
 * order of the lines, then hangs a GL texture name on each material map as a small heap number in
 * the map's user data. Textures come from one cache that counts users, so a file named by several
 * maps is uploaded once and deleted when its last user gives it back. DeleteCoreModel undoes a
 * load. Uploading and deleting textures need a current GL context.
 */
#include "models/CalCoreModelLoader.h"

#include "archive/FileReadBuffer.h"
#include "models/CallyModel.h"

#include "foundation/VECTOR2.h"
#include "view/GUI.h"
#include "view/TextureUpload.h"
#include "view/TgaImage.h"

#include <cal3d/cal3d.h>
#include <cal3d/coretrack.h>
#include <wx/image.h>
#include <wx/log.h>

#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <memory>
#include <vector>

namespace {

// Textures are shared by every material that names the same file: the male
// and female models, their uniforms and the marker name the same maps many times.
struct LoaderSharedTexture {
    // The GL texture name; 0 stands for no texture and is not stored in the cache.
    unsigned int name = 0;
    // Loads not yet given back: the first load sets 1, and the release that brings it to 0 deletes
    // the texture.
    int users = 0;
};
// One cache for the whole program, keyed by "c:" (colour) or "a:" (alpha) and the file name as it
// was passed: two spellings of one path make two entries.
std::map<std::string, LoaderSharedTexture>& LoaderTextureCache() {
    static std::map<std::string, LoaderSharedTexture> cache;
    return cache;
}

// The log format must take exactly one %d, the texture name. GL may hand out the number of a
// texture deleted earlier, so CallyModel is told to forget that number before the new texture is
// used.
unsigned int LoaderUpload(const char* logFormat, int internalFormat, int width, int height, unsigned int format,
                    const unsigned char* pixels) {
    const GLuint texture = cdz::view::UploadTexture(0, {}, internalFormat, width, height, format, pixels);
    wxLogDebug(logFormat, static_cast<int>(texture));
    CallyModel::ForgetTexture(texture);
    return texture;
}

// The extension with its dot in lower case: "Flag.TGA" gives ".tga", a name without a dot gives an
// empty text. LoaderMakeTexture compares the result with ".raw" and ".tga".
std::string LoaderExtension(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    std::string ext = dot == std::string::npos ? std::string() : fileName.substr(dot);
    for (char& c : ext) {
        // tolower is undefined for negative values, which a plain char above 0x7F may be, hence
        // the cast.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return ext;
}

// A .raw picture: width, height and bytes a pixel (32-bit little-endian), then the rows.
bool LoaderReadRaw(const std::string& fileName, int& width, int& height, int& depth, std::vector<unsigned char>& pixels,
             bool alpha) {
    cdz::files::FileReadBuffer buffer;
    std::istream file(&buffer);
    if (!buffer.Open(fileName)) {
        if (alpha) {
            wxLogWarning("Texture file '%s' not found", fileName);
        } else {
            wxLogWarning("Texture file '%s'' not found.", fileName);
        }
        return false;
    }
    unsigned char header[12];
    if (!file.read(reinterpret_cast<char*>(header), sizeof header)) {
        return false;
    }
    // Each byte is widened to 32 unsigned bits before its shift, so the top byte cannot overflow
    // an int. The bytes 01 02 00 00 give 1 + 2 * 256 = 513. A value with its top bit set comes out
    // negative and is refused below.
    auto word = [&header](int at) {
        return static_cast<int32_t>(uint32_t(header[at]) | uint32_t(header[at + 1]) << 8 |
                                    uint32_t(header[at + 2]) << 16 | uint32_t(header[at + 3]) << 24);
    };
    width = word(0);
    height = word(4);
    depth = word(8);
    // The sides and the depth are bounded before they are multiplied, so a damaged header cannot
    // ask for a huge buffer. Depths 1 and 2 pass here: the alpha path can use them, the colour
    // path refuses them later.
    if (width <= 0 || height <= 0 || depth <= 0 || depth > 4 || width > TgaImage::kMaxSide ||
        height > TgaImage::kMaxSide) {
        wxLogWarning("Memory allocation for texture '%s' failed.", fileName);
        return false;
    }
    pixels.resize(size_t(width) * size_t(height) * size_t(depth));
    // Fewer bytes than the header promises make the read fail; bytes after the last row are
    // ignored.
    return static_cast<bool>(file.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size())));
}

// Reads a picture by its extension and uploads it, returning 0 on failure. With alpha set, the
// texture has a single GL_ALPHA channel taken from one byte of each pixel; otherwise it holds the
// picture's colours.
unsigned int LoaderMakeTexture(const std::string& fileName, bool alpha) {
    const std::string ext = LoaderExtension(fileName);
    if (ext == ".raw") {
        int width = 0, height = 0, depth = 0;
        std::vector<unsigned char> pixels;
        if (!LoaderReadRaw(fileName, width, height, depth, pixels, alpha)) {
            return 0;
        }
        if (!alpha) {
            const unsigned int format = depth == 3 ? GL_RGB : GL_RGBA;
            if (depth != 3 && depth != 4) {
                return 0;
            }
            return LoaderUpload("glGenTextures1 %d", static_cast<int>(format), width, height, format, pixels.data());
        }
        std::vector<unsigned char> values(size_t(width) * size_t(height));
        for (size_t i = 0; i < values.size(); ++i) {
            // The first byte of each pixel becomes its alpha: at depth 3, pixel 2 is taken from
            // byte 6.
            values[i] = pixels[i * size_t(depth)];
        }
        return LoaderUpload("glGenTextures4 %d", GL_ALPHA, width, height, GL_ALPHA, values.data());
    }
    if (ext == ".tga") {
        auto image = std::make_unique<TgaImage>();
        if (!image->Load(fileName.c_str())) {
            wxLogWarning("FAIL load tga: %s", fileName);
            image->Release();
            return 0;
        }
        const int width = image->GetWidth();
        const int height = image->GetHeight();
        // Bits a pixel to bytes a pixel: 24 gives 3, which selects GL_RGB below and is the stride
        // of the alpha copy.
        const int bytes = image->GetDepth() / 8;
        unsigned int texture = 0;
        if (!alpha) {
            // 8-bit pictures are grey: uploaded as luminance.
            const unsigned int format = bytes == 1 ? GL_LUMINANCE : bytes == 3 ? GL_RGB : GL_RGBA;
            texture = LoaderUpload("glGenTextures2 %d", static_cast<int>(format), width, height, format, image->GetBuffer());
        } else {
            std::vector<unsigned char> values(size_t(width) * size_t(height));
            const unsigned char* buffer = image->GetBuffer();
            for (size_t i = 0; i < values.size(); ++i) {
                values[i] = buffer[i * size_t(bytes)];
            }
            texture = LoaderUpload("glGenTextures5 %d", GL_ALPHA, width, height, GL_ALPHA, values.data());
        }
        image->Release();
        return texture;
    }
    // Any other extension, or none, is left to wxImage.
    wxImage image;
    VECTOR2 extent;
    if (!Gui::LoadAndSizeTextureForGL(wxString(fileName), image, extent) || !image.IsOk()) {
        wxLogWarning("UNABLE TO LOAD Uniform Texture file");
        return 0;
    }
    if (alpha) {
        // A shape from any other picture: its alpha channel, or its grey where it has none.
        std::vector<unsigned char> values(size_t(image.GetWidth()) * size_t(image.GetHeight()));
        // wxImage keeps alpha in a plane of its own, one byte a pixel, apart from the RGB bytes.
        // Without that plane the step of 3 picks the red byte, which equals the grey in a grey
        // picture.
        const unsigned char* source = image.HasAlpha() ? image.GetAlpha() : image.GetData();
        const size_t step = image.HasAlpha() ? 1 : 3;
        for (size_t i = 0; i < values.size(); ++i) {
            values[i] = source[i * step];
        }
        return LoaderUpload("glGenTextures6 %d", GL_ALPHA, image.GetWidth(), image.GetHeight(), GL_ALPHA, values.data());
    }
    // GetData holds the RGB bytes alone, so an alpha channel of the picture does not reach a
    // colour texture.
    return LoaderUpload("glGenTextures3 %d", GL_RGB, image.GetWidth(), image.GetHeight(), GL_RGB, image.GetData());
}

// Hands out the cached texture with one more user, or makes it. Each non-zero name returned must
// be given back once through LoaderReleaseShared.
unsigned int LoaderSharedLoad(const std::string& fileName, bool alpha) {
    // The same file may serve both as colour and as shape, which are different GL textures; the
    // prefix keeps them apart.
    const std::string key = (alpha ? "a:" : "c:") + fileName;
    auto& cache = LoaderTextureCache();
    auto it = cache.find(key);
    if (it != cache.end() && it->second.name != 0) {
        ++it->second.users;
        return it->second.name;
    }
    const unsigned int name = LoaderMakeTexture(fileName, alpha);
    // A failure is not remembered, so the next request for the file tries it again.
    if (name != 0) {
        cache[key] = LoaderSharedTexture{name, 1};
    }
    return name;
}

// Gives back one use of a texture. Callers keep only the GL name, not the file, so the cache is
// searched by value. Name 0, as a failed load returns it, and names the cache does not hold are
// ignored.
void LoaderReleaseShared(unsigned int name) {
    if (name == 0) {
        return;
    }
    auto& cache = LoaderTextureCache();
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->second.name == name) {
            if (--it->second.users <= 0) {
                GLuint texture = name;
                glDeleteTextures(1, &texture);
                CallyModel::ForgetTexture(texture);
                // Erasing ends the iterator's validity; the return below leaves the loop before it
                // is advanced.
                cache.erase(it);
            }
            return;
        }
    }
}

// The step number tells in the log which load failed: 1 animation, 3 skeleton, 4 mesh, 5 material.
// Cal3D keeps only its last error, so call this before any further Cal3D call.
void LoaderLogCalError(int step) {
    wxLogError(" CalError Code%d: %i", step, static_cast<int>(CalError::getLastErrorCode()));
    wxLogError(" CalError Line%d: %i", step, CalError::getLastErrorLine());
    wxLogError(" CalError File%d: %s", step, wxString(CalError::getLastErrorFile()));
}

bool LoaderIsBlank(char c) { return c == ' ' || c == '\t'; }

// The file a mesh is read from: an XML mesh's binary twin (.cmf beside the .xmf, written
// when the program folder is built) when it is there and not older than the text, which
// it holds as Cal3D reads it but reads many times faster; the named file otherwise.
std::string LoaderMeshFile(const std::string& path) {
    // The ending is compared with its case, and a path that is nothing but ".xmf" is left alone.
    const std::string xml = ".xmf";
    if (path.size() <= xml.size() || path.compare(path.size() - xml.size(), xml.size(), xml) != 0) {
        return path;
    }
    // "body.xmf" gives "body.cmf".
    const std::string twin = path.substr(0, path.size() - xml.size()) + ".cmf";
    std::error_code error;
    // The error code overload does not throw: a missing twin is the ordinary case and leads back
    // to the named file.
    const auto twinTime = std::filesystem::last_write_time(twin, error);
    if (error) return path;
    const auto xmlTime = std::filesystem::last_write_time(path, error);
    // Equal times take the twin. When the text itself is missing, its path is returned all the
    // same, and the twin is not used.
    if (error || twinTime < xmlTime) return path;
    return twin;
}

}  // namespace

// Returns 0 when the file cannot be loaded; any other name needs one ReleaseTexture.
unsigned int CalCoreModelLoader::LoadTexture(const std::string& fileName) { return LoaderSharedLoad(fileName, false); }

unsigned int CalCoreModelLoader::LoadTextureAlpha(const std::string& fileName) { return LoaderSharedLoad(fileName, true); }

void CalCoreModelLoader::ReleaseTexture(unsigned int name) { LoaderReleaseShared(name); }

void CalCoreModelLoader::FreeTextureHolders(CalCoreModel* coreModel) {
    if (coreModel == nullptr) {
        return;
    }
    for (int m = 0; m < coreModel->getCoreMaterialCount(); ++m) {
        FreeMaterialHolders(coreModel->getCoreMaterial(m));
    }
}

// Gives back the texture of each map and frees its holder. Since TakeMapTexture empties the map, a
// second call finds nothing to release.
void CalCoreModelLoader::FreeMaterialHolders(CalCoreMaterial* material) {
    if (material == nullptr) {
        return;
    }
    for (int i = 0; i < material->getMapCount(); ++i) {
        if (const std::optional<unsigned int> name = TakeMapTexture(material, i)) {
            LoaderReleaseShared(*name);
        }
    }
}

// Map user data is a bare pointer, so the name travels in a heap number that the map holds until
// TakeMapTexture frees it. A map that already has a holder must be emptied first, as its pointer
// is overwritten here. On false the texture is still the caller's to release.
bool CalCoreModelLoader::HangMapTexture(CalCoreMaterial* material, int map, unsigned int name) {
    if (material == nullptr || map < 0 || map >= material->getMapCount()) {
        return false;
    }
    auto holder = std::make_unique<unsigned int>(name);
    if (!material->setMapUserData(map, holder.get())) {
        return false;
    }
    holder.release();  // the map holds it now
    return true;
}

// Takes the name off the map, and with it the duty to release the texture; nullopt when the map
// does not exist or holds nothing. A holder with name 0 still yields 0.
std::optional<unsigned int> CalCoreModelLoader::TakeMapTexture(CalCoreMaterial* material, int map) {
    if (material == nullptr || map < 0 || map >= material->getMapCount()) {
        return std::nullopt;
    }
    // Owning the number from here on frees it on return, after its value has been copied out.
    const std::unique_ptr<unsigned int> holder(static_cast<unsigned int*>(material->getMapUserData(map)));
    if (!holder) {
        return std::nullopt;
    }
    // Without this the map would keep a pointer to the freed number, and a second call would free
    // it again.
    material->setMapUserData(map, nullptr);
    return *holder;
}

// Unloads the animations, freeing first the tracks that only this model uses. The model must not
// be null.
void CalCoreModelLoader::FreeAnimations(CalCoreModel* coreModel) {
    for (int id = 0; id < coreModel->getCoreAnimationCount(); ++id) {
        CalCoreAnimation* animation = coreModel->getCoreAnimation(id);
        // Cal3D's animation deletes neither its tracks nor their keyframes: both go
        // here, unless another core model still holds the animation.
        if (animation != nullptr && animation->getRefCount() == 1) {
            std::list<CalCoreTrack*>& tracks = animation->getListCoreTrack();
            for (CalCoreTrack* track : tracks) {
                track->destroy();
                delete track;
            }
            // The list must not keep pointers to deleted tracks while the animation still exists.
            tracks.clear();
        }
        // Comes after the tracks, since dropping the last reference deletes the animation. A
        // shared animation loses only this model's reference.
        coreModel->unloadCoreAnimation(id);
    }
}

// Frees a model made by LoadCalCoreModel; null is allowed. The three steps before the delete walk
// the model's animations, materials and draw data, so they need it alive.
void CalCoreModelLoader::DeleteCoreModel(CalCoreModel* coreModel) {
    if (coreModel == nullptr) {
        return;
    }
    FreeAnimations(coreModel);
    FreeTextureHolders(coreModel);
    CallyModel::ReleaseDrawData(coreModel);
    delete coreModel;
}

// Returns a model the caller owns and frees with DeleteCoreModel, or null on failure. Lines take
// effect in order: "path" applies to the lines after it, and the skeleton must come before the
// first animation. With "path=models/" followed by "mesh=body.xmf", the mesh is read from
// "models/body.xmf" or its binary twin.
CalCoreModel* CalCoreModelLoader::LoadCalCoreModel(const std::string& fileName) {
    auto coreModel = std::make_unique<CalCoreModel>("dummy");
    cdz::files::FileReadBuffer buffer(65536);
    std::istream file(&buffer);
    if (!buffer.Open(fileName)) {
        wxLogWarning("Failed to open model configuration file '%s'", wxString(fileName));
        return nullptr;
    }
    std::string prefix;
    double scale = 1.0;
    int line = 1;
    const wxString name(fileName);
    // A failed load hands back nothing of what it built, textures included.
    auto fail = [&coreModel]() -> CalCoreModel* {
        // Both calls need the model, which the unique_ptr deletes only when the function returns.
        FreeAnimations(coreModel.get());
        FreeTextureHolders(coreModel.get());
        return nullptr;
    };
    std::string text;
    while (true) {
        std::getline(file, text);
        if (file.eof()) {
            // A last line without its line feed is not read.
            break;
        }
        if (!file) {
            wxLogWarning("Error while reading from the model configuration file '%s'", name);
            return fail();
        }
        size_t pos = 0;
        while (pos < text.size() && LoaderIsBlank(text[pos])) {
            ++pos;
        }
        // A line with Windows line ends still carries its '\r' after getline, so a blank one shows
        // up as '\r' here.
        if (pos == text.size() || text[pos] == '\n' || text[pos] == '\r' || text[pos] == '\0' || text[pos] == '#') {
            ++line;
            continue;
        }
        size_t end = pos;
        // The key ends at a blank or at "=", so "scale = 0.5" and "scale=0.5" both give "scale".
        while (end < text.size() && text[end] != ' ' && text[end] != '=' && text[end] != '\t' && text[end] != '\n' &&
               text[end] != '\r') {
            ++end;
        }
        const std::string key = text.substr(pos, end - pos);
        pos = end;
        while (pos < text.size() && LoaderIsBlank(text[pos])) {
            ++pos;
        }
        if (pos == text.size() || text[pos] != '=') {
            wxLogWarning("%s, (%i): Invalid syntax", name, line);
            return fail();
        }
        ++pos;
        while (pos < text.size() && LoaderIsBlank(text[pos])) {
            ++pos;
        }
        end = pos;
        // Only a line end closes the value: blanks within or after it are kept and become part of
        // the file name.
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') {
            ++end;
        }
        const std::string value = text.substr(pos, end - pos);
        // An empty value names nothing: the line is as invalid as one without "=".
        if (value.empty()) {
            wxLogWarning("%s, (%i): Invalid syntax", name, line);
            return fail();
        }
        wxLogStatus("New reading line '%s'...", wxString(value));
        if (key == "scale") {
            // atof follows the process's numeric locale, so "0.5" needs one with a decimal point;
            // KeepNumbersPlain in wxTranslationHelper.cpp restores that after a language change.
            // The last "scale" line wins, as the factor is applied once at the end.
            scale = std::atof(value.c_str());
        } else if (key == "path") {
            // The prefix is joined to file names as it stands, so the value must end with its own
            // separator.
            prefix = value;
        } else if (key == "skeleton") {
            if (!coreModel->loadCoreSkeleton(prefix + value)) {
                CalError::printLastError();
                LoaderLogCalError(3);
                return fail();
            }
        } else if (key == "animation") {
            wxLogStatus("Loading animation '%s'...", wxString(prefix + value));
            // Without a skeleton Cal3D cannot tie the tracks to bones.
            if (coreModel->getCoreSkeleton() == nullptr ||
                coreModel->loadCoreAnimation(prefix + value, value) == -1) {
                LoaderLogCalError(1);
                return fail();
            }
        } else if (key == "mesh") {
            wxLogStatus("Loading mesh '%s'...", wxString(value));
            // The mesh is registered under the name written in the configuration, whichever of the
            // two files it is read from.
            if (coreModel->loadCoreMesh(LoaderMeshFile(prefix + value), value) == -1) {
                CalError::printLastError();
                LoaderLogCalError(4);
                return fail();
            }
        } else if (key == "material") {
            wxLogStatus("Loading material '%s'...", wxString(value));
            if (coreModel->loadCoreMaterial(prefix + value) == -1) {
                CalError::printLastError();
                LoaderLogCalError(5);
                return fail();
            }
        } else {
            // An unknown key fails the whole load rather than being skipped.
            wxLogError("CalCoreModelLoader::LoadCalCoreModel Invalid syntax in file %s (%i)", name, line);
            return fail();
        }
        ++line;
    }
    // The textures are loaded after the last line, so every material looks for them under the last
    // "path" of the file.
    for (int m = 0; m < coreModel->getCoreMaterialCount(); ++m) {
        CalCoreMaterial* material = coreModel->getCoreMaterial(m);
        material->setFilename(prefix);
        for (int i = 0; i < material->getMapCount(); ++i) {
            const std::string path = prefix + material->getMapFilename(i);
            // Map 0 is the colour picture, the later maps are shapes loaded as alpha. A texture
            // that fails to load is hung as 0 and does not fail the model.
            HangMapTexture(material, i, i == 0 ? LoadTexture(path) : LoadTextureAlpha(path));
        }
    }
    // A model without a skeleton cannot be posed, scaled or drawn.
    if (coreModel->getCoreSkeleton() == nullptr) {
        wxLogWarning("CalCoreModelLoader::LoadCalCoreModel '%s' has no skeleton", name);
        return fail();
    }
    // Scaling waits until everything is loaded, so that skeleton, animations and meshes get the
    // same factor. The bounding boxes follow it because they are computed from the scaled model.
    coreModel->scale(static_cast<float>(scale));
    coreModel->getCoreSkeleton()->calculateBoundingBoxes(coreModel.get());
    return coreModel.release();
}
