/*
 * Turns the open drill into a JSON document and a JSON document back into the open drill. On the
 * way out, Emit gathers the members, ToText renders them and WriteFile stores the text. On the way
 * in, ReadFile bounds the bytes, Parse holds the text against a table of shapes, Check looks for
 * wrong kinds, sizes, counts and numbers, and Apply replaces what is open. Check has to come
 * before Apply, since Apply refuses nothing and reports nothing. Apart from the production, which
 * the caller passes in, the drill's state is reached through the program-wide field view,
 * settings, set list and performer list.
 */
#include "documents/DrillJson.h"

#include "archive/ArchiveLimits.h"

#include "archive/SafeFileWriter.h"
#include "archive/WholeFileReader.h"
#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"
#include "foundation/GlobalSettings.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"

#include <wx/filename.h>

#include <cmath>
#include <fstream>
#include <sstream>

// Each part adds its own members to the one shared object, so no two parts may use the same
// top-level name. The names have to agree with the shapes below and with the lookups in Check and
// Apply.
JsonValue DrillJson::Emit(const ProductionInfo& production) {
    JsonValue document = JsonValue::object();
    production.EmitJson(document);
    FieldView::Get().GetFieldSettings().EmitJson(document);
    GlobalSettings::Instance()->EmitGridNamesJson(document);
    DrillSetListSingleton::GetInstance()->EmitJson(document);
    PerformerListSingleton::GetInstance()->EmitJson(document);
    return document;
}

// The indent is one character wide and that character is a tab; the added newline ends the last
// line of the file.
std::string DrillJson::ToText(const JsonValue& document) { return document.dump(1, '\t') + "\n"; }

namespace {

using Shape = JsonShapeReader::Shape;
using Limits = cdz::files::ArchiveLimits;

// What the readers of a drill take from its JSON, down to every list that grows with
// the drill. A list or object where the document check insists on one is insisted on
// here too, so that the refusal comes before the rest is read; the performers' copy
// of their moves ("dots") is read by no one and not kept.
struct DrillJsonShapes {
    // Each shape gives its kind, whether that kind is insisted on and, for lists, the most
    // elements with the word messages use for them. The pointers between shapes are filled in by
    // the constructor.
    Shape drill{Shape::Kind::Object, true};
    Shape section{Shape::Kind::Object, true};
    Shape sets{Shape::Kind::Array, true, Limits::kMostSets, "sets"};
    Shape set{Shape::Kind::Object, true};
    Shape subsets{Shape::Kind::Array, true, Limits::kMostSubsets, "subsets"};
    Shape subset{Shape::Kind::Object, true};
    Shape performers{Shape::Kind::Array, true, Limits::kMostPerformers, "performers"};
    Shape performer{Shape::Kind::Object, true};
    // Bounded like the performers because there is one entry per performer; in the same way
    // performerSets is bounded like the sets. Check later compares the actual lengths.
    Shape positions{Shape::Kind::Array, true, Limits::kMostPerformers, "performers"};
    Shape position{Shape::Kind::Object, true};
    Shape performerSets{Shape::Kind::Array, true, Limits::kMostSets, "sets"};
    Shape performerSet{Shape::Kind::Object};
    Shape moves{Shape::Kind::Array, false, Limits::kMostMoves, "moves"};
    Shape dots{Shape::Kind::Skip, false, Limits::kMostMoves, "moves"};
    Shape move{Shape::Kind::Object};
    Shape groups{Shape::Kind::Array, false, Limits::kMostGroups, "groups"};
    Shape path{Shape::Kind::Object};
    Shape segments{Shape::Kind::Array, false, Limits::kMostCurveParts, "curve segments"};
    Shape countEvents{Shape::Kind::Array, false, Limits::kMostCounts, "counts with events"};

    // An ensemble: a list of performers, each described by a few texts.
    Shape ensemble{Shape::Kind::Object, true};
    Shape ensemblePerformers{Shape::Kind::Array, false, Limits::kMostPerformers, "performers"};

