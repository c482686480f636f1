#pragma once

// Numbers that drill files, settings and the command table rely on: each has its
// name here, once, and the values never change.
namespace cdz {

// View modes of the main panel and camera modes of the field canvas.
enum ViewMode : int {
    kViewRender = 99,        // the render tool runs: the camera's mode decides
    kViewPrintLayout = 700,  // the print-layout page; the canvas draws nothing
    kView3D = 701,           // free perspective around a focus point
    kView2D = 702,           // top-down orthographic
    kViewEditor2D = 703,     // the canvas editor's 2D view (orthographic)
    kViewCloseUp = 704,      // the locked perspective of the equipment and uniform editors
};

// Type ids of the count-event kinds, as written in drill files (1703 is unassigned).
enum CountEventType : int {
    kEventAngleUpperBody = 1700,
    kEventAngleLowerBody = 1701,
    kEventEquipmentChange = 1702,
    kEventAnimation = 1704,
    kEventInstrumentPose = 1705,
    kEventMarchingTechnique = 1706,
    kEventUniformChange = 1707,
    kEventEquipmentTexture = 1708,
};

// Tool modes (also the ids of the mode buttons).
enum ToolMode : int {
    kToolModePerformers = 1101,  // performer selection
    kToolModeForms = 1102,       // form selection
    kToolModePaths = 1103,
    kToolModeGroupPicking = 1104,
};

// Tool ids that the model names (the command ids of the tool menu).
enum ToolId : int {
    kToolDefault = 0,
    kToolFormBezier = 810,
    kToolFormLine = 811,
    kToolFormCircle = 812,
    kToolFormBlock = 813,
    kToolFormArc = 814,
    kToolFormClone = 815,
    kToolShowManager = 808,
    kToolWelcome = 899,
};

}  // namespace cdz
