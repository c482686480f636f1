#pragma once

namespace cdz::misc {

// The toolkit converts narrow text with the C library's locale; under the
// plain "C" locale every non-ASCII character is lost. Call before the toolkit
// starts: it switches the process to a UTF-8 locale when it is not in one.
void EnsureUtf8Locale();

}  // namespace cdz::misc
