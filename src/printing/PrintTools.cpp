#include "printing/PrintTools.h"

#include "foundation/Ids.h"
#include "printing/ToolPrintArrow.h"
#include "printing/ToolPrintDotSheet.h"
#include "printing/ToolPrintMode.h"
#include "printing/ToolPrintTxtCtrl.h"
#include "printing/ToolRender.h"
#include "tools/ToolSingleton.h"

#include <memory>
#include <utility>

void PrintTools::Register(std::function<DrillPanel*()> printPage) {
    ToolSingleton::RegisterTool(cdz::kToolRender, [](bool) { return std::make_unique<ToolRender>(); });
    ToolSingleton::RegisterTool(cdz::kToolPrintMode, [](bool chosenAsDefault) {
        return std::make_unique<ToolPrintMode>(chosenAsDefault);
    });
    ToolSingleton::RegisterTool(cdz::kToolPrintTxtCtrl, [printPage](bool) {
        return std::make_unique<ToolPrintTxtCtrl>(printPage ? printPage() : nullptr);
    });
    ToolSingleton::RegisterTool(cdz::kToolPrintArrow, [printPage](bool) {
        return std::make_unique<ToolPrintArrow>(printPage ? printPage() : nullptr);
    });
    ToolSingleton::RegisterTool(cdz::kToolPrintDotSheet, [printPage = std::move(printPage)](bool) {
        return std::make_unique<ToolPrintDotSheet>(printPage ? printPage() : nullptr);
    });
}
