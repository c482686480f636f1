#include "documents/JsonShapeReader.h"

#include <iterator>
#include <utility>

namespace {

// Hands the parser the text a character at a time and follows its texts and comments
// as it goes: at the first text longer than most bytes (as written, escapes counted
// whole) the text ends there, so that the parser never builds it. The parser then
// reports the text unfinished; longText tells why.
class prv_TextCursor {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    prv_TextCursor(const char* at, const char* end, long long most, bool* longText)
        : _at(at), _end(end), _most(most), _longText(longText) {}

    reference operator*() const { return *_at; }
    bool operator==(const prv_TextCursor& other) const { return _at == other._at; }
    bool operator!=(const prv_TextCursor& other) const { return _at != other._at; }
    prv_TextCursor& operator++() {
        prv_Follow(*_at);
        ++_at;
        if (_length > _most) {
            *_longText = true;
            _at = _end;
        }
        return *this;
    }

private:
    enum class State { Between, Text, Escape, Slash, LineComment, BlockComment, BlockStar };

    void prv_Follow(char c) {
        switch (_state) {
            case State::Between:
                if (c == '"') {
                    _state = State::Text;
                    _length = 0;
                } else if (c == '/') {
                    _state = State::Slash;
                }
                break;
            case State::Text:
                if (c == '"') {
                    _state = State::Between;
                } else {
                    _state = c == '\\' ? State::Escape : State::Text;
                    ++_length;
                }
                break;
            case State::Escape:
                _state = State::Text;
                ++_length;
                break;
            case State::Slash:
                _state = c == '/' ? State::LineComment : c == '*' ? State::BlockComment : State::Between;
                break;
            case State::LineComment:
                if (c == '\n' || c == '\r' || c == '\0') {
                    _state = State::Between;
                }
                break;
            case State::BlockComment:
                if (c == '*') {
                    _state = State::BlockStar;
                }
                break;
            case State::BlockStar:
                _state = c == '/' ? State::Between : c == '*' ? State::BlockStar : State::BlockComment;
                break;
        }
    }

    const char* _at;
    const char* _end;
    long long _most;
    bool* _longText;
    State _state = State::Between;
    long long _length = 0;
};

}  // namespace

JsonShapeReader::JsonShapeReader(const Shape& root, const char* document, long long mostValues,
                                 long long mostTextBytes)
    : _root(root), _document(document), _mostValues(mostValues), _mostTextBytes(mostTextBytes) {}

bool JsonShapeReader::Read(const std::string& text, JsonValue& value, std::vector<wxString>& errors) {
    _open.clear();
    _values = 0;
    _error.clear();
    _longText = false;
    JsonValue read;
    _target = &read;
    bool ok = false;
    try {
        const char* const end = text.data() + text.size();
        // Comments are allowed, as hand-edited files carry them.
        ok = JsonValue::sax_parse(prv_TextCursor(text.data(), end, _mostTextBytes, &_longText),
                                  prv_TextCursor(end, end, _mostTextBytes, &_longText), this,
                                  nlohmann::detail::input_format_t::json, true, true);
    } catch (const JsonValue::exception& e) {
        ok = prv_Fail(wxString::FromUTF8(e.what()));
    }
    _target = nullptr;
    if (!ok) {
        errors.push_back(_error);
        return false;
    }
    value = std::move(read);
    return true;
}

namespace {

bool prv_IsContainer(JsonValue::value_t kind) {
    return kind == JsonValue::value_t::object || kind == JsonValue::value_t::array;
}

// The kind a container shape insists on, if any.
bool prv_Insists(const JsonShapeReader::Shape* shape) {
    return shape != nullptr &&
           (shape->kind == JsonShapeReader::Shape::Kind::Object || shape->kind == JsonShapeReader::Shape::Kind::Array);
}
JsonValue::value_t prv_ShapeKind(const JsonShapeReader::Shape& shape) {
    return shape.kind == JsonShapeReader::Shape::Kind::Object ? JsonValue::value_t::object : JsonValue::value_t::array;
}

// As the document check names kinds.
const char* prv_KindName(JsonValue::value_t kind) {
    switch (kind) {
        case JsonValue::value_t::object:
            return "object";
        case JsonValue::value_t::array:
            return "array";
        case JsonValue::value_t::string:
            return "string";
        case JsonValue::value_t::boolean:
            return "boolean";
        case JsonValue::value_t::null:
            return "null";
        default:
            return "number";
    }
}

}  // namespace

