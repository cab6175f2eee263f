#include "OrlivexTestMain.h"
#include "TDBChart.h"
#include "TScriptedDialogHost.h"
#include "Unit1.h"

#include <QGuiApplication>

#include <algorithm>
#include <memory>

namespace {

// Every label of both axes reads as a number (no NAN, no INF).
bool LabelsReadAsNumbers(const ChartLayout& layout) {
    const QStringList texts = layout.Bottom.Texts + layout.Left.Texts;
    return std::none_of(texts.begin(), texts.end(),
                        [](const QString& text) { return text.contains(QLatin1Char('N')); });
}

} // namespace

// The real main window with a file loaded, made as small as a window can be
// and as large as a large screen, each of its pages painted at every size.
class TestWindowSizes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyPagePaintsAtEverySize_data();
    void everyPagePaintsAtEverySize();
};

void TestWindowSizes::initTestCase() {
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void TestWindowSizes::everyPagePaintsAtEverySize_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    const QList<QPair<const char*, QString>> files{
        {"yagi", QStringLiteral(ORLIVEX_SOURCE_DIR "/examples/yagi-height.txt")},
        {"extreme values", QStringLiteral(ORLIVEX_FIXTURES_DIR "/program/extreme-values.txt")}};
    // 637 x 50 is the window that corrupted the heap: its charts are a few
    // pixels high, shorter than a marker.
    const QList<QSize> sizes{{1, 1},     {2, 2},       {10, 10},    {120, 60},
                             {637, 50},  {637, 80},    {639, 453},  {40, 900},
                             {1500, 30}, {1920, 1080}, {3840, 2160}};
    for (const auto& [name, path] : files)
        for (const QSize& size : sizes)
            QTest::addRow("%s, %dx%d", name, size.width(), size.height()) << path << size;
}

void TestWindowSizes::everyPagePaintsAtEverySize() {
    QFETCH(QString, file);
    QFETCH(QSize, size);
    TScriptedDialogHost dialogs;
    TForm1 form;
    dialogs.fileAnswers.push_back(file);
    form.actOpenFile->trigger();
    QVERIFY(dialogs.messages.empty());
    QCOMPARE(form.mtData.RecordCount(), file.contains(QLatin1String("yagi")) ? 41u : 2u);

    form.show();
    form.resize(size);
    QCOMPARE(form.size(), size); // the window has no minimum size of its own
    for (int index = 0; index < form.PC->count(); ++index) {
        form.PC->setCurrentIndex(index);
        QWidget* page = form.PC->currentWidget();
        auto* chart = page->findChild<TDBChart*>();
        QTRY_COMPARE(chart->geometry(), page->rect());
        const QImage window = form.grab().toImage();
        QCOMPARE(window.size(), form.size());
        // A chart squeezed to nothing has no picture to grab.
        QCOMPARE(chart->grab().size(), chart->size().isEmpty() ? QSize(0, 0) : chart->size());
        QVERIFY(LabelsReadAsNumbers(chart->Layout()));
    }
    QVERIFY(dialogs.messages.empty()); // no error while painting
}

ORLIVEX_TEST_MAIN(TestWindowSizes)
#include "tst_windowsizes.moc"
