/*
 * Checks that libcurl enters the process with the first web request and not before, and that a
 * library which cannot be opened or lacks a needed symbol stays unloaded and reports the reason.
 */
#include "app/CurlLibrary.h"
#include "app/WebServices.h"

#include "RefusedPort.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// RTLD_NOLOAD yields a handle only for a library already in the process, so asking does not itself
// load it.
bool WebClientInProcess() { return dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD) != nullptr; }

TEST(CurlLibraryTest, TheWebClientIsLoadedByTheFirstRequestOnly) {
    // A fresh process of its own: another test's request must not have loaded it already.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's findings reach the parent only as stderr text and an exit code, hence the
    // printed flags.
    EXPECT_EXIT(
        {
            const bool before = WebClientInProcess();
            // Nothing listens on the port: the request fails at once, after the load.
            const cdz::test::RefusedPort refused;
            const cdz::web::Answer answer =
                WebServices::Get("http://" + refused.Host() + "/", WebServiceSettings(), nullptr);
            std::fprintf(stderr, "before %d after %d ok %d\n", before, WebClientInProcess(), answer.ok);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "before 0 after 1 ok 0");
}

TEST(CurlLibraryTest, ALibraryThatCannotBeUsedSaysWhy) {
    // The first name fails at opening; libm opens but has no curl_global_init, so it fails at
    // symbol lookup.
    struct Case {
        const char* fileName;
        const char* why;
    } cases[] = {
        {"libcurl-absent.so.4", "libcurl-absent.so.4: cannot open shared object file"},
        {"libm.so.6", "undefined symbol: curl_global_init"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.fileName);
        const CurlLibrary library(each.fileName);
        EXPECT_FALSE(library.IsLoaded());
        EXPECT_THAT(library.Error(), testing::StartsWith("The network library (libcurl) could not be loaded: "));
        EXPECT_THAT(library.Error(), testing::HasSubstr(each.why));
    }
}

}  // namespace
