#include "window_controls.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/row_check.h"
#include "ui/row_marks.h"
#include "ui/mark_underline.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <memory>

// The drafting rules on the rows in the window: the blue wavy line under a
// finding's span, its message in the tooltip and the row's context menu.
namespace {

// One section with one phrase; initTestCase() writes the same bytes to both phrase files.
const QByteArray Library = QStringLiteral("$$$Размеры\r\nДлина\r\n").toUtf8();
// Looked for as a part of the tooltip and as the start of a menu entry, so text after it does not
// matter.
const QString UnitMessage = QStringLiteral("Между числом и обозначением единицы нужен пробел");

// The limits leave room for pixels blended with the background. Pure blue (0, 0, 255) passes,
// white fails on red and green, and black text fails on blue.
bool isBlue(QRgb pixel)
{
    return qBlue(pixel) > 150 && qRed(pixel) < 90 && qGreen(pixel) < 120;
}

}  // namespace

class TestRowCheck : public QObject, protected WindowOnDrawing
{
    Q_OBJECT

    // The spans the drafting check has marked and the row's line draws now.
    QVector<TextSpan> checkSpans(int row) const { return markSpans(row, RowCheck::colour()); }

    // Columns of the field's picture between `from` and `to` with blue in them.
    static int blueColumns(const QImage &image, int from, int to)
    {
        int found = 0;
        // The bounds are clipped to the picture, so a span reaching past the visible part of the
        // field reads no pixel outside it.
        for (int x = std::max(from, 0); x < std::min(to, image.width()); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                if (isBlue(image.pixel(x, y))) {
                    ++found;
                    // One blue pixel is enough, so a column counts once however thick the line is.
                    break;
                }
            }
        }
        return found;
    }

private Q_SLOTS:
    void initTestCase()
    {
        prepareFolder();
        writeRowFiles(Library);
    }

    // A tooltip belongs to the whole application, so it is hidden before the next test can read
    // it. The window is released before the host it borrows.
    void cleanup()
    {
        QToolTip::hideText();
        window_.reset();
        host_.reset();
    }

    void aFindingIsUnderlinedInBlueAndTold()
    {
        startWindow();
        typeAtEnd(0, QStringLiteral("Длина 20мм"));
        const QString text = rowText(0);
        const TextSpan unit {int(text.indexOf(QStringLiteral("мм"))), 2};
        QTRY_COMPARE(checkSpans(0), QVector<TextSpan>({unit}));

        QLineEdit *field = edit(0);
        const QImage image = field->grab().toImage();
        const UnderlineSpan line = underlineSpans(*field, {unit}).at(0);
        QVERIFY(line.left < line.right);
        QVERIFY2(blueColumns(image, line.left, line.right) * 10 >= (line.right - line.left) * 8,
                 "no blue line under мм");
        QCOMPARE(blueColumns(image, 0, line.left) + blueColumns(image, line.right, image.width()), 0);

        QTRY_VERIFY2(tipAt(0, middleOf(0, QStringLiteral("мм"))).contains(UnitMessage),
                     qPrintable(tipAt(0, middleOf(0, QStringLiteral("мм")))));
        QVERIFY(!tipAt(0, middleOf(0, QStringLiteral("Длина"))).contains(UnitMessage));

        // Fixed by typing, the finding is gone with the keystroke.
        QTest::keyClick(field, Qt::Key_Left);
        QTest::keyClick(field, Qt::Key_Left);
        QTest::keyClick(field, Qt::Key_Space);
        QCOMPARE(rowText(0), QStringLiteral("Длина 20 мм"));
        QTRY_VERIFY(checkSpans(0).isEmpty());
    }

    void anEmptyItemIsToldOverItsField()
    {
        startWindow();
        typeAtEnd(0, QStringLiteral("Покрытие"));
        click(QStringLiteral("CmdAdd"));
        QTRY_COMPARE(rowCount(), 2);
        // An empty row: a mark to tell, nothing to draw.
        QTRY_COMPARE(checkSpans(1), QVector<TextSpan>({TextSpan {0, 0}}));
        QTRY_VERIFY2(tipAt(1, QPoint(4, edit(1)->height() / 2)).contains(QStringLiteral("Пустой пункт")),
                     qPrintable(tipAt(1, QPoint(4, edit(1)->height() / 2))));
        // Blanks only: the whole text is marked.
        typeAtEnd(1, QStringLiteral("   "));
        QTRY_COMPARE(checkSpans(1), QVector<TextSpan>({TextSpan {0, 3}}));
        QVERIFY(checkSpans(0).isEmpty());
    }

    void theMenuFixesAsOneStep()
    {
        startWindow();
        typeAtEnd(0, QStringLiteral("Длина 20мм."));
        QTRY_COMPARE(checkSpans(0).size(), 1);
        const QString fix = QStringLiteral("Исправить: «20 мм»");
        const QStringList entries = contextMenu(0, middleOf(0, QStringLiteral("мм")), fix);
        QVERIFY2(entries.size() > 3, qPrintable(entries.join(" | ")));
        QVERIFY2(entries.at(0).startsWith(QStringLiteral("[") + UnitMessage), qPrintable(entries.at(0)));
        QCOMPARE(entries.mid(1, 3), QStringList({fix, RowCheck::skipText(), "--"}));
        QCOMPARE(rowText(0), QStringLiteral("Длина 20 мм."));
        QTRY_VERIFY(checkSpans(0).isEmpty());

        // One step of the rows' history. (The offscreen platform gives the
        // activation back to no window when a menu closes.)
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QTest::keyClick(edit(0), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rowText(0), QStringLiteral("Длина 20мм."));
        QTRY_COMPARE(checkSpans(0).size(), 1);
    }

    void aSkippedFindingStaysHiddenForItsText()
    {
        startWindow();
        typeAtEnd(0, QStringLiteral("Длина 20мм"));
        QTRY_COMPARE(checkSpans(0).size(), 1);
        contextMenu(0, middleOf(0, QStringLiteral("мм")), RowCheck::skipText());
        QTRY_VERIFY(checkSpans(0).isEmpty());
        QVERIFY(!tipAt(0, middleOf(0, QStringLiteral("мм"))).contains(UnitMessage));
        // Outside the marks, the menu offers nothing of the check.
        QVERIFY(!contextMenu(0, middleOf(0, QStringLiteral("мм"))).contains(RowCheck::skipText()));

        // Another text of the row is judged anew.
        typeAtEnd(0, QStringLiteral(", ширина 5мм"));
        QTRY_COMPARE(checkSpans(0).size(), 2);
    }
};

QTEST_MAIN(TestRowCheck)
#include "test_row_check.moc"
