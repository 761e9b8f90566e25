/*
 * Parses a binary serialization stream into an NrbfGraph, or gives an error text, with a byte
 * offset for format errors. Run reads the header, then the records, and resolves references last,
 * because a reference may name an object that comes later. ReadBody is one loop over an explicit
 * stack of frames: ReadClass and ReadArray add an object and push its frame, and later turns of
 * the loop fill the slots, so nesting uses the heap and not the call stack. Objects may move while
 * others are added, so graph positions are kept instead of pointers. _owed and _nulls tie the
 * memory claimed to the size of the stream.
 */
#include "persistence/nrbf/NrbfReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace {

// The values are the record type bytes of the stream and must not be renumbered. The enum is
// unscoped so that a byte just read can be compared with it and switched on without a cast.
enum Rec : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// Fixed byte size of a primitive in the stream, 0 for the variable ones.
size_t PrimitiveSize(NrbfPrimitive t) {
    switch (t) {
        case NrbfPrimitive::Boolean:
        case NrbfPrimitive::Byte:
        case NrbfPrimitive::SByte: return 1;
        case NrbfPrimitive::Int16:
        case NrbfPrimitive::UInt16: return 2;
        case NrbfPrimitive::Int32:
        case NrbfPrimitive::UInt32:
        case NrbfPrimitive::Single: return 4;
        case NrbfPrimitive::Int64:
        case NrbfPrimitive::UInt64:
        case NrbfPrimitive::Double:
        case NrbfPrimitive::TimeSpan:
        case NrbfPrimitive::DateTime: return 8;
        default: return 0;
    }
}

// The numbers left out are 4, which has no type, and 17, Null, which has no value to read.
bool ValidValuePrimitive(uint8_t t) { return t >= 1 && t <= 18 && t != 4 && t != 17; }

class Parser {
public:
    Parser(const uint8_t* data, size_t size) : _p(data), _size(size) {}

    std::unique_ptr<NrbfGraph> Run() {
        _g = std::make_unique<NrbfGraph>();
        // Guesses the number of objects from the stream size to avoid regrowth: 2400 bytes reserve
        // room for 100. The cap keeps a huge stream from claiming memory for objects it may not
        // hold.
        _g->Reserve(std::min<size_t>(_size / 24, size_t{1} << 20));
        _refs.reserve(std::min<size_t>(_size / 32, size_t{1} << 20));
        _stack.reserve(64);
        ReadHeader();
        ReadBody();
        ResolveReferences();
        return std::move(_g);
    }

private:
    // One object whose slots are still being filled. It is finished when next reaches count, and
    // ReadBody then pops it.
    struct Frame {
        size_t position;   // the object's position in the graph (objects may move while adding)
        size_t next = 0;   // next slot to fill
        size_t count = 0;  // number of slots
        size_t owes = 0;   // bytes of the stream each slot still to fill takes at least
        bool isClass = false;
        // Points into the class definition that the object shares ownership of, so it stays valid
        // when the object itself moves.
        const NrbfClassInfo* cls = nullptr;
    };
    // A reference whose target is looked up after the last record. The slot is named by object
    // position and index because both the objects and their value vectors may be reallocated
    // meanwhile; at is the stream offset for the error message.
    struct PendingRef {
        int32_t id;
        size_t at;
        size_t object;
        size_t slot;
    };

    [[noreturn]] void Fail(const std::string& what, size_t at) { throw NrbfError(what, at); }
    [[noreturn]] void Fail(const std::string& what) { throw NrbfError(what, _pos); }

