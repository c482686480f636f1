/*
 * Runs the installers in a fixed order, the model's services first; the canvas's tools are handed
 * over as a function returning ToolSingleton's instance.
 */
#include "app/WindowServices.h"

#include "documents/ModelServices.h"
#include "models/ModelControl.h"
#include "printing/PrintTools.h"
#include "tools/ToolSingleton.h"
#include "view/CanvasTools.h"
#include "view/GLPainter.h"

void cdz::InstallWindowServices() {
    InstallModelServices();
    GLPainter::Install();
    ModelControl::Install();
    CanvasTools::SetMaker([]() -> CanvasTools* { return ToolSingleton::Instance(); });
    PrintTools::Register();
}
