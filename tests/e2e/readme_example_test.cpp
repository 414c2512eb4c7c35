// The README's example of a layout made from a product list, run as written there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "e2e/e2e_support.h"

namespace talvo::test {
namespace {

std::string sourceFile(const std::string& name) {
    std::ifstream in(std::string(TALVO_SOURCE_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The README's one block of Python.
std::string readmePython() {
    const std::string readme = sourceFile("README.md");
    const std::string open = "```python\n";
    const auto start = readme.find(open);
    if (start == std::string::npos) return {};
    const auto end = readme.find("```\n", start + open.size());
    // If no closing fence follows, end is npos and the count runs past the text, so substr returns
    // the rest of the README.
    return readme.substr(start + open.size(), end - start - open.size());
}

TEST(ReadmeExample, ALayoutFromAProductList) {
    const std::string script = readmePython();
    ASSERT_FALSE(script.empty());
    // The README and the example file each hold a copy of the script; they have to match byte for
    // byte, so a change to one needs the same change in the other.
    EXPECT_EQ(script, sourceFile("examples/layout-from-products"));

    TempDir dir;
    dir.write("layout-from-products", script);
    dir.write("products.csv", sourceFile("examples/products.csv"));
    // The directory of the built kbdtool comes first in PATH, so a program started by name is
    // looked for there before any installed one; with PATH unset, /usr/bin:/bin follows it.
    const std::string path = std::filesystem::path(KBDTOOL_EXE).parent_path().string() + ":" +
                             (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    ProgramResult r = runProgram(PYTHON3_EXE, {"layout-from-products", "products.csv"}, dir.path(),
                                 {{"PATH", path}});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(dir.exists("layout.json"));
    r = runProgram(KBDTOOL_EXE, {"export", "SHOP.KBD"}, dir.path());
    EXPECT_EQ(r.out,
              "1,1,1,101[Enter]\r\n1,2,1,102[Enter]\r\n1,3,1,103[Enter]\r\n2,1,1,201[Enter]\r\n"
              "2,2,1,202[Enter]\r\n7,12,1,[Enter]\r\n");
}

}  // namespace
}  // namespace talvo::test
