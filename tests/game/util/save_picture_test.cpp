/*
 * Runs savePictureFiles against real folders and checks the outcome it returns together with what
 * is left on disk. The picture comes from a callback that writes into an open file, so a test can
 * choose the bytes or let the write fail halfway. The data folder is served first and the pictures
 * folder gets a copy, which is why a failure of the first hides any trouble with the second. Cases
 * run in temporary directories of their own, so numbered names and leftovers cannot carry over.
 */
#include "game/util/save_picture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "tests/support/temp_dir.h"

namespace tw::game {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so comparing with non-empty text also
// proves that the file exists.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The bytes are captured by copy, so the callback stays usable after the argument is gone. A short
// write counts as failure.
PngWrite writes(std::string bytes) {
    return [bytes](std::FILE* f) { return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size(); };
}

// Every file below `dir`, with the temporary ones a failed write must not leave behind.
std::vector<std::string> filesBelow(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    // Only regular files are listed: an empty folder leaves no trace here, and a missing `dir`
    // gives an empty list.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file()) out.push_back(fs::relative(it->path(), dir).string());
    // Directory order is unspecified, so sorting is what makes two lists comparable.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(SavePicture, WritesTheDataFolderAndCopiesToThePicturesFolderNeverReplacingAnEarlierPicture) {
    // The gallery folder as a platform gives it (ending in '/') and without the separator.
    for (std::string end : {"/", ""}) {
        SCOPED_TRACE("gallery ends in '" + end + "'");
        twtest::TempDir tmp("tw-save");
        const std::string gallery = (tmp / "Pictures").string() + end;
        SaveOutcome first = savePictureFiles(writes("one"), tmp / "data", gallery, "Tumbleward", "Smile");
        ASSERT_EQ(first.problem, SaveProblem::None) << first.reason;
        EXPECT_EQ(first.privateFile, tmp / "data/Tumbleward/Smile.png");
        EXPECT_EQ(first.galleryFile, tmp / "Pictures/Tumbleward/Smile.png");
        EXPECT_EQ(readAll(first.galleryFile), "one");

        // The same name again: both folders move on to "Smile-2.png", keeping the two copies under
        // one name.
        SaveOutcome second = savePictureFiles(writes("two"), tmp / "data", gallery, "Tumbleward", "Smile");
        ASSERT_EQ(second.problem, SaveProblem::None) << second.reason;
        EXPECT_EQ(second.privateFile, tmp / "data/Tumbleward/Smile-2.png");
        EXPECT_EQ(second.galleryFile, tmp / "Pictures/Tumbleward/Smile-2.png");
        EXPECT_EQ(readAll(tmp / "data/Tumbleward/Smile.png"), "one");
        EXPECT_EQ(readAll(tmp / "Pictures/Tumbleward/Smile.png"), "one");
        EXPECT_EQ(readAll(second.galleryFile), "two");
        // The whole listing is compared, so a stray temporary file would fail it too. In byte
        // order "P" comes before "d", and "-" before ".", which puts Smile-2.png ahead of
        // Smile.png.
        EXPECT_EQ(filesBelow(tmp),
                  (std::vector<std::string>{"Pictures/Tumbleward/Smile-2.png", "Pictures/Tumbleward/Smile.png",
                                            "data/Tumbleward/Smile-2.png", "data/Tumbleward/Smile.png"}));
    }
}

TEST(SavePicture, ANameThatWouldLeaveItsFolderWritesNothing) {
    struct Case {
        std::string directory, picture;
        bool ok;
    };
    // Bad names appear in either position, as both parts end up in the path. The name with a zero
    // byte is built with its length of 3; as a plain literal it would end at "a" and be an
    // acceptable name.
    const Case cases[] = {
        {"Tumbleward", "Photo 1", true},
        {"Tumbleward", "smile_2-b.v1", true},
        {"..", "Photo", false},
        {"Tumbleward", "../Photo", false},
        {"../../etc", "Photo", false},
        {"Tumbleward", "a/b", false},
        {"/tmp", "Photo", false},
        {"Tumbleward", "..\\Photo", false},
        {"Tumbleward", ".hidden", false},
        {"Tumbleward", "", false},
        {"", "Photo", false},
        {"Tumbleward", std::string("a\0b", 3), false},
        {"Tumbleward", std::string(65, 'a'), false},
        {"Tumbleward", " lead", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory + " / " + c.picture);
        twtest::TempDir tmp("tw-save");
        fs::create_directories(tmp / "data");
        SaveOutcome o =
            savePictureFiles(writes("x"), tmp / "data", (tmp / "Pictures/").string(), c.directory, c.picture);
        // Compares two truth values, so a good name refused fails just as a bad name accepted
        // does.
        EXPECT_EQ(o.problem == SaveProblem::None, c.ok) << o.reason;
        if (!c.ok) {
            EXPECT_EQ(o.problem, SaveProblem::BadName);
            EXPECT_TRUE(filesBelow(tmp).empty());
            // Checked separately because the file list would not show an empty folder.
            EXPECT_FALSE(fs::exists(tmp / "Pictures"));
        }
    }
}

// A folder that cannot take the picture: the data folder's failure loses nothing and leaves no half file; the
// pictures folder's failure keeps the picture in the data folder.
TEST(SavePicture, FoldersThatCannotBeWrittenLoseNothing) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& tmp)> setUp;
        PngWrite write;
        bool galleryOnly;  // the data folder takes the picture; only the copy fails
        SaveProblem problem;
    };
    // errno is set after fputs, which could otherwise overwrite it. Some bytes have gone out by
    // then, so there is a partial file to clean up.
    PngWrite diskFull = [](std::FILE* f) {
        std::fputs("half a pic", f);
        errno = ENOSPC;  // how a full disk ends a write
        return false;
    };
    const Case cases[] = {
        {"a file stands where the data folder's picture folder goes",
         [](const fs::path& t) { std::ofstream(t / "data/Tumbleward") << "not a folder"; }, writes("x"), false,
         SaveProblem::PrivateFailed},
        {"the disk fills up in the middle of the picture", [](const fs::path&) {}, diskFull, false,
         SaveProblem::PrivateFailed},
        {"a file stands where the pictures folder goes",
         [](const fs::path& t) { std::ofstream(t / "Pictures") << "not a folder"; }, writes("x"), true,
         SaveProblem::GalleryFailed},
        {"no pictures folder at all", [](const fs::path&) {}, writes("x"), true, SaveProblem::NoGallery},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        twtest::TempDir tmp("tw-save");
        fs::create_directories(tmp / "data");
        // A picture from before, to show that a failed save leaves its neighbours alone.
        tmp.write("data/earlier.png", "kept");
        c.setUp(tmp);
        // Taken after setUp so that the blocking file counts as expected: in the first case the
        // list is data/Tumbleward and data/earlier.png.
        const std::vector<std::string> before = filesBelow(tmp);
        // An empty path is how a platform without a pictures folder is expressed.
        const std::string gallery = c.problem == SaveProblem::NoGallery ? "" : (tmp / "Pictures").string() + "/";
        SaveOutcome o = savePictureFiles(c.write, tmp / "data", gallery, "Tumbleward", "Smile");
        EXPECT_EQ(o.problem, c.problem) << o.reason;
        EXPECT_EQ(readAll(tmp / "data/earlier.png"), "kept");
        if (c.galleryOnly) {
            EXPECT_EQ(readAll(tmp / "data/Tumbleward/Smile.png"), "x");
            // The path is filled in only for a copy that was made, so callers can tell from it
            // that the gallery has nothing.
            EXPECT_TRUE(o.galleryFile.empty());
        } else {
            EXPECT_FALSE(o.reason.empty());
            EXPECT_EQ(filesBelow(tmp), before) << "no half picture and no temporary file left";
        }
    }
    // The system refuses to make folders here, whoever runs the test.
    SaveOutcome o = savePictureFiles(writes("x"), "/proc/tw-no-folder", "", "Tumbleward", "Smile");
    // The gallery path is empty as well, yet the data folder's failure is the one reported.
    EXPECT_EQ(o.problem, SaveProblem::PrivateFailed);
    EXPECT_NE(o.reason.find("/proc/tw-no-folder"), std::string::npos) << o.reason;
}

