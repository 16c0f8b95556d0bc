// cadsim's window as Zarn meets it: what a person picks in the sheet view is
// the selection the host reports over its interface, what Zarn changes through
// the interface shows in the view at once, and the sheet chooser turns the
// host's current sheet.

#include "cadsim/inprocess_host.h"
#include "cadsim/sheet_view.h"
#include "cadsim/sheet_window.h"
#include "core/zarn_error.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Drives a real SheetWindow on an in-process host and checks that the view and the host's
// interface agree in both directions. WindowOnHost builds a small drawing from JSON, shows the
// window and turns item names into mouse clicks, using the view's own layout and transform to find
// the spot. The selection tests click first and then read cad::Selection; viewFollowsTheInterface
// changes the document and then reads the view's layout. Highlighting is checked on grabbed
// pixels, the sheet chooser with a key press. Tests that click or grab wait for exposed() first.
const QString NoteKind = QStringLiteral("NOTE");
// "\r" ends a paragraph. "Второй" has no tag of its own, so it stands under the numbered one
// before it. clicksSelect compares this whole string with NoteText(), so the markup has to come
// back unchanged.
const QString TextA = QStringLiteral("<PARA  indent=15 findent=0 number=off>Технические требования\r"
                                     "<PARA  indent=21 findent=-6 number=on ntype=1 nformat=$$.>Первое\rВторое");
const QString TextB = QStringLiteral("Другая заметка");
const QString TextD = QStringLiteral("<PARA  indent=15 findent=0 number=off>Техническая характеристика\r"
                                     "<PARA  indent=21 findent=-6 number=on nformat=$$.>Давление 10 МПа.");

// Sheet "Лист1" holds the notes "A" and "B", "D" 10 mm right of the sheet,
// and the object "Линия1" (kind 1, no position); "Лист2" holds the note "C".
QByteArray drawingJson(int sheetCount)
{
    // Lengths are in metres and y grows upwards from the sheet's lower edge. D at x = 0.43
    // therefore starts 0.43 - 0.42 = 0.01, which is 10 mm past the right edge.
    QJsonArray sheets {
        QJsonObject {{"name", QStringLiteral("Лист1")},
                     {"width", 0.42},
                     {"height", 0.297},
                     {"notes",
                      QJsonArray {QJsonObject {{"name", "A"}, {"text", TextA}, {"x", 0.235}, {"y", 0.1}},
                                  QJsonObject {{"name", "B"}, {"text", TextB}, {"x", 0.05}, {"y", 0.25}},
                                  QJsonObject {{"name", "D"}, {"text", TextD}, {"x", 0.43}, {"y", 0.2}}}},
                     {"objects", QJsonArray {QJsonObject {{"name", QStringLiteral("Линия1")}, {"kind", 1}}}}}};
    // Any count above 1 gives the same two sheets; a count of 1 is what leaves the chooser without
    // a choice.
    if (sheetCount > 1)
        sheets.append(
            QJsonObject {{"name", QStringLiteral("Лист2")},
                         {"width", 0.297},
                         {"height", 0.21},
                         {"notes", QJsonArray {QJsonObject {{"name", "C"}, {"text", "c"}, {"x", 0.1}, {"y", 0.1}}}}});
    const QJsonObject root {{"documentKind", 3},
                            {"currentSheet", QStringLiteral("Лист1")},
                            {"noteFormat", QJsonObject {{"charHeight", 0.0035}, {"lineSpacing", 0.0015}}},
                            {"sheets", sheets},
                            {"selection", QJsonArray {}}};
    return QJsonDocument(root).toJson();
}

// The host with its window shown on it.
class WindowOnHost
{
public:
    explicit WindowOnHost(int sheetCount = 2)
        : host_(InProcessHost::fromJson(drawingJson(sheetCount))),
          window_(host_->model(), QStringLiteral("drawing.json"))
    {
        // A fixed size keeps the scale, and so the clicked pixels, the same from test to test.
        window_.resize(900, 680);
        window_.show();
    }

