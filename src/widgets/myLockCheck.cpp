/*
 * Builds a check box without a label from the shared selector pictures, using the first for both
 * the normal and disabled looks.
 */
#include "widgets/myLockCheck.h"

#include "view/InterfaceBitmaps.h"

myLockCheck::myLockCheck(wxWindow* parent, wxWindowID id)
    : wxSkinCheckBox(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "wxSkinCheckBox") {
    const wxImage* images = InterfaceBitmaps::Instance()->selectorImages;
    SetNormalState(images[0]);
    SetPressedState(images[1]);
    SetDisabledState(images[0]);
    SetInitialSize(wxDefaultSize);
}
