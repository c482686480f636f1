/*
 * Turns a tool id into a newly built tool. One switch holds the whole mapping, and the file
 * includes the header of each tool it can build, because constructing one needs its complete type.
 * A further tool therefore needs both an include and a case here. Nothing is cached or registered:
 * the caller receives the object and decides how long it lives.
 */
#include "tools/ToolSingleton.h"

#include "tools/ToolOptions.h"
#include "tools/ToolShowManager.h"
#include "tools/ToolSwitchPerformer.h"
#include "tools/forms/ToolCascade.h"
#include "tools/forms/ToolFollowLeader.h"
#include "tools/forms/ToolFormArc.h"
#include "tools/forms/ToolFormBezier.h"
#include "tools/forms/ToolFormBlock.h"
#include "tools/forms/ToolFormCircle.h"
#include "tools/forms/ToolFormClone.h"
#include "tools/forms/ToolFormLine.h"
#include "tools/forms/ToolPaths.h"
#include "tools/forms/ToolRevert.h"
#include "tools/forms/ToolRotatePath.h"
#include "tools/forms/ToolSetProperties.h"
#include "tools/performers/ToolGroups.h"
#include "tools/performers/ToolNewPerformer.h"
#include "tools/performers/ToolOrdering.h"
#include "tools/performers/ToolPerformanceDetail.h"
#include "tools/performers/ToolPerformerEditor.h"
#include "tools/performers/ToolPerformerLabel.h"
#include "tools/view/ToolCamera.h"
#include "tools/view/ToolCanvasEditor.h"
#include "tools/view/ToolCanvasUsageMapping.h"
#include "tools/view/ToolDisplayOptions.h"
#include "tools/view/ToolDrumEditor.h"
#include "tools/view/ToolFlagEditor.h"
#include "tools/view/ToolProps.h"
#include "tools/uniforms/ToolUniformEditor.h"

// Ownership passes to the caller through the returned pointer, and two calls with the same id give
// two independent tools. Each tool is built without arguments, so whatever it works on has to
// reach it later; ToolSwitchPerformer, for instance, gets its panel only in CreatePanel. The ids
// are case labels, so they must be compile-time constants and differ from one another, while their
// order here has no effect.
std::unique_ptr<Tool> MakeStandardTool(int id) {
    switch (id) {
        case cdz::kToolNewPerformer: return std::make_unique<ToolNewPerformer>();
        case cdz::kToolGroups: return std::make_unique<ToolGroups>();
        case cdz::kToolSetProperties: return std::make_unique<ToolSetProperties>();
        case cdz::kToolCanvasEditor: return std::make_unique<ToolCanvasEditor>();
        case cdz::kToolCamera: return std::make_unique<ToolCamera>();
        case cdz::kToolShowManager: return std::make_unique<ToolShowManager>();
        case cdz::kToolOrdering: return std::make_unique<ToolOrdering>();
        case cdz::kToolFormBezier: return std::make_unique<ToolFormBezier>();
        case cdz::kToolFormLine: return std::make_unique<ToolFormLine>();
        case cdz::kToolFormCircle: return std::make_unique<ToolFormCircle>();
        case cdz::kToolFormBlock: return std::make_unique<ToolFormBlock>();
        case cdz::kToolFormArc: return std::make_unique<ToolFormArc>();
        case cdz::kToolFormClone: return std::make_unique<ToolFormClone>();
        case cdz::kToolPerformanceDetail: return std::make_unique<ToolPerformanceDetail>();
        case cdz::kToolPerformerLabel: return std::make_unique<ToolPerformerLabel>();
        case cdz::kToolRevert: return std::make_unique<ToolRevert>();
        case cdz::kToolProps: return std::make_unique<ToolProps>();
        case cdz::kToolSwitchPerformer: return std::make_unique<ToolSwitchPerformer>();
        case cdz::kToolPerformerEditor: return std::make_unique<ToolPerformerEditor>();
        case cdz::kToolFollowLeader: return std::make_unique<ToolFollowLeader>();
        case cdz::kToolRotatePath: return std::make_unique<ToolRotatePath>();
        case cdz::kToolCascade: return std::make_unique<ToolCascade>();
        case cdz::kToolCanvasUsageMapping: return std::make_unique<ToolCanvasUsageMapping>();
        case cdz::kToolUniformEditor: return std::make_unique<ToolUniformEditor>();
        case cdz::kToolFlagEditor: return std::make_unique<ToolFlagEditor>();
        case cdz::kToolDrumEditor: return std::make_unique<ToolDrumEditor>();
        case cdz::kToolOptions: return std::make_unique<ToolOptions>();
        case cdz::kToolDisplayOptions: return std::make_unique<ToolDisplayOptions>();
        case cdz::kToolPaths: return std::make_unique<ToolPaths>();
        // An id without a case yields null, so the caller has to test the result before using it.
        // ToolWelcome has no case above and cannot be obtained through this function.
        default: return nullptr;
    }
}
