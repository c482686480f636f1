#pragma once

#include <wx/string.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

class DrillTextCtrlObj;

// What the drill model tells the window side. The frame, its panels and the
// print-layout page register at start-up; with none registered the model works
// alone. Every call has an empty default, so a listener takes what it shows.
class DrillListener {
public:
    // The read-outs beside the field that the set list writes.
    enum class Readout { Set, Tempo, PositionX, PositionY, LargestStep, SelectedCount, Scale };

    virtual ~DrillListener() = default;

    // Listeners are called in the order they were added; a listener removes itself before it goes.
    static void Add(DrillListener* listener);
    static void Remove(DrillListener* listener);
    // Forgets every listener (a child process that must not reach the windows).
    static void RemoveAll();
    template <class Call>
    static void Notify(Call call);
    // Tells every listener a read-out's new text.
    static void ShowReadout(Readout readout, const wxString& text);

    // The set list found itself empty: the frame adds a first set.
    virtual void OnSetListEmpty() {}
    // The current set changed: the print-layout page follows it.
    virtual void OnCurrentSetChanged(int /*set*/) {}
    // The starting set changed: the production's current segment takes it.
    virtual void OnStartingSetChanged(int /*set*/) {}
    virtual void OnReadoutChanged(Readout /*readout*/, const wxString& /*text*/) {}
    // The performers changed in a way the print-layout page shows.
    virtual void OnDrillPageRefresh() {}
    // The drill changed under every view: the frame repaints the field and the page.
    virtual void OnRefreshViews() {}
    // A text box wants its live control on the print-layout page: the page makes
    // a hidden one and links it (DrillTextCtrlObj::LinkControl).
    virtual void OnCreateTextBoxControl(DrillTextCtrlObj& /*box*/) {}

private:
    static std::vector<DrillListener*>& prv_Listeners();
};

template <class Call>
void DrillListener::Notify(Call call) {
    // A copy, so that a listener may add or remove listeners while being called; a
    // short list is copied on the stack, since playback notifies at every count.
    const std::vector<DrillListener*>& live = prv_Listeners();
    if (live.size() <= 16) {
        std::array<DrillListener*, 16> listeners;
        const std::size_t size = live.size();
        std::copy(live.begin(), live.end(), listeners.begin());
        for (std::size_t i = 0; i < size; ++i) {
            call(*listeners[i]);
        }
        return;
    }
    const std::vector<DrillListener*> listeners = live;
    for (DrillListener* listener : listeners) {
        call(*listener);
    }
}
