#pragma once

#include <wx/string.h>

#include <stdexcept>
#include <string>

namespace cdz {

// What the web-message fetch throws when the address or the page cannot be used.
class website_error : public std::runtime_error {
public:
    explicit website_error(const char* what) : std::runtime_error(what) {}
    explicit website_error(const std::string& what) : std::runtime_error(what) {}
};

namespace misc {

// The body of the page at the address, each byte one character (not decoded).
// Throws website_error for an address that cannot be used ("... Error <code>"
// with the URL error codes: 1 syntax, 2 no protocol, 3 no host), a page that
// cannot be read (a failed connection, an HTTP error status, no answer within
// timeoutMs) or a body that is not text (it holds a zero byte).
wxString GetMessageFromWebsite(const wxString& address, long timeoutMs = 15000);

}  // namespace misc
}  // namespace cdz
