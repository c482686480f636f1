/*
 * Gives the tool dispatcher one factory for the render tool and one for each print-layout tool. No
 * tool is made during registration: the page is looked up when a factory runs, so an editing tool
 * gets the print page of that moment. Only print mode takes the flag passed to the factory; the
 * others ignore it.
 */
#include "printing/PrintTools.h"

#include "foundation/Ids.h"
#include "printing/ToolPrintArrow.h"
#include "printing/ToolPrintDotSheet.h"
#include "printing/ToolPrintMode.h"
#include "printing/ToolPrintTxtCtrl.h"
#include "printing/ToolRender.h"
#include "tools/ToolSingleton.h"
#include "view/FrameAccess.h"
#include "view/MainView.h"

#include <memory>

namespace {

DrillPanel* PrintPage() { return FrameAccess::GetPrintPage(ToolSingleton::Instance()->GetFrame()); }

}  // namespace

void PrintTools::Register() {
    ToolSingleton::RegisterTool(cdz::kToolRender, [](bool) { return std::make_unique<ToolRender>(); });
    ToolSingleton::RegisterTool(cdz::kToolPrintMode, [](bool chosenAsDefault) {
        return std::make_unique<ToolPrintMode>(chosenAsDefault);
    });
    ToolSingleton::RegisterTool(cdz::kToolPrintTxtCtrl, [](bool) {
        return std::make_unique<ToolPrintTxtCtrl>(PrintPage());
    });
    ToolSingleton::RegisterTool(cdz::kToolPrintArrow, [](bool) {
        return std::make_unique<ToolPrintArrow>(PrintPage());
    });
    ToolSingleton::RegisterTool(cdz::kToolPrintDotSheet, [](bool) {
        return std::make_unique<ToolPrintDotSheet>(PrintPage());
    });
}
