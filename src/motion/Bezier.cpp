/*
 * Keeps a path as one list of parts in which nodes and segments take turns, beginning and ending
 * with a node, and answers questions about it by percent of length, nearest point or crossing.
 * After an edit, RecalculateSegments brings the handles, samples, lengths and node percents up to
 * date, and the queries read those derived values. MoveControlPoint, and MoveNode without its
 * recalculate flag, leave that step to the caller. The first part manages memory: a curve made
 * with new and the parts it reads from an archive can share one counted block.
 */
#include "motion/Bezier.h"

#include "archive/ArchiveLimits.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/Extents.h"
#include "foundation/Angles.h"
#include "foundation/DebugTextStream.h"
#include "foundation/HeldKeys.h"

#include <boost/type_traits/has_new_operator.hpp>
#include <wx/debug.h>
#include <wx/log.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <map>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace {
constexpr std::size_t RoundUpToAlignment(std::size_t size) {
    // Integer division drops the remainder, so with an alignment of 16 a size of 20 becomes 32 and
    // a size of 32 stays 32.
    return (size + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
}
}  // namespace

// The parts of a curve read from a file, made in one allocation instead of one each (most
// curves are a straight move: two nodes and a segment). The block holds room for a number
// of nodes and of segments, counts the parts made in it and the reader's own hold, and goes
// when the last of them lets go; a part may move to another curve and keeps the block.
// A curve made with new lives in a block of its own too, before the room for its parts,
// with room for the count of a shared pointer ahead of it; the curve and that count each
// hold the block as its parts do.
class BezierPartBlock {
public:
    // The new block starts with one hold, which belongs to the caller and must be given back with
    // Release.
    static BezierPartBlock* Make(std::size_t nodes, std::size_t segments) {
        void* memory = ::operator new(kHeader + nodes * kNode + segments * kSegment);
        return ::new (memory) BezierPartBlock(nodes, segments, kHeader, false);
    }

    // The room for a curve of the given size, in a block with room for a straight move's
    // parts; the curve's constructor claims the block, its operator delete lets go of it.
    static void* MakeForCurve(std::size_t curveSize) {
        // The layout is header, count room, the word leading back to the block, the curve, two
        // nodes, one segment. Every piece is rounded up, so each starts at an address aligned for
        // any ordinary type.
        const std::size_t partsAt = kCurveAt + RoundUpToAlignment(curveSize);
        void* memory = ::operator new(partsAt + 2 * kNode + kSegment);
        auto* block = ::new (memory) BezierPartBlock(2, 1, partsAt, true);
        std::byte* const curve = reinterpret_cast<std::byte*>(block) + kCurveAt;
        ::new (curve - sizeof(BezierPartBlock*)) BezierPartBlock*(block);
        // The constructor gets no argument from operator new, so the address is left here for it
        // to recognise. The variable is one per thread, so curves made at the same time on
        // different threads do not take each other's claim.
        tPendingCurve = curve;
        return curve;
    }

    // The block of the curve that was made in the memory just handed out, once.
    static BezierPartBlock* Claim(const void* curve) {
        // A curve on the stack, or one placed by make_shared, does not lie at the pending address.
        // It gets null and therefore has no block of its own.
        if (tPendingCurve == nullptr || tPendingCurve != curve) {
            return nullptr;
        }
        tPendingCurve = nullptr;
        return Of(curve);
    }

    // The memory of a curve goes back: a construction that failed leaves no claim pending
    // on it, which a curve made later at that address without new would take.
    static void Forget(const void* curve) {
        if (tPendingCurve == curve) {
            tPendingCurve = nullptr;
        }
    }

    // Valid only for memory handed out by MakeForCurve, since it reads the word stored just before
    // the curve.
    static BezierPartBlock* Of(const void* curve) {
        return *reinterpret_cast<BezierPartBlock* const*>(static_cast<const std::byte*>(curve) -
                                                          sizeof(BezierPartBlock*));
    }

    bool HasRoomFor(std::size_t nodes, std::size_t segments) const {
        // The used counts do not pass the room, so these unsigned differences cannot wrap.
        return _nodes - _nodesUsed >= nodes && _segments - _segmentsUsed >= segments;
    }

    // A part of the given kind in the block's room, or made alone when the room is taken.
    template <class Part, class... Args>
    Bezier::PartList::value_type MakePart(Args&&... args) {
        // The used counts only go up: the place of a destroyed part is not handed out again. They
        // are plain numbers, unlike the hold count, so one block must not be filled from two
        // threads at once.
        std::size_t& used = std::is_same_v<Part, BezierNode> ? _nodesUsed : _segmentsUsed;
        const std::size_t room = std::is_same_v<Part, BezierNode> ? _nodes : _segments;
        if (used == room) {
            return Bezier::PartList::value_type(std::make_unique<Part>(std::forward<Args>(args)...));
        }
        // The segments' room begins after the room for all the nodes, whether those are used or
        // not, so either kind can be made in any order.
        const std::size_t offset =
            std::is_same_v<Part, BezierNode> ? _partsAt + used * kNode : _partsAt + _nodes * kNode + used * kSegment;
        Part* part = ::new (reinterpret_cast<std::byte*>(this) + offset) Part(std::forward<Args>(args)...);
        // Counted only after the constructor has returned. If it throws, the place stays free and
        // no hold is left behind that nobody would release.
        ++used;
        // Relaxed order is enough to add a hold, because the caller already keeps the block alive.
        _holds.fetch_add(1, std::memory_order_relaxed);
        return Bezier::PartList::value_type(part, BezierPartDeleter(this));
    }

    // The room for a shared pointer's count, once, when it fits; null otherwise.
    void* TakeCountRoom(std::size_t size, std::size_t alignment) {
        if (!_countRoom || size > kCountRoom || alignment > alignof(std::max_align_t)) {
            return nullptr;
        }
        // The room is given out once for the life of the block, and the count made in it keeps a
        // hold until deallocate releases it.
        _countRoom = false;
        _holds.fetch_add(1, std::memory_order_relaxed);
        return reinterpret_cast<std::byte*>(this) + kHeader;
    }
    bool IsCountRoom(const void* memory) const {
        // Compares addresses and reads no field of the block. A count that did not fit was
        // allocated elsewhere and takes no hold, so it can outlast the block.
        return memory == reinterpret_cast<const std::byte*>(this) + kHeader;
    }

    void Release() {
        // The subtraction returns the number of holds before it, so 1 means this was the last. The
        // acquire and release order makes what other threads did with their parts visible before
        // the memory goes back.
        if (_holds.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            this->~BezierPartBlock();
            ::operator delete(this);
        }
    }

private:
    static constexpr std::size_t kNode = RoundUpToAlignment(sizeof(BezierNode));
    static constexpr std::size_t kSegment = RoundUpToAlignment(sizeof(BezierSegment));
    // A shared pointer's count with its deleter and allocator: three words and a vtable.
    static constexpr std::size_t kCountRoom = RoundUpToAlignment(48);

    BezierPartBlock(std::size_t nodes, std::size_t segments, std::size_t partsAt, bool countRoom)
        : _nodes(nodes), _segments(segments), _partsAt(partsAt), _countRoom(countRoom) {}

    // The first hold is that of the curve living in the block, or of the reader when the block was
    // made for parts alone. A curve with three parts in its block and a shared count there makes
    // five holds.
    std::atomic<long> _holds{1};
    std::size_t _nodes;
    std::size_t _segments;
    std::size_t _nodesUsed = 0;
    std::size_t _segmentsUsed = 0;
    std::size_t _partsAt;
    bool _countRoom;

    static const std::size_t kHeader;
    // The curve, after the count's room and the word that leads back to the block.
    static const std::size_t kCurveAt;
    static thread_local const void* tPendingCurve;
};

// The size of the class is known only after its closing brace, so these two are defined here. Both
// are constant expressions and are set before any code runs.
const std::size_t BezierPartBlock::kHeader = RoundUpToAlignment(sizeof(BezierPartBlock));
const std::size_t BezierPartBlock::kCurveAt =
    BezierPartBlock::kHeader + BezierPartBlock::kCountRoom + RoundUpToAlignment(sizeof(BezierPartBlock*));
