/*
 * Recognises a form's name by how it begins, then reads label and number pairs until one is
 * missing.
 */
#include "foundation/FormName.h"

#include <sstream>

namespace cdz::misc {

bool ParseFormName(const std::string& name, int& set, int& subset, int& formNumber) {
    if (name.rfind("Form ", 0) != 0 && name.rfind("BullPen", 0) != 0) {
        return false;
    }
    std::istringstream words(name);
    std::string word;
    int value = 0;
    // The pairs are taken by position and the labels are not compared: "Form 3 Set 2" sets
    // formNumber to 3 and set to 2, and leaves subset alone.
    int* targets[3] = {&formNumber, &set, &subset};
    for (int* target : targets) {
        if (!(words >> word)) {
            break;
        }
        // Read into a local first, because a failed extraction can write 0 to its target.
        if (!(words >> value)) {
            break;
        }
        *target = value;
    }
    return true;
}

}  // namespace cdz::misc
