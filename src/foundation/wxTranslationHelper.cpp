#include "foundation/wxTranslationHelper.h"

#include "archive/ArchiveLimits.h"
#include "archive/SafeFileWriter.h"
#include "archive/WholeFileReader.h"
#include "archive/WriteTarget.h"

#include "foundation/Misc.h"
#include "foundation/PromptService.h"

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <clocale>
#include <locale>
#include <memory>
#include <string>

namespace {
wxString& TranslationResourcesOverride() {
    static wxString dir;
    return dir;
}

// The program's configuration file in the XDG config folder: $XDG_CONFIG_HOME/Cadenzia.conf.
wxString TranslationConfigPath(const wxString& appName) {
    wxString configHome;
    if (!wxGetEnv("XDG_CONFIG_HOME", &configHome) || configHome.empty()) {
        configHome = wxFileName::GetHomeDir() + "/.config";
    }
    return configHome + "/" + appName + ".conf";
}

// A configuration as read from its text.
std::unique_ptr<wxFileConfig> ConfigFromText(const std::string& text) {
    wxMemoryInputStream in(text.data(), text.size());
    return std::make_unique<wxFileConfig>(in);
}

// The configuration at path, read within its bound: an empty one when there is none. A file
// that cannot be taken in (too large, no plain file) is left as it is, with a log line, and
// false is returned.
bool ReadTranslationConfig(const wxString& path, std::unique_ptr<wxFileConfig>& config) {
    config = ConfigFromText(std::string());
    if (!wxFileName::Exists(path, wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_ANY)) {
        return true;
    }
    std::string text;
    std::string error;
    if (!cdz::files::ReadWholeFile(std::string(path.fn_str()), cdz::files::FileLimits::kMostLanguageConfigurationBytes,
                                   "the language configuration", text, error)) {
        wxLogWarning("wxTranslationHelper: the language configuration '%s' is ignored: %s", path,
                     wxString::FromUTF8(error));
        return false;
    }
    config = ConfigFromText(text);
    return true;
}

// The stored choice: the user's configuration file over a machine-wide one in /etc. path is
// the file it is saved to, empty when it may not be written (a link leading nowhere, a file
// that could not be read and must not be replaced).
struct TranslationConfig {
    std::unique_ptr<wxFileConfig> user;
    std::unique_ptr<wxFileConfig> machine;
    wxString path;
};

TranslationConfig OpenTranslationConfig(const wxString& appName) {
    TranslationConfig config;
    ReadTranslationConfig(wxFileConfig::GetGlobalFileName(appName), config.machine);
    const wxString path = TranslationConfigPath(appName);
    const wxString configHome = wxFileName(path).GetPath();
    if (!wxDirExists(configHome)) {
        wxFileName::Mkdir(configHome, 0700, wxPATH_MKDIR_FULL);
    }
    // A configuration linked in from elsewhere is read from there; through a link that
    // leads nowhere the choice is neither read nor written.
    wxString error;
    wxString target;
    if (!cdz::files::ResolveWriteTarget(path, target, error)) {
        wxLogWarning("OpenTranslationConfig: %s", error);
        config.user = ConfigFromText(std::string());
        return config;
    }
    if (ReadTranslationConfig(target, config.user)) {
        config.path = path;
    }
    return config;
}

const char* const kTranslationLanguageKey = "wxTranslation_Language";

int gLanguageGeneration = 0;

// Texts are translated, numbers keep a decimal point. The character set stays UTF-8:
// under the plain "C" locale the toolkit would lose every non-ASCII character.
void KeepNumbersPlain() {
    std::locale::global(std::locale::classic());
    if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) {
        std::setlocale(LC_NUMERIC, "C");
        std::setlocale(LC_MONETARY, "C");
        std::setlocale(LC_TIME, "C");
        std::setlocale(LC_COLLATE, "C");
    }
}
}  // namespace

wxTranslationHelper::wxTranslationHelper(wxApp* app) : _app(app) { Load(); }

wxTranslationHelper::~wxTranslationHelper() { Save(false); }

void wxTranslationHelper::RemoveAbandonedSaves() {
    // The save writes beside the file a link leads to; a link leading nowhere was never written.
    wxString target;
    wxString error;
    if (cdz::files::ResolveWriteTarget(TranslationConfigPath(GetAppName()), target, error)) {
        cdz::files::RemoveStaleTemporaryFiles(target);
    }
}

void wxTranslationHelper::SetResourcesDirForTesting(const wxString& dir) { TranslationResourcesOverride() = dir; }

wxString wxTranslationHelper::prv_ResourcesDir() {
    const wxString& dir = TranslationResourcesOverride();
    return dir.empty() ? cdz::misc::GetResourcesDir(false) : dir;
}

