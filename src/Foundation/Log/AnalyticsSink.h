#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// Where usage events go: a debug line in the log, and every installed observer (an HTTP uploader when an
// endpoint is configured; tests). Parameters that could hold a token, a secret, selected text or clipboard
// contents are removed first (AnalyticsPrivacy). Callable from any thread.
class AnalyticsSink
{
public:
    using Observer = std::function<void(const QString &name, const std::optional<QVariantMap> &parameters)>;

    static AnalyticsSink &instance();

    void deliver(const QString &name, const std::optional<QVariantMap> &parameters);

    // Returns an id for removeObserver().
    int addObserver(Observer observer);
    void removeObserver(int id);

private:
    AnalyticsSink() = default;
};
