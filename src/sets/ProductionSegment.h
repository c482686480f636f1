/*
 * Keeps the data of one segment as plain values, so that copying and comparing work field by
 * field. The setters store what they are given without checking it; SetFullPath is the one that
 * fills two fields, folder and file name, from a single path. Data leaves and enters through the
 * JSON pair or the archive pair, and the class version at the end tells load which fields to
 * expect.
 */
#pragma once

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/JsonValue.h"
#include "foundation/wxStringBoostSerialization.h"

#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>
#include <wx/string.h>

// One segment of the show: one drill, where its file lives, its music and the
// numbering it starts with.
class ProductionSegment {
public:
    ProductionSegment();

    const wxString& GetTitle() const { return _title; }
    void SetTitle(const wxString& title) { _title = title; }
    const wxString& GetWriter() const { return _writer; }
    void SetWriter(const wxString& writer) { _writer = writer; }
    const wxString& GetMusicPath() const { return _musicPath; }
    void SetMusicPath(const wxString& path) { _musicPath = path; }
    wxString GetDirectory() const { return _directory; }
    void SetDirectory(const wxString& directory) { _directory = directory; }
    wxString GetFilename() const { return _filename; }
    void SetFilename(const wxString& filename) { _filename = filename; }
    const wxString& GetProductionPath() const { return _productionPath; }
    void SetProductionPath(const wxString& path) { _productionPath = path; }
    // The drill file: folder, path separator, file name.
    wxString GetFullPath() const;
    // Splits a drill path into its folder (no trailing separator) and its file name.
    void SetFullPath(const wxString& path);
    // Takes over everything, the paths and the music included, not just the title and numbering.
    void CopyFrom(const ProductionSegment& other) {
        if (this != &other) {
            *this = other;
        }
    }
    int GetStartingSet() const { return _startingSet; }
    void SetStartingSet(int n) { _startingSet = n; }
    char GetStartingLetter() const { return _startingLetter; }
    void SetStartingLetter(char letter) { _startingLetter = letter; }
    // Another name for the starting letter: both pairs of accessors share one field.
    char GetStartingRehearsalMarkLetter() const { return _startingLetter; }
    void SetStartingRehearsalMarkLetter(char letter) { _startingLetter = letter; }

    // Compares every field, so segments with equal titles but different paths are unequal.
    bool operator==(const ProductionSegment& other) const = default;

    void EmitJson(JsonValue& object) const;
    void ConvertJson(const JsonValue& object);

    void save(cdz::files::TextOArchive& ar, unsigned int version) const;
    void load(cdz::files::CheckedTextIArchive& ar, unsigned int version);
    // Supplies the serialize member that calls save when writing and load when reading.
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    wxString _title;
    wxString _writer;
    wxString _musicPath;
    // Expected without a trailing separator, since GetFullPath adds one itself.
    wxString _directory;
    wxString _filename;
    // Stored in the archive but not in the JSON form.
    wxString _productionPath;
    int _startingSet = 1;
    char _startingLetter = 'A';
};

// Raise this when save writes another field, and read that field in load only from the new version
// on; otherwise older archives would be read out of step.
BOOST_CLASS_VERSION(ProductionSegment, 2)
BOOST_CLASS_TRACKING(ProductionSegment, boost::serialization::track_never)
