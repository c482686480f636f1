#pragma once

#include <wx/string.h>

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
    // A copy, so that a listener may add or remove listeners while being called.
    const std::vector<DrillListener*> listeners = prv_Listeners();
    for (DrillListener* listener : listeners) {
        call(*listener);
    }
}