    size_t Remaining() const { return _size - _pos; }
    void Need(size_t n, const char* what) {
        // Compared with what is left, and not as _pos + n, so that a large n cannot wrap around.
        if (n > Remaining())
            Fail(std::string("unexpected end of data reading ") + what + " (needs " + std::to_string(n) + " bytes, " +
                 std::to_string(Remaining()) + " left)");
    }
    uint8_t U8(const char* what) {
        Need(1, what);
        return _p[_pos++];
    }
    // Reads n bytes, at most 8, as a little-endian number. The upper bytes stay zero, so negative
    // small integers are not sign-extended here; whoever reads the value casts it to its type.
    uint64_t Raw(size_t n, const char* what) {
        Need(n, what);
        uint64_t v = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, _p + _pos, n);
        } else {
            for (size_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(_p[_pos + i]) << (8 * i);
        }
        _pos += n;
        return v;
    }
    int32_t I32(const char* what) { return static_cast<int32_t>(static_cast<uint32_t>(Raw(4, what))); }

    std::string LPString(const char* what) {
        const size_t start = _pos;
        uint32_t len = 0;
        // The length comes in groups of seven bits, lowest first, and the top bit of a byte says
        // that another follows. Bytes AC 02 give 44 + (2 << 7) = 300.
        for (int i = 0;; ++i) {
            if (i == 5) Fail(std::string("bad string length prefix in ") + what, start);
            uint8_t b = U8(what);
            // The fifth byte supplies bits 28 and up. Only its low three bits may be set, which
            // keeps the length within 31 bits and also rules out a sixth byte.
            if (i == 4 && (b & 0xF8)) Fail(std::string("string length out of range in ") + what, start);
            len |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        // Checked before the string is built, so a false length fails without allocating.
        Need(len, what);
        std::string s(reinterpret_cast<const char*>(_p + _pos), len);
        _pos += len;
        return s;
    }

    // Memory follows what the records hold, never what they declare. A class member or a
    // primitive array element takes at least a byte of the stream, so the slots still open
    // must fit in the data left. Only null runs fill slots without bytes: they may add one
    // null per byte read so far plus a head start, far more than a real graph's padding, so
    // neither a stream of runs nor a short stream with a long tail after its end record can
    // claim gigabytes.
    static constexpr size_t kNullHeadStart = NrbfReader::kNullHeadStart;
    size_t NullsAllowed() const { return kNullHeadStart + _pos; }

    // Reserves stream bytes for slots that are about to be opened and fails if the bytes not yet
    // promised cannot cover them. With 100 bytes left and 40 owed, 60 are free: 7 doubles fit, 8
    // do not. Dividing instead of multiplying keeps the test from overflowing.
    void Owe(size_t count, size_t each, const char* tooMany) {
        if (each != 0 && count > (Remaining() - std::min(_owed, Remaining())) / each) Fail(tooMany);
        _owed += count * each;
    }
    // Every path that fills slots must come through here: next drives ReadBody's loop, and the
    // bytes these slots owed are released for others to claim.
    void Filled(Frame& f, size_t n) {
        f.next += n;
        _owed -= std::min(_owed, n * f.owes);
    }

    void ReadHeader() {
        if (U8("header") != SerializedStreamHeader) Fail("not an MS-NRBF stream (no serialization header)", 0);
        _g->rootId = I32("header");
        _g->headerId = I32("header");
        _g->majorVersion = I32("header");
        _g->minorVersion = I32("header");
        if (_g->majorVersion != 1 || _g->minorVersion != 0)
            Fail("unsupported format version " + std::to_string(_g->majorVersion) + "." +
                     std::to_string(_g->minorVersion),
                 13);
    }

    void ReadLibrary() {
        const size_t at = _pos;
        int32_t id = I32("library record");
        std::string name = LPString("library name");
        if (_g->libraries.count(id)) Fail("library id " + std::to_string(id) + " defined twice", at);
        _g->libraries[id] = std::move(name);
    }

    // Type 18, String, is accepted only for a value that carries its own type byte. Declared
    // member and element types have a separate binary type for strings.
    NrbfPrimitive ReadPrimitiveType(const char* what, bool allowString) {
        const size_t at = _pos;
        uint8_t t = U8(what);
        if (!ValidValuePrimitive(t) || (!allowString && t == 18))
            Fail("invalid primitive type " + std::to_string(t) + " in " + what, at);
        return static_cast<NrbfPrimitive>(t);
    }

    NrbfValue ReadPrimitive(NrbfPrimitive t) {
        switch (t) {
            case NrbfPrimitive::Char: {
                const size_t at = _pos;
                uint8_t b = U8("char");
                // The first byte tells how long the UTF-8 sequence is. 0xE2 shifted right by 4 is
                // 14, so three bytes are taken; a continuation byte such as 0x82 matches none of
                // the cases and is rejected.
                size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
                if (n == 0) Fail("invalid UTF-8 char value", at);
                Need(n - 1, "char");
                // Copies from at, not _pos, because the first byte has already been consumed; for
                // the same reason only n - 1 more are skipped.
                std::string s(reinterpret_cast<const char*>(_p + at), n);
                _pos += n - 1;
                NrbfValue v = NrbfValue::Prim(t, 0);
                v.id = _g->AddText(std::move(s));
                return v;
            }
            case NrbfPrimitive::Decimal:
            case NrbfPrimitive::String: {
                NrbfValue v = NrbfValue::Prim(t, 0);
                v.id = _g->AddText(LPString(t == NrbfPrimitive::Decimal ? "decimal" : "string"));
                return v;
            }
            case NrbfPrimitive::Boolean: {
                uint8_t b = U8("boolean");
                // Any nonzero byte becomes 1, so bits holds just 0 or 1 for a boolean.
                return NrbfValue::Prim(t, b != 0);
            }
            default: {
                size_t n = PrimitiveSize(t);
                if (n == 0) Fail("invalid primitive type " + std::to_string(static_cast<int>(t)));
                return NrbfValue::Prim(t, Raw(n, "primitive value"));
            }
        }
    }

    NrbfTypeInfo ReadAdditional(NrbfBinaryType bt) {
        NrbfTypeInfo ti;
        ti.binaryType = bt;
        switch (bt) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray: ti.primitive = ReadPrimitiveType("member type", false); break;
            case NrbfBinaryType::SystemClass: ti.className = LPString("system class type name"); break;
            case NrbfBinaryType::Class:
                ti.className = LPString("class type name");
                ti.libraryId = I32("class type library id");
                break;
            // Strings, objects and arrays of them are fully described by the binary type and have
            // no further data in the stream.
            default: break;
        }
        return ti;
    }

    NrbfBinaryType ReadBinaryType() {
        const size_t at = _pos;
        uint8_t b = U8("member type");
        if (b > 7) Fail("invalid binary type " + std::to_string(b), at);
        return static_cast<NrbfBinaryType>(b);
    }

    int32_t NewObjectId(const char* what, size_t& at) {
        at = _pos;
        int32_t id = I32(what);
        // Must come before the object is added: the graph's index would silently point the id at
        // the newer object.
        if (_g->Contains(id)) Fail("object id " + std::to_string(id) + " defined twice", at);
        return id;
    }

    size_t ReadCount(const char* what) {
        const size_t at = _pos;
        int32_t n = I32(what);
        // The stream stores counts as signed 32-bit numbers. A negative one has to be caught
        // before the cast, which would turn -1 into an enormous size.
        if (n < 0) Fail(std::string("negative ") + what, at);
        return static_cast<size_t>(n);
    }

    void CheckLibrary(int32_t lib, size_t at) {
        if (!_g->libraries.count(lib)) Fail("class refers to unknown library id " + std::to_string(lib), at);
    }

    // Reads the record body of a class record; returns the graph position of the new object.
    size_t ReadClass(uint8_t kind, bool topLevel) {
        size_t at;
        const int32_t id = NewObjectId("object id", at);
        const std::shared_ptr<const NrbfClassInfo>* cls;
        // The short form holds just an object id and the id of an earlier object whose record
        // spelled out the class; the definition is shared, not copied.
        if (kind == ClassWithId) {
            const size_t metaAt = _pos;
            int32_t meta = I32("metadata id");
            // Runs of objects of one class (dictionary pairs, array entries) hit the last one.
            if (meta != _lastMeta || !_lastClass) {
                auto it = _classes.find(meta);
                if (it == _classes.end())
                    Fail("class record refers to unknown metadata id " + std::to_string(meta), metaAt);
                _lastMeta = meta;
                _lastClass = &it->second;
            }
            cls = _lastClass;
        } else {
            auto info = std::make_shared<NrbfClassInfo>();
            info->name = LPString("class name");
            size_t n = ReadCount("member count");
            // Each name takes at least its length byte, so more names than bytes left is
            // impossible. This bounds the reserves below.
            if (n > Remaining()) Fail("member count " + std::to_string(n) + " exceeds the data left");
            info->memberNames.reserve(n);
            for (size_t i = 0; i < n; ++i) info->memberNames.push_back(LPString("member name"));
            info->hasTypes = kind == SystemClassWithMembersAndTypes || kind == ClassWithMembersAndTypes;
            if (info->hasTypes) {
                std::vector<NrbfBinaryType> bts;
                bts.reserve(n);
                for (size_t i = 0; i < n; ++i) bts.push_back(ReadBinaryType());
                info->memberTypes.reserve(n);
                // The stream lists all binary types first and the extra data for them afterwards,
                // so two passes are needed.
                for (size_t i = 0; i < n; ++i) info->memberTypes.push_back(ReadAdditional(bts[i]));
            }
            info->system = kind == SystemClassWithMembers || kind == SystemClassWithMembersAndTypes;
            if (!info->system) {
                const size_t libAt = _pos;
                info->libraryId = I32("library id");
                CheckLibrary(info->libraryId, libAt);
            }
            // Registered under the object's own id, which is what later short class records quote.
            // The map owns the definition together with the objects that use it.
            cls = &(_classes[id] = std::move(info));
        }
        const size_t count = (*cls)->memberNames.size();
        // Has to pass before the values are reserved. It is also what limits that reserve for
        // short records, which bring no member list of their own.
        Owe(count, 1, "members exceed the data left");
        // Built in place: the graph holds many of these.
        const size_t pos = _g->Emplace(id, NrbfObject::Kind::Class, topLevel);
        NrbfObject& o = _g->At(pos);
        o.cls = *cls;
        o.values.reserve(count);
        Frame f;
        // The members are not read here. The frame goes on the stack, and ReadBody fills it after
        // this call has returned.
        f.position = pos;
        f.count = count;
        f.owes = 1;
        f.isClass = true;
        f.cls = o.cls.get();
        _stack.push_back(f);
        return pos;
    }

    size_t ReadArray(uint8_t kind, bool topLevel) {
        size_t at;
        const int32_t id = NewObjectId("array id", at);
        auto extra = std::make_shared<NrbfObject::Extra>();
        NrbfObject::Extra& x = *extra;
        size_t count = 0;
        if (kind == BinaryArray) {
            x.arrayRecord = NrbfArrayRecord::Binary;
            const size_t shapeAt = _pos;
            uint8_t shape = U8("array shape");
            if (shape > 5) Fail("invalid array shape " + std::to_string(shape), shapeAt);
            x.shape = static_cast<NrbfArrayShape>(shape);
            const size_t rankAt = _pos;
            int32_t rank = I32("array rank");
            if (rank < 1 || rank > 32) Fail("invalid array rank " + std::to_string(rank), rankAt);
            if ((x.shape == NrbfArrayShape::Single || x.shape == NrbfArrayShape::SingleOffset ||
                 x.shape == NrbfArrayShape::Jagged || x.shape == NrbfArrayShape::JaggedOffset) &&
                rank != 1)
                Fail("array of this shape must have rank 1", rankAt);
            count = 1;
            for (int32_t i = 0; i < rank; ++i) {
                size_t len = ReadCount("array length");
                x.lengths.push_back(static_cast<int32_t>(len));
                // Bounds the product before multiplying, so it cannot overflow. Lengths 3 and 4
                // give 12 elements; a length of 0 makes the whole array empty.
                if (len != 0 && count > (size_t{1} << 40) / len) Fail("array too large");
                count *= len;
            }
            if (x.shape == NrbfArrayShape::SingleOffset || x.shape == NrbfArrayShape::JaggedOffset ||
                x.shape == NrbfArrayShape::RectangularOffset)
                for (int32_t i = 0; i < rank; ++i) x.lowerBounds.push_back(I32("array lower bound"));
            x.elementType = ReadAdditional(ReadBinaryType());
        } else {
            count = ReadCount("array length");
            if (kind == ArraySinglePrimitive) {
                x.arrayRecord = NrbfArrayRecord::SinglePrimitive;
                x.elementType.binaryType = NrbfBinaryType::Primitive;
                x.elementType.primitive = ReadPrimitiveType("array element type", false);
            } else if (kind == ArraySingleObject) {
                x.arrayRecord = NrbfArrayRecord::SingleObject;
                x.elementType.binaryType = NrbfBinaryType::Object;
            } else {
                x.arrayRecord = NrbfArrayRecord::SingleString;
                x.elementType.binaryType = NrbfBinaryType::String;
            }
            x.lengths.push_back(static_cast<int32_t>(count));
        }
        const bool primitive = x.elementType.binaryType == NrbfBinaryType::Primitive;
        size_t owes = 0;
        if (primitive) {
            const size_t each = PrimitiveSize(x.elementType.primitive);
            // Char and Decimal vary in size, so they are counted with the least they can take, one
            // byte.
            owes = each ? each : 1;
            Owe(count, owes, ("array of " + std::to_string(count) + " elements exceeds the data left").c_str());
        } else {
            // Elements are records of at least a byte each, or nulls of a run.
            const size_t unowed = Remaining() - std::min(_owed, Remaining());
            // Measured against the whole stream and not the current position, since null runs
            // further on may still use the allowance that their bytes add. This is only an early
            // bound; each run is checked again when it arrives.
            const size_t nullsLeft = kNullHeadStart + _size - _nulls;
            if (count > unowed + nullsLeft) Fail("more values than a stream of this size can hold");
        }
        // A primitive array's length was checked against the data left. Any other array's is
        // not trusted with memory: past a few values, they grow as the records arrive, on the
        // heap, since each regrowth in the graph's arena would leave the old block behind.
        constexpr size_t kFewValues = 8;
        // Up to 8 values are reserved in full from the arena and never regrow. With 9 or more the
        // vector starts at 8 and MakeRoom extends it.
        const bool grows = !primitive && count > kFewValues;
        NrbfObject obj(grows ? std::pmr::new_delete_resource() : _g->Arena());
        obj.kind = NrbfObject::Kind::Array;
        obj.id = id;
        obj.extra = std::move(extra);
        obj.values.reserve(grows ? kFewValues : count);
        // Moving the object into the graph keeps the memory resource chosen above, since a pmr
        // vector takes its resource along when it is move-constructed.
        size_t pos = _g->Add(std::move(obj), topLevel);
        Frame f;
        f.position = pos;
        f.count = count;
        f.owes = owes;
        _stack.push_back(f);
        return pos;
    }

    size_t ReadString(bool topLevel) {
        size_t at;
        NrbfObject obj(_g->Arena());
        obj.kind = NrbfObject::Kind::String;
        obj.id = NewObjectId("string id", at);
        obj.X().text = LPString("string value");
        return _g->Add(std::move(obj), topLevel);
    }

    void ReadBody() {
        for (;;) {
            if (_stack.empty()) {
                const size_t at = _pos;
                uint8_t kind = U8("record");
                switch (kind) {
                    case BinaryLibrary: ReadLibrary(); break;
                    // The end record is accepted only here, with no object open. Inside an object
                    // it falls to the error case, so a graph with unfilled slots is not returned.
                    // Bytes after it are not read.
                    case MessageEnd: return;
                    case ClassWithId:
                    case SystemClassWithMembers:
                    case ClassWithMembers:
                    case SystemClassWithMembersAndTypes:
                    case ClassWithMembersAndTypes: ReadClass(kind, true); break;
                    case BinaryArray:
                    case ArraySinglePrimitive:
                    case ArraySingleObject:
                    case ArraySingleString: ReadArray(kind, true); break;
                    case BinaryObjectString: ReadString(true); break;
                    default: Fail("unexpected record type " + std::to_string(kind) + " at top level", at);
                }
                continue;
            }
            Frame& f = _stack.back();
            // Tested before reading anything, so objects without members and empty arrays close
            // without consuming a byte.
            if (f.next >= f.count) {
                _stack.pop_back();
                continue;
            }
            // Stays null for a class record without member types; its primitives then arrive as
            // records that carry their own type.
            const NrbfTypeInfo* expected = nullptr;
            if (f.isClass) {
                if (f.cls->hasTypes) expected = &f.cls->memberTypes[f.next];
            } else {
                expected = &_g->At(f.position).X().elementType;
            }
            // Values of a declared primitive type stand in the stream bare, without a record byte,
            // so this must be decided before the next byte is taken as a record type.
            if (expected && expected->binaryType == NrbfBinaryType::Primitive) {
                NrbfValue v = ReadPrimitive(expected->primitive);
                Push(f, v);
                continue;
            }
            const size_t at = _pos;
            uint8_t kind = U8("member record");
            switch (kind) {
                // A library record may stand between members. It fills no slot, so the loop comes
                // back to the same one.
                case BinaryLibrary: ReadLibrary(); break;
                case ObjectNull: Push(f, NrbfValue::Null()); break;
                case ObjectNullMultiple256:
                case ObjectNullMultiple: {
                    size_t n = kind == ObjectNullMultiple256 ? U8("null count") : ReadCount("null count");
                    if (f.isClass) Fail("null run inside a class record", at);
                    // With 4 of 10 elements filled, a run may cover at most 6. A run of 0 is
                    // rejected because it would fill nothing.
                    if (n == 0 || n > f.count - f.next)
                        Fail("null run of " + std::to_string(n) + " overruns the array", at);
                    if (n > NullsAllowed() - std::min(_nulls, NullsAllowed()))
                        Fail("more values than a stream of this size can hold", at);
                    // Only runs are counted. A single ObjectNull pays for its slot with its own
                    // record byte.
                    _nulls += n;
                    NrbfObject& o = _g->At(f.position);
                    MakeRoom(o.values, f.count, n);
                    o.values.insert(o.values.end(), n, NrbfValue::Null());
                    Filled(f, n);
                    break;
                }
                case MemberPrimitiveTyped: {
                    NrbfPrimitive t = ReadPrimitiveType("typed primitive", true);
                    Push(f, ReadPrimitive(t));
                    break;
                }
                case MemberReference: {
                    int32_t id = I32("reference id");
                    // Taken before the push: the current size is the index the reference is about
                    // to get.
                    _refs.push_back({id, at, f.position, _g->At(f.position).values.size()});
                    Push(f, NrbfValue::Ref(id));
                    break;
                }
                case BinaryObjectString: {
                    size_t parent = f.position;
                    // Adding the string may move the parent object, so its position is kept and
                    // looked up again. No frame is pushed, so the top of the stack is still the
                    // parent when PushTo uses it.
                    size_t pos = ReadString(false);
                    PushTo(parent, Inline(pos));
                    break;
                }
                case ClassWithId:
                case SystemClassWithMembers:
                case ClassWithMembers:
                case SystemClassWithMembersAndTypes:
                case ClassWithMembersAndTypes:
                case BinaryArray:
                case ArraySinglePrimitive:
                case ArraySingleObject:
                case ArraySingleString: {
                    // The parent's slot is filled first: pushing the new frame may move the stack.
                    size_t parent = f.position;
                    // Done while f is still valid. After the child is read the top frame is the
                    // child's, so PushTo would use the wrong count; that is why room and
                    // bookkeeping come first and the value is added directly.
                    MakeRoom(_g->At(parent).values, f.count, 1);
                    // Releases the byte this slot owed, which was the record byte just read,
                    // before the child claims bytes for its own slots.
                    Filled(_stack.back(), 1);
                    // The slot is filled once the child's position is known; the child's frame
                    // is already on the stack, which does not touch the parent's values.
                    size_t pos = (kind == BinaryArray || kind >= ArraySinglePrimitive) ? ReadArray(kind, false)
                                                                                       : ReadClass(kind, false);
                    _g->At(parent).values.push_back(Inline(pos));
                    break;
                }
                default: Fail("unexpected record type " + std::to_string(kind) + " inside an object", at);
            }
        }
    }

    // Room for n more values: doubling, but never past the declared count.
    static void MakeRoom(std::pmr::vector<NrbfValue>& values, size_t count, size_t n) {
        if (values.size() + n <= values.capacity()) return;
        // Example: with 8 values, room for 8 and a declared count of 10, one more asks for 16 and
        // gets 10. The caller must have checked that n more values stay within count.
        values.reserve(std::min(count, std::max(values.size() + n, values.size() * 2)));
    }
    void Push(Frame& f, const NrbfValue& v) {
        auto& values = _g->At(f.position).values;
        MakeRoom(values, f.count, 1);
        values.push_back(v);
        Filled(f, 1);
    }
    void PushTo(size_t object, const NrbfValue& v) {
        auto& values = _g->At(object).values;
        MakeRoom(values, _stack.back().count, 1);
        values.push_back(v);
        Filled(_stack.back(), 1);
    }
    NrbfValue Inline(size_t pos) {
        NrbfValue v = NrbfValue::Ref(_g->At(pos).id, true);
        // The child's position is already known, so an inline object needs no entry in _refs.
        v.bits = pos;
        return v;
    }

    void ResolveReferences() {
        for (const auto& r : _refs) {
            int64_t pos = _g->PositionOf(r.id);
            // A dangling reference fails the whole read, so every reference in a returned graph
            // has its target. The offset reported is that of the reference record.
            if (pos < 0) Fail("reference to missing object id " + std::to_string(r.id), r.at);
            _g->At(r.object).values[r.slot].bits = static_cast<uint64_t>(pos);
        }
        // Offset 1 is where the header stores the root id, just after its record byte.
        if (!_g->Contains(_g->rootId)) Fail("root object id " + std::to_string(_g->rootId) + " is missing", 1);
    }

    const uint8_t* _p;
    size_t _size;
    size_t _pos = 0;
    size_t _owed = 0;   // bytes the open class and primitive array slots still need at least
    size_t _nulls = 0;  // nulls added by runs so far
    std::unique_ptr<NrbfGraph> _g;
    std::vector<Frame> _stack;
    std::unordered_map<int32_t, std::shared_ptr<const NrbfClassInfo>> _classes;  // node-based: entries stay put
    int32_t _lastMeta = 0;
    // Points at a value inside _classes. It survives later insertions because rehashing does not
    // move the nodes, and entries are never erased.
    const std::shared_ptr<const NrbfClassInfo>* _lastClass = nullptr;
    std::vector<PendingRef> _refs;
};

}  // namespace

NrbfReadResult NrbfReader::Read(const uint8_t* data, size_t size) {
    NrbfReadResult r;
    try {
        Parser p(data, size);
        // Assigned only when the whole parse succeeds. On an exception the partly built graph is
        // destroyed with the parser, and the result carries just the error.
        r.graph = p.Run();
    } catch (const NrbfError& e) {
        r.error = e.what();
        r.errorOffset = e.offset;
    } catch (const std::bad_alloc&) {
        r.error = "out of memory reading the stream";
    }
    return r;
}