thread_local const void* BezierPartBlock::tPendingCurve = nullptr;

// The reader's own hold on the block of the curve it reads.
struct BezierPartBlockHold {
    explicit BezierPartBlockHold(BezierPartBlock* held) : block(held) {}
    BezierPartBlockHold(const BezierPartBlockHold&) = delete;
    BezierPartBlockHold& operator=(const BezierPartBlockHold&) = delete;
    // Runs on every way out of the reader, an exception included. Parts already made keep the
    // block alive through their own holds.
    ~BezierPartBlockHold() {
        if (block != nullptr) block->Release();
    }
    BezierPartBlock* block;
};

namespace {

// Puts a shared pointer's count in the room its curve's block keeps for it, when there is.
template <class T>
struct BezierCountAllocator {
    using value_type = T;
    explicit BezierCountAllocator(BezierPartBlock* owner) : block(owner) {}
    template <class U>
    BezierCountAllocator(const BezierCountAllocator<U>& other) : block(other.block) {}  // NOLINT(google-explicit-constructor)

    // Falls back to the ordinary heap when the curve has no block, when the room was taken before,
    // or when the count is too large for it.
    T* allocate(std::size_t n) {
        if (block != nullptr) {
            if (void* room = block->TakeCountRoom(n * sizeof(T), alignof(T))) {
                return static_cast<T*>(room);
            }
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* memory, std::size_t /*n*/) noexcept {
        // Memory in the block must not go to operator delete, as it is not the start of an
        // allocation; only its hold is given back. The block may be freed by that call.
        if (block != nullptr && block->IsCountRoom(memory)) {
            block->Release();
            return;
        }
        ::operator delete(memory);
    }
    template <class U>
    bool operator==(const BezierCountAllocator<U>& other) const {
        return block == other.block;
    }
    template <class U>
    bool operator!=(const BezierCountAllocator<U>& other) const {
        return block != other.block;
    }

    BezierPartBlock* block;
};

}  // namespace

// The reader makes each curve of a pointer record with this operator new.
static_assert(boost::has_new_operator<Bezier>::value, "the reader must make curves with Bezier's operator new");

void* Bezier::operator new(std::size_t size) { return BezierPartBlock::MakeForCurve(size); }

// Reached after the destructor, or after a constructor that threw. The curve's parts have released
// their holds by then, and this gives back the curve's own; the memory stays while a shared count
// or a part moved elsewhere still holds the block.
void Bezier::operator delete(void* memory) noexcept {
    if (memory != nullptr) {
        BezierPartBlock::Forget(memory);
        BezierPartBlock::Of(memory)->Release();
    }
}

BezierPartBlock* Bezier::prv_ClaimBlock(const Bezier* curve) { return BezierPartBlock::Claim(curve); }

// Takes ownership of a curve that was made with new, since the deleter ends in Bezier's operator
// delete. The count goes into the curve's block when there is one, which saves a second
// allocation; that block then also outlives the curve for as long as a weak pointer remains.
std::shared_ptr<Bezier> Bezier::Share(Bezier* curve) {
    if (curve == nullptr) {
        return nullptr;
    }
    return std::shared_ptr<Bezier>(curve, std::default_delete<Bezier>(), BezierCountAllocator<Bezier>(curve->_block));
}

void BezierPartDeleter::operator()(BezierPart* part) const {
    if (block == nullptr) {
        delete part;
        return;
    }
    // A part inside a block is destroyed by hand, because its memory belongs to the block. Release
    // must come last, as it may free the memory the part stood in.
    part->~BezierPart();
    block->Release();
}

Bezier::Bezier(bool withDefaultNodes) {
    SetDefaults();
    if (withDefaultNodes) {
        AddDefaultNodes();
    }
}

Bezier::Bezier(int count, const std::vector<VECTOR3>& points) {
    SetDefaults();
    if (count > 0) {
        SetNodes(count, points);
    }
}

// Assignment clears the parts of its target first, which does nothing here as the new curve has
// none.
Bezier::Bezier(const Bezier& other) { *this = other; }

Bezier& Bezier::operator=(const Bezier& other) {
    MoveChanges::Note();
    if (&other == this) {
        return *this;
    }
    // Must come after the test for self-assignment, or the curve would delete the parts it is
    // about to copy.
    DeleteAll();
    _segmentColour = other._segmentColour;
    _secondColour = other._secondColour;
    _lineWidth = other._lineWidth;
    _nodeCount = other._nodeCount;
    _displayMode = other._displayMode;
    _selectedSegment = other._selectedSegment;
    _autoSmooth = other._autoSmooth;
    // Each part is copied deeply into an allocation of its own, so the copy holds nothing of the
    // other curve's block. The target's _block is left as it is, since it belongs to the memory
    // the target lives in. Part type 1 is a node, 2 a straight segment and 3 a curved one.
    for (const auto& part : other._parts) {
        if (const BezierNode* node = part->AsNode(); node != nullptr && part->GetType() == 1) {
            _parts.push_back(std::make_unique<BezierNode>(*node));
        } else if (const BezierSegment* segment = part->AsSegment()) {
            _parts.push_back(std::make_unique<BezierSegment>(*segment));
        }
    }
    return *this;
}

Bezier::~Bezier() = default;

void Bezier::SetDefaults() {
    MoveChanges::Note();
    _segmentColour = VECTOR4(1.0f, 1.0f, 1.0f, 1.0f);
    _secondColour = VECTOR4(0.5f, 0.5f, 0.8f, 1.0f);
    _lineWidth = 1.0f;
    _nodeCount = 0;
    _displayMode = kModeNormal;
    _selectedSegment = 0;
    _autoSmooth = true;
}

void Bezier::AddDefaultNodes() {
    MoveChanges::Note();
    // Does nothing on a curve that already has parts, so existing nodes are not replaced.
    if (!_parts.empty()) {
        return;
    }
    _parts.push_back(std::make_unique<BezierNode>());
    _parts.push_back(std::make_unique<BezierSegment>(2));
    _parts.push_back(std::make_unique<BezierNode>());
    // Must be set before the call below, which returns at once when the count is under two.
    _nodeCount = 2;
    RecalculateSegments();
}

BezierNode* Bezier::GetNode(int i) { return const_cast<BezierNode*>(static_cast<const Bezier*>(this)->GetNode(i)); }

const BezierNode* Bezier::GetNode(int i) const {
    if (i < 0 || i >= _nodeCount) {
        return nullptr;
    }
    // Node i stands at index 2i: node 2 is the fifth part, at index 4. The const_cast in the
    // overload above is sound because it is called on a curve that may be changed.
    const std::size_t index = static_cast<std::size_t>(i) * 2;
    return index < _parts.size() ? _parts[index]->AsNode() : nullptr;
}

const VECTOR3* Bezier::GetNodePosition(int i) const {
    const BezierNode* node = GetNode(i);
    return node != nullptr ? &node->GetPosition() : nullptr;
}

BezierSegment* Bezier::GetSegment(int i) {
    return const_cast<BezierSegment*>(static_cast<const Bezier*>(this)->GetSegment(i));
}

const BezierSegment* Bezier::GetSegment(int i) const {
    if (i < 0 || i >= _nodeCount - 1) {
        return nullptr;
    }
    // Segment i stands between nodes i and i + 1, at index 2i + 1. A curve of n nodes has n - 1
    // segments.
    const std::size_t index = static_cast<std::size_t>(i) * 2 + 1;
    return index < _parts.size() ? _parts[index]->AsSegment() : nullptr;
}

int Bezier::GetSegmentType(int i) const {
    const BezierSegment* segment = GetSegment(i);
    return segment != nullptr ? segment->GetType() : 0;
}

// A missing segment gives -1, which callers must not add to a sum; UpdateNodePercents raises it to
// 0.
float Bezier::GetSegmentLength(int i) const {
    const BezierSegment* segment = GetSegment(i);
    return segment != nullptr ? segment->GetLength() : -1.0f;
}

float Bezier::GetNodePercent(int i) const {
    const BezierNode* node = GetNode(i);
    if (node == nullptr) {
        return -1.0f;
    }
    // The two ends are answered without their stored values, so they are exactly 0 and 1 even
    // before the percents are worked out. A curve with a single node answers 0 for it.
    if (i == 0) {
        return 0.0f;
    }
    if (i == _nodeCount - 1) {
        return 1.0f;
    }
    return node->GetPercent();
}

float Bezier::GetLength() const {
    float length = 0.0f;
    for (int i = 0; i < _nodeCount - 1; ++i) {
        if (const BezierSegment* segment = GetSegment(i)) {
            length += segment->GetLength();
        }
    }
    return length;
}

// Finds the first node at or past the percent and then goes the remaining share into the segment
// that ends there. A percent outside 0 to 1 gives the first node, also when it is above 1; a curve
// without nodes gives a default point.
VECTOR3 Bezier::GetPointAt(float percent) const {
    if (percent < 0.0f || percent > 1.0f) {
        GetDebugTextStream() << percent << " Percent outside of range2\n";
        const VECTOR3* first = GetNodePosition(0);
        return first != nullptr ? *first : VECTOR3();
    }
    if (_parts.empty() || _nodeCount < 1) {
        return VECTOR3();
    }
    if (percent == 0.0f) {
        return *GetNodePosition(0);
    }
    if (percent == 1.0f) {
        return *GetNodePosition(_nodeCount - 1);
    }
    for (int q = 1; q < _nodeCount; ++q) {
        const float end = GetNodePercent(q);
        if (end < percent) {
            continue;
        }
        const BezierSegment* segment = GetSegment(q - 1);
        if (segment == nullptr) {
            GetDebugTextStream() << "Something is Wrong! Bezier::GetPointAt\n";
            continue;
        }
        const float start = GetNodePercent(q - 1);
        // With nodes at 0.25 and 1, a percent of 0.4 gives (0.4 - 0.25) / 0.75 = 0.2 of the
        // segment. Two nodes with the same percent would divide by zero, so the start is taken.
        const float s = end == start ? 0.0f : (percent - start) / (end - start);
        if (segment->GetType() == 2) {
            const VECTOR3& a = *GetNodePosition(q - 1);
            const VECTOR3& b = *GetNodePosition(q);
            return a + (b - a) * s;
        }
        if (segment->GetType() == 3) {
            return segment->GetPointAt(s);
        }
        GetDebugTextStream() << " HEEEEEEEEEEELP!!!!  Bezier::GetPointAt  \n";
        return VECTOR3();
    }
    // Reached, for example, by a curve of one node and a percent between 0 and 1: the loop does
    // not run and the only node is the answer.
    return *GetNodePosition(_nodeCount - 1);
}

// Turns a direction into degrees. (1, 0) gives 90, (0, 1) gives 180 and (-1, 0) gives 270, while
// (0, -1) gives 360 and not 0. The length must not be zero, which both callers test first.
float Bezier::prv_Heading(const VECTOR3& direction, float length) {
    // Rounding can push the quotient just past 1, where acos has no result, so it is clamped.
    const float c = std::clamp(-direction[1] / length, -1.0f, 1.0f);
    const float degrees = static_cast<float>(RadToDeg(std::acos(static_cast<double>(c))));
    return direction[0] > 0.0f ? degrees : 360.0f - degrees;
}

float Bezier::GetLineSegmentAngle(int i) const {
    const BezierSegment* segment = GetSegment(i);
    if (segment == nullptr || segment->GetLength() == 0.0f) {
        return 0.0f;
    }
    return prv_Heading(*GetNodePosition(i + 1) - *GetNodePosition(i), segment->GetLength());
}

// A straight segment has one angle throughout. On a curved one the angle is that of the line
// between the samples on either side of the place asked for.
float Bezier::GetAngleAt(float percent) const {
    int index = 0;
    const float local = GetLocalPercent(percent, index);
    const BezierSegment* segment = GetSegment(index);
    if (segment == nullptr) {
        return 0.0f;
    }
    if (!segment->IsCurved()) {
        return GetLineSegmentAngle(index);
    }
    const int last = segment->GetSampleCount() - 1;
    if (last < 1) {
        return 0.0f;
    }
    // The local value is the curve parameter, so it maps onto sample indexes 0..last.
    const int b = static_cast<int>(local * static_cast<float>(last));
    // With last = 10 and a local value of 0.57, b is 5 and the direction runs from sample 4 to
    // sample 6. At the two ends there is no sample on one side, so the outermost pair is used.
    int from = b - 1;
    int to = b + 1;
    if (b <= 0) {
        from = 0;
        to = 1;
    } else if (b >= last) {
        from = last - 1;
        to = last;
    }
    const VECTOR3 direction = segment->GetSampleAt(to) - segment->GetSampleAt(from);
    const float length = ::GetLength(direction);
    return length == 0.0f ? 0.0f : prv_Heading(direction, length);
}

// The search stops at the first segment ending at or past the percent, so an inner node reports
// the angle at which the path arrives, not the one at which it leaves. A node that does not exist
// has percent -1 and gives the angle at the start of the curve.
float Bezier::GetAngleAtNode(int i) const { return GetAngleAt(GetNodePercent(i)); }

// Gives the segment that holds the percent and the place within it. For a straight segment that
// place is a share of its length; for a curved one it is the curve parameter, which is what
// AddNodeAt and GetAngleAt need. A percent out of range gives the start of segment 0.
float Bezier::GetLocalPercent(float percent, int& segment) const {
    if (percent < 0.0f || percent > 1.0f) {
        GetDebugTextStream() << percent << " Percent outside of range1\n";
        segment = 0;
        return 0.0f;
    }
    for (int q = 1; q < _nodeCount; ++q) {
        const float end = GetNodePercent(q);
        if (end < percent) {
            continue;
        }
        const float start = GetNodePercent(q - 1);
        const float s = end == start ? 0.0f : (percent - start) / (end - start);
        segment = q - 1;
        const BezierSegment* part = GetSegment(q - 1);
        if (part != nullptr && part->IsCurved()) {
            // The parameter generally differs from the share of length, because equal steps of the
            // parameter do not cover equal distances.
            float parameter = s;
            part->GetPointAt(s, &parameter);
            return parameter;
        }
        return s;
    }
    // Reached when the curve has fewer than two nodes. The index is then 0, for which GetSegment
    // returns null, so callers must test the segment.
    segment = GetNodeIndexAtPercent(1.0f) - 1;
    return 1.0f;
}

int Bezier::GetNodeIndexAtPercent(float percent) const {
    int index = _nodeCount;
    for (int i = 0; i < _nodeCount; ++i) {
        if (GetNodePercent(i) >= percent) {
            index = i;
            break;
        }
    }
    // Node 0 is reported as 1, so that the result names the end of a segment and the result less
    // one names the segment itself. SplitAt relies on this. When no node reaches the percent, the
    // result is the node count.
    return index == 0 ? 1 : index;
}

int Bezier::AddToExtents(Extents& extents) const {
    // Only the nodes widen the extents. Handles, and the stretch of a curve that swings out beyond
    // its nodes, do not count.
    for (int i = 0; i < _nodeCount; ++i) {
        if (const VECTOR3* p = GetNodePosition(i)) {
            extents.Add(*p);
        }
    }
    return _nodeCount;
}

// ---- nearest points and crossings

VECTOR3 Bezier::GetNearestPoint(const VECTOR3& point) const {
    const VECTOR3* first = GetNodePosition(0);
    if (first == nullptr) {
        return VECTOR3();
    }
    VECTOR3 best = *first;
    float bestDistance = ::GetLength(point - best);
    auto consider = [&](const VECTOR3& candidate) {
        const float distance = ::GetLength(point - candidate);
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    };
    for (int i = 0; i < _nodeCount - 1; ++i) {
        const BezierSegment* segment = GetSegment(i);
        if (segment == nullptr) {
            continue;
        }
        if (segment->IsCurved()) {
            consider(segment->GetNearestSample(point));
        } else {
            const VECTOR3& a = *GetNodePosition(i);
            const VECTOR3& b = *GetNodePosition(i + 1);
            const float dx = b[0] - a[0];
            const float dy = b[1] - a[1];
            const float chord = dx * dx + dy * dy;
            // Projects the point onto the line through a and b using x and y alone. For a = (0,
            // 0), b = (10, 0) and the point (3, 4), t is 30 / 100 = 0.3 and the candidate is (3,
            // 0). The clamp then keeps it between the two nodes.
            float t = chord == 0.0f ? 0.0f : ((point[0] - a[0]) * dx + (point[1] - a[1]) * dy) / chord;
            t = std::clamp(t, 0.0f, 1.0f);
            consider(a + (b - a) * t);
        }
    }
    consider(*GetNodePosition(_nodeCount - 1));
    return best;
}

// Runs the same search as GetNearestPoint but keeps the place along the path. r is the share of
// the winning segment's length, and it is spread between the percents of the segment's two nodes,
// so those have to be up to date. An empty curve gives 0.
float Bezier::GetNearestPercent(const VECTOR3& point) const {
    const VECTOR3* first = GetNodePosition(0);
    if (first == nullptr) {
        return 0.0f;
    }
    float bestDistance = ::GetLength(point - *first);
    float best = 0.0f;
    for (int i = 0; i < _nodeCount - 1; ++i) {
        const BezierSegment* segment = GetSegment(i);
        if (segment == nullptr) {
            continue;
        }
        VECTOR3 candidate;
        float r = 0.0f;
        if (segment->IsCurved()) {
            int index = 0;
            candidate = segment->GetNearestSample(point, &index);
            // The share of the segment's length up to that sample: percents run along
            // the length, which the samples do not divide evenly.
            r = segment->GetLength() > 0.0f ? segment->GetLengthToSample(index) / segment->GetLength() : 0.0f;
        } else {
            const VECTOR3& a = *GetNodePosition(i);
            const VECTOR3& b = *GetNodePosition(i + 1);
            const float dx = b[0] - a[0];
            const float dy = b[1] - a[1];
            const float chord = dx * dx + dy * dy;
            float t = chord == 0.0f ? 0.0f : ((point[0] - a[0]) * dx + (point[1] - a[1]) * dy) / chord;
            t = std::clamp(t, 0.0f, 1.0f);
            candidate = a + (b - a) * t;
            const float length = ::GetLength(b - a);
            r = length > 0.0f ? ::GetLength(candidate - a) / length : 0.0f;
        }
        const float distance = ::GetLength(point - candidate);
        if (distance < bestDistance) {
            bestDistance = distance;
            const float start = GetNodePercent(i);
            // Between nodes at 0.25 and 0.75, a share of 0.5 gives 0.25 + 0.5 * 0.5 = 0.5.
            best = start + (GetNodePercent(i + 1) - start) * r;
        }
    }
    GetDebugTextStream() << best << " percent\n";
    return best;
}

namespace {

// The part of a segment's crossing with the line `axis = value` that its two nodes
// decide: out of range, through the start node (a turning point there is no
// crossing; otherwise the crossing is the node, `other` its other coordinate), or
// through the end node (left to the next segment). Empty when the segment's
// inside decides.
std::optional<bool> BezierCrossingAtNodes(const Bezier& curve, int i, int axis, float value, float e, float& other,
                                          bool& vertex) {
    const VECTOR3& a = *curve.GetNodePosition(i);
    const VECTOR3& b = *curve.GetNodePosition(i + 1);
    if (value < std::min(a[axis], b[axis]) - e || value > std::max(a[axis], b[axis]) + e) {
        return false;
    }
    if (std::fabs(a[axis] - value) <= e) {
        // The node before the first is taken as the last but one, which treats the curve as
        // closed: there the last node lies on the first, so the one ahead of it is the real
        // neighbour.
        const VECTOR3& p = *curve.GetNodePosition(i == 0 ? curve.GetNodeCount() - 2 : i - 1);
        // With the line at 5, a node at 5 between neighbours at 7 and 8 only touches it from above
        // and is passed over. With neighbours at 3 and 8 the path goes through, and the node
        // counts.
        if (a[axis] < p[axis] - e && a[axis] < b[axis] - e) {
            return false;
        }
        if (a[axis] > p[axis] + e && a[axis] > b[axis] + e) {
            return false;
        }
        other = a[1 - axis];
        vertex = true;
        return true;
    }
    // The next segment sees this node as its start and decides there, so a corner is not counted
    // twice.
    if (std::fabs(b[axis] - value) <= e) {
        return false;
    }
    return std::nullopt;
}

}  // namespace

bool Bezier::IsXOnSegment(int i, float x, float& y, bool& vertex, float tolerance) const {
    return IsOnSegment(i, 0, x, y, tolerance, vertex);
}

bool Bezier::IsYOnSegment(int i, float y, float& x, bool& vertex, float tolerance) const {
    return IsOnSegment(i, 1, y, x, tolerance, vertex);
}

// Tests the straight line between the two nodes, also for a curved segment. An axis of 0 fixes x
// and finds y, and 1 does the reverse. The coordinate is written only when the result is true.
bool Bezier::IsOnSegment(int i, int axis, float value, float& coordinate, float e, bool& vertex) const {
    vertex = false;
    if (axis != 0 && axis != 1) {
        return false;
    }
    if (_nodeCount < 2 || !prv_IsValidSegment(i)) {
        wxLogError("Bezier::IsOnSegment: segment %i is outside this Bezier of %i nodes.", i, _nodeCount);
        return false;
    }
    if (const std::optional<bool> decided = BezierCrossingAtNodes(*this, i, axis, value, e, coordinate, vertex)) {
        return *decided;
    }
    // Past the nodes' test, value lies strictly inside the segment's span along the axis.
    const int other = 1 - axis;
    const VECTOR3& a = *GetNodePosition(i);
    const VECTOR3& b = *GetNodePosition(i + 1);
    const float along = b[axis] - a[axis];
    if (along == 0.0f) {
        return false;
    }
    // For a = (0, 0) and b = (10, 20), the line x = 5 meets the segment at 0 + 20 / 10 * 5 = 10.
    const float crossing = a[other] + (b[other] - a[other]) / along * (value - a[axis]);
    // Kept within the segment, which rounding could otherwise push it out of and lose.
    coordinate = std::clamp(crossing, std::min(a[other], b[other]), std::max(a[other], b[other]));
    return true;
}

// Returns the crossings in ascending order. The map sorts them and keeps equal coordinates once,
// with the vertex mark of the segment tested last.
std::shared_ptr<std::vector<float>> Bezier::GetIntersections(int axis, float value, float tolerance) const {
    std::map<float, bool> crossings;
    for (int i = 0; i < _nodeCount - 1; ++i) {
        float coordinate = 0.0f;
        bool vertex = false;
        if (IsOnSegment(i, axis, value, coordinate, tolerance, vertex)) {
            crossings[coordinate] = vertex;
        }
    }
    if (crossings.size() > 2) {
        // Two neighbouring crossings both through nodes are one pass through a corner.
        auto a = crossings.begin();
        auto b = std::next(a);
        // The last crossing is not erased, so the far edge stays. Crossings at 1 and 2 through
        // nodes, then one at 5, become 1 and 5. Erasing moves b on while a stays, so a longer run
        // shrinks to its first member.
        while (a != crossings.end() && b != crossings.end() && b != std::prev(crossings.end())) {
            if (a->second && b->second) {
                b = crossings.erase(b);
            } else {
                ++a;
                ++b;
            }
        }
    }
    auto result = std::make_shared<std::vector<float>>();
    result->reserve(crossings.size());
    for (const auto& entry : crossings) result->push_back(entry.first);
    return result;
}

// ---- editing

void Bezier::AddNode(const VECTOR3& position, int afterNode) {
    MoveChanges::Note();
    if (_parts.empty()) {
        if (afterNode == -1) {
            _parts.push_back(std::make_unique<BezierNode>(position));
            _nodeCount = 1;
        }
        return;
    }
    if (afterNode == -1) {
        afterNode = _nodeCount - 1;
    }
    if (GetNode(afterNode) == nullptr) {
        return;
    }
    const auto at = _parts.begin() + afterNode * 2 + 1;
    auto inserted = _parts.insert(at, std::make_unique<BezierSegment>(2));
    // After node 0 of N0 S N1 the list becomes N0 new-S new-N S N1, so the old segment now leads
    // away from the new node. The position is taken from the first insertion's result, because
    // inserting can move the list and leave the earlier iterator dangling.
    _parts.insert(inserted + 1, std::make_unique<BezierNode>(position));
    ++_nodeCount;
    RecalculateSegments();
}

void Bezier::AddNodeAt(float percent) {
    MoveChanges::Note();
    int s = 0;
    // For a curved segment t is the curve parameter, which the construction below needs; using the
    // share of length would cut the curve in another place.
    const float t = GetLocalPercent(percent, s);
    BezierSegment* segment = GetSegment(s);
    if (segment == nullptr) {
        return;
    }
    VECTOR3 position;
    auto after = std::make_unique<BezierSegment>(2);
    if (segment->GetType() == 2) {
        position = GetPointAt(percent);
    } else if (segment->GetType() == 3 && segment->GetControlPointCount() == 2) {
        // de Casteljau at the curve parameter keeps the old shape on both halves.
        const VECTOR3 p0 = *GetNodePosition(s);
        const VECTOR3 p1 = segment->GetControlPointAt(0);
        const VECTOR3 p2 = segment->GetControlPointAt(1);
        const VECTOR3 p3 = *GetNodePosition(s + 1);
        const VECTOR3 q0 = p0 + (p1 - p0) * t;
        const VECTOR3 q1 = p1 + (p2 - p1) * t;
        const VECTOR3 q2 = p2 + (p3 - p2) * t;
        const VECTOR3 r0 = q0 + (q1 - q0) * t;
        const VECTOR3 r1 = q1 + (q2 - q1) * t;
        // On one axis with points 0, 0, 10, 10 and t = 0.5, the q values are 0, 5, 10, the r
        // values 2.5 and 7.5, and the node lands on 5. The first half gets the handles 0 and 2.5,
        // the second 7.5 and 10.
        position = r0 + (r1 - r0) * t;
        segment->SetControlPoints(q0, r0);
        after->SetType(3);
        after->SetControlPoints(r1, q2);
    } else {
        wxLogError("Bezier::AddNodeAt: Bezier segment detected with wrong type=%i", segment->GetType());
        wxFAIL_MSG("Bezier::AddNodeAt: wrong segment type");
        return;
    }
    auto node = std::make_unique<BezierNode>(position);
    node->SetPercent(percent);
    // Index 2s + 2 is that of the segment's old end node. The new node and the segment after it go
    // in front of that, so the old segment object keeps the first half.
    const auto at = _parts.begin() + s * 2 + 2;
    auto inserted = _parts.insert(at, std::move(node));
    _parts.insert(inserted + 1, std::move(after));
    ++_nodeCount;
    const bool autoSmooth = _autoSmooth;
    // Smoothing would move the handles just worked out and change the shape, so it is off for this
    // one recalculation only.
    _autoSmooth = false;
    RecalculateSegments();
    _autoSmooth = autoSmooth;
}

bool Bezier::SplitSegment(int node) {
    MoveChanges::Note();
    if (GetNode(node) != nullptr && GetNode(node + 1) != nullptr) {
        // The mean of the two percents is the middle by length: between 0.2 and 0.6 the node goes
        // in at 0.4. The selection then rests on the first half, which keeps the old segment's
        // index.
        AddNodeAt((GetNodePercent(node) + GetNodePercent(node + 1)) / 2.0f);
        _selectedSegment = node;
        return true;
    }
    wxLogError("Bezier::SplitSegment(%i) segment + 1 does not exist.  requested segment cannot be split", node);
    return false;
}

// Cuts the curve in two: the returned curve holds the path up to the percent, and this one keeps
// the rest. At 1 or more the whole path goes to the result and this curve is left empty. When
// there is no segment to cut, the result is a default curve of two nodes.
std::shared_ptr<Bezier> Bezier::SplitAt(float percent) {
    MoveChanges::Note();
    auto first = std::make_shared<Bezier>(true);
    if (percent >= 1.0f) {
        *first = *this;
        DeleteAll();
        return first;
    }
    const int b = GetNodeIndexAtPercent(percent);
    if (GetSegment(b - 1) != nullptr) {
        const int oldCount = _nodeCount;
        // The new node gets index b, at place 2b in the list, because GetLocalPercent and
        // GetNodeIndexAtPercent both stop at the first later node at or past the percent.
        AddNodeAt(percent);
        PartList list;
        // Moves b nodes and b segments out. The empty pointers they leave behind are erased next,
        // and the new node becomes the front of this curve.
        for (int k = 0; k < 2 * b; ++k) list.push_back(std::move(_parts[k]));
        _parts.erase(_parts.begin(), _parts.begin() + 2 * b);
        // Both curves need the cut as their own end, so the first one gets a copy of it.
        list.push_back(std::make_unique<BezierNode>(*_parts.front()->AsNode()));
        // Three nodes at 0, 0.5 and 1 cut at 0.75 give b = 2. The insertion makes four nodes; the
        // first curve takes two and a copy, and 3 + 1 - 2 = 2 stay here.
        _nodeCount = oldCount + 1 - b;
        // Has to come before SetParts, which recalculates at once and would otherwise smooth the
        // handles that AddNodeAt worked out.
        first->SetAutoSmooth(false);
        first->SetParts(std::move(list));
        RecalculateSegments();
    }
    return first;
}

void Bezier::DeleteNode(int i) {
    MoveChanges::Note();
    // A curve is not cut down below two nodes, so at least one segment remains.
    if (GetNode(i) == nullptr || _nodeCount <= 2) {
        return;
    }
    // The last node goes together with the segment before it, any other with the segment after it.
    // Removing node 1 of three takes away parts 2 and 3, and segment 0 then leads straight on to
    // the old node 2. Either way nodes and segments still take turns.
    if (i == _nodeCount - 1) {
        _parts.erase(_parts.begin() + 2 * i - 1, _parts.begin() + 2 * i + 1);
    } else {
        _parts.erase(_parts.begin() + 2 * i, _parts.begin() + 2 * i + 2);
    }
    --_nodeCount;
    if (_selectedSegment > 0) {
        --_selectedSegment;
    }
    RecalculateSegments();
}

// Moves a node to (x, y) with z set to 0. If node 0 or 1 is missing, the whole curve is replaced
// by the default one first; any other missing node leaves it alone. With recalculate at 0 the
// samples, lengths and percents stay those of the old shape, and the caller has to refresh them.
void Bezier::MoveNode(float x, float y, int i, int recalculate) {
    MoveChanges::Note();
    if (GetNode(i) == nullptr) {
        if (i != 0 && i != 1) {
            wxLogError("Bezier::MoveNode node at position %i can't be found, leaving.", i);
            return;
        }
        wxLogError("Bezier::MoveNode node at position %i can't be found, creating.", i);
        DeleteAll();
        AddDefaultNodes();
    }
    BezierNode* node = GetNode(i);
    const VECTOR3 offset = VECTOR3(x, y, 0.0f) - node->GetPosition();
    node->GetPosition() += offset;
    // The handles on both sides travel with the node so that they keep their shape.
    if (BezierSegment* after = GetSegment(i); after != nullptr && after->GetControlPointCount() == 2) {
        after->GetControlPoints()[0] += offset;
    }
    if (BezierSegment* before = GetSegment(i - 1); before != nullptr && before->GetControlPointCount() == 2) {
        before->GetControlPoints()[1] += offset;
    }
    if (recalculate != 0) {
        RecalculateSegments();
    }
}

// The conversion to int picks the other overload; passing the bool on would call this method again
// without end.
void Bezier::MoveNode(float x, float y, int i, bool recalculate) { MoveNode(x, y, i, recalculate ? 1 : 0); }

// Moves handle c of segment s in x and y: 0 is the handle at the segment's start node, 1 the one
// at its end. Samples and lengths are not refreshed here, which lets AutoSmooth move many handles
// before one recalculation.
void Bezier::MoveControlPoint(const VECTOR2& position, int s, int c) {
    MoveChanges::Note();
    BezierSegment* segment = GetSegment(s);
    if (segment == nullptr || (c != 0 && c != 1) || c >= segment->GetControlPointCount()) {
        return;
    }
    VECTOR3& moved = segment->GetControlPoints()[c];
    moved[0] = position[0];
    moved[1] = position[1];
    const int neighbourIndex = c == 0 ? s - 1 : s + 1;
    const BezierNode* shared = GetNode(c == 0 ? s : s + 1);
    BezierSegment* neighbour = GetSegment(neighbourIndex);
    if (neighbour == nullptr || !neighbour->IsCurved() || neighbour->GetControlPointCount() != 2 || shared == nullptr ||
        !shared->IsSmooth()) {
        return;
    }
    const VECTOR3& node = shared->GetPosition();
    // At a smooth node the handle across it is mirrored so that the path runs through without a
    // kink. With the node at (5, 5) and the handle at (7, 6), the other one goes to (3, 4).
    neighbour->GetControlPoints()[1 - c] = node + (node - moved);
}

void Bezier::SetSegmentTypeAfter(int type, int a) {
    MoveChanges::Note();
    if (a == -1) {
        a = _selectedSegment;
    }
    BezierSegment* segment = GetSegment(a);
    if (segment == nullptr || (type != 2 && type != 3)) {
        return;
    }
    if (type == 2) {
        // A straight segment must have no handles and a curved one exactly two, which is the rule
        // prv_HasNodeSegmentShape checks.
        segment->ClearControlPoints();
    } else if (segment->GetControlPointCount() != 2) {
        const VECTOR3 p0 = *GetNodePosition(a);
        const VECTOR3 p1 = *GetNodePosition(a + 1);
        // New handles are a third of the chord long and turned 45 degrees away from it, one
        // forward from the start and one back from the end. On a chord of length 10 each is 3.3
        // long, and the curve bends visibly instead of lying on the line.
        const VECTOR2 r = RotateDegrees(VECTOR2(p1 - p0) * 0.33f, 45.0);
        segment->SetControlPoints(p0 + r, p1 - VECTOR3(r));
        if (a > 0 && GetSegmentType(a - 1) == 3) {
            // The handle already stands there; the call is made for its other effect, which is to
            // line up the previous segment's handle when the shared node is smooth.
            MoveControlPoint(VECTOR2(p0 + r), a, 0);
        }
    }
    segment->SetType(type);
    // Only this segment is measured again, but its new length shifts the share of every inner
    // node, so all percents follow.
    BezierMathForSegmentAfterNode(a);
    UpdateNodePercents();
}

void Bezier::SetAllSegmentTypes(int type) {
    MoveChanges::Note();
    for (int i = 0; i < _nodeCount - 1; ++i) SetSegmentTypeAfter(type, i);
    RecalculateSegments();
}

void Bezier::Flip(int axis, std::optional<VECTOR3> centre) {
    MoveChanges::Note();
    if (axis < 0 || axis > 2) {
        return;
    }
    float c = 0.0f;
    if (centre.has_value()) {
        c = (*centre)[axis];
    } else {
        Extents extents;
        AddToExtents(extents);
        c = extents.GetCentre()[axis];
    }
    for (int i = 0; i < _nodeCount; ++i) {
        BezierNode* node = GetNode(i);
        if (node == nullptr) {
            continue;
        }
        // Mirrors the value about c: with c = 5, a node at 2 goes to 8. Without a given centre, c
        // is the middle of the nodes' extents, so the nodes stay within the same span.
        node->GetPosition()[axis] = 2.0f * c - node->GetPosition()[axis];
        // Each segment is mirrored together with its start node, so its handles are flipped once.
        // The last node has no segment after it.
        if (BezierSegment* segment = GetSegment(i)) {
            segment->FlipControlPoints(axis, c);
        }
    }
    RecalculateSegments();
}

void Bezier::SetNodes(int count, const std::vector<VECTOR3>& points) {
    MoveChanges::Note();
    DeleteAll();
    // A count beyond the points given is cut to their number and a negative one becomes 0, so the
    // loop cannot read past the end.
    count = std::clamp(count, 0, static_cast<int>(points.size()));
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            _parts.push_back(std::make_unique<BezierSegment>(2));
        }
        _parts.push_back(std::make_unique<BezierNode>(points[i]));
    }
    _nodeCount = count;
    RecalculateSegments();
}

