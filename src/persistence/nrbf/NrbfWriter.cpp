/*
 * Turns a graph into bytes in one pass: a header record, then one tree for each top-level id, then
 * the end record. For each object, Begin writes the record header and WriteTree streams the slots
 * after it, descending into inline children and writing other references as bare ids. Libraries
 * and class definitions are remembered as they are written, so later uses refer back to them.
 * Inconsistencies surface as exceptions, which Write turns into a false result and an empty
 * output.
 */
#include "persistence/nrbf/NrbfWriter.h"

#include <set>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace {

// Holds the state of a single stream. A second Run on the same instance would leave out libraries
// and class definitions it had already written, so each Write builds a new one.
class Emitter {
public:
    Emitter(const NrbfGraph& g, std::string& out) : _g(g), _out(out) {}

    void Run() {
        U8(0);
        I32(_g.rootId);
        I32(_g.headerId);
        I32(_g.majorVersion);
        I32(_g.minorVersion);
        for (int32_t id : _g.TopLevelOrder()) {
            const NrbfObject* o = _g.Find(id);
            if (!o) throw std::runtime_error("top-level object " + std::to_string(id) + " is missing");
            WriteTree(*o);
        }
        U8(11);
    }

private:
    void U8(uint8_t b) { _out.push_back(static_cast<char>(b)); }
    // Writes the low n bytes of v, least significant first: 300 with n = 2 gives 2C 01. Higher
    // bits are dropped.
    void Raw(uint64_t v, size_t n) {
        for (size_t i = 0; i < n; ++i) _out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    void I32(int32_t v) { Raw(static_cast<uint32_t>(v), 4); }
    // The length goes out in groups of seven bits, lowest first, with the high bit set while more
    // follow: 300 becomes AC 02. The loop tests at the end so that an empty string still writes
    // its single zero byte.
    void LPString(const std::string& s) {
        uint32_t len = static_cast<uint32_t>(s.size());
        do {
            uint8_t b = len & 0x7F;
            len >>= 7;
            if (len) b |= 0x80;
            U8(b);
        } while (len);
        _out += s;
    }

    // Emits a complete record of its own, so it must run before the record that mentions the
    // library has begun; calling it midway would split that record.
    void Library(int32_t id) {
        if (_writtenLibs.count(id)) return;
        auto it = _g.libraries.find(id);
        if (it == _g.libraries.end()) throw std::runtime_error("unknown library id " + std::to_string(id));
        _writtenLibs.insert(id);
        U8(12);
        I32(id);
        LPString(it->second);
    }
    void LibrariesOf(const NrbfTypeInfo& t) {
        if (t.binaryType == NrbfBinaryType::Class) Library(t.libraryId);
    }

    // Writes only what the type byte leaves open. Types in the default branch are fully described
    // by that byte and add nothing.
    void Additional(const NrbfTypeInfo& t) {
        switch (t.binaryType) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray: U8(static_cast<uint8_t>(t.primitive)); break;
            case NrbfBinaryType::SystemClass: LPString(t.className); break;
            case NrbfBinaryType::Class:
                LPString(t.className);
                I32(t.libraryId);
                break;
            default: break;
        }
    }

    // Writes the bare value with no type tag, so the type must already be known from a declaration
    // or a preceding tag. Char goes out without a length prefix, unlike Decimal and String.
    void Primitive(NrbfPrimitive t, const NrbfValue& v) {
        switch (t) {
            case NrbfPrimitive::Boolean:
            case NrbfPrimitive::Byte:
            case NrbfPrimitive::SByte: Raw(v.bits, 1); break;
            case NrbfPrimitive::Int16:
            case NrbfPrimitive::UInt16: Raw(v.bits, 2); break;
            case NrbfPrimitive::Int32:
            case NrbfPrimitive::UInt32:
            case NrbfPrimitive::Single: Raw(v.bits, 4); break;
            case NrbfPrimitive::Char: _out += Text(v); break;
            case NrbfPrimitive::Decimal:
            case NrbfPrimitive::String: LPString(Text(v)); break;
            default: Raw(v.bits, 8); break;
        }
    }
    // Text-like primitives keep an index into the graph's text table in id. The sign is tested
    // first because a negative id cast to size_t would become a huge index.
    const std::string& Text(const NrbfValue& v) {
        if (v.id < 0 || static_cast<size_t>(v.id) >= _g.texts.size())
            throw std::runtime_error("primitive text index out of range");
        return _g.texts[static_cast<size_t>(v.id)];
    }

