/*
 * Holds the choices a view is drawn by and carries them through Boost archives. The inline setters
 * only store a value, while the three defined out of line also make the shared FieldView rebuild.
 * Saving writes the newest layout, and loading also accepts older ones by skipping the members
 * their version lacks, so the order of members in save and load is part of the file format.
 */
#pragma once

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>

// What the field view shows in one kind of view (2D, 3D or print layout).
class DisplaySettings {
public:
    static constexpr unsigned int kClassVersion = 4;

    DisplaySettings() = default;
    ~DisplaySettings() {}

    int GetPerformerStyle() const { return _performerStyle; }
    int GetCanvasTextureType() const { return _canvasTextureType; }
    bool IsCanvasTexturesEnabled() const { return _canvasTextures; }
    bool IsShowGrid() const { return _showGrid; }
    bool IsShowGroups() const { return _showGroups; }
    bool IsShowLabels() const { return _showLabels; }
    bool IsShowForms() const { return _showForms; }
    bool IsShowPathsFrom() const { return _showPathsFrom; }
    bool IsShowPathsTo() const { return _showPathsTo; }
    bool IsShowAllPaths() const { return _showAllPaths; }
    bool IsShowPathColours() const { return _showPathColours; }
    bool IsShowScenery() const { return _showScenery; }

    void SetPerformerStyle(int style) { _performerStyle = style; }
    void SetCanvasTextureType(int type);
    void SetCanvasTexturesEnabled(bool enabled);
    void SetShowGrid(bool show);
    void SetShowGroups(bool show) { _showGroups = show; }
    void SetShowLabels(bool show) { _showLabels = show; }
    void SetShowForms(bool show) { _showForms = show; }
    void SetShowPathsFrom(bool show) { _showPathsFrom = show; }
    void SetShowPathsTo(bool show) { _showPathsTo = show; }
    void SetShowAllPaths(bool show) { _showAllPaths = show; }
    void SetShowPathColours(bool show) { _showPathColours = show; }
    void SetShowScenery(bool show) { _showScenery = show; }

    // Compares member by member, so a field added below joins the comparison by itself.
    bool operator==(const DisplaySettings&) const = default;

    // Writes all twelve members whatever the version. A new member goes at the end, with a higher
    // kClassVersion and a matching version test in load.
    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        ar& _performerStyle;
        ar& _canvasTextureType;
        ar& _showGrid;
        ar& _showGroups;
        ar& _showLabels;
        ar& _showForms;
        ar& _showPathsFrom;
        ar& _showPathsTo;
        ar& _canvasTextures;
        ar& _showScenery;
        ar& _showAllPaths;
        ar& _showPathColours;
    }

    template <class Archive>
    void load(Archive& ar, const unsigned int version) {
        // A newer record is refused before anything is read: its extra members would stay in the
        // archive and be taken for the data that follows.
        if (version > kClassVersion) {
            throw boost::archive::archive_exception(boost::archive::archive_exception::unsupported_class_version,
                                                    "DisplaySettings");
        }
        ar& _performerStyle;
        ar& _canvasTextureType;
        ar& _showGrid;
        ar& _showGroups;
        ar& _showLabels;
        ar& _showForms;
        ar& _showPathsFrom;
        ar& _showPathsTo;
        // A version 2 record ends after _showScenery, so _showAllPaths and _showPathColours keep
        // what the object held before, which is the default only in a fresh object.
        if (version >= 1)
            ar& _canvasTextures;
        if (version >= 2)
            ar& _showScenery;
        if (version >= 3)
            ar& _showAllPaths;
        if (version >= 4)
            ar& _showPathColours;
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    int _performerStyle = 42;
    int _canvasTextureType = 40;
    bool _canvasTextures = true;
    bool _showGrid = true;
    bool _showGroups = true;
    bool _showLabels = true;
    bool _showForms = true;
    bool _showPathsFrom = true;
    bool _showPathsTo = true;
    bool _showAllPaths = false;
    bool _showPathColours = true;
    bool _showScenery = true;
};

// Boost stores this number with the data and hands it back to load as its version argument.
BOOST_CLASS_VERSION(DisplaySettings, DisplaySettings::kClassVersion)
BOOST_CLASS_TRACKING(DisplaySettings, boost::serialization::track_never)
