/*
 * Builds the wizard window, chains its pages and routes their skinned buttons into the toolkit's
 * own navigation. A click on a page's button travels up to the wizard, which replays it as a click
 * on the matching hidden toolkit button, so page checks, vetoes and finishing work as in a plain
 * wxWizard. The pages share one selections object that the wizard owns, and finishing applies it
 * to the parent frame. The page base class paints the background and supplies the fonts, headings
 * and button bar that the steps build on.
 */
#include "dialogs/Wizard.h"
#include "view/PixelHeightFont.h"

#include "dialogs/NewDrillWizardSelections.h"
#include "dialogs/WizardCanvasSize.h"
#include "dialogs/WizardPerformerSections.h"
#include "dialogs/WizardProductionInfo.h"
#include "dialogs/WizardProductionSegments.h"
#include "dialogs/WizardStart.h"
#include "dialogs/WizardWardrobe.h"

#include "view/FrameAccess.h"
#include "view/PromptOver.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/myStaticText.h"
#include "view/InterfaceBitmaps.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/log.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include <memory>

// clang-format off
wxBEGIN_EVENT_TABLE(Wizard, wxWizard)
    EVT_WIZARD_FINISHED(wxID_ANY, Wizard::OnWizardFinished)
    EVT_BUTTON(Wizard::kButtonNext, Wizard::OnButtonBackNext)
    EVT_BUTTON(Wizard::kButtonBack, Wizard::OnButtonBackNext)
    EVT_BUTTON(Wizard::kButtonCancel, Wizard::OnButtonCancel)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(myWizardPageSimple, wxWizardPageSimple)
    EVT_PAINT(myWizardPageSimple::OnPaint)
wxEND_EVENT_TABLE()
// clang-format on

Wizard::Wizard(wxWindow* parent, bool withStartPage)
    : wxWizard(parent, wxID_ANY, _("New Drill Wizard"), wxBitmapBundle(), wxDefaultPosition, 0) {
    // The selections must exist before the pages are made, so that a page can already reach them
    // from its constructor.
    CreateSelections();
    // The toolkit's column: page area, spacer, line, spacer, button row. Only the
    // page area and the hidden button row stay.
    wxSizer* window = GetSizer();
    if (window != nullptr && window->GetItemCount() > 0) {
        // The cast picks the index overload of GetItem; a plain 0 could also mean a null window or
        // sizer pointer. Without the border the page area reaches the window's edge.
        window->GetItem(static_cast<size_t>(0))->SetBorder(0);
        _mainColumnSizer = window->GetItem(static_cast<size_t>(0))->GetSizer();
    }
    // Indexes 0 to 4 are touched below, so a column with fewer items is left as the toolkit made
    // it, buttons included.
    if (_mainColumnSizer != nullptr && _mainColumnSizer->GetItemCount() >= 5) {
        _buttonRowSizer = _mainColumnSizer->GetItem(static_cast<size_t>(4))->GetSizer();
        if (_buttonRowSizer != nullptr) {
            _buttonRowSizer->ShowItems(false);
        }
        // Removal runs from the back because each one shifts the later items down: taking out 1
        // first would move the old 3 to 2. The line is hidden as well, since removing its item
        // leaves the window itself alive as a child of the wizard.
        for (int index : {3, 2, 1}) {
            if (wxWindow* line = _mainColumnSizer->GetItem(static_cast<size_t>(index))->GetWindow()) {
                line->Hide();
            }
            _mainColumnSizer->Remove(index);
        }
        _mainColumnSizer->SetMinSize(wxSize(489, 359));
    }
    prv_CreatePages(withStartPage);
    SetMinSize(wxSize(489, 359));
    GetPageAreaSizer()->FitInside(this);
    GetPageAreaSizer()->Layout();
}

// Defined here because the header only forward-declares NewDrillWizardSelections, and unique_ptr
// needs the complete type to delete it.
Wizard::~Wizard() { _selections.reset(); }

// Repeated calls keep the existing object and what was gathered in it. A parent that is not a
// FrameAccess gives a null frame, and Apply then logs an error and builds nothing.
void Wizard::CreateSelections() {
    if (_selections == nullptr) {
        _selections = std::make_unique<NewDrillWizardSelections>();
        _selections->SetDrillFrame(dynamic_cast<FrameAccess*>(GetParent()));
    }
}

