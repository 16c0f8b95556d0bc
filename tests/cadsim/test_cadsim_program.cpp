// The cadsim program as its own process: the sheet drawn to a PNG picture,
// the ways it refuses a wrong start, and the host with its window serving the
// bus as the one without.

#include "cadsim_process.h"
#include "dbus_cad_host.h"
#include "drawing_file.h"
#include "lettering.h"
#include "sheet_layout.h"
#include "sheet_painter.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Sample = QStringLiteral(ZARN_SOURCE_DATA "/sample_drawing.json");
constexpr int RunTimeoutMs = 30000;

struct Run
{
    int exitCode = -1;
    QString errors;
};

Run runCadsim(const QStringList &arguments, const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess cadsim;
    cadsim.setProcessEnvironment(environment);
    cadsim.start(QStringLiteral(CADSIM_PATH), arguments);
    if (!cadsim.waitForFinished(RunTimeoutMs) || cadsim.exitStatus() != QProcess::NormalExit)
        return {};
    return {cadsim.exitCode(), QString::fromUtf8(cadsim.readAllStandardError())};
}

// Sheet "Лист1" (A3) with a characteristics note 10 mm right of the sheet, a
// line reaching past the frame and the sheet's edge, and a note above the
// sheet whose first line's accents reach over its capitals.
QByteArray notesBesideTheSheet()
{
    const QJsonArray notes{
        QJsonObject{{"name", "TX"},
                    {"text", QStringLiteral("<PARA  indent=15 findent=0 number=off>Техническая характеристика\r"
                                            "<PARA  indent=21 findent=-6 number=on nformat=$$.>Давление 10 МПа.")},
                    {"x", 0.43},
                    {"y", 0.2}},
        QJsonObject{{"name", "Long"},
                    {"text", QStringLiteral("Строка, которая уходит за рамку чертежа и за край листа")},
                    {"x", 0.33},
                    {"y", 0.25}},
        QJsonObject{{"name", "Above"}, {"text", QStringLiteral("ЁЙ Ёлка")}, {"x", 0.1}, {"y", 0.305}}};
    const QJsonObject sheet{{"name", QStringLiteral("Лист1")}, {"width", 0.42}, {"height", 0.297}, {"notes", notes}};
    return QJsonDocument(QJsonObject{{"documentKind", 3},
                                     {"currentSheet", QStringLiteral("Лист1")},
                                     {"noteFormat", QJsonObject{{"charHeight", 0.0035}, {"lineSpacing", 0.0015}}},
                                     {"sheets", QJsonArray{sheet}}})
        .toJson();
}

int darkPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return count;
}

} // namespace

