#pragma once

#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>
#include <wx/string.h>

// Stand-in for the field's settings record until the field view keeps them on
// the model side: the canvas path the drill file names, and an inline field
// record (class version 10) with no fields of its own yet.
class FieldRecordStandIn {
public:
    static constexpr const char* kNoCanvas = "NONE";

    wxString canvasPath = kNoCanvas;

    void save(boost::archive::text_oarchive& /*ar*/, unsigned int /*version*/) const {}
    void load(boost::archive::text_iarchive& /*ar*/, unsigned int /*version*/) {}
    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

BOOST_CLASS_VERSION(FieldRecordStandIn, 10)
BOOST_CLASS_TRACKING(FieldRecordStandIn, boost::serialization::track_never)
