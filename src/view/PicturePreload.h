#pragma once

#include <wx/image.h>
#include <wx/string.h>

#include <memory>
#include <vector>

// Pictures the first frame needs, read and decoded on worker threads while the
// toolkit and the GL driver start on the main one. The renderer takes a picture
// from here when it was asked for; any other picture it reads itself, as always.
class PicturePreload {
public:
    struct Picture {
        wxString path;  // as the renderer names it, relative to the program's folder
        wxBitmapType type;
        bool mipmaps = false;  // the worker also makes its RGBA levels (TakeMipChain)
        bool bgra = false;     // the worker also makes its opaque BGRA pixels (TakeBGRA)
    };
    // A picture as levels for a mipmapped texture: the full size first, then each
    // level half the one before (a 2x2 box average), down to one pixel. A grey picture
    // (red, green and blue equal in every pixel) keeps two bytes a pixel, luminance and
    // alpha, which samples as the same colours in half the texture memory; any other
    // keeps four, RGBA.
    struct MipChain {
        struct Level {
            int width = 0;
            int height = 0;
            std::vector<unsigned char> pixels;
            // Pixels read from a kept file are mapped from it instead (pixels stays empty).
            std::shared_ptr<const unsigned char> mapped;
            const unsigned char* Bytes() const { return mapped != nullptr ? mapped.get() : pixels.data(); }
            bool Empty() const { return mapped == nullptr && pixels.empty(); }
        };
        std::vector<Level> levels;
        bool luminanceAlpha = false;
        int BytesPerPixel() const { return luminanceAlpha ? 2 : 4; }
    };
    // The levels of image (opaque where it has no alpha). Uses no toolkit state: any thread.
    static MipChain BuildMipChain(const wxImage& image);
    // The picture's colours as blue, green, red and an opaque alpha (its own alpha is
    // left out, as an RGB texture leaves it out): the order the software renderer keeps
    // its textures in, so that they go up as they are. Any thread.
    static MipChain::Level BuildBGRA(const wxImage& image);
    // Starts reading the pictures from folder (ending in a separator). Levels and BGRA
    // pixels are kept in cacheFolder (ending in a separator; empty: nowhere) for the
    // next start. The image handlers must be installed already. A second start is ignored.
    static void Start(const wxString& folder, const std::vector<Picture>& pictures,
                      const wxString& cacheFolder = wxString());
    // When path was asked for: waits for it and gives it to image (empty when it did
    // not read) and returns true. False for a picture never asked for or taken before.
    static bool Take(const wxString& path, wxImage& image);
    // As Take, for a picture asked for with mipmaps: chain is empty when it did not read.
    static bool TakeMipChain(const wxString& path, MipChain& chain);
    // As Take, for a picture asked for as BGRA: pixels is empty when it did not read.
    static bool TakeBGRA(const wxString& path, MipChain::Level& pixels);
    // Waits for the workers and drops the pictures nobody took.
    static void Stop();
};