class TestCadsimProgram : public QObject
{
    Q_OBJECT

private slots:
    void renderSample_data()
    {
        QTest::addColumn<QStringList>("widthOption");
        QTest::addColumn<int>("width");
        QTest::newRow("default width") << QStringList{} << 1600;
        QTest::newRow("--width 800") << QStringList{"--width", "800"} << 800;
        QTest::newRow("--width=333") << QStringList{"--width=333"} << 333;
    }
    void renderSample()
    {
        QFETCH(QStringList, widthOption);
        QFETCH(int, width);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("лист.png"));
        const Run run = runCadsim(QStringList{"--render", out} + widthOption + QStringList{Sample});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));

        const QImage image(out, "PNG");
        QVERIFY(!image.isNull());
        QCOMPARE(image.width(), width);
        QCOMPARE(image.height(), qRound(width * 0.297 / 0.42));

        // The ink is where the view's layout puts the note: inside the frame,
        // above the title block; and the sheet between the two is blank.
        const Lettering lettering;
        const SheetLayout layout = LayOutSheet(LoadDrawing(Sample), lettering);
        const PlacedNote *note = layout.note(QStringLiteral("Zarn"));
        QVERIFY(note);
        QVERIFY(layout.frame.frame.contains(note->box));
        QVERIFY(note->box.top() > layout.frame.titleBlock.bottom());
        const SheetTransform transform(layout.frame.sheet, QRectF(image.rect()));
        QVERIFY(darkPixels(image, transform.toDevice(note->box).toAlignedRect()) > 0);
        const QRectF between(note->box.left(), layout.frame.titleBlock.bottom() + 0.003, note->box.width(),
                             note->box.top() - layout.frame.titleBlock.bottom() - 0.006);
        QCOMPARE(darkPixels(image, transform.toDevice(between).toAlignedRect()), 0);
    }

    // Nothing drawn is cut off at the sheet's edge nor at the picture's: the
    // picture holds the layout's extent, each note's ink is where the layout
    // puts it, and the picture's outermost rows and columns are blank.
    void renderHoldsNotesBesideTheSheet()
    {
        QTemporaryDir dir;
        const QString drawing = dir.filePath(QStringLiteral("beside.json"));
        QFile file(drawing);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(notesBesideTheSheet()) > 0);
        file.close();
        const QString out = dir.filePath(QStringLiteral("beside.png"));
        const Run run = runCadsim({"--render", out, "--width", "2000", drawing});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        const QImage image(out, "PNG");
        QVERIFY(!image.isNull());

        const Lettering lettering;
        const SheetLayout layout = LayOutSheet(LoadDrawing(drawing), lettering);
        const QRectF extent = layout.extent();
        QVERIFY(extent.right() > layout.frame.sheet.right() + 0.01);
        QVERIFY(extent.bottom() > layout.frame.sheet.bottom());
        QCOMPARE(image.width(), 2000);
        QCOMPARE(image.height(), qRound(2000 * extent.height() / extent.width()));

        const SheetTransform transform(extent, QRectF(image.rect()));
        for (const QString &name : {QStringLiteral("TX"), QStringLiteral("Long"), QStringLiteral("Above")}) {
            const PlacedNote *note = layout.note(name);
            QVERIFY(note);
            QVERIFY2(darkPixels(image, transform.toDevice(note->box).toAlignedRect()) > 0, qPrintable(name));
        }
        const int w = image.width();
        const int h = image.height();
        QCOMPARE(darkPixels(image, QRect(0, 0, w, 2)), 0);
        QCOMPARE(darkPixels(image, QRect(w - 2, 0, 2, h)), 0);
    }

    // A picture needs neither a display nor the bus: it is drawn while
    // another host holds the bus name, with no display named at all.
    void renderNeedsNoDisplayNorBus()
    {
        CadsimProcess host(Sample);
        QVERIFY2(host.ready(), qPrintable(host.failure()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("sheet.png"));
        const Run run = runCadsim({"--render", out, Sample}, environment);
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QVERIFY(!QImage(out, "PNG").isNull());
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("drawing");
        QTest::addColumn<int>("exitCode");
        const QString noDocument = QStringLiteral(ZARN_TEST_DATA "/no_document.json");
        QTest::newRow("no drawing") << QStringList{} << QString() << 1;
        QTest::newRow("two drawings") << QStringList{Sample} << Sample << 1;
        QTest::newRow("unknown option") << QStringList{"--bogus"} << Sample << 1;
        QTest::newRow("width without render") << QStringList{"--width", "800"} << Sample << 1;
        QTest::newRow("width zero") << QStringList{"--render", "@out", "--width", "0"} << Sample << 1;
        QTest::newRow("width not a number") << QStringList{"--render", "@out", "--width", "8x"} << Sample << 1;
        QTest::newRow("render without window") << QStringList{"--no-window", "--render", "@out"} << Sample << 1;
        QTest::newRow("drawing missing") << QStringList{"--render", "@out"} << QStringLiteral("/nonexistent/d.json") << 2;
        QTest::newRow("no document to draw") << QStringList{"--render", "@out"} << noDocument << 5;
        QTest::newRow("picture folder missing") << QStringList{"--render", "/nonexistent/out.png"} << Sample << 5;
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, drawing);
        QFETCH(int, exitCode);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out.png"));
        arguments.replaceInStrings(QStringLiteral("@out"), out);
        if (!drawing.isEmpty())
            arguments.append(drawing);
        const Run run = runCadsim(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(!run.errors.isEmpty());
        QVERIFY2(!QFile::exists(out), "a refused run left a picture");
    }

    void hostWithWindowServes()
    {
        CadsimProcess host(Sample, {});
        QVERIFY2(host.ready(), qPrintable(host.failure()));
        const std::unique_ptr<cad::Application> app = DBusCadHost::attach();
        const std::shared_ptr<cad::Document> doc = app->CurrentDocument();
        QVERIFY(doc->SelectByName(QStringLiteral("Zarn@Лист1"), QStringLiteral("NOTE")));
        QCOMPARE(doc->Selection()->SelectedCount(), 1);
        QCOMPARE(doc->GetCurrentSheet()->SheetName(), QStringLiteral("Лист1"));
        host.stop();
        QCOMPARE(host.exitCode(), 0);
    }
};

QTEST_MAIN(TestCadsimProgram)
#include "test_cadsim_program.moc"
