#pragma once

#include <QString>
#include <exception>

// The one kind of failure Zarn knows: a message for the user. Whoever meets a
// problem throws it; the application's event dispatch shows it and ends the program.
class ZarnError : public std::exception
{
public:
    explicit ZarnError(QString message)
        : message_(std::move(message)),
          utf8_(message_.toUtf8())
    { }

    const QString &message() const noexcept { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// A call into the CAD host that failed: the host refused it, did not answer or
// is gone. The window may still keep what the user typed before the program
// stops on it.
class HostError : public ZarnError
{
public:
    using ZarnError::ZarnError;
};
