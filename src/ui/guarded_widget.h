#pragma once

#include <QWidget>

#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

// A failure in a slot of Zarn's windows is dealt with inside that slot. Left
// to unwind, it would pass Qt's own event dispatch, which is built without
// exception cleanups: what the dispatch holds on its stack (the event, its
// points, its guards) would never be freed or restored. The program's failure
// policy is set once, at its start; without one, the failure goes on up as
// before, to the application's event dispatch.
namespace SlotFailure {

using Handler = void (*)(std::exception_ptr failure);

void setHandler(Handler handler);

// Hands the failure to the policy; rethrows it when there is none.
void report(std::exception_ptr failure);

namespace detail {

// A slot may take fewer arguments than its signal sends, as with Qt's own
// connections: it gets the first ones it can take.
template<std::size_t N, typename F, typename Tuple>
void invokeWithFirst(F &slot, Tuple &arguments)
{
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        if constexpr (std::is_invocable_v<F &, std::tuple_element_t<I, Tuple>...>)
            std::invoke(slot, std::get<I>(arguments)...);
        else if constexpr (N > 0)
            invokeWithFirst<N - 1>(slot, arguments);
        else
            static_assert(N > 0, "the slot takes none of the signal's arguments");
    }
    (std::make_index_sequence<N> {});
}

template<typename F>
struct Guarded
{
    F slot;

    template<typename... Arguments>
    void operator()(Arguments &&...arguments)
    {
        try {
            auto sent = std::forward_as_tuple(std::forward<Arguments>(arguments)...);
            invokeWithFirst<sizeof...(Arguments)>(slot, sent);
        } catch (...) {
            report(std::current_exception());
        }
    }
};

}  // namespace detail

template<typename F>
detail::Guarded<std::decay_t<F>> guarded(F &&slot)
{
    return {std::forward<F>(slot)};
}

}  // namespace SlotFailure

// A window whose connections, made with connect() in its own code, run their
// slots under SlotFailure. Qt's connect stays reachable as QObject::connect
// for the rare connection that must not be guarded.
class GuardedWidget : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    template<typename Sender, typename Signal, typename Receiver, typename Slot>
    QMetaObject::Connection connect(const Sender *sender, Signal signal, Receiver *receiver, Slot slot,
                                    Qt::ConnectionType type = Qt::AutoConnection)
    {
        if constexpr (std::is_member_function_pointer_v<Slot>) {
            return QObject::connect(
                sender, signal, receiver,
                SlotFailure::guarded(
                    [receiver, slot](auto &&...arguments) -> decltype(std::invoke(slot, receiver, arguments...)) {
                        return std::invoke(slot, receiver, arguments...);
                    }),
                type);
        } else {
            return QObject::connect(sender, signal, receiver, SlotFailure::guarded(std::move(slot)), type);
        }
    }

    template<typename Sender, typename Signal, typename Slot>
    QMetaObject::Connection connect(const Sender *sender, Signal signal, Slot slot)
    {
        return connect(sender, signal, this, std::move(slot));
    }
};
