#pragma once

#include <QComboBox>

#include <functional>

// A row's text field. Its phrase list is sized to its phrases just before it
// opens, not at every change of category: measuring a category's phrases
// costs far more than most changes of it.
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
    }

private:
    std::function<void(QComboBox *field)> beforePopup_;
};
