#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include <functional>

// A row's text field. Its phrase list is sized to its phrases just before it
// opens, not at every change of category: measuring a category's phrases
// costs far more than most changes of it. The list opens on the row's own
// text where it is one of the phrases, and on none otherwise (an empty row
// included): the fields are
// shared by the rows that scroll through them, and what one row picked is no
// place for another to start from.
class PhraseField : public QComboBox
{
public:
    using QComboBox::QComboBox;

    void setBeforePopup(std::function<void(QComboBox *field)> beforePopup) { beforePopup_ = std::move(beforePopup); }

    void showPopup() override
    {
        if (beforePopup_)
            beforePopup_(this);
        QComboBox::showPopup();
        const QString text = lineEdit()->text();
        const int own = text.isEmpty() ? -1 : findText(text, Qt::MatchExactly);
        view()->setCurrentIndex(own >= 0 ? model()->index(own, modelColumn(), rootModelIndex()) : QModelIndex());
    }

private:
    std::function<void(QComboBox *field)> beforePopup_;
};