    // False when the window does not appear before Qt's timeout, so callers wrap it in QVERIFY
    // before sending clicks or grabbing pixels.
    bool exposed() { return QTest::qWaitForWindowExposed(&window_); }
    SheetWindow &window() { return window_; }
    SheetView &view() { return *window_.view(); }
    std::shared_ptr<cad::Document> document() { return host_->CurrentDocument(); }

    // Where a person clicks to hit an item of the current sheet; "" is a spot
    // of empty sheet.
    QPoint spotOf(const QString &name)
    {
        const SheetLayout &layout = view().sheetLayout();
        // The fallback for "" and for any name the current sheet lacks. It has to stay clear of
        // every item, or the rows that click empty sheet would hit something.
        QPointF onSheet(0.15, 0.15);
        // The spot is 2 mm inside the note's upper left corner. With y growing upwards, bottom()
        // is the larger y and hence the upper edge: a box whose bottom() is 0.2 is clicked at y =
        // 0.198.
        if (const PlacedNote *note = layout.note(name))
            onSheet = QPointF(note->box.left() + 0.002, note->box.bottom() - 0.002);
        else if (const PlacedObject *object = layout.object(name))
            onSheet = object->centre;
        return view().sheetTransform().toDevice(onSheet).toPoint();
    }

    // "A" clicks A, "+A" Ctrl+clicks it, "" clicks empty sheet, "+" Ctrl+clicks it.
    // False when the spot is not in the view, so that nobody could click it.
    bool click(const QString &step)
    {
        // For "+B" this leaves "B" to look up with Ctrl held; for a bare "+" it leaves "", which
        // is the empty spot.
        const bool ctrl = step.startsWith(QLatin1Char('+'));
        const QPoint spot = spotOf(ctrl ? step.mid(1) : step);
        // Matters most for D, which lies outside the sheet: the click counts only if the view
        // leaves room for it.
        if (!view().rect().contains(spot))
            return false;
        QTest::mouseClick(&view(), Qt::LeftButton, ctrl ? Qt::ControlModifier : Qt::NoModifier, spot);
        return true;
    }

    // Pixels of the highlight colour where the note is drawn.
    int highlightedPixels(const QString &name)
    {
        const QImage shot = view().grab().toImage();
        // The note must be on the current sheet, since the looked-up pointer is used without a
        // check.
        const QRect area = view().sheetTransform().toDevice(view().sheetLayout().note(name)->box).toAlignedRect();
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor colour = shot.pixelColor(x, y);
                // Black, white and grey have equal red and blue and so never count: (200, 200,
                // 200) fails as 200 is not above 280, while (0, 0, 255) passes as 255 is above 80.
                count += colour.blue() > colour.red() + 80 ? 1 : 0;
            }
        return count;
    }

private:
    // Declared before window_ because the window is built on host_->model(); members are destroyed
    // in reverse, so the host also outlives the window.
    std::unique_ptr<InProcessHost> host_;
    SheetWindow window_;
};

}  // namespace