// Links the pages in the order info, segments, sections, wardrobe, canvas, with the start page in
// front when asked for. The canvas page has no next page, which is what makes its forward button
// finish the wizard. The pages are children of the wizard, which destroys them.
void Wizard::prv_CreatePages(bool withStartPage) {
    auto* info = new WizardProductionInfo(this);
    auto* segments = new WizardProductionSegments(this);
    auto* sections = new WizardPerformerSections(this);
    auto* wardrobe = new WizardWardrobe(this);
    auto* canvas = new WizardCanvasSize(this);
    _firstPage = info;
    if (withStartPage) {
        auto* start = new WizardStart(this);
        _firstPage = start;
        wxWizardPageSimple::Chain(start, info);
    }
    wxWizardPageSimple::Chain(info, segments);
    wxWizardPageSimple::Chain(segments, sections);
    wxWizardPageSimple::Chain(sections, wardrobe);
    wxWizardPageSimple::Chain(wardrobe, canvas);
    for (wxWizardPage* page : std::initializer_list<wxWizardPage*>{info, segments, sections, wardrobe, canvas}) {
        GetPageAreaSizer()->Add(page);
    }
    // Without a start page _firstPage is info, already added by the loop, and a window must not be
    // put into a sizer twice.
    if (_firstPage != info) {
        GetPageAreaSizer()->Add(_firstPage);
    }
}

bool Wizard::RunWizard(wxWizardPage* firstPage) {
    SetBorder(0);
    if (firstPage == nullptr) {
        return false;
    }
    // The frame owns the wizard: it is never destroyed by its own finish or cancel.
    m_wasModal = true;
    // The first page shown lays the window out around the pages (the toolkit
    // does that only while the wizard has not started).
    ShowPage(firstPage, true);
    m_started = true;
    return cdz::RunDialog(*this) == wxID_OK;
}

void Wizard::OnButtonBackNext(wxCommandEvent& event) {
    const bool forward = event.GetId() == kButtonNext;
    wxWizardPage* page = GetCurrentPage();
    // Back on the first page is dropped here, because the skinned button stays clickable where the
    // toolkit would have disabled its own.
    if (page == nullptr || (!forward && page->GetPrev() == nullptr)) {
        return;
    }
    wxCommandEvent click(wxEVT_BUTTON, forward ? wxID_FORWARD : wxID_BACKWARD);
    // The toolkit tells forward from back by the event's source object, not by its id, so the
    // matching hidden button has to be set here.
    click.SetEventObject(forward ? m_btnNext : m_btnPrev);
    GetEventHandler()->ProcessEvent(click);
}

void Wizard::OnButtonCancel(wxCommandEvent&) {
    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
    // The skinned button has its own id, so the click is sent on under wxID_CANCEL for the
    // toolkit's cancel handling to see it.
    click.SetEventObject(FindWindow(wxID_CANCEL));
    GetEventHandler()->ProcessEvent(click);
    if (GetParent() != nullptr) {
        GetParent()->Refresh(true);
    }
}

void Wizard::OnWizardFinished(wxWizardEvent&) {
    if (_selections != nullptr) {
        _selections->Apply();
    }
    if (GetParent() != nullptr) {
        GetParent()->Refresh(true);
    }
}

myWizardPageSimple::myWizardPageSimple(wxWizard* parent, wxWizardPage* prev, wxWizardPage* next,
                                       const wxBitmap& bitmap, bool withInstructions)
    : wxWizardPageSimple(parent, prev, next, bitmap) {
    // The text is a placeholder that a step replaces before adding its buttons. Without
    // instructions the pointer stays null, which AddNavigationButtons allows for.
    if (withInstructions) {
        _instructions = new myStaticText(this, wxID_ANY, "Put \nMultiLine \nInstructions \nHere", wxDefaultPosition,
                                         wxSize(275, 60), wxTRANSPARENT_WINDOW, "staticText");
        wxFont font = GetFont();
        font.SetPointSize(8);
        _instructions->SetFont(font);
    }
}

