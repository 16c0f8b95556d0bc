#include "cadsim/title_block.h"

namespace titleblock {

namespace {

// The left part: the change rows, their column captions and the signers'
// rows, eleven rows of 5 mm over the columns 7, 10, 23, 15 and 10 mm wide.
constexpr double LeftPartMm = 65;
constexpr double RowMm = 5;
// The column captions' row, with the change rows above it and the signers'
// rows below.
constexpr double CaptionRowLowerMm = 30;
constexpr double CaptionRowUpperMm = 35;

// The right part: the designation box at the top, the name box and beside
// it the letter, mass and scale columns with the sheet row under them, and
// the organisation box at the lower right.
constexpr double DesignationLowerMm = 40;
constexpr double NameRightMm = LeftPartMm + 70;
constexpr double OrganisationUpperMm = 15;
constexpr double LetterRightMm = NameRightMm + 15;
constexpr double MassRightMm = LetterRightMm + 17;
constexpr double ValuesUpperMm = DesignationLowerMm - RowMm;
constexpr double SheetRowUpperMm = OrganisationUpperMm + RowMm;
constexpr double SheetCellRightMm = NameRightMm + 20;

QLineF across(double y, double left, double right)
{
    return QLineF(left, y, right, y);
}

QLineF upright(double x, double lower, double upper)
{
    return QLineF(x, lower, x, upper);
}

QVector<TitleBlockLine> makeLines()
{
    QVector<TitleBlockLine> lines {
        {across(0, 0, WidthMm)},
        {across(HeightMm, 0, WidthMm)},
        {upright(0, 0, HeightMm)},
        {upright(WidthMm, 0, HeightMm)},
        // The left part's columns; the signers' rows join the first two
        // into one cell for the role.
        {upright(7, CaptionRowLowerMm, HeightMm)},
        {upright(17, 0, HeightMm)},
        {upright(40, 0, HeightMm)},
        {upright(55, 0, HeightMm)},
        {upright(LeftPartMm, 0, HeightMm)},
        {across(CaptionRowLowerMm, 0, LeftPartMm)},
        {across(CaptionRowUpperMm, 0, LeftPartMm)},
        {across(DesignationLowerMm, LeftPartMm, WidthMm)},
        {across(OrganisationUpperMm, LeftPartMm, WidthMm)},
        {upright(NameRightMm, 0, DesignationLowerMm)},
        {across(ValuesUpperMm, NameRightMm, WidthMm)},
        {across(SheetRowUpperMm, NameRightMm, WidthMm)},
        {upright(LetterRightMm, SheetRowUpperMm, DesignationLowerMm)},
        {upright(MassRightMm, SheetRowUpperMm, DesignationLowerMm)},
        {upright(SheetCellRightMm, OrganisationUpperMm, SheetRowUpperMm)},
        // The letter column's three cells.
        {upright(NameRightMm + 5, SheetRowUpperMm, ValuesUpperMm), false},
        {upright(NameRightMm + 10, SheetRowUpperMm, ValuesUpperMm), false},
    };
    for (double y = RowMm; y < HeightMm; y += RowMm)
        if (y != CaptionRowLowerMm && y != CaptionRowUpperMm)
            lines.append({across(y, 0, LeftPartMm), false});
    return lines;
}

QRectF cell(double left, double lower, double right, double upper)
{
    return QRectF(left, lower, right - left, upper - lower);
}

QVector<TitleBlockCaption> makeCaptions()
{
    const double lower = CaptionRowLowerMm;
    const double upper = CaptionRowUpperMm;
    QVector<TitleBlockCaption> captions {
        {QStringLiteral("Изм."), cell(0, lower, 7, upper)},
        {QStringLiteral("Лист"), cell(7, lower, 17, upper)},
        {QStringLiteral("№ докум."), cell(17, lower, 40, upper)},
        {QStringLiteral("Подп."), cell(40, lower, 55, upper)},
        {QStringLiteral("Дата"), cell(55, lower, LeftPartMm, upper)},
        {QStringLiteral("Лит."), cell(NameRightMm, ValuesUpperMm, LetterRightMm, DesignationLowerMm)},
        {QStringLiteral("Масса"), cell(LetterRightMm, ValuesUpperMm, MassRightMm, DesignationLowerMm)},
        {QStringLiteral("Масштаб"), cell(MassRightMm, ValuesUpperMm, WidthMm, DesignationLowerMm)},
        {QStringLiteral("Лист"), cell(NameRightMm, OrganisationUpperMm, SheetCellRightMm, SheetRowUpperMm), false},
        {QStringLiteral("Листов"), cell(SheetCellRightMm, OrganisationUpperMm, WidthMm, SheetRowUpperMm), false},
    };
    const QStringList roles {QStringLiteral("Разраб."),  QStringLiteral("Пров."), QStringLiteral("Т.контр."), QString(),
                             QStringLiteral("Н.контр."), QStringLiteral("Утв.")};
    for (qsizetype i = 0; i < roles.size(); ++i) {
        const double rowUpper = CaptionRowLowerMm - double(i) * RowMm;
        if (!roles.at(i).isEmpty())
            captions.append({roles.at(i), cell(0, rowUpper - RowMm, 17, rowUpper), false});
    }
    return captions;
}

}  // namespace

const QVector<TitleBlockLine> &Lines()
{
    static const QVector<TitleBlockLine> lines = makeLines();
    return lines;
}

const QVector<TitleBlockCaption> &Captions()
{
    static const QVector<TitleBlockCaption> captions = makeCaptions();
    return captions;
}

QPointF onSheet(const QRectF &placed, QPointF mm)
{
    return QPointF(placed.left() + mm.x() / 1000, placed.top() + mm.y() / 1000);
}

QLineF onSheet(const QRectF &placed, const QLineF &mm)
{
    return QLineF(onSheet(placed, mm.p1()), onSheet(placed, mm.p2()));
}

}  // namespace titleblock
