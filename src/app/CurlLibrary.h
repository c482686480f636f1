#pragma once

#include <curl/curl.h>

#include <string>

// The web client library, loaded when the program first talks to the web: linked
// in, it and its two dozen dependencies would be mapped at every start.
// The library stays loaded to the end: its global state lives as long as the process.
class CurlLibrary {
public:
    // The program's copy, loaded and initialised on first use (from any thread).
    static const CurlLibrary& Get();

    // Loads the named library and initialises it; a failure is kept in Error().
    explicit CurlLibrary(const char* fileName);

    bool IsLoaded() const { return _error.empty(); }
    // Why the library cannot be used, for the log and the user; empty when it can.
    const std::string& Error() const { return _error; }

    // The library's functions, to be called only when IsLoaded().
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_set) url_set = nullptr;
    decltype(&curl_url_get) url_get = nullptr;
    decltype(&curl_url_cleanup) url_cleanup = nullptr;
    decltype(&curl_free) free = nullptr;

private:
    std::string _error;
};
