// Where the sheet view puts things, in sheet metres: the frame and the title
// block, a note's lines from its position point, the markers of objects, and
// what a click at a point picks.

#include "cadsim/drawing_file.h"
#include "cadsim/lettering.h"
#include "cadsim/sheet_layout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Sheet coordinates are in metres, so this is a nanometre: wide enough for rounding in sums such
// as 0.1 + 0.015, far too small to hide a misplaced line.
constexpr double Tolerance = 1e-9;
constexpr double CharHeight = 0.0035;
constexpr double LineSpacing = 0.0015;

// One A3 sheet with the given notes and objects, 3.5 mm text on a 5 mm pitch.
DrawingModel drawing(const QJsonArray &notes, const QJsonArray &objects = {}, const QJsonArray &selection = {})
{
    const QJsonObject sheet {
        {"name", QStringLiteral("Лист1")}, {"width", 0.42}, {"height", 0.297}, {"notes", notes}, {"objects", objects}};
    const QJsonObject root {{"documentKind", 3},
                            {"currentSheet", QStringLiteral("Лист1")},
                            {"noteFormat", QJsonObject {{"charHeight", CharHeight}, {"lineSpacing", LineSpacing}}},
                            {"sheets", QJsonArray {sheet}},
                            {"selection", selection}};
    // The fixture passes through the real reader, so it has to obey the file's rules: two notes of
    // one name, say, would throw here, before any layout.
    return readDrawing(QJsonDocument(root).toJson(), QStringLiteral("fixture.json"));
}

QJsonObject note(const QString &name, const QString &text, double x, double y)
{
    return QJsonObject {{"name", name}, {"text", text}, {"x", x}, {"y", y}};
}

bool near(double a, double b)
{
    return std::abs(a - b) < Tolerance;
}

}  // namespace

