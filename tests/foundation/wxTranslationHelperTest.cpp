/*
 * Follows the interface language through its life: listing the installed catalogues, asking the
 * user, switching, saving and restoring at the next start. Creating a helper stands for a program
 * start and destroying it for the exit, which is when the choice is looked for in the
 * configuration file; the inner blocks exist to place that moment. English is the state without a
 * locale object and is stored as wxLANGUAGE_UNKNOWN. The fixture gives each test a fresh home
 * folder, its own catalogues and scripted answers to the dialog.
 */
#include "foundation/wxTranslationHelper.h"

#include "archive/ArchiveLimits.h"

#include "FileText.h"
#include "LogCapture.h"
#include "ScriptedPrompts.h"
#include "TestHome.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/intl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {
// The lookup result is used without a check, so the code must be one wxWidgets knows.
int LanguageOf(const char* code) { return wxLocale::FindLanguageInfo(code)->Language; }

// Reads the file directly rather than through a helper, so it shows what was really stored. A
// missing key gives -12345, which cannot pass for a language.
long StoredLanguage(const std::string& home) {
    wxFileConfig config("Cadenzia", wxEmptyString, wxString(home + "/.config/Cadenzia.conf"), wxEmptyString,
                        wxCONFIG_USE_LOCAL_FILE);
    long value = -12345;
    config.Read("wxTranslation_Language", &value);
    return value;
}
}  // namespace

// A private Translations tree built from the catalogues the build compiled, with
// a language lacking its catalogue and a folder that names no language.
class InterfaceLanguage : public ::testing::Test {
protected:
    // The fresh home comes first because the catalogue tree is built inside it. The compiled
    // catalogues must already exist in the program folder, or the copy throws and the test fails.
    void SetUp() override {
        _home = cdz::test::FreshHome();
        _resources = _home + "/program";
        const fs::path built = fs::path(cdz::test::ProgramDir()) / "Translations";
        for (const char* lang : {"es", "de"}) {
            fs::create_directories(_resources + "/Translations/" + lang);
            fs::copy_file(built / lang / "Cadenzia.mo", _resources + "/Translations/" + lang + "/Cadenzia.mo");
        }
        fs::create_directories(_resources + "/Translations/fr");
        // Holds a working catalogue, so only its name can keep it out of the list.
        fs::create_directories(_resources + "/Translations/Klingonish");
        fs::copy_file(built / "es" / "Cadenzia.mo", _resources + "/Translations/Klingonish/Cadenzia.mo");
        wxTranslationHelper::SetResourcesDirForTesting(_resources);
        _prompts = &cdz::test::ScriptedPrompts::Install();
    }
    // The resources folder and the prompts are set globally and would otherwise stay in force for
    // later tests.
    void TearDown() override {
        wxTranslationHelper::SetResourcesDirForTesting(wxString());
        cdz::test::ScriptedPrompts::Uninstall();
    }

    // Picks the named language in the dialog.
    bool Choose(wxTranslationHelper& helper, const wxString& name) {
        wxArrayString names;
        wxArrayLong ids;
        helper.GetInstalledLanguages(names, ids);
        // The answer is queued before the dialog opens and is a position in the offered list. A
        // name that is not offered gives -1, the same as cancelling, so a misspelt language shows
        // up as a false result.
        _prompts->AnswerChoice(names.Index(name));
        return helper.AskUserForLanguage(names, ids);
    }

    std::string _home;
    std::string _resources;
    cdz::test::ScriptedPrompts* _prompts = nullptr;
};

TEST_F(InterfaceLanguage, OffersOnlyLanguagesWithACatalogue) {
    wxTranslationHelper helper(nullptr);
    wxArrayString names;
    wxArrayLong ids;
    helper.GetInstalledLanguages(names, ids);
    // English, Spanish and German; the empty French folder and the unknown name are left out.
    ASSERT_EQ(names.size(), 3u);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(names[0], "English") << "the program's own language needs no catalogue";
    EXPECT_EQ(ids[0], wxLANGUAGE_ENGLISH);
    const int spanish = names.Index("Spanish");
    const int german = names.Index("German");
    // Both positions are checked first because they index the ids, which run parallel to the
    // names.
    ASSERT_NE(spanish, wxNOT_FOUND);
    ASSERT_NE(german, wxNOT_FOUND);
    EXPECT_EQ(ids[spanish], LanguageOf("es"));
    EXPECT_EQ(ids[german], LanguageOf("de"));

    fs::remove_all(_resources + "/Translations");
    // The arrays still hold three entries here, so a count of one shows that they are emptied
    // before being filled.
    helper.GetInstalledLanguages(names, ids);
    EXPECT_EQ(names, wxArrayString(1, "English"));
    EXPECT_EQ(ids.size(), 1u);
}