void myWizardPageSimple::PaintBackground(wxDC& dc) {
    const wxBitmap& background = InterfaceBitmaps::Instance()->WizardStrip();
    if (!background.IsOk()) {
        return;
    }
    dc.DrawBitmap(background, 0, 0, false);
    // A page taller than the strip continues in the strip's bottom colour.
    const wxSize size = GetClientSize();
    if (size.y > background.GetHeight()) {
        // Read once, from the leftmost pixel of the bottom row, and kept for later paints, which
        // spares converting the bitmap each time. With a strip 300 high and a page 360 high, the
        // fill starts at 300 and is 60 high.
        static const wxColour below = [&background] {
            const wxImage image = background.ConvertToImage();
            const int y = image.GetHeight() - 1;
            return wxColour(image.GetRed(0, y), image.GetGreen(0, y), image.GetBlue(0, y));
        }();
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(below));
        dc.DrawRectangle(0, background.GetHeight(), size.x, size.y - background.GetHeight());
    }
}

void myWizardPageSimple::OnPaint(wxPaintEvent&) {
    // A paint handler has to create a wxPaintDC even when nothing gets drawn, or the system may
    // keep asking for the same repaint.
    wxPaintDC dc(this);
    PaintBackground(dc);
}

// Call this after the instruction text is set, since the box is wrapped and measured for the text
// it holds now. The button pointers are null until it has run.
void myWizardPageSimple::AddNavigationButtons(wxSizer* pageSizer) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    if (_instructions != nullptr) {
        // The box keeps the width it was made with and grows to show every line of the
        // step's text: the fonts here are wider than the ones it was sized for, and the
        // toolkit would wrap a longer line and cut off what falls below the box.
        const wxSize box = _instructions->GetMinSize();
        _instructions->Wrap(box.x);
        // Only the height may grow: a box of 275 by 60 whose wrapped text needs 78 becomes 275 by
        // 78.
        _instructions->SetMinSize(wxSize(box.x, std::max(box.y, _instructions->GetBestSize().y)));
        row->Add(_instructions, 0, wxALL, 5);
    }
    _buttonBack = new myPropertiesButtonHalf(this, Wizard::kButtonBack, _("< Back"), wxDefaultPosition, 0,
                                             "wxSkinButton");
    _buttonNext = new myPropertiesButtonHalf(this, Wizard::kButtonNext, _("Next >"), wxDefaultPosition, 0,
                                             "wxSkinButton");
    _buttonCancel = new myPropertiesButtonHalf(this, Wizard::kButtonCancel, _("Cancel"), wxDefaultPosition, 0,
                                               "wxSkinButton");
    for (auto* button : {_buttonBack, _buttonNext, _buttonCancel}) {
        buttons->Add(button, 0, wxTOP | wxBOTTOM, 5);
    }
    // The stretching spacer takes up the spare height and so pushes the buttons to the bottom of
    // the row, level with the end of a tall instruction box.
    column->Add(0, 0, 1, wxEXPAND | wxALL, 5);
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    row->Add(column, 1, wxEXPAND | wxALL, 5);
    pageSizer->Add(row, 0, wxEXPAND | wxALL, 10);
}

// Gives null when the page's parent is not a Wizard, so callers have to check the result.
NewDrillWizardSelections* myWizardPageSimple::prv_GetSelections() const {
    auto* wizard = dynamic_cast<Wizard*>(GetParent());
    return wizard != nullptr ? wizard->GetSelections() : nullptr;
}

wxFont myWizardPageSimple::prv_Font(int pixelHeight, bool bold, bool italic, bool underlined) {
    return cdz::view::PixelHeightFont(pixelHeight, wxFONTFAMILY_SWISS, italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL,
                                      bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL, underlined);
}

// Call this after the entries are added. A list made 180 wide grows to 210 if its widest entry
// needs that, and stays at 180 if 150 would do.
void myWizardPageSimple::prv_WidenToEntries(wxChoice* choice) {
    const int width = std::max(choice->GetMinSize().x, choice->GetBestSize().x);
    choice->SetMinSize(wxSize(width, choice->GetMinSize().y));
}

myStaticText* myWizardPageSimple::prv_AddHeading(wxSizer* sizer, const wxString& text) {
    auto* heading = new myStaticText(this, wxID_ANY, text, wxDefaultPosition, wxSize(400, -1), wxALIGN_CENTRE_HORIZONTAL,
                                     "staticText");
    heading->SetFont(prv_Font(24, true, true));
    sizer->Add(heading, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    return heading;
}
