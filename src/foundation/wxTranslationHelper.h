#pragma once

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include <memory>

class wxApp;
class wxLocale;

// Chooses the interface language: keeps the user's choice in the configuration,
// finds the languages whose catalogue is installed below "Translations" in the
// program's folder, lets the user pick one and installs the locale with the
// program's catalogue.
class wxTranslationHelper {
public:
    // Loads and applies the stored language.
    explicit wxTranslationHelper(wxApp* app);
    // Stores the active language.
    ~wxTranslationHelper();

    wxTranslationHelper(const wxTranslationHelper&) = delete;
    wxTranslationHelper& operator=(const wxTranslationHelper&) = delete;

    // Applies the stored language; true when a locale was installed.
    bool Load();
    // Stores the active language, or no language at all when reset or none is active.
    void Save(bool reset);
    // The installed languages, English first: their English names and their identifiers, in parallel.
    void GetInstalledLanguages(wxArrayString& names, wxArrayLong& identifiers);
    // Lets the user pick one of the languages and installs it; false on cancel.
    bool AskUserForLanguage(wxArrayString& names, wxArrayLong& identifiers);
    wxLocale* GetLocale() { return _locale.get(); }
    static wxString GetAppName() { return "Cadenzia"; }

    // Removes the temporary files that a killed save of the choice left beside the
    // configuration file (ours alone, by their exact name); the start's tidy-up.
    static void RemoveAbandonedSaves();

    // The folder that holds "Translations"; empty (the default) is the program's folder.
    // Tests point it at a temporary tree.
    static void SetResourcesDirForTesting(const wxString& dir);

private:
    void prv_CreateLocale(int language);
    static wxString prv_ResourcesDir();

    wxApp* _app = nullptr;
    std::unique_ptr<wxLocale> _locale;
};

namespace cdz {
// Counts the changes of the interface language: texts kept translated (the read-outs written
// without allocating) translate again when it moves on.
int InterfaceLanguageGeneration();
}  // namespace cdz

// Never called: they only pass the words of the drill's models and names through
// the translation lookup, so that the catalogues can carry them.
namespace cdz::translationwords {
void EnsembleWords();
void InstrumentWords();
void EquipmentAndPlumeWords();
void FlagShapeWords();
void UniformWords();
void PitWords();
void ActionAndKeyWords();
void FieldReferenceWords();
}  // namespace cdz::translationwords
