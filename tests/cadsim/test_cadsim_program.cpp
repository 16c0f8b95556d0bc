// The cadsim program as its own process: the sheet drawn to a PNG picture,
// the ways it refuses a wrong start, and the host with its window serving the
// bus as the one without.

#include "cadsim_process.h"
#include "zarn_process_test.h"
#include "host/dbus_cad_host.h"
#include "cadsim/drawing_file.h"
#include "cadsim/lettering.h"
#include "cadsim/sheet_layout.h"
#include "cadsim/sheet_painter.h"
#include "core/zarn_error.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

const QString Sample = QStringLiteral(ZARN_SOURCE_DATA "/sample_drawing.json");
constexpr int RunTimeoutMs = 30000;

struct Run
{
    int exitCode = -1;
    QString errors;
};

Run runCadsim(const QStringList &arguments,
              const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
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
    const QJsonArray notes {
        QJsonObject {{"name", "TX"},
                     {"text",
                      QStringLiteral("<PARA  indent=15 findent=0 number=off>Техническая характеристика\r"
                                     "<PARA  indent=21 findent=-6 number=on nformat=$$.>Давление 10 МПа.")},
                     {"x", 0.43},
                     {"y", 0.2}},
        QJsonObject {{"name", "Long"},
                     {"text", QStringLiteral("Строка, которая уходит за рамку чертежа и за край листа")},
                     {"x", 0.33},
                     {"y", 0.25}},
        QJsonObject {{"name", "Above"}, {"text", QStringLiteral("ЁЙ Ёлка")}, {"x", 0.1}, {"y", 0.305}}};
    const QJsonObject sheet {{"name", QStringLiteral("Лист1")}, {"width", 0.42}, {"height", 0.297}, {"notes", notes}};
    return QJsonDocument(QJsonObject {{"documentKind", 3},
                                      {"currentSheet", QStringLiteral("Лист1")},
                                      {"noteFormat", QJsonObject {{"charHeight", 0.0035}, {"lineSpacing", 0.0015}}},
                                      {"sheets", QJsonArray {sheet}}})
        .toJson();
}

// A message for a Russian user: it names `file` (where one is given) in
// «», and beyond the paths it quotes, the options it quotes and the names of the
// things cadsim works with, it holds no word in Latin letters, such as the
// system's "No such file or directory".
bool saidInRussian(const QString &message, const QString &file)
{
    static const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    static const QRegularExpression known(
        QStringLiteral("--?[a-z-]+|SldWorks\\.Application|D-Bus|Zarn|cadsim|JSON|X,Y"));
    static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}"));
    if (!message.contains(cyrillic) || (!file.isEmpty() && !message.contains(QStringLiteral("«%1»").arg(file))))
        return false;
    // Paths in «» are the files' own names, whatever letters they hold.
    static const QRegularExpression path(QStringLiteral("«[^»]*/[^»]*»"));
    QString rest = message;
    rest.remove(path);
    // The usage lines that follow a wrong start name the program's own options.
    rest = rest.section(QStringLiteral("Запуск:"), 0, 0);
    rest.remove(known);
    return !rest.contains(latinWord);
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

}  // namespace

class TestCadsimProgram : public QObject, public ZarnProcessTest
{
    Q_OBJECT

private Q_SLOTS:
    // A case with a display has it to itself, as the window places it checks need.
    void cleanup()
    {
        endAll();
        display_.reset();
    }

