// Hostile or damaged streams give a clear error with a byte offset, never a crash or a hang.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include "persistence/GameDataFormat.h"
#include "persistence/nrbf/NrbfJson.h"
#include "persistence/nrbf/NrbfReader.h"
#include "persistence/nrbf/NrbfWriter.h"

namespace {

// A file that can't be opened gives an empty string and no error, since nothing is inserted from
// an unopened buffer. Truncation therefore asserts that the bytes aren't empty before it loops
// over them.
std::string Fixture(const std::string& name) {
    std::ifstream f(std::string(COINSTACK_FIXTURES_DIR) + "/nrbf/" + name, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Small stream builder for hand-made inputs.
struct Bytes {
    std::string s;
    Bytes& u8(uint8_t b) {
        s.push_back(static_cast<char>(b));
        return *this;
    }
    // The lowest byte goes first, so -5 becomes FB FF FF FF. The cast to unsigned keeps the shifts
    // free of sign extension.
    Bytes& i32(int32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
        return *this;
    }
    // The length takes one byte, which matches the format's 7-bit length prefix only up to 127
    // characters. A longer length needs continuation bytes, as the huge string case writes by
    // hand.
    Bytes& str(const std::string& t) {
        u8(static_cast<uint8_t>(t.size()));
        s += t;
        return *this;
    }
    // Seventeen bytes: record type 0, the root's object id, the header id, then major version 1
    // and minor version 0. The root id defaults to 1, so the first object of a hand-made stream
    // should take id 1 unless the case says otherwise.
    Bytes& header(int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
};

class Truncation : public ::testing::TestWithParam<const char*> {};

TEST_P(Truncation, EveryPrefixFailsCleanly) {
    const std::string bytes = Fixture(GetParam());
    ASSERT_FALSE(bytes.empty());
    // The bound leaves out the full length, the one size that should load. A cut that falls
    // exactly between two records must fail as well, so the reader can't treat running out of data
    // as a normal end.
    for (size_t n = 0; n < bytes.size(); ++n) {
        NrbfReadResult r = NrbfReader::Read(reinterpret_cast<const uint8_t*>(bytes.data()), n);
        ASSERT_FALSE(r.ok()) << "prefix of " << n << " bytes was accepted";
        // The offset may equal n, because data that runs out is noticed just past the last byte of
        // the prefix.
        EXPECT_LE(r.errorOffset, n);
        EXPECT_NE(r.error.find("byte offset"), std::string::npos) << r.error;
        EXPECT_FALSE(GameDataFormat::Deserialize(bytes.substr(0, n)).ok());
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Truncation, ::testing::Values("fresh.dat", "midgame.dat"));

struct BadCase {
    const char* name;
    std::string bytes;
    const char* expectedText;
};

// expectedText is only a fragment of the message, so wording around it can change. Each fragment
// belongs to one defect, which makes a stream rejected for a different reason fail the test.
std::vector<BadCase> BadCases() {
    std::vector<BadCase> cases;
    cases.push_back({"not a stream", "hello, world", "not an MS-NRBF stream"});
    cases.push_back({"empty", "", "unexpected end of data"});
    cases.push_back({"wrong version", Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0).s, "unsupported format version"});
    cases.push_back({"huge array length", Bytes().header().u8(16).i32(1).i32(0x7FFFFFFF).u8(11).s, "more values"});
    // At four bytes for each Int32 the array would need almost 8 GiB, and nothing follows the
    // element type. The length has to be compared with the data left before memory is reserved for
    // it.
    cases.push_back(
        {"huge primitive array", Bytes().header().u8(15).i32(1).i32(0x7FFFFFF0).u8(8).s, "exceeds the data left"});
    // The length is spread over five bytes of seven bits each, lowest first: four times 0x7F, then
    // 7 shifted left by 28, which makes 0x7FFFFFFF. No text follows it.
    cases.push_back({"huge string", Bytes().header().u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x07).s,
                     "unexpected end of data"});
    cases.push_back({"huge member count", Bytes().header().u8(4).i32(1).str("A").i32(0x7FFFFFFF).s, "member count"});
    cases.push_back({"negative length", Bytes().header().u8(16).i32(1).i32(-5).s, "negative array length"});
    cases.push_back({"bad record kind", Bytes().header().u8(42).s, "unexpected record type 42"});
    cases.push_back(
        {"bad binary type", Bytes().header().u8(4).i32(1).str("A").i32(1).str("m").u8(9).s, "invalid binary type"});
    // Binary type 0 announces a primitive, so one more byte says which one. The format leaves 4
    // unassigned, between Char at 3 and Decimal at 5.
    cases.push_back({"bad primitive type", Bytes().header().u8(4).i32(1).str("A").i32(1).str("m").u8(0).u8(4).s,
                     "invalid primitive type"});
    // A reference may point forward to an object defined later, so a missing target can only be
    // known once the end record, 11, has been reached. That is why the stream is otherwise
    // complete.
    cases.push_back({"missing reference",
                     Bytes().header().u8(4).i32(1).str("A").i32(1).str("m").u8(2).u8(9).i32(99).u8(11).s,
                     "reference to missing object id 99"});
    cases.push_back({"missing root", Bytes().header(7).u8(6).i32(1).str("x").u8(11).s, "root object id 7 is missing"});
    cases.push_back(
        {"duplicate id", Bytes().header().u8(6).i32(1).str("x").u8(6).i32(1).str("y").u8(11).s, "defined twice"});
    cases.push_back({"unknown metadata", Bytes().header().u8(1).i32(1).i32(5).u8(11).s, "unknown metadata id 5"});
    cases.push_back(
        {"unknown library", Bytes().header().u8(5).i32(1).str("A").i32(0).i32(3).u8(11).s, "unknown library id 3"});
    // The array has 2 slots and the run claims 3 nulls.
    cases.push_back(
        {"null run too long", Bytes().header().u8(16).i32(1).i32(2).u8(13).u8(3).u8(11).s, "overruns the array"});
    cases.push_back({"huge rank", Bytes().header().u8(7).i32(1).u8(2).i32(1000).s, "invalid array rank"});
    return cases;
}

TEST(MalformedInput, EachDefectIsNamed) {
    for (const auto& c : BadCases()) {
        NrbfReadResult r = NrbfReader::Read(c.bytes);
        ASSERT_FALSE(r.ok()) << c.name;
        EXPECT_NE(r.error.find(c.expectedText), std::string::npos) << c.name << ": " << r.error;
    }
}

// Counts value slots over all objects, nulls included, as a measure of what the graph holds in
// memory.
size_t Slots(const NrbfGraph& g) {
    size_t n = 0;
    for (const NrbfObject& o : g.Objects()) n += o.values.size();
    return n;
}

// Found by fuzzing under a memory limit: null runs fill slots without paying for them in
// bytes, and bytes after the end record once counted as room for more. Whatever such a
// stream declares, what it makes us hold follows the bytes it has up to its end record.
TEST(MalformedInput, NullRunsCostNoMoreThanTheBytesRead) {
    struct Case {
        const char* name;
        std::string bytes;
        size_t bytesBeforeTail;
    };
    std::vector<Case> cases;
    {
        Bytes b;
        b.header().u8(16).i32(1).i32(60'000'000).u8(14).i32(60'000'000).u8(11);
        // The size is taken before the tail is added: 17 header bytes, 9 for the array, 5 for the
        // run and 1 for the end record make 32. The megabyte of zeros that follows must not raise
        // the limit.
        const size_t head = b.s.size();
        b.s.append(1 << 20, '\0');
        cases.push_back({"one long run and a long tail after the end", b.s, head});
    }
    {
        Bytes b;
        // Here 4000 runs of two bytes each ask for 400000 slots from a stream of 8027 bytes, so a
        // check on single runs would miss the total.
        const int runs = 4000;
        b.header().u8(16).i32(1).i32(100 * runs);
        for (int i = 0; i < runs; ++i) b.u8(13).u8(100);
        b.u8(11);
        cases.push_back({"many short runs", b.s, b.s.size()});
    }
    for (const Case& c : cases) {
        NrbfReadResult r = NrbfReader::Read(c.bytes);
        // Either outcome passes: a graph that stays within the fixed head start plus one slot for
        // each byte, or an error that gives its position. Only the first case is required to fail,
        // below.
        if (r.ok()) {
            EXPECT_LE(Slots(*r.graph), NrbfReader::kNullHeadStart + c.bytesBeforeTail) << c.name;
        } else {
            EXPECT_NE(r.error.find("byte offset"), std::string::npos) << c.name << ": " << r.error;
        }
    }
    NrbfReadResult tail = NrbfReader::Read(cases[0].bytes);
    EXPECT_NE(tail.error.find("more values than a stream of this size can hold"), std::string::npos) << tail.error;

    // Nulls a real graph holds are read as ever, and written back byte for byte.
    for (int n : {3, 255, 256, 40'000}) {
        Bytes b;
        b.header().u8(16).i32(1).i32(n + 1).u8(6).i32(2).str("x");
        if (n < 256) b.u8(13).u8(static_cast<uint8_t>(n));
        else b.u8(14).i32(n);
        b.u8(11);
        NrbfReadResult r = NrbfReader::Read(b.s);
        ASSERT_TRUE(r.ok()) << n << ": " << r.error;
        EXPECT_EQ(Slots(*r.graph), static_cast<size_t>(n + 1));
        std::string out;
        ASSERT_TRUE(NrbfWriter::Write(*r.graph, out));
        EXPECT_EQ(out, b.s) << n;
    }
}

TEST(MalformedInput, DeepNestingIsReadWithoutRecursion) {
    // A class whose only member holds another instance of itself, inline, 200000 deep.
    const int depth = 200000;
    Bytes b;
    b.header().u8(4).i32(1).str("Node").i32(1).str("next").u8(2);
    // Object 1 carries the class description, and each later record only names its own id and
    // takes the layout from object 1. Every one of them fills the member of the object before it;
    // the null record, 10, closes the innermost.
    for (int i = 2; i <= depth; ++i) b.u8(1).i32(i).i32(1);
    b.u8(10).u8(11);
    NrbfReadResult r = NrbfReader::Read(b.s);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.graph->Objects().size(), static_cast<size_t>(depth));
    // Writing it back and showing it stay bounded too.
    std::string out;
    ASSERT_TRUE(NrbfWriter::Write(*r.graph, out));
    EXPECT_EQ(out, b.s);
    EXPECT_TRUE(NrbfJson::Render(*r.graph).is_object());
    // Loading is expected to stop at the root's class name, since Node is not the save root.
    auto loaded = GameDataFormat::FromGraph(*r.graph);
    EXPECT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error.find("not a GlobalGameData"), std::string::npos) << loaded.error;
}

TEST(MalformedInput, SelfReferenceIsShownAsReference) {
    // Object 1's member refers to object 1.
    Bytes b;
    // Member type 2 is Object, so the value comes as a record of its own: a reference, 9, to id 1.
    b.header().u8(4).i32(1).str("Loop").i32(1).str("self").u8(2).u8(9).i32(1).u8(11);
    NrbfReadResult r = NrbfReader::Read(b.s);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(NrbfJson::Render(*r.graph)["self"]["$ref"], 1);
}

// A root GlobalGameData whose data dictionary holds the given pair value reference.
NrbfGraph RootWithDictionary(bool selfLoop, const std::string& valueClass) {
    NrbfGraph g;
    g.libraries[2] = "Anything, Version=1.0.0.0";
    auto root = std::make_shared<NrbfClassInfo>();
    root->name = "GlobalGameData";
    root->system = false;
    root->libraryId = 2;
    root->memberNames = {"data"};
    root->memberTypes = {NrbfTypeInfo{}};
    NrbfObject r;
    r.id = 1;
    r.cls = root;
    r.values = {NrbfValue::Ref(3)};
    g.Add(r);
    auto dict = std::make_shared<NrbfClassInfo>();
    dict->name = "System.Collections.Generic.Dictionary`2[[System.Int32],[System.Object]]";
    dict->memberNames = {"KeyValuePairs"};
    dict->memberTypes = {NrbfTypeInfo{}};
    NrbfObject d;
    d.id = 3;
    d.cls = dict;
    d.values = {NrbfValue::Ref(4)};
    g.Add(d);
    NrbfObject a;
    a.id = 4;
    a.kind = NrbfObject::Kind::Array;
    a.X().arrayRecord = NrbfArrayRecord::SingleObject;
    a.values = {NrbfValue::Ref(5)};
    g.Add(a);
    auto pairCls = std::make_shared<NrbfClassInfo>();
    pairCls->name = "System.Collections.Generic.KeyValuePair`2";
    pairCls->memberNames = {"key", "value"};
    // Names, types and values are parallel lists, so the first type describes the Int32 key and
    // the second the value reference.
    pairCls->memberTypes = {NrbfTypeInfo{NrbfBinaryType::Primitive, NrbfPrimitive::Int32, "", 0}, NrbfTypeInfo{}};
    NrbfObject p;
    p.id = 5;
    p.cls = pairCls;
    p.values = {NrbfValue::Int32(10), NrbfValue::Ref(selfLoop ? 3 : 6)};
    g.Add(p);
    if (!selfLoop) {
        auto other = std::make_shared<NrbfClassInfo>();
        other->name = valueClass;
        other->system = false;
        other->libraryId = 2;
        NrbfObject o;
        o.id = 6;
        // The object has no members at all, which is what later makes ChunkData.isActive show up
        // as missing.
        o.cls = other;
        g.Add(o);
    }
    return g;
}

TEST(MalformedInput, DictionaryContainingItselfFailsToLoad) {
    auto loaded = GameDataFormat::FromGraph(RootWithDictionary(true, ""));
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error.find("contains itself"), std::string::npos) << loaded.error;
}

TEST(MalformedInput, UnknownRecordClassFailsToLoad) {
    auto loaded = GameDataFormat::FromGraph(RootWithDictionary(false, "Strange.Record"));
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error.find("unknown record class Strange.Record"), std::string::npos) << loaded.error;
    // The same graph with a known record class loads, under any library name.
    auto ok = GameDataFormat::FromGraph(RootWithDictionary(false, "ChunkData"));
    EXPECT_TRUE(ok.ok()) << ok.error;
    // Missing members don't stop a load and are left out of the notes by default; the second
    // argument below asks for them.
    EXPECT_TRUE(ok.notes.empty());
    // Asked for every note, the members it lacks are named (the root's time, the record's flag).
    auto explained = GameDataFormat::FromGraph(RootWithDictionary(false, "ChunkData"), true);
    ASSERT_TRUE(explained.ok()) << explained.error;
    std::vector<std::string> missing;
    for (const auto& n : explained.notes)
        if (n.kind == GameDataFormat::Note::Kind::Missing) missing.push_back(n.member);
    EXPECT_EQ(missing, (std::vector<std::string>{"GlobalGameData.lastGameDate", "ChunkData.isActive"}));
}

TEST(MalformedInput, FlippedBytesNeverCrash) {
    // Every single-byte corruption of the midgame file either loads or reports an error.
    const std::string bytes = Fixture("midgame.dat");
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Two masks are tried on each byte: 0x01 changes the lowest bit and 0xFF inverts all
        // eight, so 0x05 becomes 0x04 and then 0xFA. A load that still succeeds is fine, because
        // the byte may be part of a plain value.
        for (uint8_t x : {uint8_t{0x01}, uint8_t{0xFF}}) {
            std::string damaged = bytes;
            damaged[i] = static_cast<char>(damaged[i] ^ x);
            auto loaded = GameDataFormat::Deserialize(damaged);
            if (!loaded.ok()) {
                EXPECT_FALSE(loaded.error.empty());
            }
        }
    }
}

}  // namespace
