#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>

class myPropertiesButton;
class myStaticText;

// The product, its maker, its version, the web site and the libraries used.
class DialogAbout : public wxDialog {
public:
    DialogAbout(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                long style);
    ~DialogAbout() override;

    void OnButtonClose(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);

    myStaticText* GetVersionText() const { return _textVersion; }
    myPropertiesButton* GetButtonClose() const { return _buttonClose; }

    // The product's title: the name and its tagline.
    static wxString ProductTitle();
    static constexpr const char* kWebAddress = "https://www.cadenzia.app";

private:
    wxBitmap _background;
    myStaticText* _textTitle = nullptr;
    myStaticText* _textPresentedBy = nullptr;
    myStaticText* _textVersion = nullptr;
    myStaticText* _textVisit = nullptr;
    myStaticText* _textWebAddress = nullptr;
    myPropertiesButton* _buttonClose = nullptr;
};

// Thanks to the translators of the interface, one section per language.
class DialogCredits : public wxDialog {
public:
    DialogCredits(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                  long style);
    ~DialogCredits() override;

    void OnButtonClose(wxCommandEvent& event);
    myPropertiesButton* GetButtonClose() const { return _buttonClose; }

private:
    myStaticText* _textTitle = nullptr;
    myStaticText* _textTranslators = nullptr;
    myPropertiesButton* _buttonClose = nullptr;
};
