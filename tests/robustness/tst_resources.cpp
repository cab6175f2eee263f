#include "BadFiles.h"
#include "OrlivexTestMain.h"
#include "ProcessProbe.h"
#include "TScriptedDialogHost.h"
#include "TViewerUnderTest.h"
#include "Unit1.h"

#include <QTemporaryDir>

#include <memory>

namespace {

using TMakeFile = QString (*)(const QDir& folder);

constexpr std::size_t kMegabyte = 1024 * 1024;

QString EmptyFile(const QDir& folder) {
    const QString path = folder.filePath(QStringLiteral("empty.txt"));
    QFile(path).open(QIODevice::WriteOnly);
    return path;
}

} // namespace

Q_DECLARE_METATYPE(TMakeFile)

// What a load may take of the machine: whatever a load took is given back by
// the next one. (Loads that exhaust the memory: tst_outofmemory.)
class TestResources : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loadsGiveMemoryBack_data();
    void loadsGiveMemoryBack();

private:
    std::unique_ptr<TViewerUnderTest> viewer_;
};

void TestResources::init() {
    viewer_ = std::make_unique<TViewerUnderTest>();
}

void TestResources::cleanup() {
    viewer_.reset();
}

void TestResources::loadsGiveMemoryBack_data() {
    QTest::addColumn<TMakeFile>("make");
    QTest::newRow("many lines") << TMakeFile(BadFiles::NumberedLines);
    QTest::newRow("100 MB line") << TMakeFile(BadFiles::HugeLineOfBlanks);
}

// Loaded again and again, a large file takes no more each time, and an empty
// file afterwards leaves the heap as it was before the first.
void TestResources::loadsGiveMemoryBack() {
    QFETCH(TMakeFile, make);
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString large = make(dir);
    const QString empty = EmptyFile(dir);
    viewer_->Open(empty);
    const std::size_t before = ProcessProbe::AllocatedBytes();

    viewer_->Open(large);
    const std::size_t afterFirst = ProcessProbe::AllocatedBytes();
    for (int load = 0; load < 3; ++load) {
        viewer_->Open(large);
    }
    QVERIFY(ProcessProbe::AllocatedBytes() <= afterFirst + kMegabyte);
    viewer_->Open(empty);

    QCOMPARE(int(viewer_->Dialogs().messages.size()), 0);
    const std::size_t after = ProcessProbe::AllocatedBytes();
    QVERIFY2(after <= before + kMegabyte,
             qPrintable(QStringLiteral("%1 MB more on the heap").arg((after - before) >> 20)));
}

ORLIVEX_TEST_MAIN(TestResources)
#include "tst_resources.moc"
