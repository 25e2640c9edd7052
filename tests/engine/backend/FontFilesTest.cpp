#include <gtest/gtest.h>

#include "engine/backend/sdl/FontFiles.h"
#include "support/TempFolder.h"

namespace {

TEST(FontFilesTest, AMissingFontNamesTheFileAndThePackage) {
    TempFolder empty;
    try {
        engine::FontFiles::Find({empty.path()});
        // Without this, a Find that returned normally would let the test pass with nothing
        // checked.
        FAIL() << "no font was there to find";
    } catch (const engine::FontError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("NanumGothic.ttf"), std::string::npos) << message;
        EXPECT_NE(message.find(empty.path().string()), std::string::npos) << message;
        EXPECT_NE(message.find("install the Debian package fonts-nanum"), std::string::npos)
            << message;
    }
}

TEST(FontFilesTest, EachWeightComesFromTheFirstFolderHoldingIt) {
    TempFolder first, second;
    first.Write("NanumGothic.ttf", "r");
    second.Write("NanumGothic.ttf", "r");
    second.Write("NanumGothicExtraBold.ttf", "b");
    // The first folder has just the regular weight, so the search for bold goes on to the second,
    // whose own regular file is passed over.
    auto files = engine::FontFiles::Find({first.path(), second.path()});
    EXPECT_EQ(files.regular, first / "NanumGothic.ttf");
    EXPECT_EQ(files.bold, second / "NanumGothicExtraBold.ttf") << "ExtraBold stands in for Bold";

    // A regular file does not stand in for a missing bold one; Find throws if either weight is
    // absent.
    TempFolder regularOnly;
    regularOnly.Write("NanumGothic.ttf", "r");
    EXPECT_THROW(engine::FontFiles::Find({regularOnly.path()}), engine::FontError);
}

TEST(FontFilesTest, TheInstalledFontsAreFound) {
    // Needs the fonts to be installed on the machine running the tests. The bold file is checked
    // for existence alone, since its name may vary.
    auto files = engine::FontFiles::Find(engine::FontFiles::DefaultFolders());
    EXPECT_EQ(files.regular.filename(), "NanumGothic.ttf");
    EXPECT_TRUE(std::filesystem::is_regular_file(files.bold));
}

}  // namespace
