#pragma once

#include "foundation/VECTOR2.h"
#include "foundation/wxStringBoostSerialization.h"

#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>
#include <wx/image.h>
#include <wx/string.h>

// One face of a prop: its picture, the part of the texture the picture covers,
// whether it shows, and its texture on the field canvas.
class PropTexture {
public:
    void Reset();
    // Binds the face's texture while drawing, when prop textures are on and the face shows.
    void Bind();
    void Unbind();

    wxString path;
    wxImage image;
    VECTOR2 scale{1.0f, 1.0f};
    bool show = false;
    unsigned int texture = 0;

    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    bool _bound = false;
};

BOOST_CLASS_VERSION(PropTexture, 0)
BOOST_CLASS_TRACKING(PropTexture, boost::serialization::track_never)
