#pragma once

#include "Platform/SOScreenData.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QRect>
#include <QTimer>
#include <QVariantMap>

#include <optional>

// A picture of the whole desktop through the desktop portal's Screenshot (not interactive: no dialog of
// the portal's own, though a desktop may ask the user once whether the program may take pictures), cut
// into one snapshot per screen. The portal writes the picture to a file; it is read into memory and the
// file removed, as a capture is never kept. One request at a time; each ends with one `finished`.
class PortalScreenshot : public QObject
{
    Q_OBJECT
public:
    enum class Outcome {
        picture,    // the snapshots are there
        noPortal,   // no portal, or one without Screenshot
        declined,   // the user declined (the portal's answer 1)
        failed,     // the portal could not take it (answer 2, or the call failed)
        timedOut,   // no answer within the time limit
        badPicture, // the answer named no picture, or one that is not an image or not of the desktop's size
    };
    Q_ENUM(Outcome)

    // Long enough for a desktop that asks the user first.
    static constexpr int defaultAnswerLimitMs = 60000;

    explicit PortalScreenshot(const QDBusConnection &bus, int answerLimitMs = defaultAnswerLimitMs,
                              QObject *parent = nullptr);
    // On the session's bus.
    PortalScreenshot();

    // Asks for a picture of the screens whose frames (Qt's global coordinates) are given.
    void take(const QList<QRect> &screenFrames);
    bool isWaiting() const { return m_waiting; }

    // The desktop's picture cut along the screens' frames. The picture covers the frames' bounding
    // rectangle at one scale (2 on doubled screens); none when its size is not that rectangle's at any scale.
    static std::optional<QList<SOScreenData>> cut(const QImage &picture, const QList<QRect> &screenFrames);

Q_SIGNALS:
    void finished(PortalScreenshot::Outcome outcome, const QList<SOScreenData> &screens);

private Q_SLOTS:
    void answered(uint response, const QVariantMap &results);

private:
    void finish(Outcome outcome, const QList<SOScreenData> &screens = {});
    std::optional<QList<SOScreenData>> readPicture(const QVariantMap &results) const;

    QDBusConnection m_bus;
    QTimer m_limit;
    QList<QRect> m_frames;
    QString m_requestPath;
    int m_nextToken = 1;
    bool m_waiting = false;
};
