#pragma once

#include <optional>
#include <string>

class CalCoreMaterial;
class CalCoreModel;

// Reads a model configuration file (lines of key = value naming a skeleton,
// animations, meshes and materials) into a Cal3D core model, with an OpenGL
// texture for every map of every material. Needs the canvas's GL context current.
class CalCoreModelLoader {
public:
    // The new core model, owned by the caller with the texture holders on its
    // maps; null (logged) when the file or one of the files it names cannot be read.
    CalCoreModel* LoadCalCoreModel(const std::string& fileName);
    // GL texture names, 0 when no texture can be made. Colour maps from .raw,
    // .tga or any picture file; alpha maps from .raw or .tga.
    unsigned int LoadTexture(const std::string& fileName);
    unsigned int LoadTextureAlpha(const std::string& fileName);
    // Gives back a texture LoadTexture or LoadTextureAlpha made; the last user deletes it.
    static void ReleaseTexture(unsigned int name);

    // A map of a material holds its GL texture name through a holder of its own, which
    // Cal3D never frees: hung here, taken off (and freed) by TakeMapTexture. False, with
    // nothing hung, when the material has no such map.
    static bool HangMapTexture(CalCoreMaterial* material, int map, unsigned int name);
    // The texture name hung on a map, its holder freed and the map left without one;
    // nothing when no name hangs there.
    static std::optional<unsigned int> TakeMapTexture(CalCoreMaterial* material, int map);

    // Frees the texture holders hung on the maps of every material (not the
    // textures, which may be shared).
    static void FreeTextureHolders(CalCoreModel* coreModel);
    // Unloads every animation with its tracks and keyframes (Cal3D leaves them behind).
    static void FreeAnimations(CalCoreModel* coreModel);
    // The same for one material.
    static void FreeMaterialHolders(CalCoreMaterial* material);
    // Frees the animations and the texture holders, then deletes the GL textures named in them and the core model.
    static void DeleteCoreModel(CalCoreModel* coreModel);
};
