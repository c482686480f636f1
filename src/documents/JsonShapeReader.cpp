/*
 * Builds a JsonValue from parser callbacks while holding the text to limits and a tree of shapes.
 * Read finds where an overlong text passes its limit, ends the input there and runs the parser,
 * which calls the handlers in document order. Scalars and containers alike go through prv_Next,
 * which counts the value, applies the innermost open container's rules and finds the slot to fill.
 * The handlers share the stack _open: key notes which member the next value belongs to, prv_Start
 * pushes a container and the end handlers pop it. A handler that returns false stops the parse,
 * leaving its message in _error.
 */
#include "documents/JsonShapeReader.h"

#include <cstring>
#include <utility>

namespace {

// Where the text must end for the parser: a character past most into its first text
// longer than most bytes (as written, escapes counted whole), or its end. Texts and
// comments are followed as the parser follows them, so that the parser meets the end
// inside that text without ever building it.
const char* prv_EndBeforeLongText(const char* at, const char* const end, long long most) {
    // The first c in [from, limit), or limit: the texts and the stretches between them
    // are crossed a block at a time.
    const auto find = [](const char* from, char c, const char* limit) {
        const void* found = from < limit ? std::memchr(from, c, static_cast<size_t>(limit - from)) : nullptr;
        return found != nullptr ? static_cast<const char*>(found) : limit;
    };
    // slash is kept as the next '/' at or after at, so a quote found before it cannot lie inside a
    // comment. Once no '/' is left it stays at end and is not searched for again.
    const char* slash = find(at, '/', end);
    while (at < end) {
        const char* const quote = find(at, '"', slash);
        if (quote < slash) {
            // With most at 3, limit lies 4 past start: for "abc" the closing quote is the last
            // byte searched and the text passes, while "abcd" shows no quote there and is cut
            // after the d.
            const char* const start = quote + 1;
            // A text that reaches limit unclosed is too long (or unfinished at the end).
            const char* const limit = end - start > most ? start + most + 1 : end;
            at = start;
            for (;;) {
                const char* const close = find(at, '"', limit);
                const char* const escape = find(at, '\\', close);
                if (escape < close) {
                    // An escape whose two bytes reach limit leaves no room for a closing quote; at
                    // stops at limit, and the next pass returns it.
                    at = limit - escape > 2 ? escape + 2 : limit;
                    continue;
                }
                if (close == limit) {
                    return limit;
                }
                at = close + 1;
                break;
            }
            // A '/' inside the text just crossed, as in a path, starts no comment, so the next one
            // is looked for behind the text.
            if (slash < at) {
                slash = find(at, '/', end);
            }
            continue;
        }
        if (slash == end) {
            break;
        }
        at = slash + 1;
        if (at < end && *at == '/') {
            while (at < end && *at != '\n' && *at != '\r' && *at != '\0') {
                ++at;
            }
        } else if (at < end && *at == '*') {
            ++at;
            while (end - at > 1 && !(at[0] == '*' && at[1] == '/')) {
                ++at;
            }
            at = end - at > 1 ? at + 2 : end;
        }
        slash = find(at, '/', end);
    }
    return end;
}

}  // namespace

// The root shape and the document name are held by reference and pointer, not copied, so both must
// outlive the reader, as must the shapes the root points to.
JsonShapeReader::JsonShapeReader(const Shape& root, const char* document, long long mostValues,
                                 long long mostTextBytes)
    : _root(root), _document(document), _mostValues(mostValues), _mostTextBytes(mostTextBytes) {}

