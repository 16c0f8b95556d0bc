#include "host/dbus_cad_host.h"

#include "host/dbus_cad_protocol.h"
#include "core/zarn_error.h"

#include <dbus/dbus.h>

#include <QByteArray>
#include <QVariant>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Owned libdbus objects; each is let go with its own unref.
struct MessageUnref
{
    void operator()(DBusMessage *message) const { dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

// A call sent without waiting. Dropped unanswered, it is cancelled: a late
// answer then waits among the messages no call waits for, which the link
// lets go (DBusHostLink::drain).
class Pending
{
public:
    explicit Pending(DBusPendingCall *call)
        : call_(call)
    { }
    Pending(Pending &&other) noexcept
        : call_(std::exchange(other.call_, nullptr))
    { }
    Pending &operator=(Pending &&other) noexcept
    {
        std::swap(call_, other.call_);
        return *this;
    }
    Pending(const Pending &) = delete;
    Pending &operator=(const Pending &) = delete;
    ~Pending()
    {
        if (!call_)
            return;
        dbus_pending_call_cancel(call_);
        dbus_pending_call_unref(call_);
    }

    // The answer, or the error the connection made up when none came in time
    // or the link went; null for a call that could not even be sent.
    Message reply()
    {
        if (!call_)
            return nullptr;
        dbus_pending_call_block(call_);
        Message answer(dbus_pending_call_steal_reply(call_));
        dbus_pending_call_unref(std::exchange(call_, nullptr));
        return answer;
    }

private:
    DBusPendingCall *call_ = nullptr;
};

}  // namespace

// Zarn's side of the bus is libdbus itself, on a connection of its own: every
// call is written and its answer read on the thread that makes it, with no
// event loop and no thread of the link's own between them, so a round trip
// costs the bus and the host alone, and the start may attach before the
// application object exists.
struct DBusHostLink
{
    explicit DBusHostLink(DBusConnection *connection)
        : bus(connection)
    { }
    DBusHostLink(const DBusHostLink &) = delete;
    DBusHostLink &operator=(const DBusHostLink &) = delete;
    ~DBusHostLink()
    {
        pending.clear();
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
    }

    DBusConnection *bus;
    QByteArray owner;
    int calls = 0;

    // Calls sent without waiting, in the order sent; the bus delivers them to
    // the host in that order, before any later call.
    std::vector<std::pair<QString, Pending>> pending;

    Message message(const QString &method, const QVariantList &arguments)
    {
        requireFitsTheBus(method, arguments);
        static const QByteArray path = cadbus::ObjectPath.toUtf8();
        static const QByteArray interface = cadbus::Interface.toUtf8();
        Message message(dbus_message_new_method_call(owner.constData(), path.constData(), interface.constData(),
                                                     method.toUtf8().constData()));
        if (!message)
            throw std::bad_alloc();
        DBusMessageIter into;
        dbus_message_iter_init_append(message.get(), &into);
        for (const QVariant &argument : arguments)
            append(&into, argument);
        ++calls;
        return message;
    }

    static void append(DBusMessageIter *into, const QVariant &argument)
    {
        bool appended = false;
        switch (argument.metaType().id()) {
        case QMetaType::QString: {
            const QByteArray text = argument.toString().toUtf8();
            const char *data = text.constData();
            appended = dbus_message_iter_append_basic(into, DBUS_TYPE_STRING, &data);
            break;
        }
        case QMetaType::Int: {
            const dbus_int32_t value = argument.toInt();
            appended = dbus_message_iter_append_basic(into, DBUS_TYPE_INT32, &value);
            break;
        }
        case QMetaType::Bool: {
            const dbus_bool_t value = argument.toBool();
            appended = dbus_message_iter_append_basic(into, DBUS_TYPE_BOOLEAN, &value);
            break;
        }
        case QMetaType::Double: {
            const double value = argument.toDouble();
            appended = dbus_message_iter_append_basic(into, DBUS_TYPE_DOUBLE, &value);
            break;
        }
        default:
            throw std::logic_error("a host call's argument of a type the bus link does not carry");
        }
        if (!appended)
            throw std::bad_alloc();
    }

