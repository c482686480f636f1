#include "foundation/wxStringBoostSerialization.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/FontDescription.h"
#include "foundation/Misc.h"

#include <boost/serialization/export.hpp>
#include <wx/log.h>
#include <wx/strconv.h>
#include <wx/tokenzr.h>

#include <iterator>
#include <type_traits>

BOOST_CLASS_EXPORT_GUID(wxFont, "wxFont")

namespace cdz::archive {

std::string ToArchiveText(const wxString& text) {
    // Plain ASCII narrows as it stands, without the converter's buffers.
    const wxStringCharType* wide = text.wx_str();
    const size_t length = text.length();
    std::string narrow(length, '\0');
    for (size_t i = 0; i < length; ++i) {
        if (static_cast<std::make_unsigned_t<wxStringCharType>>(wide[i]) >= 0x80) {
            return text.utf8_string();
        }
        narrow[i] = static_cast<char>(wide[i]);
    }
    return narrow;
}

void CheckArchiveText(const std::string& bytes) {
    if (bytes.find('\0') != std::string::npos) {
        throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                                "text cut short");
    }
}

namespace {

// Plain ASCII (nearly every stored name) widens as it stands, without the
// converter's buffers: a drill holds tens of thousands of such texts. False for
// a longer text or one with other characters.
bool WidenShortAscii(const std::string& bytes, wchar_t (&wide)[64]) {
    if (bytes.size() > std::size(wide)) {
        return false;
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
            return false;
        }
        wide[i] = static_cast<wchar_t>(bytes[i]);
    }
    return true;
}

}  // namespace

wxString FromArchiveText(const std::string& bytes) {
    if (bytes.empty()) {
        return wxString();
    }
    wchar_t wide[64];
    if (WidenShortAscii(bytes, wide)) {
        return wxString(wide, bytes.size());
    }
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (!text.empty()) {
        return text;
    }
    wxCSConv windows1252(wxFONTENCODING_CP1252);
    return wxString(bytes.data(), windows1252, bytes.size());
}

void AssignArchiveText(wxString& text, const std::string& bytes) {
    wchar_t wide[64];
    if (WidenShortAscii(bytes, wide)) {
        text.assign(wide, bytes.size());
        return;
    }
    // The text has no move assignment: a swap spares a copy of the text read.
    wxString read = FromArchiveText(bytes);
    text.swap(read);
}

wxString& ScratchText() {
    thread_local wxString text;
    return text;
}

std::string ToArchiveLineText(const wxString& text) {
    wxString encoded = text;
    encoded.Replace("\n", "\x0F");
    return ToArchiveText(encoded);
}

wxString FromArchiveLineText(const std::string& bytes) {
    CheckArchiveText(bytes);
    wxString text = FromArchiveText(bytes);
    text.Replace("\x0F", "\n");
    return text;
}

}  // namespace cdz::archive

namespace {

// Windows writes "version;height-or-size;...;face": GTK would accept it as a
// Pango description and silently fall back to size 10.
bool IsWindowsFontDescription(const wxString& description) {
    if (!description.Contains(";")) {
        return false;
    }
    wxString first = description.BeforeFirst(';');
    long version = 0;
    return !first.empty() && first.ToLong(&version, 10);
}

wxFont& FallbackFont() {
    static wxFont font;
    return font;
}

}  // namespace

void SetFallbackFont(const wxFont& font) { FallbackFont() = font; }

void ParseStringFontData(wxString description, wxFont* font) {
    wxString field = description.AfterFirst(';').BeforeFirst(';');
    wxLogDebug("ParseStringFontData Parsed wxString data: '%s' : parsed='%s'", description, field);
    if (field.Contains("-")) {
        field = field.AfterFirst('-');
    }
    // ToLong keeps the value of the leading digits even when it fails (9 of "9.75").
    long size = 22;
    if (!field.ToLong(&size, 10)) {
        wxLogWarning("ParseStringFontData could not convert size to long: '%ld'", size);
    }
    if (size <= 0) {
        size = 22;
    }
    if (!font->IsOk()) {
        *font = FallbackFont().IsOk() ? FallbackFont() : wxFont(wxFontInfo(10).FaceName("Sans"));
    }
    font->SetPointSize(static_cast<int>(size));
}

void SetStringFontData(wxString description, wxFont* font) {
    wxLogDebug("SetStringFontData Loading Font data: '%s'", description);
    try {
        if (!description.empty() && !IsWindowsFontDescription(description)) {
            // The toolkit's reading needs it running (on a display); the model reads drills without.
            if (cdz::misc::IsToolkitRunning() ? font->SetNativeFontInfo(description)
                                              : cdz::misc::ReadFontDescriptionWithoutToolkit(description, *font)) {
                wxLogStatus("SetStringFontData loading wxFont - setting font info was okay.");
                return;
            }
        }
        wxLogWarning(
            "SetStringFontData Loading Font failed! Possible incompatability with another OS. Setting font to "
            "default.");
        ParseStringFontData(description, font);
    } catch (...) {
        wxLogError("SetStringFontData Error setting font info");
        ParseStringFontData(description, font);
    }
}

namespace boost::serialization {

void LogFontSaving(const wxFont& font, const wxString& description) {
    wxLogStatus("boost::serialization::save saving wxFont");
    const int pointSize = font.IsOk() ? font.GetPointSize() : 0;
    // Measuring pixels takes a screen: without the toolkit running the size is logged as 0.
    const wxSize pixelSize = font.IsOk() && cdz::misc::IsToolkitRunning() ? font.GetPixelSize() : wxSize(0, 0);
    wxLogStatus("boost::serialization::save saving wxFont 2: %s, pointSize:%d, pixelSize:(%d, %d)", description,
                pointSize, pixelSize.GetWidth(), pixelSize.GetHeight());
}

}  // namespace boost::serialization