// Each test slot builds its own WindowOnHost, so no selection or edit carries over from one test
// or data row to the next. A slot ending in _data supplies the rows for its namesake.
class TestSheetWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clicksSelect_data()
    {
        QTest::addColumn<QStringList>("clicks");
        // Names are listed in the order the host must report them, which is the order of
        // selecting.
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("click a note") << QStringList {"A"} << QStringList {"A@Лист1"};
        QTest::newRow("a second click replaces") << QStringList {"A", "B"} << QStringList {"B@Лист1"};
        QTest::newRow("Ctrl+click adds") << QStringList {"A", "+B"} << QStringList {"A@Лист1", "B@Лист1"};
        // A is first and B second until the second click on A takes it out; B then moves up to
        // position 1.
        QTest::newRow("Ctrl+click takes out") << QStringList {"A", "+B", "+A"} << QStringList {"B@Лист1"};
        QTest::newRow("Ctrl+click from nothing") << QStringList {"+B"} << QStringList {"B@Лист1"};
        QTest::newRow("empty sheet clears") << QStringList {"A", "+B", ""} << QStringList {};
        QTest::newRow("Ctrl on empty sheet keeps") << QStringList {"A", "+"} << QStringList {"A@Лист1"};
        QTest::newRow("an object") << QStringList {"Линия1"} << QStringList {"Линия1@Лист1"};
        QTest::newRow("an object and a note")
            << QStringList {"Линия1", "+A"} << QStringList {"Линия1@Лист1", "A@Лист1"};
        QTest::newRow("a note beside the sheet") << QStringList {"A", "D"} << QStringList {"D@Лист1"};
    }
    void clicksSelect()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, selected);
        WindowOnHost on;
        QVERIFY(on.exposed());
        for (const QString &step : clicks)
            QVERIFY2(on.click(step), qPrintable(step));

        const std::shared_ptr<cad::Selection> selection = on.document()->Selection();
        QCOMPARE(selection->SelectedCount(), int(selected.size()));
        // The interface counts selected items from 1 and the list from 0, hence the i - 1. The
        // count was compared just before, so no index here runs past the selection.
        for (int i = 1; i <= selected.size(); ++i) {
            const QString &name = selected.at(i - 1);
            if (name.startsWith(QStringLiteral("Линия"))) {
                QCOMPARE(selection->SelectedKind(i), 1);
                // An object that is not a note still counts and has a kind, but asking for it as a
                // note has to throw.
                QVERIFY_THROWS_EXCEPTION(ZarnError, selection->SelectedItem(i));
            } else {
                QCOMPARE(selection->SelectedKind(i), cad::NoteObjectKind);
                const QString text = name.startsWith(QLatin1Char('A')) ? TextA
                    : name.startsWith(QLatin1Char('D'))                ? TextD
                                                                       : TextB;
                QCOMPARE(selection->SelectedItem(i)->NoteText(), text);
            }
        }
        // The label is found by its objectName, so a renamed widget would give a null pointer
        // here.
        const QString label = on.window().findChild<QLabel *>(QStringLiteral("SelectionLabel"))->text();
        for (const QString &name : selected)
            QVERIFY2(label.contains(name), qPrintable(label));
    }

    void selectedNoteIsHighlighted()
    {
        WindowOnHost on;
        QVERIFY(on.exposed());
        // Zero before the click shows that ordinary drawing holds none of this colour, so pixels
        // found afterwards come from the highlight.
        QCOMPARE(on.highlightedPixels(QStringLiteral("A")), 0);
        QVERIFY(on.click(QStringLiteral("A")));
        QVERIFY(on.highlightedPixels(QStringLiteral("A")) > 0);
        QCOMPARE(on.highlightedPixels(QStringLiteral("B")), 0);
    }

    // The note beside the sheet is drawn whole inside the view, highlight
    // and all, with the sheet still where it stands.
    void noteBesideTheSheetIsInView()
    {
        WindowOnHost on;
        QVERIFY(on.exposed());
        QVERIFY(on.click(QStringLiteral("D")));
        const SheetLayout &layout = on.view().sheetLayout();
        const QRectF drawn = on.view().sheetTransform().toDevice(layout.note(QStringLiteral("D"))->drawn);
        QVERIFY(QRectF(on.view().rect()).contains(drawn));
        // Compared in device coordinates, where x still grows to the right: D must stay beyond the
        // sheet's edge and not be pulled onto it to make it fit.
        QVERIFY(drawn.left() > on.view().sheetTransform().toDevice(layout.frame.sheet).right());
        QVERIFY(on.highlightedPixels(QStringLiteral("D")) > 0);
    }

    // Each change through the interface, as Zarn makes it, is in the view
    // without anything else happening in between.
    void viewFollowsTheInterface()
    {
        WindowOnHost on;
        QVERIFY(on.exposed());
        const std::shared_ptr<cad::Document> doc = on.document();
        SheetView &view = on.view();

        QVERIFY(doc->SelectByName(QStringLiteral("B@Лист1"), NoteKind));
        // The layout is asked again after each change and no event loop runs in between, so an
        // update merely queued for later would fail here.
        QVERIFY(view.sheetLayout().note(QStringLiteral("B"))->selected);
        QVERIFY(!view.sheetLayout().note(QStringLiteral("A"))->selected);

        const std::shared_ptr<cad::Note> note = doc->Selection()->SelectedItem(1);
        note->ReplaceNoteText(QStringLiteral("<PARA  indent=21 findent=-6 number=on ntype=1 nformat=$$.>x\ry\rz"));
        const PlacedNote *b = view.sheetLayout().note(QStringLiteral("B"));
        // Only x carries a tag, yet y and z are numbered on from it, giving "1.", "2." and "3.";
        // index 2 is the third line.
        QCOMPARE(b->numbers.size(), 3);
        QCOMPARE(b->numbers.at(2).text, QStringLiteral("3."));
        QCOMPARE(b->texts.at(2).text, QStringLiteral("z"));

        note->NoteAnnotation()->MoveAnnotation(0.3, 0.2, 0);
        // A note's position is its upper edge, which is bottom() here because y grows upwards.
        QCOMPARE(view.sheetLayout().note(QStringLiteral("B"))->box.bottom(), 0.2);

        // The same Note handle has now served for new text, a move and a rename, and the note
        // stays selected under its new name.
        QVERIFY(note->RenameNote(QStringLiteral("Zarn")));
        QVERIFY(view.sheetLayout().note(QStringLiteral("Zarn"))->selected);
        QVERIFY(!view.sheetLayout().note(QStringLiteral("B")));

        doc->ResetSelection(true);
        QVERIFY(!view.sheetLayout().note(QStringLiteral("Zarn"))->selected);

        doc->AddNote(QStringLiteral("новая"));
        QVERIFY(view.sheetLayout().note(QStringLiteral("Note1")));

        // DeleteSelected acts on the selection, which was emptied above, so A has to be selected
        // first.
        QVERIFY(doc->SelectByName(QStringLiteral("A@Лист1"), NoteKind));
        doc->DeleteSelected();
        QVERIFY(!view.sheetLayout().note(QStringLiteral("A")));
    }

    void chooserTurnsTheSheet()
    {
        WindowOnHost on;
        QVERIFY(on.exposed());
        QVERIFY(on.click(QStringLiteral("A")));
        // Attached after the click on A, so the count of 1 below belongs to the turn of the sheet
        // alone.
        QSignalSpy edited(&on.window(), &SheetWindow::drawingEdited);
        auto *chooser = on.window().findChild<QComboBox *>(QStringLiteral("SheetChooser"));
        QVERIFY(chooser && chooser->isEnabled());
        QCOMPARE(chooser->currentText(), QStringLiteral("Лист1"));
        chooser->setFocus();
        // A key press takes the path a person's choice takes through the combo box, instead of
        // setting its index from code.
        QTest::keyClick(chooser, Qt::Key_Down);

        QCOMPARE(on.document()->GetCurrentSheet()->SheetName(), QStringLiteral("Лист2"));
        QCOMPARE(edited.count(), 1);
        // What was selected is on a sheet no longer shown.
        QCOMPARE(on.document()->Selection()->SelectedCount(), 0);
        QCOMPARE(on.view().sheetLayout().sheetName, QStringLiteral("Лист2"));
        QVERIFY(on.view().sheetLayout().note(QStringLiteral("C")));
        QVERIFY(on.window().windowTitle().contains(QStringLiteral("Лист2")));
        // Clicking C shows that hit testing, too, works on the new sheet and not on the one left
        // behind.
        QVERIFY(on.click(QStringLiteral("C")));
        QCOMPARE(on.document()->Selection()->SelectedItem(1)->NoteText(), QStringLiteral("c"));
    }

    void oneSheetLeavesNothingToChoose()
    {
        // No wait for exposure: only widget state is read, nothing is clicked or grabbed.
        WindowOnHost on(1);
        auto *chooser = on.window().findChild<QComboBox *>(QStringLiteral("SheetChooser"));
        QVERIFY(chooser && !chooser->isEnabled());
        QCOMPARE(chooser->currentText(), QStringLiteral("Лист1"));
    }
};

QTEST_MAIN(TestSheetWindow)
#include "test_sheet_window.moc"
