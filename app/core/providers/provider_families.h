#pragma once

// Families: one provider per argument value, of each kind.

#include "app/core/providers/async_providers.h"
#include "app/core/providers/provider_kinds.h"

#include <QDebug>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace provider_detail {
template <typename Arg>
QString argumentText(const Arg &arg)
{
    if constexpr (Debuggable<Arg>) {
        QString text;
        QDebug(&text).noquote().nospace() << arg;
        return text;
    } else {
        return QStringLiteral("?");
    }
}
} // namespace provider_detail

// One provider per argument value, made on first use and named "<family>(<argument>)": every member has its
// own value in each container and, being auto-dispose by default, goes with its own last listener.
// Arguments are told apart by operator<. Members live as long as the family (a container refers to them).
template <typename P, typename Arg>
class BasicProviderFamily {
public:
    const P &operator()(const Arg &arg) const
    {
        auto it = members_.find(arg);
        if (it == members_.end()) {
            const QString memberName = name_ + QLatin1Char('(') + provider_detail::argumentText(arg) + QLatin1Char(')');
            it = members_.emplace(arg, make_(memberName, arg)).first;
        }
        return *it->second;
    }
    const QString &name() const { return name_; }

protected:
    using MemberMaker = std::function<std::unique_ptr<P>(const QString &, const Arg &)>;
    BasicProviderFamily(QString name, MemberMaker make) : name_(std::move(name)), make_(std::move(make)) {}

private:
    QString name_;
    MemberMaker make_;
    mutable std::map<Arg, std::unique_ptr<P>> members_;
};

// `factory(Ref &, const Arg &)` returns the value.
template <typename T, typename Arg>
class ProviderFamily : public BasicProviderFamily<Provider<T>, Arg> {
public:
    template <typename F>
    ProviderFamily(QString name, F factory, ProviderLifetime lifetime = ProviderLifetime::autoDispose)
        : BasicProviderFamily<Provider<T>, Arg>(std::move(name), [factory, lifetime](const QString &member, const Arg &arg) {
              return std::make_unique<Provider<T>>(member, [factory, arg](Ref &ref) -> T { return factory(ref, arg); }, lifetime);
          })
    {
    }
};

// `factory(Ref &, const Arg &)` returns a task of the value or of a Result.
template <typename T, typename Arg>
class FutureProviderFamily : public BasicProviderFamily<FutureProvider<T>, Arg> {
public:
    template <typename F>
    FutureProviderFamily(QString name, F factory, ProviderLifetime lifetime = ProviderLifetime::autoDispose)
        : BasicProviderFamily<FutureProvider<T>, Arg>(std::move(name), [factory, lifetime](const QString &member, const Arg &arg) {
              return std::make_unique<FutureProvider<T>>(member, [factory, arg](Ref &ref) { return factory(ref, arg); }, lifetime);
          })
    {
    }
};

// `factory(Ref &, const Arg &)` returns the stream.
template <typename T, typename Arg>
class StreamProviderFamily : public BasicProviderFamily<StreamProvider<T>, Arg> {
public:
    template <typename F>
    StreamProviderFamily(QString name, F factory, ProviderLifetime lifetime = ProviderLifetime::autoDispose)
        : BasicProviderFamily<StreamProvider<T>, Arg>(std::move(name), [factory, lifetime](const QString &member, const Arg &arg) {
              return std::make_unique<StreamProvider<T>>(
                  member, [factory, arg](Ref &ref) -> Stream<T> { return factory(ref, arg); }, lifetime);
          })
    {
    }
};
