#pragma once

// The halves of a performer's body model, as the painter draws them and the
// animation steps them; the values are those callers have always passed.
namespace cdz {

enum BodyPart : int {
    kBodyBoth = 15,     // both halves at once (animation steps only)
    kBodyTop = 912,     // the upper half, riding on the lower half's root bone
    kBodyBottom = 913,  // the lower half, turned with the walk
};

}  // namespace cdz
