#pragma once

#include "models/Drum.h"
#include "models/EquipmentItem.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/string.h>

class wxXmlDocument;
class wxXmlNode;

// A named look of the drums the male model carries: a snare, a tenor, a bass and
// cymbals, each a Drum with its material and texture, and a banner picture for
// the drum editor. Kept as a .drum file (a zip archive) in the user's Drums folder.
class DrumSet : public EquipmentItem {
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
    void SetBanner(const wxImage& banner) { _banner = banner; }
    void ResetFlags() { prv_ResetState(); }

    bool LoadProfile(const wxFileName& fileName);
    bool LoadDrumSet(const wxFileName& fileName, bool forEditing);
    bool LoadDrumSet();
    bool ParseXmlDocumentDrumSet(const wxXmlDocument& document);
    void ReadEditable(wxXmlNode* node);
    wxXmlDocument GetXmlDocumentDrumSet() const;
    bool LoadTexture(const wxFileName& fileName, const wxString& type);
    bool LoadTexture(const wxFileName& fileName, int equipmentId);
    void SetTexture(const wxImage& image, const wxString& type);
    bool SaveDrumSet();
    bool WriteDrumSetFile(const wxFileName& fileName);
    bool Unload();

private:
    Drum _snare{"Snare"};
    Drum _tenor{"Tenor"};
    Drum _bass{"Bass"};
    Drum _cymbals{"Cymbals"};
};
