// The folders of src/ are layers: a file may include only its own folder and
// the folders its folder uses, directly or through them. The table is the one
// the build writes from the libraries' declared uses.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Table = QMap<QString, QStringList>;

Table readTable(const QString& path)
{
    Table table;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return table;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        table[line.left(colon).trimmed()] = line.mid(colon + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return table;
}

// Every folder a folder may reach through its uses; a circle shows as the
// folder reaching itself.
QSet<QString> reachable(const Table& table, const QString& folder)
{
    QSet<QString> seen;
    QStringList todo = table.value(folder);
    while (!todo.isEmpty()) {
        const QString next = todo.takeLast();
        if (seen.contains(next))
            continue;
        seen.insert(next);
        todo += table.value(next);
    }
    return seen;
}

struct Violation {
    QString file;
    QString include;
};

// The includes of the tree that the table does not allow.
std::vector<Violation> violations(const QString& srcDir, const Table& table)
{
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"([A-Za-z0-9_]+)/[^"]*")"));
    std::vector<Violation> found;
    QDirIterator it(srcDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(srcDir).relativeFilePath(path);
        const QString folder = relative.section(QLatin1Char('/'), 0, 0);
        if (!table.contains(folder))
            continue; // not a library (the precompiled headers)
        const QSet<QString> allowed = reachable(table, folder) + QSet<QString>{folder};
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            const QRegularExpressionMatch m = include.match(line);
            if (m.hasMatch() && !allowed.contains(m.captured(1)))
                found.push_back({relative, line.trimmed()});
        }
    }
    return found;
}

// Inside src/hospitaldb the folders are levels too, lowest first: the T-SQL
// front end's shared vocabulary (tsql/) and its passes in their order, with
// the run time beside the first of them, then the server's own levels; the
// files directly in hospitaldb/ (the public Server and the embedded driver)
// are the top. A file may include its own folder and any lower level.
const QMap<QString, int>& serverLevels()
{
    static const QMap<QString, int> levels{
        {QStringLiteral("tsql"), 0},         {QStringLiteral("tsql/lex"), 1},      {QStringLiteral("tsql/runtime"), 1},
        {QStringLiteral("tsql/parse"), 2},   {QStringLiteral("tsql/bind"), 3},     {QStringLiteral("tsql/emit"), 4},
        {QStringLiteral("tsql/compile"), 5}, {QStringLiteral("scripts"), 6},      {QStringLiteral("storage"), 10},      {QStringLiteral("procedures"), 11},
        {QStringLiteral("catalog"), 12},     {QStringLiteral("runner"), 13},       {QStringLiteral("server"), 14},
        {QString(), 15},
    };
    return levels;
}

// The includes of one file under hospitaldb/ (`relative` to it) that reach a
// level above its own, or a folder no level names.
std::vector<Violation> serverViolations(const QString& serverDir)
{
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"hospitaldb/([^"]*)")re"));
    const auto folderOf = [](const QString& relative) {
        const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
        return slash < 0 ? QString() : relative.left(slash);
    };
    std::vector<Violation> found;
    QDirIterator it(serverDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = QDir(serverDir).relativeFilePath(it.next());
        const QString folder = folderOf(relative);
        QFile file(it.filePath());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            const QRegularExpressionMatch m = include.match(line);
            if (!m.hasMatch())
                continue;
            const QString target = folderOf(m.captured(1));
            const bool known = serverLevels().contains(folder) && serverLevels().contains(target);
            if (!known || (target != folder && serverLevels()[target] >= serverLevels()[folder]))
                found.push_back({relative, line.trimmed()});
        }
    }
    return found;
}

class IncludeLayersTest : public ::testing::Test {
protected:
    const QString srcDir = QStringLiteral(NURSE_SOURCE_DIR "/src");
    const Table table = readTable(QStringLiteral(NURSE_LAYER_TABLE));
};

} // namespace

TEST_F(IncludeLayersTest, EveryFolderIsALayerAndNoLayerReachesItself)
{
    ASSERT_FALSE(table.isEmpty()) << "no layer table at " NURSE_LAYER_TABLE;
    for (const QString& folder : QDir(srcDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (folder == QLatin1String("pch"))
            continue;
        EXPECT_TRUE(table.contains(folder)) << "src/" << folder.toStdString() << " is no library of the build";
    }
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        EXPECT_FALSE(reachable(table, it.key()).contains(it.key()))
            << it.key().toStdString() << " uses itself through a circle";
        for (const QString& used : it.value())
            EXPECT_TRUE(table.contains(used)) << it.key().toStdString() << " uses the unknown " << used.toStdString();
    }
}

TEST_F(IncludeLayersTest, NoFileIncludesAFolderAboveItsOwn)
{
    for (const Violation& v : violations(srcDir, table))
        ADD_FAILURE() << v.file.toStdString() << ": " << v.include.toStdString();
}

TEST_F(IncludeLayersTest, AnIncludeUpwardsIsFound)
{
    // The check itself: a lower folder naming the top one is refused, one
    // naming a folder below it is not.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("components"));
    QFile file(dir.filePath(QStringLiteral("components/ReportEngine.cpp")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#include \"controls/ChildWindows.h\"\n#include \"app/mdiOrMenu.h\"\n");
    file.close();
    const std::vector<Violation> found = violations(dir.path(), table);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].file, QStringLiteral("components/ReportEngine.cpp"));
    EXPECT_EQ(found[0].include, QStringLiteral("#include \"app/mdiOrMenu.h\""));
}

TEST_F(IncludeLayersTest, NoFileOfTheServerIncludesALevelAboveItsOwn)
{
    QDirIterator folders(srcDir + QStringLiteral("/hospitaldb"), QDir::Dirs | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (folders.hasNext()) {
        const QString folder = QDir(srcDir + QStringLiteral("/hospitaldb")).relativeFilePath(folders.next());
        EXPECT_TRUE(serverLevels().contains(folder)) << "src/hospitaldb/" << folder.toStdString() << " has no level";
    }
    for (const Violation& v : serverViolations(srcDir + QStringLiteral("/hospitaldb")))
        ADD_FAILURE() << "hospitaldb/" << v.file.toStdString() << ": " << v.include.toStdString();
}

TEST_F(IncludeLayersTest, AnIncludeUpOrAcrossTheServersLevelsIsFound)
{
    // The check itself on a made-up tree: the runner naming the public server
    // above it, and the run time naming a pass beside the vocabulary, are
    // refused; an include of a lower level or of its own folder is not.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const QString& path, const QByteArray& text) {
        QDir(dir.path()).mkpath(QFileInfo(dir.filePath(path)).path());
        QFile file(dir.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(QStringLiteral("runner/ProgramRunner.cpp"),
          "#include \"hospitaldb/runner/ProgramRunner.h\"\n#include \"hospitaldb/procedures/Procedures.h\"\n"
          "#include \"hospitaldb/Server.h\"\n");
    write(QStringLiteral("tsql/runtime/Runtime.cpp"),
          "#include \"hospitaldb/tsql/Conversions.h\"\n#include \"hospitaldb/tsql/lex/Tokenizer.h\"\n");
    std::vector<Violation> found = serverViolations(dir.path());
    std::sort(found.begin(), found.end(), [](const Violation& a, const Violation& b) { return a.file < b.file; });
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].include, QStringLiteral("#include \"hospitaldb/Server.h\""));
    EXPECT_EQ(found[1].include, QStringLiteral("#include \"hospitaldb/tsql/lex/Tokenizer.h\""));
}
