#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// An avatar: the name of an image among the program's resources, an image address, or the name of a file
// in the avatar folder. fileDir() is that folder, set whenever an avatar is made or read, never stored.
class AvatarObj
{
public:
    enum class Kind { name, url, filePath };

    static AvatarObj name(const QString &imageName) { return AvatarObj(Kind::name, imageName); }
    static AvatarObj url(const QUrl &address)
    {
        return AvatarObj(Kind::url, address.toString(QUrl::FullyEncoded));
    }
    static AvatarObj filePath(const QString &fileName) { return AvatarObj(Kind::filePath, fileName); }

    Kind kind() const { return m_kind; }
    // The payload: the image name, the address text or the file name.
    QString payload() const { return m_payload; }
    QUrl address() const;
    QString fileDir() const { return m_fileDir; }
    // The file of a filePath avatar; empty unless the stored name is a plain file name inside the folder.
    QString filePathInFolder() const;
    // The text form used in content digests: the name, the address, or the folder followed by the file name.
    QString textForm() const;

    QString toStored() const;
    // Exactly one member named after the case, holding {"_0": text}; anything else reads as none.
    static std::optional<AvatarObj> fromStored(const QString &stored);

    // The avatar image folder (Documents + "/Kestrune/Images"), created when missing.
    static QString avatarImagesDirectory();
    static bool isPlainFileName(const QString &name);

private:
    AvatarObj(Kind kind, QString payload);

    Kind m_kind;
    QString m_payload;
    QString m_fileDir;
};
