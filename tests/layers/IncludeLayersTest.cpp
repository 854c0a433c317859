// The folders of src/ are layers: a file may include only its own folder and
// the folders its folder uses, directly or through them. The table is the one
// the build writes from the libraries' declared uses.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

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
