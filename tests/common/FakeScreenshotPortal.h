/*
 * Plays the screenshot portal on the session bus, so that code under test can make its real D-Bus
 * calls. A call is answered in two steps: a reply with the path of a request object, then a
 * Response signal from that path with a code and results. The test chooses the outcome through the
 * public answer and picture before calling, and can read the options it received afterwards.
 */
#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QUrl>

// The desktop's portal with Screenshot, on a connection of its own on the test's session bus. Its answer
// goes to the caller's connection alone, as the real portal's does.
class FakeScreenshotPortal : public QDBusVirtualObject
{
public:
    enum class Answer { picture, cancel, error, never, notImage, noUri, noScreenshot };

    Answer answer = Answer::picture;
    QImage picture;
    QString file;
    QVariantMap options;

    // `folder`: where the picture's file is written.
    explicit FakeScreenshotPortal(const QString &folder)
        : file(folder + QStringLiteral("/screenshot.png"))
        , m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal")))
    {
        // The object is registered before the service name, so a caller that finds the name also
        // finds the object.
        m_bus.registerVirtualObject(path(), this);
        m_bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }
    ~FakeScreenshotPortal() override
    {
        m_bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        m_bus.unregisterObject(path());
    }

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        // The virtual object receives the calls for its path, so other interfaces are refused here
        // with the same error as a missing Screenshot.
        if (message.interface() != QLatin1String("org.freedesktop.portal.Screenshot") || answer == Answer::noScreenshot) {
            connection.send(message.createErrorReply(QDBusError::UnknownInterface, QStringLiteral("No such interface")));
            return true;
        }
        // The options are the second argument. If it is absent, value() gives an invalid variant
        // and the map stays empty.
        options = qdbus_cast<QVariantMap>(message.arguments().value(1));
        // The request path is built from the caller's bus name: ":1.42" loses its colon and
        // becomes "1_42", so with the token "t1" the path ends in "/request/1_42/t1".
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString request =
            path() + QStringLiteral("/request/%1/%2").arg(sender, options.value(QStringLiteral("handle_token")).toString());
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QVariantMap results;
        uint code = 0;
        switch (answer) {
        case Answer::picture:
            picture.save(file, "PNG");
            results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(file).toString());
            break;
        case Answer::notImage: {
            QFile garbage(file);
            garbage.open(QIODevice::WriteOnly);
            garbage.write("not a picture at all");
            results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(file).toString());
            break;
        }
        // Reports success with code 0 but leaves the results empty.
        case Answer::noUri:
            break;
        case Answer::cancel:
            code = 1;
            break;
        case Answer::error:
            code = 2;
            break;
        // The caller already has its request path and now gets no Response. The other case was
        // answered at the top and is listed to complete the switch.
        case Answer::never:
        case Answer::noScreenshot:
            return true;
        }
        QDBusMessage signal = QDBusMessage::createTargetedSignal(
            message.service(), request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        // The code has to be an unsigned integer, because the variant's type decides the D-Bus
        // signature of the signal.
        signal.setArguments({code, results});
        m_bus.send(signal);
        return true;
    }

    // A desktop picture whose screens can be told apart: each quarter of the width has its own colour (red,
    // green, blue, yellow from the left).
    static QImage bands(const QSize &size)
    {
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow};
        // At a width of 400 the bands start at 0, 100, 200 and 300, each 100 wide.
        for (int i = 0; i < 4; ++i)
            painter.fillRect(QRect(i * size.width() / 4, 0, size.width() / 4, size.height()), colours.at(i));
        return image;
    }

private:
    static QString path() { return QStringLiteral("/org/freedesktop/portal/desktop"); }

    QDBusConnection m_bus;
};
