/*
 * Checks that AppPaths::programFilesDir, given the bin directory, picks the place holding the
 * NeuDB folder. It prefers the folder beside the executable, then the one under share/ralivo, and
 * falls back to the bin directory itself when neither exists.
 */
#include "core/AppPaths.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using ralivo::AppPaths;

// An executable in root/bin with its files beside it, in root/share/ralivo, both or neither.
TEST(AppPathsTest, ProgramFilesBesideTheExecutableComeBeforeTheInstalledOnes) {
    struct Case {
        bool beside, installed;
        const char* expected;
    };
    const Case cases[] = {
        {true, true, "bin"},
        {true, false, "bin"},
        {false, true, "share/ralivo"},
        {false, false, "bin"},
    };
    // Each case gets a fresh temporary root, so folders made for one case cannot satisfy the next.
    for (const Case& c : cases) {
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        QDir dir(root.path());
        dir.mkpath(QStringLiteral("bin"));
        if (c.beside)
            dir.mkpath(QStringLiteral("bin/NeuDB"));
        if (c.installed)
            dir.mkpath(QStringLiteral("share/ralivo/NeuDB"));
        EXPECT_EQ(AppPaths::programFilesDir(root.filePath(QStringLiteral("bin"))),
                  QDir(root.filePath(QString::fromLatin1(c.expected))).absolutePath())
            << "beside " << c.beside << ", installed " << c.installed;
    }
}
