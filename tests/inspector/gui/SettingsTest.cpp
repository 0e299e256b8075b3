// The settings file: read with a cap and written through the atomic write,
// in the layout Qt's settings classes read and write (which wrote it
// before, so a user's file still loads). A file that is a device, a pipe,
// a folder, too large or damaged is told, never hangs the window, and
// loses nothing of what else it holds.

#include "WindowTestSupport.h"
#include "inspector/gui/Settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace inspector;
using namespace inspector::testing;
using gui::TSettingsFile;

// A file that can't be opened gives the marker text, not an empty array, so a comparison with
// expected content fails visibly. The tests call it on regular files alone; opening a pipe that
// has no writer would block here.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Returns void because gtest's ASSERT macros need that. A failed assertion leaves this function
// but not the test that called it.
void WriteAll(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(content), content.size());
}

// Turns the outcome of a save into a text: the exception's message, or an empty string when Save
// returned normally. An exception of another type passes through and fails the test.
std::string SaveError(const TSettingsFile& settings)
{
    try {
        settings.Save();
    } catch (const vcl::Exception& error) {
        return error.Message();
    }
    return {};
}

class SettingsFileTest : public ::testing::Test {
protected:
    QString Path(const QString& name = "Inspector.ini") const { return FDir.filePath(name); }

    // gtest builds a new fixture for each test, so each gets its own empty folder, deleted again
    // with this member.
    QTemporaryDir FDir;
};

