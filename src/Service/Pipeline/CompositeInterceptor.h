/*
 * Joins several interceptors into one that fits wherever a single RequestInterceptor is expected;
 * each step receives the request as the one before it left it.
 */
#pragma once

#include "Service/Pipeline/RequestInterceptor.h"

#include <QList>

#include <memory>

// Runs interceptors one after the other; the first failure ends the chain.
class CompositeInterceptor : public RequestInterceptor
{
public:
    explicit CompositeInterceptor(QList<std::shared_ptr<RequestInterceptor>> interceptors);

    const QList<std::shared_ptr<RequestInterceptor>> &interceptors() const { return m_interceptors; }
    void adapt(const QNetworkRequest &request, Completion completion) override;

private:
    // Static, with the list passed by value: a step that answers late continues the chain from its
    // own copy and does not touch this object.
    static void run(QList<std::shared_ptr<RequestInterceptor>> remaining, const QNetworkRequest &request,
                    Completion completion);

    QList<std::shared_ptr<RequestInterceptor>> m_interceptors;
};
