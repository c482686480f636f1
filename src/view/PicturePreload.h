#pragma once

#include <wx/image.h>
#include <wx/string.h>

#include <vector>

// Pictures the first frame needs, read and decoded on worker threads while the
// toolkit and the GL driver start on the main one. The renderer takes a picture
// from here when it was asked for; any other picture it reads itself, as always.
class PicturePreload {
public:
    struct Picture {
        wxString path;  // as the renderer names it, relative to the program's folder
        wxBitmapType type;
    };
    // Starts reading the pictures from folder (ending in a separator). The image
    // handlers must be installed already. A second start is ignored.
    static void Start(const wxString& folder, const std::vector<Picture>& pictures);
    // When path was asked for: waits for it and gives it to image (empty when it did
    // not read) and returns true. False for a picture never asked for or taken before.
    static bool Take(const wxString& path, wxImage& image);
    // Waits for the workers and drops the pictures nobody took.
    static void Stop();
};
