// The main of the model test programs: a temporary home, a UTF-8 locale, wx base
// initialised and a log that writes to stderr. No toolkit and no display: the
// drill model must work without them.
#include "TestHome.h"
#include "documents/ModelServices.h"

#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/log.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }

    cdz::test::PrepareTestProcess();
    // As the program's main: the model's own services.
    cdz::InstallModelServices();

    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk()) {
        fprintf(stderr, "cannot initialise wx base\n");
        return 2;
    }
    cdz::test::LogToStderr();

    return RUN_ALL_TESTS();
}