    // Messages no call waits for (the late answer of a call given up, the
    // bus's own signals) are let go, not kept for the link's life.
    void drain()
    {
        while (dbus_connection_get_dispatch_status(bus) == DBUS_DISPATCH_DATA_REMAINS)
            dbus_connection_dispatch(bus);
    }

    Pending sendNow(const QString &method, const QVariantList &arguments)
    {
        drain();
        const Message call = message(method, arguments);
        DBusPendingCall *sent = nullptr;
        if (!dbus_connection_send_with_reply(bus, call.get(), &sent, DBusCadHost::CallTimeoutMs))
            throw std::bad_alloc();
        return Pending(sent);
    }

    void send(const QString &method, const QVariantList &arguments)
    {
        pending.emplace_back(method, sendNow(method, arguments));
    }

    // Waits for every call sent without waiting; the first that failed is the error.
    void settle()
    {
        auto sent = std::exchange(pending, {});
        for (auto &[method, call] : sent)
            answerOf(method, call.reply());
    }

    // A call that only reads goes out before the answers of the calls sent
    // ahead of it are waited for: the host answers in order, so one wait
    // covers them all. A call that may change the drawing waits until they
    // are known good: it must never follow a failure.
    Message call(const QString &method, const QVariantList &arguments)
    {
        if (changesTheDrawing(method)) {
            settle();
            return answerOf(method, sendNow(method, arguments).reply());
        }
        Pending sent = sendNow(method, arguments);
        settle();
        return answerOf(method, sent.reply());
    }

    // Calls whose answers are taken later, each in its own right: the host
    // answers them in the order sent, so that only the first costs a wait.
    std::vector<Pending> sendAhead(const QString &method, const QList<QVariantList> &argumentLists)
    {
        std::vector<Pending> sent;
        sent.reserve(argumentLists.size());
        const auto sendAll = [&] {
            for (const QVariantList &arguments : argumentLists)
                sent.push_back(sendNow(method, arguments));
        };
        if (changesTheDrawing(method)) {
            settle();
            sendAll();
        } else {
            sendAll();
            settle();
        }
        return sent;
    }

    Message answerOf(const QString &method, Message reply) const
    {
        if (!reply || dbus_message_get_type(reply.get()) == DBUS_MESSAGE_TYPE_ERROR)
            throw failure(method, reply.get());
        if (dbus_message_get_type(reply.get()) != DBUS_MESSAGE_TYPE_METHOD_RETURN)
            throw HostError(QStringLiteral("SOLIDWORKS не ответил на вызов «%1».").arg(method));
        return reply;
    }

    // libdbus refuses a message beyond 128 MiB, and a call that large does
    // not come back at all: it is stopped here, before anything is sent.
    static void requireFitsTheBus(const QString &method, const QVariantList &arguments)
    {
        // Only strings are counted, since numbers and flags take a few bytes and fit in the room
        // left beside MaxTextBytes.
        qint64 bytes = 0;
        for (const QVariant &argument : arguments)
            if (argument.metaType() == QMetaType::fromType<QString>())
                bytes += utf8Length(argument.toString());
        if (bytes <= MaxTextBytes)
            return;
        const qint64 mebibyte = 1024 * 1024;
        const QString what = method == QLatin1String("AddNote") || method == QLatin1String("ReplaceNoteText")
            ? QStringLiteral("Текст заметки")
            : QStringLiteral("Текст");
        // The size is rounded up so that the message never shows a refused text as equal to the
        // limit: 127 MiB and one byte is reported as 128 against 127.
        throw HostError(QStringLiteral("%1 слишком велик для передачи в SOLIDWORKS: %2 МБ, а за один вызов можно "
                                       "передать не больше %3 МБ. Вызов %4 не выполнен.")
                            .arg(what)
                            .arg((bytes + mebibyte - 1) / mebibyte)
                            .arg(MaxTextBytes / mebibyte)
                            .arg(method));
    }

