/*
 * Swaps a flag's looks with a snapshot taken before an edit. FlagInfo copies the looks out of a
 * flag and can set them on one again; HandleUndo snapshots the flag as it is, applies the stored
 * looks and keeps the fresh snapshot, so repeated calls alternate between two states.
 */
#include "undo/UAFlagChange.h"

// Copying a wxImage shares its pixels, so Copy gives the snapshot its own. An invalid image is
// kept as an empty one.
FlagInfo::FlagInfo(const FlagLooks& flag)
    : _textureImage(flag.GetTextureImage().IsOk() ? flag.GetTextureImage().Copy() : wxImage()),
      _shapeImage(flag.GetShapeImage().IsOk() ? flag.GetShapeImage().Copy() : wxImage()),
      _flagColour(flag.GetFlagColour()),
      _poleColour(flag.GetPoleColour()),
      _flagAlpha(flag.GetFlagAlpha()),
      _colourOverlay(flag.IsColourOverlay() ? 1 : 0) {
    flag.GetScale(_scaleX, _scaleY);
}

void FlagInfo::Apply(FlagLooks& flag) const {
    flag.SetFlagColour(_flagColour);
    flag.SetPoleColour(_poleColour);
    flag.SetColourOverlay(_colourOverlay != 0);
    flag.SetFlagAlpha(_flagAlpha);
    flag.SetShapeImage(_shapeImage);
    flag.SetTextureImage(_textureImage);
    // Set before the texture, a recorded scale of 2 x 3 would end up as 1 x 1.
    flag.SetScale(_scaleX, _scaleY);
}

namespace {

// A snapshot of no flag: blank looks.
class NoFlag : public FlagLooks {
public:
    wxImage GetTextureImage() const override { return wxImage(); }
    wxImage GetShapeImage() const override { return wxImage(); }
    // Plain values stand in when there is no flag: scale 1 x 1, white and full alpha.
    void GetScale(float& x, float& y) const override { x = y = 1.0f; }
    wxColour GetFlagColour() const override { return wxColour(255, 255, 255); }
    wxColour GetPoleColour() const override { return wxColour(255, 255, 255); }
    unsigned char GetFlagAlpha() const override { return 255; }
    bool IsColourOverlay() const override { return false; }
    void SetFlagColour(const wxColour&) override {}
    void SetPoleColour(const wxColour&) override {}
    void SetColourOverlay(bool) override {}
    void SetFlagAlpha(unsigned char) override {}
    void SetShapeImage(const wxImage&) override {}
    void SetTextureImage(const wxImage&) override {}
    void SetScale(float, float) override {}
};

// Lets FlagInfo take a reference even for a null flag; the static object outlives the call.
const FlagLooks& prv_Source(FlagLooks* flag) {
    static NoFlag none;
    return flag != nullptr ? *flag : static_cast<const FlagLooks&>(none);
}

}  // namespace

UAFlagChange::UAFlagChange(FlagLooks* flag) : _flag(flag), _info(prv_Source(flag)) {}

void UAFlagChange::HandleUndo() {
    // The blank snapshot made for a null flag is never applied.
    if (_flag == nullptr) {
        return;
    }
    // Taken first, because Apply replaces the looks it reads.
    FlagInfo current(*_flag);
    _info.Apply(*_flag);
    _info = std::move(current);
}
