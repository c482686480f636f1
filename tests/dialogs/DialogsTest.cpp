/*
 * Opens the frame's small dialogs through the menu command ids a user would trigger and checks
 * what they show, return and store. Each test queues scripted answers first and then sends a
 * command. The dialog that opens is handed to the next answer, which shows it, presses its buttons
 * and gives back the result. The log question also depends on two shared singletons, the web
 * service settings and the administration settings, so the tests set these before sending the
 * command that asks it.
 */
#include "WizardTestSupport.h"

#include "ChosenLanguage.h"

#include "app/WebServices.h"
#include "dialogs/DialogAbout.h"
#include "dialogs/DialogPrompts.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myStaticText.h"
#include "foundation/AdministrationSettings.h"
#include "LogCapture.h"
#include "RefusedPort.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>

namespace {

using namespace cdz::test;

// Opens a startup frame for each test and installs the scripted prompts, so that a dialog is
// answered by code instead of waiting for a user.
class FrameDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        frame = OpenStartupFrame(wxSize(980, 750), kKeepPerformersAndTools);
        prompts = &ScriptedPrompts::Install();
    }
    void TearDown() override {
        ScriptedPrompts::Uninstall();
        CloseStartupFrame(frame);
        // Comes after the frame is closed. The next test then builds its settings anew instead of
        // inheriting flags set here.
        GlobalSettings::DeleteInstance();
    }
    // Presses a plain button of a dialog shown modelessly.
    static void Press(wxWindow* button) {
        // The event goes straight to the button's handler, so the dialog has reacted by the time
        // this returns and no event loop is needed.
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }

    DrillFrame* frame = nullptr;
    ScriptedPrompts* prompts = nullptr;
};

TEST_F(FrameDialogs, AboutAndCreditsOpenFromTheHelpMenuAndCloseWithOk) {
    int result = 0;
    prompts->AnswerDialog([&](wxDialog& dialog) {
        // A cast to a reference throws when some other dialog opens, so the wrong dialog fails the
        // test.
        auto& about = dynamic_cast<DialogAbout&>(dialog);
        EXPECT_EQ(about.GetTitle(), "About Cadenzia");
        EXPECT_EQ(about.GetId(), 5014);
        EXPECT_TRUE(about.GetVersionText()->GetLabel().StartsWith("Version "));
        about.Show();
        Press(about.GetButtonClose());
        EXPECT_FALSE(about.IsShown());
        // Keeps the code for the check outside as well as answering with it. If no dialog opens,
        // result stays 0 and the check against wxID_OK fails.
        return result = about.GetReturnCode();
    });
    SendFrameCommand(frame, 5014);
    EXPECT_EQ(result, wxID_OK);
    prompts->AnswerDialog([&](wxDialog& dialog) {
        auto& credits = dynamic_cast<DialogCredits&>(dialog);
        EXPECT_EQ(credits.GetTitle(), "Cadenzia Credits");
        credits.Show();
        Press(credits.GetButtonClose());
        return result = credits.GetReturnCode();
    });
    // Without this reset the wxID_OK left from the first dialog would pass the second check even
    // if no credits opened.
    result = 0;
    SendFrameCommand(frame, 16015);
    EXPECT_EQ(result, wxID_OK);
}

// After an unclean exit the start asks about the log; the box and the answer are kept.
struct LogAnswerCase {
    bool tickDoNotAsk;
    bool send;
};
class LogQuestion : public FrameDialogs, public ::testing::WithParamInterface<LogAnswerCase> {
protected:
    void SetUp() override {
        FrameDialogs::SetUp();
        _kept = WebServices::Get().GetSettings();
        // A log server that answers at once, and with a refusal.
        WebServiceSettings withServer = _kept;
        withServer.ftpHost = _refused.Host();
        WebServices::Get().SetSettings(withServer);
    }
    void TearDown() override {
        // The web service settings outlive the fixture, so the server set for this test must be
        // taken out again.
        WebServices::Get().SetSettings(_kept);
        FrameDialogs::TearDown();
    }
    WebServiceSettings _kept;
    cdz::test::RefusedPort _refused;
};

