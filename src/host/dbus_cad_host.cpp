#include "host/dbus_cad_host.h"

#include "host/dbus_cad_protocol.h"
#include "core/zarn_error.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QVariant>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

struct DBusHostLink
{
    QDBusConnection bus;
    QString owner;
    int calls = 0;

    // Calls sent without waiting, in the order sent; the bus delivers them to
    // the host in that order, before any later call.
    std::vector<std::pair<QString, QDBusPendingCall>> pending;

    QDBusMessage message(const QString &method, const QVariantList &arguments)
    {
        requireFitsTheBus(method, arguments);
        ++calls;
        QDBusMessage message = QDBusMessage::createMethodCall(owner, cadbus::ObjectPath, cadbus::Interface, method);
        message.setArguments(arguments);
        return message;
    }

    void send(const QString &method, const QVariantList &arguments)
    {
        pending.emplace_back(method, bus.asyncCall(message(method, arguments), DBusCadHost::CallTimeoutMs));
    }

    // Waits for every call sent without waiting; the first that failed is the error.
    void settle()
    {
        const auto sent = std::exchange(pending, {});
        for (const auto &[method, call] : sent) {
            QDBusPendingCall waiting = call;
            waiting.waitForFinished();
            if (waiting.isError())
                throw failure(method, waiting.reply());
        }
    }

    QVariant call(const QString &method, const QVariantList &arguments)
    {
        settle();
        // Block, not BlockWithGui: no window event may run while the host is asked.
        return answerOf(method, bus.call(message(method, arguments), QDBus::Block, DBusCadHost::CallTimeoutMs));
    }

    // Calls whose answers are taken later, each in its own right: the host
    // answers them in the order sent, so that only the first costs a wait.
    std::vector<QDBusPendingCall> sendAhead(const QString &method, const QList<QVariantList> &argumentLists)
    {
        settle();
        std::vector<QDBusPendingCall> sent;
        sent.reserve(argumentLists.size());
        for (const QVariantList &arguments : argumentLists)
            sent.push_back(bus.asyncCall(message(method, arguments), DBusCadHost::CallTimeoutMs));
        return sent;
    }

    QVariant answerOf(const QString &method, const QDBusMessage &reply) const
    {
        if (reply.type() == QDBusMessage::ErrorMessage)
            throw failure(method, reply);
        if (reply.type() != QDBusMessage::ReplyMessage)
            throw HostError(QStringLiteral("SOLIDWORKS не ответил на вызов «%1».").arg(method));
        return reply.arguments().value(0);
    }