void Bezier::SetParts(PartList parts) {
    MoveChanges::Note();
    // Checked before anything is replaced. The list was passed by value, so a refused one is
    // destroyed with its parts.
    if (!prv_HasNodeSegmentShape(parts)) {
        wxLogError("Bezier::SetParts: the parts are not nodes and segments in turn; the curve is left as it was.");
        return;
    }
    _parts = std::move(parts);
    // A list of n nodes has 2n - 1 parts: five parts give (5 + 1) / 2 = 3, and an empty list gives
    // 1 / 2 = 0.
    _nodeCount = static_cast<int>((_parts.size() + 1) / 2);
    RecalculateSegments();
}

void Bezier::DeleteAll() {
    MoveChanges::Note();
    // The list and the count must change together, as GetNode and GetSegment test their index
    // against the count. Colours, display mode and selection are left alone.
    _parts.clear();
    _nodeCount = 0;
}

// The order matters: smoothing moves handles, the samples and lengths follow from the handles, and
// the percents follow from the lengths. Every step reads what the one before it wrote.
void Bezier::RecalculateSegments() {
    MoveChanges::Note();
    if (_nodeCount < 2) {
        return;
    }
    if (_autoSmooth) {
        AutoSmooth();
    }
    for (int i = 0; i < _nodeCount - 1; ++i) BezierMathForSegmentAfterNode(i);
    UpdateNodePercents();
}

