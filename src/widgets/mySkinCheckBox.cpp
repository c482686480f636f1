/*
 * Hands the shared selector pictures to the labelled-box base, whose constructor creates the box,
 * the gap and the label.
 */
#include "widgets/mySkinCheckBox.h"

#include "view/InterfaceBitmaps.h"

mySkinCheckBox::mySkinCheckBox(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                               const wxSize& size, long style, const wxString& name)
    : mySkinLabelledBox(parent, id, label, pos, size, style, name, InterfaceBitmaps::Instance()->selectorImages) {}