    // Counts the UTF-8 bytes without making the encoded copy, which could itself be over a hundred
    // megabytes. "Лист" gives 4 × 2 = 8 bytes, "№" gives 3.
    static qint64 utf8Length(const QString &text)
    {
        qint64 bytes = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            // A surrogate pair is one four-byte character, two bytes for each half.
            bytes += u < 0x80 ? 1 : u < 0x800 || QChar::isSurrogate(u) ? 2 : 3;
        }
        return bytes;
    }

    // What the message's text may take of libdbus's 128 MiB, leaving room
    // for the header and the other arguments.
    static constexpr qint64 MaxTextBytes = 127 * 1024 * 1024;

    // Calls that may change the drawing; every other call only reads it (or
    // the selection, which is no part of the drawing).
    static bool changesTheDrawing(const QString &method)
    {
        // A new host operation that alters the drawing must be added here too. If it is left out,
        // a timeout or lost link is reported without the advice to check the drawing.
        static const QStringList Changing = {QStringLiteral("RemoveDocProperty"), QStringLiteral("DeleteSelected"),
                                             QStringLiteral("EditSheet"),         QStringLiteral("AddNote"),
                                             QStringLiteral("FinishEdit"),        QStringLiteral("ReplaceNoteText"),
                                             QStringLiteral("RenameNote"),        QStringLiteral("PrepareNote"),
                                             QStringLiteral("PrepareAnnotation"), QStringLiteral("MoveAnnotation")};
        return Changing.contains(method);
    }

    bool hostThere() const
    {
        DBusError error;
        dbus_error_init(&error);
        const bool there = dbus_bus_name_has_owner(bus, owner.constData(), &error);
        dbus_error_free(&error);
        return there;
    }