bool wxTranslationHelper::Load() {
    const TranslationConfig config = OpenTranslationConfig(GetAppName());
    long language = wxLANGUAGE_UNKNOWN;
    if (!config.user->Read(kTranslationLanguageKey, &language) &&
        !config.machine->Read(kTranslationLanguageKey, &language)) {
        language = wxLANGUAGE_UNKNOWN;
    }
    if (language == wxLANGUAGE_UNKNOWN) {
        return false;
    }
    wxArrayString names;
    wxArrayLong identifiers;
    GetInstalledLanguages(names, identifiers);
    for (size_t i = 0; i < identifiers.size(); ++i) {
        if (identifiers[i] == language) {
            prv_CreateLocale(static_cast<int>(language));
            return true;
        }
    }
    return false;
}

void wxTranslationHelper::Save(bool reset) {
    const TranslationConfig config = OpenTranslationConfig(GetAppName());
    if (config.path.empty()) {
        return;
    }
    long language = wxLANGUAGE_UNKNOWN;
    if (!reset && _locale != nullptr) {
        language = _locale->GetLanguage();
    }
    config.user->Write(kTranslationLanguageKey, language);
    wxMemoryOutputStream text;
    if (!config.user->Save(text, wxConvUTF8)) {
        return;
    }
    wxString error;
    cdz::files::WriteFileSafely(
        config.path,
        [&text](std::ostream& out) {
            const wxStreamBuffer& held = *text.GetOutputStreamBuffer();
            out.write(static_cast<const char*>(held.GetBufferStart()), static_cast<std::streamsize>(text.GetSize()));
        },
        error);
}

void wxTranslationHelper::GetInstalledLanguages(wxArrayString& names, wxArrayLong& identifiers) {
    names.Clear();
    identifiers.Clear();
    // English is the program's own language: it needs no catalogue, and without it a user
    // who chose another language could never come back.
    names.Add(wxLocale::GetLanguageName(wxLANGUAGE_ENGLISH));
    identifiers.Add(wxLANGUAGE_ENGLISH);
    const wxString resourcesDir = prv_ResourcesDir() + "/";
    wxLogInfo("wxTranslationHelper: Resources Dir = \"%s\"", resourcesDir);
    const wxString translationsDir = resourcesDir + "Translations";
    if (!wxDirExists(translationsDir)) {
        wxLogInfo("wxTranslationHelper: Directory found = \"%s\"", wxString());
        return;
    }
    wxDir dir(translationsDir);
    wxLogInfo("wxTranslationHelper: Directory found = \"%s\"", dir.GetName());
    if (!dir.IsOpened()) {
        return;
    }
    wxString subdir;
    for (bool more = dir.GetFirst(&subdir, wxEmptyString, wxDIR_DIRS); more; more = dir.GetNext(&subdir)) {
        wxLogInfo("wxTranslationHelper: Directory found = \"%s\"", subdir);
        const wxLanguageInfo* info = wxLocale::FindLanguageInfo(subdir);
        if (info == nullptr) {
            wxLogInfo("wxTranslationHelper: No language info found for directory: \"%s\"", subdir);
            continue;
        }
        wxLogInfo("wxTranslationHelper: Language info found for \"%s\": %s", subdir, info->Description);
        const wxString catalogue = dir.GetName() + wxFILE_SEP_PATH + subdir + wxFILE_SEP_PATH + "Cadenzia.mo";
        wxLogInfo("wxTranslationHelper: Checking for MO file: \"%s\"", catalogue);
        if (wxFileExists(catalogue)) {
            wxLogInfo("wxTranslationHelper: MO file exists, adding language: \"%s\"", catalogue);
            names.Add(info->Description);
            identifiers.Add(info->Language);
        } else {
            wxLogInfo("wxTranslationHelper: MO file NOT found: \"%s\"", catalogue);
        }
    }
}

bool wxTranslationHelper::AskUserForLanguage(wxArrayString& names, wxArrayLong& identifiers) {
    wxCHECK_MSG(names.size() == identifiers.size(), false,
                "Array of language names and identifiers should have the same size.");
    // The dialog opens on the language in use, English while no locale is installed.
    const long active = _locale != nullptr ? static_cast<long>(_locale->GetLanguage()) : long{wxLANGUAGE_ENGLISH};
    const int shown = identifiers.Index(active);
    const int index =
        PromptService::Get().ChooseOne(_("Select the language"), _("Language"), names, shown == wxNOT_FOUND ? 0 : shown);
    if (index < 0 || static_cast<size_t>(index) >= identifiers.size()) {
        return false;
    }
    prv_CreateLocale(static_cast<int>(identifiers[index]));
    return true;
}

int cdz::InterfaceLanguageGeneration() { return gLanguageGeneration; }

