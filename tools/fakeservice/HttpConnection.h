#pragma once

#include "FakeResponse.h"

#include <QObject>
#include <QPointer>
#include <QTcpSocket>

class FakeService;

// Reads one request from a socket, asks the service for the response and writes it (then closes).
class HttpConnection : public QObject
{
    Q_OBJECT
public:
    HttpConnection(QTcpSocket *socket, FakeService *service);

private:
    void readRequest();
    void send(const FakeResponse &response);
    void writePart(int index);
    void writeEndless();
    void finish();

    QPointer<QTcpSocket> m_socket;
    FakeService *m_service;
    QByteArray m_buffer;
    bool m_answered = false;
    FakeResponse m_response;
};
