#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

// An entry chosen from a combo box's drop-down list with the mouse, as a
// person does: the list opened, the entry scrolled to and clicked, the list
// closed. The box's own signals follow, as they would for the user.
inline void chooseFromList(QComboBox *box, int index)
{
    QVERIFY2(index >= 0 && index < box->count(), qPrintable(QStringLiteral("no entry %1").arg(index)));
    box->showPopup();
    QAbstractItemView *view = box->view();
    QTRY_VERIFY(view->isVisible());
    const QModelIndex item = view->model()->index(index, 0, view->rootIndex());
    view->scrollTo(item);
    const QPoint at = view->visualRect(item).center();
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTRY_VERIFY(!view->isVisible());
}

// A phrase chosen from a row's drop-down list with the mouse.
inline void pickFromPhraseList(QComboBox *box, const QString &phrase)
{
    const int index = box->findText(phrase);
    QVERIFY2(index >= 0, qPrintable(phrase));
    chooseFromList(box, index);
}

// A phrase chosen from a row's drop-down list with the keys: the list opened
// with F4 from the row's text, stepped `downs` times, the step taken with Enter.
inline void pickWithKeys(QComboBox *box, int downs)
{
    QTest::keyClick(box->lineEdit(), Qt::Key_F4);
    QAbstractItemView *view = box->view();
    QTRY_VERIFY(view->isVisible());
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY(!view->isVisible());
}
