#pragma once

#include <wx/string.h>

#include "foundation/WidgetExpand.h"
#include "foundation/WidgetRotate.h"

#include <functional>
#include <memory>
#include <vector>

class DrillPanel;
class Form;
class SetCountRange;
class wxFont;
class wxPageSetupDialogData;
class wxPrintData;
class wxWindow;

namespace cdz::print {

struct PdfExport;

// The timeline's multi-range selection, or null without a timeline.
SetCountRange* TimelineRange();
// Keeps the timeline range's start before its end while a print tool is open.
void SetRangeOrdered(bool ordered);
// The caption of the print commands' messages: the program's name and tagline.
wxString ProductTitle();
// The chosen path with ".pdf" appended unless its extension is exactly "pdf".
wxString WithPdfExtension(const wxString& path);
// The name a drill's printed or saved pages are proposed under: the production segment's
// title, or "Drill" without one; no folder separators.
wxString DrillOutputName(const wxString& segmentTitle);
// Proposes path as the file that the print dialog's "Print to File" writes, unless a file
// in another folder was chosen there before: the user's choice stays.
void ProposePrintFile(wxPrintData& data, const wxString& path);
// Asks for a PDF path to save to (the prompt service's file chooser); empty when cancelled.
wxString ChoosePdfPath(wxWindow* parent, const wxString& proposedName);
// False, after telling the user, when an existing file at path cannot be written.
bool CheckPdfWritable(wxWindow* parent, const wxString& path);
// The main frame's print-layout page, or null without a frame.
DrillPanel* PagePanel();
// Repaints the frame's views, when there is a frame.
void RefreshFrameViews();
// Puts the paper and its turn of setup on target; target keeps its printer and the
// dialog's other choices for the next print.
void UsePaperOf(const wxPrintData& setup, wxPrintData& target);
// Keeps the paper (and, unless keepOrientation, the turn) chosen in a print or page-setup
// dialog in the settings and in the frame's page setup, which the page layout reads.
void KeepChosenPaper(const wxPrintData& chosen, bool keepOrientation);
// A page setup made again from the settings: paper, turn and margins.
void SyncPageSetup(wxPageSetupDialogData& setup);
// The CJK face that stands for the pages' Chinese face "STSongStd-Light-Acro":
// that face where fontconfig knows it, else the first installed CJK face.
wxString ChineseFaceName();
// A page font in the Chinese face at that point size.
wxFont ChineseFont(double points);

// Drawing a drill page makes its set current. While one of these lives, pages may be
// drawn; when it goes the user is back where they were: the set, subset and count, and the
// forms selected there with their handles, so that the next edit lands where it was meant.
class KeepUsersPlace {
public:
    KeepUsersPlace();
    ~KeepUsersPlace();
    KeepUsersPlace(const KeepUsersPlace&) = delete;
    KeepUsersPlace& operator=(const KeepUsersPlace&) = delete;

private:
    int _set = 1;
    int _count = 0;
    std::vector<std::shared_ptr<Form>> _forms;
    WidgetRotate _rotate;
    WidgetExpand _expand;
};

// What the progress of a PDF export says, and what the log says of how it ended.
struct PdfProgressTexts {
    wxString message;           // under the title while the pages are written
    wxString stopQuestion;      // asked when the user presses Cancel
    const char* stoppedLog;     // the status line of a stopped export
    const char* completedLog;   // the status line of a complete one
};
// Runs write, which takes the progress callback of the PDF writers, under a cancellable
// progress dialog of pageCount steps (a Cancel asks the stop question first); a file that
// could not be written is told the user over parent. Returns write's result.
PdfExport WritePdfWithProgress(wxWindow* parent, const wxString& path, int pageCount, const PdfProgressTexts& texts,
                               const std::function<PdfExport(const std::function<bool(int)>&)>& write);

}  // namespace cdz::print