void Bezier::UpdateNodePercents() {
    MoveChanges::Note();
    if (_nodeCount < 1) {
        return;
    }
    const float total = GetLength();
    GetNode(0)->SetPercent(0.0f);
    float sum = 0.0f;
    for (int k = 0; k <= _nodeCount - 3; ++k) {
        sum += std::max(GetSegmentLength(k), 0.0f);
        if (BezierNode* node = GetNode(k + 1)) {
            // Segments of length 3, 1 and 4 put the inner nodes at 3 / 8 = 0.375 and 4 / 8 = 0.5.
            // When all nodes coincide the total is 0, and the inner nodes get 1 instead of a
            // division by zero.
            node->SetPercent(total == 0.0f ? 1.0f : sum / total);
        }
    }
    if (_nodeCount > 1) {
        // Set outright, as a running sum of rounded lengths could end slightly off 1.
        GetNode(_nodeCount - 1)->SetPercent(1.0f);
    }
}

// Places the handles at each inner node on a line through it that runs parallel to the one joining
// its two neighbours. With fewer than three nodes there is no inner node, and handles stay where
// they were put.
void Bezier::AutoSmooth() {
    MoveChanges::Note();
    if (_nodeCount < 3) {
        return;
    }
    const int n = _nodeCount;
    for (int i = 0; i <= n - 3; ++i) {
        const VECTOR3 p0 = *GetNodePosition(i);
        const VECTOR3 p1 = *GetNodePosition(i + 1);
        const VECTOR3 p2 = *GetNodePosition(i + 2);
        // Must come before the moves below, because MoveControlPoint mirrors a handle into the
        // next segment only at a smooth node.
        GetNode(i + 1)->SetSmooth(true);
        const float chord = ::GetLength(p2 - p0);
        // Makes each handle a quarter of the mean distance to the two neighbours. For (0, 0), (3,
        // 4), (6, 0) both distances are 5 and the chord is 6, so k is 5 / 24 and the handles lie
        // 1.25 to each side, at (1.75, 4) and (4.25, 4).
        const float k = chord == 0.0f ? 0.0f : ((::GetLength(p1 - p0) + ::GetLength(p1 - p2)) / 2.0f) / (4.0f * chord);
        const bool thisCurved = GetSegmentType(i) == 3;
        const bool nextCurved = GetSegmentType(i + 1) == 3;
        if (!thisCurved) {
            if (nextCurved) {
                MoveControlPoint(VECTOR2(p1 + (p2 - p0) * k), i + 1, 0);
            }
            // A straight segment has no handles to set. The loop goes on to the next node, unless
            // this is the last round and the final segment still needs its end handle.
            if (!(i == n - 3 && nextCurved)) {
                continue;
            }
        } else {
            const VECTOR3 w = p1 + (p0 - p2) * k;
            MoveControlPoint(VECTOR2(w), i, 1);
            if (i == 0) {
                // The first node has no neighbour before it to give a direction, so its handle
                // goes halfway towards the segment's other handle.
                MoveControlPoint(VECTOR2(p0 + (w - p0) * 0.5f), 0, 0);
            }
        }
        if (i == n - 3 && nextCurved) {
            const BezierSegment* last = GetSegment(i + 1);
            // Read only now, after the moves above have put this handle in place; the end handle
            // is then set halfway between it and the last node.
            const VECTOR3 c0 = last->GetControlPointAt(0);
            MoveControlPoint(VECTOR2(p2 + (c0 - p2) * 0.5f), i + 1, 1);
        }
    }
}

