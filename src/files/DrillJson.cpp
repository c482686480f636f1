/*
 * Gathers the drill's state from the production and the program-wide singletons into one JSON
 * document, and spreads such a document back over them. Saving goes from Emit through ToText to
 * the file; loading goes from ReadFile through Parse to Apply, which changes the live objects
 * directly and has no way back.
 */
#include "files/DrillJson.h"

#include "files/SafeFileWriter.h"
#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"
#include "foundation/GlobalSettings.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"

#include <wx/filename.h>

#include <fstream>
#include <sstream>

JsonValue DrillJson::Emit(const ProductionInfo& production) {
    JsonValue document = JsonValue::object();
    production.EmitJson(document);
    FieldView::Get().GetFieldSettings().EmitJson(document);
    GlobalSettings::Instance()->EmitGridNamesJson(document);
    DrillSetListSingleton::GetInstance()->EmitJson(document);
    PerformerListSingleton::GetInstance()->EmitJson(document);
    return document;
}

std::string DrillJson::ToText(const JsonValue& document) { return document.dump(1, '\t') + "\n"; }

bool DrillJson::Parse(const std::string& text, JsonValue& document, std::vector<wxString>& errors) {
    try {
        // The last two arguments make errors throw and let comments in the text pass. After a
        // syntax error document keeps its old value, but a bare 42 is stored before it is refused
        // below.
        document = JsonValue::parse(text, nullptr, true, true);
    } catch (const JsonValue::exception& e) {
        errors.push_back(wxString::FromUTF8(e.what()));
        return false;
    }
    if (!document.is_object() && !document.is_array()) {
        errors.push_back("the document is neither an object nor an array");
        return false;
    }
    return true;
}

void DrillJson::Apply(const JsonValue& document, ProductionInfo& production) {
    // A named value, so that data can bind to either branch without a copy; it has to outlive
    // data.
    const JsonValue none;
    const JsonValue& data =
        document.is_object() && document.contains("productionData") ? document["productionData"] : none;
    ProductionSegment segment;
    segment.ConvertJson(data);
    production.ConvertJson(data);
    production.AddOrSelectSegment(segment);
    // Without this key the current field settings stay as they are, whereas missing set data is
    // passed on below as an empty array.
    if (document.is_object() && document.contains("canvas")) {
        FieldView::Get().GetFieldSettings().ConvertJson(document["canvas"]);
    }
    if (document.is_object() && document.contains("gridNames")) {
        JsonValue gridNames = document["gridNames"];
        GlobalSettings::Instance()->ConvertGridNamesJson(gridNames);
    }
    const JsonValue setData =
        document.is_object() && document.contains("setData") ? document["setData"] : JsonValue::array();
    DrillSetListSingleton::GetInstance()->ConvertJson(setData);
    PerformerListSingleton::GetInstance()->ConvertJson(document);
}

bool DrillJson::WriteFile(wxString& path, const JsonValue& document, wxString& error) {
    // The caller's path changes too: "a.txt" becomes "a.txt.json", even if the write then fails.
    if (wxFileName(path).GetExt() != "json") {
        path += ".json";
    }
    const std::string text = ToText(document);
    return cdz::files::WriteFileSafely(
        path, [&text](std::ostream& out) { out << text; }, error);
}

bool DrillJson::ReadFile(const wxString& path, JsonValue& document, std::vector<wxString>& errors) {
    std::ifstream in(std::string(path.fn_str()), std::ios::binary);
    if (!in) {
        errors.push_back("Cannot open file " + path);
        return false;
    }
    std::stringstream text;
    // An empty file leaves text empty, and Parse refuses that.
    text << in.rdbuf();
    return Parse(text.str(), document, errors);
}
