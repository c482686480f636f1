// The tool panels in German, whose texts run longer than the English the panels
// were laid out for: every such text shows whole, inside the panel.
#include "PathToolsFixture.h"
#include "ChosenLanguage.h"
#include "foundation/Ids.h"
#include "view/Tool.h"
#include "widgets/ToolPanel.h"
#include "widgets/myStaticText.h"

namespace cdz::test {

using TranslatedPanels = PathToolsTest;

TEST_F(TranslatedPanels, LongerGermanTextsShowWholeInsideThePanel) {
    const ChosenLanguage german(ScriptedPrompts::Install(), "German");
    ASSERT_TRUE(german.IsChosen());
    const struct {
        int tool;
        const char* text;
    } cases[] = {
        {cdz::kToolSetProperties, "Rehearsal Mark Starting Letter:"},
        {cdz::kToolFormBlock, "Vertical"},
        {cdz::kToolFormBlock, "Horizontal"},
    };
    for (const auto& c : cases) {
        Command(c.tool);
        Pump();
        Tool* tool = ToolSingleton::Instance()->GetActiveTool();
        ASSERT_NE(tool, nullptr) << c.text;
        ToolPanel* panel = tool->GetPanel();
        ASSERT_NE(panel, nullptr) << c.text;
        const wxString whole = wxGetTranslation(c.text);
        ASSERT_NE(whole, c.text) << "no German for " << c.text;
        // The label as shown; a wrapped label has its line breaks in place of spaces.
        myStaticText* label = nullptr;
        for (wxWindow* child : panel->GetChildren()) {
            auto* text = dynamic_cast<myStaticText*>(child);
            if (text == nullptr) continue;
            wxString shown = text->GetLabel();
            shown.Replace("\n", " ");
            if (shown == whole) label = text;
        }
        ASSERT_NE(label, nullptr) << whole;
        const int width = LabelWidth(label);
        EXPECT_GE(label->GetSize().x, width) << whole;
        EXPECT_LE(label->GetPosition().x + width, ToolPanel::kContentWidth) << label->GetLabel();
    }
}

}  // namespace cdz::test