// The usual path is drawing() to readDrawing() to layOutSheet(), and then a lookup by name or by
// point in the layout it returns. Text widths come from Lettering, so the tests give exact values
// for positions set by indents and line pitch, and only bounds where a text width counts.
// Rectangles are QRectF with y up, so top() is the lower edge and bottom() the upper one.
class TestSheetLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void frame_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QRectF>("frame");
        // The frame leaves 20 mm on the left and 5 mm on the other sides: 0.42 - 0.02 - 0.005 =
        // 0.395 and 0.297 - 0.01 = 0.287. The title block is 185 by 55 mm in the lower right
        // corner of the frame, so its left edge on A3 is 0.415 - 0.185 = 0.23.
        QTest::addColumn<QRectF>("titleBlock");
        // QRectF(left, lower, width, height) in metres, y up.
        QTest::newRow("A3 landscape") << 0.42 << 0.297 << QRectF(0.02, 0.005, 0.395, 0.287)
                                      << QRectF(0.23, 0.005, 0.185, 0.055);
        // Here the title block is as wide as the frame: 0.205 - 0.185 = 0.02, the frame's own left
        // edge.
        QTest::newRow("A4 portrait") << 0.21 << 0.297 << QRectF(0.02, 0.005, 0.185, 0.287)
                                     << QRectF(0.02, 0.005, 0.185, 0.055);
        QTest::newRow("A1 landscape") << 0.841 << 0.594 << QRectF(0.02, 0.005, 0.816, 0.584)
                                      << QRectF(0.651, 0.005, 0.185, 0.055);
    }
    void frame()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QRectF, frame);
        QFETCH(QRectF, titleBlock);
        const SheetFrame laidOut = frameOfSheet(width, height);
        QCOMPARE(laidOut.sheet, QRectF(0, 0, width, height));
        QCOMPARE(laidOut.frame, frame);
        QCOMPARE(laidOut.titleBlock, titleBlock);
    }

    // The position point is the top left of the text: the first line's
    // capitals reach up to it, every further line one pitch lower.
    void noteLinesHangFromThePositionPoint()
    {
        const Lettering lettering;
        const DrawingModel model
            = drawing({note(QStringLiteral("Zarn"),
                            QStringLiteral("<PARA  indent=15 findent=0 number=off>Заголовок\r"
                                           "<PARA  indent=21 findent=-6 number=on nformat=$$.>a\rb"),
                            0.1, 0.2)});
        const SheetLayout layout = layOutSheet(model, lettering);
        const PlacedNote *placed = layout.note(QStringLiteral("Zarn"));
        QVERIFY(placed);
        QCOMPARE(placed->fullName, QStringLiteral("Zarn@Лист1"));
        // The counts come first because at() in the checks below needs a valid index. The heading
        // has no number, hence two numbers for three texts.
        QCOMPARE(placed->texts.size(), 3);
        QCOMPARE(placed->numbers.size(), 2);
        const double pitch = CharHeight + LineSpacing;
        // x is 0.1 plus 15 or 21 mm. The first baseline is one character height below the point,
        // at 0.1965, and the next two are at 0.1915 and 0.1865.
        const QList<QPointF> texts {
            {0.115, 0.2 - CharHeight}, {0.121, 0.2 - CharHeight - pitch}, {0.121, 0.2 - CharHeight - 2 * pitch}};
        for (qsizetype i = 0; i < texts.size(); ++i) {
            QVERIFY2(near(placed->texts.at(i).at.x(), texts.at(i).x())
                         && near(placed->texts.at(i).at.y(), texts.at(i).y()),
                     qPrintable(QStringLiteral("line %1").arg(i)));
        }
        QCOMPARE(placed->numbers.at(0).text, QStringLiteral("1."));
        QCOMPARE(placed->numbers.at(1).text, QStringLiteral("2."));
        QVERIFY(near(placed->numbers.at(1).at.x(), 0.115));
        // numbers has no entry for the heading, so its entry 1 belongs to texts entry 2 and has to
        // share that baseline.
        QVERIFY(near(placed->numbers.at(1).at.y(), texts.at(2).y()));
        // The box starts at the leftmost line and reaches the top of the text
        // and below the last baseline.
        QVERIFY(near(placed->box.left(), 0.115));
        // bottom() is the upper edge here, level with the position point.
        QVERIFY(near(placed->box.bottom(), 0.2));
        QVERIFY(placed->box.top() < texts.at(2).y());
        QVERIFY(placed->box.right() > 0.121);
    }

    void numberWithoutHangingIndentPushesTheText()
    {
        const Lettering lettering;
        const DrawingModel model = drawing({note(
            QStringLiteral("N"), QStringLiteral("<PARA  indent=10 findent=0 number=on nformat=$$.>text"), 0.1, 0.2)});
        const SheetLayout layout = layOutSheet(model, lettering);
        const PlacedNote *placed = layout.note(QStringLiteral("N"));
        QVERIFY(placed);
        QVERIFY(near(placed->numbers.at(0).at.x(), 0.11));
        // Without the push, number and text would both start at 0.1 + 0.010 = 0.11. The text has
        // to begin past the end of the number, by a gap whose size the test leaves open.
        QVERIFY(placed->texts.at(0).at.x() > 0.11 + lettering.width(QStringLiteral("1."), CharHeight));
    }

    // The sample drawing's requirements stand inside the frame, in the column
    // of the title block and above it, as a placed list does.
    void sampleNoteSitsAboveTheTitleBlock()
    {
        const Lettering lettering;
        const SheetLayout layout
            = layOutSheet(loadDrawing(QStringLiteral(ZARN_SOURCE_DATA "/sample_drawing.json")), lettering);
        const PlacedNote *placed = layout.note(QStringLiteral("Zarn"));
        QVERIFY(placed);
        QCOMPARE(placed->texts.size(), 4);
        const QRectF &frame = layout.frame.frame;
        const QRectF &titleBlock = layout.frame.titleBlock;
        QVERIFY2(frame.contains(placed->box), "the note leaves the frame");
        QVERIFY2(placed->box.top() > titleBlock.bottom(), "the note reaches into the title block");
        // Edges in line with the title block are allowed. The right side depends on measured text
        // widths, so a change of lettering or of the sample text can break this.
        QVERIFY2(placed->box.left() >= titleBlock.left() && placed->box.right() <= titleBlock.right(),
                 "the note leaves the title block's column");
    }

    void objectsStandWhereTheFileSaysOrInAColumn()
    {
        const Lettering lettering;
        // Only the middle object has x and y. The other two get their places from the layout, and
        // the test fixes no coordinates for them.
        const DrawingModel model
            = drawing({},
                      {QJsonObject {{"name", QStringLiteral("Линия1")}, {"kind", 1}},
                       QJsonObject {{"name", QStringLiteral("Вид1")}, {"kind", 7}, {"x", 0.1}, {"y", 0.15}},
                       QJsonObject {{"name", QStringLiteral("Линия2")}, {"kind", 1}}});
        const SheetLayout layout = layOutSheet(model, lettering);
        QCOMPARE(layout.objects.size(), 3);
        const PlacedObject *placed = layout.object(QStringLiteral("Вид1"));
        QVERIFY(placed);
        QCOMPARE(placed->kind, 7);
        QCOMPARE(placed->centre, QPointF(0.1, 0.15));
        const PlacedObject *first = layout.object(QStringLiteral("Линия1"));
        const PlacedObject *second = layout.object(QStringLiteral("Линия2"));
        QVERIFY(layout.frame.frame.contains(first->box) && layout.frame.frame.contains(second->box));
        // intersects() is false for boxes that merely share an edge, so markers stacked without a
        // gap pass.
        QVERIFY2(!first->box.intersects(second->box), "two markers on one spot");
    }

    void clickPicks_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QString>("picked");
        // "A" hangs from (0.1, 0.2), "B" from (0.25, 0.1); the object stands at (0.3, 0.25).
        QTest::newRow("on the first line of A") << QPointF(0.102, 0.199) << QStringLiteral("A@Лист1");
        // The second baseline is 0.2 - 0.0035 - 0.005 = 0.1915 and its capitals reach 0.195, so
        // 0.193 is inside the line.
        QTest::newRow("on the second line of A") << QPointF(0.102, 0.193) << QStringLiteral("A@Лист1");
        QTest::newRow("on B") << QPointF(0.252, 0.098) << QStringLiteral("B@Лист1");
        QTest::newRow("on the object") << QPointF(0.3, 0.25) << QStringLiteral("Знак@Лист1");
        // 3 mm above and, in the next row, 2 mm left of the text: a margin added around the box
        // for easier clicking would have to stay smaller.
        QTest::newRow("above A") << QPointF(0.102, 0.203) << QString();
        QTest::newRow("left of A") << QPointF(0.098, 0.199) << QString();
        QTest::newRow("empty sheet") << QPointF(0.05, 0.05) << QString();
        QTest::newRow("off the sheet") << QPointF(0.5, 0.5) << QString();
    }
    void clickPicks()
    {
        QFETCH(QPointF, point);
        QFETCH(QString, picked);
        const Lettering lettering;
        const DrawingModel model
            = drawing({note(QStringLiteral("A"), QStringLiteral("Первая строка\rВторая"), 0.1, 0.2),
                       note(QStringLiteral("B"), QStringLiteral("Другая"), 0.25, 0.1)},
                      {QJsonObject {{"name", QStringLiteral("Знак")}, {"kind", 1}, {"x", 0.3}, {"y", 0.25}}});
        QCOMPARE(layOutSheet(model, lettering).itemAt(point), picked);
    }

    void selectedItemsAreMarked()
    {
        const Lettering lettering;
        const DrawingModel model = drawing({note(QStringLiteral("A"), QStringLiteral("a"), 0.1, 0.2),
                                            note(QStringLiteral("B"), QStringLiteral("b"), 0.1, 0.1)},
                                           {QJsonObject {{"name", QStringLiteral("Линия1")}, {"kind", 1}}},
                                           {QStringLiteral("B@Лист1"), QStringLiteral("Линия1@Лист1")});
        // Selection entries have the form name@sheet, as in fullName. A is left out to show that
        // an unlisted note stays unmarked; the object is marked though the file gives it no
        // position.
        const SheetLayout layout = layOutSheet(model, lettering);
        QVERIFY(!layout.note(QStringLiteral("A"))->selected);
        QVERIFY(layout.note(QStringLiteral("B"))->selected);
        QVERIFY(layout.object(QStringLiteral("Линия1"))->selected);
    }

    void noSheetNoLayout()
    {
        const Lettering lettering;
        // An empty object is a readable drawing without sheets: readDrawing() does not throw, and
        // the layout comes back empty.
        const SheetLayout none = layOutSheet(readDrawing("{}", QStringLiteral("empty.json")), lettering);
        QVERIFY(none.sheetName.isEmpty());
        QVERIFY(none.notes.isEmpty());
        // The fixture does have a current sheet, Лист1, but an unknown name given outright must
        // not fall back to it.
        const SheetLayout unknown = layOutSheet(drawing({}), lettering, QStringLiteral("Лист9"));
        QVERIFY(unknown.sheetName.isEmpty());
    }
};

// QTEST_MAIN creates the application object before it runs the slots, so each Lettering, a local
// of a slot, is built after it.
QTEST_MAIN(TestSheetLayout)
#include "test_sheet_layout.moc"