    static QString errorText(DBusMessage *reply)
    {
        const char *text = nullptr;
        if (!dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID) || !text)
            return QString();
        return QString::fromUtf8(text);
    }

    // The user is told in Russian what became of the call; the bus's own
    // names and English texts tell a designer nothing. No reply at all is a
    // call that never left: the link was gone before it.
    HostError failure(const QString &method, DBusMessage *reply) const
    {
        static const QByteArray hostFailure = cadbus::FailureError.toUtf8();
        const char *name = reply ? dbus_message_get_error_name(reply) : nullptr;
        const auto is = [name](const char *error) { return name && std::strcmp(name, error) == 0; };
        if (is(hostFailure.constData()))
            return HostError(errorText(reply));
        // The bus answers "no reply" both when the host is too slow and when it
        // went away in the middle of the call; only a host still there is slow.
        const bool there = reply && hostThere();
        if (there && (is(DBUS_ERROR_NO_REPLY) || is(DBUS_ERROR_TIMEOUT) || is(DBUS_ERROR_TIMED_OUT))) {
            const QString late = QStringLiteral("CAD-система не ответила на вызов «%1» за %2 с")
                                     .arg(method)
                                     .arg(DBusCadHost::CallTimeoutMs / 1000);
            // A change still queued in the host may be made once it wakes.
            return HostError(changesTheDrawing(method) ? late
                                     + QStringLiteral("; изменение может всё же появиться в чертеже — проверьте его.")
                                                       : late + QLatin1Char('.'));
        }
        if (is(DBUS_ERROR_LIMITS_EXCEEDED) || is(DBUS_ERROR_NO_MEMORY))
            return HostError(QStringLiteral("Вызов «%1» слишком велик для передачи в SOLIDWORKS: шина D-Bus его не "
                                            "приняла.")
                                 .arg(method));
        if (there
            && (is(DBUS_ERROR_UNKNOWN_METHOD) || is(DBUS_ERROR_UNKNOWN_OBJECT) || is(DBUS_ERROR_UNKNOWN_INTERFACE)
                || is(DBUS_ERROR_INVALID_ARGS) || is(DBUS_ERROR_INVALID_SIGNATURE)))
            return HostError(QStringLiteral("SOLIDWORKS не знает вызова «%1» в том виде, в каком его передает Zarn: "
                                            "версии программ не подходят друг к другу.")
                                 .arg(method));
        // A host gone before the call never saw it; one that went away while
        // the call was under way may have made its change before it went.
        if (!reply || is(DBUS_ERROR_SERVICE_UNKNOWN) || !changesTheDrawing(method))
            return HostError(QStringLiteral("Связь с SOLIDWORKS потеряна: вызов «%1» не выполнен.").arg(method));
        return HostError(QStringLiteral("Связь с SOLIDWORKS потеряна: на вызов «%1» ответа нет; изменение может уже "
                                        "быть в чертеже — проверьте его.")
                             .arg(method));
    }

    template<typename T>
    T ask(const QString &method, const QVariantList &arguments = {})
    {
        return as<T>(method, call(method, arguments).get());
    }

    template<typename T>
    static T as(const QString &method, DBusMessage *reply)
    {
        DBusMessageIter answer;
        if (dbus_message_iter_init(reply, &answer)) {
            const int type = dbus_message_iter_get_arg_type(&answer);
            if constexpr (std::is_same_v<T, bool>) {
                if (type == DBUS_TYPE_BOOLEAN) {
                    dbus_bool_t value = false;
                    dbus_message_iter_get_basic(&answer, &value);
                    return value != 0;
                }
            } else if constexpr (std::is_same_v<T, int>) {
                if (type == DBUS_TYPE_INT32) {
                    dbus_int32_t value = 0;
                    dbus_message_iter_get_basic(&answer, &value);
                    return value;
                }
            } else if constexpr (std::is_same_v<T, QString>) {
                if (type == DBUS_TYPE_STRING) {
                    const char *value = nullptr;
                    dbus_message_iter_get_basic(&answer, &value);
                    return QString::fromUtf8(value);
                }
            } else if constexpr (std::is_same_v<T, QList<double>>) {
                if (type == DBUS_TYPE_ARRAY && dbus_message_iter_get_element_type(&answer) == DBUS_TYPE_DOUBLE) {
                    DBusMessageIter items;
                    dbus_message_iter_recurse(&answer, &items);
                    const double *values = nullptr;
                    int count = 0;
                    dbus_message_iter_get_fixed_array(&items, &values, &count);
                    return QList<double>(values, values + count);
                }
            } else {
                static_assert(!sizeof(T), "an answer of a type the bus link does not carry");
            }
        }
        throw HostError(QStringLiteral("SOLIDWORKS вернул на вызов «%1» неожиданный ответ.").arg(method));
    }

    // Still waits for the reply although it drops the value, so a failure is thrown here and not
    // at a later call as with `send`.
    void run(const QString &method, const QVariantList &arguments = {}) { call(method, arguments); }
};

namespace {

using Link = std::shared_ptr<DBusHostLink>;

// Every call sent at once; each answer is waited for when it is taken.
template<typename T>
class DBusAnswers : public cad::Answers<T>
{
public:
    DBusAnswers(Link link, QString method, const QList<QVariantList> &argumentLists)
        : link_(std::move(link)),
          method_(std::move(method)),
          calls_(link_->sendAhead(method_, argumentLists))
    { }

    qsizetype count() const override { return qsizetype(calls_.size()); }

    T next() override
    {
        if (taken_ >= calls_.size())
            throw std::out_of_range("no answer left");
        const Message reply = link_->answerOf(method_, calls_[taken_++].reply());
        return DBusHostLink::as<T>(method_, reply.get());
    }

private:
    Link link_;
    QString method_;
    std::vector<Pending> calls_;
    size_t taken_ = 0;
};

// `note_` is the number the host answered to NoteAnnotation, which need not equal the id of the
// DBusNote it came from.
class DBusAnnotation : public cad::Annotation
{
public:
    DBusAnnotation(Link link, int note)
        : link_(std::move(link)),
          note_(note)
    { }

    bool PrepareAnnotation(int a, int b, int c, int d, int e, int f) override
    {
        return link_->ask<bool>(QStringLiteral("PrepareAnnotation"), {note_, a, b, c, d, e, f});
    }

