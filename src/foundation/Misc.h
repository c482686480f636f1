#pragma once

#include <wx/string.h>

#include <string>

class wxDC;
class wxFileName;
class wxInputStream;
class wxZipEntry;
class wxZipInputStream;
class wxPoint;

// Where the program's files live, and the file helpers several parts share.
namespace cdz::misc {

wxString GetDocumentsDir(bool withSeparator);
// The user's own Documents folder, where the print tools start their folder choices.
wxString GetUserDocumentsDir(bool withSeparator);
// The program's own folder inside Documents; made on first use and remembered.
wxString GetCdzDocumentsDir(bool withSeparator);
wxString GetDocumentsSubDir(const wxString& name, bool withSeparator);
wxString GetCanvasesDir(bool withSeparator);
wxString GetDrillsDir(bool withSeparator);
wxString GetFlagsDir(bool withSeparator);
wxString GetFormsDir(bool withSeparator);
wxString GetDrumsDir(bool withSeparator);
wxString GetMusicDir(bool withSeparator);
wxString GetPerformerMarkersDir(bool withSeparator);
wxString GetPropsDir(bool withSeparator);
wxString GetUniformsDir(bool withSeparator);
wxString GetAutoSavePath();
// Per-user application data (the settings file lives here).
wxString GetUserDataDir(bool withSeparator);
// The program's own folder of file-set journals (below the user data folder),
// private to the user and written by nothing but the program's file sets.
wxString GetJournalsDir(bool withSeparator);
// Per-user files the program can make again from its own (decoded pictures).
wxString GetUserCacheDir(bool withSeparator);
// The program's own folder: bitmaps, data, Fonts, Translations and Uniforms lie below it.
wxString GetResourcesDir(bool withSeparator);

// Forgets the remembered documents folder (tests that change the home folder).
void ForgetCdzDocumentsDir();

// The caption of every message box of the program.
wxString GetMessageCaption();

// The path relative to the parent folder, or the path made absolute when it does not lie below it.
wxString RemoveParentDir(wxString path, wxString parentDir);
wxString RemoveDocDir(wxString path);
wxString RemoveHomeDir(wxString path);
// The path as typed when it ends in the extension in any case ("show.cadenzia" for
// "Cadenzia"), else with the extension added.
wxString WithExtension(const wxString& path, const wxString& extension);
// Stored paths may come from another platform: turns their separators into this platform's.
void FixPathSeparators(wxString& path);
// Asks the user to find a file that has moved; true (and the chosen path) when one was chosen.
bool LocateMissingFile(wxString& path);
// False when nothing was copied: the same file twice, or a source or destination that cannot be used.
bool CopyFile(wxString source, wxString destination);
// Expands every entry of the archive below the destination folder; false when anything failed.
bool ExpandZippedFile(const wxFileName& archive, const wxFileName& destinationDir);
// Whether the file begins as a zip archive does (an archive with no entries included).
bool IsZipFile(const wxString& path);
// The same for the stream, read from where it stands.
bool IsZipStream(wxInputStream& in);
// The most bytes an archive entry of that name may expand to: music may be long,
// any other file of the program's is far smaller.
long long MostZipEntryBytes(const wxString& name);
// Copies the zip's open entry into a new file at path, at most `most` bytes of it (an
// entry that expands further is TooLarge: a small archive must not fill the disk); a
// damaged or too large entry leaves no file; one that expands beyond the size it declares
// is Damaged at the first byte too many. copied, when given, gets the bytes written.
enum class ZipEntryCopy { Written, NotCreated, Damaged, TooLarge };
ZipEntryCopy CopyZipEntryTo(wxZipInputStream& zip, const wxString& path, long long most, long long* copied = nullptr);
// Reads the zip's open entry whole into content, at most `most` bytes of it
// (NotCreated is not returned).
ZipEntryCopy ReadZipEntry(wxZipInputStream& zip, std::string& content, long long most);
// An entry name's length in bytes (UTF-8) and its parts, the folders it lies in and
// its own, a slash or a backslash separating them.
struct ZipEntryNameSize {
    long long bytes = 0;
    long long parts = 0;
};
ZipEntryNameSize MeasureZipEntryName(const wxString& name);
// A name longer or deeper than any file of the program's: expanding it would make
// folders for every level before anything else could refuse it.
bool IsOverlongZipEntryName(const wxString& name);
// An entry that stays below the folder it is expanded into: no absolute name, no
// "..", and a name no longer nor deeper than the program's files have.
bool IsSafeZipEntry(const wxZipEntry& entry);
// Whether the interface speaks Chinese (its catalogue translates "Set: "); such
// a language needs a font of its own for labels.
bool IsChineseLocale();
// Whether the window toolkit runs (a windowed program rather than tests or batch use of the model).
bool IsToolkitRunning();
// Colour names (the print colour's text) need the toolkit's colour database; the
// model makes it when the toolkit has not.
void EnsureColourNames();
// The name a user reads for a name the program stores ("tenorDrums", "bass18"): the
// catalogue's translation when it has one, else the words spelled out ("Tenor Drums", "Bass 18").
wxString ReadableName(const wxString& storedName);
// The name a user reads for a group's stored name: a group of one equipment (the instrument
// groups take its name: "Saber", "tenorDrums") reads as ReadableName, any other as named.
wxString ReadableGroupName(const wxString& storedName);

// Text on a device context with its top left at the point. A PDF document's
// context places text by its baseline: with pdf the point moves down by the
// text's height less its descent.
void DrawTextAt(wxDC* dc, const wxString& text, const wxPoint& point, bool pdf);
// The same, centred on the point across.
void DrawTextCentred(wxDC* dc, const wxString& text, const wxPoint& point, bool pdf);
// Rotated by degrees about the point; upside-down text (175 to 185) moves up instead.
void DrawRotatedTextAt(wxDC* dc, const wxString& text, const wxPoint& point, double angle, bool pdf);

}  // namespace cdz::misc