    // Links the shapes by address, so this object must stay where it was built: a copy would still
    // point into the original. The links may form a loop, as moves, move, path and back to moves
    // do, which lets one description cover paths nested inside paths.
    DrillJsonShapes() {
        drill.members = {{"productionData", &section}, {"canvas", &section},         {"gridNames", &section},
                         {"setData", &sets},           {"performers", &performers}, {"positionData", &positions}};
        sets.element = &set;
        set.members = {{"subsets", &subsets}};
        subsets.element = &subset;
        performers.element = &performer;
        positions.element = &position;
        position.members = {{"sets", &performerSets}};
        performerSets.element = &performerSet;
        performerSet.members = {{"moves", &moves}, {"dots", &dots}, {"countEvents", &countEvents}};
        moves.element = &move;
        dots.element = &move;
        move.members = {{"groups", &groups}, {"path", &path}};
        // A multi-part move's path holds moves of its own.
        path.members = {{"segments", &segments}, {"moves", &moves}};
        ensemble.members = {{"performers", &ensemblePerformers}};
    }
};

// Built once at the first call and kept until the program ends, so the references ShapeOf hands
// out stay good and the addresses inside the shapes never move.
const DrillJsonShapes& prv_Shapes() {
    static const DrillJsonShapes shapes;
    return shapes;
}

}  // namespace

// Whatever is not a drill is read as an ensemble, here and in NameOf. A further kind of content
// needs its own branch in both, or it would be held against the ensemble's shape.
const JsonShapeReader::Shape& DrillJson::ShapeOf(Content content) {
    return content == Content::Drill ? prv_Shapes().drill : prv_Shapes().ensemble;
}

const char* DrillJson::NameOf(Content content) { return content == Content::Drill ? "a drill" : "an ensemble"; }

// Besides the limits of the single lists, the reader gets a limit on the values of the whole text.
// Passing here says nothing about how the parts agree with each other, such as entries per set;
// that is left to Check.
bool DrillJson::Parse(const std::string& text, JsonValue& document, std::vector<wxString>& errors, Content content) {
    JsonShapeReader reader(ShapeOf(content), NameOf(content), cdz::files::FileLimits::kMostJsonValues);
    return reader.Read(text, document, errors);
}

