// The resource compiler refuses malformed scripts with the file and line.
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Runs the resource compiler as a separate program on scripts written to a scratch folder, then
// checks its exit status, its messages and the C++ source it generates. Compile does the writing
// and running. The parameterized suite feeds it scripts that must be refused, and the two plain
// tests feed it scripts that must be accepted and then search out.cpp for exact text. Any file a
// script names, apart from ids.h, has to be in the folder before Compile is called.
struct CompileRun {
  int status;
  std::string output;
};

CompileRun Compile(const std::string& folder, const std::string& script) {
  const std::string rc = folder + "/bad.rc";
  gmtest::WriteFileBytes(rc, script);
  // Written on each call, so a script can include it; the icon, cursor and bitmap refusals also
  // name it as a file that exists but has the wrong format.
  gmtest::WriteFileBytes(folder + "/ids.h", "#define IDD_X 100\n#define IDC_A 1001\n");
  // The compiler is built beside the test programs.
  const std::string compiler = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "rccompile").string();
  CompileRun run{0, {}};
  run.output = gmtest::RunCommand(compiler + " -o " + folder + "/out.cpp " + rc, run.status);
  return run;
}

// The pointers are not owned. The two scripts built at run time come from namespace-scope strings,
// which last for the whole run.
struct BadScript {
  const char* name;
  const char* script;
  // Counted from 1 within bad.rc. An unclosed string is expected at the line that opens it, a
  // missing END at the last line holding text.
  int line;
  const char* says;
};

class RcCompileRefuses : public ::testing::TestWithParam<BadScript> {};

TEST_P(RcCompileRefuses, WithTheFileAndLine) {
  const BadScript& c = GetParam();
  const std::string folder = gmtest::ScratchFolder();
  const CompileRun run = Compile(folder, c.script);
  EXPECT_NE(0, run.status);
  EXPECT_NE(std::string::npos, run.output.find(folder + "/bad.rc:" + std::to_string(c.line) + ":")) << run.output;
  EXPECT_NE(std::string::npos, run.output.find(c.says)) << run.output;
  // Compile never creates out.cpp itself, so the check means something only while ScratchFolder
  // hands out a folder without one.
  EXPECT_FALSE(std::filesystem::exists(folder + "/out.cpp")) << "a refused script leaves no output";
}

// Forty macros, each naming the one before twice: an id of 2^40 terms, which took forever.
const std::string kDoublingMacros = [] {
  // Ends in an operator so that any number of copies followed by the final 1 is a well-formed sum;
  // only the size of the id is at fault.
  std::string script = "#define M0 1 +\n";
  // M1 holds 4 tokens and each further macro doubles that: M12 has 8192 and M13 has 16384, the
  // first beyond the limit of 10000.
  for (int i = 1; i <= 40; ++i)
    script += "#define M" + std::to_string(i) + " M" + std::to_string(i - 1) + " M" + std::to_string(i - 1) + "\n";
  return script + "STRINGTABLE\nBEGIN\n  M40 1 \"x\"\nEND\n";
}();

// An id in 300 pairs of parentheses: each level took stack until the compiler crashed.
const std::string kDeepParentheses =
    "STRINGTABLE\nBEGIN\n  " + std::string(300, '(') + "1" + std::string(300, ')') + " \"x\"\nEND\n";

// The language becomes 1033 in the generated tables: sublanguage 1 shifted left by 10 bits, plus
// primary language 9.
const char kHead[] = "#include \"ids.h\"\nLANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US\n";

// Each case has one fault, and its line number has to follow any change to the script's line
// breaks. The coordinate 70000 does not fit the 16 bits a dialog template has for it. In the
// negation case the inner value is the smallest 64-bit integer, which still fits; its negation is
// one more than the largest. The names become test names, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, RcCompileRefuses,
    ::testing::Values(
        BadScript{"UnclosedString", "STRINGTABLE\nBEGIN\n  1 \"open\nEND\n", 3, "closing quote"},
        BadScript{"UnknownControl", "IDD_X DIALOGEX 0,0,10,10\nBEGIN\n  SLIDER 1,2,3,4,5\nEND\n", 3,
                  "unknown control statement"},
        BadScript{"UndefinedId", "#include \"ids.h\"\nIDD_X DIALOG 0,0,10,10\nBEGIN\n  EDITTEXT IDC_B,1,2,3,4\nEND\n",
                  4, "IDC_B"},
        BadScript{"MissingEnd", "IDD_X DIALOG 0,0,10,10\nBEGIN\n  EDITTEXT 1,1,2,3,4\n", 3, "BEGIN without END"},
        BadScript{"MissingResourceFile", "1 ICON \"app.ico\"\n", 1, "cannot find"},
        BadScript{"UnsupportedType", "1 STRINGTABLE \"app.ico\"\n", 1, "unsupported resource type"},
        BadScript{"NotAnIcon", "1 ICON \"ids.h\"\n", 1, "not an icon file"},
        BadScript{"NotACursor", "1 CURSOR \"ids.h\"\n", 1, "not an cursor file"},
        BadScript{"NotABitmap", "1 BITMAP \"ids.h\"\n", 1, "not a bitmap file"},
        BadScript{"DuplicateString", "STRINGTABLE\nBEGIN\n  5 \"a\"\n  5 \"b\"\nEND\n", 4, "defined twice"},
        BadScript{"MissingHeader", "#include \"nothere.h\"\n", 1, "cannot find"},
        BadScript{"MissingComma", "IDD_X DIALOG 0,0,10,10\nBEGIN\n  LTEXT \"a\" 1,2,3,4,5\nEND\n", 3, "expected \",\""},
        BadScript{"CoordinateRange", "IDD_X DIALOG 0,0,70000,10\nBEGIN\nEND\n", 1, "out of range"},
        BadScript{"OtherCodePage", "#pragma code_page(1252)\n", 1, "UTF-8"},
        BadScript{"DoublingMacros", kDoublingMacros.c_str(), 44, "expands to more than 10000 tokens"},
        BadScript{"DeepParentheses", kDeepParentheses.c_str(), 3, "nested more than 256 levels deep"},
        // The sum and the negation overflowed a signed integer.
        BadScript{"SumOutOfRange", "STRINGTABLE\nBEGIN\n  0x7FFFFFFFFFFFFFFF+1 \"x\"\nEND\n", 3, "value out of range"},
        BadScript{"NegationOutOfRange", "STRINGTABLE\nBEGIN\n  -(-0x7FFFFFFFFFFFFFFF-1) \"x\"\nEND\n", 3,
                  "value out of range"}),
    [](const ::testing::TestParamInfo<BadScript>& info) { return std::string(info.param.name); });