    void renderSample_data()
    {
        QTest::addColumn<QStringList>("widthOption");
        QTest::addColumn<int>("width");
        QTest::newRow("default width") << QStringList {} << 1600;
        QTest::newRow("--width 800") << QStringList {"--width", "800"} << 800;
        QTest::newRow("--width=333") << QStringList {"--width=333"} << 333;
    }
    void renderSample()
    {
        QFETCH(QStringList, widthOption);
        QFETCH(int, width);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("лист.png"));
        const Run run = runCadsim(QStringList {"--render", out} + widthOption + QStringList {Sample});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));

        const QImage image(out, "PNG");
        QVERIFY(!image.isNull());
        QCOMPARE(image.width(), width);
        QCOMPARE(image.height(), qRound(width * 0.297 / 0.42));

        // The ink is where the view's layout puts the note: inside the frame,
        // above the title block; and the sheet between the two is blank.
        const Lettering lettering;
        const SheetLayout layout = layOutSheet(loadDrawing(Sample), lettering);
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
        const SheetLayout layout = layOutSheet(loadDrawing(drawing), lettering);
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

    // Every refusal is said in Russian and names the file it is about: "@out"
    // stands for a picture in a fresh folder, "@dir" for that folder.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("drawing");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("reason");
        const QString noDocument = QStringLiteral(ZARN_TEST_DATA "/no_document.json");
        const QString missing = QStringLiteral("/nonexistent/d.json");
        QTest::newRow("no drawing") << QStringList {} << QString() << 1 << QString() << "Не указан файл чертежа";
        QTest::newRow("two drawings") << QStringList {Sample} << Sample << 1 << Sample << "несколько файлов";
        QTest::newRow("unknown option") << QStringList {"--bogus"} << Sample << 1 << Sample
                                        << "Неизвестный параметр «--bogus»";
        QTest::newRow("value missing") << QStringList {Sample, "--width"} << QString() << 1 << Sample
                                       << "не указано значение";
        QTest::newRow("width without render") << QStringList {"--width", "800"} << Sample << 1 << Sample << "--render";
        QTest::newRow("width zero") << QStringList {"--render", "@out", "--width", "0"} << Sample << 1 << Sample
                                    << "«0»";
        QTest::newRow("width not a number")
            << QStringList {"--render", "@out", "--width", "8x"} << Sample << 1 << Sample << "«8x»";
        QTest::newRow("render without window")
            << QStringList {"--no-window", "--render", "@out"} << Sample << 1 << Sample << "вместе";
        QTest::newRow("place not X,Y") << QStringList {"--place", "600"} << Sample << 1 << Sample << "«600»";
        QTest::newRow("place negative") << QStringList {"--place", "-1,0"} << Sample << 1 << Sample << "«-1,0»";
        QTest::newRow("place with render")
            << QStringList {"--render", "@out", "--place", "1,1"} << Sample << 1 << Sample << "--place";
        QTest::newRow("drawing's folder missing")
            << QStringList {"--render", "@out"} << missing << 2 << missing << "нет папки";
        QTest::newRow("drawing missing") << QStringList {"--render", "@out"} << "@dir/нет.json" << 2 << "@dir/нет.json"
                                         << "файл не найден";
        QTest::newRow("drawing is a folder") << QStringList {"--render", "@out"} << "@dir" << 2 << "@dir"
                                             << "это папка";
        QTest::newRow("drawing malformed")
            << QStringList {"--render", "@out"} << "@dir/bad.json" << 2 << "@dir/bad.json"
            << "это не JSON: массив не закрыт";
        QTest::newRow("no document to draw")
            << QStringList {"--render", "@out"} << noDocument << 5 << noDocument << "нет текущего листа";
        QTest::newRow("picture folder missing")
            << QStringList {"--render", "/nonexistent/out.png"} << Sample << 5 << "/nonexistent/out.png"
            << "нет папки";
        QTest::newRow("picture over a folder") << QStringList {"--render", "@dir"} << Sample << 5 << "@dir"
                                               << "это папка";
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, drawing);
        QFETCH(int, exitCode);
        QFETCH(QString, named);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out.png"));
        QFile bad(dir.filePath(QStringLiteral("bad.json")));
        QVERIFY(bad.open(QIODevice::WriteOnly) && bad.write("{\"sheets\": [1,") > 0);
        bad.close();
        const auto place = [&](QString text) {
            return text.replace(QStringLiteral("@out"), out).replace(QStringLiteral("@dir"), dir.path());
        };
        arguments.replaceInStrings(QStringLiteral("@out"), out);
        arguments.replaceInStrings(QStringLiteral("@dir"), dir.path());
        if (!drawing.isEmpty())
            arguments.append(place(drawing));
        const Run run = runCadsim(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(saidInRussian(run.errors, place(named)), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(reason), qPrintable(run.errors));
        QVERIFY2(!QFile::exists(out), "a refused run left a picture");
    }

    // The file system's refusals, as the system reports them, told in
    // Russian: a drawing cadsim may not read, a picture on a full disk and
    // on a read-only file system. The last two need a file system of their
    // own (a small tmpfs in a mount namespace of the test's own).
    void fileSystemRefusals_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("reason");
        QTest::newRow("drawing not readable") << "unreadable"
                                              << "нет права на чтение";
        QTest::newRow("disk full") << "full"
                                   << "не хватает места";
        QTest::newRow("read-only file system") << "read-only"
                                               << "только для чтения";
    }
    void fileSystemRefusals()
    {
        QFETCH(QString, setup);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadOther | QFileDevice::ExeOther));
        const QString mount = dir.filePath(QStringLiteral("диск"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("диск")));
        QString drawing = Sample;
        QString out = mount + QStringLiteral("/лист.png");
        QString script;
        if (setup == QLatin1String("unreadable")) {
            drawing = dir.filePath(QStringLiteral("закрыт.json"));
            QVERIFY(QFile::copy(Sample, drawing));
            QVERIFY(QFile::setPermissions(drawing, QFileDevice::WriteOwner));
            out = dir.filePath(QStringLiteral("лист.png"));
            // Whoever runs as root reads every file: cadsim then runs as nobody.
            script = ::geteuid() == 0 ? QStringLiteral("exec setpriv --reuid=65534 --regid=65534 --clear-groups \"$@\"")
                                      : QStringLiteral("exec \"$@\"");
        } else if (setup == QLatin1String("full")) {
            // A picture of the sample takes some 60 KB, more than the disk holds.
            script = QStringLiteral("mount -t tmpfs -o size=16k tmpfs \"$0\" || exit 99; exec \"$@\"");
        } else {
            script = QStringLiteral("mount -t tmpfs -o ro tmpfs \"$0\" || exit 99; exec \"$@\"");
        }
        QStringList command {QStringLiteral("sh"),        QStringLiteral("-c"),       script, mount,
                             QStringLiteral(CADSIM_PATH), QStringLiteral("--render"), out,    drawing};
        if (setup != QLatin1String("unreadable"))
            command = QStringList {QStringLiteral("unshare"), QStringLiteral("-rm")} + command;
        QProcess cadsim;
        cadsim.start(command.first(), command.mid(1));
        QVERIFY(cadsim.waitForFinished(RunTimeoutMs));
        const QString errors = QString::fromUtf8(cadsim.readAllStandardError());
        if (cadsim.exitCode() == 99 || errors.startsWith(QLatin1String("unshare:")))
            QSKIP(qPrintable(QStringLiteral("no file system of the test's own here: ") + errors));
        QCOMPARE(cadsim.exitCode(), setup == QLatin1String("unreadable") ? 2 : 5);
        QVERIFY2(saidInRussian(errors, setup == QLatin1String("unreadable") ? drawing : out), qPrintable(errors));
        QVERIFY2(errors.contains(reason), qPrintable(errors));
    }

    // Another host on the bus: the second one says so and names its drawing.
    void nameTaken()
    {
        CadsimProcess host(Sample);
        QVERIFY2(host.ready(), qPrintable(host.failure()));
        const Run run = runCadsim({"--no-window", Sample});
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(saidInRussian(run.errors, Sample), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(QStringLiteral("уже занято")), qPrintable(run.errors));
    }

    // A change the host cannot write back reaches the caller as its reply,
    // in Russian and naming the drawing; the host goes on serving.
    void drawingThatCannotBeWritten()
    {
        CadsimProcess host(Sample);
        QVERIFY2(host.ready(), qPrintable(host.failure()));
        const QString folder = QFileInfo(host.drawingPath()).absolutePath();
        QVERIFY(QDir(folder).removeRecursively());
        const std::unique_ptr<cad::Application> app = DBusCadHost::attach();
        const std::shared_ptr<cad::Document> doc = app->CurrentDocument();
        QString message;
        try {
            doc->AddNote(QStringLiteral("новая"));
        } catch (const ZarnError &error) {
            message = error.message();
        }
        QVERIFY2(saidInRussian(message, host.drawingPath()), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("нет папки")), qPrintable(message));
        QCOMPARE(doc->GetCurrentSheet()->SheetName(), QStringLiteral("Лист1"));
    }

    // On a display without a window manager the sheet view stands where it
    // is told, else right of Zarn's window, and Zarn's window stays clear:
    // both are seen, and Zarn ends by itself at Отмена.
    void windowStandsBesideZarn_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("beside Zarn") << QStringList {} << QPoint(600, 0);
        QTest::newRow("--place 700,40") << QStringList {"--place", "700,40"} << QPoint(700, 40);
    }
    void windowStandsBesideZarn()
    {
        QFETCH(QStringList, options);
        QFETCH(QPoint, topLeft);
        startDisplay();
        const XDisplay &display = *display_;
        install();
        const QString drawing = path(QStringLiteral("drawing.json"));
        QVERIFY(QFile::copy(Sample, drawing));

        QProcess cadsim;
        cadsim.setProcessEnvironment(display.environment());
        cadsim.setProcessChannelMode(QProcess::ForwardedChannels);
        cadsim.start(QStringLiteral(CADSIM_PATH), options + QStringList {drawing});
        const qulonglong sheetWindow = display.waitForWindow(QStringLiteral("^cadsim"));
        QVERIFY2(sheetWindow, "cadsim showed no window");
        startZarn();
        const qulonglong zarnWindow = mainWindow();
        QVERIFY2(zarnWindow, "zarn showed no window");

        const QRect sheet = display.geometry(sheetWindow);
        const QRect main = display.geometry(zarnWindow);
        QCOMPARE(sheet.topLeft(), topLeft);
        QVERIFY2(!sheet.intersects(main),
                 qPrintable(QStringLiteral("cadsim %1,%2 %3x%4 over zarn %5x%6")
                                .arg(sheet.x())
                                .arg(sheet.y())
                                .arg(sheet.width())
                                .arg(sheet.height())
                                .arg(main.width())
                                .arg(main.height())));
        // The display is 1280 × 1024: the view fits it.
        QVERIFY(sheet.right() < 1280 && sheet.bottom() < 1024 && sheet.width() >= 320);

        display.click(zarnWindow, ZarnScreen::MainCancel);
        QVERIFY2(endedByItself(), "zarn did not end by itself");
        cadsim.terminate();
        QVERIFY(cadsim.waitForFinished(10000));
        QCOMPARE(cadsim.exitCode(), 0);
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

    // A kill in the middle of a save leaves its temporary file beside the
    // drawing; the next host on the drawing removes such files and only them:
    // what a person made that merely looks alike stays, and so does the drawing.
    void saveLeftoversGoAtStart()
    {
        QTemporaryDir dir;
        const QString drawing = dir.filePath(QStringLiteral("drawing.json"));
        QVERIFY(QFile::copy(Sample, drawing));
        QVERIFY(QFile::setPermissions(drawing, QFile::ReadOwner | QFile::WriteOwner));
        const QStringList leftovers {".drawing.json.cadsim-save-AbC123", ".drawing.json.cadsim-save-000zZ9"};
        const QStringList theUsers {"drawing.json.backup",
                                    "drawing.json.123456",
                                    "drawing.json.AbC123",
                                    ".drawing.json.cadsim-save-AbC12",
                                    ".drawing.json.cadsim-save-AbC1234",
                                    ".drawing.json.cadsim-save-AbC-12",
                                    ".other.json.cadsim-save-AbC123",
                                    "drawing.json.cadsim-save-AbC123"};
        for (const QString &name : leftovers + theUsers) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("{\"documentKind\": 3") > 0);
        }
        const QString folderAlike = QStringLiteral(".drawing.json.cadsim-save-Dir123");
        QVERIFY(QDir(dir.path()).mkdir(folderAlike));
        const QString linkAlike = QStringLiteral(".drawing.json.cadsim-save-Lnk123");
        QVERIFY(QFile::link(dir.filePath(theUsers.first()), dir.filePath(linkAlike)));
        QFile sample(Sample);
        QVERIFY(sample.open(QIODevice::ReadOnly));
        const QByteArray drawingBytes = sample.readAll();

        QProcess cadsim;
        cadsim.setProcessChannelMode(QProcess::ForwardedChannels);
        cadsim.start(QStringLiteral(CADSIM_PATH), {"--no-window", drawing, "-platform", "offscreen"});
        QVERIFY(cadsim.waitForStarted(RunTimeoutMs));
        const auto onTheBus = [] {
            QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
            return bus && bus->isServiceRegistered(QStringLiteral("SldWorks.Application")).value();
        };
        QTRY_VERIFY_WITH_TIMEOUT(onTheBus(), RunTimeoutMs);
        {
            // The host answers only once its start is over.
            const std::unique_ptr<cad::Application> app = DBusCadHost::attach();
            QCOMPARE(app->CurrentDocument()->GetCurrentSheet()->SheetName(), QStringLiteral("Лист1"));
        }
        for (const QString &name : leftovers)
            QVERIFY2(!QFileInfo::exists(dir.filePath(name)), qPrintable(name));
        for (const QString &name : theUsers)
            QVERIFY2(QFileInfo(dir.filePath(name)).isFile(), qPrintable(name));
        QVERIFY(QFileInfo(dir.filePath(folderAlike)).isDir());
        QVERIFY(QFileInfo(dir.filePath(linkAlike)).isSymLink());
        QFile kept(drawing);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), drawingBytes);

        cadsim.terminate();
        QVERIFY(cadsim.waitForFinished(RunTimeoutMs));
        QCOMPARE(cadsim.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cadsim.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!onTheBus(), RunTimeoutMs);
    }
};

QTEST_MAIN(TestCadsimProgram)
#include "test_cadsim_program.moc"
