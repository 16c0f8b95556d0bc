// The floor of Zarn's start: any window dumped by the first frame's hook
// (first_frame_dump.cpp), built again of plain Qt widgets and shown. Every
// widget of a Qt class is made of that class with the dumped texts, fonts,
// states and items; a widget of a class of the program's own that holds no
// others is a label showing its picture cut out of the program's frame.
//
//     zarn_bench_floor DIR

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHash>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTextEdit>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The program's own style, where it told other metrics or hints than its base.
class DumpedStyle : public QProxyStyle
{
public:
    // JSON object keys are text, so each metric or hint is stored under its enum number in decimal
    // and turned back here: an entry "37": 12 becomes 37 -> 12 in the hash. The proxy takes
    // ownership of the base style that the factory makes.
    DumpedStyle(const QString &base, const QJsonObject &metrics, const QJsonObject &hints)
        : QProxyStyle(QStyleFactory::create(base))
    {
        for (auto it = metrics.begin(); it != metrics.end(); ++it)
            metrics_.insert(it.key().toInt(), it.value().toInt());
        for (auto it = hints.begin(); it != hints.end(); ++it)
            hints_.insert(it.key().toInt(), it.value().toInt());
    }

    // A dumped metric wins whatever the option or widget; a number not in the hash goes to the
    // base style. With 37 -> 12 stored, metric 37 is 12 for every widget that has this style.
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        const auto found = metrics_.constFind(int(metric));
        return found != metrics_.cend() ? *found : QProxyStyle::pixelMetric(metric, option, widget);
    }

    // A stored hint answers with its number alone and leaves returnData as the caller passed it;
    // only the base style's answer can fill that in.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        const auto found = hints_.constFind(int(hint));
        return found != hints_.cend() ? *found : QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QHash<int, int> metrics_, hints_;
};

// Builds one dumped tree depth first. It keeps the folder the pictures are read from and a plain
// pointer to the widget that had the focus, which stays owned by the tree.
class Builder
{
public:
    explicit Builder(QString dir)
        : dir_(std::move(dir))
    { }

    // Makes the node's widget, applies what all classes share, then recurses. The parent owns the
    // result; with a null parent the caller must take it over.
    QWidget *build(const QJsonObject &node, QWidget *parent)
    {
        const QString qt = node[QStringLiteral("qtClass")].toString();
        // A node of class "Badge" with qtClass "QWidget" and a picture becomes a picture label if
        // it holds nothing. With children it is made as a plain QWidget, so that they can be built
        // inside it.
        const bool own = node[QStringLiteral("class")].toString() != qt;
        const bool leaf = !node.contains(QStringLiteral("children")) && !node.contains(QStringLiteral("scrolled"));
        QWidget *widget = nullptr;
        const bool pictured = own && leaf && node.contains(QStringLiteral("picture"));
        if (pictured) {
            auto *label = new QLabel(parent);
            label->setPixmap(QPixmap(path(node[QStringLiteral("picture")])));
            widget = label;
        } else {
            widget = make(qt, node, parent);
        }
        widget->setObjectName(node[QStringLiteral("objectName")].toString());
        // Position and size, x, y, width, height, relative to the parent. No layouts are made, so
        // the children stay where this puts them.
        const QJsonArray g = node[QStringLiteral("geometry")].toArray();
        widget->setGeometry(g[0].toInt(), g[1].toInt(), g[2].toInt(), g[3].toInt());
        if (node.contains(QStringLiteral("font"))) {
            QFont font;
            font.fromString(node[QStringLiteral("font")].toString());
            widget->setFont(font);
        }
        if (node.contains(QStringLiteral("style")))
            widget->setStyle(style(node[QStringLiteral("style")].toObject(), widget));
        if (node.contains(QStringLiteral("styleSheet")))
            widget->setStyleSheet(node[QStringLiteral("styleSheet")].toString());
        // A picture shows its widget's state as it was; a disabled label would grey it again.
        if (!pictured)
            widget->setEnabled(node[QStringLiteral("enabled")].toBool(true));
        // An explicit hide lasts when the window is shown later; a child merely not shown yet
        // would appear along with its parent.
        if (node[QStringLiteral("hidden")].toBool())
            widget->hide();
        // Only remembered here, as the window is not up yet. If several nodes are marked, the last
        // one visited wins.
        if (node[QStringLiteral("focus")].toBool())
            focus_ = widget;
        // The array's order is the stacking order: a sibling made later lies above those made
        // before it.
        for (const QJsonValue &child : node[QStringLiteral("children")].toArray())
            build(child.toObject(), widget);
        // The content is built without a parent because setWidget() puts it into the viewport and
        // takes ownership. When it is not resizable it keeps the size that build() gave it.
        if (auto *area = qobject_cast<QScrollArea *>(widget); area && node.contains(QStringLiteral("scrolled"))) {
            area->setWidgetResizable(node[QStringLiteral("widgetResizable")].toBool());
            area->setWidget(build(node[QStringLiteral("scrolled")].toObject(), nullptr));
        }
        return widget;
    }