TEST(RcCompile, AcceptsAScriptAndWritesItsTables) {
  const std::string folder = gmtest::ScratchFolder();
  const CompileRun run =
      Compile(folder, std::string(kHead) +
                          "IDD_X DIALOGEX 0,0,100,50\nCAPTION \"Title\"\nFONT 8, \"MS Sans Serif\"\nBEGIN\n"
                          "  EDITTEXT IDC_A,1,2,30,12,ES_AUTOHSCROLL | NOT WS_TABSTOP\nEND\n");
  EXPECT_EQ(0, run.status) << run.output;
  const std::string out = gmtest::ReadFileBytes(folder + "/out.cpp");
  EXPECT_NE(std::string::npos, out.find("gm::res::ModuleRegistration"));
  // Type 5 is RT_DIALOG, 100 is IDD_X as ids.h defines it, and 1033 comes from the LANGUAGE line
  // in kHead.
  EXPECT_NE(std::string::npos, out.find("MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(100), 1033"));
}

// Files become resources: icons and cursors as their groups and images, bitmaps
// without their file header, the registrar's script and any named type as they are.
TEST(RcCompile, TakesResourcesFromFiles) {
  const std::string folder = gmtest::ScratchFolder();
  // One 16 x 16 image of 8 bytes in each of an icon and a cursor (hot spot 3, 5).
  const std::string image = "12345678";
  // The length is given because the bytes contain zeros, at the first of which a plain literal
  // would end. The 22 bytes are a 6-byte header and one 16-byte entry, so the appended image
  // starts at offset 22.
  std::string icon("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0\x08\0\0\0\x16\0\0\0", 22);
  std::string cursor("\0\0\2\0\1\0\x10\x10\0\0\3\0\5\0\x08\0\0\0\x16\0\0\0", 22);
  gmtest::WriteFileBytes(folder + "/app.ico", icon + image);
  gmtest::WriteFileBytes(folder + "/hand.cur", cursor + image);
  // 26 bytes in all: 14 of file header, "BM" included, and 12 after it. Hence the BITMAP entry has
  // 12 bytes and the Image entry, taken whole, 26.
  gmtest::WriteFileBytes(folder + "/logo.bmp", std::string("BM") + std::string(12, '\0') + std::string(12, '\x07'));
  gmtest::WriteFileBytes(folder + "/server.rgs", "HKCR { }");
  // Five statements give seven resources, r0 to r6, since the icon and the cursor each become an
  // image and a group. The images share one numbering: the icon's is 1, the cursor's 2.
  const CompileRun run = Compile(folder, std::string(kHead) +
                                             "7 ICON \"app.ico\"\n8 CURSOR \"hand.cur\"\n9 BITMAP \"logo.bmp\"\n"
                                             "102 REGISTRY \"server.rgs\"\n210 Image \"logo.bmp\"\n");
  ASSERT_EQ(0, run.status) << run.output;
  const std::string out = gmtest::ReadFileBytes(folder + "/out.cpp");
  // The icon's image, its group, the cursor's image (after its hot spot), its group, the
  // bitmap after its 14-byte file header, the script and the picture as they are.
  for (const char* entry : {"{MAKEINTRESOURCEW(3), MAKEINTRESOURCEW(1), 1033, r0, 8}",
                            "{MAKEINTRESOURCEW(14), MAKEINTRESOURCEW(7), 1033, r1, 20}",
                            "{MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(2), 1033, r2, 12}",
                            "{MAKEINTRESOURCEW(12), MAKEINTRESOURCEW(8), 1033, r3, 20}",
                            "{MAKEINTRESOURCEW(2), MAKEINTRESOURCEW(9), 1033, r4, 12}",
                            "{u\"REGISTRY\", MAKEINTRESOURCEW(102), 1033, r5, 8}", "{u\"IMAGE\", MAKEINTRESOURCEW(210), 1033, r6, 26}"})
    EXPECT_NE(std::string::npos, out.find(entry)) << entry << "\n" << out;
  // A group entry is 14 bytes, not 16: the image's 2-byte number, here 1, replaces the 4-byte file
  // offset. With the 6-byte header that makes 20.
  EXPECT_NE(std::string::npos, out.find("r1[] = {\n    0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0, 8, 0,\n    0, 0, 1, 0,")) << out;
  // The hot spot takes 4 bytes before the 8 of the image, which begin with 49, 50, the characters
  // "12".
  EXPECT_NE(std::string::npos, out.find("r2[] = {\n    3, 0, 5, 0, 49, 50,")) << out;
}

}  // namespace
