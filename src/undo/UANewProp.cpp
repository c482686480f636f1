/*
 * Alternates between deleting a prop performer and making it again, with ownership of the prop
 * moving along: the performer holds it while it exists, _prop while it does not. If the performer
 * cannot be found or made, the step returns before _exists flips, so the next one tries the same
 * direction again.
 */
#include "undo/UANewProp.h"

#include "foundation/ToolHandOver.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "props/PropBase.h"

#include <wx/log.h>

namespace {
// The props tool.
constexpr int kPropsToolId = 823;
}  // namespace

UANewProp::UANewProp(PropBase* /*prop*/, const std::string& performerName) : _name(performerName) {}

UANewProp::~UANewProp() = default;

void UANewProp::HandleUndo() {
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    if (_exists) {
        std::shared_ptr<Performer> performer = list->GetPerformerByName(_name);
        if (!performer) {
            wxLogError("UANewProp::HandleUndo prop performer '%s' does not exist", wxString::FromUTF8(_name));
            return;
        }
        if (ToolHandOver::Get().GetCurrentToolId() == kPropsToolId) {
            list->DeselectPerformer(_name);
        }
        // The prop is taken over before the performer is deleted, so that it is there to hand to
        // the next one.
        _prop.reset(performer->ReleaseProp());
        list->DeletePerformerByName(wxString::FromUTF8(_name));
        if (_numberBefore >= 0) {
            list->SetLastPerformerNumber(_numberBefore);
        }
    } else {
        std::shared_ptr<Performer> performer = list->AddNewPerformer(0.0f, 0.0f, PerformerModels::kMaleModelName);
        if (!performer) {
            return;
        }
        performer->SetProp(_prop.release());
        performer->SetIsProp(true);
        // New performers are numbered afresh: the name can differ from the first one.
        _name = performer->GetName();
    }
    _exists = !_exists;
}
