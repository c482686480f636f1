/*
 * Keeps one replaceable function that is asked afresh at each call, with 0 as the answer while
 * none is installed.
 */
#include "foundation/HeldKeys.h"

#include <utility>

namespace cdz {
namespace {

// Built on first use, so a reader can be installed even during static initialisation.
std::function<int()>& Reader() {
    static std::function<int()> reader;
    return reader;
}

}  // namespace

int HeldModifierKeys() { return Reader() ? Reader()() : 0; }

void SetHeldModifierKeysReader(std::function<int()> reader) { Reader() = std::move(reader); }

}  // namespace cdz