    bool MoveAnnotation(double x, double y, double z) override
    {
        return link_->ask<bool>(QStringLiteral("MoveAnnotation"), {note_, x, y, z});
    }

private:
    Link link_;
    int note_;
};

// A handle made of the host's id for the note. The text is not kept, so reading it twice costs two
// round trips.
class DBusNote : public cad::Note
{
public:
    DBusNote(Link link, int id)
        : link_(std::move(link)),
          id_(id)
    { }

    QString NoteText() override { return link_->ask<QString>(QStringLiteral("NoteText"), {id_}); }

    bool ReplaceNoteText(const QString &text) override
    {
        return link_->ask<bool>(QStringLiteral("ReplaceNoteText"), {id_, text});
    }

    bool RenameNote(const QString &name) override
    {
        return link_->ask<bool>(QStringLiteral("RenameNote"), {id_, name});
    }

    void PrepareNote(int a, int b) override { link_->run(QStringLiteral("PrepareNote"), {id_, a, b}); }

    std::shared_ptr<cad::Annotation> NoteAnnotation() override
    {
        return std::make_shared<DBusAnnotation>(link_, link_->ask<int>(QStringLiteral("NoteAnnotation"), {id_}));
    }

private:
    Link link_;
    int id_;
};

// Sheets are addressed by name, not by number: the name the host gave when the sheet was fetched
// goes along with both queries.
class DBusSheet : public cad::Sheet
{
public:
    DBusSheet(Link link, QString name)
        : link_(std::move(link)),
          name_(std::move(name))
    { }

    QString SheetName() override { return link_->ask<QString>(QStringLiteral("SheetName"), {name_}); }

    QVector<double> SheetValues() override { return link_->ask<QList<double>>(QStringLiteral("SheetValues"), {name_}); }

private:
    Link link_;
    QString name_;
};

// Carries no state of its own, so two such objects always speak of the same selection, and an
// index is valid only until the selection changes.
class DBusSelection : public cad::Selection
{
public:
    explicit DBusSelection(Link link)
        : link_(std::move(link))
    { }

    int SelectedCount() override { return link_->ask<int>(QStringLiteral("SelectedCount")); }

    int SelectedKind(int index) override { return link_->ask<int>(QStringLiteral("SelectedKind"), {index}); }

    std::shared_ptr<cad::Note> SelectedItem(int index) override
    {
        return std::make_shared<DBusNote>(link_, link_->ask<int>(QStringLiteral("SelectedItem"), {index}));
    }

private:
    Link link_;
};

class DBusDocument : public cad::Document
{
public:
    explicit DBusDocument(Link link)
        : link_(std::move(link))
    { }

    int DocumentKind() override { return link_->ask<int>(QStringLiteral("DocumentKind")); }

    std::shared_ptr<cad::Selection> Selection() override
    {
        // The selection's own calls come after it and wait: a refusal shows there.
        link_->send(QStringLiteral("Selection"), {});
        return std::make_shared<DBusSelection>(link_);
    }

    std::shared_ptr<cad::Sheet> GetCurrentSheet() override
    {
        return std::make_shared<DBusSheet>(link_, link_->ask<QString>(QStringLiteral("GetCurrentSheet")));
    }

    bool SelectByName(const QString &fullName, const QString &kind) override
    {
        return link_->ask<bool>(QStringLiteral("SelectByName"), {fullName, kind});
    }

    QString DocProperty(const QString &name) override
    {
        return link_->ask<QString>(QStringLiteral("DocProperty"), {name});
    }

    std::unique_ptr<cad::Answers<QString>> DocProperties(const QStringList &names) override
    {
        QList<QVariantList> calls;
        for (const QString &name : names)
            calls.append({name});
        return std::make_unique<DBusAnswers<QString>>(link_, QStringLiteral("DocProperty"), calls);
    }

    std::unique_ptr<cad::Answers<bool>> SelectByNames(const QStringList &fullNames, const QString &kind) override
    {
        QList<QVariantList> calls;
        for (const QString &fullName : fullNames)
            calls.append({fullName, kind});
        return std::make_unique<DBusAnswers<bool>>(link_, QStringLiteral("SelectByName"), calls);
    }

