#pragma once

#include "widgets/wxSkinCheckBox.h"

// The small lock box of the form panels (dot count and interval locks).
class myLockCheck : public wxSkinCheckBox {
public:
    myLockCheck(wxWindow* parent, wxWindowID id);
    ~myLockCheck() override = default;
};
