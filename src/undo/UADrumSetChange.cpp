/*
 * Swaps a drum set's textures with a snapshot taken before an edit. DrumSetInfo reads and writes
 * the images by type; HandleUndo takes a new snapshot, applies the old one and keeps the new one
 * for the next call.
 */
#include "undo/UADrumSetChange.h"

#include <wx/log.h>

// The order ties each name to its slot in _images, both when reading and when applying.
const std::array<wxString, 4> DrumSetInfo::kTypes{"Snare", "Tenor", "Bass", "Cymbals"};

DrumSetInfo::DrumSetInfo(const DrumSetTextures& drumSet) {
    for (size_t i = 0; i < kTypes.size(); ++i) {
        if (!drumSet.GetDrumTexture(kTypes[i], _images[i])) {
            wxLogError("DrumSetInfo::DrumSetInfo %s image doesn't exist. Creating blank.", kTypes[i]);
            // A cleared 4 x 4 image fills the slot of a missing drum.
            _images[i] = wxImage(4, 4, true);
        } else {
            // Our own pixels: the drum's image may change after the snapshot.
            _images[i] = _images[i].IsOk() ? _images[i].Copy() : wxImage();
        }
    }
}

void DrumSetInfo::Apply(DrumSetTextures& drumSet) const {
    for (size_t i = 0; i < kTypes.size(); ++i) {
        drumSet.SetDrumTexture(_images[i], kTypes[i]);
    }
}

namespace {

// A snapshot of no drum set: four blank images.
class NoDrumSet : public DrumSetTextures {
public:
    bool GetDrumTexture(const wxString&, wxImage& image) const override {
        image = wxImage(4, 4, true);
        // Returning true keeps the snapshot of a null drum set from logging missing images.
        return true;
    }
    void SetDrumTexture(const wxImage&, const wxString&) override {}
};

const DrumSetTextures& prv_Source(DrumSetTextures* drumSet) {
    // Static, so the returned reference stays valid after the call.
    static NoDrumSet none;
    return drumSet != nullptr ? *drumSet : static_cast<const DrumSetTextures&>(none);
}

}  // namespace

UADrumSetChange::UADrumSetChange(DrumSetTextures* drumSet) : _drumSet(drumSet), _info(prv_Source(drumSet)) {}

void UADrumSetChange::HandleUndo() {
    if (_drumSet == nullptr) {
        return;
    }
    // Has to be read before Apply overwrites the textures.
    DrumSetInfo current(*_drumSet);
    _info.Apply(*_drumSet);
    _info = std::move(current);
}