void Bezier::BezierMathForSegmentAfterNode(int i) {
    MoveChanges::Note();
    BezierSegment* segment = GetSegment(i);
    if (segment == nullptr) {
        wxLogDebug("Bezier::BezierMathForSegmentAfterNode() SEGMENT NULL");
        return;
    }
    // Samples and length are cleared first, so that the early ways out below do not leave those of
    // the old shape behind.
    segment->ClearSamples();
    segment->SetLength(0.0f);
    const VECTOR3 p0 = *GetNodePosition(i);
    const VECTOR3 p3 = *GetNodePosition(i + 1);
    const int points = segment->GetControlPointCount();
    // Coinciding end nodes count as a segment of no length, even when its handles reach out. A
    // curved one still gets its full number of samples, so code that indexes them keeps working.
    if (p0 == p3) {
        if (segment->IsCurved()) {
            segment->SetSamples(std::vector<VECTOR3>(BezierSegment::kSamples, p0));
        }
        segment->SetLength(0.0f);
        return;
    }
    if (points == 0) {
        segment->SetLength(::GetLength(p3 - p0));
        return;
    }
    if (points != 2) {
        GetDebugTextStream() << "Bezier::BezierMathForSegmentAfterNode switch defaulted\n";
        return;
    }
    const VECTOR3 p1 = segment->GetControlPointAt(0);
    const VECTOR3 p2 = segment->GetControlPointAt(1);
    std::vector<VECTOR3> samples(BezierSegment::kSamples);
    for (int j = 0; j < BezierSegment::kSamples; ++j) {
        // Sample 0 is the start node and the last sample the end node.
        const float t = static_cast<float>(j) / static_cast<float>(BezierSegment::kSamples - 1);
        const float u = 1.0f - t;
        // The cubic Bezier weights, which add up to 1 for any t. At t = 0.5 they are 1/8, 3/8, 3/8
        // and 1/8.
        samples[j] = p0 * (u * u * u) + p1 * (3.0f * t * u * u) + p2 * (3.0f * t * t * u) + p3 * (t * t * t);
    }
    segment->SetSamples(std::move(samples));
}

