// Script variables: the three views of a slot and the "SCR " chunk of the saves.
#include <cstring>

#include "script/host/script_variables.h"
#include "script/script_test_support.h"

namespace {

using ScriptVariablesTest = ScriptTest;

TEST_F(ScriptVariablesTest, OneSlotReadsAsIntegerDoubleAndWords)
{
    ScriptVariables.clear();
    SetVar("five", 5);
    EXPECT_EQ(GetVar("five"), 5);
    double denormal = 0;
    // SetVar("five", 5) puts 5 in the first word and 0 in the second. Read as one 64-bit pattern
    // that is 5, which as a double is a tiny denormal and not 5.0: the views share bytes and
    // convert nothing.
    const std::uint64_t bits = 5;
    std::memcpy(&denormal, &bits, sizeof denormal);
    EXPECT_EQ(GetVarF("five"), denormal);
    EXPECT_EQ(GetVarRaw("five").first, 5);
    EXPECT_EQ(GetVarRaw("five").second, 0);

    WriteVariableWords(ScriptVariables, "pair", {3, -4});
    // GetVar reads the first word alone, so the -4 in the second does not show.
    EXPECT_EQ(GetVar("pair"), 3);
    EXPECT_EQ(GetVarRaw("pair").second, -4);

    EXPECT_EQ(GetVar("unknown"), 0);
    EXPECT_EQ(GetVarF("unknown"), 0.0);
    // Reading an unknown name must not create a slot, or lookups would add entries to the saves.
    EXPECT_EQ(ScriptVariables.count("unknown"), 0u);
    EXPECT_EQ(GetVar("Five"), 0);  // names are case-sensitive
}

TEST_F(ScriptVariablesTest, VariablesSurviveTheSaveChunkRoundTrip)
{
    ScriptVariableMap saved;
    WriteVariableInt(saved, "Difficulty", -1);
    WriteVariableDouble(saved, "Ratio", 0.125);
    WriteVariableWords(saved, "Pair", {7, -9});
    WriteVariableInt(saved, "", 42);
    WriteVariableInt(saved, "\x83\x65\x83\x58\x83\x67", 12);  // a name in the Japanese code page
    const std::vector<std::uint8_t> chunk = Script::GetData(saved);
    ASSERT_GE(chunk.size(), kScriptChunkHeaderSize);
    // The length is given because the zero bytes would end a string comparison early.
    EXPECT_EQ(std::memcmp(chunk.data(), "SCR \x01\0\0\0", 8), 0);
    // Bytes 8 to 11 hold the size of the whole chunk, header included, lowest byte first.
    EXPECT_EQ(chunk[8] | chunk[9] << 8 | chunk[10] << 16 | chunk[11] << 24, static_cast<int>(chunk.size()));

    ScriptVariableMap loaded;
    ASSERT_TRUE(Script::SetData(loaded, chunk.data(), chunk.size()));
    // Equal sizes, together with finding every saved name below, prove that nothing was lost or
    // added.
    ASSERT_EQ(loaded.size(), saved.size());
    for (const auto& [name, slot] : saved)
        EXPECT_EQ(std::memcmp(loaded.at(name).bytes, slot.bytes, 8), 0) << name;
    EXPECT_EQ(ReadVariableDouble(loaded, "Ratio"), 0.125);
}

TEST_F(ScriptVariablesTest, BrokenChunksAreLoggedAndIgnored)
{
    ScriptVariableMap good;
    WriteVariableInt(good, "A", 1);
    WriteVariableInt(good, "Bee", 2);
    const std::vector<std::uint8_t> chunk = Script::GetData(good);
    // Changes the stored total at offset 8 and leaves the data alone, so that the two disagree.
    auto withTotal = [&](std::uint32_t total) {
        std::vector<std::uint8_t> copy = chunk;
        std::memcpy(copy.data() + 8, &total, 4);
        return copy;
    };
    std::vector<std::uint8_t> unterminated = chunk;
    // The header takes 12 bytes, so two bytes of name remain at offsets 12 and 13. The total is
    // set to 14 to match; otherwise the chunk would be turned down for its total before the name
    // is looked at.
    unterminated.resize(kScriptChunkHeaderSize + 2);  // "A" then no end
    unterminated[12] = 'A';
    unterminated[13] = 'B';
    const auto total = static_cast<std::uint32_t>(unterminated.size());
    std::memcpy(unterminated.data() + 8, &total, 4);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // Data without the chunk's magic is turned down silently; damage after a good magic is
        // logged.
        bool logged;
    };
    // A total one below the size leaves seven of the last value's eight bytes, after the first
    // entry has already been readable. A total of 4 ends inside the 12-byte header.
    const Case cases[] = {
        {"wrong magic", std::vector<std::uint8_t>{'S', 'C', 'X', ' ', 1, 0, 0, 0, 12, 0, 0, 0}, false},
        {"too short for its magic", std::vector<std::uint8_t>{'S', 'C'}, false},
        {"header cut short", std::vector<std::uint8_t>(chunk.begin(), chunk.begin() + 8), true},
        {"total beyond the data", withTotal(static_cast<std::uint32_t>(chunk.size()) + 1), true},
        {"total inside the header", withTotal(4), true},
        {"value cut short", withTotal(static_cast<std::uint32_t>(chunk.size()) - 1), true},
        {"name without its end", unterminated, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptVariableMap map;
        // SetData must empty the map on failure too: neither this old entry nor the entries read
        // before the damage may stay.
        WriteVariableInt(map, "stale", 1);
        // Drops earlier messages, so that the search below sees this case alone.
        TakeLog();
        EXPECT_FALSE(Script::SetData(map, c.bytes.data(), c.bytes.size()));
        EXPECT_TRUE(map.empty());
        EXPECT_EQ(TakeLog().find("Script::SetData: error.") != std::string::npos, c.logged);
    }

    // A header without entries is a valid chunk. The map ends up empty as after a failure, so the
    // return value makes the difference.
    const std::vector<std::uint8_t> header = Script::GetData({});
    ScriptVariableMap map;
    EXPECT_TRUE(Script::SetData(map, header.data(), header.size()));
    EXPECT_TRUE(map.empty());
}

TEST_F(ScriptVariablesTest, ADuplicateNameKeepsItsFirstValue)
{
    ScriptVariableMap one;
    WriteVariableInt(one, "X", 1);
    std::vector<std::uint8_t> chunk = Script::GetData(one);
    // The copy is needed because a vector must not be given a range of itself to insert; growing
    // could move the elements away under the iterators.
    const std::vector<std::uint8_t> entry(chunk.begin() + 12, chunk.end());
    chunk.insert(chunk.end(), entry.begin(), entry.end());
    // A value is the last eight bytes of its entry, lowest byte first, so this turns the second
    // "X" from 1 into 2. The total is then raised to take in the added entry.
    chunk[chunk.size() - 8] = 2;
    const auto total = static_cast<std::uint32_t>(chunk.size());
    std::memcpy(chunk.data() + 8, &total, 4);
    ScriptVariableMap map;
    ASSERT_TRUE(Script::SetData(map, chunk.data(), chunk.size()));
    EXPECT_EQ(ReadVariableInt(map, "X"), 1);
}

TEST_F(ScriptVariablesTest, MemoryVariableNamesAreListedOnce)
{
    RegisterMemoryVariables();
    // The list is the program's: the name added here goes again for the tests after this.
    struct NamesKept {
        ~NamesKept() { MemoryVariableNames = names; }
        // Copied when kept is constructed, after the registration above, so the registered names
        // stay. The destructor puts the list back even if the test leaves early.
        decltype(MemoryVariableNames) names = MemoryVariableNames;
    } kept;
    const std::size_t before = MemoryVariableNames.size();
    _AddMemoryVerName("MazeID");
    EXPECT_EQ(MemoryVariableNames.size(), before);
    // Names that differ in case are different names, so this one is added, at the end: the first
    // entry stays in place.
    _AddMemoryVerName("mazeid");
    EXPECT_EQ(MemoryVariableNames.size(), before + 1);
    EXPECT_EQ(MemoryVariableNames[0], "SystemFlag");
}

}  // namespace
