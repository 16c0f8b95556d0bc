/*
 * Records a window's first frame so that it can be rebuilt from plain Qt widgets: an image of the
 * whole window, a JSON tree of its widgets, and pictures of whatever a plain widget could not
 * paint by itself. Fonts are gathered earlier, as the program registers them, through a function
 * that stands in front of QtGui's own and passes each call on. When dumpFirstFrame is called it
 * first copies the process's memory map, then finds the widget behind the window and hands it to
 * Dump, which renders once and walks the tree recursively. The order matters: fonts registered
 * after the dump are not in it, and rendering before the copy would add to the memory measured.
 */
#include "first_frame_dump.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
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
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>
#include <QTextEdit>
#include <QWindow>

#include <dlfcn.h>

namespace {

// The font files the program registered, in order: the floor registers the
// same ones. Calls into QtGui's own function pass through here first.
QStringList &registeredFonts()
{
    // A local static is built on first use, so a registration that comes early in the program's
    // start still finds a list.
    static QStringList files;
    return files;
}

// Beyond Qt's own metrics and hints: their enums run on from 0 and stop well
// short of these, and the custom ones start far above.
constexpr int LastMetric = 256, LastHint = 256;

// Climbs from the object's own class to the nearest one whose name starts with Q, so a program's
// subclass of QLineEdit gives "QLineEdit". A subclass declared without Q_OBJECT already reports
// its Qt base's name and cannot be told from it.
QString qtClassOf(const QObject *object)
{
    const QMetaObject *meta = object->metaObject();
    while (meta && !QByteArray(meta->className()).startsWith('Q'))
        meta = meta->superClass();
    return meta ? QLatin1String(meta->className()) : QStringLiteral("QWidget");
}

QJsonArray rect(const QRect &r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

// Holds one rendering of one window and writes it out with its tree. The image is taken in the
// constructor, and the pictures of single widgets are cut from it, so they agree with the saved
// frame pixel for pixel.
class Dump
{
public:
    Dump(QWidget *window, const QString &dir)
        : window_(window),
          dir_(dir),
          frame_(window->grab().toImage())
    {
        // Creates the dump directory too, as the parent of this one; the walk saves pictures here
        // before anything else is written.
        QDir().mkpath(dir_ + QStringLiteral("/pictures"));
    }

    bool write()
    {
        QJsonObject top;
        // The walk saves the numbered pictures as it goes, so they are on disk before the tree
        // that names them.
        top[QStringLiteral("window")] = node(window_);
        top[QStringLiteral("windowTitle")] = window_->windowTitle();
        top[QStringLiteral("applicationFont")] = QApplication::font().toString();
        top[QStringLiteral("fontFiles")] = QJsonArray::fromStringList(registeredFonts());
        top[QStringLiteral("style")] = styleOf(QApplication::style());
        top[QStringLiteral("devicePixelRatio")] = frame_.devicePixelRatio();
        if (!frame_.save(dir_ + QStringLiteral("/frame.png")))
            return false;
        QFile file(dir_ + QStringLiteral("/tree.json"));
        // The tree is written last, once the frame has been saved; makeFloor looks for this file
        // to tell whether there is a dump.
        return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(top).toJson()) > 0;
    }

private:
    // The style by its base's name, with the metrics and hints where it
    // differs from that base (a proxy style of the program's own).
    static QJsonObject styleOf(QStyle *style, const QWidget *widget = nullptr)
    {
        QJsonObject described;
        auto *proxy = qobject_cast<QProxyStyle *>(style);
        // A proxy style is named by the style it wraps, because the factory can create only that
        // one; the proxy's own changes follow as differences.
        const QString name = proxy && proxy->baseStyle() ? proxy->baseStyle()->name() : style->name();
        described[QStringLiteral("name")] = name;
        // The factory returns null for a name it does not know, and then the name alone is
        // recorded. The style it creates belongs to the caller, hence the delete below.
        if (QStyle *plain = QStyleFactory::create(name)) {
            QJsonObject metrics, hints;
            for (int metric = 0; metric < LastMetric; ++metric) {
                const auto pm = QStyle::PixelMetric(metric);
                // Both styles are asked with the same widget and no option, so a difference comes
                // from the style and not from the question. Only differing values are kept, under
                // the metric's number as the key.
                const int value = style->pixelMetric(pm, nullptr, widget);
                if (value != plain->pixelMetric(pm, nullptr, widget))
                    metrics[QString::number(metric)] = value;
            }
            for (int hint = 0; hint < LastHint; ++hint) {
                const auto sh = QStyle::StyleHint(hint);
                const int value = style->styleHint(sh, nullptr, widget);
                if (value != plain->styleHint(sh, nullptr, widget))
                    hints[QString::number(hint)] = value;
            }
            described[QStringLiteral("metrics")] = metrics;
            described[QStringLiteral("hints")] = hints;
            delete plain;
        }
        return described;
    }

    // Cuts the widget's rectangle out of the window's frame, so the picture also shows its
    // children and whatever covers it. mapTo needs the window to be an ancestor, which holds
    // because the walk starts at the window and does not enter child windows. Parts that lie
    // outside the frame come out as empty pixels.
    QString picture(QWidget *widget)
    {
        const QRect area(widget->mapTo(window_, QPoint(0, 0)), widget->size());
        const QString name = QStringLiteral("pictures/%1.png").arg(pictures_++);
        frame_.copy(area).save(dir_ + QLatin1Char('/') + name);
        return name;
    }

    // Describes one widget and, through recursion, the widgets below it. The casts are not
    // exclusive: a QLabel is also a QFrame and gets the keys of both. Some keys, such as font,
    // style or focus, are written only where they apply, so a reader must treat their absence as
    // the default.
    QJsonObject node(QWidget *widget)
    {
        QJsonObject n;
        const QString own = QLatin1String(widget->metaObject()->className());
        const QString qt = qtClassOf(widget);
        n[QStringLiteral("class")] = own;
        n[QStringLiteral("qtClass")] = qt;
        n[QStringLiteral("objectName")] = widget->objectName();
        n[QStringLiteral("geometry")] = rect(widget->geometry());
        n[QStringLiteral("hidden")] = widget->isHidden();
        n[QStringLiteral("enabled")] = widget->isEnabled();
        // The attribute tells a font set on this widget from one it inherits. An inherited font is
        // left out, since it comes down from the parent again when the tree is rebuilt.
        if (widget->testAttribute(Qt::WA_SetFont))
            n[QStringLiteral("font")] = widget->font().toString();
        // Passed with the widget, because a style may answer differently for different widgets.
        if (widget->testAttribute(Qt::WA_SetStyle))
            n[QStringLiteral("style")] = styleOf(widget->style(), widget);
        if (!widget->styleSheet().isEmpty())
            n[QStringLiteral("styleSheet")] = widget->styleSheet();
        if (widget->autoFillBackground())
            n[QStringLiteral("autoFill")] = true;
        // Of a palette set on the widget, only the window colour is kept, with its alpha.
        if (widget->testAttribute(Qt::WA_SetPalette))
            n[QStringLiteral("palette")] = widget->palette().color(QPalette::Window).name(QColor::HexArgb);
        if (QApplication::focusWidget() == widget)
            n[QStringLiteral("focus")] = true;
        // A class of the program's own may paint what its Qt base does not, so its pixels are
        // kept. A hidden widget has none in the frame.
        if (own != qt && !widget->isHidden())
            n[QStringLiteral("picture")] = picture(widget);

        if (auto *frame = qobject_cast<QFrame *>(widget)) {
            n[QStringLiteral("frameShape")] = int(frame->frameShape());
            n[QStringLiteral("frameShadow")] = int(frame->frameShadow());
            n[QStringLiteral("lineWidth")] = frame->lineWidth();
        }
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            n[QStringLiteral("text")] = label->text();
            n[QStringLiteral("alignment")] = int(label->alignment());
            n[QStringLiteral("wordWrap")] = label->wordWrap();
            n[QStringLiteral("textFormat")] = int(label->textFormat());
            // The label's own pixmap is saved apart from the frame, at its own size and without
            // the label's background. It draws its number from the same counter as the other
            // pictures, so the names do not clash.
            if (!label->pixmap().isNull()) {
                const QString name = QStringLiteral("pictures/%1.png").arg(pictures_++);
                label->pixmap().save(dir_ + QLatin1Char('/') + name);
                n[QStringLiteral("pixmap")] = name;
            }
        }
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            n[QStringLiteral("text")] = button->text();
            n[QStringLiteral("checkable")] = button->isCheckable();
            n[QStringLiteral("checked")] = button->isChecked();
            n[QStringLiteral("autoExclusive")] = button->autoExclusive();
            if (!button->icon().isNull()) {
                const QString name = QStringLiteral("pictures/%1.png").arg(pictures_++);
                // An icon may hold several sizes; it is rendered at the size the button asks for,
                // and that size is recorded beside it.
                button->icon().pixmap(button->iconSize()).save(dir_ + QLatin1Char('/') + name);
                n[QStringLiteral("icon")] = name;
                n[QStringLiteral("iconSize")] = QJsonArray {button->iconSize().width(), button->iconSize().height()};
            }
            if (auto *push = qobject_cast<QPushButton *>(widget)) {
                n[QStringLiteral("flat")] = push->isFlat();
                n[QStringLiteral("default")] = push->isDefault();
                n[QStringLiteral("autoDefault")] = push->autoDefault();
            }
            // isChecked() is true for a partly checked box as well; the state tells the two apart,
            // 1 for partly and 2 for fully checked.
            if (auto *check = qobject_cast<QCheckBox *>(widget))
                n[QStringLiteral("checkState")] = int(check->checkState());
        }
        if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            n[QStringLiteral("text")] = edit->text();
            n[QStringLiteral("cursorPosition")] = edit->cursorPosition();
            n[QStringLiteral("hasFrame")] = edit->hasFrame();
            n[QStringLiteral("alignment")] = int(edit->alignment());
            n[QStringLiteral("readOnly")] = edit->isReadOnly();
        }
        if (auto *box = qobject_cast<QComboBox *>(widget)) {
            QJsonArray items;
            for (int i = 0; i < box->count(); ++i)
                items.append(box->itemText(i));
            n[QStringLiteral("items")] = items;
            n[QStringLiteral("currentIndex")] = box->currentIndex();
            n[QStringLiteral("editable")] = box->isEditable();
            n[QStringLiteral("hasFrame")] = box->hasFrame();
            n[QStringLiteral("maxVisibleItems")] = box->maxVisibleItems();
            // The walk does not go into a combo box, so the inner line edit of an editable one
            // gets no node. Its text, cursor and focus are recorded on the box instead.
            if (QLineEdit *edit = box->lineEdit()) {
                n[QStringLiteral("text")] = edit->text();
                n[QStringLiteral("cursorPosition")] = edit->cursorPosition();
                if (QApplication::focusWidget() == edit)
                    n[QStringLiteral("focus")] = true;
            }
        }
        if (auto *group = qobject_cast<QGroupBox *>(widget)) {
            n[QStringLiteral("title")] = group->title();
            n[QStringLiteral("flat")] = group->isFlat();
            n[QStringLiteral("checkable")] = group->isCheckable();
            n[QStringLiteral("checked")] = group->isChecked();
        }
        if (auto *text = qobject_cast<QPlainTextEdit *>(widget))
            n[QStringLiteral("text")] = text->toPlainText();
        if (auto *text = qobject_cast<QTextEdit *>(widget))
            n[QStringLiteral("text")] = text->toPlainText();
        // Takes the display text of the first column in the top-level rows; further columns and
        // nested rows are not recorded. With no current item the row is -1.
        if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
            QJsonArray items;
            if (QAbstractItemModel *model = view->model())
                for (int i = 0; i < model->rowCount(); ++i)
                    items.append(model->index(i, 0).data().toString());
            n[QStringLiteral("items")] = items;
            n[QStringLiteral("currentRow")] = view->currentIndex().row();
        }
        if (auto *bar = qobject_cast<QScrollBar *>(widget)) {
            n[QStringLiteral("orientation")] = int(bar->orientation());
            // The order is minimum, maximum, page step, value.
            n[QStringLiteral("range")] = QJsonArray {bar->minimum(), bar->maximum(), bar->pageStep(), bar->value()};
        }
        if (auto *area = qobject_cast<QAbstractScrollArea *>(widget)) {
            // Horizontal first, then vertical, here and in the values below.
            n[QStringLiteral("scrollPolicies")]
                = QJsonArray {int(area->horizontalScrollBarPolicy()), int(area->verticalScrollBarPolicy())};
            n[QStringLiteral("scrollValues")]
                = QJsonArray {area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()};
        }

        // The inner widgets of Qt's composite controls are their own; only
        // the children a program places are part of the tree.
        QJsonArray children;
        // The content sits inside the viewport rather than directly under the area, so it is
        // fetched by widget() and gets a key of its own.
        if (auto *area = qobject_cast<QScrollArea *>(widget)) {
            n[QStringLiteral("widgetResizable")] = area->widgetResizable();
            if (area->widget())
                n[QStringLiteral("scrolled")] = node(area->widget());
        } else if (qt == QLatin1String("QWidget") || qt == QLatin1String("QFrame") || qt == QLatin1String("QGroupBox")
                   || qt == QLatin1String("QLabel")) {
            // children() also lists layouts and other plain objects, which the cast turns into
            // null. Child windows are skipped, as they are not part of this frame, and so are the
            // helpers Qt names with "qt_". The list runs from bottom to top in stacking order, and
            // the array keeps that order.
            for (QObject *child : widget->children()) {
                auto *childWidget = qobject_cast<QWidget *>(child);
                if (childWidget && !childWidget->isWindow() && !child->objectName().startsWith(QLatin1String("qt_")))
                    children.append(node(childWidget));
            }
        }
        if (!children.isEmpty())
            n[QStringLiteral("children")] = children;
        return n;
    }

    QWidget *window_;
    QString dir_;
    // Initialised from window->grab() in the constructor; picture() and write() both read it.
    QImage frame_;
    // The next free picture number, shared by widget pictures, pixmaps and icons.
    int pictures_ = 0;
};

}  // namespace