TEST_F(SettingsFileTest, ReadsWhatQtsSettingsWroteAndWritesWhatTheyRead)
{
    // Texts that need quotes or escapes, or that would read as a typed value.
    const QStringList favourites { "Font.Size", "Width", "a, b", "@odd", " padded ", "quote \" back\\slash",
        "tab\tnew\nline", QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e \xE2\x9C\x93"), "semi;colon=eq", "" };
    // Ends up 262 bytes long: the 256 byte values in order, zero included, then six more. Those
    // six are written as split literals, since the compiler would otherwise take the hex digits as
    // part of the escape before them.
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    // Hex digits after a byte written as an escape.
    bytes += "\x01" "0aF\xff" "9";
    {
        // The inner scope and the sync put the file on disk, complete, before our own reader opens
        // it.
        QSettings qt(Path(), QSettings::IniFormat);
        qt.setValue("Grid/Favourites", favourites);
        // Qt writes a list of one text just like a plain text, and an empty list as a special
        // value. The reader must still give a list for both.
        qt.setValue("Grid/One", QStringList { "Height" });
        qt.setValue("Grid/None", QStringList());
        qt.setValue("Window/Geometry", bytes);
        qt.setValue("Grid/NameWidth", 210);
        qt.setValue("Other/Kept", "from another version");
        qt.sync();
        ASSERT_EQ(qt.status(), QSettings::NoError);
    }

    TSettingsFile ours(Path());
    EXPECT_TRUE(ours.Problem().isEmpty()) << ours.Problem().toStdString();
    EXPECT_EQ(ours.TextList("Grid/Favourites"), favourites);
    EXPECT_EQ(ours.TextList("Grid/One"), QStringList { "Height" });
    // An empty list that was stored is not the same as a missing key, which gives nullopt below.
    EXPECT_EQ(ours.TextList("Grid/None"), QStringList());
    EXPECT_EQ(ours.Bytes("Window/Geometry"), bytes);
    EXPECT_EQ(ours.Integer("Grid/NameWidth"), 210);
    EXPECT_EQ(ours.Text("Other/Kept"), "from another version");
    EXPECT_EQ(ours.Bytes("Grid/NameWidth"), std::nullopt) << "a number is no byte array";
    EXPECT_EQ(ours.TextList("Grid/Missing"), std::nullopt);

    // Back the other way: new values in place of old ones and in new
    // sections, the rest as it was.
    QStringList changed = favourites;
    // The empty text, last of the ten, now comes first, so an empty item is tried at the start of
    // a list as well as at its end.
    std::reverse(changed.begin(), changed.end());
    changed << "Font.Color";
    // Reversing gives the bytes new neighbours, so escapes and hex digits meet in other pairs, and
    // the zero byte is now the last one.
    QByteArray otherBytes = bytes;
    std::reverse(otherBytes.begin(), otherBytes.end());
    ours.SetTextList("Grid/Favourites", changed);
    ours.SetBytes("Window/Geometry", otherBytes);
    // The length is given because the first byte is zero: taken as a C string, the array would be
    // empty.
    ours.SetBytes("Window/Splitter", QByteArray("\x00\xff" "12", 4));
    ours.SetInteger("Grid/NameWidth", -7);
    // A leading @ marks a typed value in Qt's format, so a text of just that character has to be
    // escaped to come back as text.
    ours.SetTextList("Grid/None", { "@" });
    ours.SetTextList("Fresh/List", {});
    ours.Save();

    QSettings qt(Path(), QSettings::IniFormat);
    EXPECT_EQ(qt.status(), QSettings::NoError);
    EXPECT_EQ(qt.value("Grid/Favourites").toStringList(), changed);
    EXPECT_EQ(qt.value("Window/Geometry").toByteArray(), otherBytes);
    EXPECT_EQ(qt.value("Window/Splitter").toByteArray(), QByteArray("\x00\xff" "12", 4));
    EXPECT_EQ(qt.value("Grid/NameWidth").toInt(), -7);
    EXPECT_EQ(qt.value("Grid/None").toStringList(), QStringList { "@" });
    // Needed beside the next check: toStringList gives an empty list for a missing key too, so
    // only contains shows that the key was written.
    EXPECT_TRUE(qt.contains("Fresh/List"));
    EXPECT_EQ(qt.value("Fresh/List").toStringList(), QStringList());
    EXPECT_EQ(qt.value("Grid/One").toStringList(), QStringList { "Height" });
    EXPECT_EQ(qt.value("Other/Kept").toString(), "from another version");

    const TSettingsFile again(Path());
    EXPECT_EQ(again.TextList("Grid/Favourites"), changed);
    EXPECT_EQ(again.Bytes("Window/Splitter"), QByteArray("\x00\xff" "12", 4));
}

TEST_F(SettingsFileTest, DamagedLinesAreToldIgnoredAndWrittenBackAsTheyWere)
{
    // Four kinds of damage: no equals sign, a key that is not UTF-8, a zero byte in the key, and a
    // section header without its closing bracket. The third needs its length of 11, or it would
    // end after "Nul".
    const QByteArray damaged[] = { "garbage without a value\n", QByteArray("\xff\xfe=not UTF-8\n"),
        QByteArray("Nul\0Line=1\n", 11), "[Window\n" };
    const QByteArray content = "[Grid]\nFavourites=Width, Height\n" + damaged[0] + damaged[1] + damaged[2]
        + "Name=kept\n" + damaged[3] + "[Window]\nSplitter=@ByteArray(cd)\n";
    WriteAll(Path(), content);

    TSettingsFile settings(Path());
    EXPECT_EQ(settings.TextList("Grid/Favourites"), QStringList({ "Width", "Height" }));
    EXPECT_EQ(settings.Text("Grid/Name"), "kept");
    EXPECT_EQ(settings.Bytes("Window/Splitter"), "cd");
    // Would find a value if the reader cut the key at its zero byte.
    EXPECT_EQ(settings.Integer("Grid/Nul"), std::nullopt);
    const std::string problem = settings.Problem().toStdString();
    EXPECT_NE(problem.find("4 lines"), std::string::npos) << problem;
    EXPECT_NE(problem.find("line 3"), std::string::npos) << problem;
    EXPECT_NE(problem.find(Path().toStdString()), std::string::npos) << problem;

    settings.SetTextList("Grid/Favourites", { "Left" });
    settings.Save();
    const QByteArray written = ReadAll(Path());
    // Each line is looked for with its line break but not at a given place, so the check leaves
    // their order open.
    for (const QByteArray& line : damaged)
        EXPECT_TRUE(written.contains(line)) << line.toStdString();
    const TSettingsFile again(Path());
    EXPECT_EQ(again.TextList("Grid/Favourites"), QStringList { "Left" });
    EXPECT_EQ(again.Text("Grid/Name"), "kept");
    EXPECT_EQ(again.Bytes("Window/Splitter"), "cd");

    // A single damaged line is named alone.
    WriteAll(Path(), "[Grid]\r\nFavourites=Width\r\n\r\nbroken\r\n");
    const TSettingsFile one(Path());
    EXPECT_EQ(one.TextList("Grid/Favourites"), QStringList { "Width" });
    EXPECT_NE(one.Problem().toStdString().find("Line 4 "), std::string::npos) << one.Problem().toStdString();
}

// What is no settings file to read: each is told with its reason at once,
// and a save writes into what takes it (a device) or refuses, and never
// puts a file in place of what was there.
TEST_F(SettingsFileTest, DevicesPipesFoldersAndHugeFilesAreToldAndNotReplaced)
{
    struct TCase {
        const char* Name;
        std::function<void(const QString& path)> Make;
        // A part of the text expected in Problem() right after the file was opened.
        const char* ReadReason;
        // Empty where the save goes into the device.
        const char* SaveReason;
        // Asked after the save: whether the path still holds what Make put there.
        std::function<bool(const QString& path)> Unchanged;
    };
    // A save that renamed a new file over the path would replace the link, and symLinkTarget would
    // then give an empty string.
    const auto isLinkTo = [](const char* target) {
        return [target](const QString& path) { return QFile::symLinkTarget(path) == target; };
    };
    // lstat looks at the path itself without following a link or opening anything, so it can't
    // block on the pipe. The mask drops the permission bits and leaves the file type.
    const auto isKind = [](mode_t kind) {
        return [kind](const QString& path) {
            struct stat status { };
            return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && (status.st_mode & S_IFMT) == kind;
        };
    };
    // The comment line is 12 bytes long and the division rounds down, so one more repeat passes
    // the limit: for 1048576 bytes that is 87382 lines, or 1048584 bytes. The lines are valid
    // comments, which leaves size as the one reason to refuse.
    const QByteArray huge = QByteArray("; a comment\n").repeated(TSettingsFile::SizeLimit / 12 + 1);
    // /dev/zero never reaches an end when read but takes any write, while /dev/full refuses writes
    // for lack of space. Opening a pipe for reading normally waits for a writer, so a careless
    // read would hang the test at either the first or the third case.
    const TCase cases[] = {
        { "a link to /dev/zero", [](const QString& path) { QFile::link("/dev/zero", path); },
            "it is a device, not a file", "", isLinkTo("/dev/zero") },
        { "a link to /dev/full", [](const QString& path) { QFile::link("/dev/full", path); },
            "it is a device, not a file", "No space left on device", isLinkTo("/dev/full") },
        { "a pipe without a writer", [](const QString& path) { ::mkfifo(QFile::encodeName(path).constData(), 0600); },
            "it is a pipe, not a file", "no program reads from the pipe", isKind(S_IFIFO) },
        { "a folder", [](const QString& path) { QDir().mkpath(path); }, "it is a folder", "Is a directory",
            isKind(S_IFDIR) },
        { "a huge file", [&](const QString& path) { WriteAll(path, huge); }, "larger than 1048576 bytes",
            "could not be read, so it is left as it is", [&](const QString& path) { return ReadAll(path) == huge; } },
    };
    int number = 0;
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        // One name per case, so the count of entries at the end equals the number of cases unless
        // a save left a temporary file behind.
        const QString path = Path(QString("case%1.ini").arg(++number));
        test.Make(path);
        TSettingsFile settings(path);
        const std::string problem = settings.Problem().toStdString();
        EXPECT_NE(problem.find(test.ReadReason), std::string::npos) << problem;
        EXPECT_EQ(settings.TextList("Grid/Favourites"), std::nullopt);
        settings.SetTextList("Grid/Favourites", { "Width" });
        const std::string error = SaveError(settings);
        if (*test.SaveReason == '\0')
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error.find(test.SaveReason), std::string::npos) << error;
        EXPECT_TRUE(test.Unchanged(path));
    }
    // Nothing was left beside them.
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Hidden | QDir::System | QDir::AllEntries | QDir::NoDotAndDotDot).size(),
        std::size(cases));
}

