#include "app/CurlLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <memory>

namespace {

template <typename Function>
bool CurlFind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

std::unique_ptr<cdz::web::CurlLibrary> CurlOpen() {
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        // Workers call this too: the toolkit's log is not theirs to use.
        const char* why = dlerror();
        std::fprintf(stderr, "Cadenzia: the web client library cannot be opened: %s\n", why != nullptr ? why : "");
        return nullptr;
    }
    auto curl = std::make_unique<cdz::web::CurlLibrary>();
    using GlobalInit = CURLcode (*)(long);
    GlobalInit globalInit = nullptr;
    const bool found = CurlFind(library, "curl_global_init", globalInit) &&
                       CurlFind(library, "curl_easy_setopt", curl->easy_setopt) &&
                       CurlFind(library, "curl_easy_getinfo", curl->easy_getinfo) &&
                       CurlFind(library, "curl_easy_init", curl->easy_init) &&
                       CurlFind(library, "curl_easy_cleanup", curl->easy_cleanup) &&
                       CurlFind(library, "curl_easy_perform", curl->easy_perform) &&
                       CurlFind(library, "curl_easy_strerror", curl->easy_strerror) &&
                       CurlFind(library, "curl_url", curl->url) &&
                       CurlFind(library, "curl_url_cleanup", curl->url_cleanup) &&
                       CurlFind(library, "curl_url_set", curl->url_set) &&
                       CurlFind(library, "curl_url_get", curl->url_get) && CurlFind(library, "curl_free", curl->free);
    if (!found) {
        std::fprintf(stderr, "Cadenzia: the web client library lacks a function it needs\n");
        return nullptr;
    }
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        std::fprintf(stderr, "Cadenzia: the web client library failed to initialise\n");
        return nullptr;
    }
    // The library stays open for the rest of the run, as a linked one would.
    return curl;
}

}  // namespace

const cdz::web::CurlLibrary* cdz::web::Curl() {
    static const std::unique_ptr<CurlLibrary> curl = CurlOpen();
    return curl.get();
}