    QWidget *focus() const { return focus_; }

private:
    QString path(const QJsonValue &name) const { return dir_ + QLatin1Char('/') + name.toString(); }

    QStyle *style(const QJsonObject &described, QWidget *owner)
    {
        auto *made = new DumpedStyle(described[QStringLiteral("name")].toString(),
                                     described[QStringLiteral("metrics")].toObject(),
                                     described[QStringLiteral("hints")].toObject());
        // QWidget::setStyle() does not take ownership, so the style is parented to its widget to
        // be deleted with it.
        made->setParent(owner);
        return made;
    }

    static QString text(const QJsonObject &node) { return node[QStringLiteral("text")].toString(); }

    void frameOf(QFrame *frame, const QJsonObject &node)
    {
        frame->setFrameShape(QFrame::Shape(node[QStringLiteral("frameShape")].toInt()));
        frame->setFrameShadow(QFrame::Shadow(node[QStringLiteral("frameShadow")].toInt()));
        frame->setLineWidth(node[QStringLiteral("lineWidth")].toInt(1));
    }

    void buttonOf(QAbstractButton *button, const QJsonObject &node)
    {
        // Checkable has to come before checked, since setChecked() does nothing on a button that
        // is not checkable. With autoExclusive on, checking one button unchecks its siblings under
        // the same parent.
        button->setCheckable(node[QStringLiteral("checkable")].toBool());
        button->setAutoExclusive(node[QStringLiteral("autoExclusive")].toBool());
        button->setChecked(node[QStringLiteral("checked")].toBool());
        if (node.contains(QStringLiteral("icon"))) {
            button->setIcon(QIcon(QPixmap(path(node[QStringLiteral("icon")]))));
            const QJsonArray size = node[QStringLiteral("iconSize")].toArray();
            button->setIconSize(QSize(size[0].toInt(), size[1].toInt()));
        }
    }

