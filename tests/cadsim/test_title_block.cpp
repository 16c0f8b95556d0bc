// The title block's lines as geometry: the form's outer box in the frame's
// lower right inner corner, its parts where the form has them, every line
// inside the box, and the captions inside their cells.

#include "cadsim/lettering.h"
#include "cadsim/sheet_layout.h"
#include "cadsim/title_block.h"

#include <QtTest>
#include <algorithm>

namespace {

// Checks the title block's table of lines and captions, first in its own millimetres and then
// placed on a sheet. The table's origin is the box's lower left corner, with y growing upwards.
// drawn() joins the table's pieces along one line, so the expected form in formLines_data does not
// depend on how the table cuts its lines up. The last test maps every line through
// titleblock::onSheet and compares the outermost ends with the frame, in metres. The tolerance
// serves both units and only absorbs floating-point rounding.
constexpr double Tolerance = 1e-9;

bool near(double a, double b)
{
    return std::abs(a - b) < Tolerance;
}

// A line of no length is neither horizontal nor vertical, so everyLineLiesInTheBox turns it down
// as well as slanting ones.
bool horizontal(const QLineF &line)
{
    return near(line.y1(), line.y2()) && !near(line.x1(), line.x2());
}

bool vertical(const QLineF &line)
{
    return near(line.x1(), line.x2()) && !near(line.y1(), line.y2());
}

// The stretch [from, to] of the line at `at` (a y for a horizontal one, an x
// for a vertical one) that the table's lines of that weight cover without a
// gap; true when the whole stretch is drawn.
bool drawn(bool across, double at, double from, double to, bool main)
{
    QVector<std::pair<double, double>> pieces;
    for (const TitleBlockLine &line : titleblock::Lines()) {
        if (line.main != main)
            continue;
        const QLineF &mm = line.mm;
        // std::minmax returns references to the temporaries x1() and x2() give. They are copied
        // into a pair of doubles within this statement; kept in an auto variable, they would
        // dangle.
        if (across && horizontal(mm) && near(mm.y1(), at))
            pieces.append(std::minmax(mm.x1(), mm.x2()));
        else if (!across && vertical(mm) && near(mm.x1(), at))
            pieces.append(std::minmax(mm.y1(), mm.y2()));
    }
    // In order of start, one pass is enough. For 0 to 185, pieces [0, 65] and [65, 185] move
    // reached to 65 and then 185; with [70, 185] as the second, 70 lies beyond 65 and the pass
    // stops short.
    std::sort(pieces.begin(), pieces.end());
    double reached = from;
    for (const auto &[start, end] : pieces) {
        if (start > reached + Tolerance)
            break;
        // The maximum keeps a piece lying inside an earlier one, or wholly before from, from
        // pulling reached back.
        reached = std::max(reached, end);
    }
    return reached >= to - Tolerance;
}

// A line of the form as a row of the table: across (a y) or upright (an x),
// from, to, main.
struct FormLine
{
    bool across;
    double at;
    double from;
    double to;
    bool main;
};

}  // namespace

// Lets addColumn and QFETCH carry a FormLine. The macro has to stand at global scope, after the
// type and outside the unnamed namespace.
Q_DECLARE_METATYPE(FormLine)

