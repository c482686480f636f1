#pragma once

#include "documents/JsonShapeReader.h"
#include "foundation/JsonValue.h"
#include "sets/ProductionInfo.h"

#include <wx/string.h>

#include <string>
#include <vector>

// The drill as a JSON document: the current segment's production data, the grid
// names, every set and every performer. Each part writes and reads its own members.
class DrillJson {
public:
    static JsonValue Emit(const ProductionInfo& production);
    // UTF-8, one tab per nesting level.
    static std::string ToText(const JsonValue& document);
    // What a JSON file holds: each is read against its own shape.
    enum class Content { Drill, Ensemble };
    // False, with a message, for text that is not JSON or not of the content's shape:
    // refused at the first value that departs from it, before the rest is read.
    static bool Parse(const std::string& text, JsonValue& document, std::vector<wxString>& errors,
                      Content content = Content::Drill);
    // The shape Parse reads the content against, and the name it gives the content in messages.
    static const JsonShapeReader::Shape& ShapeOf(Content content);
    static const char* NameOf(Content content);
    // The members the import reads, each of the kind it needs: one message per
    // member that is not, naming it by its path ("/setData/1/subsets"). A document
    // with any is refused whole rather than imported in part, as is one with
    // neither sets nor performers, and one whose performers lack their positions
    // or the sets those are given in.
    static bool Check(const JsonValue& document, std::vector<wxString>& errors);
    // Replaces the production, the sets and the performers by the document's.
    static void Apply(const JsonValue& document, ProductionInfo& production);
    // A JSON file, written safely; the path gets ".json" unless it ends in exactly that.
    static bool WriteFile(wxString& path, const JsonValue& document, wxString& error);
    static bool ReadFile(const wxString& path, JsonValue& document, std::vector<wxString>& errors,
                         Content content = Content::Drill);
};
