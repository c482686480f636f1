#pragma once

// The ids of the frame's commands: menu items, toolbar and timeline buttons and
// accelerators share them, and the frame binds its handlers to them. Tools, view
// modes, tool modes and snap types keep their ids in foundation/Ids.h and
// FieldSettings, which the model shares. The values never change: tests and the
// timeline's buttons send them.
namespace cdz {

enum CommandId : int {
    // Sets and playback.
    kCmdNextSet = 100,
    kCmdPreviousSet = 101,
    kCmdFirstSet = 102,
    kCmdLastSet = 103,
    kCmdPlayRange = 104,
    kCmdPlayAll = 105,
    kCmdStopPlayback = 106,
    kCmdAddSet = 300,
    kCmdDeleteSet = 301,
    kCmdConvertSetToSubset = 302,
    kCmdConvertSubsetToSet = 303,
    kCmdInsertSubset = 304,
    kCmdDeleteSelectedPerformers = 312,
    kCmdRemoveSelectedFromSubset = 315,
    kCmdCropSelectedFromSubset = 316,
    kCmdPrependSet = 1214,
    kCmdTurtleSpeed = 1219,
    kCmdBunnySpeed = 1220,
    kCmdLoop = 1221,

    // Display switches (toggle buttons).
    kCmdTogglePathsTo = 320,
    kCmdTogglePathsFrom = 321,
    kCmdToggleGroups = 322,
    kCmdToggleLabels = 323,
    kCmdToggleForms = 325,
    kCmdTogglePerformerStyle = 327,
    kCmdTogglePerformers = 342,
    kCmdToggleProps = 343,
    kCmdToggleEquipment = 344,
    kCmdToggleCanvasTextures = 345,
    kCmdTogglePathColours = 346,
    kCmdTogglePaperMode = 350,
    kCmdToggleFollowPerformer = 351,
    kCmdToggleAllPaths = 352,
    kCmdToggleScenery = 353,
    kCmdToggleSnap = 354,
    kCmdToggleGrid = 400,

    // Print, wizard, start and forms.
    kCmdPreviewDotSheets = 330,
    kCmdPrintToPdf = 331,
    kCmdSaveForms = 332,
    kCmdLoadForms = 333,
    kCmdWizard = 335,
    kCmdInit = 337,

    // Edit.
    kCmdHideSelected = 340,
    kCmdShowAll = 341,

    // Music and the revert tool.
    kCmdRevertPerformer = 1009,
    kCmdLoadMedia = 1011,
    kCmdSyncMusic = 1202,

    // Accelerators without a menu item.
    kCmdZoomInLarge = 1020,
    kCmdZoomInMedium = 1021,
    kCmdZoomInSmall = 1022,
    kCmdZoomOutLarge = 1023,
    kCmdZoomOutMedium = 1024,
    kCmdZoomOutSmall = 1025,
    kCmdStepCountForward = 1026,
    kCmdStepCountBack = 1027,
    kCmdTogglePlayback = 1030,
    kCmdSwitchToolMode = 1031,
    kCmdCameraPresetFirst = 70,  // F5 .. F12, and the presets up to 79
    kCmdCameraPresetLast = 79,

    // Selection types.
    kCmdSelectRectangle = 1150,
    kCmdSelectLasso = 1151,
    kCmdSelectProximity = 1152,

    // File, edit and help.
    kCmdOpen = 5000,
    kCmdNewDrill = 5002,
    kCmdSave = 5003,
    kCmdSaveAs = 5004,
    kCmdExit = 5006,
    kCmdUndo = 5007,
    kCmdRedo = 5008,
    kCmdOnlineHelp = 5009,
    kCmdPrint = 5010,
    kCmdPageSetup = 5012,
    kCmdPrintPreview = 5013,
    kCmdAbout = 5014,
    kCmdCopy = 5032,
    kCmdPaste = 5033,
    kCmdSelectAll = 5037,
    kCmdNothing = 16001,      // bound to a handler that does nothing, as is kCmdNothingToo
    kCmdRecentFirst = 16002,  // the five recent drills
    kCmdRecentLast = 16006,
    kCmdNothingToo = 16009,
    kCmdExportProduction = 16010,
    kCmdExportShow = 16011,
    kCmdExportJson = 16012,
    kCmdImportJson = 16013,
    kCmdAutoSaveTimer = 16014,
    kCmdCredits = 16015,
    kCmdLanguage = 16016,
    kCmdLogSetData = 16017,
    kCmdFlipHorizontal = 16018,
    kCmdFlipVertical = 16019,

    // Lighting, converting a form to a line, and the production test file.
    kCmdLighting = 50,
    kCmdConvertForm = 560,
    kCmdSaveProductionInfoTest = 16000,
};

}  // namespace cdz
