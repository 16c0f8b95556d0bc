/*
 * Tests RowGrid without the main window. A test changes the RowTable and hands it over with
 * showTable(), then reads the controls the grid has made for its rows. In the other direction the
 * grid reports typing, texts set by a refresh, picked phrases and its own size through signals,
 * which are caught with QSignalSpy. Changes to the table reach the controls with the next
 * showTable(), so each change is followed by one.
 */
#include "note/marker_list.h"
#include "store/phrase_library.h"
#include "phrase_pick.h"
#include "ui/row_grid.h"
#include "note/row_table.h"
#include "window_controls.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

// The grid on its own: what it shows of a table and what it reports back.
class TestRowGrid : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // Declared before the grid, which takes it as parent. Members are destroyed in reverse
        // order, so the grid leaves the window before the window goes and is not deleted twice.
        QWidget window;
        RowGrid grid {&window, nullptr};
        RowTable table;
        // Noted after the resize, so that reportsItsSize() can show the grid leaves its parent's
        // size alone.
        QSize windowSize;

        Fixture(int rows)
        {
            window.resize(100, 100);
            windowSize = window.size();
            grid.setMarkerList(MarkerList(false));
            grid.setPhraseLibrary({{"Общие"}, {{"Сталь 45", "Размеры для справок"}}});
            grid.RefillPhraseLists(1);
            while (table.count() < rows)
                table.AppendRow();
            grid.showTable(table);
            window.show();
        }

        template<typename T>
        T *find(const char *name, int row)
        {
            // Gives null when the row has no such control, which some tests use to see whether a
            // row stands as controls.
            return window.findChild<T *>(rowControl(name, row));
        }
    };