TEST_F(InterfaceLanguage, EnglishCanBeChosenBackAndLastsToTheNextStart) {
    {
        wxTranslationHelper helper(nullptr);
        ASSERT_TRUE(Choose(helper, "German"));
        ASSERT_EQ(wxGetTranslation("Language"), "Sprache");
        ASSERT_TRUE(Choose(helper, "English"));
        // Going back to English removes the locale instead of loading one for it.
        EXPECT_EQ(helper.GetLocale(), nullptr);
        EXPECT_EQ(wxGetTranslation("Language"), "Language");
        double parsed = 0;
        EXPECT_TRUE(wxString("3.75").ToDouble(&parsed));
        EXPECT_EQ(wxString("Öffnen").length(), 6u);
    }
    // The list offers wxLANGUAGE_ENGLISH, yet the stored value is the one that means no choice.
    EXPECT_EQ(StoredLanguage(_home), static_cast<long>(wxLANGUAGE_UNKNOWN));
    wxTranslationHelper next(nullptr);
    EXPECT_EQ(next.GetLocale(), nullptr);
    EXPECT_EQ(wxGetTranslation("Language"), "Language");
}

// A configuration kept elsewhere and linked in was replaced by a plain file; through a link
// that leads nowhere nothing is written.
TEST_F(InterfaceLanguage, AChoiceIsKeptInTheFileTheConfigurationLinksTo) {
    const std::string config = _home + "/.config/Cadenzia.conf";
    const std::string kept = _home + "/kept.conf";
    fs::create_directories(_home + "/.config");
    std::ofstream(kept).close();
    // A mode unlike the usual default, so a save that swapped in a new file without copying the
    // permissions would be noticed.
    fs::permissions(kept, fs::perms(0640));
    fs::create_symlink(kept, config);
    {
        wxTranslationHelper helper(nullptr);
        ASSERT_TRUE(Choose(helper, "German"));
    }
    EXPECT_TRUE(fs::is_symlink(config));
    EXPECT_EQ(StoredLanguage(_home), LanguageOf("de"));
    EXPECT_EQ(fs::status(kept).permissions(), fs::perms(0640));
    // Nothing the save wrote first stays beside the file.
    for (const auto& item : fs::directory_iterator(_home)) {
        const std::string name = item.path().filename().string();
        // Only the exact name may contain "kept.conf"; a leftover such as "kept.conf.tmp" fails.
        EXPECT_TRUE(name == "kept.conf" || name.find("kept.conf") == std::string::npos) << name;
    }

    // The link now leads nowhere. Choosing a language must still work for the session, although
    // the save can neither create the target nor replace the link.
    fs::remove(kept);
    {
        wxTranslationHelper helper(nullptr);
        ASSERT_TRUE(Choose(helper, "Spanish"));
        ASSERT_TRUE(Choose(helper, "English"));
    }
    EXPECT_TRUE(fs::is_symlink(config));
    EXPECT_FALSE(fs::exists(kept));
}

TEST_F(InterfaceLanguage, TheProgramFolderHoldsSpanishAndGerman) {
    // Undoes the private tree from SetUp so that the real program folder is searched.
    wxTranslationHelper::SetResourcesDirForTesting(wxString());
    wxTranslationHelper helper(nullptr);
    wxArrayString names;
    wxArrayLong ids;
    helper.GetInstalledLanguages(names, ids);
    EXPECT_NE(names.Index("Spanish"), wxNOT_FOUND);
    EXPECT_NE(names.Index("German"), wxNOT_FOUND);
}

TEST_F(InterfaceLanguage, FreshStartIsEnglishAndAChoiceLastsToTheNextStart) {
    // Held by pointer so that the exit can be made to happen in the middle of the test.
    auto first = std::make_unique<wxTranslationHelper>(nullptr);
    EXPECT_EQ(first->GetLocale(), nullptr);
    EXPECT_EQ(wxGetTranslation("Language"), "Language");
    EXPECT_EQ(first->GetAppName(), "Cadenzia");

    ASSERT_TRUE(Choose(*first, "Spanish"));
    // The question is still in English because it was asked before the switch.
    EXPECT_EQ(_prompts->Asked().back().message, "Select the language");
    EXPECT_EQ(_prompts->Asked().back().caption, "Language");
    EXPECT_EQ(wxGetTranslation("Language"), "Idioma");
    EXPECT_EQ(wxGetTranslation("Front Sideline"), wxString::FromUTF8("Banda delantera"));
    first.reset();  // exit: the choice is stored
    EXPECT_EQ(StoredLanguage(_home), LanguageOf("es"));
    // With the helper gone its translations are gone too, so the Spanish seen below can only come
    // from the stored choice.
    EXPECT_EQ(wxGetTranslation("Language"), "Language");

    wxTranslationHelper second(nullptr);
    ASSERT_NE(second.GetLocale(), nullptr);
    EXPECT_EQ(second.GetLocale()->GetLanguage(), LanguageOf("es"));
    EXPECT_EQ(wxGetTranslation("Select the language"), "Seleccione el idioma");
}

