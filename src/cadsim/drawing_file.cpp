/*
 * Turns JSON text into a DrawingModel and back, and puts the result on disk. Loading runs from
 * loadDrawing through readDrawing to DrawingReader, which walks the JSON from the root down to
 * notes and objects and throws ZarnError at the first value that does not fit. Each level keeps
 * the JSON object it came from in its source field; writing starts from those objects and lays the
 * model's current values over them. Saving writes a temporary file beside the drawing and renames
 * it into place, and the cleanup of leftovers recognises such files by the same prefix and length
 * constants.
 */
#include "cadsim/drawing_file.h"

#include "cadsim/file_reason.h"
#include "core/zarn_error.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>
#include <limits>

namespace {

// Gives the tail of the message that drawing() builds for text the parser refused. The default
// branch also takes NoError, which the only caller has ruled out before it calls.
QString jsonProblem(QJsonParseError::ParseError error)
{
    switch (error) {
    case QJsonParseError::UnterminatedObject:
        return QStringLiteral("объект не закрыт скобкой «}»");
    case QJsonParseError::MissingNameSeparator:
        return QStringLiteral("после имени нет двоеточия");
    case QJsonParseError::UnterminatedArray:
        return QStringLiteral("массив не закрыт скобкой «]»");
    case QJsonParseError::MissingValueSeparator:
        return QStringLiteral("между значениями нет запятой");
    case QJsonParseError::IllegalValue:
        return QStringLiteral("недопустимое значение");
    case QJsonParseError::TerminationByNumber:
        return QStringLiteral("файл оборвался на числе");
    case QJsonParseError::IllegalNumber:
        return QStringLiteral("недопустимое число");
    case QJsonParseError::IllegalEscapeSequence:
        return QStringLiteral("недопустимая escape-последовательность в строке");
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral("строка не в кодировке UTF-8");
    case QJsonParseError::UnterminatedString:
        return QStringLiteral("строка не закрыта кавычкой");
    case QJsonParseError::MissingObject:
        return QStringLiteral("ожидается объект");
    case QJsonParseError::DeepNesting:
        return QStringLiteral("слишком глубокая вложенность");
    case QJsonParseError::DocumentTooLarge:
        return QStringLiteral("файл слишком велик");
    case QJsonParseError::GarbageAtEnd:
        return QStringLiteral("лишние знаки после конца данных");
    default:
        return QStringLiteral("нарушена запись JSON");
    }
}

// Reads one file and names the key path ("sheets[0].notes[1].x") of the first
// value that does not fit, so that whoever edits a fixture by hand finds it.
class DrawingReader
{
public:
    explicit DrawingReader(const QString &fileName)
        : fileName_(fileName)
    { }

    // Does not return, so the getters below can use a value straight after their check without an
    // else branch. The place is the key path built up by the callers, or a byte offset when the
    // text did not parse at all.
    [[noreturn]] void fail(const QString &place, const QString &what) const
    {
        throw ZarnError(QStringLiteral("Файл чертежа «%1» испорчен: %2 — %3.").arg(fileName_, place, what));
    }

    // Takes the value itself rather than a parent and a key, because array elements such as
    // sheets[0] have no key. A missing value is refused here, so callers with an optional object
    // test contains() first.
    QJsonObject object(const QJsonValue &value, const QString &place) const
    {
        if (!value.isObject())
            fail(place, QStringLiteral("ожидается объект"));
        return value.toObject();
    }

    // A missing key counts as an empty array, so a sheet may leave out notes or objects. An
    // explicit null is not a missing key: it is neither undefined nor an array, and is refused.
    QJsonArray array(const QJsonObject &parent, const QString &key, const QString &place) const
    {
        const QJsonValue value = parent.value(key);
        if (value.isUndefined())
            return {};
        if (!value.isArray())
            fail(place, QStringLiteral("ожидается массив"));
        return value.toArray();
    }