TEST(SavePicture, AReadOnlyFolderIsRefusedWithItsReason) {
    twtest::TempDir tmp("tw-save");
    // The folder must exist before its write permission is taken away, so that creating the file
    // is what fails and not creating the folder.
    fs::create_directories(tmp / "data/Tumbleward");
    ::chmod((tmp / "data/Tumbleward").c_str(), 0555);
    // access() returns 0 when writing is still allowed, as for root, whom the mode bits do not
    // stop; the refusal could not be provoked then.
    if (::access((tmp / "data/Tumbleward").c_str(), W_OK) == 0) {
        ::chmod((tmp / "data/Tumbleward").c_str(), 0755);
        GTEST_SKIP() << "this user writes into read-only folders (root)";
    }
    // The mode is put back right after the call, before the checks, so the folder is writable
    // again whatever they find.
    SaveOutcome o = savePictureFiles(writes("x"), tmp / "data", "", "Tumbleward", "Smile");
    ::chmod((tmp / "data/Tumbleward").c_str(), 0755);
    EXPECT_EQ(o.problem, SaveProblem::PrivateFailed);
    // The system's own error text has to survive into the reason, not just a general failure
    // message.
    EXPECT_NE(o.reason.find("Permission denied"), std::string::npos) << o.reason;
    EXPECT_TRUE(filesBelow(tmp).empty());
}

}  // namespace
}  // namespace tw::game
