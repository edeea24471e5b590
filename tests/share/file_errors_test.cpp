// Why a file could not be read or saved, as the player reads it: every error
// number a file call gives has its words and any other the general form with its
// number; what became of the file that was there follows the reason.
#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

#include "share/file_errors.h"

namespace share {
namespace {

TEST(FileErrors, EveryErrorHasItsWordsAndAnyOtherTheGeneralFormWithItsNumber) {
    const std::pair<int, const char*> named[] = {{ENAMETOOLONG, "File name too long"},
                                                 {EDQUOT, "Disk quota exceeded"},
                                                 {EMFILE, "Too many open files"},
                                                 {EIO, "Input/output error"}};
    for (const auto& [code, text] : named) {
        const Message m = fileErrorMessage(code);
        EXPECT_EQ(m.text, text);
        EXPECT_TRUE(m.parts.empty());
    }
    const Message general = fileErrorMessage(133);
    EXPECT_EQ(general.text, "the system reported error %1");
    ASSERT_EQ(general.parts.size(), 1u);
    EXPECT_TRUE(general.parts[0].asIs);
    EXPECT_EQ(general.english(), "the system reported error 133");
}

// The form and its parts, as the tables are asked for them: the reason a word
// of its own, a number and a path as they stand.
TEST(FileErrors, AFailureReadsAsItsReasonThenWhatBecameOfTheOldFile) {
    using Old = FileFailure::OldFile;
    struct Case {
        FileFailure failure;
        const char* form;
        const char* english;
    };
    const Case cases[] = {
        {FileFailure::system(ENOENT), "No such file or directory", "No such file or directory"},
        {FileFailure::notPlain(), "it is not a plain file", "it is not a plain file"},
        {FileFailure::inUse(), "another program is using the file", "another program is using the file"},
        {FileFailure::noAnswer().with(Old::Kept), "%1. The old file is kept as it was",
         "the file does not answer. The old file is kept as it was"},
        {FileFailure::system(EIO).with(Old::PutBack), "%1. The old file is kept as it was",
         "Input/output error. The old file is kept as it was"},
        {FileFailure::system(EIO).with(Old::NotPutBack), "%1. The old file could not be put back",
         "Input/output error. The old file could not be put back"},
        {FileFailure::system(ENOENT).with(Old::Unknown), "%1. It is not known whether the file was written",
         "No such file or directory. It is not known whether the file was written"},
        {FileFailure::noAnswer().with(Old::MayBeWritten), "%1; it may still be written when it answers",
         "the file does not answer; it may still be written when it answers"},
        {FileFailure::system(133).with(Old::NotPutBack, "/b/old.txt\t.old"),
         "%1. The old file could not be put back; what it held is saved in %2",
         "the system reported error 133. The old file could not be put back; what it held is saved in /b/old.txt\\t.old"},
    };
    for (const Case& c : cases) {
        const Message m = fileFailureMessage(c.failure);
        EXPECT_EQ(m.text, c.form);
        EXPECT_EQ(m.english(), c.english);
        if (c.failure.old == Old::NotPutBack && !c.failure.savedAt.empty()) {
            ASSERT_EQ(m.parts.size(), 2u);
            EXPECT_EQ(m.parts[0].text, "the system reported error %1");
            EXPECT_TRUE(m.parts[1].asIs);
        }
    }
    EXPECT_TRUE(fileFailureMessage({}).empty());
}

}  // namespace
}  // namespace share