class TestTitleBlock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyLineLiesInTheBox()
    {
        const QRectF box(0, 0, titleblock::WidthMm, titleblock::HeightMm);
        // Without this an empty table would pass, as the loop would check nothing.
        QVERIFY(!titleblock::Lines().isEmpty());
        for (const TitleBlockLine &line : titleblock::Lines()) {
            const QString what = QStringLiteral("(%1, %2)–(%3, %4)")
                                     .arg(line.mm.x1())
                                     .arg(line.mm.y1())
                                     .arg(line.mm.x2())
                                     .arg(line.mm.y2());
            QVERIFY2(horizontal(line.mm) || vertical(line.mm), qPrintable(what));
            // Both ends inside are enough: a straight line between two points of a rectangle stays
            // within it.
            for (const QPointF &end : {line.mm.p1(), line.mm.p2()})
                QVERIFY2(end.x() > -Tolerance && end.x() < box.width() + Tolerance && end.y() > -Tolerance
                             && end.y() < box.height() + Tolerance,
                         qPrintable(what));
        }
    }

    void formLines_data()
    {
        QTest::addColumn<FormLine>("line");
        const double w = titleblock::WidthMm;
        const double h = titleblock::HeightMm;
        QTest::newRow("outer box: lower edge") << FormLine {true, 0, 0, w, true};
        QTest::newRow("outer box: upper edge") << FormLine {true, h, 0, w, true};
        QTest::newRow("outer box: left edge") << FormLine {false, 0, 0, h, true};
        QTest::newRow("outer box: right edge") << FormLine {false, w, 0, h, true};
        // The left part's columns 7, 10, 23, 15 and 10 mm wide; the signers'
        // rows join the first two.
        QTest::newRow("left part: after 7") << FormLine {false, 7, 30, h, true};
        // Positions are running sums of the widths: 7 + 10 = 17, + 23 = 40, + 15 = 55, + 10 = 65.
        QTest::newRow("left part: after 17") << FormLine {false, 17, 0, h, true};
        QTest::newRow("left part: after 40") << FormLine {false, 40, 0, h, true};
        QTest::newRow("left part: after 55") << FormLine {false, 55, 0, h, true};
        QTest::newRow("left part: its right edge") << FormLine {false, 65, 0, h, true};
        QTest::newRow("left part: captions' row, lower") << FormLine {true, 30, 0, 65, true};
        QTest::newRow("left part: captions' row, upper") << FormLine {true, 35, 0, 65, true};
        // Gives y = 5, 10, 15, 20, 25, 40, 45 and 50; 30 and 35 bound the captions' row and are
        // expected in the main weight above.
        for (int y = 5; y < 55; y += 5)
            if (y != 30 && y != 35)
                QTest::addRow("left part: thin row at %d", y) << FormLine {true, double(y), 0, 65, false};
        // From x = 65 to 185 is 120 wide, and from y = 40 up to the box's edge at 55 is 15 high.
        QTest::newRow("designation box 120 × 15") << FormLine {true, 40, 65, w, true};
        QTest::newRow("name box 70 wide") << FormLine {false, 135, 0, 40, true};
        QTest::newRow("organisation box 50 × 15") << FormLine {true, 15, 135, w, true};
        QTest::newRow("captions over letter, mass, scale") << FormLine {true, 35, 135, w, true};
        QTest::newRow("sheet row") << FormLine {true, 20, 135, w, true};
        // The right part starts at x = 135: 135 + 15 = 150 and 150 + 17 = 167, which leaves 18 for
        // the scale.
        QTest::newRow("letter column 15 wide") << FormLine {false, 150, 20, 40, true};
        QTest::newRow("mass column 17 wide") << FormLine {false, 167, 20, 40, true};
        // The letter column, 135 to 150, splits into three cells of 5 mm; their lines stop at 35,
        // under the captions.
        QTest::newRow("letter cell 1 of 3") << FormLine {false, 140, 20, 35, false};
        QTest::newRow("letter cell 2 of 3") << FormLine {false, 145, 20, 35, false};
        QTest::newRow("sheet and sheets") << FormLine {false, 155, 15, 20, true};
    }
    void formLines()
    {
        QFETCH(FormLine, line);
        QVERIFY(drawn(line.across, line.at, line.from, line.to, line.main));
        // Drawn once, in one weight.
        QVERIFY(!drawn(line.across, line.at, line.from, line.to, !line.main));
    }

    // The signers' rows have no line between "Изм." and "Лист": the role
    // takes both columns.
    void rolesTakeTwoColumns()
    {
        QVERIFY(!drawn(false, 7, 0, 30, true) && !drawn(false, 7, 0, 30, false));
        // A false from drawn() may mean just a gap somewhere, so the lowest 0.1 mm is asked about
        // by itself, where even a short piece rising from the edge would show.
        QVERIFY(!drawn(false, 7, 0, 0.1, true) && !drawn(false, 7, 0, 0.1, false));
    }

    void captionsFitTheirCells()
    {
        const Lettering lettering;
        const QRectF box(0, 0, titleblock::WidthMm, titleblock::HeightMm);
        for (const TitleBlockCaption &caption : titleblock::Captions()) {
            // contains() counts the edges as inside, so a cell flush with the box's border passes.
            QVERIFY2(box.contains(caption.cellMm), qPrintable(caption.text));
            QVERIFY2(caption.cellMm.height() >= titleblock::CaptionHeightMm, qPrintable(caption.text));
            // The width is taken at the caption's real height and must be strictly less than the
            // cell's, so text never touches both sides.
            QVERIFY2(lettering.width(caption.text, titleblock::CaptionHeightMm) < caption.cellMm.width(),
                     qPrintable(caption.text));
        }
    }

    void placedAtTheFramesLowerRightInnerCorner_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("A3 landscape") << 0.42 << 0.297;
        QTest::newRow("A4 portrait") << 0.21 << 0.297;
        QTest::newRow("A1 landscape") << 0.841 << 0.594;
    }
    void placedAtTheFramesLowerRightInnerCorner()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        const SheetFrame frame = frameOfSheet(width, height);
        // The starting values lie far outside any sheet here, so the first line end replaces them.
        double left = 1e9, right = -1e9, lower = 1e9, upper = -1e9;
        for (const TitleBlockLine &line : titleblock::Lines()) {
            const QLineF onSheet = titleblock::onSheet(frame.titleBlock, line.mm);
            for (const QPointF &end : {onSheet.p1(), onSheet.p2()}) {
                left = std::min(left, end.x());
                right = std::max(right, end.x());
                lower = std::min(lower, end.y());
                upper = std::max(upper, end.y());
            }
        }
        QVERIFY(near(right, frame.frame.right()));
        // top() is the smaller y, which is the frame's lower edge because y grows upwards.
        QVERIFY(near(lower, frame.frame.top()));
        // 185 mm in metres for every sheet size: the block is moved into the corner, never scaled
        // with the sheet.
        QVERIFY(near(right - left, 0.185));
        QVERIFY(near(upper - lower, 0.055));
    }
};

QTEST_MAIN(TestTitleBlock)
#include "test_title_block.moc"
