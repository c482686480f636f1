#pragma once

// The tools of the print layout (print mode, text boxes, arrows, dot sheets) and
// the render tool join the tool dispatcher's table. Registered once at start-up.
class PrintTools {
public:
    // A tool that edits the page is made with the print page the dispatcher's
    // frame shows then (null without one).
    static void Register();
};
