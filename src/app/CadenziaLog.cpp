#include "app/CadenziaLog.h"

#include <ostream>

CadenziaLog::CadenziaLog(std::ostream* stream) : wxLogStream(stream) {}

void CadenziaLog::DoLogTextAtLevel(wxLogLevel, const wxString& text) {
    // The toolkit sends debug and trace text elsewhere; the file keeps everything.
    DoLogText(text);
    if (m_ostr != nullptr) {
        m_ostr->flush();
    }
}
