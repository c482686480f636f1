/*
 * Fetches one small web page over libcurl, blocking the calling thread until it has the text or
 * throws website_error. The address is checked first, so a malformed one fails with a numbered
 * error before a connection is tried. The transfer then collects the body in a local string, which
 * is converted to text only after it has arrived whole. Failures are logged before they are
 * thrown.
 */
#include "app/WebsiteMessage.h"

#include "app/CurlLibrary.h"

#include <wx/log.h>

#include <cstring>
#include <memory>

namespace {

// The URL error codes the program reports, as the toolkit numbers them.
enum UrlError { kUrlSyntax = 1, kUrlNoProtocol = 2, kUrlNoHost = 3 };

int CheckAddress(const CurlLibrary& web, const std::string& address) {
    if (address.find("://") == std::string::npos) {
        return kUrlNoProtocol;
    }
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(web.url(), web.url_cleanup);
    if (!url) {
        return kUrlSyntax;
    }
    switch (web.url_set(url.get(), CURLUPART_URL, address.c_str(), 0)) {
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
    if (web.url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) {
        result = kUrlNoProtocol;
    } else if (std::strcmp(scheme, "http") != 0 && std::strcmp(scheme, "https") != 0) {
        // Only web pages: no files, no other protocols.
        result = kUrlNoProtocol;
    }
    web.free(scheme);
    return result;
}

// libcurl may call this several times for one page, so it appends. Returning any count other than
// the bytes given would make libcurl abort the transfer.
size_t AppendBody(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// Never returns, so callers may go on as if the tested condition holds.
void Refuse(const char* logLine, const char* what) {
    wxLogWarning("%s", logLine);
    throw cdz::website_error(what);
}

}  // namespace

wxString cdz::misc::GetMessageFromWebsite(const wxString& address, long timeoutMs) {
    const std::string narrow = address.utf8_string();
    const CurlLibrary& web = CurlLibrary::Get();
    if (!web.IsLoaded()) {
        Refuse(web.Error().c_str(), "Reading stream failed");
    }
    if (const int code = CheckAddress(web, narrow); code != 0) {
        wxLogWarning("Cannot connect to %s", address);
        throw website_error("Connection to website is not okay." + std::string(" Error ") + std::to_string(code));
    }
    wxLogStatus("Connecting to %s OK! Output:\n", address);

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(web.easy_init(), web.easy_cleanup);
    if (!curl) {
        Refuse("GetMessageFromWebsite Reading stream failed", "Reading stream failed");
    }
    std::string body;
    web.easy_setopt(curl.get(), CURLOPT_URL, narrow.c_str());
    web.easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    web.easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
    web.easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 5L);
    // Without this, a 404 page would count as success and its HTML would be returned as the
    // message.
    web.easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
    web.easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    // Covers the whole transfer, redirects included; 0 would mean no limit.
    web.easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, timeoutMs);
    web.easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // A short message, not a download: a page above a megabyte is refused.
    web.easy_setopt(curl.get(), CURLOPT_MAXFILESIZE, 1L << 20);
    web.easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, AppendBody);
    web.easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
    const CURLcode result = web.easy_perform(curl.get());
    if (result != CURLE_OK) {
        wxLogStatus("GetMessageFromWebsite %s: %s", address, web.easy_strerror(result));
        Refuse("GetMessageFromWebsite Reading stream failed", "Reading stream failed");
    }
    // A zero byte would cut the text short wherever it is shown or logged.
    if (body.find('\0') != std::string::npos) {
        Refuse("GetMessageFromWebsite the page is not text", "The page is not text");
    }
    // Latin-1 maps each byte to the character of the same number, so no body fails to convert: C3
    // A9 becomes two characters, not one.
    const wxString text(body.data(), wxConvISO8859_1, body.size());
    wxLogStatus("%s", text);
    return text;
}
