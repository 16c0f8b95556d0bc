#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/row_check.h"
#include "window_controls.h"

#include <QScrollBar>
#include <QTest>

// The drafting rules' marks follow the rows, not the fields: a field the grid
// lends to another row as the rows scroll draws that row's findings, and a
// change of a row's options is checked without a redraw of the texts.
namespace {

const QString Numbered = QStringLiteral("<PARA  indent=21 findent=-6 number=on ntype=1 nformat=$$>");
const QString SameText = QStringLiteral("Как в п. 3");
const QString SelfReference = QStringLiteral("Пункт ссылается сам на себя");

}  // namespace

class TestRowCheckRows : public QObject, protected WindowOnDrawing
{
    Q_OBJECT

    // The numbered rows' window.
    void start(const QStringList &rows) { startWindowOnNote(Numbered + rows.join(QLatin1Char('\r'))); }

    // The messages of the blue marks a row's field draws now.
    QStringList drawn(int row) const
    {
        QStringList messages;
        for (const TextMark &mark : marksOf(row, RowCheck::colour()))
            messages << mark.message;
        return messages;
    }

    // Every row in sight against what it should draw: `flagged` by row, none elsewhere.
    QString wrongRows(const QHash<int, QString> &flagged) const
    {
        const auto *bar = find<QScrollBar>("VScroll1");
        QStringList wrong;
        for (int row = bar->value(); row < bar->value() + 10; ++row) {
            const QStringList want = flagged.contains(row) ? QStringList {flagged.value(row)} : QStringList {};
            if (drawn(row) != want)
                wrong << QStringLiteral("%1: %2").arg(row).arg(drawn(row).join(QStringLiteral(", ")));
        }
        return wrong.join(QStringLiteral("; "));
    }

private Q_SLOTS:
    void initTestCase()
    {
        prepareFolder();
        writeRowFiles("$$$Размеры\r\nДлина\r\n");
    }

    void cleanup() { endAll(); }

    // 25 rows of one text, each referring to item 3: only row 2, item 3
    // itself, is flagged. Scrolled to the end and back, each field the grid
    // lent to another row of the same text draws that row's findings.
    void aLentFieldDrawsItsNewRowsFindings()
    {
        QStringList rows(25, SameText);
        rows[20] = QStringLiteral("Длина 20мм");
        start(rows);
        const QString unit = QStringLiteral("Между числом и обозначением единицы нужен пробел: «20 мм»");
        QTRY_COMPARE(drawn(2), QStringList {SelfReference});
        QCOMPARE(wrongRows({{2, SelfReference}}), QString());

        auto *bar = find<QScrollBar>("VScroll1");
        QVERIFY(bar->isVisible());
        for (int position : {bar->maximum(), 7, 0, 12, 1, bar->maximum(), 0}) {
            bar->setValue(position);
            QTRY_COMPARE(wrongRows({{2, SelfReference}, {20, unit}}), QString());
        }
    }

    // Unticking row 2's number takes item 3 away: every row's "п. 3" now
    // names a deleted item, though no text changed; ticking it again gives
    // the number back. The check follows the session, which tells the option.
    void aRowsOptionIsCheckedWithoutItsText()
    {
        start(QStringList(6, SameText));
        QTRY_COMPARE(drawn(2), QStringList {SelfReference});
        const QString deleted = QStringLiteral("Ссылка на удалённый пункт (был п. 3)");
        QTest::mouseClick(check(2), Qt::LeftButton);
        QTRY_COMPARE(drawn(3), QStringList {deleted});
        QCOMPARE(drawn(2), QStringList {deleted});
        QCOMPARE(rowText(3), SameText);
        QTest::mouseClick(check(2), Qt::LeftButton);
        QTRY_COMPARE(drawn(2), QStringList {SelfReference});
        QCOMPARE(drawn(3), QStringList());
    }
};

QTEST_MAIN(TestRowCheckRows)
#include "test_row_check_rows.moc"
