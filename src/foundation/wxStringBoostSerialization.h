#pragma once

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/split_free.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>
#include <wx/font.h>
#include <wx/log.h>
#include <wx/string.h>

#include <string>

namespace cdz::archive {

// Archive text is always UTF-8, whatever the process locale: the locale's own
// conversion turns non-ASCII text into nothing under the "C" locale.
std::string ToArchiveText(const wxString& text);
// Valid UTF-8 is taken as such; anything else comes from files written on
// Windows in its code page (Windows-1252).
wxString FromArchiveText(const std::string& bytes);
// The same into text, in its own buffer where the buffer holds it.
void AssignArchiveText(wxString& text, const std::string& bytes);
// A text to read a name into that is kept elsewhere (as an interned name):
// one per thread, its buffer reused, so that reading a drill's thousands of
// names allocates nothing for them.
wxString& ScratchText();
// A text read from a file cut short comes back padded with NUL bytes, which no
// stored text holds: throws the archive's input error for it.
void CheckArchiveText(const std::string& bytes);
// A multi-line text kept on one archive line: line feeds travel as 0x0F.
std::string ToArchiveLineText(const wxString& text);
// Checks the bytes as CheckArchiveText does, then restores the line feeds.
wxString FromArchiveLineText(const std::string& bytes);

}  // namespace cdz::archive

// Sets only the point size of the font from the description's second field.
void ParseStringFontData(wxString description, wxFont* font);
// Applies the whole description, falling back to the point size alone.
void SetStringFontData(wxString description, wxFont* font);
// The font ParseStringFontData gives a font that has none yet: the window side hands
// over the system's interface font once the toolkit runs; until then a plain Sans 10.
void SetFallbackFont(const wxFont& font);

namespace boost::serialization {

template <class Archive>
void save(Archive& ar, const wxString& text, const unsigned int /*version*/) {
    std::string narrow = cdz::archive::ToArchiveText(text);
    ar& narrow;
}

template <class Archive>
void load(Archive& ar, wxString& text, const unsigned int /*version*/) {
    std::string narrow;
    ar& narrow;
    cdz::archive::CheckArchiveText(narrow);
    cdz::archive::AssignArchiveText(text, narrow);
}

template <class Archive>
void serialize(Archive& ar, wxString& text, const unsigned int version) {
    split_free(ar, text, version);
}

void LogFontSaving(const wxFont& font, const wxString& description);

template <class Archive>
void save(Archive& ar, const wxFont& font, const unsigned int /*version*/) {
    wxString description = font.IsOk() ? font.GetNativeFontInfoDesc() : wxString();
    LogFontSaving(font, description);
    ar& description;
    wxLogStatus("boost::serialization::save finished saving wxFont");
}

template <class Archive>
void load(Archive& ar, wxFont& font, const unsigned int /*version*/) {
    wxLogStatus("boost::serialization::load loading wxFont");
    wxString description;
    ar& description;
    SetStringFontData(description, &font);
}

template <class Archive>
void serialize(Archive& ar, wxFont& font, const unsigned int version) {
    split_free(ar, font, version);
}

}  // namespace boost::serialization

BOOST_CLASS_VERSION(wxString, 0)
BOOST_CLASS_VERSION(wxFont, 0)