TEST_P(LogQuestion, TheAnswerAndTheBoxReachTheSettings) {
    const LogAnswerCase c = GetParam();
    AdministrationSettings* admin = GlobalSettings::Instance()->GetAdministrationSettings();
    admin->SetClosedProperly(false);
    admin->SetAskToSendLogs(true);
    prompts->AnswerDialog([&](wxDialog& dialog) {
        auto& ask = dynamic_cast<DialogAskToSendLog&>(dialog);
        ask.Show();
        if (c.tickDoNotAsk) {
            ask.GetCheckDoNotAsk()->SetValue(true);
            // SetValue changes the box without sending an event, so the click's event is sent by
            // hand, with 1 for ticked.
            wxCommandEvent tick(wxEVT_CHECKBOX, ask.GetCheckDoNotAsk()->GetId());
            tick.SetEventObject(ask.GetCheckDoNotAsk());
            tick.SetInt(1);
            ask.GetCheckDoNotAsk()->GetEventHandler()->ProcessEvent(tick);
        }
        Press(c.send ? ask.GetButtonSend() : ask.GetButtonDontSend());
        return ask.GetReturnCode();
    });
    prompts->AnswerDialog(nullptr);  // the wizard that follows
    LogCapture log;
    SendFrameCommand(frame, 337);
    wxTheApp->Yield();
    // Dropping the instance makes the checks read settings from a new one, so a value held only in
    // the old object would not pass. The old admin pointer must not be used after this.
    GlobalSettings::DeleteInstance();
    admin = GlobalSettings::Instance()->GetAdministrationSettings();
    EXPECT_EQ(admin->IsSendLogs(), c.send);
    EXPECT_EQ(admin->IsAskToSendLogs(), !c.tickDoNotAsk);
    // For a ticked box and "don't send", both flags end up false and the log holds this line. For
    // an unticked box and "send", both are true and the line is absent.
    EXPECT_EQ(log.Contains("User does not want logs to be sent"), !c.send);
}

// A build with no log server has nothing to send: the question is not asked at all.
TEST_F(FrameDialogs, WithoutALogServerTheUncleanExitAsksNothing) {
    WebServiceSettings none = WebServices::Get().GetSettings();
    none.ftpHost = "logs.cadenzia.invalid";
    WebServices::Get().SetSettings(none);
    // Makes sure this host really counts as no log server, or the test would prove nothing.
    ASSERT_FALSE(WebServices::Get().HasLogServer());
    AdministrationSettings* admin = GlobalSettings::Instance()->GetAdministrationSettings();
    admin->SetClosedProperly(false);
    admin->SetAskToSendLogs(true);
    prompts->AnswerDialog(nullptr);  // the wizard that follows, and nothing before it
    LogCapture log;
    SendFrameCommand(frame, 337);
    wxTheApp->Yield();
    // The one dialog asked is the wizard; a log question would have made it two.
    ASSERT_EQ(prompts->Asked().size(), 1u);
    EXPECT_TRUE(log.Contains("No log server in this build: not asking to send log"));
    EXPECT_FALSE(log.Contains("Asking to send log"));
}

INSTANTIATE_TEST_SUITE_P(Answers, LogQuestion,
                         ::testing::Values(LogAnswerCase{false, true}, LogAnswerCase{true, false},
                                           LogAnswerCase{false, false}),
                         [](const auto& info) { return std::string(info.param.tickDoNotAsk ? "Ticked" : "Unticked") + (info.param.send ? "Send" : "DoNotSend"); });

// The frame's small dialogs in German and in Spanish: every text whole, every control
// inside the dialog and over no other.
class TranslatedDialogs : public FrameDialogs, public ::testing::WithParamInterface<const char*> {};

TEST_P(TranslatedDialogs, EveryDialogShowsItsTextsWholeAndApart) {
    const ChosenLanguage language(*prompts, GetParam());
    // Stops here if the language was not taken, since the layout checks would then measure the
    // wrong texts.
    ASSERT_TRUE(language.IsChosen());
    int checked = 0;
    auto check = [&](wxDialog& dialog) {
        ++checked;
        dialog.Show();
        ExpectTextsWholeAndApart(&dialog, dialog.GetTitle() + " (" + GetParam() + ")");
        dialog.Hide();
        return int(wxID_CANCEL);
    };
    // An answer serves one dialog, so the same check is queued again before each command.
    prompts->AnswerDialog(check);
    SendFrameCommand(frame, 5014);
    prompts->AnswerDialog(check);
    SendFrameCommand(frame, 16015);
    // The question after an unclean exit, asked where there is a log server.
    const WebServiceSettings kept = WebServices::Get().GetSettings();
    cdz::test::RefusedPort refused;
    WebServiceSettings withServer = kept;
    withServer.ftpHost = refused.Host();
    WebServices::Get().SetSettings(withServer);
    AdministrationSettings* admin = GlobalSettings::Instance()->GetAdministrationSettings();
    admin->SetClosedProperly(false);
    admin->SetAskToSendLogs(true);
    prompts->AnswerDialog(check);
    prompts->AnswerDialog(nullptr);  // the wizard that follows
    SendFrameCommand(frame, 337);
    wxTheApp->Yield();
    WebServices::Get().SetSettings(kept);
    // The checks run only inside dialogs that open, so the count of about, credits and log
    // question shows that none was skipped.
    EXPECT_EQ(checked, 3);
}

INSTANTIATE_TEST_SUITE_P(GermanAndSpanish, TranslatedDialogs, ::testing::Values("German", "Spanish"));

}  // namespace
