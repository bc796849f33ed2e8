// The presence test and the atomic replacement of a document.
#include "app/stores/document_error.hpp"
#include "app/stores/documents.hpp"
#include "app/stores/file_exists.hpp"
#include "tests/stores/store_fixture.hpp"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <stdexcept>

namespace fg::test {
namespace {

using DocumentsTest = StoreTest;

TEST_F(DocumentsTest, FileExistsRejectsAMissingNameInBothForms)
{
    for (const auto& call : {+[] { fileExists(""); }, +[] { fileExists("", "/tmp"); }}) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "fileName is missing");
        }
    }
}

TEST_F(DocumentsTest, FileExistsAnswersForTheGivenOrTheResourceDirectory)
{
    write_text("here.json", "{}");
    EXPECT_TRUE(fileExists("here.json", dir.path()));
    EXPECT_FALSE(fileExists("absent.json", dir.path()));
    EXPECT_FALSE(fileExists("here.json", dir.path() / "missing"));

    const auto previous = resource_directory();
    set_resource_directory(dir.path());
    EXPECT_TRUE(fileExists("here.json"));
    set_resource_directory(previous);
    EXPECT_FALSE(fileExists("here.json"));
}

TEST_F(DocumentsTest, SaveReplacesTheDocumentAndLeavesNothingElse)
{
    write_text("playerscores.json", R"({"totalcredits":1})");
    for (int credits = 2; credits <= 5; ++credits)
        saveDocument({{"totalcredits", credits}}, "playerscores.json", dir.path());

    EXPECT_EQ(read_text("playerscores.json"), R"({"totalcredits":5})");
    EXPECT_EQ(files(), std::vector<std::string>{"playerscores.json"});
}

// A save of the bytes the document already holds leaves the very file in place (a rename
// would bring a new one); a value of the same length but other bytes still replaces it.
TEST_F(DocumentsTest, SaveOfTheSameBytesLeavesTheDocumentAndOtherBytesReplaceIt)
{
    write_text("luckytime.json", R"({"luckyremainingtime":5})");
    const auto inode = [this] {
        struct stat info {};
        EXPECT_EQ(::stat((dir.path() / "luckytime.json").c_str(), &info), 0);
        return info.st_ino;
    };
    const auto first = inode();
    saveDocument({{"luckyremainingtime", 5}}, "luckytime.json", dir.path());
    EXPECT_EQ(inode(), first);
    saveDocument({{"luckyremainingtime", 4}}, "luckytime.json", dir.path());
    EXPECT_NE(inode(), first);
    EXPECT_EQ(read_text("luckytime.json"), R"({"luckyremainingtime":4})");
    EXPECT_EQ(files(), std::vector<std::string>{"luckytime.json"});
}

// A write that fails half-way (here: the file size limit, as with a full disk) must leave
// the old document whole; writing in place would leave it torn.
TEST_F(DocumentsTest, SaveThatFailsHalfWayKeepsTheOldDocument)
{
    const std::string old_text = R"({"totalcredits":123456})";
    write_text("playerscores.json", old_text);
    const nlohmann::json big = {{"padding", std::string(4096, 'x')}};

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(saveDocument(big, "playerscores.json", dir.path()), DocumentError);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous_handler);

    EXPECT_EQ(read_text("playerscores.json"), old_text);
    EXPECT_EQ(files(), std::vector<std::string>{"playerscores.json"});
}

TEST_F(DocumentsTest, SaveIntoAMissingDirectoryRaisesForTheStoresToCatch)
{
    EXPECT_THROW(saveDocument(1, "fbtimer.json", dir.path() / "gone"), DocumentError);
}

} // namespace
} // namespace fg::test