    // Writes the object's own record header; the slots follow.
    void Begin(const NrbfObject& o) {
        if (o.kind == NrbfObject::Kind::String) {
            U8(6);
            I32(o.id);
            LPString(o.X().text);
            return;
        }
        if (o.kind == NrbfObject::Kind::Class) {
            const NrbfClassInfo* c = o.cls.get();
            if (!c) throw std::runtime_error("class object " + std::to_string(o.id) + " has no definition");
            // Definitions are matched by address, not by content: objects sharing one
            // NrbfClassInfo reuse it, while two equal definitions at different addresses are both
            // written in full.
            auto it = _definedBy.find(c);
            if (it != _definedBy.end()) {
                U8(1);
                I32(o.id);
                I32(it->second);
                return;
            }
            // Registered before any slot is written, so an inline child of the same class can
            // already refer to this object's id.
            _definedBy[c] = o.id;
            if (!c->system) Library(c->libraryId);
            for (const auto& t : c->memberTypes) LibrariesOf(t);
            U8(c->system ? (c->hasTypes ? 4 : 2) : (c->hasTypes ? 5 : 3));
            I32(o.id);
            LPString(c->name);
            I32(static_cast<int32_t>(c->memberNames.size()));
            for (const auto& m : c->memberNames) LPString(m);
            if (c->hasTypes) {
                if (c->memberTypes.size() != c->memberNames.size())
                    throw std::runtime_error("class " + c->name + " has member types missing");
                // All type bytes come first, then all the extra information, in the same member
                // order. For an Int32 member followed by a Class member that is two type bytes,
                // the primitive code, then the class name and library id.
                for (const auto& t : c->memberTypes) U8(static_cast<uint8_t>(t.binaryType));
                for (const auto& t : c->memberTypes) Additional(t);
            }
            if (!c->system) I32(c->libraryId);
            return;
        }
        LibrariesOf(o.X().elementType);
        switch (o.X().arrayRecord) {
            case NrbfArrayRecord::SinglePrimitive:
                U8(15);
                I32(o.id);
                I32(static_cast<int32_t>(o.values.size()));
                U8(static_cast<uint8_t>(o.X().elementType.primitive));
                return;
            case NrbfArrayRecord::SingleObject:
            case NrbfArrayRecord::SingleString:
                U8(o.X().arrayRecord == NrbfArrayRecord::SingleObject ? 16 : 17);
                I32(o.id);
                I32(static_cast<int32_t>(o.values.size()));
                return;
            case NrbfArrayRecord::Binary:
                U8(7);
                I32(o.id);
                U8(static_cast<uint8_t>(o.X().shape));
                I32(static_cast<int32_t>(o.X().lengths.size()));
                for (int32_t l : o.X().lengths) I32(l);
                for (int32_t b : o.X().lowerBounds) I32(b);
                U8(static_cast<uint8_t>(o.X().elementType.binaryType));
                Additional(o.X().elementType);
                return;
        }
    }

    // An object whose slots are partly written; next is the index of the first slot still to
    // write.
    struct Frame {
        const NrbfObject* o;
        size_t next;
    };

    // Iterative so the depth of inline nesting never grows the call stack.
    void WriteTree(const NrbfObject& root) {
        std::vector<Frame> stack;
        Begin(root);
        if (root.kind != NrbfObject::Kind::String) stack.push_back({&root, 0});
        while (!stack.empty()) {
            Frame& f = stack.back();
            const NrbfObject& o = *f.o;
            if (f.next >= o.values.size()) {
                stack.pop_back();
                continue;
            }
            // Stays null for a class without member types; its primitives then take the tagged
            // form in the switch below.
            const NrbfTypeInfo* t = nullptr;
            if (o.kind == NrbfObject::Kind::Class) {
                if (o.cls->hasTypes) t = &o.cls->memberTypes[f.next];
            } else {
                t = &o.X().elementType;
            }
            const NrbfValue& v = o.values[f.next];
            if (t && t->binaryType == NrbfBinaryType::Primitive) {
                if (v.kind != NrbfValue::Kind::Primitive || v.type != t->primitive)
                    throw std::runtime_error("object " + std::to_string(o.id) + " slot " + std::to_string(f.next) +
                                             " does not hold its declared primitive type");
                Primitive(t->primitive, v);
                f.next++;
                continue;
            }
            switch (v.kind) {
                case NrbfValue::Kind::Null: {
                    size_t run = 1;
                    // Only arrays merge nulls into runs; a class member gets one null record each.
                    // Three nulls in a row give 13 and the byte 3, while 300 need record 14 with a
                    // four-byte count.
                    if (o.kind == NrbfObject::Kind::Array)
                        while (f.next + run < o.values.size() && o.values[f.next + run].IsNull()) ++run;
                    if (run == 1) {
                        U8(10);
                    } else if (run < 256) {
                        U8(13);
                        U8(static_cast<uint8_t>(run));
                    } else {
                        U8(14);
                        I32(static_cast<int32_t>(run));
                    }
                    f.next += run;
                    break;
                }
                case NrbfValue::Kind::Primitive:
                    // The slot's declared type does not fix the primitive type here, so the value
                    // carries its own type code.
                    U8(8);
                    U8(static_cast<uint8_t>(v.type));
                    Primitive(v.type, v);
                    f.next++;
                    break;
                case NrbfValue::Kind::Reference:
                    // Advance before the push below: push_back may reallocate the stack and leave
                    // f dangling, and the parent must resume at the following slot.
                    f.next++;
                    if (!v.inlined) {
                        U8(9);
                        I32(v.id);
                    } else {
                        const NrbfObject* child = _g.Find(v.id);
                        if (!child) throw std::runtime_error("inline object " + std::to_string(v.id) + " is missing");
                        Begin(*child);
                        if (child->kind != NrbfObject::Kind::String) stack.push_back({child, 0});
                    }
                    break;
            }
        }
    }

    const NrbfGraph& _g;
    std::string& _out;
    std::set<int32_t> _writtenLibs;
    std::unordered_map<const NrbfClassInfo*, int32_t> _definedBy;
};

}  // namespace

bool NrbfWriter::Write(const NrbfGraph& graph, std::string& out, std::string* error) {
    out.clear();
    try {
        Emitter(graph, out).Run();
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        // Drops whatever was written before the failure, so callers never see a truncated stream.
        out.clear();
        return false;
    }
}