// ---- picked handles

void Bezier::MovePickedPoint(int /*nameCount*/, const std::vector<unsigned int>& names, const VECTOR3& point,
                             bool recalculate) {
    MoveChanges::Note();
    // The first name tells the kind of thing picked: 0 is a node, followed by its index, and 1 is
    // a handle, followed by its segment and its number there. Lists too short for their kind are
    // ignored.
    if (names.size() >= 2 && names[0] == 0) {
        MoveNode(point[0], point[1], static_cast<int>(names[1]), recalculate);
    } else if (names.size() >= 3 && names[0] == 1) {
        // Stays off from here on. With smoothing left on, the recalculation would put the dragged
        // handle back in its computed place.
        _autoSmooth = false;
        MoveControlPoint(VECTOR2(point), static_cast<int>(names[1]), static_cast<int>(names[2]));
        if (recalculate) {
            RecalculateSegments();
        }
    }
}

void Bezier::HandlePickClick(int /*nameCount*/, const std::vector<unsigned int>& names, const VECTOR3& point) {
    HandlePickClick(names, point, cdz::HeldModifierKeys());
}

void Bezier::HandlePickClick(const std::vector<unsigned int>& names, const VECTOR3& point, int modifiers) {
    MoveChanges::Note();
    // Here a first name of 3 stands for a segment. With Alt held, among other keys or alone, a
    // node is added at the nearest place on the curve before the segment is selected.
    if (names.size() >= 2 && names[0] == 3) {
        if ((modifiers & wxMOD_ALT) != 0) {
            AddNodeAt(GetNearestPercent(point));
        }
        _selectedSegment = static_cast<int>(names[1]);
    } else if (names.size() >= 3 && names[0] == 1) {
        // Handle 0 belongs to the segment's start node and handle 1 to its end node, so handle 1
        // of segment 2 means node 3.
        const int node = static_cast<int>(names[1]) + (names[2] == 1 ? 1 : 0);
        if (BezierNode* n = GetNode(node)) {
            // Only Control by itself makes the node a corner; any other combination, Control with
            // Shift included, makes it smooth.
            n->SetSmooth(modifiers != wxMOD_CONTROL);
        }
    }
}