    // The apply removes 201 properties: sent one after the other without
    // waiting, they cost one round trip instead of 201.
    void RemoveDocProperty(const QString &configuration, const QString &name) override
    {
        // A text too large for the bus is still refused at once; other failures surface at the
        // next waiting call.
        link_->send(QStringLiteral("RemoveDocProperty"), {configuration, name});
    }

    void DeleteSelected() override { link_->run(QStringLiteral("DeleteSelected")); }

    void ResetSelection(bool all) override { link_->run(QStringLiteral("ResetSelection"), {all}); }

    bool EditSheet() override { return link_->ask<bool>(QStringLiteral("EditSheet")); }

    std::shared_ptr<cad::Note> AddNote(const QString &text) override
    {
        return std::make_shared<DBusNote>(link_, link_->ask<int>(QStringLiteral("AddNote"), {text}));
    }

    std::pair<double, double> NoteLinePitch() override
    {
        const QList<double> pitch = link_->ask<QList<double>>(QStringLiteral("NoteLinePitch"));
        // Checked before the elements are read, since `at` requires an index inside the list.
        if (pitch.size() != 2)
            throw HostError(QStringLiteral("SOLIDWORKS вернул на вызов «NoteLinePitch» неожиданный ответ."));
        return {pitch.at(0), pitch.at(1)};
    }

    void FinishEdit() override { link_->run(QStringLiteral("FinishEdit")); }

private:
    Link link_;
};

}  // namespace

DBusCadHost::DBusCadHost(std::shared_ptr<DBusHostLink> link)
    : link_(std::move(link))
{ }

namespace {

// The unique name of whoever holds the host's name now; empty when nobody does.
QByteArray nameOwner(DBusConnection *bus)
{
    static const QByteArray service = cadbus::ServiceName.toUtf8();
    Message ask(dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "GetNameOwner"));
    const char *name = service.constData();
    if (!ask || !dbus_message_append_args(ask.get(), DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID))
        throw std::bad_alloc();
    DBusError error;
    dbus_error_init(&error);
    const Message reply(dbus_connection_send_with_reply_and_block(bus, ask.get(), DBusCadHost::CallTimeoutMs, &error));
    dbus_error_free(&error);
    const char *owner = nullptr;
    if (!reply || !dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_STRING, &owner, DBUS_TYPE_INVALID) || !owner)
        return QByteArray();
    return QByteArray(owner);
}

}  // namespace

std::unique_ptr<DBusCadHost> DBusCadHost::attach()
{
    // The link is used by the start's reading thread and then by the window's.
    dbus_threads_init_default();
    DBusError error;
    dbus_error_init(&error);
    DBusConnection *bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    dbus_error_free(&error);
    if (!bus)
        throw ZarnError(QStringLiteral("Не удалось подключиться к SOLIDWORKS: нет сеансовой шины D-Bus."));
    // A bus that goes away ends the calls with an error, never the program.
    dbus_connection_set_exit_on_disconnect(bus, false);
    auto link = std::make_shared<DBusHostLink>(bus);
    link->owner = nameOwner(bus);
    if (link->owner.isEmpty())
        throw ZarnError(QStringLiteral("Не удалось подключиться к SOLIDWORKS: программа не запущена."));
    return std::unique_ptr<DBusCadHost>(new DBusCadHost(std::move(link)));
}

std::shared_ptr<cad::Document> DBusCadHost::CurrentDocument()
{
    // The host answers only whether there is an active document. The object returned below holds
    // no document id, and its calls name none.
    if (!link_->ask<bool>(QStringLiteral("CurrentDocument")))
        return nullptr;
    return std::make_shared<DBusDocument>(link_);
}

// Calls sent without waiting count as soon as they are sent. Questions to the bus itself, such as
// who owns a name, are not counted.
int DBusCadHost::callCount() const
{
    return link_->calls;
}
