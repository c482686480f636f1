#pragma once

#include <functional>

class DrillPanel;

// The tools of the print layout (print mode, text boxes, arrows, dot sheets) and
// the render tool join the tool dispatcher's table. Registered once at start-up.
class PrintTools {
public:
    // printPage answers the print page the frame shows (null without one), asked
    // each time a tool that edits the page is made.
    static void Register(std::function<DrillPanel*()> printPage);
};
