/*
 * Keeps one process-wide list of listener pointers that it does not own. Adding skips null and
 * duplicates, so Notify can dereference each entry and calls a listener once per event.
 */
#include "foundation/DrillListener.h"

#include <algorithm>

std::vector<DrillListener*>& DrillListener::prv_Listeners() {
    // Built on first use, so a listener added during static initialisation finds the list ready.
    static std::vector<DrillListener*> listeners;
    return listeners;
}

void DrillListener::Add(DrillListener* listener) {
    std::vector<DrillListener*>& listeners = prv_Listeners();
    if (listener != nullptr && std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
        listeners.push_back(listener);
    }
}

void DrillListener::Remove(DrillListener* listener) {
    std::vector<DrillListener*>& listeners = prv_Listeners();
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void DrillListener::RemoveAll() { prv_Listeners().clear(); }

void DrillListener::ShowReadout(Readout readout, const wxString& text) {
    Notify([readout, &text](DrillListener& listener) { listener.OnReadoutChanged(readout, text); });
}
