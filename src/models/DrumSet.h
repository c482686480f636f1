#pragma once

#include "models/Drum.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/string.h>

class wxXmlDocument;
class wxXmlNode;

// A named look of the drums the male model carries: a snare, a tenor, a bass and
// cymbals, each a Drum with its material and texture, and a banner picture for
// the drum editor. Kept as a .drum file (a zip archive) in the user's Drums folder.
class DrumSet {
public:
    // Equipment ids of the drums on the male model.
    static constexpr int kSnareId = 1801;
    static constexpr int kTenorId = 1802;
    static constexpr int kFirstBassId = 1810;
    static constexpr int kLastBassId = 1817;
    static constexpr int kCymbalsId = 1820;

    DrumSet();
    DrumSet(const DrumSet&) = delete;
    DrumSet& operator=(const DrumSet&) = delete;

    Drum* GetDrum(const wxString& type);
    Drum* GetDrum(int equipmentId);
    wxString GetName() const { return _name; }
    void SetName(const wxString& name) { _name = name; }
    wxString GetCreator() const { return _creator; }
    void SetCreator(const wxString& creator) { _creator = creator; }
    wxFileName GetFileName() const { return _fileName; }
    void SetFileName(const wxFileName& fileName) { _fileName = fileName; }
    wxImage GetBanner() const { return _banner; }
    void SetBanner(const wxImage& banner) { _banner = banner; }
    bool IsEditable() const { return _editable; }
    void SetEditable(bool editable) { _editable = editable; }
    bool IsLoaded() const { return _loaded; }
    bool IsProfileRead() const { return _profileRead; }
    void ResetFlags();

    bool LoadProfile(const wxFileName& fileName);
    bool LoadDrumSet(const wxFileName& fileName, bool forEditing);
    bool LoadDrumSet();
    bool ParseXmlDocumentDrumSet(const wxXmlDocument& document);
    void ReadEditable(wxXmlNode* node);
    wxXmlDocument GetXmlDocumentDrumSet() const;
    bool LoadBanner(const wxFileName& fileName);
    bool LoadTexture(const wxFileName& fileName, const wxString& type);
    bool LoadTexture(const wxFileName& fileName, int equipmentId);
    void SetTexture(const wxImage& image, const wxString& type);
    bool SaveDrumSet();
    bool WriteDrumSetFile(const wxFileName& fileName);
    bool Unload();

private:
    wxString _name;
    wxString _creator;
    wxFileName _fileName;
    Drum _snare{"Snare"};
    Drum _tenor{"Tenor"};
    Drum _bass{"Bass"};
    Drum _cymbals{"Cymbals"};
    wxImage _banner;
    bool _profileRead = false;
    bool _loaded = false;
    bool _editable = true;
};