TEST_F(InterfaceLanguage, CancelKeepsTheActiveLanguage) {
    wxTranslationHelper helper(nullptr);
    ASSERT_TRUE(Choose(helper, "German"));
    wxArrayString names;
    wxArrayLong ids;
    helper.GetInstalledLanguages(names, ids);
    // Stands for a cancelled dialog.
    _prompts->AnswerChoice(-1);
    EXPECT_FALSE(helper.AskUserForLanguage(names, ids));
    EXPECT_EQ(helper.GetLocale()->GetLanguage(), LanguageOf("de"));
    EXPECT_EQ(wxGetTranslation("Language"), "Sprache");
}

TEST_F(InterfaceLanguage, MissingCatalogueFallsBackToEnglishAndClearsTheChoice) {
    {
        wxTranslationHelper helper(nullptr);
        ASSERT_TRUE(Choose(helper, "German"));
    }
    ASSERT_EQ(StoredLanguage(_home), LanguageOf("de"));
    // Removed between two starts, so the stored choice points to a catalogue that is no longer
    // there.
    fs::remove(_resources + "/Translations/de/Cadenzia.mo");

    {
        wxTranslationHelper helper(nullptr);
        EXPECT_EQ(helper.GetLocale(), nullptr);
        EXPECT_FALSE(helper.Load());
        EXPECT_EQ(wxGetTranslation("Language"), "Language");
    }
    // The setting is reset as well, so later starts do not look for German again.
    EXPECT_EQ(StoredLanguage(_home), static_cast<long>(wxLANGUAGE_UNKNOWN));
}

TEST_F(InterfaceLanguage, NumbersKeepADecimalPointAndTextStaysUtf8) {
    wxTranslationHelper helper(nullptr);
    ASSERT_TRUE(Choose(helper, "German"));  // German writes 1,5

    char buffer[32];
    // The C library, C++ streams and wxWidgets each format numbers in their own way, and any of
    // them could pick up the German comma, so each is tried.
    std::snprintf(buffer, sizeof(buffer), "%.1f", 1.5);
    EXPECT_STREQ(buffer, "1.5");
    std::ostringstream stream;
    stream << 1.5;
    EXPECT_EQ(stream.str(), "1.5");
    EXPECT_EQ(wxString::Format("%.2f", 2.25), "2.25");
    double parsed = 0;
    EXPECT_TRUE(wxString("3.75").ToDouble(&parsed));
    EXPECT_EQ(parsed, 3.75);
    // Narrow non-ASCII text still converts: the character set stayed UTF-8.
    EXPECT_EQ(wxString("Öffnen").length(), 6u);
    EXPECT_EQ(wxGetTranslation("Choose a File to Open"), wxString::FromUTF8("Datei zum Öffnen auswählen"));
}

// The configuration is read within its bound: a crafted one of many groups held every start
// for seconds. One past it is not read (the start speaks English) and stays as it was, the
// exit's save included; one at the bound is read, and its lines kept through a save.
TEST_F(InterfaceLanguage, AConfigurationPastItsBoundIsIgnoredAndKept) {
    const std::string path = _home + "/.config/Cadenzia.conf";
    const long long most = cdz::files::FileLimits::kMostLanguageConfigurationBytes;
    // Tries the largest size still read and the first one refused, so an off-by-one in the check
    // fails on one side.
    for (const long long size : {most, most + 1}) {
        {
            wxTranslationHelper helper(nullptr);
            // A real choice is saved first, so that reading or ignoring the file leads to
            // different languages.
            ASSERT_TRUE(Choose(helper, "German"));
        }
        std::string text = cdz::test::ReadAll(path);
        // Non-ASCII text in a comment shows that a save keeps bytes it does not need to
        // understand.
        text += "# gr\xc3\xbc\xc3\x9f\n";
        // Stops within 20 bytes of the goal. A group line is only a few characters long, so the
        // last one cannot overshoot and there is always room for the closing comment line.
        for (int group = 0; static_cast<long long>(text.size()) < size - 20; ++group) {
            text += "[g" + std::to_string(group) + "]\n";
        }
        // Fills the rest exactly: the # and the line break take 2 bytes, so with 12 left there are
        // 10 x's.
        text += "#" + std::string(static_cast<size_t>(size) - text.size() - 2, 'x') + "\n";
        ASSERT_EQ(static_cast<long long>(text.size()), size);
        cdz::test::WriteAll(path, text);
        {
            // Must exist before the helper, whose constructor reads the configuration and logs the
            // warning.
            cdz::test::LogCapture log;
            wxTranslationHelper helper(nullptr);
            if (size > most) {
                EXPECT_EQ(helper.GetLocale(), nullptr);
                EXPECT_TRUE(log.Contains("the language configuration '" + path + "' is ignored"))
                    << log.Lines(wxLOG_Warning);
            } else {
                ASSERT_NE(helper.GetLocale(), nullptr);
                EXPECT_EQ(helper.GetLocale()->GetLanguage(), LanguageOf("de"));
            }
        }
        // Compared after the block has ended, so the save on exit has already had its chance to
        // change the file.
        EXPECT_EQ(cdz::test::ReadAll(path), text) << size;
        // Lets the next size start from a newly written choice instead of the padded file.
        fs::remove(path);
    }
}