// ---- JSON and archives

void Bezier::EmitJson(JsonValue& parent) const {
    // A single straight move is written as its type alone, without coordinates, so whoever reads
    // it back must take the two nodes from elsewhere.
    if (_nodeCount == 2 && GetSegmentType(0) == 2) {
        parent["path"] = JsonValue{{"type", "line"}};
        return;
    }
    JsonValue object;
    object["type"] = "bezier";
    JsonValue segments = JsonValue::array();
    const BezierNode* start = nullptr;
    const char* pendingType = "line";
    const std::vector<VECTOR3>* controlPoints = nullptr;
    // Walks the parts and remembers the last node and the segment after it; each further node
    // completes one entry. Inner nodes are therefore written twice, as the end of one segment and
    // the start of the next.
    for (const auto& part : _parts) {
        if (const BezierNode* node = part->AsNode()) {
            if (start == nullptr) {
                start = node;
                continue;
            }
            JsonValue nodes = JsonValue::array();
            // Coordinates are written ten times larger than they are held, and prv_ReadJsonPoint
            // divides by ten again.
            nodes.push_back((start->GetPosition() * 10.0f).EmitJson(false));
            if (controlPoints != nullptr) {
                for (const VECTOR3& p : *controlPoints) nodes.push_back((p * 10.0f).EmitJson(false));
            }
            nodes.push_back((node->GetPosition() * 10.0f).EmitJson(false));
            segments.push_back(JsonValue{{"type", pendingType}, {"nodes", std::move(nodes)}});
            start = node;
            controlPoints = nullptr;
        } else if (const BezierSegment* segment = part->AsSegment()) {
            if (segment->IsCurved()) {
                pendingType = "bezier";
                controlPoints = &segment->GetControlPoints();
            } else {
                pendingType = "line";
                controlPoints = nullptr;
            }
        } else {
            wxLogStatus("Bezier::EmitJson type: defaulted");
        }
    }
    object["segments"] = std::move(segments);
    // Handles the user placed by hand: a reader that smooths the curve would move them.
    if (!_autoSmooth) {
        object["autoSmooth"] = false;
    }
    parent["path"] = std::move(object);
}