// QtGui's own registration, named as the program links it.
int QFontDatabase_addApplicationFont(const QString &fileName) asm("_ZN13QFontDatabase18addApplicationFontERK7QString");
// The function is a static member in Qt, so it has no hidden object argument and a free function
// with the same symbol name can take its calls.
int QFontDatabase_addApplicationFont(const QString &fileName)
{
    using Real = int (*)(const QString &);
    // RTLD_NEXT looks past this library for the next definition of the symbol; an ordinary lookup
    // could find this function again and recurse without end. The result is kept, so the search
    // runs once.
    static const auto real
        = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "_ZN13QFontDatabase18addApplicationFontERK7QString"));
    const int id = real ? real(fileName) : -1;
    // A registration that failed has a negative id and is not recorded. The id goes back
    // unchanged, so the program sees what QtGui answered.
    if (id >= 0)
        registeredFonts() << fileName;
    return id;
}

// Expects the QWindow that was shown, not the widget, and finds the top-level widget that owns it
// by comparing handles. A failed write or a window without a widget is reported on standard error
// only, as the caller gets no result.
void dumpFirstFrame(QObject *window, const QString &dir)
{
    // Where the memory at the first frame lies, mapping by mapping, to set
    // the program's beside its floor's.
    QFile::remove(dir + QStringLiteral("/smaps.txt"));
    // Needed before the copy is opened, since opening a file for writing does not create its
    // directory.
    QDir().mkpath(dir);
    QFile maps(QStringLiteral("/proc/self/smaps"));
    QFile copy(dir + QStringLiteral("/smaps.txt"));
    if (maps.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly))
        copy.write(maps.readAll());

    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window) {
            if (!Dump(widget, dir).write())
                std::fprintf(stderr, "first frame: cannot write into %s\n", qPrintable(dir));
            return;
        }
    }
    std::fprintf(stderr, "first frame: the exposed window is no widget\n");
}