void wxTranslationHelper::prv_CreateLocale(int language) {
    ++gLanguageGeneration;
    // The old locale goes first: a locale gives back, when it goes, the one active when it was made.
    _locale.reset();
    if (language == wxLANGUAGE_ENGLISH) {
        // The texts as written, as on a fresh start: no locale, nothing stored.
        KeepNumbersPlain();
        return;
    }
    _locale = std::make_unique<wxLocale>();
    bool systemLocale = false;
    {
        // The system locale of the language may be missing; the catalogues load all the same, and the
        // runtime's conventions are reset to "C" below anyway, so that warning would only alarm the user.
        wxLogNull quiet;
        systemLocale = _locale->Init(language, wxLOCALE_LOAD_DEFAULT);
    }
    if (!systemLocale) {
        wxLogInfo("wxTranslationHelper: no system locale for language %d, translating texts only", language);
    }
    wxLocale::AddCatalogLookupPathPrefix(prv_ResourcesDir() + "/" + "Translations");
    wxLogTrace(wxString(), "wxTranslationHelper: Path Prefix = \"%s\"",
               wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath());
    _locale->AddCatalog(GetAppName());
    wxLogTrace(wxString(), "wxTranslationHelper: Catalog Name = \"%s\"", GetAppName());

    KeepNumbersPlain();
}

namespace cdz::translationwords {

void EnsembleWords() {
    (void)_("Percussion");
    (void)_("Marching");
    (void)_("Winds");
    (void)_("Brass");
    (void)_("Woodwinds");
    (void)_("Guard");
    (void)_("Weapons");
    (void)_("Flags");
    (void)_("Dance");
    (void)_("Battery");
    (void)_("Color Guard");
    (void)_("Equipment");
}

void InstrumentWords() {
    (void)_("snare");
    (void)_("tenorDrums");
    (void)_("cymbal");
    (void)_("bass18");
    (void)_("bass20");
    (void)_("bass22");
    (void)_("bass24");
    (void)_("bass26");
    (void)_("bass28");
    (void)_("bass30");
    (void)_("bass32");
    (void)_("trumpet");
    (void)_("mellophone");
    (void)_("baritone");
    (void)_("tenorTrombone");
    (void)_("tuba");
    (void)_("sousaphone");
    (void)_("flugel");
    (void)_("clarinet");
    (void)_("bassClarinet");
    (void)_("flute");
    (void)_("altoSax");
    (void)_("tenorSax");
    (void)_("baritoneSax");
    (void)_("piccolo");
}

void EquipmentAndPlumeWords() {
    (void)_("Saber");
    (void)_("Rifle");
    (void)_("Flag");
    (void)_("Curve_1");
    (void)_("Curve_2");
    (void)_("Curve_Flare");
    (void)_("Funky_1");
    (void)_("Funky_2");
    (void)_("Funky_3");
    (void)_("Funky_4");
    (void)_("Sicle");
    (void)_("SlghtCurve");
    (void)_("Standard");
}

void FlagShapeWords() {
    (void)_("Diamond");
    (void)_("Pennant");
    (void)_("Rectangle");
    (void)_("SlightCurve");
    (void)_("Swallowtail");
}

void UniformWords() {
    (void)_("Head");
    (void)_("Shako");
    (void)_("Busby");
    (void)_("Helmet");
    (void)_("Aussie01");
    (void)_("Aussie02");
    (void)_("Collar");
    (void)_("Sash Right");
    (void)_("Sash Left");
    (void)_("ShirtFront");
    (void)_("ShirtBack");
    (void)_("Shoulder Wings");
    (void)_("ArmLeft");
    (void)_("ArmRight");
    (void)_("Gauntlets Winds");
    (void)_("Gauntlets Drums");
    (void)_("Hands");
    (void)_("LegLeft");
    (void)_("LegRight");
    (void)_("Shoes");
}

void PitWords() {
    (void)_("BigChair");
    (void)_("ConcertBass");
    (void)_("DrumKit");
    (void)_("Gong");
    (void)_("Marimba");
    (void)_("Synth");
    (void)_("Timpani20");
    (void)_("Timpani23");
    (void)_("Timpani26");
    (void)_("Timpani29");
    (void)_("Timpani33");
    (void)_("TubeBells");
    (void)_("Vibraphone");
    (void)_("Xylophone");
}

void ActionAndKeyWords() {
    (void)_("Set");
    (void)_("Spin");
    (void)_("Toss");
    (void)_("Attention");
    (void)_("Play");
    (void)_("Pop");
    (void)_("F5");
    (void)_("F6");
    (void)_("F7");
    (void)_("F8");
    (void)_("F9");
    (void)_("F10");
    (void)_("F11");
    (void)_("F12");
}

void FieldReferenceWords() {
    (void)_("Front Sideline");
    (void)_("Back Sideline");
    (void)_("FS");
    (void)_("BS");
    (void)_("Stage Right");
    (void)_("Stage Left");
    (void)_("St.R");
    (void)_("St.L");
    (void)_("Inside");
    (void)_("Outside");
    (void)_("In");
    (void)_("Out");
    (void)_("Back Hash");
    (void)_("Front Hash");
    (void)_("BH");
    (void)_("FH");
}

}  // namespace cdz::translationwords
