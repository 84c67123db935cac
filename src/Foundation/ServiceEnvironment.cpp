/*
 * Reads and checks the override on the first call and keeps the result, so later changes to the
 * variable have no effect. An unset and a rejected value both give an empty URL, which
 * isProduction() takes as production.
 */
#include "Foundation/ServiceEnvironment.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcEnvironment, "orbel.environment")

namespace ServiceEnvironment {

QUrl overrideAddress()
{
    static const QUrl address = [] {
        const QString text = qEnvironmentVariable("ORBEL_SERVICE_URL");
        if (text.isEmpty())
            return QUrl();
        const QUrl url(text, QUrl::StrictMode);
        if (!url.isValid() || url.host().isEmpty() ||
            (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
            qCWarning(lcEnvironment) << "ORBEL_SERVICE_URL is not an http(s) address; using the built-in one";
            return QUrl();
        }
        // toDisplayString() leaves out a password in the URL, so it does not reach the log.
        qCInfo(lcEnvironment).noquote()
            << "service address overridden by ORBEL_SERVICE_URL:" << url.toDisplayString();
        return url;
    }();
    return address;
}

bool isProduction()
{
    return overrideAddress().isEmpty();
}

} // namespace ServiceEnvironment
