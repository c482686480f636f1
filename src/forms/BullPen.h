#pragma once

#include <string>

// The staging area of new performers (stand-in: the tidying calls of the performer list).
class BullPen {
public:
    void AddPerformerToForm(const std::string& /*performerName*/, const std::string& /*formName*/) {}
    void LayoutForms() {}
    void RemoveEmptyForms() {}
    void RenameForms() {}
};
