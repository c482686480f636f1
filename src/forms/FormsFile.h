#pragma once

#include <wx/string.h>

class FormPod;

// The forms file (.frm): a text archive whose root is a pod of forms.
class FormsFile {
public:
    // The old file survives a failed write.
    static bool Write(const FormPod& forms, const wxString& path, wxString& error);
    // The pod changes only when the whole file was read.
    static bool Read(FormPod& forms, const wxString& path, wxString& error);
};
