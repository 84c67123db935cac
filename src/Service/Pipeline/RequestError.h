#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>
#include <utility>
#include <variant>

// The token adapter's own refusals (TokenAdapter::TokenError).
enum class TokenError {
    uninit,      // the program is not ready, or the stored token has expired
    invalidToken // no sign-in record while the device is tied to an account: no guest sign-in allowed
};

// Why a service request failed. `description` is the text a view may show; `code` depends on the kind;
// `data` holds the parsed reply where there was one.
struct RequestError
{
    enum class Kind {
        transport, // no complete HTTP reply (connection refused, reset, time-out); code = QNetworkReply error
        cancelled, // cancelled by the program
        adaptation,   // refused by an interceptor before sending; tokenError says why
        missingBody,  // no body and an HTTP status outside 200..399; code = the status
        tokenInvalid, // the service refused the token (codes 1001, 1002, 1006); code = 1001, data = reply
        decoding,     // the reply did not decode into the expected record
        service       // a decoded reply with a nonzero code where success was required; code = that code
    };

    Kind kind = Kind::transport;
    QString description;
    int code = 0;
    QJsonValue data;
    int httpStatus = 0;
    std::optional<TokenError> tokenError;

    static RequestError transport(int networkError, const QString &text);
    static RequestError cancelled();
    static RequestError adaptation(TokenError reason);
    static RequestError missingBody(int httpStatus);
    static RequestError tokenInvalid(const QJsonValue &reply, int httpStatus);
    static RequestError decoding(const QString &why);
    static RequestError service(int code, const QString &msg, const QJsonValue &reply);

    // The service code the failure carries: the "code" of the reply behind a refused token (a number's
    // whole part, a Boolean as 1 or 0) or of a refused reply; none for every other kind.
    std::optional<int> serviceCode() const;
};

// A request's outcome: a value or the failure.
template <class T> class RequestResult
{
public:
    RequestResult(T value)
        : m_value(std::move(value))
    {}
    RequestResult(RequestError error)
        : m_value(std::move(error))
    {}

    bool ok() const { return std::holds_alternative<T>(m_value); }
    const T &value() const { return std::get<T>(m_value); }
    const RequestError &error() const { return std::get<RequestError>(m_value); }

private:
    std::variant<T, RequestError> m_value;
};
