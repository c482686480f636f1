/*
 * Loads libcurl at run time and keeps pointers to the functions the program needs, so that callers
 * reach the library through one shared object. The constructor opens the library, looks up its
 * functions one after another and then runs the global initialisation. The first step that fails
 * puts its reason into the error text, and an empty text is what marks the object as usable.
 */
#include "app/CurlLibrary.h"

#include <dlfcn.h>

namespace {

const char kLoadFailure[] = "The network library (libcurl) could not be loaded: ";

template <typename Function>
bool FindFunction(void* library, const char* name, Function& function, std::string& error) {
    // Clears an error left by an earlier call, so that the text read after a failed lookup belongs
    // to this one.
    dlerror();
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (function == nullptr) {
        const char* why = dlerror();
        error = kLoadFailure + std::string(why != nullptr ? why : name);
        return false;
    }
    return true;
}

}  // namespace

const CurlLibrary& CurlLibrary::Get() {
    // Built once, even when two workers ask at the same time.
    static const CurlLibrary library("libcurl.so.4");
    return library;
}

CurlLibrary::CurlLibrary(const char* fileName) {
    void* library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        _error = kLoadFailure + std::string(why != nullptr ? why : fileName);
        return;
    }
    decltype(&curl_global_init) global_init = nullptr;
    // The chain stops at the first name that is missing, so the error tells about that function
    // and the pointers after it stay null.
    const bool found = FindFunction(library, "curl_global_init", global_init, _error) &&
                       FindFunction(library, "curl_easy_init", easy_init, _error) &&
                       FindFunction(library, "curl_easy_setopt", easy_setopt, _error) &&
                       FindFunction(library, "curl_easy_perform", easy_perform, _error) &&
                       FindFunction(library, "curl_easy_getinfo", easy_getinfo, _error) &&
                       FindFunction(library, "curl_easy_cleanup", easy_cleanup, _error) &&
                       FindFunction(library, "curl_easy_strerror", easy_strerror, _error) &&
                       FindFunction(library, "curl_url", url, _error) && FindFunction(library, "curl_url_set", url_set, _error) &&
                       FindFunction(library, "curl_url_get", url_get, _error) &&
                       FindFunction(library, "curl_url_cleanup", url_cleanup, _error) && FindFunction(library, "curl_free", free, _error);
    if (!found) {
        dlclose(library);
    } else if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        _error = "The network library (libcurl) could not be initialised";
    }
}
