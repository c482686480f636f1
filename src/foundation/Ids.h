#pragma once

// Numbers that drill files, settings and the command table rely on: each has its
// name here, once, and the values never change.
namespace cdz {

// Set, subset and segment arguments that stand for the current one, and the set argument
// of the performers' drawing that draws them for picking.
constexpr int kCurrentSet = -1;
constexpr int kCurrentSubset = -1;
constexpr int kCurrentSegment = -1;
constexpr int kSelectPass = -2;

// View modes of the main panel and camera modes of the field canvas.
enum ViewMode : int {
    kViewRender = 99,        // the render tool runs: the camera's mode decides
    kViewPrintLayout = 700,  // the print-layout page; the canvas draws nothing
    kView3D = 701,           // free perspective around a focus point
    kView2D = 702,           // top-down orthographic
    kViewEditor2D = 703,     // the canvas editor's 2D view (orthographic)
    kViewCloseUp = 704,      // the locked perspective of the equipment and uniform editors
};

// Window ids other windows find by: the main panel and the music control.
constexpr int kPanelMainId = 208;
constexpr int kMediaCtrlId = 207;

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

// Lower-body motion types that the performers hand their bodies: the small, middle and large
// step (three types in a row) forwards, backwards, and, crabbing, in each quarter of the angle
// between the direction of travel and the facing (its range in degrees in the name).
enum MotionType : int {
    kMotionForward = 1610,  // the small step; 1611 and 1612 the middle and large ones
    kMotionForwardMiddle = 1611,
    kMotionForwardLarge = 1612,
    kMotionCrab270To360 = 1613,
    kMotionCrab0To90 = 1616,
    kMotionBackward = 1620,
    kMotionCrab180To270 = 1623,
    kMotionCrab90To180 = 1626,
};
constexpr int kMotionStepSizes = 3;

// Whether a motion type is one of the three step sizes from `first`.
constexpr bool IsMotionOf(int type, MotionType first) { return type >= first && type < first + kMotionStepSizes; }

// Equipment ids 1800 to 1899 are the drums' block (1800 itself names no drum), and
// Cal3D material threads 1800 to 2099 are those of the carried equipment.
constexpr int kDrumIdBlock = 1800;
constexpr int kDrumIdBlockEnd = 1900;
constexpr bool IsDrumId(int id) { return id > kDrumIdBlock && id < kDrumIdBlockEnd; }
constexpr int kEquipmentThreadFirst = 1800;
constexpr int kEquipmentThreadLast = 2099;
constexpr bool IsEquipmentThread(int thread) {
    return thread >= kEquipmentThreadFirst && thread <= kEquipmentThreadLast;
}

// How performers are drawn (a display setting).
enum PerformerStyle : int {
    kPerformerStyleFull = 40,    // the 3D model in two halves
    kPerformerStyleSimple = 41,  // the simple 3D figure
    kPerformerStyleMarker = 42,  // the flat marker picture
};

// Pick names of the performers' pass and of what it draws (the first name of a hit, then the object's own).
enum PickName : int {
    kPickPerformer = 200,
    kPickPathNext = 320,
    kPickPathPrevious = 321,
    kPickPerformerGroup = 1081,
    kPickPassPerformers = 204,
    kPickPassForms = 203,
    kPickPassGroups = 1082,
    kPickPassTool = 800,
    kPickExpandWidget = 909,
    kPickRotateWidget = 902,
};

// Tool modes (also the ids of the mode buttons); the dispatcher accepts the whole range.
enum ToolMode : int {
    kToolModeFirst = 1100,
    kToolModePerformers = 1101,  // performer selection
    kToolModeForms = 1102,       // form selection
    kToolModePaths = 1103,
    kToolModeGroupPicking = 1104,
    kToolModeLast = 1148,
};

// Tool ids that the model names (the command ids of the tool menu).
enum ToolId : int {
    kToolDefault = 0,
    kToolGroups = 802,
    kToolOrdering = 809,
    kToolFollowLeader = 830,
    kToolFormBezier = 810,
    kToolFormLine = 811,
    kToolFormCircle = 812,
    kToolFormBlock = 813,
    kToolFormArc = 814,
    kToolFormClone = 815,
    kToolShowManager = 808,
    kToolWelcome = 899,
    kToolPaths = 1103,
    // The rest of the tool menu and bars.
    kToolRender = 99,
    kToolNewPerformer = 311,
    kToolPrintMode = 700,
    kToolSetProperties = 804,
    kToolCanvasEditor = 805,
    kToolCamera = 806,
    kToolPerformanceDetail = 820,
    kToolPerformerLabel = 821,
    kToolRevert = 822,
    kToolProps = 823,
    kToolSwitchPerformer = 824,
    kToolPerformerEditor = 825,
    kToolRotatePath = 831,
    kToolCascade = 832,
    kToolCanvasUsageMapping = 839,
    kToolPrintTxtCtrl = 840,
    kToolPrintArrow = 841,
    kToolPrintDotSheet = 842,
    kToolUniformEditor = 850,
    kToolFlagEditor = 851,
    kToolDrumEditor = 852,
    kToolOptions = 860,
    kToolDisplayOptions = 861,
};

}  // namespace cdz