TEST_F(SettingsFileTest, ASaveKeepsTheLinksAndThePermissions)
{
    const QString real = Path("real.ini");
    WriteAll(real, "[Grid]\nFavourites=Width\n");
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(real, Path()));
    // A second hard link to the same file. If the save put a new file in place of real.ini,
    // second.ini would keep the old "Width".
    ASSERT_EQ(::link(QFile::encodeName(real).constData(), QFile::encodeName(Path("second.ini")).constData()), 0);

    gui::UpdateSettings([](TSettingsFile& settings) { settings.SetTextList("Grid/Favourites", { "Height" }); }, Path());
    EXPECT_EQ(QFile::symLinkTarget(Path()), real);
    EXPECT_EQ(TSettingsFile(Path("second.ini")).TextList("Grid/Favourites"), QStringList { "Height" });
    struct stat status { };
    // stat follows links, and the mask 07777 keeps the special mode bits in the comparison along
    // with the permissions.
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    // A first save makes the folder of a new user's settings.
    const QString fresh = FDir.filePath("config/Vantor52/Inspector.ini");
    gui::UpdateSettings([](TSettingsFile& settings) { settings.SetInteger("Grid/NameWidth", 90); }, fresh);
    EXPECT_EQ(TSettingsFile(fresh).Integer("Grid/NameWidth"), 90);
}