    // Matches the Qt class name exactly and sets only what belongs to that class; geometry, font,
    // enabled state and children are left to build(). A missing key reads as false, 0 or empty
    // unless a default is given.
    QWidget *make(const QString &qt, const QJsonObject &node, QWidget *parent)
    {
        if (qt == QLatin1String("QLabel")) {
            auto *label = new QLabel(parent);
            frameOf(label, node);
            label->setTextFormat(Qt::TextFormat(node[QStringLiteral("textFormat")].toInt()));
            label->setText(text(node));
            label->setAlignment(Qt::Alignment(node[QStringLiteral("alignment")].toInt()));
            label->setWordWrap(node[QStringLiteral("wordWrap")].toBool());
            // A label shows either text or a pixmap, and setPixmap() drops the text, so it comes
            // last.
            if (node.contains(QStringLiteral("pixmap")))
                label->setPixmap(QPixmap(path(node[QStringLiteral("pixmap")])));
            return label;
        }
        if (qt == QLatin1String("QPushButton")) {
            auto *button = new QPushButton(text(node), parent);
            buttonOf(button, node);
            button->setFlat(node[QStringLiteral("flat")].toBool());
            // Left alone, a push button takes autoDefault from having a QDialog above it. No
            // QDialog is ever made here, so the dumped value is set outright.
            button->setAutoDefault(node[QStringLiteral("autoDefault")].toBool());
            button->setDefault(node[QStringLiteral("default")].toBool());
            return button;
        }
        if (qt == QLatin1String("QCheckBox")) {
            auto *box = new QCheckBox(text(node), parent);
            buttonOf(box, node);
            // Checked or not cannot tell the partial state. A checkState of 1,
            // Qt::PartiallyChecked, makes the box tristate here, after buttonOf() has set the
            // plain state.
            box->setCheckState(Qt::CheckState(node[QStringLiteral("checkState")].toInt()));
            return box;
        }
        if (qt == QLatin1String("QRadioButton")) {
            auto *option = new QRadioButton(text(node), parent);
            buttonOf(option, node);
            return option;
        }
        if (qt == QLatin1String("QLineEdit")) {
            auto *edit = new QLineEdit(text(node), parent);
            edit->setFrame(node[QStringLiteral("hasFrame")].toBool(true));
            edit->setAlignment(Qt::Alignment(node[QStringLiteral("alignment")].toInt()));
            edit->setReadOnly(node[QStringLiteral("readOnly")].toBool());
            // The constructor leaves the cursor at the end of the text. Its place also decides
            // which part shows when the text is wider than the edit.
            edit->setCursorPosition(node[QStringLiteral("cursorPosition")].toInt());
            return edit;
        }
        if (qt == QLatin1String("QComboBox")) {
            auto *box = new QComboBox(parent);
            // Has to come first: lineEdit() below is null unless the box is editable.
            box->setEditable(node[QStringLiteral("editable")].toBool());
            box->setFrame(node[QStringLiteral("hasFrame")].toBool(true));
            box->setMaxVisibleItems(node[QStringLiteral("maxVisibleItems")].toInt(10));
            QStringList items;
            for (const QJsonValue &item : node[QStringLiteral("items")].toArray())
                items << item.toString();
            box->addItems(items);
            // Follows the items, because adding to an empty box may select the first one; an index
            // of -1 clears that again.
            box->setCurrentIndex(node[QStringLiteral("currentIndex")].toInt());
            if (QLineEdit *edit = box->lineEdit()) {
                // Selecting an item writes its text into the edit, so the dumped text goes in
                // afterwards. With items "a" and "b", index 1 and text "bx", the edit holds "b"
                // and then "bx".
                edit->setText(text(node));
                edit->setCursorPosition(node[QStringLiteral("cursorPosition")].toInt());
            }
            return box;
        }
        if (qt == QLatin1String("QGroupBox")) {
            auto *group = new QGroupBox(node[QStringLiteral("title")].toString(), parent);
            group->setFlat(node[QStringLiteral("flat")].toBool());
            // As with buttons, the checked state only takes hold once the group is checkable.
            group->setCheckable(node[QStringLiteral("checkable")].toBool());
            group->setChecked(node[QStringLiteral("checked")].toBool(true));
            return group;
        }
        if (qt == QLatin1String("QScrollBar")) {
            auto *bar = new QScrollBar(Qt::Orientation(node[QStringLiteral("orientation")].toInt()), parent);
            // Minimum, maximum, page step and value, in that order. The range is set before the
            // value because setValue() clamps: with 0, 300, 100, 250, the value would stop at 99
            // in a new bar's range of 0 to 99. The page step sizes the handle, here 100 of 400, a
            // quarter of the groove.
            const QJsonArray range = node[QStringLiteral("range")].toArray();
            bar->setRange(range[0].toInt(), range[1].toInt());
            bar->setPageStep(range[2].toInt());
            bar->setValue(range[3].toInt());
            return bar;
        }
        if (qt == QLatin1String("QPlainTextEdit"))
            return new QPlainTextEdit(text(node), parent);
        if (qt == QLatin1String("QTextEdit"))
            return new QTextEdit(text(node), parent);
        // Left empty here; build() gives it its content from "scrolled".
        if (qt == QLatin1String("QScrollArea"))
            return new QScrollArea(parent);
        if (qt == QLatin1String("QFrame")) {
            auto *frame = new QFrame(parent);
            frameOf(frame, node);
            return frame;
        }
        if (qt != QLatin1String("QWidget"))
            std::fprintf(stderr, "zarn_bench_floor: no %s in the floor, a plain widget stands for it\n",
                         qPrintable(qt));
        return new QWidget(parent);
    }

    QString dir_;
    QWidget *focus_ = nullptr;
};

}  // namespace

int main(int argc, char **argv)
{
    // Made before the arguments are counted, since QApplication removes Qt's own options from argc
    // and argv: "-platform offscreen DIR" leaves just DIR.
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zarn_bench_floor DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QFile file(dir + QStringLiteral("/tree.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "zarn_bench_floor: no %s\n", qPrintable(file.fileName()));
        return 2;
    }
    const QJsonObject dump = QJsonDocument::fromJson(file.readAll()).object();
    // Registered before the widgets are built, whose dumped fonts may name families found only in
    // these files.
    for (const QJsonValue &font : dump[QStringLiteral("fontFiles")].toArray())
        QFontDatabase::addApplicationFont(font.toString());
    const QString styleName = dump[QStringLiteral("style")][QStringLiteral("name")].toString();
    // Changed only when it differs, and before any widget exists, so that no widget has to be
    // restyled.
    if (QApplication::style()->name() != styleName)
        QApplication::setStyle(styleName);

    Builder builder(dir);
    // Declared after the application object, so the window and its children are destroyed before
    // it, as Qt requires of widgets.
    std::unique_ptr<QWidget> window(builder.build(dump[QStringLiteral("window")].toObject(), nullptr));
    window->setWindowTitle(dump[QStringLiteral("windowTitle")].toString());
    // Minimum and maximum both become the dumped size, so the window cannot be resized away from
    // it.
    window->setFixedSize(window->size());
    window->show();
    if (QWidget *focus = builder.focus())
        focus->setFocus();
    // Under the first frame's hook the process ends inside this loop, when the report is sent;
    // otherwise it runs until the window is closed.
    return QApplication::exec();
}
