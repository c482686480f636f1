#include "app/WebsiteMessage.h"

#include <curl/curl.h>
#include <wx/log.h>

#include <cstring>
#include <memory>

namespace {

// The URL error codes the program reports, as the toolkit numbers them.
enum UrlError { kUrlSyntax = 1, kUrlNoProtocol = 2, kUrlNoHost = 3 };

int CheckAddress(const std::string& address) {
    if (address.find("://") == std::string::npos) {
        return kUrlNoProtocol;
    }
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
    if (!url) {
        return kUrlSyntax;
    }
    switch (curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0)) {
        case CURLUE_OK:
            break;
        case CURLUE_BAD_SCHEME:
        case CURLUE_UNSUPPORTED_SCHEME:
            return kUrlNoProtocol;
        case CURLUE_NO_HOST:
            return kUrlNoHost;
        default:
            return kUrlSyntax;
    }
    char* scheme = nullptr;
    int result = 0;
    if (curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) {
        result = kUrlNoProtocol;
    } else if (std::strcmp(scheme, "http") != 0 && std::strcmp(scheme, "https") != 0) {
        // Only web pages: no files, no other protocols.
        result = kUrlNoProtocol;
    }
    curl_free(scheme);
    return result;
}

size_t AppendBody(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

void Refuse(const char* logLine, const char* what) {
    wxLogWarning("%s", logLine);
    throw cdz::website_error(what);
}

}  // namespace

wxString cdz::misc::GetMessageFromWebsite(const wxString& address, long timeoutMs) {
    const std::string narrow = address.utf8_string();
    if (const int code = CheckAddress(narrow); code != 0) {
        wxLogWarning("Cannot connect to %s", address);
        throw website_error("Connection to website is not okay." + std::string(" Error ") + std::to_string(code));
    }
    wxLogStatus("Connecting to %s OK! Output:\n", address);

    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(initialised ? curl_easy_init() : nullptr,
                                                            curl_easy_cleanup);
    if (!curl) {
        Refuse("GetMessageFromWebsite Reading stream failed", "Reading stream failed");
    }
    std::string body;
    curl_easy_setopt(curl.get(), CURLOPT_URL, narrow.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // A short message, not a download: a page above a megabyte is refused.
    curl_easy_setopt(curl.get(), CURLOPT_MAXFILESIZE, 1L << 20);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
    const CURLcode result = curl_easy_perform(curl.get());
    if (result != CURLE_OK) {
        wxLogStatus("GetMessageFromWebsite %s: %s", address, curl_easy_strerror(result));
        Refuse("GetMessageFromWebsite Reading stream failed", "Reading stream failed");
    }
    // A zero byte would cut the text short wherever it is shown or logged.
    if (body.find('\0') != std::string::npos) {
        Refuse("GetMessageFromWebsite the page is not text", "The page is not text");
    }
    const wxString text(body.data(), wxConvISO8859_1, body.size());
    wxLogStatus("%s", text);
    return text;
}
