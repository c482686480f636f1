#pragma once

#include "archive/ArchiveLimits.h"
#include "foundation/JsonValue.h"

#include <wx/string.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// Reads JSON text into a value as it checks the text against the shape its
// reader expects, so that a file from outside is refused at the first thing no
// such document holds instead of after it has been built whole in memory: a
// container of another kind where the shape insists on one, an array longer than
// its shape allows, an object of more members than any document has (each member
// is found by a search of the ones before), nesting too deep, more values in
// all than the budget, or a text longer than any document's. Members the shape
// marks as skipped are read past and not kept. The kinds of single values are the
// document check's to judge.
class JsonShapeReader {
public:
    struct Shape {
        enum class Kind { Any, Object, Array, Skip };
        Shape() = default;
        explicit Shape(Kind kind_, bool strict_ = false, long long most_ = kMostAnyElements,
                       const char* what_ = "elements")
            : kind(kind_), strict(strict_), most(most_), what(what_) {}

        Kind kind = Kind::Any;
        // A container of the other kind is refused here; else it is read as any value.
        bool strict = false;
        // An array: the most elements, what they are (for the message) and the shape of each.
        long long most = kMostAnyElements;
        const char* what = "elements";
        const Shape* element = nullptr;
        // An object: the members with a shape of their own; any other is read as any value.
        std::vector<std::pair<std::string, const Shape*>> members;
    };

    // Nesting, members of one object and elements of an array the shape says nothing of:
    // far beyond any document the program writes.
    static constexpr size_t kDeepest = 64;
    static constexpr size_t kMostMembers = 256;
    static constexpr long long kMostAnyElements = 1024;

    // `document` names the kind of document in messages ("a drill"). A text or member
    // name longer than mostTextBytes (as written) is refused before it is built.
    JsonShapeReader(const Shape& root, const char* document, long long mostValues,
                    long long mostTextBytes = cdz::files::FileLimits::kMostJsonTextBytes);

    // False, with one message, for text that is not JSON or not of the shape.
    bool Read(const std::string& text, JsonValue& value, std::vector<wxString>& errors);
    // Values met so far (kept or skipped): the work the read has done.
    long long GetValuesRead() const { return _values; }

    // The parser's events (nlohmann's SAX interface); false stops the read.
    bool null();
    bool boolean(bool value);
    bool number_integer(JsonValue::number_integer_t value);
    bool number_unsigned(JsonValue::number_unsigned_t value);
    bool number_float(JsonValue::number_float_t value, const std::string& text);
    bool string(std::string& value);
    bool binary(JsonValue::binary_t& value);
    bool start_object(std::size_t elements);
    bool key(std::string& name);
    bool end_object();
    bool start_array(std::size_t elements);
    bool end_array();
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error);

private:
    // A container being read: where it is kept (null when skipped), its kind and shape,
    // the members or elements read so far and, in an object, the member being read.
    struct Open {
        JsonValue* value;
        bool array;
        const Shape* shape;
        long long count;
        std::string member;
        const Shape* memberShape;
    };

    // The place and shape of the next value; false (with the message) when it breaks a limit.
    bool prv_Next(JsonValue::value_t kind, JsonValue*& slot, const Shape*& shape);
    bool prv_Scalar(JsonValue&& value);
    bool prv_Start(JsonValue::value_t kind);
    bool prv_Fail(const wxString& message);
    // The path of the value being read, through the first `levels` open containers.
    std::string prv_Path(size_t levels = static_cast<size_t>(-1)) const;

    const Shape& _root;
    const char* _document;
    long long _mostValues;
    long long _mostTextBytes;
    // Where the text was cut before a text too long, or npos.
    size_t _cutAt = std::string::npos;
    JsonValue* _target = nullptr;
    std::vector<Open> _open;
    long long _values = 0;
    wxString _error;
};