// [25, 40] gives (2.5, 4) with z at 0. Further elements are ignored, and on failure the point is
// left untouched.
bool Bezier::prv_ReadJsonPoint(const JsonValue& value, VECTOR3& point) {
    if (!value.is_array() || value.size() < 2 || !value[0].is_number() || !value[1].is_number()) {
        return false;
    }
    point.Set(static_cast<float>(value[0].get<double>() / 10.0), static_cast<float>(value[1].get<double>() / 10.0),
              0.0f);
    return true;
}

bool Bezier::ConvertJson(const JsonValue& path) {
    if (!path.is_object()) {
        wxLogError("Bezier::ConvertJson: the path is not an object; the curve is left as it was.");
        return false;
    }
    // Parts are gathered here and replace the curve's own only after every segment has been read,
    // so that a bad entry changes nothing. A path without "segments" is accepted and leaves the
    // curve with no parts.
    PartList parts;
    if (path.contains("segments")) {
        const JsonValue& segments = path["segments"];
        if (!segments.is_array()) {
            wxLogError("Bezier::ConvertJson: \"segments\" is not an array; the curve is left as it was.");
            return false;
        }
        for (std::size_t k = 0; k < segments.size(); ++k) {
            const JsonValue& element = segments[k];
            // Any other type, or none at all, is read as a curved segment and needs four points.
            const bool isLine = element.is_object() && element.contains("type") && element["type"].is_string() &&
                                element["type"].get<std::string>() == "line";
            const std::size_t needed = isLine ? 2 : 4;
            if (!element.is_object() || !element.contains("nodes") || !element["nodes"].is_array() ||
                element["nodes"].size() < needed) {
                wxLogError("Bezier::ConvertJson: segment %d needs %d points in \"nodes\"; the curve is left as it was.",
                           static_cast<int>(k), static_cast<int>(needed));
                return false;
            }
            const JsonValue& nodes = element["nodes"];
            VECTOR3 start;
            VECTOR3 first;
            VECTOR3 second;
            VECTOR3 end;
            // The end is the last point of the list, whatever its length, while the handles are
            // the second and third.
            if (!prv_ReadJsonPoint(nodes[0], start) || !prv_ReadJsonPoint(nodes[nodes.size() - 1], end) ||
                (!isLine && (!prv_ReadJsonPoint(nodes[1], first) || !prv_ReadJsonPoint(nodes[2], second)))) {
                wxLogError(
                    "Bezier::ConvertJson: segment %d holds a point that is not a pair of numbers; the curve is left "
                    "as it was.",
                    static_cast<int>(k));
                return false;
            }
            parts.push_back(std::make_unique<BezierNode>(start));
            auto segment = std::make_unique<BezierSegment>(isLine ? 2 : 3);
            if (!isLine) {
                segment->SetControlPoints(first, second);
            }
            parts.push_back(std::move(segment));
            // Only the last segment adds its end node, since the start of the following one stands
            // for it elsewhere. Two segments thus give five parts and three nodes.
            if (k + 1 == segments.size()) {
                parts.push_back(std::make_unique<BezierNode>(end));
            }
        }
    }
    // A curve written without the member (as older files are) is smoothed as it always was.
    const auto autoSmooth = path.find("autoSmooth");
    // Must be set before the recalculation below, which would otherwise smooth by the old setting.
    // Only a plain false turns smoothing off.
    _autoSmooth = autoSmooth == path.end() || !autoSmooth->is_boolean() || autoSmooth->get<bool>();
    _parts = std::move(parts);
    _nodeCount = static_cast<int>((_parts.size() + 1) / 2);
    RecalculateSegments();
    return true;
}

// Accepts an empty list or an odd number of parts with nodes at the even places. The entries must
// not be null, as they are called without a test.
bool Bezier::prv_HasNodeSegmentShape(const PartList& parts) {
    if (parts.empty()) {
        return true;
    }
    if (parts.size() % 2 == 0) {
        return false;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i % 2 == 0) {
            if (parts[i]->AsNode() == nullptr) {
                return false;
            }
            continue;
        }
        const BezierSegment* segment = parts[i]->AsSegment();
        // The handle count has to fit the type, because other methods take two handles for granted
        // on a curved segment and measure one without handles as a straight line.
        if (segment == nullptr || segment->GetControlPointCount() != (segment->IsCurved() ? 2 : 0)) {
            return false;
        }
    }
    return true;
}

template <class Archive>
void Bezier::save(Archive& ar, const unsigned int /*version*/) const {
    // The order here is the record format: the smoothing flag, the number of parts, then a type
    // ahead of each part. load reads in the same order, so a change to one needs the same change
    // in the other.
    ar << _autoSmooth;
    const int count = static_cast<int>(_parts.size());
    ar << count;
    for (const auto& part : _parts) {
        const int type = part->GetType();
        ar << type;
        if (const BezierNode* node = part->AsNode(); node != nullptr && type == 1) {
            ar << *node;
        } else if (const BezierSegment* segment = part->AsSegment(); segment != nullptr && (type == 2 || type == 3)) {
            ar << *segment;
        } else {
            wxLogStatus("Bezier::save type: defaulted");
        }
    }
}

template <class Archive>
void Bezier::load(Archive& ar, const unsigned int /*version*/) {
    bool autoSmooth = true;
    int count = 0;
    ar >> autoSmooth;
    ar >> count;
    // The limit is checked before the count is used for any size or loop.
    cdz::files::CheckLimit(count, 0, cdz::files::ArchiveLimits::kMostCurveParts, "parts of a curve");
    // Read into a list of our own, so that a damaged record leaves this curve untouched.
    PartList parts;
    // A damaged count must not reserve the memory before the records prove it: the parts
    // beyond the first 64 are made alone.
    const std::size_t room = static_cast<std::size_t>(std::min(count, 64));
    parts.reserve(room);
    // The parts go in this curve's own block when it was made with room for them.
    const bool ownRoom = _block != nullptr && _block->HasRoomFor((room + 1) / 2, room / 2);
    // Nothing is allocated when the curve's own block serves or when there are no parts. In the
    // latter case block may be null, but the loop that uses it does not run.
    BezierPartBlockHold hold(room > 0 && !ownRoom ? BezierPartBlock::Make((room + 1) / 2, room / 2) : nullptr);
    BezierPartBlock* const block = ownRoom ? _block : hold.block;
    for (int i = 0; i < count; ++i) {
        int type = 0;
        ar >> type;
        if (type == 1) {
            // The part is made empty and put in the list before it is read, so a failure while
            // reading still destroys it properly.
            parts.push_back(block->MakePart<BezierNode>());
            ar >> *parts.back()->AsNode();
        } else if (type == 2 || type == 3) {
            parts.push_back(block->MakePart<BezierSegment>(type));
            BezierSegment& segment = *parts.back()->AsSegment();
            ar >> segment;
            // The type is stored both ahead of the segment and within it; the handle check further
            // down depends on the one within.
            if (segment.GetType() != type) {
                throw std::runtime_error("Bezier::load: segment " + std::to_string(i) + " has two different types");
            }
        } else {
            wxLogWarning("Bezier::load type: defaulted");
        }
    }
    if (!prv_HasNodeSegmentShape(parts)) {
        throw std::runtime_error(
            "Bezier::load: the curve's parts are not nodes and segments in turn (a damaged or foreign record)");
    }
    // From here on nothing more is read, and the curve takes over the new parts. The old ones are
    // destroyed by the move and let go of their blocks.
    _autoSmooth = autoSmooth;
    _parts = std::move(parts);
    _nodeCount = static_cast<int>((_parts.size() + 1) / 2);
    // Lengths and percents are worked out afresh from the nodes and handles that were read.
    RecalculateSegments();
}

// The bodies of save and load are visible only here, so each archive type in use needs its own
// instantiation or the program will not link.
template void Bezier::save<cdz::files::TextOArchive>(cdz::files::TextOArchive&, const unsigned int) const;
template void Bezier::load<cdz::files::CheckedTextIArchive>(cdz::files::CheckedTextIArchive&, const unsigned int);
