#pragma once

#include <wx/image.h>
#include <wx/string.h>

#include <memory>

class Gui;
class Prop;
class wxWindow;

// The small studio the drum and flag editors show in the field view: the camera
// pinned close to the origin in the close-up mode, the editors' backdrop, one body
// model carrying the equipment being edited and two black boxes with the banner.
class EquipmentStudio {
public:
    // Closest the camera comes and how far it may go in the studio.
    static constexpr float kMaxDistance = 3.0f;

    // Saves the field view's camera, then pins it in the studio (mode locked,
    // turning about the origin from the eye (-0.6, -0.6, 0.6)).
    static void OpenCamera(Gui* gui);
    // Unlocks the mode and gives back the camera saved by OpenCamera.
    static void CloseCamera(Gui* gui);
    // Puts the pinned studio camera back in place (its state must be saved already). Tall
    // equipment (a flag on its pole) is seen from farther back and aimed higher, top and all.
    static void SetupCamera(Gui* gui, bool tall = false);

    // The banner box: a black box of the size (0.35, 0.1, 0.1).
    static std::unique_ptr<Prop> MakeBannerBox();
    // Shows the picture on the box's front and back; false (and plain faces) when it is not valid.
    static bool ShowBanner(Prop& box, const wxImage& banner);
    // The two banner boxes, the backdrop, then the model of the group and instance
    // at the studio's place; then the model's animation steps on.
    static void Draw(Gui* gui, Prop* box, const wxString& model, int instance);
};