bool JsonShapeReader::Read(const std::string& text, JsonValue& value, std::vector<wxString>& errors) {
    // A refused read leaves its containers on _open, so the state is reset here for the reader to
    // be used again.
    _open.clear();
    _values = 0;
    _error.clear();
    JsonValue read;
    _target = &read;
    bool ok = false;
    try {
        const char* const end = prv_EndBeforeLongText(text.data(), text.data() + text.size(), _mostTextBytes);
        // npos marks text that was not cut, so that parse_error then reports the parser's own
        // message.
        _cutAt = end == text.data() + text.size() ? std::string::npos : static_cast<size_t>(end - text.data());
        // Comments are allowed, as hand-edited files carry them.
        ok = JsonValue::sax_parse(text.data(), end, this, nlohmann::detail::input_format_t::json, true, true);
    } catch (const JsonValue::exception& e) {
        ok = prv_Fail(wxString::FromUTF8(e.what()));
    }
    _target = nullptr;
    if (!ok) {
        errors.push_back(_error);
        return false;
    }
    // The result is built in a local and moved out only here; after a refusal the caller's value
    // is unchanged.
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
// Meant for shapes that pass prv_Insists: any kind other than Object comes out as array.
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
        // Integer, unsigned and float values share one name, as JSON itself has a single number
        // type.
        default:
            return "number";
    }
}

}  // namespace

bool JsonShapeReader::prv_Next(JsonValue::value_t kind, JsonValue*& slot, const Shape*& shape) {
    // Containers, scalars and skipped values each count as one, so [1, 2] uses three of the
    // budget.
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
            // The element is counted before it is placed, so with most at 2 the third one is
            // refused. The path leaves out the last level and so names the array, not the element.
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
                // Growing an array may move its elements, but only the innermost open container
                // grows and its earlier children are closed by then, so the slots held in _open
                // stay valid.
                parent.value->push_back(JsonValue());
                slot = &parent.value->back();
            } else {
                // A repeated member name finds the same slot again, so the later value replaces
                // the earlier one.
                slot = &(*parent.value)[parent.member];
            }
        }
    }
    // A scalar where a container is expected passes here unless it is the root; inside the
    // document only a container of the wrong kind is caught.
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
    // A null slot means the value is skipped: it has been counted and checked but is dropped.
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
    // The new container is not pushed yet, so 64 may be open at once and the 65th is refused,
    // skipped ones included.
    if (_open.size() >= kDeepest) {
        return prv_Fail(wxString::Format("%s: nested deeper than %zu levels, where %s is nested at most %zu",
                                         wxString::FromUTF8(prv_Path()), kDeepest, _document, kDeepest));
    }
    static const Shape kAny;
    // Open.shape is dereferenced without a null check in prv_Next and key, so a container without
    // a shape gets the default one, with its limit of 1024 elements.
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
        // count already includes the current element, so count - 1 is its zero-based index: the
        // third element of the member "sets" gives "/sets/2".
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
    // Repeated names count too, as the object is not searched for them here.
    if (++open.count > static_cast<long long>(kMostMembers)) {
        open.member = name;
        return prv_Fail(wxString::Format("%s: more than %zu members in one object, where %s holds at most %zu",
                                         wxString::FromUTF8(prv_Path(_open.size() - 1)), kMostMembers, _document, kMostMembers));
    }
    // Cleared first, or a member the shape does not list would take over the shape of the one
    // before it.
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
    // The parent is on top again with its count and shape intact, ready for its next member or
    // element.
    _open.pop_back();
    return true;
}

bool JsonShapeReader::start_array(std::size_t) { return prv_Start(JsonValue::value_t::array); }

bool JsonShapeReader::end_array() {
    _open.pop_back();
    return true;
}

bool JsonShapeReader::parse_error(std::size_t position, const std::string&,
                                  const nlohmann::detail::exception& error) {
    // The parser meets the end where the text was cut, inside the long text.
    if (_cutAt != std::string::npos && position >= _cutAt) {
        return prv_Fail(wxString::Format("%s: a text of more than %lld bytes, where %s holds at most %lld",
                                         wxString::FromUTF8(prv_Path()), _mostTextBytes, _document, _mostTextBytes));
    }
    return prv_Fail(wxString::FromUTF8(error.what()));
}
