// Where a test finds what it reads: the checkout, the build folder, its area's fixtures and the
// programs the build made. The paths live in a small source the build writes for each test
// program, not on the compile lines: a test compiled in one checkout is then the same object in
// every other, and the compiler cache can hand it over. The build includes this header into
// every test source.
#pragma once

namespace rothmel::test_paths {

extern const char* const kSourceDir;
extern const char* const kBinaryDir;
extern const char* const kFixtures;
// Only the test programs that run these define them.
extern const char* const kGameProgram;
extern const char* const kDatatoolProgram;
extern const char* const kBattlesim;

}  // namespace rothmel::test_paths

#define ROTHMEL_SOURCE_DIR ::rothmel::test_paths::kSourceDir
#define ROTHMEL_BINARY_DIR ::rothmel::test_paths::kBinaryDir
#define ROTHMEL_TEST_FIXTURES ::rothmel::test_paths::kFixtures
#define ROTHMEL_GAME_PROGRAM ::rothmel::test_paths::kGameProgram
#define ROTHMEL_DATATOOL_PROGRAM ::rothmel::test_paths::kDatatoolProgram
#define ROTHMEL_BATTLESIM ::rothmel::test_paths::kBattlesim