    // A missing optional key gives an empty string, while a value of another type is refused even
    // when the key is optional. For a required key the message tells a missing key from one of the
    // wrong type.
    QString text(const QJsonObject &parent, const QString &key, const QString &place, bool required) const
    {
        const QJsonValue value = parent.value(key);
        if (value.isUndefined() && !required)
            return {};
        if (!value.isString())
            fail(place,
                 required && value.isUndefined() ? QStringLiteral("ключ отсутствует")
                                                 : QStringLiteral("ожидается строка"));
        return value.toString();
    }

    // A missing key reads as 0 and cannot be told from a written 0. A caller that needs the
    // difference must ask contains(), as sheet() does for an object's placed flag.
    double number(const QJsonObject &parent, const QString &key, const QString &place) const
    {
        const QJsonValue value = parent.value(key);
        if (value.isUndefined())
            return 0;
        if (!value.isDouble())
            fail(place, QStringLiteral("ожидается число"));
        return value.toDouble();
    }

    // JSON has one number type, so whole numbers are recognised by value: 2 and 2.0 both give 2,
    // while 2.5 is refused. A whole number such as 3000000000 passes that test and is then stopped
    // by the range check.
    int integer(const QJsonObject &parent, const QString &key, const QString &place, bool required) const
    {
        const QJsonValue value = parent.value(key);
        if (value.isUndefined() && !required)
            return 0;
        // The fallback 0.5 is itself not whole, so a value that is not a number fails the test
        // below on both counts and can never slip through as a valid integer.
        const double number = value.toDouble(0.5);
        if (!value.isDouble() || number != std::trunc(number))
            fail(place,
                 required && value.isUndefined() ? QStringLiteral("ключ отсутствует")
                                                 : QStringLiteral("ожидается целое число"));
        // Converting a number beyond int is undefined, so the range comes first.
        if (number < double(std::numeric_limits<int>::min()) || number > double(std::numeric_limits<int>::max()))
            fail(place, QStringLiteral("целое число вне допустимого диапазона"));
        return int(number);
    }

    // Builds one sheet with its notes and objects, extending the key path at each step: for place
    // "sheets[0]" the second note's x is reported as "sheets[0].notes[1].x".
    DrawingSheet sheet(const QJsonValue &value, const QString &place) const
    {
        DrawingSheet sheet;
        sheet.source = object(value, place);
        sheet.name = text(sheet.source, QStringLiteral("name"), place + QStringLiteral(".name"), true);
        sheet.width = number(sheet.source, QStringLiteral("width"), place + QStringLiteral(".width"));
        sheet.height = number(sheet.source, QStringLiteral("height"), place + QStringLiteral(".height"));

        const QString notesPlace = place + QStringLiteral(".notes");
        const QJsonArray notes = array(sheet.source, QStringLiteral("notes"), notesPlace);
        for (qsizetype i = 0; i < notes.size(); ++i) {
            const QString notePlace = QStringLiteral("%1[%2]").arg(notesPlace).arg(i);
            DrawingNote note;
            note.source = object(notes.at(i), notePlace);
            note.name = text(note.source, QStringLiteral("name"), notePlace + QStringLiteral(".name"), true);
            note.text = text(note.source, QStringLiteral("text"), notePlace + QStringLiteral(".text"), false);
            note.x = number(note.source, QStringLiteral("x"), notePlace + QStringLiteral(".x"));
            note.y = number(note.source, QStringLiteral("y"), notePlace + QStringLiteral(".y"));
            // Notes are addressed by name and sheet, so two of one name on a sheet could not be
            // told apart. The note is compared before it is appended, so it never meets itself,
            // and the message points at the later of the two.
            for (const DrawingNote &other : std::as_const(sheet.notes))
                if (other.name == note.name)
                    fail(notePlace + QStringLiteral(".name"),
                         QStringLiteral("на листе уже есть заметка «%1»").arg(note.name));
            sheet.notes.append(note);
        }

        const QString objectsPlace = place + QStringLiteral(".objects");
        const QJsonArray objects = array(sheet.source, QStringLiteral("objects"), objectsPlace);
        for (qsizetype i = 0; i < objects.size(); ++i) {
            const QString objectPlace = QStringLiteral("%1[%2]").arg(objectsPlace).arg(i);
            DrawingObject item;
            item.source = object(objects.at(i), objectPlace);
            item.name = text(item.source, QStringLiteral("name"), objectPlace + QStringLiteral(".name"), true);
            item.kind = integer(item.source, QStringLiteral("kind"), objectPlace + QStringLiteral(".kind"), true);
            // One coordinate is enough to count as placed; the other then reads as 0. The flag has
            // to come from the source, since number() gives 0 for a missing key too.
            item.placed = item.source.contains(QStringLiteral("x")) || item.source.contains(QStringLiteral("y"));
            item.x = number(item.source, QStringLiteral("x"), objectPlace + QStringLiteral(".x"));
            item.y = number(item.source, QStringLiteral("y"), objectPlace + QStringLiteral(".y"));
            sheet.objects.append(item);
        }
        return sheet;
    }