// The window on a settings file put in place before it opens.
class SettingsWindowTest : public WindowTest {
protected:
    void SetUpSettings() override
    {
        // Neither a link, a pipe nor a plain file creates its parent folders, so they must exist
        // before FMake runs.
        QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
        if (FMake)
            FMake(SettingsFile());
    }

    // Set in the constructors of the derived fixtures, which gtest runs before SetUp. Left empty,
    // it means that no settings file is made.
    std::function<void(const QString& path)> FMake;
};

class DamagedSettingsWindowTest : public SettingsWindowTest {
protected:
    DamagedSettingsWindowTest()
    {
        // The sync matters: it writes Qt's values before the damaged line is appended, and leaves
        // qt nothing to write when it is destroyed after file. The appended text opens section
        // Grid a second time.
        FMake = [](const QString& path) {
            QSettings qt(path, QSettings::IniFormat);
            qt.setValue("Grid/Favourites", QStringList { "Width" });
            qt.setValue("Window/Geometry", QByteArray("\x01\xd9\xd0\xcb geometry"));
            qt.setValue("Other/Kept", "yes");
            qt.sync();
            QFile file(path);
            file.open(QIODevice::Append);
            file.write("[Grid]\nthis line is damaged\n");
        };
    }
};

TEST_F(DamagedSettingsWindowTest, TheWindowSaysSoReadsTheRestAndAPinKeepsIt)
{
    EXPECT_TRUE(Window().ErrorText().contains("is damaged and was ignored")) << Window().ErrorText().toStdString();
    Select({ "Sample1" });
    EXPECT_TRUE(Grid().IsFavourite("Width"));
    PickFromMenu(Line("Height"), "favouriteAction");
    EXPECT_TRUE(Grid().IsFavourite("Height"));

    // Read from disk while the window is still open, so the pin must have been saved at once and
    // not on closing. The new favourite follows the old one, and keys the pin has no part in keep
    // their values.
    const TSettingsFile settings(SettingsFile());
    EXPECT_EQ(settings.TextList("Grid/Favourites"), QStringList({ "Width", "Height" }));
    EXPECT_EQ(settings.Bytes("Window/Geometry"), QByteArray("\x01\xd9\xd0\xcb geometry"));
    EXPECT_EQ(settings.Text("Other/Kept"), "yes");
    // The line break on both sides shows that the line came back whole, with nothing put before or
    // after it.
    EXPECT_TRUE(ReadAll(SettingsFile()).contains("\nthis line is damaged\n"));
}

class PipeSettingsWindowTest : public SettingsWindowTest {
protected:
    PipeSettingsWindowTest()
    {
        // Nobody opens the other end, so a blocking open would hang the test before its first
        // check.
        FMake = [](const QString& path) { ::mkfifo(QFile::encodeName(path).constData(), 0600); };
    }
};

TEST_F(PipeSettingsWindowTest, TheWindowOpensAtOnceAndAPinHoldsForTheRun)
{
    EXPECT_TRUE(Window().ErrorText().contains("it is a pipe, not a file")) << Window().ErrorText().toStdString();
    Select({ "Sample1" });
    PickFromMenu(Line("Height"), "favouriteAction");
    EXPECT_TRUE(Grid().IsFavourite("Height"));
    // The pinned row moves to the top of the grid even though the pin could not be saved.
    EXPECT_EQ(Line("Height"), 0);
    // The reason for the failed save is now shown, where the window first told why the read
    // failed.
    EXPECT_TRUE(Window().ErrorText().contains("no program reads from the pipe")) << Window().ErrorText().toStdString();
    struct stat status { };
    ASSERT_EQ(::lstat(QFile::encodeName(SettingsFile()).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

class DeviceSettingsWindowTest : public SettingsWindowTest {
protected:
    DeviceSettingsWindowTest()
    {
        FMake = [](const QString& path) { QFile::link("/dev/zero", path); };
    }
};

TEST_F(DeviceSettingsWindowTest, TheWindowOpensAtOnceAndItsLayoutGoesIntoTheDevice)
{
    EXPECT_TRUE(Window().ErrorText().contains("it is a device, not a file")) << Window().ErrorText().toStdString();
    Window().KeepLayout();
    Select({ "Sample1" });
    PickFromMenu(Line("Height"), "favouriteAction");
    EXPECT_TRUE(Grid().IsFavourite("Height"));
    // The window still agrees to close with the device as its settings file.
    EXPECT_TRUE(Window().close());
    // The link is still there, so no save replaced it with a regular file.
    EXPECT_EQ(QFile::symLinkTarget(SettingsFile()), "/dev/zero");
}

}
