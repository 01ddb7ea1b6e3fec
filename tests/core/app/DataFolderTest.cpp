#include "core/app/DataFolder.h"
#include "support/TempEnvironment.h"

#include <QDir>

namespace {
using DataFolderTest = TempEnvironmentTest;
} // namespace

// A portable copy keeps its data beside itself; an installed program (in a
// "bin" folder, writable when root runs it) never writes there.
TEST_F(DataFolderTest, ExecutableFolderOnlyWhenPortable)
{
    const QString xdgData = qEnvironmentVariable("XDG_DATA_HOME") + "/kestrix-clipfolio/";
    const struct {
        QString folder;
        bool exists;
        QString expected;
    } cases[] = {
        {env.Root() + "portable", true, env.Root() + "portable/"},
        {env.Root() + "usr/bin", true, xdgData},
        {env.Root() + "missing", false, xdgData},
        {QString(), false, xdgData},
    };
    for (const auto& c : cases) {
        if (c.exists) {
            ASSERT_TRUE(QDir().mkpath(c.folder));
        }
        EXPECT_EQ(DefaultProgramFolder(c.folder), c.expected) << c.folder.toStdString();
    }
}
