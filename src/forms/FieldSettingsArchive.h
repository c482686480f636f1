/*
 * Writes and reads the field's settings as one fixed sequence of values, with the staging area in
 * the middle. Saving writes the newest layout, while loading uses the record's version to decide
 * which values to expect and which to derive or leave alone. The values carry no names in these
 * calls, so both directions must keep the same order. Loading fills a copy, checks it, and then
 * replaces the live settings.
 */
#pragma once

// FieldSettings' archive bodies: they read and write the staging area inline.
#include "archive/LoadPointer.h"
#include "foundation/FieldSettings.h"
#include "forms/BullPen.h"

#include <boost/archive/archive_exception.hpp>
#include <wx/log.h>

#include <memory>
#include <string>

template <class Archive>
void FieldSettings::save(Archive& ar, const unsigned int /*version*/) const {
    float half[2] = {_halfWidth, _halfDepth};
    // The pair goes out as a single array, and prv_Read takes it back as one; both sides must
    // change together.
    ar << half;
    ar << _hashOffset;
    ar << _snapType;
    int divisions[2] = {_widthDivisions, _depthDivisions};
    ar << divisions;
    float distances[2] = {_widthMajorDistance, _depthMajorDistance};
    ar << distances;
    ar << _paperColours;
    ar << _grassColours;
    ar << _gridType;
    ar << _fieldType;
    ar << _useFloorTexture;
    float extents[2] = {_floorTexExtentS, _floorTexExtentT};
    ar << extents;
    ar << _marbleVariant;
    ar << _floorTextureName;
    for (const wxColour* colour : {&_markingColour, &_majorGridColour, &_minorGridColour, &_numberColour}) {
        const std::string text = prv_ColourText(*colour);
        ar << text;
    }
    const BullPen* pen = _bullPen.get();
    ar << pen;
    ar << _widthAlignment;
    ar << _widthAlignType;
    ar << _depthAlignment;
    ar << _depthAlignType;
    ar << _numbering;
    ar << _borderWidth;
}

template <class Archive>
void FieldSettings::load(Archive& ar, const unsigned int version) {
    wxLogStatus("FieldSettings::load");
    if (version > kVersion) {
        throw boost::archive::archive_exception(boost::archive::archive_exception::unsupported_class_version,
                                                "FieldSettings");
    }
    // Kept for prv_AfterLoad, because the assignment below overwrites the field type.
    const int previousFieldType = _fieldType;
    // Starting from a copy means that values an older record lacks keep their present setting, and
    // that a throw halfway through comes before the assignment to this object.
    FieldSettings read(*this);
    read.prv_Read(ar, version);
    const wxString problem = read.CheckDrawable();
    if (!problem.empty()) {
        wxLogError("FieldSettings::load refused the field: %s", problem);
        throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                                problem.utf8_str().data());
    }
    *this = read;
    prv_AfterLoad(previousFieldType);
}

template <class Archive>
void FieldSettings::prv_Read(Archive& ar, unsigned int version) {
    // Version 0 records begin with an extra float; it must be consumed or the values after it
    // would be read one place off.
    if (version == 0) {
        float discarded = 0.0f;
        ar >> discarded;
    }
    float half[2] = {0.0f, 0.0f};
    ar >> half;
    _halfWidth = half[0];
    _halfDepth = half[1];
    ar >> _hashOffset;
    ar >> _snapType;
    int divisions[2] = {0, 0};
    ar >> divisions;
    _widthDivisions = divisions[0];
    _depthDivisions = divisions[1];
    float distances[2] = {0.0f, 0.0f};
    ar >> distances;
    _widthMajorDistance = distances[0];
    _depthMajorDistance = distances[1];
    if (version >= 3) {
        ar >> _paperColours;
        ar >> _grassColours;
    } else {
        // Early files kept the grass colours one by one, lines first.
        for (int slot : {1, 3, 2, 4, 0}) {
            // The first stored colour goes to slot 1, the second to slot 3, and the last to slot
            // 0.
            ar >> _grassColours._colours[slot];
        }
    }
    ar >> _gridType;
    int fieldType = 0;
    ar >> fieldType;
    SetFieldType(fieldType, false);
    ar >> _useFloorTexture;
    float extents[2] = {1.0f, 1.0f};
    ar >> extents;
    _floorTexExtentS = extents[0];
    _floorTexExtentT = extents[1];
    ar >> _marbleVariant;
    ar >> _floorTextureName;
    wxColour* colours[4] = {&_markingColour, &_majorGridColour, &_minorGridColour, &_numberColour};
    // Records before version 5 hold three colours, so the number colour keeps the value it had.
    const int colourCount = version >= 5 ? 4 : 3;
    for (int i = 0; i < colourCount; ++i) {
        std::string text;
        ar >> text;
        prv_ReadColour(text, *colours[i]);
    }
    // Up to version 5, sixteen strings stand here; they are read and dropped to reach what
    // follows.
    if (version <= 5) {
        for (int i = 0; i < 16; ++i) {
            std::string discarded;
            ar >> discarded;
        }
    }
    if (version >= 2) {
        BullPen* pen = cdz::files::LoadPointer<BullPen>(ar);
        // A record with a null pen still yields an empty BullPen.
        _bullPen.reset(pen != nullptr ? pen : new BullPen);
    }
    // A version 6 record, for example, holds a bool here: true gives kAlignCentreWidth, and the
    // alignment is calculated instead of read. Being below 7, it then gets the front depth
    // alignment in the same way.
    if (version >= 10) {
        ar >> _widthAlignment;
        ar >> _widthAlignType;
    } else if (version >= 4) {
        bool centred = false;
        ar >> centred;
        _widthAlignType = centred ? kAlignCentreWidth : kAlignLeft;
        prv_CalculateGridAlignX();
    } else {
        _widthAlignment = 0.0f;
        _widthAlignType = kAlignCentreWidth;
    }
    if (version >= 7) {
        ar >> _depthAlignment;
        ar >> _depthAlignType;
    } else {
        _depthAlignType = kAlignFront;
        prv_CalculateGridAlignY();
    }
    // Without these entries, numbering (before version 8) and border width (before version 9) stay
    // as the copy had them.
    if (version >= 8) {
        ar >> _numbering;
    }
    if (version >= 9) {
        ar >> _borderWidth;
    }
}