namespace {

// The kinds Check asks for, separate from the shape kinds used while parsing. Number takes whole
// and fractional values alike.
enum class Kind { Object, Array, Number, Text };

const char* prv_KindName(Kind kind) {
    switch (kind) {
        case Kind::Object:
            return "an object";
        case Kind::Array:
            return "an array";
        case Kind::Number:
            return "a number";
        case Kind::Text:
            return "a text";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new kind is left out.
    return "";
}

bool prv_IsKind(const JsonValue& value, Kind kind) {
    switch (kind) {
        case Kind::Object:
            return value.is_object();
        case Kind::Array:
            return value.is_array();
        case Kind::Number:
            return value.is_number();
        case Kind::Text:
            return value.is_string();
    }
    return false;
}

// At most this many messages: a document wrong throughout says so in a few lines.
constexpr size_t kMaxCheckErrors = 30;

// False (with a message) when the member is there but of another kind; a
// missing member is the reader's to default.
bool prv_Expect(const JsonValue& parent, const char* member, Kind kind, const std::string& path,
                std::vector<wxString>& errors) {
    // Only a true result lets the caller look the member up. A parent that is not an object is
    // passed over silently, because prv_ExpectObjects has already named it: if /setData/3 is a
    // number it gets one message there and none for its tempo or subsets.
    if (!parent.is_object() || !parent.contains(member)) {
        return false;
    }
    const JsonValue& value = parent[member];
    if (prv_IsKind(value, kind)) {
        return true;
    }
    // A full list drops the message but the result is still false, so the caller never goes on to
    // use a member of the wrong kind.
    if (errors.size() < kMaxCheckErrors) {
        errors.push_back(wxString::Format("%s/%s: %s was expected, not %s", wxString::FromUTF8(path), member,
                                          prv_KindName(kind), wxString::FromUTF8(value.type_name())));
    }
    return false;
}

// A member the drill cannot do without, absent or empty: named, with what is lost without it.
void prv_Missing(const std::string& path, const char* state, const wxString& loss, std::vector<wxString>& errors) {
    if (errors.size() < kMaxCheckErrors) {
        errors.push_back(wxString::Format("%s: %s; %s", wxString::FromUTF8(path), state, loss));
    }
}

// Each element of an array member must be an object.
void prv_ExpectObjects(const JsonValue& array, const std::string& path, std::vector<wxString>& errors) {
    for (size_t i = 0; i < array.size(); ++i) {
        if (!array[i].is_object() && errors.size() < kMaxCheckErrors) {
            errors.push_back(wxString::Format("%s/%zu: an object was expected, not %s", wxString::FromUTF8(path), i,
                                              wxString::FromUTF8(array[i].type_name())));
        }
    }
}

// A real member beyond what any drill holds (see ArchiveLimits), named by its path.
void prv_ExpectWithinReal(double value, double least, double most, const std::string& path, const char* what,
                          std::vector<wxString>& errors) {
    // The test is written as "not within" rather than "below or above" so that a NaN, which fails
    // every comparison, is caught as well.
    if (!(value >= least && value <= most) && errors.size() < kMaxCheckErrors) {
        errors.push_back(wxString::Format("%s: %g %s, where a drill holds %s %g", wxString::FromUTF8(path), value, what,
                                          value < least ? "at least" : "at most", value < least ? least : most));
    }
}

// A number member beyond what any drill holds (see ArchiveLimits), named by its path.
void prv_ExpectWithin(double value, long long least, long long most, const std::string& path, const char* what,
                      std::vector<wxString>& errors) {
    // The value comes in as a double so that sums and products of counts can be passed without
    // integer wraparound; the limits stay whole numbers for the message.
    if (!(value >= static_cast<double>(least) && value <= static_cast<double>(most)) &&
        errors.size() < kMaxCheckErrors) {
        // Whole values are printed in full, since %g keeps six digits and would show 1234567 as
        // 1.23457e+06. The bound of 1e18 keeps the cast within long long, and a NaN or an infinity
        // fails the tests before the cast and goes to %g.
        const wxString shown = std::floor(value) == value && std::fabs(value) < 1e18
                                   ? wxString::Format("%lld", static_cast<long long>(value))
                                   : wxString::Format("%g", value);
        errors.push_back(wxString::Format("%s: %s %s, where a drill holds %s %lld", wxString::FromUTF8(path), shown,
                                          what,
                                          value < static_cast<double>(least) ? "at least" : "at most",
                                          value < static_cast<double>(least) ? least : most));
    }
}

// Walks a subtree for numbers no drill holds: any that is not finite, and any
// coordinate of a point (a member named as the readers name points) beyond the
// farthest a drill reaches. The path is spelt out only for a message.
class prv_NumberWalk {
public:
    // Keeps a reference to the caller's list, which must outlive the walk. The messages already in
    // it count towards the limit.
    explicit prv_NumberWalk(std::vector<wxString>& errors) : _errors(errors) {}

    // One walker can serve several roots in turn: every part pushed on the way down is popped on
    // the way up, so the path is empty again when a walk ends.
    void Walk(const JsonValue& value, const std::string& root) {
        _root = root;
        prv_Walk(value, false);
    }

private:
    static bool prv_IsPointKey(const std::string& key) {
        static const char* const kKeys[] = {"position", "positionBegin", "positionEnd", "start",
                                            "end",      "center1",       "center2",     "nodes"};
        for (const char* each : kKeys) {
            if (key == each) {
                return true;
            }
        }
        return false;
    }
    std::string prv_Path() const {
        std::string path = _root;
        for (const std::string& part : _parts) {
            path += "/" + part;
        }
        return path;
    }
    // The point flag says whether a number met here is a coordinate. Array elements inherit it,
    // while each object member sets it afresh from its own name. In "nodes": [[10, 20]] both
    // numbers are therefore coordinates, and the second one's path ends in /nodes/0/1. The
    // recursion goes as deep as the document is nested.
    void prv_Walk(const JsonValue& value, bool point) {
        if (_errors.size() >= kMaxCheckErrors) {
            return;
        }
        if (value.is_object()) {
            for (auto member = value.begin(); member != value.end(); ++member) {
                _parts.push_back(member.key());
                prv_Walk(member.value(), prv_IsPointKey(member.key()));
                _parts.pop_back();
            }
        } else if (value.is_array()) {
            for (size_t i = 0; i < value.size(); ++i) {
                _parts.push_back(std::to_string(i));
                prv_Walk(value[i], point);
                _parts.pop_back();
            }
        } else if (value.is_number_float()) {
            // Finiteness is tested for each fractional number, point or not, and before the range,
            // so an infinite coordinate gets one message instead of two. Integers cannot be
            // infinite and go straight to the range test.
            const double number = value.get<double>();
            if (!std::isfinite(number)) {
                _errors.push_back(
                    wxString::Format("%s: %g is not a number a drill holds", wxString::FromUTF8(prv_Path()), number));
            } else if (point) {
                prv_ExpectCoordinate(number);
            }
        } else if (value.is_number() && point) {
            prv_ExpectCoordinate(value.get<double>());
        }
    }
    void prv_ExpectCoordinate(double number) {
        // The file writes points in tenths of the drill's unit.
        constexpr double kFarthest = cdz::files::ArchiveLimits::kFarthestCoordinate * 10.0;
        prv_ExpectWithinReal(number, -kFarthest, kFarthest, prv_Path(), "as a coordinate", _errors);
    }

    std::vector<wxString>& _errors;
    std::string _root;
    std::vector<std::string> _parts;
};

}  // namespace

// The result is whether this call added a message, found by comparing the list's length before and
// after. Pass an empty list: the limit on messages counts earlier ones too, and a full list would
// silence most of the tests the result rests on.
bool DrillJson::Check(const JsonValue& document, std::vector<wxString>& errors) {
    const size_t before = errors.size();
    double totalCounts = 0;
    if (!document.is_object()) {
        errors.push_back(wxString("/: the document is not a drill (an object was expected, not ") +
                         wxString::FromUTF8(document.type_name()) + ")");
        return false;
    }
    prv_Expect(document, "productionData", Kind::Object, "", errors);
    prv_Expect(document, "canvas", Kind::Object, "", errors);
    prv_Expect(document, "gridNames", Kind::Object, "", errors);
    if (prv_Expect(document, "setData", Kind::Array, "", errors)) {
        const JsonValue& sets = document["setData"];
        prv_ExpectObjects(sets, "/setData", errors);
        prv_ExpectWithin(static_cast<double>(sets.size()), 0, cdz::files::ArchiveLimits::kMostSets, "/setData",
                         "sets", errors);
        // Stops one element past the limit. A longer list has already been reported by its size,
        // so visiting the rest would only cost time.
        for (size_t i = 0; i < sets.size() && i <= cdz::files::ArchiveLimits::kMostSets; ++i) {
            const std::string path = "/setData/" + std::to_string(i);
            if (prv_Expect(sets[i], "tempo", Kind::Number, path, errors)) {
                prv_ExpectWithinReal(sets[i]["tempo"].get<double>(), cdz::files::ArchiveLimits::kLeastTempo,
                                     cdz::files::ArchiveLimits::kMostTempo, path + "/tempo", "beats a minute", errors);
            }
            if (prv_Expect(sets[i], "subsets", Kind::Array, path, errors)) {
                const JsonValue& subsets = sets[i]["subsets"];
                prv_ExpectObjects(subsets, path + "/subsets", errors);
                prv_ExpectWithin(static_cast<double>(subsets.size()), 0, cdz::files::ArchiveLimits::kMostSubsets,
                                 path + "/subsets", "subsets in a set", errors);
                for (size_t k = 0; k < subsets.size() && k <= cdz::files::ArchiveLimits::kMostSubsets; ++k) {
                    const std::string at = path + "/subsets/" + std::to_string(k);
                    if (prv_Expect(subsets[k], "counts", Kind::Number, at, errors)) {
                        const double counts = subsets[k]["counts"].get<double>();
                        prv_ExpectWithin(counts, 0, cdz::files::ArchiveLimits::kMostCountsPerSubset, at + "/counts",
                                         "counts in a subset", errors);
                        // Negative counts are reported above and add nothing here, so they cannot
                        // hide an excess elsewhere: subsets of 16 and -5 counts make 16, not 11.
                        totalCounts += std::max(counts, 0.0);
                    }
                }
            }
        }
    }
    // Stays 0 when the member is missing or is no array, and the tests below then treat the drill
    // as having no performers.
    size_t performers = 0;
    if (prv_Expect(document, "performers", Kind::Array, "", errors)) {
        performers = document["performers"].size();
        prv_ExpectObjects(document["performers"], "/performers", errors);
        prv_ExpectWithin(static_cast<double>(performers), 0, cdz::files::ArchiveLimits::kMostPerformers, "/performers",
                         "performers", errors);
        for (size_t i = 0; i < performers && i <= cdz::files::ArchiveLimits::kMostPerformers; ++i) {
            prv_Expect(document["performers"][i], "id", Kind::Text, "/performers/" + std::to_string(i), errors);
        }
    }
    // Each subset may be within its own limit while the drill as a whole is not, so the sum is
    // tested separately.
    prv_ExpectWithin(totalCounts, 0, cdz::files::ArchiveLimits::kMostCounts, "/setData", "counts in the drill",
                     errors);
    // Every performer has a place on every count, so 2000 counts with 150 performers make 300000
    // positions. Multiplying as doubles keeps a huge product from wrapping round to a small one
    // that would pass.
    prv_ExpectWithin(totalCounts * static_cast<double>(performers), 0, cdz::files::ArchiveLimits::kMostPositions, "/",
                     "positions (counts times performers)", errors);
    // Performers stand where their positions put them, set by set: without them every
    // performer would stand at the field's centre in every set, and the drill would be lost.
    const bool setsGiven = document.contains("setData") && document["setData"].is_array();
    const size_t sets = setsGiven ? document["setData"].size() : 0;
    if (performers > 0 && sets == 0) {
        prv_Missing("/setData", setsGiven ? "no sets" : "missing",
                    wxString::Format("the positions of %zu performers are given set by set", performers), errors);
    }
    // Covers only an absent member, about which prv_Expect stays silent; one that is there but no
    // array is named by the call that follows.
    if (performers > 0 && !document.contains("positionData")) {
        prv_Missing("/positionData", "missing", wxString::Format("%zu performers have no positions", performers),
                    errors);
    }
    if (prv_Expect(document, "positionData", Kind::Array, "", errors)) {
        const JsonValue& positions = document["positionData"];
        prv_ExpectObjects(positions, "/positionData", errors);
        for (size_t i = 0; i < positions.size(); ++i) {
            const std::string path = "/positionData/" + std::to_string(i);
            if (!positions[i].is_object()) {
                continue;
            }
            // An absent list is asked for first because prv_Expect would pass over it without a
            // message. The lengths are compared only when the drill has sets, as their absence has
            // been reported above: 3 entries for 4 sets are refused, since the entries belong to
            // the sets in order.
            if (!positions[i].contains("sets")) {
                prv_Missing(path + "/sets", "missing", wxString("the performer has no positions"), errors);
            } else if (prv_Expect(positions[i], "sets", Kind::Array, path, errors) && sets > 0 &&
                       positions[i]["sets"].size() != sets && errors.size() < kMaxCheckErrors) {
                errors.push_back(wxString::Format("%s/sets: %zu entries for %zu sets", wxString::FromUTF8(path),
                                                  positions[i]["sets"].size(), sets));
            }
        }
        // Also catches positions without performers, such as 2 entries for 0 performers.
        if (positions.size() != performers && errors.size() < kMaxCheckErrors) {
            errors.push_back(wxString::Format("/positionData: %zu entries for %zu performers", positions.size(),
                                              performers));
        }
    }
    // Well-formed but empty ({} or any JSON object of other members): importing it would
    // replace the open drill by nothing.
    const bool anySets = document.contains("setData") && document["setData"].is_array() && !document["setData"].empty();
    if (!anySets && performers == 0) {
        errors.push_back("/: the document holds no sets and no performers: it is not a drill");
    }
    // Positions, paths and props' places: the drill's geometry.
    prv_NumberWalk walk(errors);
    // Goes through these parts whole, including members no test above names. It runs last, so with
    // many earlier messages it may stop at once.
    for (const char* member : {"positionData", "performers", "canvas"}) {
        if (document.contains(member)) {
            walk.Walk(document[member], std::string("/") + member);
        }
    }
    return errors.size() == before;
}

// Takes a document that Check has passed. It works directly on the open drill and keeps no copy of
// what it replaces, so a caller who may need the old drill has to save it first.
void DrillJson::Apply(const JsonValue& document, ProductionInfo& production) {
    // Must outlive data, which refers to it when the document has no production data; the
    // reference avoids copying that part.
    const JsonValue none;
    const JsonValue& data =
        document.is_object() && document.contains("productionData") ? document["productionData"] : none;
    ProductionSegment segment;
    segment.ConvertJson(data);
    production.ConvertJson(data);
    production.AddOrSelectSegment(segment);
    // Without a canvas the current field settings stay as they are, and likewise the grid names
    // below. The sets and performers are converted in any case.
    if (document.is_object() && document.contains("canvas")) {
        FieldView::Get().GetFieldSettings().ConvertJson(document["canvas"]);
    }
    if (document.is_object() && document.contains("gridNames")) {
        JsonValue gridNames = document["gridNames"];
        GlobalSettings::Instance()->ConvertGridNamesJson(gridNames);
    }
    // A document without sets gives an empty list here, so the set list is still converted rather
    // than skipped. The performers get the whole document because their entries and their
    // positions lie in two separate top-level members.
    const JsonValue setData =
        document.is_object() && document.contains("setData") ? document["setData"] : JsonValue::array();
    DrillSetListSingleton::GetInstance()->ConvertJson(setData);
    PerformerListSingleton::GetInstance()->ConvertJson(document);
}

bool DrillJson::WriteFile(wxString& path, const JsonValue& document, wxString& error) {
    // The path is changed in place, so the caller learns the name really used. The comparison
    // heeds case and looks at the last extension only: "show.JSON" becomes "show.JSON.json" and
    // "show.v2" becomes "show.v2.json".
    if (wxFileName(path).GetExt() != "json") {
        path += ".json";
    }
    // The text is complete before the writer is called, so a failure while rendering it cannot
    // touch a file already at that path.
    const std::string text = ToText(document);
    return cdz::files::WriteFileSafely(
        path, [&text](std::ostream& out) { out << text; }, error);
}

bool DrillJson::ReadFile(const wxString& path, JsonValue& document, std::vector<wxString>& errors,
                         Content content) {
    std::string text;
    std::string error;
    // The size limit applies before any parsing. A file that cannot be read gives a single message
    // and leaves the document as the caller passed it. Success means only that the text parsed to
    // the expected shape; Check is still the caller's to run.
    if (!cdz::files::ReadWholeFile(std::string(path.fn_str()), cdz::files::FileLimits::kMostJsonBytes,
                                   "a drill in JSON", text, error)) {
        errors.push_back(wxString::FromUTF8(error));
        return false;
    }
    return Parse(text, document, errors, content);
}
