#pragma once

#include <QString>

// What a badge shows: a red dot, or a short text on red.
class TagType
{
public:
    static TagType circle() { return TagType(QString(), true); }
    static TagType text(const QString &text) { return TagType(text, false); }

    bool isCircle() const { return m_circle; }
    const QString &text() const { return m_text; }

private:
    TagType(const QString &text, bool circle)
        : m_text(text)
        , m_circle(circle)
    {}

    QString m_text;
    bool m_circle;
};
