#include "app/CadenziaLog.h"

#include <ostream>
#include <utility>

CadenziaLog::CadenziaLog(std::ostream* stream, std::uintmax_t limit, NextFile next)
    : wxLogStream(stream), _limit(limit), _next(std::move(next)) {}

void CadenziaLog::DoLogTextAtLevel(wxLogLevel, const wxString& text) {
    // What is logged while the next file opens (a failed rename, say) has no file to go to.
    if (m_ostr == nullptr || _opening) {
        return;
    }
    if (_limit > 0 && _written >= _limit) {
        _opening = true;
        std::ostream* next = _next ? _next() : nullptr;
        _opening = false;
        // The old stream may be gone with its file: without a next one, the log ends here.
        m_ostr = next;
        _written = 0;
        if (m_ostr == nullptr) {
            return;
        }
    }
    // The toolkit sends debug and trace text elsewhere; the file keeps everything.
    DoLogText(text);
    _written += text.utf8_str().length() + 1;
    m_ostr->flush();
}