private Q_SLOTS:
    void showFollowsTheTable()
    {
        Fixture f(3);
        f.table.setText(1, "вторая");
        f.table.setMarker(2, MarkerList::positionOfNumber(7));
        f.table.setSplitMark(2);
        f.grid.showTable(f.table);
        QCOMPARE(f.find<QComboBox>("CboZarn", 1)->lineEdit()->text(), "вторая");
        QCOMPARE(f.find<QComboBox>("CboN", 2)->currentText(), "7 ");
        // A row without a marker shows as index -1, with no entry of the list chosen.
        QCOMPARE(f.find<QComboBox>("CboN", 0)->currentIndex(), -1);
        QVERIFY(f.find<QRadioButton>("OptSep", 2)->isChecked());

        // The removed row 2 carried the split mark, so the mark has to move to row 1, now the
        // last.
        f.table.RemoveLastRow();
        f.grid.showTable(f.table);
        QCOMPARE(f.grid.count(), 2);
        QVERIFY(!f.find<QComboBox>("CboZarn", 2));
        QVERIFY(f.find<QRadioButton>("OptSep", 1)->isChecked());
    }

    // An exclusive button group does not let its checked button simply be unchecked, so clearing
    // takes special care in the grid. The two clicks check that exclusiveness is in force again.
    void splitMarkCanBeCleared()
    {
        Fixture f(3);
        f.table.setSplitMark(1);
        f.grid.showTable(f.table);
        f.table.clearSplitMark();
        f.grid.showTable(f.table);
        for (int row = 0; row < 3; ++row)
            QVERIFY(!f.find<QRadioButton>("OptSep", row)->isChecked());
        // The marks stay one exclusive group afterwards.
        QTest::mouseClick(f.find<QRadioButton>("OptSep", 0), Qt::LeftButton);
        QTest::mouseClick(f.find<QRadioButton>("OptSep", 2), Qt::LeftButton);
        QVERIFY(!f.find<QRadioButton>("OptSep", 0)->isChecked());
        QVERIFY(f.find<QRadioButton>("OptSep", 2)->isChecked());
    }

    void reportsTypingSettingAndPicking()
    {
        Fixture f(2);
        QSignalSpy edited(&f.grid, &RowGrid::textEdited);
        QSignalSpy set(&f.grid, &RowGrid::textSet);
        QSignalSpy picked(&f.grid, &RowGrid::phrasePicked);
        QComboBox *field = f.find<QComboBox>("CboZarn", 1);

        QTest::keyClicks(field->lineEdit(), "ab");
        QCOMPARE(edited.size(), 2);
        // Row, text so far and caret position: after two keys the caret stands at 2.
        QCOMPARE(edited.last(), QVariantList({1, QString("ab"), 2}));

        f.table.setText(1, "abc");
        f.grid.showTable(f.table);
        // A text that comes from the table is reported as set, with the row and 3 for "abc", and
        // not as typed.
        QCOMPARE(set.size(), 1);
        QCOMPARE(set.last(), QVariantList({1, 3}));
        // Nothing changed: nothing to set, nothing reported.
        f.grid.showTable(f.table);
        QCOMPARE(set.size(), 1);

        pickWithKeys(field, 2);
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.last(), QVariantList({1, QString("Размеры для справок")}));
        // A picked phrase has its own signal and must not be reported as typing as well.
        QCOMPARE(edited.size(), 2);
    }

    void longRowIsKeptWhole_data()
    {
        QTest::addColumn<int>("length");
        // 32767 is the default maximum length of a QLineEdit, beyond which it cuts the text. The
        // other two lengths show that the grid lifts that limit.
        QTest::newRow("the line edit's own limit") << 32767;
        QTest::newRow("one beyond it") << 32768;
        QTest::newRow("a hundred thousand") << 100000;
    }

    void longRowIsKeptWhole()
    {
        QFETCH(int, length);
        Fixture f(1);
        QSignalSpy edited(&f.grid, &RowGrid::textEdited);
        QString row;
        for (int i = 0; i < length; ++i)
            row += QChar(u'а' + i % 32);
        f.table.setText(0, row);
        f.grid.showTable(f.table);
        QLineEdit *edit = f.find<QComboBox>("CboZarn", 0)->lineEdit();
        QCOMPARE(edit->text(), row);

        // Moves the caret behind the text without selecting, so that x is appended and the caret
        // ends at length + 1.
        edit->end(false);
        QTest::keyClick(edit, Qt::Key_X);
        QCOMPARE(edited.size(), 1);
        QCOMPARE(edited.last().at(1).toString(), row + QLatin1Char('x'));
        QCOMPARE(edited.last().at(2).toInt(), length + 1);
    }

    void reportsItsSize_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QSize>("size");
        // In pixels, two rows make 561 by 86, and each further row adds 37, up to 382 for ten. The
        // eleventh adds no height, but widens the grid to 593 for the scroll bar.
        QTest::newRow("two rows") << 2 << QSize(8415 / 15, (735 + 555) / 15);
        QTest::newRow("ten rows") << 10 << QSize(8415 / 15, (735 + 9 * 555) / 15);
        QTest::newRow("eleven rows, wider for the bar") << 11 << QSize(8895 / 15, (735 + 9 * 555) / 15);
    }

    void reportsItsSize()
    {
        QFETCH(int, rows);
        QFETCH(QSize, size);
        Fixture f(1);
        QCOMPARE(f.grid.size(), QSize(8415 / 15, 735 / 15));
        // Watched after the first showTable(), so the size of the single row, 561 by 49, is not
        // counted.
        QSignalSpy sized(&f.grid, &RowGrid::sizeChanged);
        while (f.table.count() < rows)
            f.table.AppendRow();
        f.grid.showTable(f.table);
        // One report for the refresh that brought the rows.
        QCOMPARE(sized.size(), 1);
        QCOMPARE(sized.last().at(0).toSize(), size);
        QCOMPARE(f.grid.size(), size);
        // The window around the grid is left to its owner.
        QCOMPARE(f.window.size(), f.windowSize);
    }

    // The wheel turns over a row's text field, where a plain combo box would switch to another
    // phrase. Instead the grid has to scroll and leave the texts alone.
    void wheelScrollsTheRowsNotTheTexts()
    {
        Fixture f(12);
        for (int row = 0; row < 12; ++row)
            f.table.setText(row, QString("строка %1").arg(row));
        f.grid.showTable(f.table);
        QComboBox *field = f.find<QComboBox>("CboZarn", 0);
        QWheelEvent wheel(QPointF(5, 5), field->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(field, &wheel);
        const int position = f.grid.findChild<QScrollBar *>("VScroll1")->value();
        QVERIFY(position > 0);
        // Every row that stands as controls shows its own text at its own place.
        int standing = 0;
        for (int row = 0; row < 12; ++row) {
            if (QComboBox *text = f.find<QComboBox>("CboZarn", row)) {
                ++standing;
                QCOMPARE(text->lineEdit()->text(), QString("строка %1").arg(row));
                // The row at the scroll position stands at 240 / 15 = 16 and the next at 53. Rows
                // before the position get a negative offset: one row above gives -21, out of view.
                QCOMPARE(text->y(), (240 + (row - position) * 555) / 15);
            }
        }
        // Of the twelve rows eleven have controls: the ten in view, from position to position + 9,
        // and one more.
        QCOMPARE(standing, 11);
        QVERIFY(f.find<QComboBox>("CboZarn", position));
        QVERIFY(f.find<QComboBox>("CboZarn", position + 9));
    }
};

QTEST_MAIN(TestRowGrid)
#include "test_row_grid.moc"
