// The source folders stand in layers: a folder includes only folders below it, never one that
// includes it back, directly or through others. A subsystem's widgets/ part is a folder of its own.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using FolderGraph = QMap<QString, QSet<QString>>;

// Which folders each folder's files include, by the quoted includes that name a file of the tree.
FolderGraph IncludeGraph(const QString& root) {
    // Only quoted includes at the start of a line count: MultilineOption makes ^ match after every
    // newline, and the capture is the text between the quotes, so angle-bracket includes never
    // reach the graph.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    const QDir rootDir(root);
    FolderGraph graph;
    QDirIterator files(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // The folder is taken relative to root, so root/lists/widgets/List.h gives
        // "lists/widgets". A widgets/ subfolder is therefore its own node, apart from its parent.
        const QString folder = QFileInfo(rootDir.relativeFilePath(path)).path();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        auto matches = include.globalMatch(text);
        while (matches.hasNext()) {
            const QString included = matches.next().captured(1);
            // A path without a slash, such as "B.h" or "QWidget", is ignored, and so is one naming
            // no file under root. Existence is checked from root, not from the including file's
            // folder.
            if (!included.contains(QLatin1Char('/')) || !rootDir.exists(included)) continue;
            const QString target = QFileInfo(included).path();
            // Includes within the same folder add no edge, so a folder never loops onto itself.
            // Only folders with at least one outgoing edge become keys.
            if (target != folder) graph[folder].insert(target);
        }
    }
    return graph;
}

// Each group of folders that reach one another, as "a -> b -> a" paths; empty when there is none.
QStringList Loops(const FolderGraph& graph) {
    QStringList loops;
    QSet<QString> reported;
    for (auto it = graph.cbegin(); it != graph.cend(); ++it) {
        const QString& start = it.key();
        if (reported.contains(start)) continue;
        // Breadth-first from start, keeping the way back, until start is reached again.
        QMap<QString, QString> cameFrom;
        // The search is seeded with start's direct targets, each recorded as reached from start.
        // Start itself is not marked, so it enters the queue only when some folder leads back to
        // it.
        QList<QString> queue(it.value().cbegin(), it.value().cend());
        for (const QString& next : queue) cameFrom.insert(next, start);
        bool closed = false;
        // The queue grows while it is read by index. cameFrom guards each append, so every folder
        // is queued once and the loop ends.
        for (int i = 0; i < queue.size() && !closed; ++i) {
            const QString current = queue[i];
            if (current == start) {
                closed = true;
                break;
            }
            for (const QString& next : graph.value(current))
                if (!cameFrom.contains(next)) {
                    cameFrom.insert(next, current);
                    queue.append(next);
                }
        }
        if (!closed) continue;
        QStringList path{start};
        // Walks the predecessors back to start. For a -> b -> c -> a, cameFrom holds b<-a, c<-b
        // and a<-c, so the path grows to [b, c, a]; start is then put in front, giving "a -> b ->
        // c -> a".
        for (QString at = cameFrom.value(start); at != start; at = cameFrom.value(at)) path.prepend(at);
        path.prepend(start);
        // Every folder on the loop is marked, so the same loop is not reported again when the
        // outer loop reaches b or c.
        for (const QString& folder : path) reported.insert(folder);
        loops.append(path.join(QStringLiteral(" -> ")));
    }
    return loops;
}

void WriteFile(const QString& root, const QString& path, const QByteArray& text) {
    QDir(root).mkpath(QFileInfo(path).path());
    QFile file(root + QLatin1Char('/') + path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

}  // namespace

class TestFolderLayers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findsLoops_data();
    void findsLoops();
    void sourceTreeHasNoLoop();
};

void TestFolderLayers::findsLoops_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("loops");
    // Each file is "path|included path,included path".
    QTest::newRow("layers") << QStringList{"storage/Base.h|", "model/Job.h|storage/Base.h",
                                           "lists/widgets/List.h|model/Job.h,storage/Base.h"}
                            << 0;
    QTest::newRow("two folders") << QStringList{"lists/widgets/List.h|editors/widgets/Edit.h",
                                                "editors/widgets/Edit.h|lists/widgets/List.h"}
                                 << 1;
    // A loop through three folders counts once, not once per folder on it.
    QTest::newRow("through a third") << QStringList{"a/A.h|b/B.h", "b/B.h|c/C.h", "c/C.h|a/A.h"} << 1;
    // app and app/widgets are different folders, so main.cpp -> Form.h -> Notice.h closes a loop.
    QTest::newRow("widgets part apart") << QStringList{"app/main.cpp|app/widgets/Form.h",
                                                       "app/widgets/Form.h|app/Notice.h", "app/Notice.h|"}
                                        << 1;
    // a/B.h shares the including file's folder and QWidget has no slash, so neither adds an edge.
    QTest::newRow("system and own-folder includes") << QStringList{"a/A.h|a/B.h,QWidget", "a/B.h|"} << 0;
}

void TestFolderLayers::findsLoops() {
    QFETCH(QStringList, files);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    for (const QString& entry : files) {
        // Every entry needs a '|'. The part after it may be empty, and SkipEmptyParts then leaves
        // the file empty.
        const QStringList parts = entry.split(QLatin1Char('|'));
        QByteArray text;
        for (const QString& included : parts[1].split(QLatin1Char(','), Qt::SkipEmptyParts))
            text += "#include \"" + included.toUtf8() + "\"\n";
        WriteFile(root.path(), parts[0], text);
    }
    const QStringList loops = Loops(IncludeGraph(root.path()));
    QTEST(int(loops.size()), "loops");
}

void TestFolderLayers::sourceTreeHasNoLoop() {
    const FolderGraph graph = IncludeGraph(QStringLiteral(ZARO_SOURCE_DIR));
    // Ten or fewer folders with outgoing includes means the walk missed the real tree, which would
    // otherwise pass with no loop.
    QVERIFY2(graph.size() > 10, "the source tree was not found");
    const QStringList loops = Loops(graph);
    QVERIFY2(loops.isEmpty(), qPrintable(QStringLiteral("folders that include each other: ") +
                                         loops.join(QStringLiteral("; "))));
}

QTEST_GUILESS_MAIN(TestFolderLayers)
#include "tst_folderlayers.moc"
