#pragma once

#include <curl/curl.h>

namespace cdz::web {

// The functions of libcurl the program calls. The library is opened on the first web
// request rather than at the program's start: with its TLS, Kerberos and LDAP libraries
// it is some twenty-five libraries the loader would map and bind before the first frame.
struct CurlLibrary {
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    CURLU* (*url)() = nullptr;
    void (*url_cleanup)(CURLU*) = nullptr;
    CURLUcode (*url_set)(CURLU*, CURLUPart, const char*, unsigned int) = nullptr;
    CURLUcode (*url_get)(const CURLU*, CURLUPart, char**, unsigned int) = nullptr;
    void (*free)(void*) = nullptr;
};

// The library, opened and globally initialised once (safe from any thread); null when it
// cannot be opened, lacks a function or fails to initialise, which is logged once.
const CurlLibrary* Curl();

}  // namespace cdz::web