bool JsonShapeReader::prv_Next(JsonValue::value_t kind, JsonValue*& slot, const Shape*& shape) {
    if (++_values > _mostValues) {
        return prv_Fail(wxString::Format("the document holds more than %lld values, where %s holds at most %lld",
                                         _mostValues, _document, _mostValues));
    }
    slot = nullptr;
    shape = nullptr;
    if (_open.empty()) {
        slot = _target;
        shape = &_root;
    } else {
        Open& parent = _open.back();
        if (parent.array) {
            if (++parent.count > parent.shape->most) {
                return prv_Fail(wxString::Format("%s: more than %lld %s, where %s holds at most %lld",
                                                 wxString::FromUTF8(prv_Path(_open.size() - 1)), parent.shape->most,
                                                 parent.shape->what, _document, parent.shape->most));
            }
            shape = parent.shape->element;
        } else {
            shape = parent.memberShape;
        }
        // Inside a skipped value everything is skipped.
        if (parent.value != nullptr && (shape == nullptr || shape->kind != Shape::Kind::Skip)) {
            if (parent.array) {
                parent.value->push_back(JsonValue());
                slot = &parent.value->back();
            } else {
                slot = &(*parent.value)[parent.member];
            }
        }
    }
    if (prv_Insists(shape) && kind != prv_ShapeKind(*shape) && (prv_IsContainer(kind) || _open.empty())) {
        if (!shape->strict) {
            // Read as any value: the reader that takes it ignores it.
            shape = nullptr;
            return true;
        }
        const char* expected = prv_ShapeKind(*shape) == JsonValue::value_t::object ? "an object" : "an array";
        if (_open.empty()) {
            return prv_Fail(wxString::Format("/: the document is not %s (%s was expected, not %s)", _document,
                                             expected, prv_KindName(kind)));
        }
        return prv_Fail(wxString::Format("%s: %s was expected, not %s", wxString::FromUTF8(prv_Path()), expected,
                                         prv_KindName(kind)));
    }
    return true;
}

bool JsonShapeReader::prv_Scalar(JsonValue&& value) {
    JsonValue* slot = nullptr;
    const Shape* shape = nullptr;
    if (!prv_Next(value.type(), slot, shape)) {
        return false;
    }
    if (slot != nullptr) {
        *slot = std::move(value);
    }
    return true;
}

bool JsonShapeReader::prv_Start(JsonValue::value_t kind) {
    JsonValue* slot = nullptr;
    const Shape* shape = nullptr;
    if (!prv_Next(kind, slot, shape)) {
        return false;
    }
    if (_open.size() >= kDeepest) {
        return prv_Fail(wxString::Format("%s: nested deeper than %zu levels, where %s is nested at most %zu",
                                         wxString::FromUTF8(prv_Path()), kDeepest, _document, kDeepest));
    }
    static const Shape kAny;
    const Shape* own = shape != nullptr ? shape : &kAny;
    if (slot != nullptr) {
        *slot = kind == JsonValue::value_t::object ? JsonValue::object() : JsonValue::array();
    }
    _open.push_back(Open{slot, kind == JsonValue::value_t::array, own, 0, std::string(), nullptr});
    return true;
}

bool JsonShapeReader::prv_Fail(const wxString& message) {
    _error = message;
    return false;
}

std::string JsonShapeReader::prv_Path(size_t levels) const {
    std::string path;
    for (size_t i = 0; i < levels && i < _open.size(); ++i) {
        const Open& open = _open[i];
        path += "/" + (open.array ? std::to_string(open.count - 1) : open.member);
    }
    return path.empty() ? "/" : path;
}

bool JsonShapeReader::null() { return prv_Scalar(JsonValue()); }

bool JsonShapeReader::boolean(bool value) { return prv_Scalar(JsonValue(value)); }

bool JsonShapeReader::number_integer(JsonValue::number_integer_t value) { return prv_Scalar(JsonValue(value)); }

bool JsonShapeReader::number_unsigned(JsonValue::number_unsigned_t value) { return prv_Scalar(JsonValue(value)); }

bool JsonShapeReader::number_float(JsonValue::number_float_t value, const std::string&) {
    return prv_Scalar(JsonValue(value));
}

bool JsonShapeReader::string(std::string& value) { return prv_Scalar(JsonValue(std::move(value))); }

bool JsonShapeReader::binary(JsonValue::binary_t&) { return prv_Fail("the document holds binary data"); }

bool JsonShapeReader::start_object(std::size_t) { return prv_Start(JsonValue::value_t::object); }

bool JsonShapeReader::key(std::string& name) {
    Open& open = _open.back();
    if (++open.count > static_cast<long long>(kMostMembers)) {
        open.member = name;
        return prv_Fail(wxString::Format("%s: more than %zu members in one object, where %s holds at most %zu",
                                         wxString::FromUTF8(prv_Path(_open.size() - 1)), kMostMembers, _document, kMostMembers));
    }
    open.memberShape = nullptr;
    if (open.shape->kind == Shape::Kind::Object) {
        for (const auto& [member, shape] : open.shape->members) {
            if (member == name) {
                open.memberShape = shape;
                break;
            }
        }
    }
    open.member = std::move(name);
    return true;
}

bool JsonShapeReader::end_object() {
    _open.pop_back();
    return true;
}

bool JsonShapeReader::start_array(std::size_t) { return prv_Start(JsonValue::value_t::array); }

bool JsonShapeReader::end_array() {
    _open.pop_back();
    return true;
}

bool JsonShapeReader::parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    if (_longText) {
        return prv_Fail(wxString::Format("%s: a text of more than %lld bytes, where %s holds at most %lld",
                                         wxString::FromUTF8(prv_Path()), _mostTextBytes, _document, _mostTextBytes));
    }
    return prv_Fail(wxString::FromUTF8(error.what()));
}