    // The order matters here: sheets are read before note ids are given out and before the current
    // sheet is looked up among them.
    DrawingModel drawing(const QByteArray &json) const
    {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(json, &error);
        // The parse error is tested before isObject(), because a document that failed to parse is
        // not an object either and the byte offset would be lost from the message.
        if (error.error != QJsonParseError::NoError)
            fail(QStringLiteral("байт %1").arg(error.offset),
                 QStringLiteral("это не JSON: %1").arg(jsonProblem(error.error)));
        if (!document.isObject())
            fail(QStringLiteral("начало файла"), QStringLiteral("ожидается объект"));

        DrawingModel model;
        // Kept whole, even for a host without a document, so that drawingJson() can write back
        // keys that are not understood here.
        model.source = document.object();
        const QJsonObject &root = model.source;
        // A host without an active document keeps nothing else either.
        if (!root.contains(QStringLiteral("documentKind")))
            return model;

        model.hasDocument = true;
        model.documentKind = integer(root, QStringLiteral("documentKind"), QStringLiteral("documentKind"), true);

        // Without this object the model keeps the note format it starts with. When the object is
        // there but lacks one of the two keys, that value becomes 0 instead.
        if (root.contains(QStringLiteral("noteFormat"))) {
            model.noteFormatSource = object(root.value(QStringLiteral("noteFormat")), QStringLiteral("noteFormat"));
            model.charHeight
                = number(model.noteFormatSource, QStringLiteral("charHeight"), QStringLiteral("noteFormat.charHeight"));
            model.lineSpacing = number(model.noteFormatSource, QStringLiteral("lineSpacing"),
                                       QStringLiteral("noteFormat.lineSpacing"));
        }

        if (root.contains(QStringLiteral("properties"))) {
            const QJsonObject properties
                = object(root.value(QStringLiteral("properties")), QStringLiteral("properties"));
            for (auto it = properties.begin(); it != properties.end(); ++it) {
                if (!it.value().isString())
                    fail(QStringLiteral("properties.%1").arg(it.key()), QStringLiteral("ожидается строка"));
                model.properties.insert(it.key(), it.value().toString());
            }
        }

        const QJsonArray sheets = array(root, QStringLiteral("sheets"), QStringLiteral("sheets"));
        for (qsizetype i = 0; i < sheets.size(); ++i)
            model.sheets.append(sheet(sheets.at(i), QStringLiteral("sheets[%1]").arg(i)));
        // Runs once all sheets are in the model, so the ids are unique across the whole drawing
        // and not just within one sheet.
        model.assignNoteIds();

        // Three cases: a missing key selects the first sheet if there is one, an empty string is
        // kept as it is, and any other name must belong to a sheet that was read.
        model.currentSheet = text(root, QStringLiteral("currentSheet"), QStringLiteral("currentSheet"), false);
        if (!root.contains(QStringLiteral("currentSheet")) && !model.sheets.isEmpty())
            model.currentSheet = model.sheets.first().name;
        else if (!model.currentSheet.isEmpty() && !model.findSheet(model.currentSheet))
            fail(QStringLiteral("currentSheet"), QStringLiteral("нет листа «%1»").arg(model.currentSheet));

        // Entries are checked only for being strings. Whether a full name still matches something
        // is decided when the selection is used, so an entry that matches nothing does not stop
        // the file from loading.
        const QJsonArray selection = array(root, QStringLiteral("selection"), QStringLiteral("selection"));
        for (qsizetype i = 0; i < selection.size(); ++i) {
            if (!selection.at(i).isString())
                fail(QStringLiteral("selection[%1]").arg(i), QStringLiteral("ожидается строка"));
            model.selection.append(selection.at(i).toString());
        }
        return model;
    }

private:
    QString fileName_;
};

// Saving and cleanup both build on this infix and on the length below. A changed value here means
// that temporary files left under the old form are no longer recognised.
const QString SaveInfix = QStringLiteral(".cadsim-save-");
constexpr qsizetype RandomPartLength = 6;

// For a drawing "plan.json" this gives ".plan.json.cadsim-save-". The drawing's full file name is
// part of it, so the cleanup for one drawing passes over the temporary files of its neighbours.
QString saveFilePrefix(const QFileInfo &drawing)
{
    return QLatin1Char('.') + drawing.fileName() + SaveInfix;
}

// QTemporaryFile fills the Xs with ASCII letters and digits.
bool isSaveFileOf(const QString &fileName, const QString &prefix)
{
    // The exact length is compared first, so the loop below looks at precisely the six characters
    // after the prefix. With the prefix of "plan.json", ".plan.json.cadsim-save-aB3xY9" passes,
    // and the same name with ".bak" after it does not.
    if (fileName.size() != prefix.size() + RandomPartLength || !fileName.startsWith(prefix))
        return false;
    // The ranges are spelled out because QChar's letter and digit tests also accept characters
    // outside ASCII, such as Cyrillic letters.
    for (qsizetype i = prefix.size(); i < fileName.size(); ++i) {
        const char16_t c = fileName.at(i).unicode();
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

// Works on a copy of the source object, so the model is untouched. The note's id is not written:
// it belongs to the running process and is given out anew at the next load.
QJsonObject noteJson(const DrawingNote &note)
{
    QJsonObject json = note.source;
    json.insert(QStringLiteral("name"), note.name);
    json.insert(QStringLiteral("text"), note.text);
    json.insert(QStringLiteral("x"), note.x);
    json.insert(QStringLiteral("y"), note.y);
    return json;
}

// The notes and objects arrays are built afresh from the model, so a deleted item disappears from
// the file although the sheet's source still holds it.
QJsonObject sheetJson(const DrawingSheet &sheet)
{
    QJsonObject json = sheet.source;
    json.insert(QStringLiteral("name"), sheet.name);
    json.insert(QStringLiteral("width"), sheet.width);
    json.insert(QStringLiteral("height"), sheet.height);
    QJsonArray notes;
    for (const DrawingNote &note : sheet.notes)
        notes.append(noteJson(note));
    json.insert(QStringLiteral("notes"), notes);
    QJsonArray objects;
    // An object's x and y stay as the source has them. Writing them from the model would give an
    // object without coordinates a pair of zeros, and the next load would take it for placed.
    for (const DrawingObject &object : sheet.objects) {
        QJsonObject item = object.source;
        item.insert(QStringLiteral("name"), object.name);
        item.insert(QStringLiteral("kind"), object.kind);
        objects.append(item);
    }
    json.insert(QStringLiteral("objects"), objects);
    return json;
}

}  // namespace

DrawingModel readDrawing(const QByteArray &json, const QString &fileName)
{
    return DrawingReader(fileName).drawing(json);
}

// The path serves both for opening the file and as the file name in any message about malformed
// content.
DrawingModel loadDrawing(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ZarnError(
            QStringLiteral("Не удалось открыть файл чертежа «%1»: %2.").arg(path, fileReason(path, file, false)));
    const QByteArray bytes = file.readAll();
    // readAll() returns whatever it got and does not signal a failure itself. Without this check a
    // read error would surface as a misleading complaint about broken JSON.
    if (file.error() != QFileDevice::NoError)
        throw ZarnError(
            QStringLiteral("Не удалось прочитать файл чертежа «%1»: %2.").arg(path, fileReason(path, file, false)));
    return readDrawing(bytes, path);
}

// Without a document the source goes out as it was read, so loading and saving "{}" does not add
// empty sheets or a document kind that would make it look like an open document.
QByteArray drawingJson(const DrawingModel &model)
{
    QJsonObject root = model.source;
    if (model.hasDocument) {
        root.insert(QStringLiteral("documentKind"), model.documentKind);
        root.insert(QStringLiteral("currentSheet"), model.currentSheet);
        QJsonObject format = model.noteFormatSource;
        format.insert(QStringLiteral("charHeight"), model.charHeight);
        format.insert(QStringLiteral("lineSpacing"), model.lineSpacing);
        root.insert(QStringLiteral("noteFormat"), format);
        QJsonObject properties;
        for (auto it = model.properties.begin(); it != model.properties.end(); ++it)
            properties.insert(it.key(), it.value());
        root.insert(QStringLiteral("properties"), properties);
        QJsonArray sheets;
        for (const DrawingSheet &sheet : model.sheets)
            sheets.append(sheetJson(sheet));
        root.insert(QStringLiteral("sheets"), sheets);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// A throw at any step before the rename leaves the drawing as it was, and the temporary file is
// deleted by its destructor.
void saveDrawing(const DrawingModel &model, const QString &path)
{
    const auto failed = [&path](const QFileDevice &file) {
        return ZarnError(
            QStringLiteral("Не удалось записать файл чертежа «%1»: %2.").arg(path, fileReason(path, file, true)));
    };
    const QFileInfo target(path);
    // A file the user protected stays as it is, though the folder would let a
    // rename replace it.
    if (target.exists() && !target.isWritable()) {
        // This file is never opened; it only gives the failure helper a device to pass on along
        // with the path.
        QFile file(path);
        throw failed(file);
    }
    // The new file takes the old one's place in one rename, so a reader finds
    // the old drawing or the new one, never a part. It is not synced to the
    // disk first: the host that cadsim stands in for keeps its drawing in
    // memory and answers a change at once, and a sync at every changing call
    // would make each of them cost several round trips. A kill of cadsim at
    // any moment still leaves a whole file.
    QTemporaryFile file(target.absoluteDir().filePath(saveFilePrefix(target) + QString(RandomPartLength, u'X')));
    if (!file.open())
        throw failed(file);
    // The drawing keeps its permissions; one made anew gets those a new
    // file gets, not the temporary file's owner-only ones.
    if (target.exists()) {
        // Done before the content is written, so the permissions are already in place when the
        // rename makes the file visible under the drawing's name.
        file.setPermissions(target.permissions());
    } else {
        // umask() can only be read by setting it, so it is set to 0 and put back at once. With a
        // mask of 022 a new drawing gets 0666 & ~022 = 0644.
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(file.handle(), 0666 & ~mask);
    }
    const QByteArray bytes = drawingJson(model);
    // write() may only fill Qt's buffer, so a full disk can show up first in flush(). Both must
    // succeed before the old drawing is replaced.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw failed(file);
    file.close();
    // std::rename replaces an existing target in one step on POSIX, whereas QFile::rename refuses
    // when the target exists. Both names are in one folder and so on one file system, which rename
    // needs.
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        // Copied at once, because the calls that build the message may overwrite errno.
        const int error = errno;
        throw ZarnError(QStringLiteral("Не удалось записать файл чертежа «%1»: прежний файл не заменен новым — %2.")
                            .arg(path, errnoReason(error)));
    }
    // After the rename the temporary name is gone. Only now is automatic removal switched off,
    // since every earlier exit relies on it to clear the file away.
    file.setAutoRemove(false);
}

// A temporary file still being written has the same form as a leftover, so this belongs before the
// first save of the drawing, not alongside one.
void removeSaveLeftovers(const QString &path)
{
    const QFileInfo drawing(path);
    const QString prefix = saveFilePrefix(drawing);
    // Only plain files: a link or a folder of that name is nothing a save
    // made. No name filter: the drawing's own name may hold wildcard signs.
    const QFileInfoList entries = drawing.absoluteDir().entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries)
        if (!entry.isSymLink() && isSaveFileOf(entry.fileName(), prefix))
            QFile::remove(entry.absoluteFilePath());
}