    // libdbus refuses a message beyond 128 MiB, and a call that large does
    // not come back at all: it is stopped here, before anything is sent.
    static void requireFitsTheBus(const QString &method, const QVariantList &arguments)
    {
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
        throw HostError(QStringLiteral("%1 слишком велик для передачи в SOLIDWORKS: %2 МБ, а за один вызов можно "
                                       "передать не больше %3 МБ. Вызов %4 не выполнен.")
                            .arg(what)
                            .arg((bytes + mebibyte - 1) / mebibyte)
                            .arg(MaxTextBytes / mebibyte)
                            .arg(method));
    }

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
        static const QStringList Changing = {QStringLiteral("RemoveDocProperty"), QStringLiteral("DeleteSelected"),
                                             QStringLiteral("EditSheet"),         QStringLiteral("AddNote"),
                                             QStringLiteral("FinishEdit"),        QStringLiteral("ReplaceNoteText"),
                                             QStringLiteral("RenameNote"),        QStringLiteral("PrepareNote"),
                                             QStringLiteral("PrepareAnnotation"), QStringLiteral("MoveAnnotation")};
        return Changing.contains(method);
    }

    // The user is told in Russian what became of the call; the bus's own
    // names and English texts tell a designer nothing.
    HostError failure(const QString &method, const QDBusMessage &reply) const
    {
        if (reply.errorName() == cadbus::FailureError)
            return HostError(reply.errorMessage());
        const QDBusError::ErrorType type = QDBusError(reply).type();
        // The bus answers "no reply" both when the host is too slow and when it
        // went away in the middle of the call; only a host still there is slow.
        const bool hostThere = bus.interface() && bus.interface()->isServiceRegistered(owner).value();
        if (hostThere && (type == QDBusError::NoReply || type == QDBusError::Timeout || type == QDBusError::TimedOut)) {
            const QString late = QStringLiteral("CAD-система не ответила на вызов «%1» за %2 с")
                                     .arg(method)
                                     .arg(DBusCadHost::CallTimeoutMs / 1000);
            // A change still queued in the host may be made once it wakes.
            return HostError(changesTheDrawing(method) ? late
                                     + QStringLiteral("; изменение может всё же появиться в чертеже — проверьте его.")
                                                       : late + QLatin1Char('.'));
        }
        if (type == QDBusError::LimitsExceeded || type == QDBusError::NoMemory)
            return HostError(QStringLiteral("Вызов «%1» слишком велик для передачи в SOLIDWORKS: шина D-Bus его не "
                                            "приняла.")
                                 .arg(method));
        if (hostThere
            && (type == QDBusError::UnknownMethod || type == QDBusError::UnknownObject
                || type == QDBusError::UnknownInterface || type == QDBusError::InvalidArgs
                || type == QDBusError::InvalidSignature))
            return HostError(QStringLiteral("SOLIDWORKS не знает вызова «%1» в том виде, в каком его передает Zarn: "
                                            "версии программ не подходят друг к другу.")
                                 .arg(method));
        // A host gone before the call never saw it; one that went away while
        // the call was under way may have made its change before it went.
        if (type == QDBusError::ServiceUnknown || !changesTheDrawing(method))
            return HostError(QStringLiteral("Связь с SOLIDWORKS потеряна: вызов «%1» не выполнен.").arg(method));
        return HostError(QStringLiteral("Связь с SOLIDWORKS потеряна: на вызов «%1» ответа нет; изменение может уже "
                                        "быть в чертеже — проверьте его.")
                             .arg(method));
    }

    template<typename T>
    T ask(const QString &method, const QVariantList &arguments = {})
    {
        return as<T>(method, call(method, arguments));
    }

    template<typename T>
    static T as(const QString &method, const QVariant &answer)
    {
        if constexpr (std::is_same_v<T, QList<double>>) {
            if (answer.canConvert<QDBusArgument>()) {
                const QDBusArgument array = answer.value<QDBusArgument>();
                if (array.currentSignature() == QLatin1String("ad"))
                    return qdbus_cast<QList<double>>(array);
            } else if (answer.metaType() == QMetaType::fromType<QList<double>>()) {
                return answer.value<QList<double>>();
            }
        } else if (answer.metaType() == QMetaType::fromType<T>()) {
            return answer.value<T>();
        }
        throw HostError(QStringLiteral("SOLIDWORKS вернул на вызов «%1» неожиданный ответ.").arg(method));
    }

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
        QDBusPendingCall call = calls_[taken_++];
        call.waitForFinished();
        return DBusHostLink::as<T>(method_, link_->answerOf(method_, call.reply()));
    }

private:
    Link link_;
    QString method_;
    std::vector<QDBusPendingCall> calls_;
    size_t taken_ = 0;
};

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

std::unique_ptr<DBusCadHost> DBusCadHost::attach()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        throw ZarnError(QStringLiteral("Не удалось подключиться к SOLIDWORKS: нет сеансовой шины D-Bus."));
    const QDBusReply<QString> owner = bus.interface()->serviceOwner(cadbus::ServiceName);
    if (!owner.isValid() || owner.value().isEmpty())
        throw ZarnError(QStringLiteral("Не удалось подключиться к SOLIDWORKS: программа не запущена."));
    qDBusRegisterMetaType<QList<double>>();
    auto link = std::make_shared<DBusHostLink>(DBusHostLink {bus, owner.value(), 0, {}});
    return std::unique_ptr<DBusCadHost>(new DBusCadHost(std::move(link)));
}

std::shared_ptr<cad::Document> DBusCadHost::CurrentDocument()
{
    if (!link_->ask<bool>(QStringLiteral("CurrentDocument")))
        return nullptr;
    return std::make_shared<DBusDocument>(link_);
}

int DBusCadHost::callCount() const
{
    return link_->calls;
}
